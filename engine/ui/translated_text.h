#pragma once
// The text of a label or a button: as set, and as shown. A text that is a translation key
// (":KEY") shows the current locale's text while auto-translation is on, and follows locale
// changes while its owner listens (from entering the tree to leaving it).
#include <cstdint>
#include <functional>
#include <string>

namespace engine {

class Object;
class TextLayout;

// The text to show for `text`: tr(text) when it is a ":KEY" and translation is on.
std::string displayed_text(const std::string& text, bool auto_translate = true);

class TranslatedText {
 public:
  TranslatedText() = default;
  ~TranslatedText();
  TranslatedText(const TranslatedText&) = delete;
  TranslatedText& operator=(const TranslatedText&) = delete;

  const std::string& get_text() const { return _text; }
  const std::string& get_shown() const { return _shown; }
  bool is_auto_translating() const { return _auto_translate; }

  // False when nothing changed (the caller then has nothing to update).
  bool set_text(std::string text);
  bool set_auto_translate(bool on);

  // Works out the shown text again and hands it to `layout`; true when the layout's text
  // changed, so the owner measures and redraws.
  bool update(TextLayout& layout);

  // `changed` runs on every change of locale until stop_listening (or this text's end); the
  // owner's death ends the connection too.
  void listen(const Object* owner, std::function<void()> changed);
  void stop_listening();

 private:
  std::string _text;
  std::string _shown;
  bool _auto_translate = true;
  uint64_t _locale_conn = 0;
};

}  // namespace engine
