#pragma once
// The drawing pass, run in the tree's post-frame phase. It walks the tree once, gathers the
// canvas layers (sorted by number, then tree order; the default canvas is layer 0) and their
// visible items (sorted by effective z-index, then tree order) with their transforms, inherited
// modulates and clips, and draws them through the renderer's Canvas with the viewport's stretch
// as the base transform. It draws only when something changed (see canvas_dirty.h), so an idle
// screen costs one counter comparison. Buffers keep their capacity between frames.
//
// It remembers where each item drew in the last frame. When only some items changed (their
// content, place, colour or clip), it redraws only the screen areas they covered before and
// cover now: each area is restored from a picture of what lies under the changed items (the
// static bottom layer, or the first items that stood still) and the items meeting it are drawn
// again, clipped to it, on the device's frame where it keeps the last one, else on a picture of
// the frame then copied out. A change over much of the screen, a new page, a reset or a picture
// that is gone redraws all. An item's new area is found without drawing it when only its place
// changed, else by running its _draw once more while measuring (nothing is rasterised).
//
// One drawer per tree; destroy it before its tree.
#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/scene_tree.h"
#include "engine/render/draw_types.h"
#include "engine/render/image.h"

namespace engine {

class CanvasItem;
class Canvas;
class Node;
class RenderDevice;
class Viewport;

class CanvasDrawer : public Object {
 public:
  struct Stats {
    int layers = 0;
    int items = 0;
    int items_drawn = 0;      // items whose _draw ran this frame
    int layer_redraws = 0;    // the bottom static layer drawn again into its picture
    int prefix_redraws = 0;   // the unchanged first items drawn again into their picture
    int areas = 0;            // screen areas redrawn; 0 when the whole screen was
    float share = 1;          // the share of the screen redrawn
    int items_measured = 0;   // changed items whose _draw ran to learn their new area
    double draw_ms = 0;       // time spent drawing (queued, on an accelerated renderer)
    int moving_pictures = 0;  // chains copied as one picture while they move
    int around_cover = 0;     // 1 when a whole frame drew the items under a cover around it
    int copies_cut = 0;       // copies of a kept picture cut around the opaque items over them
  };

  CanvasDrawer(SceneTree& tree, Viewport& viewport, RenderDevice* device);
  ~CanvasDrawer() override;
  CanvasDrawer(const CanvasDrawer&) = delete;
  CanvasDrawer& operator=(const CanvasDrawer&) = delete;

  static CanvasDrawer* of(const SceneTree* tree);

  void set_device(RenderDevice* device) { _device = device; }
  RenderDevice* get_device() const { return _device; }

  // Off: the post-frame phase draws nothing (headless runs that need no pictures).
  void set_enabled(bool on) { _enabled = on; }
  bool is_enabled() const { return _enabled; }
  // Whether a drawn frame is ended (shown on a window; flushed headless). Off, the frame stays
  // open so a window's picture can still be read before it is shown.
  void set_present(bool on) { _present = on; }

  bool is_dirty() const;
  // Makes the next drawn frame redraw the whole screen.
  void invalidate_all();
  // Draws when something changed since the last frame drawn; returns whether it drew.
  bool draw_if_dirty();
  // Draws now, changed or not.
  void draw();
  // Draws now and returns the picture (read before a window shows it); empty without a device.
  Image capture();

  // Items lying wholly under a later opaque item (CanvasItem::get_opaque_rect) are not drawn,
  // with the caches on. Off: every item is drawn (to compare the two).
  void set_occlusion_enabled(bool on) { _occlusion = on; }

  uint64_t get_frames_drawn() const { return _frames_drawn; }
  const Stats& get_stats() const { return _stats; }

 private:
  struct Layer {
    int number;
    uint32_t seq;
    Transform2D xform;
    bool is_static;
    uint64_t content_key;
  };
  // A picture of the screen as far as some items, copied over the frame instead of drawing
  // them again.
  struct Picture {
    SDL_Texture* texture = nullptr;
    uint64_t device_id = 0;
    std::weak_ptr<int> device_alive;
    Vector2i size;
    bool valid = false;
    // Software only: the texture's pixels as the frame holds them, read back after each drawing
    // into it, so that parts go to the frame as rows copied here (SDL's copy costs more per call
    // than the thin gaps between cards hold).
    std::vector<uint32_t> pixels;
    bool pixels_known = false;
  };
  struct Item {
    CanvasItem* item;
    Transform2D xform;  // local -> layer
    Color modulate;     // inherited modulate times self-modulate
    int layer;          // index into _layers
    int z;
    int clip;  // index into _clips, -1 for none
    uint32_t seq;
    BlendMode blend;
    int group = -1;  // index into _groups, -1 for none
  };
  struct Clip {
    Transform2D xform;
    Rect2 rect;
    int parent;
    int layer;
  };
  struct Chain {
    Transform2D xform;
    Color modulate;
    int z = 0;
    int clip = -1;
    int group = -1;
    bool linked = false;  // the parent is an item
  };
  // A chain whose root moves as one picture (CanvasItem::set_moves_as_picture).
  struct Group {
    int item = 0;                          // the root, in _items
    int clip_base = 0;                     // clips from this index on lie inside the chain
    size_t begin = 0, end = 0, count = 0;  // its run in the drawing order
    Vector2 origin;                        // the root's whole-pixel origin on screen
    Vector2i offset, size;                 // the picture's rect from that origin, in pixels
    int picture = -1;                      // into _group_pictures, when copied this frame
  };
  struct GroupPicture {
    CanvasItem* root = nullptr;
    Picture picture;
    uint64_t sig = 0;       // what the picture holds
    uint64_t last_sig = 0;  // the chain when last seen
    Vector2 last_origin;
    uint64_t last_frame = 0;
    bool seen = false;
  };

  // Pixels an item may touch; empty when x1 <= x0 or y1 <= y0.
  struct Box {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return !(x1 > x0) || !(y1 > y0); }
    bool meets(const SDL_Rect& r) const {
      return !empty() && x1 > float(r.x) && y1 > float(r.y) && x0 < float(r.x + r.w) &&
             y0 < float(r.y + r.h);
    }
    // The whole pixels it touches, within an output of `out`.
    SDL_Rect pixels(Vector2i out) const;
    Box meet(const Box& o) const {
      return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    }
    bool holds(const Box& o) const { return x0 <= o.x0 && y0 <= o.y0 && x1 >= o.x1 && y1 >= o.y1; }
  };
  // What the last frame drew of an item.
  struct Seen {
    CanvasItem* item;
    uint64_t sig;      // _item_signature
    uint64_t content;  // the part of it that is the item's own drawing
    Transform2D base;  // its transform to pixels when `raw` was measured
    Box raw;           // where its drawing lands before its parents' clips
    Box box;           // and after them
    bool known;
    bool in_layer;   // drawn into the static layer's picture
    bool sensitive;  // comes out otherwise when clipped (Canvas::bounds_clip_sensitive)
    bool drawn;      // rasterised in some frame or picture since it came
  };

  void _collect();
  void _visit_children(Node* node, int layer, const Chain& chain, bool hidden);
  void _render();
  // Finds each item in the last frame; copies what is known of those that did not change.
  void _match(size_t begin, Vector2i out);
  // The areas to redraw, in _dirty; false when the whole screen must be.
  bool _find_dirty(size_t begin, Vector2i out);
  void _add_area(std::vector<SDL_Rect>& list, const Box& b, Vector2i out);
  // Where the device does not keep its frame (a window's frames may take turns), whether
  // drawing it whole costs less than the areas in _dirty.
  bool _whole_costs_less(size_t begin, Vector2i out) const;
  void _render_partial(size_t begin);
  // Makes the picture of the first items fit this frame: mended, lengthened, made again or
  // dropped.
  void _fit_prefix(const Picture* under, size_t base, size_t keep, bool partial, Vector2i out);
  // Redraws `areas` of `target` (null: the device's frame): `under` copied (else the clear
  // colour), then the items _order[first, end) that meet each area, clipped to it.
  void _redraw_areas(SDL_Texture* target, const Picture* under, size_t first, size_t end,
                     const std::vector<SDL_Rect>& areas);
  void _remember(size_t layer_end);
  // Draws an item; with `raw`, learns where its drawing lands (before its parents' clips).
  void _draw_item(const Item& it, Box* raw = nullptr, bool clips = true, bool* sensitive = nullptr);
  // Draws (or measures) the item _order[i] and keeps where it landed.
  void _draw_tracked(size_t i, bool clips = true);
  Box _clipped(const Box& raw, size_t i, Vector2i out) const;
  // The pixels the item _order[i] fills with opaque colour, all of them; empty for none.
  Box _opaque_box(size_t i) const;
  // Marks in _hidden the items of _order[begin, end) that lie, within `region`, wholly under a
  // later opaque item there, and keeps the largest such covers in _covers; with `measure`,
  // items whose area is not known are measured to find out under a large cover. Returns the
  // first item never drawn yet hidden by a cover from _order[still, end) (`end` for none): a
  // page that a curtain uncovers.
  size_t _find_hidden(size_t begin, size_t end, const SDL_Rect& region, bool measure, size_t still);
  // The part of `region` no cover from the items _order[first, end) hides, when that is a
  // rect (else all of it).
  SDL_Rect _uncovered(size_t first, const SDL_Rect& region) const;
  // In a whole frame under a large opaque cover from the items _order[first, end): draws the
  // screen around the cover (`under` copied, else the clear colour, then the items before the
  // cover), none of which shows under it, and sets `from` to the cover. False when there is no
  // such cover.
  bool _draw_around_cover(const Picture* under, size_t first, Vector2i out, size_t& from);
  // What an item's drawing depends on, as far as the drawer sees it.
  // Without `identity`, only where and how it is drawn (for layers that name their content).
  // Without `placement`, only the item's own drawing.
  uint64_t _item_signature(const Item& it, bool identity = true, bool placement = true) const;
  // Makes the picture's texture for the current device, `size` pixels; false when it cannot.
  bool _prepare_picture(Picture& p, Vector2i size);
  // Draws the items _order[begin, end) into the picture, over `under` when given (the picture
  // itself: over what it holds); `track` learns where they land.
  bool _draw_picture(Picture& p, const Picture* under, size_t begin, size_t end, bool track);
  // Copies the picture where no cover from the items _order[first, end) hides `region`.
  void _copy_uncovered(const Picture& p, size_t first, const SDL_Rect& region);
  // Copies `area` of a whole-screen texture to the same place in `to` (see _copy_rect), in
  // pieces around the covers in _all_covers from the items _order[first, ...) when that copies
  // clearly less (a grid of opaque cards leaves only the gaps between them).
  void _copy_around_covers(SDL_Texture* from, SDL_Texture* to, size_t first, const SDL_Rect& area);
  // Copies `part` of a whole-screen texture to the same place in `to` (null: the device's
  // frame), which is the renderer's target.
  void _copy_rect(SDL_Texture* from, SDL_Texture* to, const SDL_Rect& part);
  // The kept picture behind `from` whose pixels are known, when copying to the frame (`to`
  // null); null otherwise.
  const Picture* _known_source(SDL_Texture* from, const SDL_Texture* to) const;
  // Reads `part` of the picture (the renderer's target now; null: all of it) into its pixels,
  // on the software renderer.
  void _read_back(Picture& p, const SDL_Rect* part);
  // Copies `part` of a picture whose pixels are known into the software frame, within the
  // renderer's clip; false when it cannot (nothing copied).
  bool _copy_known_pixels(const Picture& p, const SDL_Rect& part);
  // Picks the moving chains drawn this whole frame as their pictures (made when needed).
  void _plan_groups(size_t first, Vector2i out, const Transform2D& canvas_xform);
  bool _draw_group_picture(const Group& g, GroupPicture& p, const Transform2D& canvas_xform);
  void _copy_group(const Group& g, Vector2i out, const Transform2D& canvas_xform);
  void _release(Picture& p);
  void _drop_pictures();

  SceneTree& _tree;
  Viewport& _viewport;
  RenderDevice* _device;
  int _hook = 0;
  bool _enabled = true;
  bool _present = true;
  uint64_t _drawn_generation = 0;
  uint64_t _drawn_materials = 0;
  uint64_t _frames_drawn = 0;
  uint32_t _seq = 0;
  Stats _stats;

  std::vector<Layer> _layers;
  std::vector<Item> _items;
  std::vector<Clip> _clips;
  std::vector<int> _layer_rank;
  std::vector<std::pair<uint64_t, uint32_t>> _order;
  // Signatures of the items in drawing order, this frame and the last one drawn.
  std::vector<uint64_t> _sigs, _last_sigs;
  // The bottom static layer.
  Picture _layer;
  uint64_t _layer_signature = 0;
  // The layer's signature in the last frame drawn, and whether it had changed then.
  uint64_t _drawn_layer_signature = 0;
  bool _layer_moved = false;
  // The first items of the drawing order that did not change between two frames, drawn
  // over the layer's picture; _prefix_sigs are what they were drawn from.
  Picture _prefix;
  std::vector<uint64_t> _prefix_sigs;
  std::vector<CanvasItem*> _prefix_items;
  std::vector<SDL_Rect> _mend, _cut;
  size_t _recent_same = SIZE_MAX;
  // The runs of the last frames drawn (a ring), and how many frames since they were reset.
  std::array<size_t, 4> _recent_runs{};
  size_t _same_count = 0;
  uint64_t _prefix_frame = 0;
  uint64_t _prefix_mended = UINT64_MAX - 1;  // the frame whose drawing last mended it
  static constexpr uint64_t kPrefixMaxFrames = 60;
  uint64_t _reset_generation = 0;
  bool _cache_was_enabled = true;

  // Per item of the drawing order: the content part of its signature, its transform to
  // pixels, where it drew (see Seen), and its entry in _seen (-1 for none).
  std::vector<uint64_t> _contents;
  std::vector<Transform2D> _screens;
  // Where each item's area was last measured: its raw box is in pixels under this transform.
  std::vector<Transform2D> _bases;
  std::vector<Box> _raws, _boxes;
  std::vector<uint8_t> _known, _sensitive;
  std::vector<uint8_t> _ever_drawn;  // see Seen::drawn
  std::vector<SDL_Rect> _grown;
  std::vector<int> _prev;
  std::vector<Box> _clip_boxes;  // per clip, in pixels
  // Per item of this frame, its opaque rect on screen within its clips, found on first use (the
  // covers are looked for once per area): 0 not yet, 1 none, 2 in _opaque_boxes.
  mutable std::vector<uint8_t> _opaque_found;
  mutable std::vector<Box> _opaque_boxes;
  // The last frame's items in drawing order, with an open-addressed index by item.
  std::vector<Seen> _seen, _seen_next;
  std::vector<int32_t> _seen_slots;
  std::vector<uint8_t> _claimed;
  std::vector<size_t> _to_measure;
  std::vector<SDL_Rect> _dirty;
  std::vector<SDL_Rect> _around;  // the screen around a cover
  std::vector<Group> _groups;
  std::vector<GroupPicture> _group_pictures;
  std::vector<int> _group_at;  // per place in the drawing order: the group copied from there
  // Each picture holds a screen's worth of pixels at most (a pager's tabs on screen at once).
  static constexpr size_t kMaxGroupPictures = 3;
  static constexpr uint64_t kGroupPictureFrames = 600;
  uint64_t _groups_unsupported = 0;  // a device without premultiplied copies
  static constexpr size_t kMaxAreas = 4;
  bool _occlusion = true;
  std::vector<uint8_t> _hidden;
  struct Cover {
    Box box;
    size_t item;
  };
  std::array<Cover, 4> _covers{};
  size_t _cover_count = 0;
  // Every cover the last _find_hidden found, up to a bound, and what cutting a copy around
  // them works with.
  std::vector<Cover> _all_covers;
  static constexpr size_t kMaxCovers = 512;
  // What one more copy costs, in pixels copied: little in SDL's software renderer, a draw on
  // an accelerated one.
  int64_t _pixels_per_copy() const;
  struct CoverCut {
    std::vector<SDL_Rect> rects, active, pieces, open;
    std::vector<int> ys;
    std::vector<std::pair<int, int>> spans, gaps, last_gaps;
  } _cut_scratch;
  // The largest of _covers from the items _order[first, end).
  const Cover* _largest_cover(size_t first) const;
  bool _cover_moves = false;  // a cover from _order[still, end) hides an item
  // The frame as last drawn, when the device's own frame does not keep it between frames.
  Picture _frame;
  SDL_Texture* _target = nullptr;  // where this frame is drawn (null: the device's frame)
  // What the last frame was drawn under; a partial frame needs all of it unchanged.
  bool _whole_next = true;
  uint64_t _frame_device = 0;
  uint64_t _frame_begun = 0;
  Vector2i _frame_size;
  Transform2D _frame_canvas;
  Color _frame_clear;
  bool _frame_layer = false;
};

}  // namespace engine
