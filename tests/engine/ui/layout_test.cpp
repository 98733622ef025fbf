/*
 * Checks the layout arithmetic as plain functions on rects, sizes and flags, with no scene tree,
 * controls or frames. Anchors come first: a preset yields an Anchoring, which is then resolved
 * against a parent size to give a rect. The later tests cover placing children in cells, boxes,
 * flowing lines and aspect frames, and choosing the drawn and sampled rects of a texture. Expected
 * values are compared exactly, so a change in rounding or in how spare space is shared shows up
 * here.
 */
#include "engine/ui/layout.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine::layout {
namespace {

constexpr Vector2 kScreen{720, 1280};

TEST(LayoutPresets, PlaceTheControlWhereThePresetSays) {
  struct Case {
    LayoutPreset preset;
    Rect2 expected;
  };
  // A 100x50 control, margin 10, in the design screen.
  const Case cases[] = {
      {LayoutPreset::kTopLeft, {10, 10, 100, 50}},
      {LayoutPreset::kTopRight, {610, 10, 100, 50}},
      {LayoutPreset::kBottomRight, {610, 1220, 100, 50}},
      {LayoutPreset::kCenter, {310, 615, 100, 50}},
      {LayoutPreset::kCenterBottom, {310, 1220, 100, 50}},
      {LayoutPreset::kTopWide, {10, 10, 700, 50}},
      {LayoutPreset::kBottomWide, {10, 1220, 700, 50}},
      {LayoutPreset::kLeftWide, {10, 10, 100, 1260}},
      {LayoutPreset::kHCenterWide, {10, 615, 700, 50}},
      {LayoutPreset::kFullRect, {10, 10, 700, 1260}},
  };
  for (const Case& c : cases) {
    // The margin insets the edges a preset is attached to: kBottomRight gives x = 720 - 10 - 100 =
    // 610 and y = 1280 - 10 - 50 = 1220. A centred axis ignores it, so kCenter gives x = (720 -
    // 100) / 2 = 310.
    Anchoring a =
        preset_anchoring(c.preset, LayoutPresetMode::kMinSize, {}, {100, 50}, kScreen, 10);
    GrowDirection h, v;
    // Fills in h and v, which hold no value until this call, so it must come before anchored_rect
    // reads them.
    preset_grow(c.preset, h, v);
    EXPECT_EQ(anchored_rect(a, kScreen, {}, h, v), c.expected) << int(c.preset);
  }
}

TEST(LayoutPresets, FollowTheParentWhenItResizes) {
  // The anchoring is computed once for the 1280 screen and then resolved against 1560 without
  // being rebuilt. The offsets are kept from the bottom edge, giving 1560 - 80 = 1480.
  Anchoring a =
      preset_anchoring(LayoutPreset::kBottomWide, LayoutPresetMode::kMinSize, {}, {0, 80}, kScreen);
  // A taller visible screen (a long phone): the bar stays at the bottom, full width.
  EXPECT_EQ(anchored_rect(a, {720, 1560}, {}, GrowDirection::kEnd, GrowDirection::kBegin),
            Rect2(0, 1480, 720, 80));
}

TEST(LayoutAnchors, GrowToTheMinimumSizeAlongTheGrowDirection) {
  Anchoring a;  // a 40x40 box at (100, 100)
  a.offset[kSideLeft] = 100;
  a.offset[kSideTop] = 100;
  a.offset[kSideRight] = 140;
  a.offset[kSideBottom] = 140;
  struct Case {
    GrowDirection dir;
    float x;
  };
  for (Case c : {Case{GrowDirection::kEnd, 100}, Case{GrowDirection::kBegin, 80},
                 Case{GrowDirection::kBoth, 90}}) {
    // The minimum width of 60 is 20 more than the box has. kEnd keeps the left edge at 100, kBegin
    // moves it to 80 and kBoth to 90. The height stays 40, since a minimum of 10 does not shrink
    // the box.
    Rect2 r = anchored_rect(a, kScreen, {60, 10}, c.dir, GrowDirection::kEnd);
    EXPECT_EQ(r, Rect2(c.x, 100, 60, 40)) << int(c.dir);
  }
}

TEST(LayoutAnchors, OffsetsForARectRoundTrip) {
  Anchoring a;
  preset_anchors(LayoutPreset::kCenterRight, a.anchor);
  Rect2 want{500, 600, 120, 44};
  // Works out the offsets from the anchors already in a, so those have to be set first. Resolving
  // against the same parent size must then return the same rect.
  offsets_for_rect(a, want, kScreen);
  EXPECT_EQ(anchored_rect(a, kScreen, {}, GrowDirection::kEnd, GrowDirection::kEnd), want);
}

TEST(LayoutCell, SizeFlagsPlaceTheChildInItsCell) {
  const Rect2 cell{10, 20, 100, 60};
  struct Case {
    int h, v;
    Rect2 expected;
  };
  // The child is 30x20 and results include the cell's origin: centred x is 10 + (100 - 30) / 2 =
  // 45 and end x is 10 + 100 - 30 = 80. The last case shows that the expand bit does not alter
  // placement inside a cell.
  const Case cases[] = {
      {kSizeFill, kSizeFill, {10, 20, 100, 60}},
      {kSizeShrinkBegin, kSizeShrinkBegin, {10, 20, 30, 20}},
      {kSizeShrinkCenter, kSizeShrinkCenter, {45, 40, 30, 20}},
      {kSizeShrinkEnd, kSizeShrinkEnd, {80, 60, 30, 20}},
      {kSizeExpand | kSizeShrinkCenter, kSizeFill, {45, 20, 30, 60}},
  };
  for (const Case& c : cases) EXPECT_EQ(fit_in_cell({30, 20}, c.h, c.v, cell), c.expected);
  // A cell smaller than the child never squeezes it below its minimum.
  EXPECT_EQ(fit_in_cell({30, 20}, kSizeFill, kSizeFill, Rect2(0, 0, 10, 10)), Rect2(0, 0, 30, 20));
}

struct BoxResult {
  std::vector<float> pos, len;
};
BoxResult box(std::vector<BoxItem> items, float length, float sep,
              BoxAlignment align = BoxAlignment::kBegin) {
  // box_distribute writes into storage the caller provides, so both vectors are sized to the item
  // count beforehand.
  BoxResult r{std::vector<float>(items.size()), std::vector<float>(items.size())};
  box_distribute(items, length, sep, align, r.pos, r.len);
  return r;
}

TEST(LayoutBox, AnExpandingChildTakesTheRemainingSpace) {
  // Two separations and the minimums 100 and 80 leave 300 for the middle child, so the last starts
  // at 110 + 300 + 10 = 420.
  BoxResult r = box({{100}, {50, true}, {80}}, 500, 10);
  EXPECT_EQ(r.pos, (std::vector<float>{0, 110, 420}));
  EXPECT_EQ(r.len, (std::vector<float>{100, 300, 80}));
}

TEST(LayoutBox, ExpandingChildrenShareByRatioAndKeepTheirMinimum) {
  // 400 shared 1:3.
  BoxResult r = box({{0, true, 1}, {0, true, 3}}, 400, 0);
  EXPECT_EQ(r.len, (std::vector<float>{100, 300}));
  // The first one's minimum (250) beats its share (200): it keeps it, the other takes the rest.
  r = box({{250, true}, {0, true}}, 400, 0);
  EXPECT_EQ(r.len, (std::vector<float>{250, 150}));
  // Three equal shares of 100 stay contiguous on whole units and end at the box's end.
  r = box({{0, true}, {0, true}, {0, true}}, 100, 0);
  // The edges at 33.3 and 66.7 land on 33 and 67. Rounding each length to 33 instead would end the
  // row at 99 and leave a gap.
  EXPECT_EQ(r.pos, (std::vector<float>{0, 33, 67}));
  EXPECT_EQ(r.pos[2] + r.len[2], 100);
}

TEST(LayoutBox, AlignmentAppliesOnlyWhenNothingExpands) {
  struct Case {
    BoxAlignment align;
    float first;
  };
  // The children and separation use 210 of 500, so 290 is spare: kCenter starts at half of it,
  // 145, and kEnd at all of it.
  for (Case c : {Case{BoxAlignment::kBegin, 0}, Case{BoxAlignment::kCenter, 145},
                 Case{BoxAlignment::kEnd, 290}}) {
    BoxResult r = box({{100}, {100}}, 500, 10, c.align);
    EXPECT_EQ(r.pos[0], c.first);
    EXPECT_EQ(r.pos[1], c.first + 110);
  }
  // The expanding child absorbs the spare 290, so kEnd has nothing left to shift.
  BoxResult r = box({{100}, {100, true}}, 500, 10, BoxAlignment::kEnd);
  EXPECT_EQ(r.pos[0], 0);
  // Too little room: the children keep their minimums and overflow at the end.
  r = box({{300}, {300}}, 500, 0, BoxAlignment::kCenter);
  // Centring the overflow of 100 would start the first child at -50; it has to stay at 0.
  EXPECT_EQ(r.pos, (std::vector<float>{0, 300}));
}

TEST(LayoutFlow, WrapsWhenTheNextChildDoesNotFit) {
  std::vector<FlowItem> items(5, FlowItem{{100, 40}, kSizeShrinkBegin, kSizeShrinkBegin});
  items[1].min.y = 60;
  std::vector<Rect2> out(items.size());
  // Three children need 3 * 100 + 2 * 10 = 320, and a fourth would bring the line to 430.
  flow_layout(items, 330, 10, 5, BoxAlignment::kBegin, out);  // three fit on a line of 330
  EXPECT_EQ(out[0], Rect2(0, 0, 100, 40));
  EXPECT_EQ(out[2], Rect2(220, 0, 100, 40));
  EXPECT_EQ(out[3], Rect2(0, 65, 100, 40));  // below the tallest of the first line
  EXPECT_EQ(out[4], Rect2(110, 65, 100, 40));
  EXPECT_EQ(flow_height(items, 330, 10, 5), 60 + 5 + 40);
  EXPECT_EQ(flow_height({}, 330, 10, 5), 0);
}

TEST(LayoutAspect, FitsOrCoversKeepingTheRatio) {
  // The ratio is width over height, so a width of 400 gives a height of 200, centred with 100
  // above.
  EXPECT_EQ(aspect_child_rect({400, 400}, {}, 2, AspectStretch::kFit, BoxAlignment::kCenter,
                              BoxAlignment::kCenter),
            Rect2(0, 100, 400, 200));
  // Covering takes the full height of 400, which makes the width 800 and leaves 200 hanging over
  // each side.
  EXPECT_EQ(aspect_child_rect({400, 400}, {}, 2, AspectStretch::kCover, BoxAlignment::kCenter,
                              BoxAlignment::kCenter),
            Rect2(-200, 0, 800, 400));
  EXPECT_EQ(aspect_child_rect({400, 400}, {}, 0.5f, AspectStretch::kWidthControlsHeight,
                              BoxAlignment::kBegin, BoxAlignment::kBegin),
            Rect2(0, 0, 400, 800));
}

TEST(LayoutTextureRect, StretchModes) {
  const Vector2 rect{200, 100}, tex{50, 50};
  struct Case {
    StretchMode mode;
    Rect2 dest, src;
    bool tile;
  };
  // For kKeepAspectCovered the scale is the larger of 200 / 50 and 100 / 50, so 4. Only 100 / 4 =
  // 25 texture rows fit, taken from the middle at (50 - 25) / 2 = 12.5. The other modes leave src
  // empty.
  const Case cases[] = {
      {StretchMode::kScale, {0, 0, 200, 100}, {}, false},
      {StretchMode::kTile, {0, 0, 200, 100}, {}, true},
      {StretchMode::kKeep, {0, 0, 50, 50}, {}, false},
      {StretchMode::kKeepCentered, {75, 25, 50, 50}, {}, false},
      {StretchMode::kKeepAspect, {0, 0, 100, 100}, {}, false},
      {StretchMode::kKeepAspectCentered, {50, 0, 100, 100}, {}, false},
      {StretchMode::kKeepAspectCovered, {0, 0, 200, 100}, {0, 12.5f, 50, 25}, false},
  };
  for (const Case& c : cases) {
    TextureDraw d = texture_draw(c.mode, rect, tex);
    EXPECT_EQ(d.dest, c.dest) << int(c.mode);
    EXPECT_EQ(d.src, c.src) << int(c.mode);
    EXPECT_EQ(d.tile, c.tile) << int(c.mode);
  }
  // A texture of zero size yields an empty destination even in a mode that would otherwise fill
  // the rect.
  EXPECT_EQ(texture_draw(StretchMode::kScale, rect, {}).dest, Rect2());
}

// One cell of an atlas: the source stays inside the cell whatever the mode.
TEST(LayoutTextureRect, RegionModes) {
  const Vector2 rect{200, 100};
  const Rect2 cell{64, 32, 50, 50};
  struct Case {
    StretchMode mode;
    Rect2 dest, src;
  };
  // Source rects are in atlas coordinates, so the covered crop starts at 32 + 12.5 = 44.5. Unlike
  // texture_draw, the uncropped modes return the cell itself as src.
  const Case cases[] = {
      {StretchMode::kScale, {0, 0, 200, 100}, cell},
      {StretchMode::kTile, {0, 0, 200, 100}, cell},  // a cell is not tiled
      {StretchMode::kKeepAspectCentered, {50, 0, 100, 100}, cell},
      {StretchMode::kKeepAspectCovered, {0, 0, 200, 100}, {64, 44.5f, 50, 25}},
  };
  for (const Case& c : cases) {
    TextureDraw d = region_draw(c.mode, rect, cell);
    EXPECT_EQ(d.dest, c.dest) << int(c.mode);
    EXPECT_EQ(d.src, c.src) << int(c.mode);
    EXPECT_FALSE(d.tile) << int(c.mode);
  }
  // One zero dimension is enough to make the region draw nothing.
  EXPECT_EQ(region_draw(StretchMode::kScale, rect, Rect2(5, 5, 0, 10)).dest, Rect2());
}

}  // namespace
}  // namespace engine::layout
