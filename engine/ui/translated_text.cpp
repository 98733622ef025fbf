/*
 * The setters only record the source text or the switch and report whether it changed; the layout
 * keeps its old text until update() resolves the new one and hands it over.
 */
#include "engine/ui/translated_text.h"

#include "engine/i18n/translation_server.h"
#include "engine/render/text_layout.h"

namespace engine {

std::string displayed_text(const std::string& text, bool auto_translate) {
  // A lone ":" is no key and shows as it is.
  if (auto_translate && text.size() > 1 && text[0] == ':') return tr(text);
  return text;
}

TranslatedText::~TranslatedText() {
  stop_listening();
}

bool TranslatedText::set_text(std::string text) {
  if (text == _text) return false;
  _text = std::move(text);
  return true;
}

bool TranslatedText::set_auto_translate(bool on) {
  if (on == _auto_translate) return false;
  _auto_translate = on;
  return true;
}

bool TranslatedText::update(TextLayout& layout) {
  std::string shown = displayed_text(_text, _auto_translate);
  // The layout's own text is compared too, so one replaced there directly is put back.
  if (shown == _shown && layout.get_text() == shown) return false;
  _shown = std::move(shown);
  layout.set_text(_shown);
  return true;
}

void TranslatedText::listen(const Object* owner, std::function<void()> changed) {
  // While connected, a further call is ignored and the first callback stays.
  if (_locale_conn) return;
  _locale_conn = TranslationServer::get().locale_changed.connect(
      owner, [changed = std::move(changed)](const std::string&) { changed(); });
}

void TranslatedText::stop_listening() {
  if (_locale_conn) TranslationServer::get().locale_changed.disconnect(_locale_conn);
  _locale_conn = 0;
}

}  // namespace engine
