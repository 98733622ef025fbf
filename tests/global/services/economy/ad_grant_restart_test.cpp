// A rewarded video watched while its store filled up grants nothing, yet it is spent for good.
#include <gtest/gtest.h>

#include "economy_fixture.h"
#include "global/services/acquirables/ticket_manager.h"

namespace app::testing {
namespace {

class AdGrantRestartTest : public EconomyTest {};

TEST_F(AdGrantRestartTest, AVideoSpentOnAStoreThatFilledUpStaysSpentAfterARestart) {
  auto* tickets = add<TicketManager>();
  fake_video().hold = true;
  tickets->count = tickets->capacity - 1;
  auto task = tickets->acquire_ad_async();
  ASSERT_FALSE(task.done());
  tickets->acquire(1);  // full while the video plays
  set_now(utc(2024, 3, 10, 10, 0, 30));
  fake_video().release.emit(true);
  ASSERT_TRUE(task.done());
  EXPECT_EQ(task.result(), 0);

  remove_all();
  set_now(utc(2024, 3, 10, 10, 5, 0));  // the same UTC date, inside the cooldown
  tickets = add<TicketManager>();
  EXPECT_EQ(tickets->last_ad, utc(2024, 3, 10, 10, 0, 30));
  EXPECT_EQ(tickets->available_ad_count, tickets->ad_limit - 1);
  EXPECT_GT(tickets->get_ad_cooldown(), 0);
}

}  // namespace
}  // namespace app::testing
