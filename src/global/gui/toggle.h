#pragma once
// A two-picture toggle button: it shows the on texture while pressed and the off texture
// otherwise, from the moment it is ready and after every change of state (with or without a
// signal). Flat, with the picture filling its height, unless the scene says otherwise.
#include <memory>

#include "engine/ui/button.h"

namespace app {

class Toggle : public engine::Button {
 public:
  explicit Toggle(std::string name = "Toggle");

  // Resources (scene data).
  void set_on_texture(std::shared_ptr<engine::Texture> texture);
  void set_off_texture(std::shared_ptr<engine::Texture> texture);
  const std::shared_ptr<engine::Texture>& get_on_texture() const { return _on_texture; }
  const std::shared_ptr<engine::Texture>& get_off_texture() const { return _off_texture; }
  // The app's switch pictures (a knob left on a hollow track, right on a filled one), white for
  // the palette to tint.
  void use_switch_pictures();

  void _ready() override;

 protected:
  void _status_changed() override;

 private:
  void _update_icon();

  std::shared_ptr<engine::Texture> _on_texture;
  std::shared_ptr<engine::Texture> _off_texture;
};

}  // namespace app
