#pragma once
// The newest version of the app and the start of its update. Mainland TapTap: the version named
// on the store page (the running version when it cannot be read) and the plugin's update;
// every other channel: the running version at once, and no update.
#include "engine/core/node.h"
#include "engine/core/task.h"
#include "engine/util/version.h"
#include "global/autoload.h"

namespace app {

class UpdateManager : public engine::Node, public Autoload<UpdateManager> {
 public:
  UpdateManager() : Node("UpdateManager") {}

  engine::Task<engine::Version> check_update_async();
  void update();
};

}  // namespace app
