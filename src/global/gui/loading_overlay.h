#pragma once
// The loading cover: a global layer that hides the screen, with a turning icon, while a slow step
// runs (a login, a video ad, a board being built). While shown it takes every tap, so nothing
// under it reacts. Callers hide it themselves when done.
//
//   co_await LoadingOverlay::instance()->show_async();  // drawn before the slow step starts
//   ... slow step ...
//   LoadingOverlay::instance()->hide();
#include "engine/core/task.h"
#include "engine/scene2d/canvas_layer.h"
#include "engine/ui/control.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "global/autoload.h"
#include "global/services/palettes/palette_receiver.h"

namespace app {

// The turning icon: an open ring that spins once a second.
class LoadingIcon : public engine::Control {
 public:
  LoadingIcon();
  engine::Color color = engine::colors::kWhite;
  void _process(double delta) override;
  void _draw(engine::Canvas& canvas) override;

 private:
  float _angle = 0;
};

class LoadingOverlay : public engine::CanvasLayer,
                       public Autoload<LoadingOverlay>,
                       public PaletteReceiver {
 public:
  static constexpr const char* PATH = "global/gui/loading_overlay";
  static constexpr int LAYER = 127;

  LoadingOverlay();

  // --- exported ---
  // Seconds show_async waits after showing, so the cover is drawn before the slow step.
  double delay = 0.2;
  float modulate_factor = 0.25f;

  // --- components ---
  engine::ColorRect* _panel = nullptr;
  LoadingIcon* _icon = nullptr;
  engine::Label* _label = nullptr;

  // Shows the cover and returns after `delay` seconds. (show() and hide() act at once.)
  engine::Task<> show_async();
  // Hides the cover, unless a flow holds it.
  void hide();
  // A flow that must keep the screen covered until it ends, whatever other flows do meanwhile
  // (the login page's update check), holds the cover: it shows at once and stays until the last
  // hold is released.
  void hold();
  void release();
  int get_hold_count() const { return _holds; }

  // The panel is the background colour moved by modulate_factor; the icon takes the icon colour.
  void apply_palette(const engine::Ref<Palette>& palette) override;

 private:
  int _holds = 0;
};

}  // namespace app
