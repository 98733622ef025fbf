#pragma once
// A picture in a rect, fitted by a stretch mode. Its minimum size is the texture's unless
// told to ignore it. It passes the pointer.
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
  void set_stretch_mode(StretchMode mode);
  StretchMode get_stretch_mode() const { return _stretch; }
  // The texture's size is no minimum (the rect decides the size).
  void set_ignore_texture_size(bool on);
  void set_flip_h(bool on);
  void set_flip_v(bool on);

  Vector2 get_minimum_size() const override;
  void _draw(Canvas& canvas) override;

 private:
  std::shared_ptr<Texture> _texture;
  StretchMode _stretch = StretchMode::kScale;
  bool _ignore_size = false;
  bool _flip_h = false, _flip_v = false;
};

}  // namespace engine
