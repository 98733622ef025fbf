// A chain that moves as one picture (a pager's tab sliding by): while only its place changes,
// an accelerated drawer copies one picture of it, which may differ from drawing it by rounding
// of semi-transparent pixels only; a chain that changes inside, moves by part of a pixel or
// draws outside its rect is drawn as usual, the software renderer always draws it, and once it
// stands still the next frames are to the bit the whole frame drawn item by item.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "scene_fixture.h"

namespace engine::testing {
namespace {

// A disc and a frame around it: anti-aliased edges and alpha.
class Ring : public Node2D {
 public:
  using Node2D::Node2D;
  void _draw(Canvas& canvas) override {
    canvas.draw_circle({0, 0}, 60, Color(0.2f, 0.8f, 0.3f, 0.7f), true, -1, true);
    canvas.draw_rect({{-72, -72}, {144, 144}}, colors::kWhite, false, 6, true);
  }
};

// The largest difference of one channel between two pictures of one size (255 when sizes
// differ).
int largest_difference(const Image& a, const Image& b) {
  if (a.data().size() != b.data().size()) return 255;
  int most = 0;
  for (size_t i = 0; i < a.data().size(); ++i)
    most = std::max(most, std::abs(int(a.data()[i]) - int(b.data()[i])));
  return most;
}

class MovingPictureTest : public RendererFixture {
 protected:
  void SetUp() override {
    RendererFixture::SetUp();
    if (IsSkipped()) return;
    viewport.set_clear_color(Color(0.2f, 0.2f, 0.25f));
    // A backdrop that is not one colour, so that a copy over it shows any blending fault.
    box(root(), "back", {0, 0, 720, 1280}, Color(0.3f, 0.3f, 0.35f));
    for (int i = 0; i < 4; ++i)
      box(root(), "spot", {float(160 * i), float(300 * i), 300, 300},
          Color(0.9f, 0.3f + 0.2f * float(i), 0.2f, 0.5f));
    tab = box(root(), "tab", {0, 0, 720, 1280}, Color(0.1f, 0.1f, 0.3f, 0.3f));
    tab->set_clip_rect({{0, 0}, {720, 1280}});
    tab->set_moves_as_picture(true);
    for (int i = 0; i < 6; ++i)
      box(tab, "tile", {40.f + 112 * float(i % 3), 200.f + 152 * float(i / 3), 100, 120},
          Color(0.2f + 0.1f * float(i), 0.5f, 0.8f - 0.1f * float(i), 0.85f));
    Box* panel = box(tab, "panel", {60, 600, 600, 300}, Color(0.9f, 0.9f, 0.8f, 0.6f));
    panel->set_clip_children(true);
    panel->set_clip_rect({{0, 0}, {600, 300}});
    inner = box(panel, "inner", {-40, 40, 200, 100}, Color(0.9f, 0.1f, 0.1f));
    add<Ring>(tab, "ring")->set_position({360, 1052});
    bar = box(root(), "bar", {0, 1180, 720, 100}, Color(0.5f, 0.5f, 0.2f));
    frame();
  }
  // The frame as drawn, and the same frame drawn item by item.
  void shots(Image& drawn, Image& by_items) {
    drawn = dev()->screenshot();
    tab->set_moves_as_picture(false);
    drawer.invalidate_all();
    by_items = drawer.capture();
    tab->set_moves_as_picture(true);
  }

  Box* tab = nullptr;
  Box* inner = nullptr;
  Box* bar = nullptr;
};

TEST_P(MovingPictureTest, AChainMovingByWholePixelsIsCopiedElseDrawn) {
  struct Case {
    const char* what;
    float step;          // design units per frame (4 are a pixel)
    bool change_inside;  // something inside changes every frame
    bool spill;          // a child draws outside the chain's rect
    bool copied;         // on an accelerated renderer
  };
  const Case cases[] = {
      {"whole pixels", -40, false, false, true},
      {"parts of a pixel", -1.3f, false, false, false},
      {"changing inside", -40, true, false, false},
      {"drawn outside its rect", -40, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tab->set_position({0, 0});
    if (c.spill) box(tab, "spill", {-80, 100, 120, 60}, Color(0.1f, 0.9f, 0.9f));
    frame();
    int copies = 0;
    for (int f = 1; f <= 8; ++f) {
      tab->set_position({c.step * float(f), 0});
      if (c.change_inside) {
        inner->color = Color(0.1f * float(f), 0.2f, 0.5f);
        inner->queue_redraw();
      }
      frame();
      const int copied = drawer.get_stats().moving_pictures;
      copies += copied;
      // The last moving frame stays on screen for the frames standing still below.
      if (f == 8) break;
      Image drawn, by_items;
      shots(drawn, by_items);
      const int diff = largest_difference(drawn, by_items);
      if (copied == 0) {
        EXPECT_EQ(diff, 0) << "frame " << f;
      }
      // Rounding of premultiplied colours, never a misplaced or missing picture.
      EXPECT_LE(diff, 2) << "frame " << f;
    }
    EXPECT_EQ(copies > 0, c.copied && gl != nullptr) << copies << " copies";
    // Standing still: a change elsewhere redraws whole once, then in areas, each frame to the
    // bit the frame drawn item by item.
    for (int f = 0; f < 2; ++f) {
      bar->color = Color(0.5f, 0.2f * float(f), 0.2f);
      bar->queue_redraw();
      frame();
      EXPECT_EQ(drawer.get_stats().moving_pictures, 0);
      Image drawn, by_items;
      shots(drawn, by_items);
      EXPECT_TRUE(drawn.data() == by_items.data()) << "still, frame " << f;
    }
    if (c.spill) tab->get_child(tab->get_child_count() - 1)->queue_free();
  }
}

INSTANTIATE_TEST_SUITE_P(Renderers, MovingPictureTest, ALL_RENDERERS);

}  // namespace
}  // namespace engine::testing
