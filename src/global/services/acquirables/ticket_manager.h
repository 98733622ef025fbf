#pragma once
// The ticket store: tickets revive a lost game and, in several games, buy an undo or a hint.
// Once the day's ticket videos are used up, tickets are unlimited until the allowance renews on
// a later UTC date.
#include "global/autoload.h"
#include "global/services/acquirables/acquirable_manager.h"

namespace app {

class TicketManager : public AcquirableManager, public Autoload<TicketManager> {
 public:
  static constexpr const char* TYPE = "ticket";

  TicketManager();

  int64_t ticket_price = 50;   // coins per ticket in the shop
  int64_t expand_price = 100;  // coins per capacity expansion

  // No ticket video left today.
  bool is_unlimited() const { return available_ad_count <= 0; }
  // True without spending while tickets are unlimited; otherwise consume(amount).
  bool consume_or_unlimited(int64_t amount);
};

}  // namespace app
