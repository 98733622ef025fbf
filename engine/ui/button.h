#pragma once
// A button with a text (":KEY" texts are translated) and an optional icon, drawn with the
// theme's style box for its state ("normal", "hover", "pressed", "hover_pressed", "disabled",
// "focus") unless flat, and the matching font colour.
#include <memory>
#include <string>

#include "engine/render/text_layout.h"
#include "engine/ui/base_button.h"
#include "engine/ui/translated_text.h"

namespace engine {

class Texture;

class Button : public BaseButton {
 public:
  explicit Button(std::string name = {}, std::string text = {});
  ~Button() override;

  std::string_view get_theme_kind() const override { return "Button"; }

  void set_text(std::string text);
  const std::string& get_text() const { return _text.get_text(); }
  const std::string& get_displayed_text() const { return _text.get_shown(); }
  void set_auto_translate(bool on);

  void set_icon(std::shared_ptr<Texture> icon);
  const std::shared_ptr<Texture>& get_icon() const { return _icon; }
  // The icon is scaled to the content height (keeping its aspect) instead of its own size.
  void set_expand_icon(bool on);
  void set_icon_alignment(HorizontalAlignment a);
  // Without a background in any state (only the text and icon show).
  void set_flat(bool on);
  bool is_flat() const { return _flat; }
  void set_text_alignment(HorizontalAlignment a);
  HorizontalAlignment get_text_alignment() const { return _align; }
  // The text may overflow (cut) and asks no minimum width.
  void set_clip_text(bool on);

  Vector2 get_minimum_size() const override;
  void _draw(Canvas& canvas) override;

 protected:
  void _theme_changed() override;
  void _control_entered() override;
  void _control_exiting() override;
  // The state's style box, font colour name and icon colour name.
  StyleBox* _state_style() const;
  const char* _font_color_name() const;
  const char* _icon_color_name() const;
  // Draws the icon and text inside `rect`.
  void _draw_content(Canvas& canvas, const Rect2& rect);
  Vector2 _content_minimum_size() const;
  void _sync_text() const;

  TranslatedText _text;
  std::shared_ptr<Texture> _icon;
  bool _expand_icon = false;
  HorizontalAlignment _icon_align = HorizontalAlignment::kLeft;
  bool _flat = false;
  HorizontalAlignment _align = HorizontalAlignment::kCenter;
  bool _clip_text = false;
  mutable TextLayout _layout;

 private:
  void _update_text();
};

}  // namespace engine
