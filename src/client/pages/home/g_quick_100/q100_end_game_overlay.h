#pragma once
// The Quick 100 end panel: the time and best of TimeEndGameOverlay. Every lost challenge offers
// the revive, also after an earlier one.
#include <string>

#include "client/components/time_end_game_overlay.h"

namespace app {

class Q100EndGameOverlay : public TimeEndGameOverlay {
 public:
  explicit Q100EndGameOverlay(std::string name = "Q100EndGameOverlay")
      : TimeEndGameOverlay(std::move(name), ":Q100_BEST") {}

 protected:
  bool _can_revive(const engine::Dictionary& data) const override {
    return data.get("mode").as_object<Mode>() == Mode::CHALLENGE &&
           !data.get("success", false).as_bool(false);
  }
};

}  // namespace app
