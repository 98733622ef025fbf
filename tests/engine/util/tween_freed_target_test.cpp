#include <gtest/gtest.h>

#include "engine/testing/headless_tree.h"
#include "engine/util/tween.h"

namespace engine {
namespace {

int g_marks = 0;

// Its method touches nothing of the object, so a call on a freed one is seen, not a crash.
class Marked : public Node {
 public:
  void mark() { ++g_marks; }
};

TEST(TweenFreedTargetTest, ACallbackStepSkipsATargetFreedMeanwhileAndTheTweenEnds) {
  testing::HeadlessTree h;
  auto* target = h.root()->add_new_child<Marked>();
  g_marks = 0;
  auto tw = h.tree().create_tween();
  int finished = 0;
  tw->finished.connect([&] { ++finished; });
  tw->tween_interval(0.2);
  tw->tween_callback(target, &Marked::mark);
  h.advance_seconds(0.1);
  target->queue_free();
  h.advance_seconds(0.2);
  EXPECT_EQ(g_marks, 0);
  EXPECT_EQ(finished, 1);
}

TEST(TweenFreedTargetTest, ACallbackStepCallsALiveTarget) {
  testing::HeadlessTree h;
  auto* target = h.root()->add_new_child<Marked>();
  g_marks = 0;
  auto tw = h.tree().create_tween();
  tw->tween_interval(0.2);
  tw->tween_callback(target, &Marked::mark);
  h.advance_seconds(0.3);
  EXPECT_EQ(g_marks, 1);
}

}  // namespace
}  // namespace engine
