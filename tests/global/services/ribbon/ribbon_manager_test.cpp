// Ribbons from the pool: several at once, back to the pool when they end, also while paused.
#include "global/services/ribbon/ribbon_manager.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/scene2d/viewport.h"
#include "engine/testing/headless_tree.h"

namespace app {
namespace {

// Drives a RibbonManager in a headless tree and watches its ribbons through the active, idle and
// created counts. start() adds the manager to the root and, for a positive lifetime, swaps its
// path for a factory of ribbons with that lifetime. The tests then emit, step frames until nothing
// is active, and step one more before counting children.
class RibbonManagerTest : public ::testing::Test {
 protected:
  RibbonManager* start(double lifetime) {
    auto* rm = _tree.root()->add_new_child<RibbonManager>();
    if (lifetime > 0) {
      // Captured by value, because the manager calls this after start() has returned.
      rm->path = [lifetime] {
        auto r = std::make_unique<Ribbon>();
        r->set_lifetime(lifetime);
        return r;
      };
    }
    return rm;
  }
  // An idle ribbon is no child of the manager, so the child count gives the ribbons on show: 0
  // below while one sits idle.
  int showing(RibbonManager* rm) { return rm->get_child_count(); }

  engine::testing::HeadlessTree _tree;
  engine::Viewport _viewport{_tree.tree()};
};

TEST_F(RibbonManagerTest, TwoRibbonsInOneFrameWithCapacityOneBothShowAndBothReturn) {
  RibbonManager* rm = start(0.2);
  EXPECT_EQ(rm->get_layer(), 126);
  rm->emit_center();
  rm->emit({100, 200});
  EXPECT_EQ(showing(rm), 2);
  EXPECT_EQ(rm->get_active_count(), 2);
  EXPECT_EQ(rm->get_created_count(), 2);  // the second is new
  _tree.advance_frames(2);
  int particles = 0;
  for (const auto& c : rm->children())
    particles += static_cast<Ribbon*>(c.get())->get_active_count();
  EXPECT_GT(particles, 0);

  ASSERT_TRUE(_tree.advance_until([&] { return rm->get_active_count() == 0; }, 2.0));
  _tree.advance_frames(1);
  EXPECT_EQ(showing(rm), 0);
  EXPECT_EQ(rm->get_idle_count(), 1);  // capacity 1: one kept, the other freed

  // The kept ribbon serves the next burst.
  rm->emit({300, 300});
  EXPECT_EQ(rm->get_created_count(), 2);
  EXPECT_EQ(rm->get_idle_count(), 0);
  ASSERT_TRUE(_tree.advance_until([&] { return rm->get_active_count() == 0; }, 2.0));
}

TEST_F(RibbonManagerTest, TheShippedRibbonEndsAndRunsWhileThePageIsPaused) {
  RibbonManager* rm = start(0);
  // Paused before the emit, so the ribbon must start, run and end without the tree being resumed.
  _tree.tree().set_paused(true);
  rm->emit_center();
  _tree.advance_frames(1);
  EXPECT_GT(static_cast<Ribbon*>(rm->get_child(0))->get_active_count(), 0);
  ASSERT_TRUE(_tree.advance_until([&] { return rm->get_active_count() == 0; }, 5.0));
  _tree.advance_frames(1);
  EXPECT_EQ(showing(rm), 0);
  EXPECT_EQ(rm->get_idle_count(), 1);
}

}  // namespace
}  // namespace app
