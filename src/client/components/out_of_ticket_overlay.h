#pragma once
// The offer shown when a revive, undo or hint finds no ticket: one rewarded video for more
// tickets. It pauses the tree while it is up and leaves the pause as it found it. When no
// ticket video can be had now (store full, none left today, cooldown running) it only says so
// in a toast and goes away.
#include "engine/core/task.h"
#include "engine/ui/label.h"
#include "game/game_values.h"
#include "global/gui/overlay.h"

namespace app {

class OutOfTicketOverlay : public ConfirmOverlay {
 public:
  static constexpr const char* PATH = "client/components/out_of_ticket_overlay";

  explicit OutOfTicketOverlay(std::string name = "OutOfTicketOverlay");

  engine::Label* _label = nullptr;

  bool was_paused() const { return _was_paused; }

  void _enter_tree() override;
  void _ready() override;
  void _exit_tree() override;

 protected:
  void _confirm() override;

 private:
  engine::Task<> _acquire_async();

  bool _was_paused = false;
  bool _refused = false;
  bool _acquiring = false;
};

}  // namespace app
