#pragma once
// The arithmetic of control layout, kept apart from the nodes so it can be checked alone:
// anchors and offsets, presets, size flags, and how each container shares out its space.
#include <span>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/draw_types.h"

namespace engine {

// Size flags of a control inside a container. Without kSizeFill a control keeps its minimum
// size and is placed at the start, centre or end of its cell.
enum SizeFlags : int {
  kSizeShrinkBegin = 0,
  kSizeFill = 1,
  kSizeExpand = 2,
  kSizeExpandFill = kSizeFill | kSizeExpand,
  kSizeShrinkCenter = 4,
  kSizeShrinkEnd = 8,
};

enum class LayoutPreset {
  kTopLeft,
  kTopRight,
  kBottomLeft,
  kBottomRight,
  kCenterLeft,
  kCenterTop,
  kCenterRight,
  kCenterBottom,
  kCenter,
  kLeftWide,
  kTopWide,
  kRightWide,
  kBottomWide,
  kVCenterWide,
  kHCenterWide,
  kFullRect,
};

// What a preset does with the control's current size.
enum class LayoutPresetMode { kMinSize, kKeepWidth, kKeepHeight, kKeepSize };

// Where a control grows when its minimum size exceeds the size its anchors give.
enum class GrowDirection { kBegin, kEnd, kBoth };

// Alignment of the children of a box or flow container when nothing expands.
enum class BoxAlignment { kBegin, kCenter, kEnd };

// How a TextureRect fits its texture.
enum class StretchMode {
  kScale,               // fills the rect
  kTile,                // repeats at the texture's size from the top-left
  kKeep,                // texture size at the top-left
  kKeepCentered,        // texture size in the centre
  kKeepAspect,          // as large as fits, top-left
  kKeepAspectCentered,  // as large as fits, centred
  kKeepAspectCovered,   // covers the rect, cropped evenly on the long axis
};

// How an AspectRatioContainer sizes its children.
enum class AspectStretch { kWidthControlsHeight, kHeightControlsWidth, kFit, kCover };

namespace layout {

// anchors and offsets in Side order (left, top, right, bottom).
struct Anchoring {
  float anchor[4] = {0, 0, 0, 0};
  float offset[4] = {0, 0, 0, 0};
};

// The rect (relative to the parent's rect) that anchors and offsets give in a parent of
// `parent_size`, grown to `min_size` along the grow directions.
Rect2 anchored_rect(const Anchoring& a, Vector2 parent_size, Vector2 min_size, GrowDirection h,
                    GrowDirection v);
// Offsets that place `rect` (relative to the parent) with the given anchors.
void offsets_for_rect(Anchoring& a, const Rect2& rect, Vector2 parent_size);

// The anchors a preset sets.
void preset_anchors(LayoutPreset preset, float out[4]);
// The grow directions that keep a preset's control in place as it grows.
void preset_grow(LayoutPreset preset, GrowDirection& h, GrowDirection& v);
// Anchors and offsets of a preset: `size` is the control's current size, `min_size` its
// minimum size (used on the axes the mode does not keep), `margin` the distance from the edges.
Anchoring preset_anchoring(LayoutPreset preset, LayoutPresetMode mode, Vector2 size,
                           Vector2 min_size, Vector2 parent_size, float margin = 0);

// The rect a child with these flags takes inside `cell`.
Rect2 fit_in_cell(Vector2 child_min, int h_flags, int v_flags, const Rect2& cell);

// One child of a box along the box's axis.
struct BoxItem {
  float min = 0;
  bool expand = false;
  float ratio = 1;
};
// Positions and lengths along the axis for the children of a box `length` long.
void box_distribute(std::span<const BoxItem> items, float length, float separation,
                    BoxAlignment align, std::span<float> out_pos, std::span<float> out_len);

// Rows or columns of a grid: `mins` per line, `expand` per line; out: position and length.
void grid_lines(std::span<const float> mins, std::span<const char> expand, float length,
                float separation, std::span<float> out_pos, std::span<float> out_len);

// Children of a horizontal flow container: they wrap to a new line when the next one does
// not fit. Rects are relative to the container.
struct FlowItem {
  Vector2 min;
  int h_flags = kSizeFill;
  int v_flags = kSizeFill;
  float ratio = 1;
};
void flow_layout(std::span<const FlowItem> items, float width, float h_separation,
                 float v_separation, BoxAlignment align, std::span<Rect2> out);
// The height a flow of this width needs (its minimum height).
float flow_height(std::span<const FlowItem> items, float width, float h_separation,
                  float v_separation);

// A child's rect in an AspectRatioContainer of `size`.
Rect2 aspect_child_rect(Vector2 size, Vector2 child_min, float ratio, AspectStretch mode,
                        BoxAlignment h_align, BoxAlignment v_align);

// Where a TextureRect draws: `dest` in local units, `src` in texture pixels (empty: whole
// texture), `tile` when the texture repeats.
struct TextureDraw {
  Rect2 dest;
  Rect2 src;
  bool tile = false;
};
TextureDraw texture_draw(StretchMode mode, Vector2 rect_size, Vector2 texture_size);
// The same for one region of a texture (an atlas cell): `src` is always set, in texture pixels,
// and the region is never tiled (kTile scales it).
TextureDraw region_draw(StretchMode mode, Vector2 rect_size, const Rect2& region);

}  // namespace layout
}  // namespace engine
