#pragma once
// A short message that grows in over everything, stays for `duration` seconds and shrinks away,
// then frees itself. It asks for nothing and lets taps through. Its growth, stay and shrink go on
// while the tree is paused.
#include <string>

#include "engine/core/math.h"
#include "engine/core/task.h"
#include "engine/render/style_box.h"
#include "engine/ui/label.h"
#include "engine/ui/panel_container.h"
#include "global/services/palettes/palette_receiver.h"

namespace app {

class Toast : public engine::PanelContainer, public PaletteReceiver {
 public:
  static constexpr const char* PATH = "global/gui/toast";
  // The time to grow and the time to shrink.
  static constexpr double TWEEN_TIME = 0.2;

  Toast();

  // The text; a translation key (a colon and capitals) is shown translated.
  std::string message;
  // Seconds at full size.
  double duration = 1.0;
  // Added to the place the scene gives the toast.
  engine::Vector2 offset;

  engine::Label* _label = nullptr;

  void _enter_tree() override;
  void _ready() override;
  // A light panel with dark text on the default palette: the palette's colours swapped.
  void apply_palette(const engine::Ref<Palette>& palette) override;

 private:
  engine::Task<> _live_async();

  engine::Ref<engine::StyleBoxFlat> _style;
};

}  // namespace app
