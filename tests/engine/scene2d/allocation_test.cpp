// Frames in steady state allocate nothing: particles moving and the drawing pass redrawing
// them through layers and clips. Counted through the global allocation functions of this test
// program. GCC cannot see that the replaced new and delete below pair malloc with free.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "engine/render/gradient.h"
#include "engine/scene2d/cpu_particles_2d.h"
#include "engine/scene2d/scene_fixture.h"

namespace {
bool g_counting = false;
int g_allocations = 0;
}  // namespace

// Every form that pairs with the deletes below, so the sanitizers see matching pairs
// (std::stable_sort, for one, takes its buffer with the nothrow form).
namespace {
void* counted_alloc(std::size_t n) {
  if (g_counting) ++g_allocations;
  return std::malloc(n ? n : 1);
}
}  // namespace

void* operator new(std::size_t n) {
  if (void* p = counted_alloc(n)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
  if (void* p = counted_alloc(n)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  return counted_alloc(n);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
  return counted_alloc(n);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}

namespace engine::testing {
namespace {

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
  frame(60);  // every slot emitted, buffers at size
  ASSERT_GT(p->get_active_count(), 0);

  const uint64_t drawn = drawer.get_frames_drawn();
  g_allocations = 0;
  g_counting = true;
  frame(120);
  g_counting = false;
  EXPECT_EQ(g_allocations, 0);
  EXPECT_EQ(drawer.get_frames_drawn(), drawn + 120) << "the particles redraw every frame";
}

}  // namespace
}  // namespace engine::testing
