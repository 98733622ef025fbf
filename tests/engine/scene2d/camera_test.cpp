// The camera over the default canvas: drawing, the screen/world mapping, input, canvas layers
// and viewport resizes; and reparenting that keeps a node where it is on screen.
#include <gtest/gtest.h>

#include <numbers>

#include "engine/scene2d/camera_2d.h"
#include "engine/scene2d/scene_fixture.h"

namespace engine::testing {
namespace {

// Tests a 2D camera through a scene fixture: each test builds nodes under the root, moves or
// switches cameras, and compares the viewport's mapping, drawn colours and delivered taps with
// hand-computed values. The numbers rest on a visible area of 720 by 1280 design units, so a
// camera's point lands at (360, 640) until an offset or a resize moves it. The last test uses a
// camera and canvas layers to check that changing a node's parent leaves its on-screen transform
// alone.
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};

// Takes presses inside its rect and remembers where, in local coordinates.
class Pad : public Node2D {
 public:
  Pad(std::string name, Vector2 size) : Node2D(std::move(name)), size(size) {}
  Vector2 size;
  int hits = 0;
  // Holds a meaningful value only once hits is above zero.
  Vector2 last_local;
  void _input(InputEvent& e) override {
    if (!e.is_pointer() || !e.is_pressed()) return;
    auto local = make_input_local(e);
    // The event is already in local coordinates, so the rect starts at (0, 0) wherever the node or
    // the camera is. A press outside it returns unhandled and uncounted.
    if (!Rect2({0, 0}, size).has_point(local->get_position())) return;
    ++hits;
    last_local = local->get_position();
    e.set_handled();
  }
};

class CameraTest : public SceneFixture {
 protected:
  Camera2D* camera(Vector2 at) {
    auto* c = add<Camera2D>(root(), "camera");
    c->set_position(at);
    return c;
  }
};

TEST_F(CameraTest, TheCameraPointIsDrawnAtTheCentreAndOffsetShiftsIt) {
  // The mark is centred on the world point (216, -480). Without a camera it spans y -488 to -472,
  // above the top of the screen.
  box(root(), "mark", {{216 - 8, -480 - 8}, {16, 16}}, kRed);
  EXPECT_FALSE(near_color(at({360, 640}), kRed)) << "no camera: the world origin is top left";
  Camera2D* cam = camera({216, -480});
  EXPECT_TRUE(cam->is_current());
  EXPECT_TRUE(near_color(fresh({360, 640}), kRed));
  EXPECT_EQ(viewport.world_to_screen({216, -480}), Vector2(360, 640));

  // The follow offset of a side-scroller: a share of the visible size.
  cam->set_offset(viewport.get_visible_size() * Vector2{0.25f, -0.35f});
  // The offset is (720 * 0.25, 1280 * -0.35) = (180, -448). It moves the view, so the mark goes
  // the other way: (360 - 180, 640 + 448) = (180, 1088).
  EXPECT_TRUE(viewport.world_to_screen({216, -480}).is_equal_approx({180, 1088}));
  EXPECT_TRUE(near_color(fresh({180, 1088}), kRed));
  EXPECT_FALSE(near_color(at({360, 640}), kRed));

  // The view's centre is camera plus offset, (396, -928); taking off half the visible size gives
  // the top left corner, (36, -1568).
  const Rect2 seen = viewport.get_visible_world_rect();
  EXPECT_TRUE(seen.position.is_equal_approx({216 + 180 - 360, -480 - 448 - 640}));
  EXPECT_EQ(seen.size, Vector2(720, 1280));
  for (Vector2 p : {Vector2{0, 0}, Vector2{-1234.5f, 77}, Vector2{720, 1280}, Vector2{3e4f, -2e4f}})
    EXPECT_TRUE(viewport.screen_to_world(viewport.world_to_screen(p)).is_equal_approx(p));
}

TEST_F(CameraTest, TapsReachWorldNodesInWorldCoordinatesAndLayersStayPut) {
  auto* world = add<Pad>(root(), "world", Vector2{100, 100});
  world->set_position({5000, 7000});
  auto* hud = add<CanvasLayer>(root(), "hud", 5);
  auto* button = add<Pad>(hud, "button", Vector2{100, 100});
  box(hud, "hud box", {{600, 0}, {120, 120}}, kBlue);
  // The camera looks at the middle of the world pad, so a tap at the screen centre is (50, 50)
  // inside the pad, and the pad's origin shows at (360 - 50, 640 - 50).
  Camera2D* cam = camera({5050, 7050});
  frame();

  inject.tap({360, 640});
  frame();
  EXPECT_EQ(world->hits, 1);
  EXPECT_TRUE(world->last_local.is_equal_approx({50, 50}));
  EXPECT_TRUE(world->viewport_to_local({360, 640}).is_equal_approx({50, 50}));
  EXPECT_TRUE(world->get_global_transform_with_canvas().origin.is_equal_approx({310, 590}));

  // The layer's items are where they would be without a camera, for input and drawing.
  inject.tap({30, 40});
  frame();
  EXPECT_EQ(button->hits, 1);
  EXPECT_EQ(button->last_local, Vector2(30, 40));
  EXPECT_TRUE(near_color(fresh({660, 60}), kBlue));
  // The world pad now shows 300 further right, from x 610, while the layer's box and button must
  // not move. The tap at (30, 40) misses the pad both before and after, so its count stays 1.
  cam->translate({-300, 0});
  frame();
  EXPECT_TRUE(near_color(fresh({660, 60}), kBlue));
  inject.tap({30, 40});
  frame();
  EXPECT_EQ(button->hits, 2);
  EXPECT_EQ(world->hits, 1);
}

TEST_F(CameraTest, FollowsResizesAndHandsOverWhenItLeaves) {
  Camera2D* first = camera({100, 100});
  auto* second = add<Camera2D>(root(), "second");
  second->set_position({-100, -100});
  // The first camera to enter becomes current; a later one does not take over by itself.
  EXPECT_TRUE(first->is_current());
  EXPECT_FALSE(second->is_current());

  // A taller window: the centre moves down with the visible rect.
  viewport.set_window_size({kWidth, 400});
  // The width stays 720 design units and the height grows to 1600, so the centre is at y 800.
  EXPECT_EQ(viewport.get_visible_size(), Vector2(720, 1600));
  EXPECT_EQ(viewport.world_to_screen({100, 100}), Vector2(360, 800));

  second->make_current();
  EXPECT_EQ(viewport.get_camera(), second);
  EXPECT_EQ(viewport.world_to_screen({-100, -100}), Vector2(360, 800));
  // Removing or disabling the current camera hands over to another enabled one, then to none.
  root()->remove_child(second);
  EXPECT_EQ(viewport.get_camera(), first);
  auto* third = add<Camera2D>(root(), "third");
  EXPECT_FALSE(third->is_current());
  first->set_enabled(false);
  EXPECT_EQ(viewport.get_camera(), third);
  // The first camera is still disabled here, so there is none to hand over to. Enabling it again
  // with no current camera makes it current at once.
  third->set_enabled(false);
  EXPECT_EQ(viewport.get_camera(), nullptr);
  first->set_enabled(true);
  EXPECT_EQ(viewport.get_camera(), first);
  root()->remove_child(first);
  EXPECT_EQ(viewport.get_camera(), nullptr);
  EXPECT_EQ(viewport.get_world_transform(), Transform2D{});
}

TEST_F(CameraTest, ReparentingKeepsTheGlobalTransform) {
  struct Case {
    const char* name;
    Vector2 position;
    float rotation;
    Vector2 scale;
    bool in_layer;
    bool skewed = false;  // a rotated child under a non-uniform scale: the y axis cannot be kept
  };
  const float quarter = std::numbers::pi_v<float> / 2;
  const Case cases[] = {
      {"moved", {40, -30}, 0, {1, 1}, false},
      {"rotated", {100, 200}, quarter, {1, 1}, false},
      {"scaled", {-50, 20}, 0, {2, 2}, false},
      {"mirrored", {-50, 20}, 0, {-1, 1}, false},
      {"stretched", {-50, 20}, 0, {2, 0.5f}, false, true},
      {"rotated and scaled", {300, 10}, 0.7f, {1.5f, 1.5f}, false},
      {"into a moved layer", {12, 34}, -0.4f, {0.5f, 0.5f}, true},
  };
  // The camera makes the default canvas differ from a layer's, so the case that moves into a layer
  // must make up for the camera as well as for the layer's offset.
  camera({200, 300});
  auto* from = add<Node2D>(root(), "from");
  from->set_position({70, 80});
  from->set_rotation(0.3f);
  from->set_scale({1.2f, 1.2f});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Node* holder = root();
    if (c.in_layer) {
      auto* layer = add<CanvasLayer>(root(), "layer", 3);
      layer->set_offset({-60, 90});
      holder = layer;
    }
    auto* to = add<Node2D>(holder, "to");
    to->set_position(c.position);
    to->set_rotation(c.rotation);
    to->set_scale(c.scale);
    auto* ball = add<Node2D>(from, "ball");
    ball->set_position({15, -25});
    ball->set_rotation(0.2f);
    ball->set_scale({0.8f, 0.8f});
    ball->set_pivot_offset({3, 4});
    // Taken with the canvas included, because the old and new parents may be on different
    // canvases, where equal global transforms would show at different places.
    const Transform2D was = ball->get_global_transform_with_canvas();

    EXPECT_EQ(reparent_keeping_global(*ball, *to), ball);
    EXPECT_EQ(ball->get_parent(), to);
    const Transform2D now = ball->get_global_transform_with_canvas();
    EXPECT_TRUE(now.origin.is_equal_approx(was.origin)) << now.origin.x << "," << now.origin.y;
    EXPECT_TRUE(now.x.is_equal_approx(was.x));
    // The ball is turned by 0.3 + 0.2 = 0.5 radians in all. Undoing a scale of (2, 0.5) leaves
    // local axes that are no longer perpendicular, which rotation and scale alone cannot express;
    // the origin and x axis still have to match.
    if (!c.skewed) {
      EXPECT_TRUE(now.y.is_equal_approx(was.y));
    }
    // The ball now hangs below the new parent, and the frame lets the queued free take place
    // before the next case adds another. The parents and the layer stay in the tree.
    ball->queue_free();
    frame();
  }
}

}  // namespace
}  // namespace engine::testing
