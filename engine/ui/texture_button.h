#pragma once
// A button drawn with a texture per state (normal, pressed, hover, disabled, focused), each
// falling back to the normal one, fitted by a stretch mode.
#include <memory>

#include "engine/ui/base_button.h"

namespace engine {

class Texture;

class TextureButton : public BaseButton {
 public:
  explicit TextureButton(std::string name = {});

  std::string_view get_theme_kind() const override { return "TextureButton"; }

  void set_texture_normal(std::shared_ptr<Texture> t);
  void set_texture_pressed(std::shared_ptr<Texture> t);
  void set_texture_hover(std::shared_ptr<Texture> t);
  void set_texture_disabled(std::shared_ptr<Texture> t);
  void set_texture_focused(std::shared_ptr<Texture> t);
  const std::shared_ptr<Texture>& get_texture_normal() const { return _normal; }
  const std::shared_ptr<Texture>& get_texture_pressed() const { return _pressed_tex; }
  // The texture the current state draws.
  Texture* get_current_texture() const;

  void set_stretch_mode(StretchMode mode);
  void set_ignore_texture_size(bool on);
  void set_flip_h(bool on);
  void set_flip_v(bool on);

  Vector2 get_minimum_size() const override;
  void _draw(Canvas& canvas) override;

 private:
  std::shared_ptr<Texture> _normal, _pressed_tex, _hover, _disabled_tex, _focused;
  StretchMode _stretch = StretchMode::kKeepAspectCentered;
  bool _ignore_size = false;
  bool _flip_h = false, _flip_v = false;
};

}  // namespace engine
