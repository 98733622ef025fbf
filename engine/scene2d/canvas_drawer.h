#pragma once
// The drawing pass, run in the tree's post-frame phase. It walks the tree once, gathers the
// canvas layers (sorted by number, then tree order; the default canvas is layer 0) and their
// visible items (sorted by effective z-index, then tree order) with their transforms, inherited
// modulates and clips, and draws them through the renderer's Canvas with the viewport's stretch
// as the base transform. It draws only when something changed (see canvas_dirty.h), so an idle
// screen costs one counter comparison. Buffers keep their capacity between frames.
//
// One drawer per tree; destroy it before its tree.
#include <SDL.h>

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
    int items_drawn = 0;     // items whose _draw ran this frame
    int layer_redraws = 0;   // the bottom static layer drawn again into its picture
    int prefix_redraws = 0;  // the unchanged first items drawn again into their picture
    double draw_ms = 0;      // time spent drawing (queued, on an accelerated renderer)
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
  };
  struct Clip {
    Transform2D xform;
    Rect2 rect;
    int parent;
  };
  struct Chain {
    Transform2D xform;
    Color modulate;
    int z = 0;
    int clip = -1;
    bool linked = false;  // the parent is an item
  };

  void _collect();
  void _visit_children(Node* node, int layer, const Chain& chain, bool hidden);
  void _render();
  void _draw_item(const Item& it);
  // What an item's drawing depends on, as far as the drawer sees it.
  // Without `identity`, only where and how it is drawn (for layers that name their content).
  uint64_t _item_signature(const Item& it, bool identity = true) const;
  // Makes the picture's texture for the current device and size; false when it cannot.
  bool _prepare_picture(Picture& p);
  // Draws the items _order[begin, end) into the picture, over `under` when given.
  bool _draw_picture(Picture& p, const Picture* under, size_t begin, size_t end);
  void _copy_picture(const Picture& p);
  void _release(Picture& p);
  void _drop_pictures();

  SceneTree& _tree;
  Viewport& _viewport;
  RenderDevice* _device;
  int _hook = 0;
  bool _enabled = true;
  bool _present = true;
  uint64_t _drawn_generation = 0;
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
  // The first items of the drawing order that did not change between two frames, drawn
  // over the layer's picture; _prefix_sigs are what they were drawn from.
  Picture _prefix;
  std::vector<uint64_t> _prefix_sigs;
  size_t _recent_same = SIZE_MAX;
  // The runs of the last frames drawn (a ring), and how many frames since they were reset.
  std::array<size_t, 4> _recent_runs{};
  size_t _same_count = 0;
  uint64_t _prefix_frame = 0;
  static constexpr uint64_t kPrefixMaxFrames = 60;
  uint64_t _reset_generation = 0;
  bool _cache_was_enabled = true;
};

}  // namespace engine
