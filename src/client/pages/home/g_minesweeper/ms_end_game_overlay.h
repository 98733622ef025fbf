#pragma once
// The Minesweeper end panel: the time and best of TimeEndGameOverlay. A loss can be revived
// again and again (each time for a ticket), so the revive button follows the result, not the
// base's once-only rule.
#include <string>

#include "client/components/time_end_game_overlay.h"

namespace app {

class MsEndGameOverlay : public TimeEndGameOverlay {
 public:
  explicit MsEndGameOverlay(std::string name = "MsEndGameOverlay")
      : TimeEndGameOverlay(std::move(name), ":MS_BEST") {}

 protected:
  bool _can_revive(const engine::Dictionary& data) const override {
    return !data.get("success", false).as_bool(false);
  }
};

}  // namespace app
