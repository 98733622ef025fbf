// The wallet counters: counts with capacity, the signed change that pops in, holds and shrinks,
// two changes within the hold time both shown, and a fresh strip without a change label.
#include <gtest/gtest.h>

#include "client/components/acquirable_overview.h"
#include "engine/core/log.h"
#include "engine/input/input_dispatcher.h"
#include "engine/input/input_injector.h"
#include "engine/io/app_config.h"
#include "engine/os/os.h"
#include "engine/scene2d/viewport.h"
#include "engine/testing/headless_tree.h"
#include "global/services/acquirables/coin_manager.h"
#include "global/services/acquirables/ticket_manager.h"
#include "global/services/global_services.h"
#include "global/services/tcg/tcg_manager.h"
#include "support/temp_user_dir.h"

namespace app {
namespace {

// Runs the strip against the real services in a headless tree, with taps sent through the
// dispatcher. The member order matters: the viewport and the dispatcher are built on the tree, and
// the injector on the dispatcher. The temporary user folder comes first, so it is there before the
// services start and is removed last.
class AcquirableOverviewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::os().reset_for_tests();
    engine::AppConfig::load();
    viewport.attach_input(dispatcher);
    create_global_services(ht.tree());
    ht.advance_frames(2);
    // Fatal on purpose: the test bodies use these instances without checking them for null.
    ASSERT_TRUE(CoinManager::instance() && TicketManager::instance() && TcgManager::instance());
  }
  AcquirableOverview* make_strip() {
    auto* strip = ht.root()->add_new_child<AcquirableOverview>();
    strip->set_position({0, 0});
    strip->set_size({720, 80});
    // Gives the strip time to enter the tree and lay itself out before a test reads its labels or
    // its screen rectangle.
    ht.advance_frames(2);
    return strip;
  }
  static std::string text(engine::Label* l) { return l->get_text(); }
  // The tests take 0 as hidden and 1 as fully popped in; x alone is read.
  static float scale(engine::Label* l) { return l->get_scale().x; }

  testsupport::TempUserDir dir;
  engine::testing::HeadlessTree ht;
  engine::Viewport viewport{ht.tree()};
  engine::InputDispatcher dispatcher{ht.tree()};
  engine::InputInjector inject{dispatcher};
};

TEST_F(AcquirableOverviewTest, StartsFromTheStoresWithoutAChangeLabel) {
  CoinManager* coins = CoinManager::instance();
  // Acquired before the strip exists, so the strip can learn of these coins only by reading the
  // store, not from a change.
  coins->acquire(120);
  AcquirableOverview* strip = make_strip();
  using K = AcquirableOverview;
  EXPECT_EQ(text(strip->count_labels[K::COIN]),
            engine::format("%d/%d", coins->count, coins->capacity));
  EXPECT_EQ(text(strip->count_labels[K::TICKET]),
            engine::format("%d/%d", TicketManager::instance()->count,
                           TicketManager::instance()->capacity));
  EXPECT_EQ(text(strip->count_labels[K::PULL]),
            engine::format("%d", TcgManager::instance()->count));
  for (auto* change : strip->change_labels) EXPECT_EQ(scale(change), 0.0f);
  EXPECT_EQ(strip->get_shown_count(K::COIN), coins->count);

  // Without capacity the count stands alone.
  auto made = std::make_unique<AcquirableOverview>("Plain");
  // Set before the node is added to the tree, so its first text is already built without the
  // capacity.
  made->render_capacity = false;
  auto* plain = ht.root()->add_child(std::move(made));
  ht.advance_frames(1);
  EXPECT_EQ(text(plain->count_labels[K::COIN]), engine::format("%d", coins->count));
}

TEST_F(AcquirableOverviewTest, ChangesPopInHoldAndShrinkWithTheirSign) {
  CoinManager* coins = CoinManager::instance();
  coins->acquire(200);
  // Read back from the store, so the expected texts do not depend on what it held before or on how
  // much of the gain it accepted.
  const int64_t start = coins->count;
  AcquirableOverview* strip = make_strip();
  engine::Label* change = strip->change_labels[AcquirableOverview::COIN];

  ASSERT_TRUE(coins->consume(50));
  // The texts are checked with no frame in between: they change within the call, and only the
  // scale takes time.
  EXPECT_EQ(text(change), "-50");
  EXPECT_EQ(text(strip->count_labels[AcquirableOverview::COIN]),
            engine::format("%d/%d", start - 50, coins->capacity));
  ht.advance_seconds(0.1);
  EXPECT_GT(scale(change), 0.0f);
  EXPECT_LT(scale(change), 1.0f);
  ht.advance_seconds(0.15);
  // 0.25 s after the change the pop has ended.
  EXPECT_FLOAT_EQ(scale(change), 1.0f);
  ht.advance_seconds(1.9);  // 2.15 s: still held
  EXPECT_FLOAT_EQ(scale(change), 1.0f);
  ht.advance_seconds(0.35);  // 2.5 s: shrunk away
  EXPECT_FLOAT_EQ(scale(change), 0.0f);

  // A gain reads "+N"; another kind pops its own label only.
  TicketManager* tickets = TicketManager::instance();
  const int64_t before = tickets->count;
  ASSERT_TRUE(tickets->acquire(2));
  // Compares with the gain the store really made, so the check holds even if the capacity cuts it
  // short.
  EXPECT_EQ(text(strip->change_labels[AcquirableOverview::TICKET]),
            engine::format("+%d", tickets->count - before));
  // The coin label keeps its old text after shrinking; a ticket change neither rewrites it nor
  // pops it again.
  EXPECT_EQ(text(change), "-50");
  EXPECT_FLOAT_EQ(scale(change), 0.0f);
}

TEST_F(AcquirableOverviewTest, SecondChangeWithinTheHoldShowsAtOnceAndTheFirstShrinkStillRuns) {
  CoinManager* coins = CoinManager::instance();
  coins->acquire(300);
  AcquirableOverview* strip = make_strip();
  engine::Label* change = strip->change_labels[AcquirableOverview::COIN];

  ASSERT_TRUE(coins->consume(30));
  ht.advance_seconds(1.0);
  EXPECT_FLOAT_EQ(scale(change), 1.0f);
  ASSERT_TRUE(coins->consume(20));
  // The second change shows at once and pops in again.
  EXPECT_EQ(text(change), "-20");
  // The scale falls from 1 straight back to 0 within the call, which is where the new pop starts.
  EXPECT_FLOAT_EQ(scale(change), 0.0f);
  ht.advance_seconds(0.25);
  EXPECT_FLOAT_EQ(scale(change), 1.0f);
  // The first change's shrink runs at its own time (2.2 s to 2.4 s after it).
  ht.advance_seconds(1.2);  // 2.45 s after the first
  EXPECT_FLOAT_EQ(scale(change), 0.0f);
  EXPECT_EQ(text(change), "-20");
  EXPECT_EQ(strip->get_shown_count(AcquirableOverview::COIN), coins->count);
}

TEST_F(AcquirableOverviewTest, ReleaseOfTheFirstFingerSendsPressed) {
  AcquirableOverview* strip = make_strip();
  int presses = 0;
  strip->pressed.connect([&] { ++presses; });
  inject.tap(strip->get_screen_rect().get_center());
  ht.advance_frames(2);
  EXPECT_EQ(presses, 1);
  // A second finger's release does not count.
  inject.tap(strip->get_screen_rect().get_center(), 1);
  ht.advance_frames(2);
  // Still 1: the second tap came from pointer index 1, while the first used the default one.
  EXPECT_EQ(presses, 1);
}

TEST_F(AcquirableOverviewTest, LeavingTheTreeUnsubscribes) {
  AcquirableOverview* strip = make_strip();
  engine::Label* change = strip->change_labels[AcquirableOverview::COIN];
  // remove_child hands over ownership. Keeping the strip in `owned` leaves its label alive, so
  // `change` can still be read below.
  auto owned = ht.root()->remove_child(strip);
  CoinManager::instance()->acquire(5);
  // A strip that was still subscribed would have written the gain here as "+N".
  EXPECT_EQ(text(change), "");
}

}  // namespace
}  // namespace app
