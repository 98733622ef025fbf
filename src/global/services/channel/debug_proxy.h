#pragma once
// The proxy of the debug channel: no plugin, no operations. Its presence alone tells the other
// services that everybody is logged in, reviews are offered and there are no ads.
#include "engine/core/node.h"

namespace app {

class DebugProxy : public engine::Node {
 public:
  static constexpr const char* CLASS_NAME = "DebugProxy";
  DebugProxy() : Node(CLASS_NAME) {}
};

}  // namespace app
