// The drawing pass, checked in pixels: layer order and offsets, z-index, inherited modulate,
// clipping, visibility, and redrawing only on change.
#include <gtest/gtest.h>

#include "engine/core/timer.h"
#include "engine/render/texture.h"
#include "engine/scene2d/canvas_dirty.h"
#include "engine/scene2d/line_2d.h"
#include "engine/scene2d/polygon_2d.h"
#include "engine/scene2d/scene_fixture.h"
#include "engine/scene2d/sprite_2d.h"
#include "engine/util/tween.h"

namespace engine::testing {
namespace {

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};
constexpr Color kGreen{0, 1, 0, 1};

class DrawTest : public SceneFixture {};

TEST_F(DrawTest, LayerOffsetMovesTheDrawnPixels) {
  viewport.set_clear_color(colors::kBlack);
  auto* layer = add<CanvasLayer>(root(), "curtain", 3);
  box(layer, "cover", {0, 0, 720, 1280}, kRed);
  // Parked one screen above, as a curtain before it slides in.
  layer->set_offset({0, -1280});
  EXPECT_TRUE(near_color(at({360, 100}), colors::kBlack));

  // Sliding down over half a second: the covered part grows from the top.
  const Vector2 probe_top{360, 100}, probe_low{360, 1200};
  auto tw = layer->create_tween();
  tw->tween_property(layer, &CanvasLayer::get_offset, &CanvasLayer::set_offset, Vector2{0, 0}, 0.5);
  frame(15);  // halfway: the top half is covered, the bottom not yet
  EXPECT_TRUE(near_color(fresh(probe_top), kRed));
  EXPECT_TRUE(near_color(fresh(probe_low), colors::kBlack));
  frame(15);
  EXPECT_TRUE(near_color(fresh(probe_top), kRed));
  EXPECT_TRUE(near_color(fresh(probe_low), kRed));
  EXPECT_EQ(layer->get_offset(), Vector2(0, 0));
}

TEST_F(DrawTest, LayersDrawByNumberWhateverTheirTreeOrder) {
  struct Case {
    int first_layer, second_layer;
    Color expected;  // first box red, second blue
  };
  const Case cases[] = {
      {2, 1, kRed},  {1, 2, kBlue},  {1, 1, kBlue},  // same number: tree order
      {0, -1, kRed}, {-1, 0, kBlue},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.first_layer << " then " << c.second_layer);
    while (root()->get_child_count() > 0) root()->remove_child(root()->get_child(0)).reset();
    // Layer 0 is the default canvas: its items hang below plain nodes.
    Node* a = c.first_layer == 0 ? root() : add<CanvasLayer>(root(), "a", c.first_layer);
    box(a, "red", {0, 0, 400, 400}, kRed);
    Node* b = c.second_layer == 0 ? root() : add<CanvasLayer>(root(), "b", c.second_layer);
    box(b, "blue", {0, 0, 400, 400}, kBlue);
    EXPECT_TRUE(near_color(fresh({200, 200}), c.expected));
  }
}

TEST_F(DrawTest, ZIndexOrdersWithinALayerAndIsRelativeToTheParent) {
  auto* red = box(root(), "red", {0, 0, 400, 400}, kRed);
  auto* blue = box(root(), "blue", {0, 0, 400, 400}, kBlue);
  auto* green = box(blue, "green", {100, 100, 100, 100}, kGreen);  // inside blue

  struct Case {
    int red_z, blue_z, green_z;
    bool green_relative;
    Color outer, inner;  // at (50, 50) and at blue's child (150, 150)
  };
  const Case cases[] = {
      {0, 0, 0, true, kBlue, kGreen},   // tree order: blue over red, child over parent
      {1, 0, 0, true, kRed, kRed},      // red above blue and blue's child (0 + 0 < 1)
      {1, 0, 1, true, kRed, kGreen},    // the child ties with red: tree order puts it later
      {2, 3, -2, true, kBlue, kBlue},   // 3 - 2 = 1: under red and blue
      {0, 0, -1, true, kBlue, kBlue},   // a child below its parent
      {0, -5, 3, true, kRed, kRed},     // -5 + 3 = -2 stays under red
      {0, -5, 3, false, kRed, kGreen},  // absolute 3 goes over red
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.red_z << "," << c.blue_z << "," << c.green_z
                                      << (c.green_relative ? " relative" : " absolute"));
    red->set_z_index(c.red_z);
    blue->set_z_index(c.blue_z);
    green->set_z_index(c.green_z);
    green->set_z_as_relative(c.green_relative);
    EXPECT_TRUE(near_color(fresh({50, 50}), c.outer));
    EXPECT_TRUE(near_color(fresh({150, 150}), c.inner));
  }
}

TEST_F(DrawTest, ModulateIsInheritedSelfModulateIsNot) {
  viewport.set_clear_color(colors::kBlack);
  auto* parent = box(root(), "parent", {0, 0, 200, 200}, colors::kWhite);
  auto* child = box(parent, "child", {200, 0, 200, 200}, colors::kWhite);
  auto* grandchild = box(child, "grandchild", {0, 200, 200, 200}, Color(0.5f, 1, 1));
  parent->set_modulate({1, 0.5f, 0, 1});
  parent->set_self_modulate({0, 1, 1, 1});
  child->set_modulate({1, 1, 1, 0.5f});

  // parent: white * modulate * self = (0, 0.5, 0)
  EXPECT_TRUE(near_color(at({100, 100}), {0, 0.5f, 0, 1}));
  // child: modulate (1, .5, 0) * (1, 1, 1, .5): half-transparent orange over black
  EXPECT_TRUE(near_color(at({300, 100}), {0.5f, 0.25f, 0, 1}, 3.0f / 255));
  // grandchild: (0.5, 1, 1) * (1, .5, 0, .5)
  EXPECT_TRUE(near_color(at({300, 300}), {0.25f, 0.25f, 0, 1}, 3.0f / 255));
  EXPECT_EQ(grandchild->get_inherited_modulate(), Color(1, 0.5f, 0, 0.5f));
}

TEST_F(DrawTest, ClipChildrenKeepsDescendantsInsideTheClipRect) {
  viewport.set_clear_color(colors::kBlack);
  auto* clipper = box(root(), "clipper", {100, 100, 200, 200}, kBlue);
  clipper->set_clip_rect({{0, 0}, {200, 200}});
  auto* inner = box(clipper, "inner", {100, 100, 400, 400}, kRed);
  auto* deeper = box(inner, "deeper", {200, 200, 100, 100}, kGreen);  // entirely outside
  (void)deeper;
  EXPECT_TRUE(near_color(at({450, 450}), kGreen));  // no clip yet
  clipper->set_clip_children(true);
  EXPECT_TRUE(near_color(at({250, 250}), kRed));  // inside the clip (100 to 300)
  EXPECT_TRUE(near_color(at({450, 450}), colors::kBlack));
  EXPECT_TRUE(near_color(at({350, 350}), colors::kBlack));
  // The clip moves with the clipping item (now 300 to 500).
  clipper->set_position({300, 300});
  EXPECT_TRUE(near_color(at({350, 350}), kBlue));
  EXPECT_TRUE(near_color(at({450, 450}), kRed));
  EXPECT_TRUE(near_color(at({550, 550}), colors::kBlack));  // the deepest box is outside
}

TEST_F(DrawTest, HiddenItemsHideTheirChainButNotLayersOrNewChainsBelowThem) {
  viewport.set_clear_color(colors::kBlack);
  auto* parent = box(root(), "parent", {0, 0, 100, 100}, kRed);
  auto* child = box(parent, "child", {0, 100, 100, 100}, kRed);
  Node* plain = add<Node>(parent, "plain");
  auto* detached = box(plain, "detached", {0, 300, 100, 100}, kGreen);
  auto* layer = add<CanvasLayer>(parent, "layer", 1);
  auto* on_layer = box(layer, "on_layer", {0, 500, 100, 100}, kBlue);

  parent->hide();
  EXPECT_FALSE(child->is_visible_in_tree());
  EXPECT_TRUE(detached->is_visible_in_tree());
  EXPECT_TRUE(on_layer->is_visible_in_tree());
  EXPECT_TRUE(near_color(at({50, 50}), colors::kBlack));
  EXPECT_TRUE(near_color(at({50, 150}), colors::kBlack));
  EXPECT_TRUE(near_color(at({50, 350}), kGreen));
  EXPECT_TRUE(near_color(at({50, 550}), kBlue));

  layer->hide();
  EXPECT_FALSE(on_layer->is_visible_in_tree());
  EXPECT_TRUE(near_color(at({50, 550}), colors::kBlack));
}

TEST_F(DrawTest, RedrawsOnlyWhenSomethingChanged) {
  auto* b = box(root(), "b", {0, 0, 100, 100}, kRed);
  frame();
  const uint64_t drawn = drawer.get_frames_drawn();
  EXPECT_GE(drawn, 1u);
  frame(10);
  EXPECT_EQ(drawer.get_frames_drawn(), drawn) << "an idle screen draws nothing";

  struct Change {
    const char* what;
    std::function<void()> apply;
  };
  const Change changes[] = {
      {"position",
       [&] {
         b->set_position({5, 5});
       }},
      {"modulate",
       [&] {
         b->set_modulate({1, 1, 1, 0.5f});
       }},
      {"queue_redraw", [&] { b->queue_redraw(); }},
      {"visibility", [&] { b->hide(); }},
      {"new item",
       [&] {
         box(root(), "c", {0, 0, 10, 10}, kBlue);
       }},
      {"removed item", [&] { root()->get_child(-1)->queue_free(); }},
      {"window size",
       [&] {
         viewport.set_window_size({200, 400});
       }},
      {"clear colour", [&] { viewport.set_clear_color(kGreen); }},
  };
  uint64_t before = drawer.get_frames_drawn();
  for (const Change& c : changes) {
    c.apply();
    frame(3);
    EXPECT_EQ(drawer.get_frames_drawn(), before + 1) << c.what;
    before = drawer.get_frames_drawn();
  }
  // A node that draws nothing entering the tree costs no frame.
  add<Timer>(root());
  frame(2);
  EXPECT_EQ(drawer.get_frames_drawn(), before);
  // Setting a property to the value it has changes nothing.
  b->set_position(b->get_position());
  frame();
  EXPECT_EQ(drawer.get_frames_drawn(), before);
}

TEST_F(DrawTest, SpriteDrawsItsTextureCentredFlippedAndByRegion) {
  viewport.set_clear_color(colors::kBlack);
  // 8 x 4 texels: left half red, right half blue.
  Image img(8, 4, kRed);
  for (int y = 0; y < 4; ++y)
    for (int x = 4; x < 8; ++x) img.set_pixel(x, y, kBlue);
  auto* s = add<Sprite2D>(root(), "s");
  s->set_texture(Texture::create(img));
  s->set_position({360, 640});
  s->set_scale({50, 50});  // 400 x 200 design units
  EXPECT_EQ(s->get_rect(), Rect2(-4, -2, 8, 4));
  EXPECT_TRUE(near_color(at({260, 640}), kRed));
  EXPECT_TRUE(near_color(at({460, 640}), kBlue));
  EXPECT_TRUE(near_color(at({600, 640}), colors::kBlack));
  s->set_flip_h(true);
  EXPECT_TRUE(near_color(at({260, 640}), kBlue));
  s->set_flip_h(false);
  s->set_region_enabled(true);
  s->set_region_rect({4, 0, 4, 4});  // only the blue half, 4 texels wide
  EXPECT_TRUE(near_color(at({300, 640}), kBlue));
  EXPECT_TRUE(near_color(at({200, 640}), colors::kBlack));
  s->set_centered(false);
  EXPECT_TRUE(near_color(at({380, 680}), kBlue));
  EXPECT_TRUE(near_color(at({340, 620}), colors::kBlack));
}

TEST_F(DrawTest, PolygonAndLineFillTheirShapes) {
  viewport.set_clear_color(colors::kBlack);
  auto* poly = add<Polygon2D>(root(), "poly");
  poly->set_polygon({{0, 0}, {400, 0}, {0, 400}});
  poly->set_color(kGreen);
  EXPECT_TRUE(near_color(at({100, 100}), kGreen));
  EXPECT_TRUE(near_color(at({300, 300}), colors::kBlack));  // beyond the hypotenuse
  poly->set_vertex_colors({kRed, kRed, kRed});
  EXPECT_TRUE(near_color(at({100, 100}), kRed));

  auto* line = add<Line2D>(root(), "line");
  line->set_points({{100, 800}, {600, 800}});
  line->set_width(40);
  line->set_default_color(kBlue);
  EXPECT_TRUE(near_color(at({350, 800}), kBlue));
  EXPECT_TRUE(near_color(at({350, 840}), colors::kBlack));
  EXPECT_TRUE(near_color(at({90, 800}), colors::kBlack));
  line->set_begin_cap_mode(Line2D::CapMode::kBox);
  EXPECT_TRUE(near_color(at({90, 800}), kBlue));
}

}  // namespace
}  // namespace engine::testing
