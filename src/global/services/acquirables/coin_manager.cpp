#include "global/services/acquirables/coin_manager.h"

namespace app {

CoinManager::CoinManager() : AcquirableManager("CoinManager", TYPE) {
  // The shop expands the wallet by 100 coins at a time from here.
  capacity = 1000;
}

}  // namespace app
