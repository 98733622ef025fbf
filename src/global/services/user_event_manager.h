#pragma once
// Analytics events by name with their properties. Only the mainland TapTap channel receives
// them, and its proxy records nothing, so no event leaves the app; elsewhere nothing happens.
// Sent by the app: "game_page_entered" {"game"}, "game_page_exited" {"game", "time_sec"},
// "home_page_tab_changed" {"tab"}.
#include <string>

#include "engine/core/node.h"
#include "engine/core/variant.h"
#include "global/autoload.h"

namespace app {

class UserEventManager : public engine::Node, public Autoload<UserEventManager> {
 public:
  UserEventManager() : Node("UserEventManager") {}

  // An empty dictionary sends the name alone; otherwise the properties go as one JSON text.
  void log_event(const std::string& event_name, const engine::Dictionary& json = {});
};

}  // namespace app
