#include "engine/ui/texture_rect.h"

#include "engine/render/canvas.h"
#include "engine/render/texture.h"

namespace engine {

TextureRect::TextureRect(std::string name, std::shared_ptr<Texture> texture)
    : Control(std::move(name)), _texture(std::move(texture)) {
  set_mouse_filter(kMouseFilterPass);
}

void TextureRect::set_texture(std::shared_ptr<Texture> texture) {
  if (texture == _texture) return;
  _texture = std::move(texture);
  update_minimum_size();
  queue_redraw();
}

void TextureRect::set_region(const Rect2& region) {
  if (region == _region) return;
  _region = region;
  update_minimum_size();
  queue_redraw();
}

void TextureRect::set_stretch_mode(StretchMode mode) {
  _stretch = mode;
  queue_redraw();
}

void TextureRect::set_ignore_texture_size(bool on) {
  _ignore_size = on;
  update_minimum_size();
}

void TextureRect::set_flip_h(bool on) {
  _flip_h = on;
  queue_redraw();
}

void TextureRect::set_flip_v(bool on) {
  _flip_v = on;
  queue_redraw();
}

Vector2 TextureRect::get_minimum_size() const {
  if (!_texture || _ignore_size) return Vector2();
  return _has_region() ? _region.size : _texture->get_size();
}

void TextureRect::_draw(Canvas& canvas) {
  if (!_texture) return;
  layout::TextureDraw d = _has_region()
                              ? layout::region_draw(_stretch, get_size(), _region)
                              : layout::texture_draw(_stretch, get_size(), _texture->get_size());
  if (d.dest.size.x <= 0 || d.dest.size.y <= 0) return;
  const unsigned flags = (_flip_h ? kTextureFlipH : 0u) | (_flip_v ? kTextureFlipV : 0u);
  if (d.src.size.x > 0)
    canvas.draw_texture_rect_region(_texture.get(), d.dest, d.src, colors::kWhite, flags);
  else
    canvas.draw_texture_rect(_texture.get(), d.dest, d.tile, colors::kWhite, flags);
}

}  // namespace engine
