// When only some items change, the drawer redraws only the screen areas they covered and
// cover: every such frame must be, to the bit, the frame drawn whole. (Edges lie on whole
// pixels: a texture target and the screen break a tie at half a pixel the other way round.)
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/render/draw_cache.h"
#include "engine/render/material.h"
#include "scene_fixture.h"

namespace engine::testing {
namespace {

const Color kRed(0.9f, 0.1f, 0.1f), kBlue(0.1f, 0.2f, 0.9f), kGreen(0.1f, 0.8f, 0.2f);

// A disc and a frame around it: outlines, anti-aliased edges and alpha.
class Ring : public Node2D {
 public:
  using Node2D::Node2D;
  Color color = kGreen;
  void _draw(Canvas& canvas) override {
    canvas.draw_circle({0, 0}, 60, color.with_alpha(0.7f), true, -1, true);
    canvas.draw_rect({{-72, -72}, {144, 144}}, colors::kWhite, false, 6, true);
  }
};

class PartialRedrawTest : public RendererFixture {
 protected:
  void SetUp() override {
    RendererFixture::SetUp();
    if (IsSkipped()) return;
    viewport.set_clear_color(Color(0.2f, 0.2f, 0.25f));
    back = box(root(), "back", {0, 0, 720, 1280}, Color(0.3f, 0.3f, 0.35f));
    for (int i = 0; i < 6; ++i)
      tiles[i] =
          box(root(), "tile", {40.f + 112 * float(i % 3), 200.f + 152 * float(i / 3), 100, 120},
              Color(0.2f + 0.1f * float(i), 0.5f, 0.8f - 0.1f * float(i), 0.85f));
    panel = box(root(), "panel", {60, 600, 600, 300}, Color(0.9f, 0.9f, 0.8f));
    panel->set_clip_children(true);
    panel->set_clip_rect({{0, 0}, {600, 300}});
    inner = box(panel, "inner", {-40, 40, 200, 100}, kRed);
    ring = add<Ring>(root(), "ring");
    ring->set_position({360, 1052});
    frame();
    drawer.draw();  // see check()
  }
  // Draws the change; the frame must equal a whole redraw. Returns the frame's stats.
  CanvasDrawer::Stats check(const char* what) {
    frame();
    const CanvasDrawer::Stats stats = drawer.get_stats();
    const Image partial = dev()->screenshot();
    drawer.invalidate_all();
    const Image whole = drawer.capture();
    EXPECT_TRUE(partial.data() == whole.data()) << what;
    // Nothing changed: the next frame draws whole into the picture of the frame an accelerated
    // renderer keeps (a frame drawn whole goes straight to the screen), so the next change is
    // redrawn in areas again.
    drawer.draw();
    return stats;
  }

  // A renderer of the same kind, for a second drawer that keeps nothing.
  Box* back = nullptr;
  Box* tiles[6] = {};
  Box* panel = nullptr;
  Box* inner = nullptr;
  Ring* ring = nullptr;
};

TEST_P(PartialRedrawTest, ChangedAreasAloneAreRedrawnAndTheFrameIsTheWholeFrame) {
  struct Change {
    const char* what;
    std::function<void()> apply;
    bool small;  // redrawn in areas (else the whole screen)
  };
  const Change changes[] = {
      {"move",
       [&] {
         tiles[0]->set_position({72, 232});
       },
       true},
      {"new colour",
       [&] {
         tiles[1]->color = kRed;
         tiles[1]->queue_redraw();
       },
       true},
      {"translucent over others",
       [&] {
         tiles[2]->set_position({100, 260});
       },
       true},
      {"hidden", [&] { tiles[3]->hide(); }, true},
      {"shown", [&] { tiles[3]->show(); }, true},
      {"removed", [&] { tiles[4]->queue_free(); }, true},
      {"added",
       [&] {
         box(root(), "new", {500, 100, 80, 80}, kBlue);
       },
       true},
      {"drawn above another (z)", [&] { tiles[0]->set_z_index(2); }, true},
      {"clipped child moved",
       [&] {
         inner->set_position({452, 200});
       },
       true},
      {"clip moved",
       [&] {
         panel->set_clip_rect({{100, 0}, {300, 300}});
       },
       true},
      {"scaled from almost nothing",
       [&] {
         ring->set_scale({0.05f, 0.05f});
       },
       true},
      {"scaled back",
       [&] {
         ring->set_scale({1, 1});
       },
       true},
      {"turned", [&] { ring->set_rotation(0.6f); }, true},
      {"modulated", [&] { ring->set_modulate(Color(1, 1, 1, 0.4f)); }, true},
      {"off screen",
       [&] {
         tiles[5]->set_position({900, 300});
       },
       true},
      {"back on screen",
       [&] {
         tiles[5]->set_position({400, 300});
       },
       true},
      {"content and place at once",
       [&] {
         ring->color = kBlue;
         ring->queue_redraw();
         ring->set_position({200, 1000});
       },
       true},
      {"most of the screen",
       [&] {
         back->set_position({0, 12});
       },
       false},
  };
  for (const Change& c : changes) {
    c.apply();
    const CanvasDrawer::Stats st = check(c.what);
    if (c.small) {
      EXPECT_GT(st.areas, 0) << c.what;
      EXPECT_LT(st.share, 0.5f) << c.what;
    } else {
      EXPECT_EQ(st.areas, 0) << c.what;
    }
  }
}

TEST_P(PartialRedrawTest, AFrameDrawnBySomeoneElseOrACacheSwitchRedrawsAll) {
  tiles[0]->set_position({52, 212});
  EXPECT_GT(check("warm").areas, 0);
  // Another frame on the device (a test's own drawing) leaves the kept frame unknown.
  dev()->begin_frame(kRed);
  dev()->end_frame();
  tiles[0]->set_position({60, 220});
  const int areas = check("after a foreign frame").areas;
  // A kept frame is drawn on in place; a picture of the frame still holds the last one.
  EXPECT_EQ(areas == 0, dev()->keeps_frame());
  set_draw_cache_enabled(false);
  tiles[0]->set_position({72, 232});
  EXPECT_EQ(check("caches off").areas, 0);
  set_draw_cache_enabled(true);
  tiles[0]->set_position({80, 240});
  EXPECT_EQ(check("caches on again").areas, 0);
  tiles[0]->set_position({92, 252});
  EXPECT_GT(check("partial again").areas, 0);
}

// An effect animated through its material's parameters alone still gets its frames.
class Tinted : public Node2D {
 public:
  using Node2D::Node2D;
  void _draw(Canvas& canvas) override {
    canvas.draw_rect({{0, 0}, {200, 200}}, get_material()->get_color("tint", kRed));
  }
};

TEST_P(PartialRedrawTest, AMaterialChangeAloneIsDrawn) {
  auto* t = add<Tinted>(root(), "tinted");
  t->set_material(make_ref<Material>());
  t->set_position({400, 40});
  check("shown");
  const uint64_t drawn = drawer.get_frames_drawn();
  t->get_material()->set_shader_parameter("tint", kBlue);
  const CanvasDrawer::Stats st = check("new tint");
  EXPECT_EQ(drawer.get_frames_drawn(), drawn + 3) << "the change, the whole check and the next";
  EXPECT_GT(st.areas, 0);
  EXPECT_TRUE(near_color(dev()->screenshot().get_pixel(125, 35), kBlue));
}

// Items that stood still are kept as one picture under those that move. When others take their
// places in the drawing order (one freed, hidden, brought to the front) or start moving while
// something else keeps moving, every frame is still the frame drawn whole, by a second drawer
// that keeps nothing.
TEST_P(PartialRedrawTest, StillItemsLeavingTheirPlacesKeepEveryFrameWhole) {
  auto whole_device = make_device(kWidth, kHeight);
  if (!whole_device) GTEST_SKIP() << "no second renderer";
  CanvasDrawer whole(tree, viewport, whole_device.get());
  whole.set_enabled(false);
  float x = 360;
  int mended = 0;
  auto frames_while_ring_moves = [&](const char* what, int n,
                                     const std::function<void(int)>& also = nullptr) {
    for (int f = 0; f < n; ++f) {
      x += 4;
      ring->set_position({x, 1052});
      if (also) also(f);
      frame();
      const CanvasDrawer::Stats st = drawer.get_stats();
      if (st.areas > 0 && st.prefix_redraws > 0) ++mended;
      const Image partial = dev()->screenshot();
      whole.invalidate_all();
      EXPECT_TRUE(partial.data() == whole.capture().data()) << what << ", frame " << f;
    }
  };
  frames_while_ring_moves("still", 8);
  const struct {
    const char* what;
    std::function<void()> apply;
  } changes[] = {
      {"brought to the front", [&] { root()->move_child(tiles[5], -1); }},
      {"freed", [&] { tiles[4]->queue_free(); }},
      {"hidden", [&] { tiles[2]->hide(); }},
      {"moved and another freed",
       [&] {
         tiles[0]->set_position({60, 240});
         tiles[3]->queue_free();
       }},
      {"added under the others",
       [&] {
         root()->move_child(box(root(), "new", {420, 152, 120, 160}, kBlue), 1);
       }},
  };
  for (const auto& c : changes) {
    c.apply();
    frames_while_ring_moves(c.what, 6);
  }
  // A still item that starts moving on leaves the picture, with those drawn after it.
  frames_while_ring_moves("moving on", 6, [&](int f) {
    tiles[1]->set_position({152.f + 8 * float(f), 200});
  });
  frames_while_ring_moves("still again", 6);
  panel->set_position({60, 608});
  frames_while_ring_moves("large item moved", 2);
  EXPECT_GT(mended, 0) << "the picture of the still items was never mended";
}

// An item among the first, unchanged ones that then changes on every frame (an effect animated
// through its material, over a moving one): every frame is the frame drawn without any kept
// picture, and the picture of the first items is not mended on every frame.
TEST_P(PartialRedrawTest, AnItemThatKeepsChangingAmongTheFirstItems) {
  auto* t = add<Tinted>(root(), "tinted");
  t->set_position({400, 40});
  root()->move_child(t, 1);  // just over the back
  constexpr int kFrames = 16, kChurn = 6;
  auto play = [&](const std::function<void(int, const Image&)>& each) {
    t->set_material(make_ref<Material>());
    for (int f = 0; f < kFrames; ++f) {
      ring->set_position({360.f + 4 * float(f), 1052});
      if (f >= kChurn)
        t->get_material()->set_shader_parameter("tint", Color(0.1f, 0.2f + 0.05f * float(f), 0.9f));
      frame();
      each(f, dev()->screenshot());
    }
  };
  std::vector<Image> kept;
  int partial = 0, redraws = 0;
  play([&](int f, const Image& shot) {
    kept.push_back(shot);
    partial += drawer.get_stats().areas > 0;
    if (f >= kChurn) redraws += drawer.get_stats().prefix_redraws;
  });
  EXPECT_GE(partial, kFrames - 2);
  EXPECT_LE(redraws, 3) << "the first items' picture mended on every frame";
  set_draw_cache_enabled(false);
  play([&](int f, const Image& shot) {
    EXPECT_TRUE(shot.data() == kept[size_t(f)].data()) << "frame " << f;
  });
  set_draw_cache_enabled(true);
}

// A box that says it is opaque (a card, a panel).
class Opaque : public Box {
 public:
  using Box::Box;
  bool get_opaque_rect(Rect2& rect) const override {
    rect = {{0, 0}, size};
    return true;
  }
};

// A large translucent disc, recoloured on every frame under opaque boxes drawn after it: the
// kept picture under it is copied only where the boxes leave it showing, and every frame is
// still the frame drawn whole by a second drawer that keeps nothing.
TEST_P(PartialRedrawTest, APictureCopiedAroundOpaqueItemsOverItKeepsEveryFrameWhole) {
  auto whole_device = make_device(kWidth, kHeight);
  if (!whole_device) GTEST_SKIP() << "no second renderer";
  CanvasDrawer whole(tree, viewport, whole_device.get());
  whole.set_enabled(false);
  auto* disc = add<Ring>(root(), "disc");
  disc->set_position({360, 440});
  disc->set_scale({4, 4});  // about 150 pixels across
  const Color kOpaque(0.8f, 0.7f, 0.2f);
  // The disc's box runs from 72 to 648 (design units) across and 152 to 728 down.
  const struct {
    const char* what;
    std::vector<Rect2> boxes;
  } cases[] = {
      {"a grid with gaps",
       {{40, 100, 316, 332}, {368, 100, 312, 332}, {40, 444, 316, 328}, {368, 444, 312, 328}}},
      {"overlapping", {{40, 100, 380, 680}, {300, 100, 380, 380}}},
      {"partly off the screen", {{-100, 100, 472, 700}, {380, -200, 400, 1000}}},
      {"covering it all", {{40, 100, 640, 680}}},
  };
  int frame_no = 0;
  for (const auto& c : cases) {
    std::vector<Node*> added;
    for (const Rect2& r : c.boxes) {
      Opaque* o = add<Opaque>(root(), "opaque", r.size, kOpaque);
      o->set_position(r.position);
      added.push_back(o);
    }
    int cut = 0;
    for (int f = 0; f < 8; ++f, ++frame_no) {
      disc->color = Color(0.1f + 0.05f * float(frame_no % 12), 0.8f, 0.2f);
      disc->queue_redraw();
      frame();
      const CanvasDrawer::Stats st = drawer.get_stats();
      cut += st.copies_cut;
      const Image partial = dev()->screenshot();
      whole.invalidate_all();
      EXPECT_TRUE(partial.data() == whole.capture().data()) << c.what << ", frame " << f;
    }
    EXPECT_GT(cut, 0) << c.what << ": the copy was never cut around the boxes";
    for (Node* n : added) n->queue_free();
    frame(2);
  }
}

INSTANTIATE_TEST_SUITE_P(Renderers, PartialRedrawTest, ALL_RENDERERS);

// Measuring learns where drawing lands, clipped by the clips set inside it, and draws nothing.
TEST(CanvasBoundsTest, MeasuringFindsWhereDrawingLandsWithoutDrawing) {
  auto device = RenderDevice::create_software(100, 100);
  ASSERT_NE(device, nullptr);
  device->begin_frame(colors::kBlack);
  Canvas& c = device->canvas();
  c.clip_rect({{0, 0}, {50, 100}});  // set before: not the drawing's own clip
  c.set_measuring(true);
  c.begin_bounds();
  c.set_transform(Transform2D::make({10, 20}, 0, {2, 2}));
  c.draw_rect({{0, 0}, {10, 5}}, kRed);
  Rect2 b = c.end_bounds();
  EXPECT_EQ(b, Rect2(10, 20, 20, 10));
  c.begin_bounds();
  c.push();
  c.clip_rect({{0, 0}, {4, 4}});
  c.draw_rect({{-5, -5}, {30, 30}}, kRed);
  c.pop();
  b = c.end_bounds();
  EXPECT_EQ(b, Rect2(10, 20, 8, 8));
  c.begin_bounds();
  EXPECT_EQ(c.end_bounds(), Rect2()) << "nothing drawn";
  c.set_measuring(false);
  device->end_frame();
  const Image shot = device->screenshot();
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x) ASSERT_EQ(shot.get_pixel(x, y), colors::kBlack) << x << "," << y;
}

}  // namespace
}  // namespace engine::testing
