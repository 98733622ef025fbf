#pragma once
// The coin store: end-of-game rewards, the daily chest and card sales pay into it; the shop, the
// skin and palette unlocks spend from it.
#include "global/autoload.h"
#include "global/services/acquirables/acquirable_manager.h"

namespace app {

class CoinManager : public AcquirableManager, public Autoload<CoinManager> {
 public:
  static constexpr const char* TYPE = "coin";

  CoinManager();

  // Coins the shop charges for one capacity expansion.
  int64_t expand_price = 100;
};

}  // namespace app
