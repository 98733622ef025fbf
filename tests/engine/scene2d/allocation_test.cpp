// Frames in steady state allocate nothing: particles moving and the drawing pass redrawing
// them through layers and clips. Counted through the global allocation functions of this test
// program (support/counted_allocations.h).
#include <gtest/gtest.h>

#include "engine/render/gradient.h"
#include "engine/render/texture.h"
#include "engine/scene2d/animated_sprite_2d.h"
#include "engine/scene2d/camera_2d.h"
#include "engine/scene2d/cpu_particles_2d.h"
#include "engine/scene2d/parallax.h"
#include "engine/scene2d/path_2d.h"
#include "engine/scene2d/scene_fixture.h"
#include "engine/scene2d/visible_on_screen_notifier_2d.h"
#include "support/counted_allocations.h"

namespace engine::testing {
namespace {

// Both tests build a scene, run warm-up frames so buffers can reach their size, then count
// allocations over 120 further frames and expect zero. Scene building, signal connections and
// texture creation therefore stay before the counted stretch. Checks on particles, redraws,
// notifier events and curve samples show that the scene was really busy, since an idle scene would
// also count zero.
class AllocationTest : public SceneFixture {};

TEST_F(AllocationTest, SteadyFramesOfParticlesAndDrawingDoNotAllocate) {
  auto* layer = add<CanvasLayer>(root(), "layer", 2);
  box(layer, "panel", {0, 0, 720, 400}, {0.2f, 0.3f, 0.4f, 1});
  auto* clipper = box(root(), "clipper", {0, 400, 720, 400}, {0.1f, 0.1f, 0.1f, 1});
  clipper->set_clip_rect({{0, 0}, {720, 400}});
  clipper->set_clip_children(true);
  auto* p = add<CPUParticles2D>(clipper, "confetti");
  p->set_amount(64);
  p->set_lifetime(0.5);
  p->set_initial_velocity(100, 300);
  p->set_spread(180);
  p->set_scale_amount(4, 8);
  p->set_color_ramp(make_ref<Gradient>());
  p->set_position({360, 200});
  // One second at 1/60 s a frame, so two lifetimes of 0.5 s.
  frame(60);  // every slot emitted, buffers at size
  ASSERT_GT(p->get_active_count(), 0);

  const uint64_t drawn = drawer.get_frames_drawn();
  testsupport::count_allocations(true);
  frame(120);
  // The call that ends the counting is an argument here, so whatever the test framework allocates
  // to report a failure falls outside the count.
  EXPECT_EQ(testsupport::count_allocations(false), 0);
  EXPECT_EQ(drawer.get_frames_drawn(), drawn + 120) << "the particles redraw every frame";
}

// Moves the camera and the followers every frame, and samples the curve as a game would.
class WorldDriver : public Node {
 public:
  using Node::Node;
  // Not owned, and used in _process without a null check: the test must set both pointers before
  // the first frame.
  Camera2D* camera = nullptr;
  Path2D* path = nullptr;
  float sum = 0;
  void _process(double delta) override {
    // 600 units a second, so 10 units a frame and 1200 over the counted frames.
    camera->translate({float(delta) * 600, 0});
    for (const auto& c : path->children())
      if (auto* f = dynamic_cast<PathFollow2D*>(c.get())) f->set_progress(f->get_progress() + 3);
    // The running sum keeps the samples in use and gives the test a value to check.
    for (int i = 0; i < 1000; ++i) sum += path->get_curve()->sample_baked(float(i)).x;
  }
};

TEST_F(AllocationTest, SteadyWorldFramesDoNotAllocate) {
  auto curve = make_ref<Curve2D>();
  // Zigzag: x goes from 0 to 700 while y alternates between 0 and 300, so point 3 is (300, 300).
  for (int i = 0; i < 8; ++i) curve->add_point({i * 100.f, (i % 2) * 300.f}, {-40, 0}, {40, 0});
  auto* path = add<Path2D>(root(), "track");
  path->set_curve(curve);
  for (int i = 0; i < 50; ++i) add<PathFollow2D>(path, "ball")->set_progress(i * 20.f);
  int events = 0;
  for (int i = 0; i < 500; ++i) {
    auto* n = add<VisibleOnScreenNotifier2D>(root(), "notifier");
    // A grid of 50 columns and 10 rows; i = 57 lands in column 7, row 1, at (1050, 130). It
    // reaches x = 7350, far beyond the view, so the moving camera keeps meeting new columns.
    n->set_position({float(i % 50) * 150, float(i / 50) * 130});
    n->screen_entered.connect([&] { ++events; });
    n->screen_exited.connect([&] { ++events; });
  }
  auto* bg = add<ParallaxBackground>(root());
  auto* hills = add<ParallaxLayer>(bg, "hills");
  // The repeat distance equals the width of the hill box, so the copies join without a gap.
  hills->set_mirroring({300, 0});
  hills->set_motion_scale({0.5f, 1});
  box(hills, "hill", {0, 900, 300, 380}, {0.2f, 0.6f, 0.2f, 1});
  auto frames = make_ref<SpriteFrames>();
  auto& run = frames->add_animation("run", 20);
  for (int i = 0; i < 4; ++i)
    run.frames.push_back({Texture::create(Image(16, 16, {1, 0, 0, 1})), {}});
  auto* dino = add<AnimatedSprite2D>(root(), "dino");
  dino->set_sprite_frames(frames);
  dino->play("run");
  auto* driver = add<WorldDriver>(root(), "driver");
  driver->camera = add<Camera2D>(root(), "camera");
  driver->path = path;
  frame(10);

  testsupport::count_allocations(true);
  frame(120);
  EXPECT_EQ(testsupport::count_allocations(false), 0);
  EXPECT_GT(events, 50) << "notifiers came and went as the camera moved";
  EXPECT_GT(driver->sum, 0);
}

}  // namespace
}  // namespace engine::testing
