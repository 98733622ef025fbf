/*
 * Sets the ticket store's capacity and puts the unlimited state ahead of ordinary spending.
 */
#include "global/services/acquirables/ticket_manager.h"

namespace app {

TicketManager::TicketManager() : AcquirableManager("TicketManager", TYPE) {
  capacity = 5;
}

bool TicketManager::consume_or_unlimited(int64_t amount) {
  // Tested first, so a negative amount fails even while tickets are unlimited.
  if (amount < 0) return false;
  if (is_unlimited()) return true;
  return consume(amount);
}

}  // namespace app
