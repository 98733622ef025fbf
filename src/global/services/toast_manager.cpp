#include "global/services/toast_manager.h"

#include <memory>

#include "global/gui/toast.h"

namespace app {

ToastManager::ToastManager() : CanvasLayer("ToastManager", LAYER) {
  // Toasts shown over the pause screen run their course.
  set_process_mode(engine::ProcessMode::kAlways);
}

Toast* ToastManager::make_toast(const std::string& message, double duration,
                                engine::Vector2 off_set) {
  auto toast = std::make_unique<Toast>();
  toast->message = message;
  toast->duration = duration;
  toast->offset = off_set;
  return add_child(std::move(toast));
}

}  // namespace app
