/*
 * Turns the card screen's claims and purchases into calls on the pull and coin managers, toasts
 * the outcome and returns whether it succeeded. A purchase with an index outside the offers is
 * logged instead of toasted.
 */
#include "game/g_tcg/g_tcg.h"

#include <string>

#include "engine/core/log.h"
#include "global/services/acquirables/coin_manager.h"
#include "global/services/tcg/tcg_manager.h"
#include "global/services/toast_manager.h"

namespace app {

namespace {
void toast(const std::string& key) {
  if (ToastManager* t = ToastManager::instance()) t->make_toast(key);
}
}  // namespace

GTcg::GTcg() {
  set_name("GTcg");
}

bool GTcg::claim_free() {
  TcgManager* tcg = TcgManager::instance();
  const bool ok = tcg && tcg->acquire_free() > 0;
  toast(ok ? ":ACQUIRE_SUCCESS" : ":ACQUIRE_FAILED");
  return ok;
}

engine::Task<bool> GTcg::claim_ad_async() {
  TcgManager* tcg = TcgManager::instance();
  const bool ok = tcg && co_await tcg->acquire_ad_async() > 0;
  toast(ok ? ":ACQUIRE_SUCCESS" : ":ACQUIRE_FAILED");
  co_return ok;
}

bool GTcg::buy(int index) {
  TcgManager* tcg = TcgManager::instance();
  CoinManager* coins = CoinManager::instance();
  // Amounts and prices are separate lists read with the same index, so it must fit both: with 3
  // amounts and 2 prices, index 2 is refused.
  if (!tcg || !coins || index < 0 || index >= int(tcg->buy_amounts.size()) ||
      index >= int(tcg->buy_prices.size())) {
    engine::log_error("GTcg: no pull offer %d", index);
    return false;
  }
  // Checked first, so coins are never spent on pulls the store would refuse.
  if (tcg->is_full()) {
    toast(":FULL");
    return false;
  }
  // The last step that can refuse; the pulls are granted only after it returns true.
  if (!coins->consume(tcg->buy_prices[index])) {
    toast(":INSUFFICIENT_COINS");
    return false;
  }
  tcg->acquire(tcg->buy_amounts[index]);
  toast(":EXCHANGE_SUCCESS");
  return true;
}

}  // namespace app
