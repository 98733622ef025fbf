#pragma once
// A picture in a rect, fitted by a stretch mode: the whole texture or one region of it (an atlas
// cell, a card face). Its minimum size is the picture's unless told to ignore it. It passes the
// pointer.
#include <memory>

#include "engine/ui/control.h"

namespace engine {

class Texture;

class TextureRect : public Control {
 public:
  explicit TextureRect(std::string name = {}, std::shared_ptr<Texture> texture = nullptr);

  std::string_view get_theme_kind() const override { return "TextureRect"; }

  void set_texture(std::shared_ptr<Texture> texture);
  const std::shared_ptr<Texture>& get_texture() const { return _texture; }
  // The rectangle of the texture shown, in texture pixels; an empty one shows it whole.
  void set_region(const Rect2& region);
  const Rect2& get_region() const { return _region; }
  void set_stretch_mode(StretchMode mode);
  StretchMode get_stretch_mode() const { return _stretch; }
  // The texture's size is no minimum (the rect decides the size).
  void set_ignore_texture_size(bool on);
  void set_flip_h(bool on);
  void set_flip_v(bool on);

  Vector2 get_minimum_size() const override;
  void _draw(Canvas& canvas) override;

 private:
  bool _has_region() const { return _region.size.x > 0 && _region.size.y > 0; }
  std::shared_ptr<Texture> _texture;
  Rect2 _region;
  StretchMode _stretch = StretchMode::kScale;
  bool _ignore_size = false;
  bool _flip_h = false, _flip_v = false;
};

}  // namespace engine
