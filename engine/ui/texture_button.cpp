#include "engine/ui/texture_button.h"

#include "engine/render/canvas.h"
#include "engine/render/texture.h"

namespace engine {

TextureButton::TextureButton(std::string name) : BaseButton(std::move(name)) {}

#define TB_SETTER(Name, Field)                                         \
  void TextureButton::set_texture_##Name(std::shared_ptr<Texture> t) { \
    Field = std::move(t);                                              \
    update_minimum_size();                                             \
    queue_redraw();                                                    \
  }
TB_SETTER(normal, _normal)
TB_SETTER(pressed, _pressed_tex)
TB_SETTER(hover, _hover)
TB_SETTER(disabled, _disabled_tex)
TB_SETTER(focused, _focused)
#undef TB_SETTER

void TextureButton::set_stretch_mode(StretchMode mode) {
  _stretch = mode;
  queue_redraw();
}

void TextureButton::set_ignore_texture_size(bool on) {
  _ignore_size = on;
  update_minimum_size();
}

void TextureButton::set_flip_h(bool on) {
  _flip_h = on;
  queue_redraw();
}

void TextureButton::set_flip_v(bool on) {
  _flip_v = on;
  queue_redraw();
}

Texture* TextureButton::get_current_texture() const {
  Texture* t = nullptr;
  switch (get_draw_mode()) {
    case DrawMode::kPressed:
    case DrawMode::kHoverPressed:
      t = _pressed_tex.get();
      break;
    case DrawMode::kHover:
      t = _hover.get();
      break;
    case DrawMode::kDisabled:
      t = _disabled_tex.get();
      break;
    default:
      break;
  }
  return t ? t : _normal.get();
}

Vector2 TextureButton::get_minimum_size() const {
  if (_ignore_size) return {};
  const Texture* t = _normal ? _normal.get() : _pressed_tex.get();
  return t ? t->get_size() : Vector2();
}

void TextureButton::_draw(Canvas& canvas) {
  Texture* t = get_current_texture();
  if (t) {
    layout::TextureDraw d = layout::texture_draw(_stretch, get_size(), t->get_size());
    const unsigned flags = (_flip_h ? kTextureFlipH : 0u) | (_flip_v ? kTextureFlipV : 0u);
    if (d.src.size.x > 0)
      canvas.draw_texture_rect_region(t, d.dest, d.src, colors::kWhite, flags);
    else if (d.dest.size.x > 0)
      canvas.draw_texture_rect(t, d.dest, d.tile, colors::kWhite, flags);
  }
  if (has_focus() && _focused) canvas.draw_texture_rect(_focused.get(), Rect2({}, get_size()));
}

}  // namespace engine
