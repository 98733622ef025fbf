#pragma once
// Toasts: short messages over everything, on the top-most layer of the app. There is no queue:
// each call shows its toast at once, and toasts shown together overlap.
#include <string>

#include "engine/core/math.h"
#include "engine/scene2d/canvas_layer.h"
#include "global/autoload.h"

namespace app {

class Toast;

class ToastManager : public engine::CanvasLayer, public Autoload<ToastManager> {
 public:
  static constexpr int LAYER = 128;

  ToastManager();

  // Shows a toast with this text (a translation key is shown translated) for `duration` seconds at
  // full size.
  Toast* make_toast(const std::string& message, double duration = 1.0,
                    engine::Vector2 off_set = {});
  // From make_toast until that toast has shrunk away and been freed.
  bool is_displaying_toast() const { return get_child_count() > 0; }
};

}  // namespace app
