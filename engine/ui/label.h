#pragma once
// Text in a box: one or more lines, wrapped (Chinese between characters, Latin at spaces) when
// autowrap is on, aligned horizontally and vertically, with an optional outline and shadow. A
// text that is a translation key (":KEY") shows the current locale's text and follows locale
// changes; get_text() gives the text as set, get_displayed_text() what is shown. Its style
// comes from a shared LabelSettings when one is set, else from the theme ("Label" kind:
// font, font_size, font_color, font_outline_color, outline_size, line_spacing, the "normal"
// style box around the text). Labels pass the pointer.
#include <memory>
#include <string>

#include "engine/render/text_layout.h"
#include "engine/ui/control.h"
#include "engine/ui/translated_text.h"

namespace engine {

class LabelSettings;

class Label : public Control {
 public:
  using AutowrapMode = TextLayout::AutowrapMode;
  using OverrunBehavior = TextLayout::OverrunBehavior;

  explicit Label(std::string name = {}, std::string text = {});
  ~Label() override;

  std::string_view get_theme_kind() const override { return "Label"; }

  void set_text(std::string text);
  const std::string& get_text() const { return _text.get_text(); }
  const std::string& get_displayed_text() const { return _text.get_shown(); }
  // On by default: ":KEY" texts are translated.
  void set_auto_translate(bool on);
  bool is_auto_translating() const { return _text.is_auto_translating(); }

  void set_horizontal_alignment(HorizontalAlignment a);
  HorizontalAlignment get_horizontal_alignment() const { return _halign; }
  void set_vertical_alignment(VerticalAlignment a);
  VerticalAlignment get_vertical_alignment() const { return _valign; }
  void set_autowrap_mode(AutowrapMode mode);
  AutowrapMode get_autowrap_mode() const { return _wrap; }
  void set_autowrap(bool on) {
    set_autowrap_mode(on ? AutowrapMode::kWordSmart : AutowrapMode::kOff);
  }
  // The text may be wider than the label (cut at its edge) and asks no minimum width.
  void set_clip_text(bool on);
  bool is_clipping_text() const { return _clip_text; }
  void set_text_overrun_behavior(OverrunBehavior b);
  // At most this many lines (-1: all).
  void set_max_lines_visible(int lines);
  // Only the first n characters show (-1: all); a typewriter effect tweens it.
  void set_visible_characters(int n);
  int get_visible_characters() const { return _visible_chars; }

  // A shared style; null returns to the theme.
  void set_label_settings(std::shared_ptr<LabelSettings> settings);
  const std::shared_ptr<LabelSettings>& get_label_settings() const { return _settings; }

  int get_line_count() const;
  // The laid-out text's size.
  Vector2 get_content_size() const;
  const TextLayout& get_layout() const;

  Vector2 get_minimum_size() const override;
  void _draw(Canvas& canvas) override;

 protected:
  void _theme_changed() override;
  void _size_changed_hook() override;
  void _control_entered() override;
  void _control_exiting() override;

 private:
  void _update_text();
  // Brings the layout's font, size, wrap and box up to date with the style and size.
  void _sync() const;
  Rect2 _text_rect() const;

  TranslatedText _text;
  HorizontalAlignment _halign = HorizontalAlignment::kLeft;
  VerticalAlignment _valign = VerticalAlignment::kTop;
  AutowrapMode _wrap = AutowrapMode::kOff;
  bool _clip_text = false;
  OverrunBehavior _overrun = OverrunBehavior::kNoTrimming;
  int _max_lines = -1;
  int _visible_chars = -1;
  std::shared_ptr<LabelSettings> _settings;
  mutable TextLayout _layout;
  mutable float _last_wrapped_height = -1;
};

}  // namespace engine
