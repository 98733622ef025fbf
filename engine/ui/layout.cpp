/*
 * Computes rectangles for controls from plain numbers, without touching any node. One group turns
 * anchors and offsets into a rect and back, and builds them from presets. Another shares out
 * container space: box_distribute() does the work along one axis, and both the grid and the flow
 * functions feed it their lines. The last group fits a child or a texture into a given size by
 * ratio or stretch mode. Results go back by value or into spans the caller has sized; the only
 * state kept between calls is per-thread scratch storage.
 */
#include "engine/ui/layout.h"

#include <algorithm>
#include <cmath>

namespace engine::layout {

namespace {

// Grows [lo, hi] to `min` length along the grow direction.
void grow_axis(float& lo, float& hi, float min, GrowDirection dir) {
  // The length can be negative when offsets cross over. It then counts as too short, so with a
  // minimum of 0 or more the result is not inverted.
  float len = hi - lo;
  if (len >= min) return;
  float diff = min - len;
  switch (dir) {
    case GrowDirection::kBegin:
      lo -= diff;
      break;
    case GrowDirection::kEnd:
      hi += diff;
      break;
    case GrowDirection::kBoth:
      // The odd unit goes to the far side: 10 to 30 with a minimum of 35 lacks 15, so lo moves
      // back 7 to 3 and hi lands on 38. Taking hi from lo keeps the length at the minimum despite
      // the floor.
      lo -= std::floor(diff * 0.5f);
      hi = lo + min;
      break;
  }
}

float align_factor(BoxAlignment a) {
  return a == BoxAlignment::kBegin ? 0.0f : a == BoxAlignment::kCenter ? 0.5f : 1.0f;
}

// Offsets of one axis for a preset: anchors lo/hi, length of the control on that axis.
void preset_axis(float alo, float ahi, float len, float margin, float& olo, float& ohi) {
  // The margin applies just to a side anchored to the parent's edge. The length is ignored here,
  // since the anchors decide it.
  if (alo != ahi) {  // stretched between the anchors
    olo = alo == 0 ? margin : 0;
    ohi = ahi == 1 ? -margin : 0;
    return;
  }
  if (alo == 0) {
    olo = margin;
    ohi = margin + len;
  } else if (alo == 1) {
    ohi = -margin;
    olo = -margin - len;
  } else {
    // Centred on the anchor, without the margin: a length of 25 gives offsets -12 and 13.
    olo = -std::floor(len * 0.5f);
    ohi = olo + len;
  }
}

}  // namespace

Rect2 anchored_rect(const Anchoring& a, Vector2 parent_size, Vector2 min_size, GrowDirection h,
                    GrowDirection v) {
  // An edge is a fraction of the parent plus a fixed offset. With a parent 200 wide, anchors 0 and
  // 1 and offsets 10 and -10, the edges are 10 and 190; a minimum width of 220 growing to the end
  // then moves the right edge to 230.
  float l = a.anchor[kSideLeft] * parent_size.x + a.offset[kSideLeft];
  float t = a.anchor[kSideTop] * parent_size.y + a.offset[kSideTop];
  float r = a.anchor[kSideRight] * parent_size.x + a.offset[kSideRight];
  float b = a.anchor[kSideBottom] * parent_size.y + a.offset[kSideBottom];
  grow_axis(l, r, min_size.x, h);
  grow_axis(t, b, min_size.y, v);
  return {l, t, r - l, b - t};
}

void offsets_for_rect(Anchoring& a, const Rect2& rect, Vector2 parent_size) {
  // The inverse of anchored_rect() before growth, so the anchors must already be set. In a parent
  // 200 wide with both anchors at 1, a rect from 150 to 190 gets offsets -50 and -10.
  a.offset[kSideLeft] = rect.position.x - a.anchor[kSideLeft] * parent_size.x;
  a.offset[kSideTop] = rect.position.y - a.anchor[kSideTop] * parent_size.y;
  a.offset[kSideRight] = rect.position.x + rect.size.x - a.anchor[kSideRight] * parent_size.x;
  a.offset[kSideBottom] = rect.position.y + rect.size.y - a.anchor[kSideBottom] * parent_size.y;
}

void preset_anchors(LayoutPreset preset, float out[4]) {
  // The enum value is the row index, so the rows must stay in the order of LayoutPreset and a new
  // preset needs its row at the matching place.
  static constexpr float kTable[][4] = {
      {0, 0, 0, 0},          // top left
      {1, 0, 1, 0},          // top right
      {0, 1, 0, 1},          // bottom left
      {1, 1, 1, 1},          // bottom right
      {0, .5f, 0, .5f},      // centre left
      {.5f, 0, .5f, 0},      // centre top
      {1, .5f, 1, .5f},      // centre right
      {.5f, 1, .5f, 1},      // centre bottom
      {.5f, .5f, .5f, .5f},  // centre
      {0, 0, 0, 1},          // left wide
      {0, 0, 1, 0},          // top wide
      {1, 0, 1, 1},          // right wide
      {0, 1, 1, 1},          // bottom wide
      {.5f, 0, .5f, 1},      // vertical centre wide
      {0, .5f, 1, .5f},      // horizontal centre wide
      {0, 0, 1, 1},          // full rect
  };
  const float* row = kTable[int(preset)];
  std::copy(row, row + 4, out);
}

void preset_grow(LayoutPreset preset, GrowDirection& h, GrowDirection& v) {
  float a[4];
  preset_anchors(preset, a);
  // Growth heads away from the edge the control is pinned to, so that edge stays put. Comparing
  // floats exactly works because 0, 0.5 and 1 have exact representations.
  auto pick = [](float lo, float hi) {
    if (lo != hi) return GrowDirection::kBoth;
    if (lo == 0) return GrowDirection::kEnd;
    if (lo == 1) return GrowDirection::kBegin;
    return GrowDirection::kBoth;
  };
  h = pick(a[kSideLeft], a[kSideRight]);
  v = pick(a[kSideTop], a[kSideBottom]);
}

Anchoring preset_anchoring(LayoutPreset preset, LayoutPresetMode mode, Vector2 size,
                           Vector2 min_size, Vector2 parent_size, float margin) {
  Anchoring a;
  preset_anchors(preset, a.anchor);
  bool keep_w = mode == LayoutPresetMode::kKeepWidth || mode == LayoutPresetMode::kKeepSize;
  bool keep_h = mode == LayoutPresetMode::kKeepHeight || mode == LayoutPresetMode::kKeepSize;
  // A kept size is still raised to the minimum. On a stretched axis preset_axis() ignores this
  // length, whatever the mode.
  float w = keep_w ? std::max(size.x, min_size.x) : min_size.x;
  float h = keep_h ? std::max(size.y, min_size.y) : min_size.y;
  preset_axis(a.anchor[kSideLeft], a.anchor[kSideRight], w, margin, a.offset[kSideLeft],
              a.offset[kSideRight]);
  preset_axis(a.anchor[kSideTop], a.anchor[kSideBottom], h, margin, a.offset[kSideTop],
              a.offset[kSideBottom]);
  (void)parent_size;
  return a;
}

Rect2 fit_in_cell(Vector2 child_min, int h_flags, int v_flags, const Rect2& cell) {
  auto axis = [](float min, int flags, float pos, float len, float& out_pos, float& out_len) {
    // Fill wins over the shrink flags. A minimum larger than the cell is kept, so the child then
    // runs past the cell's end.
    if (flags & kSizeFill) {
      out_pos = pos;
      out_len = std::max(len, min);
      return;
    }
    out_len = min;
    // Negative when the child is larger than its cell, so a centred child sticks out on both sides
    // and an end-aligned one at the start. With room to spare, a minimum of 30 in a cell of 75
    // leaves 45 free and centring shifts it by 22.
    float free = len - min;
    if (flags & kSizeShrinkCenter)
      out_pos = pos + std::floor(free * 0.5f);
    else if (flags & kSizeShrinkEnd)
      out_pos = pos + free;
    else
      out_pos = pos;
  };
  Rect2 r;
  axis(child_min.x, h_flags, cell.position.x, cell.size.x, r.position.x, r.size.x);
  axis(child_min.y, v_flags, cell.position.y, cell.size.y, r.position.y, r.size.y);
  return r;
}

void box_distribute(std::span<const BoxItem> items, float length, float separation,
                    BoxAlignment align, std::span<float> out_pos, std::span<float> out_len) {
  const size_t n = items.size();
  // Must come before the separations are counted, as n - 1 would wrap around for an empty box.
  if (n == 0) return;
  float seps = separation * float(n - 1);
  float total_min = seps;
  bool any_expand = false;
  for (size_t i = 0; i < n; ++i) {
    total_min += items[i].min;
    out_len[i] = items[i].min;
    any_expand |= items[i].expand;
  }
  float start = 0;
  if (any_expand) {
    // Expanding children share what the others leave by their ratios; one whose share would be
    // below its minimum keeps its minimum and leaves the sharing.
    // `out_pos` holds 1 for children still sharing while this runs.
    float avail = length - seps;
    float ratio_sum = 0;
    for (size_t i = 0; i < n; ++i) {
      out_pos[i] = items[i].expand ? 1.0f : 0.0f;
      if (items[i].expand)
        ratio_sum += std::max(items[i].ratio, 0.0f);
      else
        avail -= items[i].min;
    }
    bool changed = true;
    // One child leaving lowers the share of those already checked, so the passes repeat until none
    // leaves. In a length of 100, two children of ratio 1 with minimums 70 and 10 are first due 50
    // each; the first leaves with 70 and the second gets the remaining 30. A repeat needs at least
    // one departure, so the loop ends.
    while (changed) {
      changed = false;
      for (size_t i = 0; i < n; ++i) {
        if (out_pos[i] == 0) continue;
        float r = std::max(items[i].ratio, 0.0f);
        // Ratios that add up to 0 give a share of 0 instead of a division by zero; negative ratios
        // count as 0.
        float share = ratio_sum > 0 ? avail * r / ratio_sum : 0;
        if (share < items[i].min) {
          out_pos[i] = 0;
          avail -= items[i].min;
          ratio_sum -= r;
          changed = true;
        }
      }
    }
    for (size_t i = 0; i < n; ++i) {
      if (out_pos[i] == 0) continue;
      float r = std::max(items[i].ratio, 0.0f);
      out_len[i] = ratio_sum > 0 ? std::max(avail * r / ratio_sum, items[i].min) : items[i].min;
    }
  } else {
    // A box too short for its children has no free space, so they start at 0 and overflow the end
    // under each alignment.
    float free = std::max(length - total_min, 0.0f);
    start = free * align_factor(align);
  }
  // Whole-unit edges keep text sharp; each edge is rounded once so neighbours stay contiguous.
  float cursor = start;
  // The cursor keeps its fractions so rounding errors do not add up. Three children sharing 100
  // without separation end at 33, 67 and 100, which makes them 33, 34 and 33 long.
  for (size_t i = 0; i < n; ++i) {
    float len = out_len[i];
    float a = std::round(cursor);
    float b = std::round(cursor + len);
    out_pos[i] = a;
    out_len[i] = b - a;
    cursor += len + separation;
  }
}

void grid_lines(std::span<const float> mins, std::span<const char> expand, float length,
                float separation, std::span<float> out_pos, std::span<float> out_len) {
  // Kept per thread so that repeated layouts reuse the allocation. Expanding lines share equally,
  // as each gets ratio 1.
  thread_local std::vector<BoxItem> items;
  items.resize(mins.size());
  for (size_t i = 0; i < mins.size(); ++i) items[i] = {mins[i], expand[i] != 0, 1};
  box_distribute(items, length, separation, BoxAlignment::kBegin, out_pos, out_len);
}

namespace {

// Calls line(first, last, height) for each line of the flow.
template <typename F>
void for_each_flow_line(std::span<const FlowItem> items, float width, float h_separation,
                        F&& line) {
  size_t first = 0;
  float line_w = 0, line_h = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    float w = items[i].min.x;
    // The i > first test keeps an item wider than the container on a line of its own instead of
    // reporting an empty line before it. At width 100 and separation 10, widths 40, 40 and 30
    // reach 90 and then 130, so the third item wraps.
    if (i > first && line_w + h_separation + w > width) {
      line(first, i, line_h);
      first = i;
      line_w = 0;
      line_h = 0;
    }
    line_w += (i > first ? h_separation : 0) + w;
    line_h = std::max(line_h, items[i].min.y);
  }
  if (first < items.size()) line(first, items.size(), line_h);
}

}  // namespace

void flow_layout(std::span<const FlowItem> items, float width, float h_separation,
                 float v_separation, BoxAlignment align, std::span<Rect2> out) {
  float y = 0;
  thread_local std::vector<BoxItem> box;
  thread_local std::vector<float> pos, len;
  for_each_flow_line(items, width, h_separation, [&](size_t first, size_t last, float h) {
    size_t n = last - first;
    box.resize(n);
    pos.resize(n);
    len.resize(n);
    for (size_t i = 0; i < n; ++i) {
      const FlowItem& it = items[first + i];
      box[i] = {it.min.x, (it.h_flags & kSizeExpand) != 0, it.ratio};
    }
    // Each line is its own box, so expanding items share just the space left on their line. The
    // resulting slot, as high as the line, becomes the cell in which the item's flags place it.
    box_distribute(box, width, h_separation, align, pos, len);
    for (size_t i = 0; i < n; ++i) {
      const FlowItem& it = items[first + i];
      out[first + i] = fit_in_cell(it.min, it.h_flags, it.v_flags, Rect2(pos[i], y, len[i], h));
    }
    y += h + v_separation;
  });
}

float flow_height(std::span<const FlowItem> items, float width, float h_separation,
                  float v_separation) {
  float total = 0;
  int lines = 0;
  for_each_flow_line(items, width, h_separation, [&](size_t, size_t, float h) {
    total += h;
    ++lines;
  });
  return lines > 0 ? total + v_separation * float(lines - 1) : 0;
}

Rect2 aspect_child_rect(Vector2 size, Vector2 child_min, float ratio, AspectStretch mode,
                        BoxAlignment h_align, BoxAlignment v_align) {
  // Written as a negation so that NaN is replaced too, along with zero and negative ratios. The
  // ratio is width over height.
  if (!(ratio > 0)) ratio = 1;
  float w = size.x, h = size.y;
  switch (mode) {
    case AspectStretch::kWidthControlsHeight:
      h = w / ratio;
      break;
    case AspectStretch::kHeightControlsWidth:
      w = h * ratio;
      break;
    case AspectStretch::kFit:
      h = w / ratio;
      // The width is tried first and the height takes over if the result is too tall: ratio 1 in
      // 200 by 100 gives 200 high, so the child becomes 100 by 100. Cover tests the opposite way
      // and keeps 200 by 200.
      if (h > size.y) {
        h = size.y;
        w = h * ratio;
      }
      break;
    case AspectStretch::kCover:
      h = w / ratio;
      if (h < size.y) {
        h = size.y;
        w = h * ratio;
      }
      break;
  }
  // The minimum wins over the ratio. A child larger than the container gets a negative position
  // unless aligned to the beginning: 200 centred in 100 starts at -50.
  w = std::max(w, child_min.x);
  h = std::max(h, child_min.y);
  float x = std::round((size.x - w) * align_factor(h_align));
  float y = std::round((size.y - h) * align_factor(v_align));
  return {x, y, w, h};
}

TextureDraw texture_draw(StretchMode mode, Vector2 rect_size, Vector2 tex) {
  TextureDraw d;
  // Returns an empty draw and keeps the divisions by the texture size below from dividing by zero.
  if (tex.x <= 0 || tex.y <= 0) return d;
  switch (mode) {
    case StretchMode::kScale:
      d.dest = {{0, 0}, rect_size};
      break;
    case StretchMode::kTile:
      d.dest = {{0, 0}, rect_size};
      d.tile = true;
      break;
    case StretchMode::kKeep:
      d.dest = {{0, 0}, tex};
      break;
    case StretchMode::kKeepCentered:
      d.dest = {((rect_size - tex) * 0.5f).floor(), tex};
      break;
    case StretchMode::kKeepAspect:
    case StretchMode::kKeepAspectCentered: {
      float s = std::min(rect_size.x / tex.x, rect_size.y / tex.y);
      Vector2 size = tex * s;
      Vector2 pos{};
      if (mode == StretchMode::kKeepAspectCentered) pos = (rect_size - size) * 0.5f;
      d.dest = {pos, size};
      break;
    }
    case StretchMode::kKeepAspectCovered: {
      // The larger scale covers both axes, and the crop is made in the source, so the destination
      // stays within the rect. A 200 by 100 texture in a 100 by 100 rect has scale 1 and shows the
      // 100 by 100 part starting at x 50.
      float s = std::max(rect_size.x / tex.x, rect_size.y / tex.y);
      Vector2 seen = rect_size / s;
      d.dest = {{0, 0}, rect_size};
      d.src = {(tex - seen) * 0.5f, seen};
      break;
    }
  }
  return d;
}

TextureDraw region_draw(StretchMode mode, Vector2 rect_size, const Rect2& region) {
  if (mode == StretchMode::kTile) mode = StretchMode::kScale;
  TextureDraw d = texture_draw(mode, rect_size, region.size);
  if (d.dest.size.x <= 0 || d.dest.size.y <= 0) return d;
  // texture_draw() saw the region as a whole texture, so its crop is relative to the region and
  // must be moved: a crop starting at 8 in a region starting at 64 reads from 72.
  if (d.src.size.x > 0)
    d.src.position += region.position;
  else
    d.src = region;
  return d;
}

}  // namespace engine::layout
