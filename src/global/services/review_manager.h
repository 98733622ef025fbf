#pragma once
// Opens the store's review page: the configured review link on 233 Leyuan, the plugin's review on
// mainland TapTap, nothing elsewhere.
#include "engine/core/node.h"
#include "global/autoload.h"

namespace app {

class ReviewManager : public engine::Node, public Autoload<ReviewManager> {
 public:
  ReviewManager() : Node("ReviewManager") {}

  // True on the debug and mainland TapTap channels.
  bool can_review() const;
  void review();
};

}  // namespace app
