// On-screen notifiers: one test a frame after the updates, entries before exits, hiding and
// reparenting, through the camera.
#include <gtest/gtest.h>

#include <string>

#include "engine/scene2d/camera_2d.h"
#include "engine/scene2d/scene_fixture.h"
#include "engine/scene2d/visible_on_screen_notifier_2d.h"

namespace engine::testing {
namespace {

class NotifierTest : public SceneFixture {
 protected:
  VisibleOnScreenNotifier2D* notifier(Node* parent, Vector2 at) {
    auto* n = add<VisibleOnScreenNotifier2D>(parent, "notifier");
    n->set_position(at);
    n->screen_entered.connect([this] { events += "+"; });
    n->screen_exited.connect([this] { events += "-"; });
    return n;
  }
  std::string events;
};

TEST_F(NotifierTest, MovingOffAndBackSendsOneExitAndOneEntry) {
  auto* n = notifier(root(), {360, 640});
  EXPECT_FALSE(n->is_on_screen()) << "not tested before its first frame";
  frame();
  EXPECT_EQ(events, "+");
  EXPECT_TRUE(n->is_on_screen());
  frame(3);
  EXPECT_EQ(events, "+");

  n->set_position({-500, 640});
  frame(2);
  n->set_position({715, 640});  // the default rect still overlaps the right edge
  frame(2);
  EXPECT_EQ(events, "+-+");

  // Hiding counts as leaving; a hidden parent too.
  n->hide();
  frame();
  EXPECT_EQ(events, "+-+-");
  EXPECT_FALSE(n->is_on_screen());
  n->show();
  auto* holder = add<Node2D>(root(), "holder");
  reparent_keeping_global(*n, *holder);
  frame();
  EXPECT_EQ(events, "+-+-+");
  holder->hide();
  frame();
  EXPECT_EQ(events, "+-+-+-");
}

TEST_F(NotifierTest, CreatedOffScreenItWaitsUntilItAppears) {
  auto* n = notifier(root(), {2000, 3000});
  n->set_rect({{0, 0}, {100, 100}});
  frame(5);
  EXPECT_EQ(events, "");
  // The camera brings it into view.
  auto* cam = add<Camera2D>(root(), "camera");
  cam->set_position({1000, 2500});
  frame();
  EXPECT_EQ(events, "");
  cam->set_position({2000, 2500});
  frame();
  EXPECT_EQ(events, "+");
  EXPECT_TRUE(n->is_on_screen());
}

TEST_F(NotifierTest, AReparentRestartsItOffScreen) {
  auto* n = notifier(root(), {100, 100});
  frame();
  ASSERT_EQ(events, "+");
  auto* layer = add<CanvasLayer>(root(), "layer", 2);
  reparent_keeping_global(*n, *layer);
  EXPECT_FALSE(n->is_on_screen());
  frame();
  EXPECT_EQ(events, "++") << "no exit for leaving the tree, a new entry after entering";

  // Layers are not moved by the camera.
  auto* cam = add<Camera2D>(root(), "camera");
  cam->set_position({-5000, 0});
  frame();
  EXPECT_EQ(events, "++");
}

// Moves its child in the per-frame update; the notifier sees it the same frame.
class Mover : public Node2D {
 public:
  using Node2D::Node2D;
  Vector2 to;
  void _process(double) override { static_cast<Node2D*>(get_child(0))->set_position(to); }
};

TEST_F(NotifierTest, TestedAfterTheFramesUpdates) {
  auto* mover = add<Mover>(root(), "mover");
  auto* n = notifier(mover, {-1000, -1000});
  mover->to = {-1000, -1000};
  frame(2);
  EXPECT_EQ(events, "");
  mover->to = {50, 50};
  frame();
  EXPECT_EQ(events, "+");
  EXPECT_TRUE(n->is_on_screen());

  // A handler that frees others and adds new notifiers mid-pass is safe.
  auto* other = notifier(root(), {-800, 0});
  n->screen_exited.connect([&] {
    other->queue_free();
    notifier(root(), {10, 10});
  });
  mover->to = {-1000, 0};
  frame();
  EXPECT_EQ(events, "+-");
  frame();
  EXPECT_EQ(events, "+-+");
}

}  // namespace
}  // namespace engine::testing
