// Items lying wholly under a later opaque item are not drawn: every frame drawn so, whole or in
// areas, must be, to the bit, the frame drawn with every item. The fixture's quarter scale puts
// the cover's edges between pixels, where a renderer's rounding decides what it fills. (Other
// edges lie on whole pixels: a texture target and the screen break a tie at half a pixel the
// other way round.)
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "scene_fixture.h"

namespace engine::testing {
namespace {

const Color kRed(0.9f, 0.1f, 0.1f), kBlue(0.1f, 0.2f, 0.9f);

// A filled rectangle that says it is opaque, as a curtain's background does.
class Cover : public Box {
 public:
  using Box::Box;
  bool opaque = true;
  bool get_opaque_rect(Rect2& rect) const override {
    rect = {{0, 0}, size};
    return opaque && color.a >= 1;
  }
};

// Translucent, anti-aliased: what lies under it shows through.
class Disc : public Node2D {
 public:
  using Node2D::Node2D;
  void _draw(Canvas& canvas) override {
    canvas.draw_circle({0, 0}, 88, kBlue.with_alpha(0.6f), true, -1, true);
  }
};

class OcclusionTest : public RendererFixture {
 protected:
  void SetUp() override {
    RendererFixture::SetUp();
    if (IsSkipped()) return;
    viewport.set_clear_color(Color(0.2f, 0.2f, 0.25f));
    page = add<Node2D>(root(), "page");
    box(page, "back", {0, 0, 720, 1280}, Color(0.3f, 0.3f, 0.35f));
    for (int i = 0; i < 6; ++i)
      tiles[i] =
          box(page, "tile", {40.f + 224 * float(i % 3), 152.f + 380 * float(i / 3), 188, 300},
              Color(0.2f + 0.1f * float(i), 0.5f, 0.8f - 0.1f * float(i), 0.85f));
    add<Disc>(page, "disc")->set_position({360, 1100});
    // The curtain: a layer above the page, its cover and a band hanging at its lower edge.
    curtain = add<CanvasLayer>(root(), "curtain", 5);
    cover = add<Cover>(curtain, "cover", Vector2(720, 1280), Color(0.15f, 0.6f, 0.4f));
    band = box(cover, "band", {0, 1268, 720, 12}, kRed);
    curtain->set_offset({0, -1280});
    frame();
    drawer.draw();
  }
  // Draws the change; the frame must equal the frame drawn whole with every item.
  CanvasDrawer::Stats check(const char* what) {
    frame();
    const CanvasDrawer::Stats stats = drawer.get_stats();
    const Image drawn = dev()->screenshot();
    drawer.set_occlusion_enabled(false);
    drawer.invalidate_all();
    const Image whole = drawer.capture();
    drawer.set_occlusion_enabled(true);
    EXPECT_TRUE(drawn.data() == whole.data()) << what;
    // The next frame draws whole again, with the occlusion, so the next change may be partial.
    drawer.draw();
    return stats;
  }

  Node2D* page = nullptr;
  CanvasLayer* curtain = nullptr;
  Cover* cover = nullptr;
  Box* band = nullptr;
  Box* tiles[6] = {};
};

TEST_P(OcclusionTest, FramesWithAnOpaqueCoverAreTheFramesWithEveryItemDrawn) {
  struct Change {
    const char* what;
    std::function<void()> apply;
    bool whole;  // drawn whole
  };
  Box* added = nullptr;
  Cover* clipped = nullptr;
  const Change changes[] = {
      {"cover a third in",
       [&] {
         curtain->set_offset({0, -853.3f});
       },
       false},
      {"cover half in, edge between pixels",
       [&] {
         curtain->set_offset({0, -641.4f});
       },
       false},
      {"cover nearly in",
       [&] {
         curtain->set_offset({0, -2.4f});
       },
       true},
      {"cover at rest",
       [&] {
         curtain->set_offset({0, 0});
       },
       true},
      {"a page item changes under it",
       [&] {
         tiles[1]->color = kRed;
         tiles[1]->queue_redraw();
       },
       false},
      {"a new item under it",
       [&] {
         added = box(page, "new", {500, 40, 120, 120}, kBlue);
       },
       false},
      {"cover leaving by a fraction of a pixel",
       [&] {
         curtain->set_offset({0, 2.4f});
       },
       true},
      {"cover a few pixels out",
       [&] {
         curtain->set_offset({0, 13.1f});
       },
       true},
      {"a new item while it leaves",
       [&] {
         box(page, "late", {100, 1152, 200, 100}, kRed);
       },
       false},
      {"cover half out",
       [&] {
         curtain->set_offset({0, 641.7f});
       },
       true},
      {"an item moves from under it into view",
       [&] {
         added->set_position({500, 300});
       },
       false},
      {"translucent cover", [&] { cover->set_modulate(Color(1, 1, 1, 0.5f)); }, false},
      {"opaque again, turned a little",
       [&] {
         cover->set_modulate(colors::kWhite);
         cover->set_rotation(0.01f);
       },
       false},
      {"added over what lies under it",
       [&] {
         cover->set_rotation(0);
         cover->set_blend_mode(BlendMode::kAdd);
       },
       false},
      {"cover clipped to the top of the screen",
       [&] {
         cover->hide();
         curtain->set_offset({0, 0});
         auto* clip = add<Box>(curtain, "clip", Vector2(720, 400), Color(0, 0, 0, 0));
         clip->set_clip_children(true);
         clip->set_clip_rect({{0, 0}, {720, 601.5f}});
         clipped = add<Cover>(clip, "clipped", Vector2(720, 1280), Color(0.15f, 0.6f, 0.4f));
       },
       true},
      {"cover no longer opaque",
       [&] {
         clipped->opaque = false;
         clipped->queue_redraw();
       },
       false},
  };
  for (const Change& c : changes) {
    c.apply();
    const CanvasDrawer::Stats st = check(c.what);
    if (c.whole) {
      EXPECT_EQ(st.areas, 0) << c.what;
    }
  }
}

// Under a cover over the whole screen a frame is the cover alone, whatever lies under it; as
// the cover slides off, what it uncovers is drawn, not what it still hides.
TEST_P(OcclusionTest, APageBuiltUnderACoverIsDrawnAsTheCoverUncoversIt) {
  curtain->set_offset({0, 0});
  check("at rest");
  for (int i = 0; i < 20; ++i) box(page, "new", {32.f * float(i), 900, 64, 64}, kRed);
  drawer.invalidate_all();
  frame();
  EXPECT_EQ(drawer.get_stats().items_drawn, 2) << "the cover and its band";
  int drawn = 0;
  for (float y : {2.4f, 13.1f, 300.3f, 641.7f}) {
    curtain->set_offset({0, y});
    frame();
    drawn += drawer.get_stats().items_drawn;
  }
  // The boxes at y 900 showed in no frame; the tiles above them did.
  EXPECT_LT(drawn, 4 * 2 + 12) << "the cover and its band, the back and a few tiles";
  curtain->set_offset({0, 648.2f});
  check("the last step");
}

// A panel in the middle of the screen under which the page, a disc and a dim over them all
// change: a whole frame draws them only around it (from a picture of the items that stood
// still, or from the clear colour), and each frame is still the frame drawn with every item.
TEST_P(OcclusionTest, WholeFramesAroundAPanelAreTheFramesWithEveryItemDrawn) {
  curtain->hide();
  auto* overlay = add<CanvasLayer>(root(), "overlay", 3);
  Box* dim = box(overlay, "dim", {0, 0, 720, 1280}, Color(0, 0, 0, 0.45f));
  auto* panel = add<Cover>(overlay, "panel", Vector2(500.6f, 701.3f), Color(0.8f, 0.7f, 0.6f));
  panel->set_position({110.3f, 290.9f});
  box(panel, "on it", {40, 40, 420, 80}, kRed.with_alpha(0.7f));
  frame();
  struct Change {
    const char* what;
    std::function<void()> apply;
    bool around;  // drawn around the panel
  };
  const Change changes[] = {
      {"the dim darkens",
       [&] {
         dim->color = Color(0, 0, 0, 0.5f);
         dim->queue_redraw();
       },
       true},
      {"and again, over a picture of the page",
       [&] {
         dim->color = Color(0.1f, 0, 0, 0.55f);
         dim->queue_redraw();
       },
       true},
      {"a tile across its edge and the dim",
       [&] {
         tiles[0]->color = kBlue;
         tiles[0]->queue_redraw();
         dim->color = Color(0, 0, 0.1f, 0.5f);
         dim->queue_redraw();
       },
       true},
      {"the panel at the left edge",
       [&] {
         panel->set_position({0, 200.4f});
       },
       true},
      {"the panel at the top right",
       [&] {
         panel->set_position({219.4f, 0});
         page->set_modulate(Color(1, 0.9f, 0.9f));
       },
       true},
      {"the panel turned a little", [&] { panel->set_rotation(0.01f); }, false},
      {"a small panel",
       [&] {
         panel->set_rotation(0);
         panel->size = {150, 150};
         panel->queue_redraw();
         dim->color = Color(0, 0, 0, 0.4f);
         dim->queue_redraw();
       },
       false},
  };
  for (const Change& c : changes) {
    c.apply();
    EXPECT_EQ(check(c.what).around_cover, c.around ? 1 : 0) << c.what;
  }
}

// A cover inside the screen that changes size over still items (a card popping over a grid):
// frames drawn whole over the picture of the still items copy it around the cover, and what is
// drawn after the cover blends over it. It shrinks frame by frame, so a band the copy missed
// would show the last frame's cover.
TEST_P(OcclusionTest, ACoverInsideTheScreenIsCopiedAround) {
  auto* pop = add<CanvasLayer>(root(), "pop", 6);
  Cover* card = add<Cover>(pop, "card", Vector2(10, 10), Color(0.8f, 0.7f, 0.2f));
  Box* label = box(card, "label", {0, 0, 10, 10}, kRed.with_alpha(0.5f));
  frame();
  drawer.draw();
  int whole_frames = 0;
  for (float side : {180.3f, 311.7f, 402.5f, 517.2f, 630.9f, 590.1f}) {
    // Frames of the pop, so that the still items are kept as a picture; the last one is checked.
    for (int i = 0; i < 6; ++i) {
      const float s = side + float(5 - i) * 9.1f;
      card->size = {s, s * 1.25f};
      card->set_position({360 - s / 2 + 0.3f, 640 - s * 0.625f});
      label->size = {s / 3, s / 4};
      card->queue_redraw();
      label->queue_redraw();
      if (i < 5) frame();
    }
    whole_frames += check("card resized").areas == 0;
  }
  EXPECT_GT(whole_frames, 0);
}

INSTANTIATE_TEST_SUITE_P(Renderers, OcclusionTest, ALL_RENDERERS);

}  // namespace
}  // namespace engine::testing
