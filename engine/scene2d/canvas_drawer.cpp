#include "engine/scene2d/canvas_drawer.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <typeinfo>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/render/canvas.h"
#include "engine/render/draw_cache.h"
#include "engine/render/material.h"
#include "engine/render/render_device.h"
#include "engine/render/software_blit.h"
#include "engine/render/texture.h"
#include "engine/scene2d/canvas_dirty.h"
#include "engine/scene2d/canvas_item.h"
#include "engine/scene2d/canvas_layer.h"
#include "engine/scene2d/viewport.h"

namespace engine {

namespace {
struct Registration {
  const SceneTree* tree;
  CanvasDrawer* drawer;
};
std::vector<Registration>& registry() {
  static std::vector<Registration> r;
  return r;
}

uint64_t mix(uint64_t h, uint64_t v) {
  h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  return h;
}
uint64_t mix_f(uint64_t h, float f) {
  uint32_t bits;
  static_assert(sizeof(bits) == sizeof(f));
  std::memcpy(&bits, &f, sizeof(bits));
  return mix(h, bits);
}
uint64_t mix_xform(uint64_t h, const Transform2D& t) {
  for (float f : {t.x.x, t.x.y, t.y.x, t.y.y, t.origin.x, t.origin.y}) h = mix_f(h, f);
  return h;
}
uint64_t mix_color(uint64_t h, const Color& c) {
  for (float f : {c.r, c.g, c.b, c.a}) h = mix_f(h, f);
  return h;
}

// The bounding box, under `t`, of the rectangle (x0, y0)-(x1, y1).
template <typename B>
B box_under(const Transform2D& t, float x0, float y0, float x1, float y1) {
  const Vector2 corners[4] = {t.xform({x0, y0}), t.xform({x1, y0}), t.xform({x1, y1}),
                              t.xform({x0, y1})};
  B b{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
  for (const Vector2& v : corners) {
    b.x0 = std::min(b.x0, v.x);
    b.y0 = std::min(b.y0, v.y);
    b.x1 = std::max(b.x1, v.x);
    b.y1 = std::max(b.y1, v.y);
  }
  return b;
}

// Where an item's search in the last frame's index starts.
size_t slot_of(const CanvasItem* item) {
  return (reinterpret_cast<uintptr_t>(item) >> 4) * 0x9e3779b97f4a7c15ull >> 32;
}

// Copies a picture drawn over transparency with the usual blending, which leaves its colours
// premultiplied by their coverage.
SDL_BlendMode premultiplied_blend() {
  static const SDL_BlendMode mode = SDL_ComposeCustomBlendMode(
      SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
      SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
  return mode;
}

// A transform with its origin moved by -by, kept to 1/256 pixel so that float noise of a move
// does not count as a change.
uint64_t mix_moved_xform(uint64_t h, Transform2D t, Vector2 by) {
  t.origin = {std::round((t.origin.x - by.x) * 256.f), std::round((t.origin.y - by.y) * 256.f)};
  return mix_xform(h, t);
}

// The smallest rect holding both.
SDL_Rect unite(const SDL_Rect& a, const SDL_Rect& b) {
  const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
  return SDL_Rect{x0, y0, x1 - x0, y1 - y0};
}

// What a node is to the drawer. Found once per class: the walk meets every node of the tree in
// each drawn frame, and a cast that fails (a canvas item asked whether it is a layer) walks the
// item's whole class tree.
enum class NodeKind : uint8_t { kPlain, kLayer, kItem };
NodeKind kind_of(Node* n) {
  // As many entries as the program has node classes.
  static std::unordered_map<const std::type_info*, NodeKind> kinds;
  const std::type_info* type = &typeid(*n);
  auto it = kinds.find(type);
  if (it == kinds.end()) {
    const NodeKind kind = dynamic_cast<CanvasLayer*>(n)  ? NodeKind::kLayer
                          : dynamic_cast<CanvasItem*>(n) ? NodeKind::kItem
                                                         : NodeKind::kPlain;
    it = kinds.emplace(type, kind).first;
  }
  return it->second;
}

void mark_if_drawn(Node* n) {
  if (kind_of(n) != NodeKind::kPlain) mark_canvas_dirty();
}
}  // namespace

CanvasDrawer::CanvasDrawer(SceneTree& tree, Viewport& viewport, RenderDevice* device)
    : _tree(tree), _viewport(viewport), _device(device) {
  registry().push_back({&tree, this});
  _hook = _tree.add_phase_hook(TreePhase::kPostFrame, [this](double) {
    if (_enabled) draw_if_dirty();
  });
  _tree.node_added.connect(this, [](Node* n) { mark_if_drawn(n); });
  _tree.node_removed.connect(this, [](Node* n) { mark_if_drawn(n); });
  _tree.child_order_changed.connect(this, [](Node* n) { mark_if_drawn(n); });
  _layers.reserve(8);
  _items.reserve(256);
  _group_pictures.reserve(kMaxGroupPictures);
}

CanvasDrawer::~CanvasDrawer() {
  _release(_frame);
  _release(_layer);
  _release(_prefix);
  for (GroupPicture& g : _group_pictures) _release(g.picture);
  _tree.remove_phase_hook(_hook);
  std::erase_if(registry(), [this](const Registration& r) { return r.drawer == this; });
}

CanvasDrawer* CanvasDrawer::of(const SceneTree* tree) {
  auto& r = registry();
  for (size_t i = r.size(); i-- > 0;)
    if (r[i].tree == tree) return r[i].drawer;
  return nullptr;
}

bool CanvasDrawer::is_dirty() const {
  return _drawn_generation != get_canvas_generation() ||
         _drawn_materials != Material::get_change_generation();
}

void CanvasDrawer::invalidate_all() {
  // The static layer's picture stays: it is redrawn when its items change.
  _prefix.valid = false;
  _prefix_sigs.clear();
  _prefix_items.clear();
  _last_sigs.clear();
  _recent_same = SIZE_MAX;
  _same_count = 0;
  _whole_next = true;
  mark_canvas_dirty();
}

bool CanvasDrawer::draw_if_dirty() {
  if (!is_dirty()) return false;
  draw();
  return true;
}

void CanvasDrawer::draw() {
  if (!_device) return;
  // Changes made while drawing (an item's _draw asking for another frame) count for the next.
  _drawn_generation = get_canvas_generation();
  _drawn_materials = Material::get_change_generation();
  const auto start = std::chrono::steady_clock::now();
  _collect();
  _render();
  _stats.draw_ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  ++_frames_drawn;
}

Image CanvasDrawer::capture() {
  if (!_device) return {};
  const bool present = _present;
  _present = false;
  draw();
  _present = present;
  Image shot = _device->screenshot();
  if (present) _device->end_frame();
  return shot;
}

void CanvasDrawer::_collect() {
  _layers.clear();
  _items.clear();
  _clips.clear();
  _groups.clear();
  _seq = 0;
  _layers.push_back({0, _seq++, _viewport.get_world_transform(), false, 0});  // the default canvas
  if (Node* root = _tree.get_root()) _visit_children(root, 0, Chain{}, false);
}

void CanvasDrawer::_visit_children(Node* node, int layer, const Chain& chain, bool hidden) {
  for (const auto& owned : node->children()) {
    Node* n = owned.get();
    const NodeKind kind = kind_of(n);
    if (kind == NodeKind::kLayer) {
      auto* l = static_cast<CanvasLayer*>(n);
      // A layer does not depend on the items above it, only on its own visibility.
      if (!l->is_visible()) continue;
      const int index = int(_layers.size());
      _layers.push_back({l->get_layer(), _seq++, l->get_transform(), l->is_static(),
                         l->is_static() ? l->get_content_key() : 0});
      _visit_children(n, index, Chain{}, false);
      continue;
    }
    if (kind == NodeKind::kPlain) {
      // A plain node starts new chains below it.
      _visit_children(n, layer, Chain{}, false);
      continue;
    }
    auto* item = static_cast<CanvasItem*>(n);
    Chain next;
    next.linked = true;
    if (chain.linked) {
      next.xform = chain.xform * item->get_transform();
      next.modulate = chain.modulate * item->get_modulate();
      next.z = item->is_z_relative() ? chain.z + item->get_z_index() : item->get_z_index();
      next.clip = chain.clip;
      next.group = chain.group;
    } else {
      next.xform = item->get_transform();
      next.modulate = item->get_modulate();
      next.z = item->get_z_index();
      next.clip = -1;
    }
    next.z = std::clamp(next.z, CanvasItem::kZMin, CanvasItem::kZMax);
    const bool shown = !hidden && item->is_visible();
    if (shown && next.group < 0 && item->is_moving_as_picture()) {
      next.group = int(_groups.size());
      Group& g = _groups.emplace_back();
      g.item = int(_items.size());
      g.clip_base = int(_clips.size());
    }
    if (shown) {
      _items.push_back({item, next.xform, next.modulate * item->get_self_modulate(), layer, next.z,
                        next.clip, _seq++, item->get_blend_mode(), next.group});
      if (item->is_clipping_children()) {
        _clips.push_back({next.xform, item->get_clip_rect(), next.clip, layer});
        next.clip = int(_clips.size()) - 1;
      }
    }
    // Hidden items hide their chain but not the layers below them.
    _visit_children(n, layer, next, !shown);
  }
}

void CanvasDrawer::_render() {
  // Layers by number, then tree order.
  _order.clear();
  for (uint32_t i = 0; i < _layers.size(); ++i)
    _order.push_back(
        {(uint64_t(int64_t(_layers[i].number) + (1LL << 31)) << 32) | _layers[i].seq, i});
  std::sort(_order.begin(), _order.end());
  _layer_rank.assign(_layers.size(), 0);
  for (uint32_t r = 0; r < _order.size(); ++r) _layer_rank[_order[r].second] = int(r);

  // Items by layer rank, z, then tree order (seq < 2^27 in any real tree).
  _order.clear();
  for (uint32_t i = 0; i < _items.size(); ++i) {
    const Item& it = _items[i];
    const uint64_t key = (uint64_t(_layer_rank[size_t(it.layer)]) << 40) |
                         (uint64_t(it.z - CanvasItem::kZMin) << 27) | (it.seq & ((1u << 27) - 1));
    _order.push_back({key, i});
  }
  std::sort(_order.begin(), _order.end());

  _stats = {};
  // Cleared below unless a picture of the screen covers the frame.
  _device->begin_frame(_viewport.get_clear_color(), false);
  Canvas& canvas = _device->canvas();
  const Transform2D canvas_xform = _viewport.get_canvas_transform();
  canvas.set_base_transform(canvas_xform);
  SDL_Renderer* r = _device->sdl_renderer();
  const size_t n = _order.size();
  const bool caching = is_draw_cache_enabled();
  const uint64_t reset = get_canvas_reset_generation() ^ (Texture::get_content_generation() << 32);
  if (!caching || caching != _cache_was_enabled || reset != _reset_generation) {
    _drop_pictures();
    _reset_generation = reset;
  }
  _cache_was_enabled = caching;
  const Vector2i out = _device->get_output_size();
  const SDL_Rect screen{0, 0, out.x, out.y};
  const Color clear = _viewport.get_clear_color();
  for (Picture* p : {&_layer, &_prefix, &_frame})
    if (p->valid && (p->size != out || p->device_id != _device->id() || p->device_alive.expired()))
      p->valid = false;
  _target = nullptr;
  size_t first = 0;
  const Picture* copied = nullptr;  // the picture a whole frame starts from, if any
  size_t layer_kept = 0;            // the first items, drawn into the layer's picture
  bool partial = false;
  if (caching) {
    _sigs.resize(n);
    _contents.resize(n);
    _screens.resize(n);
    _bases.resize(n);
    _raws.resize(n);
    _boxes.resize(n);
    _known.resize(n);
    _opaque_found.assign(n, 0);
    _opaque_boxes.resize(n);
    _sensitive.resize(n);
    _ever_drawn.resize(n);
    _prev.resize(n);
    if (_prefix_sigs.capacity() < n) _prefix_sigs.reserve(n);
    for (size_t i = 0; i < n; ++i) {
      const Item& it = _items[_order[i].second];
      _contents[i] = _item_signature(it, true, false);
      _sigs[i] = _item_signature(it);
      _screens[i] = canvas_xform * _layers[size_t(it.layer)].xform * it.xform;
    }
    _clip_boxes.resize(_clips.size());
    for (size_t c = 0; c < _clips.size(); ++c) {
      const Clip& clip = _clips[c];
      const Transform2D t = canvas_xform * _layers[size_t(clip.layer)].xform * clip.xform;
      const Rect2& rect = clip.rect;
      Box b = box_under<Box>(t, rect.position.x, rect.position.y, rect.end().x, rect.end().y);
      // As the canvas rounds it: a pixel belongs to the clip when its centre does.
      b = {std::round(b.x0), std::round(b.y0), std::round(b.x1), std::round(b.y1)};
      if (clip.parent >= 0) {
        const Box& pb = _clip_boxes[size_t(clip.parent)];
        b = {std::max(b.x0, pb.x0), std::max(b.y0, pb.y0), std::min(b.x1, pb.x1),
             std::min(b.y1, pb.y1)};
      }
      _clip_boxes[c] = b;
    }
    // The bottom layer's items come first; nothing but the clear colour lies under them.
    size_t layer_end = 0;
    if (n > 0 && _layers[size_t(_items[_order[0].second].layer)].is_static) {
      const int layer = _items[_order[0].second].layer;
      while (layer_end < n && _items[_order[layer_end].second].layer == layer) ++layer_end;
    }
    uint64_t layer_sig = mix_xform(0x51ed, canvas_xform);
    layer_sig = mix_color(layer_sig, clear);
    if (layer_end > 0) {
      // A layer that names its content keeps its picture across instances of itself (a
      // page's backdrop made again on every visit).
      const uint64_t key = _layers[size_t(_items[_order[0].second].layer)].content_key;
      layer_sig = mix(layer_sig, key);
      for (size_t i = 0; i < layer_end; ++i)
        layer_sig =
            mix(layer_sig, key ? _item_signature(_items[_order[i].second], false) : _sigs[i]);
    }
    const bool layer_same = layer_end == 0 || (_layer.valid && layer_sig == _layer_signature);
    // A layer that changes frame after frame (a colour drag recolours the backdrop) is drawn
    // straight into the frame: its picture would be cleared, drawn and copied whole each time.
    // It gets one again in the first frame it stands still.
    const bool layer_moved = layer_end > 0 && layer_sig != _drawn_layer_signature;
    const bool layer_busy = layer_moved && _layer_moved;
    _drawn_layer_signature = layer_sig;
    _layer_moved = layer_moved;
    _match(layer_end, out);

    bool small = !_whole_next && layer_same && (layer_end > 0) == _frame_layer &&
                 out == _frame_size && canvas_xform == _frame_canvas && clear == _frame_clear &&
                 _frame_device == _device->id() && _find_dirty(layer_end, out);
    const bool keeps_frame = _device->keeps_frame();
    if (small && !keeps_frame) {
      // There a partial frame costs its areas and a copy of the whole frame; under a large
      // opaque cover that moves (a curtain), a whole one costs the cover and what it leaves.
      _find_hidden(layer_end, n, screen, true, n);
      for (size_t k = 0; k < _cover_count && small; ++k) {
        const Box& c = _covers[k].box;
        const size_t j = _covers[k].item;
        const bool moved = _prev[j] < 0 || _seen[size_t(_prev[j])].sig != _sigs[j];
        small = !(moved && double(c.x1 - c.x0) * double(c.y1 - c.y0) >=
                               0.25 * double(out.x) * double(out.y));
      }
      small = small && !_whole_costs_less(layer_end, out);
    }
    // The last frame as drawn: a device's frame may keep it (the software one's does); on
    // others it is drawn into a picture of it copied out. A large change is drawn straight to
    // the screen (the copy would cost a screen more); the next small one then draws whole into
    // the picture.
    bool have_frame = false;
    if (keeps_frame) {
      have_frame = _frame_begun + 1 == _device->frames_begun();
    } else if (small) {
      have_frame = _prepare_picture(_frame, out) && _frame.valid;
      _target = _frame.texture;
    } else {
      _frame.valid = false;
    }
    partial = small && have_frame;
    if (_target) {
      SDL_SetRenderTarget(r, _target);
      SDL_RenderSetClipRect(r, nullptr);
      canvas.begin(canvas_xform);
    }

    if (!partial) {
      if (layer_end > 0 && !layer_same && layer_busy) {
        _layer.valid = false;  // a picture of the first items is kept as long as they hold
      } else if (layer_end > 0 && !layer_same) {
        _layer.valid = _draw_picture(_layer, nullptr, 0, layer_end, false);
        _layer_signature = layer_sig;
        _prefix.valid = false;
        if (_layer.valid) ++_stats.layer_redraws;
      }
    }
    const Picture* under = _layer.valid && layer_end > 0 ? &_layer : nullptr;
    const size_t base = under ? layer_end : 0;
    layer_kept = base;
    // How many first items are as they were in the last frame drawn.
    size_t same = 0;
    while (same < n && same < _last_sigs.size() && _sigs[same] == _last_sigs[same]) ++same;
    // The shortest such run over the last frames: items past it changed lately and are
    // likely to change again (tiles of a game, a scrolled list). A frame with nothing as it was
    // (a new page) says nothing of what changes on the new screen; a run that held for the
    // last few frames is trusted again (a curtain moving over a page that just came).
    if (!_last_sigs.empty()) {
      if (same == 0) {
        _recent_same = SIZE_MAX;
        _same_count = 0;
      } else {
        _recent_runs[_same_count++ % _recent_runs.size()] = same;
        if (_frames_drawn % 64 == 0 || same < _recent_same) _recent_same = same;
        if (_same_count >= _recent_runs.size())
          _recent_same =
              std::max(_recent_same, *std::min_element(_recent_runs.begin(), _recent_runs.end()));
      }
    }
    // Items hidden under an opaque one (a curtain) wait outside the picture of the first items
    // until they show: a page built under it is then drawn bit by bit as it is uncovered.
    const size_t still = std::min(same, _recent_same);
    const size_t keep = std::min(still, _find_hidden(base, n, screen, true, still));
    // An item that breaks the queue_redraw contract shows stale pixels for a second at most
    // (a partial frame shows the last frame outside its areas anyway), or until a moving cover
    // (a curtain, which lasts a second) no longer hides part of the picture.
    if (!partial && _prefix.valid && _frames_drawn - _prefix_frame >= kPrefixMaxFrames &&
        !_cover_moves)
      _prefix.valid = false;
    _fit_prefix(under, base, keep, partial, out);
    if (partial) {
      _render_partial(base);
    } else if (_prefix.valid || under) {
      copied = _prefix.valid ? &_prefix : under;
      first = _prefix.valid ? _prefix_sigs.size() : base;
    }
  } else {
    _whole_next = true;
    _seen.clear();
  }
  _group_at.clear();
  if (!partial) {
    if (caching) _plan_groups(first, out, canvas_xform);
    size_t from = first;
    if (caching && _draw_around_cover(copied, first, out, from)) {
      // Drawn up to the cover, around it.
    } else if (copied) {
      // Copied where no opaque item drawn over it hides it.
      _copy_uncovered(*copied, first, screen);
    } else {
      SDL_SetRenderDrawColor(r, clear.r8(), clear.g8(), clear.b8(), clear.a8());
      const SDL_Rect part = caching ? _uncovered(0, screen) : screen;
      if (part.w == out.x && part.h == out.y) {
        SDL_RenderClear(r);
      } else if (part.w > 0 && part.h > 0) {
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
        SDL_RenderFillRect(r, &part);
      }
    }
    for (size_t i = from; i < n; ++i) {
      if (!caching) {
        _draw_item(_items[_order[i].second]);
        continue;
      }
      if (!_group_at.empty() && _group_at[i] >= 0) {
        const Group& g = _groups[size_t(_group_at[i])];
        _copy_group(g, out, canvas_xform);
        i = g.end - 1;
        continue;
      }
      // What is known to lie off screen, or under an opaque item, is not drawn.
      if ((_known[i] && !_boxes[i].meets(screen)) || _hidden[i]) continue;
      _draw_tracked(i);
    }
  }
  if (caching) {
    if (_target) {
      canvas.flush();
      SDL_SetRenderTarget(r, nullptr);
      SDL_RenderSetClipRect(r, nullptr);
      SDL_RenderCopy(r, _target, nullptr, nullptr);
      canvas.begin(canvas_xform);
      _frame.valid = true;
    }
    _remember(layer_kept);
    _last_sigs.swap(_sigs);
    // A copied picture may differ from the drawing by rounding: once the chain stands still,
    // the screen is drawn whole again before any part of it is redrawn.
    _whole_next = _stats.moving_pictures > 0;
    _frame_begun = _device->frames_begun();
    _frame_device = _device->id();
    _frame_size = out;
    _frame_canvas = canvas_xform;
    _frame_clear = clear;
    _frame_layer = layer_kept > 0;
  }
  _stats.layers = int(_layers.size());
  _stats.items = int(_items.size());
  if (_present)
    _device->end_frame();
  else
    canvas.flush();
}

void CanvasDrawer::_match(size_t begin, Vector2i out) {
  const size_t n = _order.size();
  const Box whole{-1e9f, -1e9f, 1e9f, 1e9f};
  _claimed.assign(_seen.size(), 0);
  for (size_t i = 0; i < n; ++i) {
    _prev[i] = -1;
    _known[i] = 0;
    _sensitive[i] = 0;
    _ever_drawn[i] = 0;
    _boxes[i] = whole;  // what is not known may lie anywhere
    _raws[i] = {};
    _bases[i] = _screens[i];
  }
  if (_seen.empty()) return;
  const size_t mask = _seen_slots.size() - 1;
  for (size_t i = begin; i < n; ++i) {
    CanvasItem* item = _items[_order[i].second].item;
    int p = -1;
    for (size_t h = slot_of(item);; ++h) {
      const int32_t slot = _seen_slots[h & mask];
      if (slot < 0) break;
      if (_seen[size_t(slot)].item == item) {
        p = slot;
        break;
      }
    }
    if (p < 0 || _claimed[size_t(p)] || _seen[size_t(p)].in_layer) continue;
    _claimed[size_t(p)] = 1;
    _prev[i] = p;
    const Seen& s = _seen[size_t(p)];
    _ever_drawn[i] = s.drawn;
    if (!s.known) continue;
    if (s.sig == _sigs[i]) {
      _bases[i] = s.base;
      _raws[i] = s.raw;
      _boxes[i] = s.box;
      _known[i] = 1;
      _sensitive[i] = s.sensitive;
      continue;
    }
    if (s.content != _contents[i] || s.raw.empty() ||
        !_items[_order[i].second].item->draws_at_transform())
      continue;
    // Only its place changed: its drawing lands where the measured one did, moved along. Far
    // from the scale it was measured at, rounding no longer scales with it: measure again.
    const float det = s.base.x.cross(s.base.y);
    const float now = _screens[i].x.cross(_screens[i].y);
    if (std::abs(det) < 1e-6f || !(std::abs(now / det) >= 0.25f && std::abs(now / det) <= 4.f))
      continue;
    _bases[i] = s.base;
    _raws[i] = s.raw;
    _boxes[i] = _clipped(s.raw, i, out);
    _known[i] = 1;
    _sensitive[i] = s.sensitive;
  }
}

CanvasDrawer::Box CanvasDrawer::_clipped(const Box& raw, size_t i, Vector2i out) const {
  if (raw.empty()) return {};
  // The raw box under the item's transform now.
  Box b = box_under<Box>(_screens[i] * _bases[i].affine_inverse(), raw.x0, raw.y0, raw.x1, raw.y1);
  // Anti-aliased edges, glyphs put on whole pixels, rounding of the clip.
  constexpr float kPad = 2;
  b = {std::floor(b.x0) - kPad, std::floor(b.y0) - kPad, std::ceil(b.x1) + kPad,
       std::ceil(b.y1) + kPad};
  const int clip = _items[_order[i].second].clip;
  if (clip >= 0) {
    const Box& c = _clip_boxes[size_t(clip)];
    b = {std::max(b.x0, c.x0), std::max(b.y0, c.y0), std::min(b.x1, c.x1), std::min(b.y1, c.y1)};
  }
  b = {std::max(b.x0, 0.f), std::max(b.y0, 0.f), std::min(b.x1, float(out.x)),
       std::min(b.y1, float(out.y))};
  return b.empty() ? Box{} : b;
}

CanvasDrawer::Box CanvasDrawer::_opaque_box(size_t i) const {
  if (_opaque_found[i] == 0) {
    _opaque_found[i] = 1;
    const Item& it = _items[_order[i].second];
    Rect2 rect;
    const Transform2D& t = _screens[i];
    if (it.blend == BlendMode::kMix && it.modulate.a >= 1.f && !it.item->get_material() &&
        t.x.y == 0 && t.y.x == 0 && it.item->get_opaque_rect(rect)) {
      const Box b = box_under<Box>(t, rect.position.x, rect.position.y, rect.end().x, rect.end().y);
      // Only the pixels whose centres lie well inside: every renderer fills those, whichever way
      // it rounds.
      Box in{std::ceil(b.x0 - 0.25f), std::ceil(b.y0 - 0.25f), std::floor(b.x1 + 0.25f),
             std::floor(b.y1 + 0.25f)};
      if (it.clip >= 0) in = in.meet(_clip_boxes[size_t(it.clip)]);
      if (!in.empty()) {
        _opaque_boxes[i] = in;
        _opaque_found[i] = 2;
      }
    }
  }
  if (_opaque_found[i] == 1) return {};
  // Within where it is known to draw (which measuring may learn this frame): it is drawn
  // wherever it hides something.
  const Box in = _opaque_boxes[i].meet(_boxes[i]);
  return in.empty() ? Box{} : in;
}

size_t CanvasDrawer::_find_hidden(size_t begin, size_t end, const SDL_Rect& region, bool measure,
                                  size_t still) {
  _hidden.assign(_order.size(), 0);
  _cover_count = 0;
  _all_covers.clear();
  _cover_moves = false;
  if (!_occlusion) return end;
  const Box r{float(region.x), float(region.y), float(region.x + region.w),
              float(region.y + region.h)};
  const auto area = [](const Box& b) { return double(b.x1 - b.x0) * double(b.y1 - b.y0); };
  // The cover that holds `b`, -1 for none.
  const auto held = [&](const Box& b) {
    for (size_t k = 0; k < _cover_count; ++k)
      if (_covers[k].box.holds(b)) return int(k);
    return -1;
  };
  // A cover over a sixteenth of the region (a curtain, a panel) is worth measuring for; a small
  // one (a button's colour) is not. A cover that moves keeps what it hides out of
  // the picture of the first items: it shows later.
  const double large = area(r) / 16;
  double largest = 0;
  Canvas& canvas = _device->canvas();
  bool measured = false;
  size_t first = end;
  for (size_t i = end; i-- > begin;) {
    // What is not known yet lies within its clips at least.
    const int clip = _items[_order[i].second].clip;
    Box b = _boxes[i].meet(r);
    if (!_known[i] && clip >= 0) b = b.meet(_clip_boxes[size_t(clip)]);
    if (b.empty()) {
      _hidden[i] = !_known[i];  // clipped away here (a known one is not drawn anyway)
      continue;
    }
    int k = held(b);
    if (k < 0 && measure && !_known[i] && largest >= large) {
      // Where it lands decides whether it shows.
      canvas.set_measuring(true);
      _draw_tracked(i, false);
      canvas.set_measuring(false);
      ++_stats.items_measured;
      measured = true;
      b = _boxes[i].meet(r);
      if (b.empty()) continue;
      k = held(b);
    }
    if (k >= 0) {
      _hidden[i] = 1;
      if (_covers[size_t(k)].item >= still) {
        _cover_moves = true;
        if (!_ever_drawn[i]) first = i;
      }
      continue;
    }
    const Box c = _opaque_box(i).meet(r);
    if (c.empty()) continue;
    if (_all_covers.size() < kMaxCovers) _all_covers.push_back({c, i});
    largest = std::max(largest, area(c));
    if (_cover_count < _covers.size()) {
      _covers[_cover_count++] = {c, i};
      continue;
    }
    Cover* smallest = &_covers[0];
    for (Cover& k : _covers)
      if (area(k.box) < area(smallest->box)) smallest = &k;
    if (area(c) > area(smallest->box)) *smallest = {c, i};
  }
  // Measuring set the renderer's clip as it went.
  if (measured) SDL_RenderSetClipRect(_device->sdl_renderer(), nullptr);
  return first;
}

SDL_Rect CanvasDrawer::_uncovered(size_t first, const SDL_Rect& region) const {
  SDL_Rect best = region;
  const int rx1 = region.x + region.w, ry1 = region.y + region.h;
  for (size_t k = 0; k < _cover_count; ++k) {
    if (_covers[k].item < first) continue;  // in a picture copied over: not drawn again
    const Box& c = _covers[k].box;
    const bool across = c.x0 <= float(region.x) && c.x1 >= float(rx1);
    const bool down = c.y0 <= float(region.y) && c.y1 >= float(ry1);
    int x0 = region.x, y0 = region.y, x1 = rx1, y1 = ry1;
    if (across && down) return {region.x, region.y, 0, 0};
    if (across && c.y0 <= float(y0))
      y0 = int(c.y1);
    else if (across && c.y1 >= float(y1))
      y1 = int(c.y0);
    else if (down && c.x0 <= float(x0))
      x0 = int(c.x1);
    else if (down && c.x1 >= float(x1))
      x1 = int(c.x0);
    else
      continue;
    if (int64_t(x1 - x0) * (y1 - y0) < int64_t(best.w) * best.h) best = {x0, y0, x1 - x0, y1 - y0};
  }
  return best;
}

const CanvasDrawer::Cover* CanvasDrawer::_largest_cover(size_t first) const {
  const auto area = [](const Box& b) { return double(b.x1 - b.x0) * double(b.y1 - b.y0); };
  const Cover* best = nullptr;
  for (size_t k = 0; k < _cover_count; ++k) {
    const Cover& c = _covers[k];
    if (c.item >= first && (!best || area(c.box) > area(best->box))) best = &c;
  }
  return best;
}

namespace {
// The parts of `outer` around `hole` (which lies inside it): the rows above and below, then
// the two sides. Returns how many are not empty.
int bands_around(const SDL_Rect& outer, const SDL_Rect& hole, std::array<SDL_Rect, 4>& bands) {
  const int ox1 = outer.x + outer.w, oy1 = outer.y + outer.h;
  const int hx1 = hole.x + hole.w, hy1 = hole.y + hole.h;
  int n = 0;
  for (const SDL_Rect& b : {SDL_Rect{outer.x, outer.y, outer.w, hole.y - outer.y},
                            SDL_Rect{outer.x, hy1, outer.w, oy1 - hy1},
                            SDL_Rect{outer.x, hole.y, hole.x - outer.x, hole.h},
                            SDL_Rect{hx1, hole.y, ox1 - hx1, hole.h}})
    if (b.w > 0 && b.h > 0) bands[size_t(n++)] = b;
  return n;
}
}  // namespace

bool CanvasDrawer::_draw_around_cover(const Picture* under, size_t first, Vector2i out,
                                      size_t& from) {
  // Moving chains are copied as pictures in the drawing loop.
  if (!_group_at.empty()) return false;
  const Cover* cover = _largest_cover(first);
  // A small cover saves less than drawing every item it meets in pieces costs.
  const Box* b = cover ? &cover->box : nullptr;
  if (!b || double(b->x1 - b->x0) * double(b->y1 - b->y0) < double(out.x) * double(out.y) / 8)
    return false;
  // The whole pixels inside it.
  const int x0 = std::clamp(int(std::ceil(b->x0)), 0, out.x);
  const int y0 = std::clamp(int(std::ceil(b->y0)), 0, out.y);
  const SDL_Rect c{x0, y0, std::clamp(int(std::floor(b->x1)), x0, out.x) - x0,
                   std::clamp(int(std::floor(b->y1)), y0, out.y) - y0};
  const SDL_Rect screen{0, 0, out.x, out.y};
  std::array<SDL_Rect, 4> bands;
  const int count = bands_around(screen, c, bands);
  from = cover->item;
  // Where the CPU fills, each band goes to the driver once queued: its threads fill it while
  // the next band and the cover are built.
  const bool submit = _device->fills_on_cpu();
  for (int k = 0; k < count; ++k) {
    _around.assign(1, bands[size_t(k)]);
    _redraw_areas(_target, under, first, from, _around);
    if (submit) _device->submit();
  }
  _stats.around_cover = 1;
  // What lies under the later items over the whole screen again.
  _find_hidden(from, _order.size(), screen, false, _order.size());
  return true;
}

SDL_Rect CanvasDrawer::Box::pixels(Vector2i out) const {
  const int px0 = std::clamp(int(std::floor(x0)), 0, out.x);
  const int py0 = std::clamp(int(std::floor(y0)), 0, out.y);
  const int px1 = std::clamp(int(std::ceil(x1)), px0, out.x);
  const int py1 = std::clamp(int(std::ceil(y1)), py0, out.y);
  return SDL_Rect{px0, py0, px1 - px0, py1 - py0};
}

void CanvasDrawer::_add_area(std::vector<SDL_Rect>& list, const Box& box, Vector2i out) {
  if (box.empty()) return;
  const auto area = [](const SDL_Rect& a) { return int64_t(a.w) * a.h; };
  SDL_Rect add = box.pixels(out);
  if (add.w <= 0 || add.h <= 0) return;
  // An area joins another when the two together waste little; each join may allow another.
  constexpr int64_t kWaste = 64 * 64;
  for (bool joined = true; joined;) {
    joined = false;
    for (size_t k = 0; k < list.size(); ++k) {
      const SDL_Rect u = unite(list[k], add);
      if (area(u) <= area(list[k]) + area(add) + kWaste) {
        add = u;
        list.erase(list.begin() + std::ptrdiff_t(k));
        joined = true;
        break;
      }
    }
  }
  list.push_back(add);
  if (list.size() <= kMaxAreas) return;
  // Too many: join the two that waste the least together.
  size_t best_a = 0, best_b = 1;
  int64_t best = INT64_MAX;
  for (size_t a = 0; a < list.size(); ++a)
    for (size_t b = a + 1; b < list.size(); ++b) {
      const int64_t waste = area(unite(list[a], list[b])) - area(list[a]) - area(list[b]);
      if (waste < best) {
        best = waste;
        best_a = a;
        best_b = b;
      }
    }
  list[best_a] = unite(list[best_a], list[best_b]);
  list.erase(list.begin() + std::ptrdiff_t(best_b));
}

bool CanvasDrawer::_find_dirty(size_t begin, Vector2i out) {
  _dirty.clear();
  _to_measure.clear();
  const size_t n = _order.size();
  // Past this share of the screen, drawing it all costs about as much and keeps pictures fresh.
  const double limit = 0.5 * double(out.x) * double(out.y);
  const auto too_much = [&] {
    double sum = 0;
    for (const SDL_Rect& a : _dirty) sum += double(a.w) * a.h;
    return sum > limit;
  };
  int last_prev = -1;
  for (size_t i = begin; i < n; ++i) {
    const int p = _prev[i];
    const bool same = p >= 0 && _seen[size_t(p)].sig == _sigs[i];
    if (same) {
      // Drawn in another order than before (a z change): its area is drawn again.
      if (p < last_prev) _add_area(_dirty, _boxes[i], out);
      last_prev = std::max(last_prev, p);
      continue;
    }
    const auto& material = _items[_order[i].second].item->get_material();
    if (material && material->reads_screen()) return false;
    if (p >= 0) _add_area(_dirty, _seen[size_t(p)].box, out);
    if (_known[i])
      _add_area(_dirty, _boxes[i], out);
    else
      _to_measure.push_back(i);
  }
  for (size_t q = 0; q < _seen.size(); ++q)
    if (!_claimed[q] && !_seen[q].in_layer) _add_area(_dirty, _seen[q].box, out);
  if (too_much()) return false;
  if (!_to_measure.empty()) {
    Canvas& canvas = _device->canvas();
    canvas.set_measuring(true);
    for (size_t i : _to_measure) {
      _draw_tracked(i, false);
      _add_area(_dirty, _boxes[i], out);
      ++_stats.items_measured;
    }
    canvas.set_measuring(false);
    // Measuring set the renderer's clip as it went.
    SDL_RenderSetClipRect(_device->sdl_renderer(), nullptr);
    if (too_much()) return false;
  }
  return true;
}

void CanvasDrawer::_fit_prefix(const Picture* under, size_t base, size_t keep, bool partial,
                               Vector2i out) {
  const size_t n = _order.size();
  const size_t kept = _prefix_sigs.size();
  if (_prefix.valid && !(kept <= n && kept > base)) _prefix.valid = false;
  if (_prefix.valid && !std::equal(_prefix_sigs.begin(), _prefix_sigs.end(), _sigs.begin())) {
    // Some of its items changed, or others took their places (one freed, one brought to the
    // front). In a partial frame the picture is mended where they were and are, as the frame
    // is, or cut before the first change with the rest wiped off where they were: a cut is
    // taken when items took others' places or when it costs no more than the mend (items that
    // move on, as a game's tiles, then stay out of the picture). Else it is drawn again whole.
    const auto same_item = [&](size_t i) {
      return _prefix_items[i] == _items[_order[i].second].item;
    };
    bool mend = partial;
    for (size_t i = 0; mend && i < base; ++i) mend = same_item(i);
    size_t first = base;
    while (first < kept && _sigs[first] == _prefix_sigs[first] && same_item(first)) ++first;
    bool in_place = mend;
    _mend.clear();
    for (size_t i = first; in_place && i < kept; ++i) {
      if (!same_item(i)) {
        in_place = false;
        break;
      }
      if (_sigs[i] == _prefix_sigs[i]) continue;
      const int p = _prev[i];
      const auto& material = _items[_order[i].second].item->get_material();
      in_place = p >= 0 && _known[i] && !(material && material->reads_screen());
      if (!in_place) break;
      _add_area(_mend, _seen[size_t(p)].box, out);
      _add_area(_mend, _boxes[i], out);
    }
    // Mended the frame before too: what changes in it keeps changing (a note's fade), so it is
    // cut or drawn again without those items rather than mended on every frame.
    in_place = in_place && _prefix_mended + 1 != _frames_drawn;
    bool can_cut = mend && first > base;
    _cut.clear();
    for (size_t i = first; can_cut && i < kept; ++i) {
      can_cut = i < _seen.size() && _seen[i].item == _prefix_items[i] && _seen[i].known;
      if (can_cut) _add_area(_cut, _seen[i].box, out);
    }
    const auto area_of = [](const std::vector<SDL_Rect>& list) {
      double area = 0;
      for (const SDL_Rect& a : list) area += double(a.w) * a.h;
      return area;
    };
    const bool cut = can_cut && (!in_place || area_of(_cut) <= area_of(_mend));
    const std::vector<SDL_Rect>& areas = cut ? _cut : _mend;
    const size_t held = cut ? first : kept;
    if ((cut || in_place) && area_of(areas) <= 0.5 * double(out.x) * double(out.y)) {
      _redraw_areas(_prefix.texture, under, base, held, areas);
      if (!cut) _prefix_mended = _frames_drawn;
      _prefix_sigs.resize(held);
      _prefix_items.resize(held);
      std::copy(_sigs.begin(), _sigs.begin() + std::ptrdiff_t(held), _prefix_sigs.begin());
      ++_stats.prefix_redraws;
    } else {
      _prefix.valid = false;
    }
  }
  // A long run joins the picture a few hundred items a frame, so that no one frame draws a
  // whole page into it (a page the curtain uncovers, a list that filled).
  constexpr size_t kStep = 256;
  if (_prefix.valid) {
    // Items that have lately stood still after it join it, drawn over it.
    const size_t held = _prefix_sigs.size();
    keep = std::min(keep, held + kStep);
    if (keep > held && keep < n && _draw_picture(_prefix, &_prefix, held, keep, true)) {
      for (size_t i = held; i < keep; ++i) {
        _prefix_sigs.push_back(_sigs[i]);
        _prefix_items.push_back(_items[_order[i].second].item);
      }
      ++_stats.prefix_redraws;
    }
    return;
  }
  _prefix_sigs.clear();
  _prefix_items.clear();
  keep = std::min(keep, base + kStep);
  if (keep > base && keep < n && _draw_picture(_prefix, under, base, keep, true)) {
    _prefix.valid = true;
    _prefix_frame = _frames_drawn;
    for (size_t i = 0; i < keep; ++i) {
      _prefix_sigs.push_back(_sigs[i]);
      _prefix_items.push_back(_items[_order[i].second].item);
    }
    ++_stats.prefix_redraws;
  }
}

void CanvasDrawer::_redraw_areas(SDL_Texture* target, const Picture* under, size_t first,
                                 size_t end, const std::vector<SDL_Rect>& areas) {
  Canvas& canvas = _device->canvas();
  SDL_Renderer* r = _device->sdl_renderer();
  canvas.flush();
  if (target != _target) SDL_SetRenderTarget(r, target);
  const Color clear = _viewport.get_clear_color();
  // An area takes in the whole of each item that would come out otherwise if cut by it.
  const Vector2i out = _device->get_output_size();
  _grown.assign(areas.begin(), areas.end());
  for (SDL_Rect& area : _grown)
    for (bool grew = true; grew;) {
      grew = false;
      for (size_t i = first; i < end; ++i) {
        if (!_sensitive[i] || !_boxes[i].meets(area)) continue;
        const SDL_Rect grown = unite(area, _boxes[i].pixels(out));
        if (grown.x == area.x && grown.y == area.y && grown.w == area.w && grown.h == area.h)
          continue;
        area = grown;
        grew = true;
      }
    }
  for (const SDL_Rect& area : _grown) {
    canvas.flush();
    SDL_RenderSetClipRect(r, &area);
    _find_hidden(first, end, area, false, end);
    if (under) {
      _copy_around_covers(under->texture, target, first, area);
    } else {
      SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(r, clear.r8(), clear.g8(), clear.b8(), clear.a8());
      SDL_RenderFillRect(r, &area);
    }
    canvas.set_root_clip(&area);
    canvas.begin(_viewport.get_canvas_transform());
    for (size_t i = first; i < end; ++i)
      if (_boxes[i].meets(area) && !_hidden[i]) {
        _draw_item(_items[_order[i].second]);
        _ever_drawn[i] = 1;
      }
    canvas.flush();
    if (target && target == _prefix.texture) _read_back(_prefix, &area);
  }
  canvas.set_root_clip(nullptr);
  if (target != _target) SDL_SetRenderTarget(r, _target);
  SDL_RenderSetClipRect(r, nullptr);
  canvas.begin(_viewport.get_canvas_transform());
}

void CanvasDrawer::_render_partial(size_t begin) {
  const size_t n = _order.size();
  const Vector2i out = _device->get_output_size();
  // What lies under the changed items: the first items that stood still, else the layer.
  const Picture* under = begin > 0 ? &_layer : nullptr;
  size_t first = begin;
  if (_prefix.valid) {
    under = &_prefix;
    first = _prefix_sigs.size();
  }
  _redraw_areas(_target, under, first, n, _dirty);
  double share = 0;
  for (const SDL_Rect& a : _grown) share += double(a.w) * a.h;
  _stats.areas = int(_dirty.size());
  _stats.share = float(share / std::max(1.0, double(out.x) * double(out.y)));
}

void CanvasDrawer::_remember(size_t layer_end) {
  const size_t n = _order.size();
  _seen_next.clear();
  for (size_t i = 0; i < n; ++i)
    _seen_next.push_back({_items[_order[i].second].item, _sigs[i], _contents[i], _bases[i],
                          _raws[i], _boxes[i], _known[i] != 0, i < layer_end, _sensitive[i] != 0,
                          _ever_drawn[i] != 0});
  _seen.swap(_seen_next);
  size_t slots = 64;
  while (slots < 2 * _seen.size()) slots *= 2;
  _seen_slots.assign(slots, -1);
  const size_t mask = slots - 1;
  for (size_t k = 0; k < _seen.size(); ++k) {
    for (size_t h = slot_of(_seen[k].item);; ++h) {
      if (_seen_slots[h & mask] < 0) {
        _seen_slots[h & mask] = int32_t(k);
        break;
      }
    }
  }
}

void CanvasDrawer::_draw_item(const Item& it, Box* raw, bool clips, bool* sensitive) {
  Canvas& canvas = _device->canvas();
  const Transform2D& layer_xform = _layers[size_t(it.layer)].xform;
  canvas.push();
  // Clips intersect, so their order does not matter.
  if (clips)
    for (int c = it.clip; c >= 0; c = _clips[size_t(c)].parent) {
      canvas.set_transform(layer_xform * _clips[size_t(c)].xform);
      canvas.clip_rect(_clips[size_t(c)].rect);
    }
  canvas.set_transform(layer_xform * it.xform);
  canvas.set_modulate(it.modulate);
  canvas.set_blend_mode(it.blend);
  if (raw) canvas.begin_bounds();
  it.item->_draw(canvas);
  // Drawn again in a later frame, the way it is then drawn for good.
  if (canvas.take_drawn_for_now() && !canvas.is_measuring()) it.item->queue_redraw();
  if (raw) {
    const Rect2 b = canvas.end_bounds();
    *raw = Box{b.position.x, b.position.y, b.end().x, b.end().y};
    if (sensitive) *sensitive = canvas.bounds_clip_sensitive();
  }
  canvas.pop();
  if (!canvas.is_measuring()) ++_stats.items_drawn;
}

void CanvasDrawer::_draw_tracked(size_t i, bool clips) {
  Box raw;
  bool sensitive = false;
  _draw_item(_items[_order[i].second], &raw, clips, &sensitive);
  if (!_device->canvas().is_measuring()) _ever_drawn[i] = 1;
  _sensitive[i] = sensitive;
  _bases[i] = _screens[i];
  _raws[i] = raw;
  _boxes[i] = _clipped(raw, i, _device->get_output_size());
  _known[i] = 1;
}

uint64_t CanvasDrawer::_item_signature(const Item& it, bool identity, bool placement) const {
  uint64_t h = 0;
  if (identity) {
    h = mix(h, uint64_t(reinterpret_cast<uintptr_t>(it.item)));
    h = mix(h, it.item->get_draw_version());
    if (const auto& m = it.item->get_material()) h = mix(h, m->get_version());
  }
  if (!placement) return h;
  h = mix_xform(h, _layers[size_t(it.layer)].xform);
  h = mix_xform(h, it.xform);
  h = mix_color(h, it.modulate);
  h = mix(h, uint64_t(it.blend));
  for (int c = it.clip; c >= 0; c = _clips[size_t(c)].parent) {
    h = mix_xform(h, _clips[size_t(c)].xform);
    const Rect2& r = _clips[size_t(c)].rect;
    for (float f : {r.position.x, r.position.y, r.size.x, r.size.y}) h = mix_f(h, f);
  }
  return h;
}

void CanvasDrawer::_release(Picture& p) {
  if (p.texture && !p.device_alive.expired()) SDL_DestroyTexture(p.texture);
  p = {};
}

void CanvasDrawer::_drop_pictures() {
  _recent_same = SIZE_MAX;
  _same_count = 0;
  _layer.valid = false;
  _prefix.valid = false;
  _prefix_sigs.clear();
  _prefix_items.clear();
  _last_sigs.clear();
  _frame.valid = false;
  for (GroupPicture& g : _group_pictures) {
    g.picture.valid = false;
    g.seen = false;
  }
  _whole_next = true;
  // What an item drew under another theme or texture may no longer be where it draws.
  _seen.clear();
}

bool CanvasDrawer::_prepare_picture(Picture& p, Vector2i size) {
  if (p.texture && (p.device_id != _device->id() || p.device_alive.expired() || p.size != size))
    _release(p);
  if (p.texture) return true;
  p.texture = SDL_CreateTexture(_device->sdl_renderer(), _device->texture_format(),
                                SDL_TEXTUREACCESS_TARGET, size.x, size.y);
  if (!p.texture) {
    log_warning("No %dx%d picture (%s): drawing its items instead", size.x, size.y, SDL_GetError());
    return false;
  }
  p.device_id = _device->id();
  p.device_alive = _device->alive_token();
  p.size = size;
  p.valid = false;
  SDL_SetTextureBlendMode(p.texture, SDL_BLENDMODE_NONE);
  SDL_SetTextureScaleMode(p.texture, SDL_ScaleModeNearest);
  return true;
}

bool CanvasDrawer::_draw_picture(Picture& p, const Picture* under, size_t begin, size_t end,
                                 bool track) {
  if (!_prepare_picture(p, _device->get_output_size())) return false;
  SDL_Renderer* r = _device->sdl_renderer();
  Canvas& canvas = _device->canvas();
  canvas.flush();
  if (SDL_SetRenderTarget(r, p.texture) != 0) {
    log_warning("A picture of the screen cannot be drawn (%s)", SDL_GetError());
    _release(p);
    return false;
  }
  SDL_RenderSetClipRect(r, nullptr);
  if (under == &p) {
    // Drawn over what it holds.
  } else if (under) {
    _copy_rect(under->texture, p.texture, SDL_Rect{0, 0, p.size.x, p.size.y});
  } else {
    const Color clear = _viewport.get_clear_color();
    SDL_SetRenderDrawColor(r, clear.r8(), clear.g8(), clear.b8(), clear.a8());
    SDL_RenderClear(r);
  }
  canvas.begin(_viewport.get_canvas_transform());
  for (size_t i = begin; i < end; ++i) {
    if (track) {
      _draw_tracked(i);
    } else {
      _draw_item(_items[_order[i].second]);
      _ever_drawn[i] = 1;
    }
  }
  canvas.flush();
  if (_device->frame_surface()) {
    // Drawn over what it held: only where the items landed changed.
    const Vector2i out = _device->get_output_size();
    bool known = under == &p && p.pixels_known;
    SDL_Rect changed{0, 0, 0, 0};
    for (size_t i = begin; known && i < end; ++i) {
      known = _known[i];
      const SDL_Rect b = _boxes[i].pixels(out);
      if (b.w > 0 && b.h > 0) changed = changed.w > 0 ? unite(changed, b) : b;
    }
    if (!known)
      _read_back(p, nullptr);
    else if (changed.w > 0)
      _read_back(p, &changed);
  }
  SDL_SetRenderTarget(r, _target);
  // The frame's own state again (switching targets drops the clip).
  SDL_RenderSetClipRect(r, nullptr);
  canvas.begin(_viewport.get_canvas_transform());
  return true;
}

void CanvasDrawer::_copy_rect(SDL_Texture* from, SDL_Texture* to, const SDL_Rect& part) {
  // A blit waits for the drawing queued before it and copies on this thread: worth it for a
  // whole picture (a frame starting from one), not for the areas of a partial frame.
  const Vector2i out = _device->get_output_size();
  const bool whole = part.w >= out.x && part.h >= out.y;
  if (to && whole && _device->copy_between(from, to, part)) return;
  if (const Picture* p = _known_source(from, to); p && _copy_known_pixels(*p, part)) return;
  SDL_Renderer* r = _device->sdl_renderer();
  // SDL's software copy streams rows that start on 16 bytes past the caches (whatever their
  // length), and the items drawn next over them then read and write memory: the first column is
  // copied apart, so the rest goes through the cache.
  if (_device->is_software() && part.x % 4 == 0 && part.w >= 16 && part.w * part.h >= 4096) {
    const SDL_Rect column{part.x, part.y, 1, part.h}, rest{part.x + 1, part.y, part.w - 1, part.h};
    SDL_RenderCopy(r, from, &column, &column);
    SDL_RenderCopy(r, from, &rest, &rest);
    return;
  }
  SDL_RenderCopy(r, from, &part, &part);
}

const CanvasDrawer::Picture* CanvasDrawer::_known_source(SDL_Texture* from,
                                                         const SDL_Texture* to) const {
  if (to) return nullptr;
  const Picture* p = from == _prefix.texture  ? &_prefix
                     : from == _layer.texture ? &_layer
                                              : nullptr;
  return p && p->pixels_known ? p : nullptr;
}

void CanvasDrawer::_read_back(Picture& p, const SDL_Rect* part) {
  if (!_device->frame_surface()) return;
  const SDL_Rect all{0, 0, p.size.x, p.size.y};
  SDL_Rect r = all;
  if (part && (!p.pixels_known || !SDL_IntersectRect(part, &all, &r))) return;
  if (!part) p.pixels.resize(size_t(p.size.x) * size_t(p.size.y));
  const int pitch = p.size.x * 4;
  p.pixels_known = SDL_RenderReadPixels(
                       _device->sdl_renderer(), &r, SDL_PIXELFORMAT_ARGB8888,
                       p.pixels.data() + size_t(r.y) * size_t(p.size.x) + size_t(r.x), pitch) == 0;
}

bool CanvasDrawer::_copy_known_pixels(const Picture& p, const SDL_Rect& part) {
  SDL_Surface* frame = _device->frame_surface();
  SDL_Renderer* r = _device->sdl_renderer();
  if (!p.pixels_known || !frame || frame->format->format != SDL_PIXELFORMAT_ARGB8888 ||
      frame->w != p.size.x || frame->h != p.size.y || SDL_GetRenderTarget(r))
    return false;
  SDL_Rect c = part;
  if (SDL_RenderIsClipEnabled(r)) {
    SDL_Rect clip;
    SDL_RenderGetClipRect(r, &clip);
    if (!SDL_IntersectRect(&part, &clip, &c)) return true;
  }
  const SDL_Rect all{0, 0, frame->w, frame->h};
  if (!SDL_IntersectRect(&c, &all, &c)) return true;
  // What is queued lands first.
  SDL_RenderFlush(r);
  if (SDL_MUSTLOCK(frame) && SDL_LockSurface(frame) != 0) return false;
  auto* rows = static_cast<uint8_t*>(frame->pixels);
  for (int y = c.y; y < c.y + c.h; ++y)
    copy_pixels(p.pixels.data() + size_t(y) * size_t(p.size.x) + size_t(c.x),
                reinterpret_cast<uint32_t*>(rows + size_t(y) * size_t(frame->pitch)) + c.x, c.w);
  if (SDL_MUSTLOCK(frame)) SDL_UnlockSurface(frame);
  return true;
}

void CanvasDrawer::_copy_uncovered(const Picture& p, size_t first, const SDL_Rect& region) {
  // Only the clear colour lies under the picture, and the picture replaces it: copied around
  // the opaque items drawn over it (a card popping in the middle), where that pays.
  const SDL_Rect part = _uncovered(first, region);
  if (part.w > 0 && part.h > 0) _copy_around_covers(p.texture, _target, first, part);
}

namespace {
// The parts of `area` that none of `rects` (the covers, inside it; sorted here) hides, into
// `pieces`: swept in bands between the covers' top and bottom edges, and a band whose gaps are
// those of the band above it lengthens that band's pieces. Returns the pixels they hold.
template <typename Scratch>
int64_t cut_around(const SDL_Rect& area, std::vector<SDL_Rect>& rects, Scratch& s,
                   std::vector<SDL_Rect>& pieces) {
  pieces.clear();
  s.ys.clear();
  s.ys.push_back(area.y);
  s.ys.push_back(area.y + area.h);
  for (const SDL_Rect& c : rects) {
    s.ys.push_back(c.y);
    s.ys.push_back(c.y + c.h);
  }
  std::sort(s.ys.begin(), s.ys.end());
  s.ys.erase(std::unique(s.ys.begin(), s.ys.end()), s.ys.end());
  std::sort(rects.begin(), rects.end(),
            [](const SDL_Rect& a, const SDL_Rect& b) { return a.y < b.y; });
  s.active.clear();
  s.open.clear();
  s.last_gaps.clear();
  int64_t pixels = 0;
  size_t next = 0;
  const int ax1 = area.x + area.w;
  for (size_t k = 0; k + 1 < s.ys.size(); ++k) {
    const int ya = s.ys[k], yb = s.ys[k + 1];
    std::erase_if(s.active, [&](const SDL_Rect& c) { return c.y + c.h <= ya; });
    for (; next < rects.size() && rects[next].y <= ya; ++next) s.active.push_back(rects[next]);
    s.spans.clear();
    for (const SDL_Rect& c : s.active) s.spans.push_back({c.x, c.x + c.w});
    std::sort(s.spans.begin(), s.spans.end());
    s.gaps.clear();
    int x = area.x;
    for (const auto& [x0, x1] : s.spans) {
      if (x0 > x) s.gaps.push_back({x, x0});
      x = std::max(x, x1);
    }
    if (x < ax1) s.gaps.push_back({x, ax1});
    if (s.gaps == s.last_gaps) {
      for (SDL_Rect& o : s.open) o.h += yb - ya;
    } else {
      pieces.insert(pieces.end(), s.open.begin(), s.open.end());
      s.open.clear();
      for (const auto& [x0, x1] : s.gaps) s.open.push_back({x0, ya, x1 - x0, yb - ya});
      s.last_gaps.swap(s.gaps);
    }
    for (const auto& [x0, x1] : s.last_gaps) pixels += int64_t(x1 - x0) * (yb - ya);
  }
  pieces.insert(pieces.end(), s.open.begin(), s.open.end());
  return pixels;
}
}  // namespace

int64_t CanvasDrawer::_pixels_per_copy() const {
  return _device->is_software() ? 512 : 8192;
}

void CanvasDrawer::_copy_around_covers(SDL_Texture* from, SDL_Texture* to, size_t first,
                                       const SDL_Rect& area) {
  const int64_t per_copy = _pixels_per_copy();
  CoverCut& s = _cut_scratch;
  s.rects.clear();
  int64_t covered = 0;
  const int ax1 = area.x + area.w, ay1 = area.y + area.h;
  for (const Cover& c : _all_covers) {
    if (c.item < first) continue;  // in the picture copied: not drawn over it
    // Covers lie on whole pixels; the ones inside the area.
    const int x0 = std::max(area.x, int(std::ceil(c.box.x0))),
              y0 = std::max(area.y, int(std::ceil(c.box.y0)));
    const int x1 = std::min(ax1, int(std::floor(c.box.x1))),
              y1 = std::min(ay1, int(std::floor(c.box.y1)));
    if (x1 <= x0 || y1 <= y0) continue;
    s.rects.push_back({x0, y0, x1 - x0, y1 - y0});
    covered += int64_t(x1 - x0) * (y1 - y0);
  }
  if (covered > 2 * per_copy) {
    const int64_t left = cut_around(area, s.rects, s, s.pieces);
    if (left + per_copy * int64_t(s.pieces.size()) < int64_t(area.w) * area.h + per_copy) {
      // Started a pixel early, inside the area (under a cover, or copied again alike), a piece
      // SDL copies in software is not on 16 bytes and goes through the cache.
      const bool by_sdl = _device->is_software() && !_known_source(from, to);
      for (SDL_Rect piece : s.pieces) {
        if (by_sdl && piece.x % 4 == 0 && piece.x > area.x && piece.w >= 16) {
          --piece.x;
          ++piece.w;
        }
        _copy_rect(from, to, piece);
      }
      ++_stats.copies_cut;
      return;
    }
  }
  _copy_rect(from, to, area);
}

bool CanvasDrawer::_whole_costs_less(size_t begin, Vector2i out) const {
  // The picture of the first items that a whole frame would copy, as it is now.
  size_t kept = begin;
  const size_t n = _order.size();
  if (_prefix.valid && _prefix_sigs.size() > begin && _prefix_sigs.size() < n &&
      _frames_drawn - _prefix_frame < kPrefixMaxFrames &&
      std::equal(_prefix_sigs.begin(), _prefix_sigs.end(), _sigs.begin()))
    kept = _prefix_sigs.size();
  // Pixels written, plus a share for each draw: a whole frame copies that picture and draws
  // every item past it on screen; a frame in areas copies the areas, draws what meets them,
  // and then copies the picture of the frame out. Many small draws cost more than their pixels
  // say (a board of numbered tiles): the whole frame must win clearly.
  constexpr double kPerDraw = 8192;
  const auto overlap = [](const Box& b, const SDL_Rect& r) {
    const float w = std::min(b.x1, float(r.x + r.w)) - std::max(b.x0, float(r.x));
    const float h = std::min(b.y1, float(r.y + r.h)) - std::max(b.y0, float(r.y));
    return w > 0 && h > 0 ? double(w) * double(h) : 0.0;
  };
  const SDL_Rect screen{0, 0, out.x, out.y};
  const double screen_px = double(out.x) * double(out.y);
  double whole = screen_px, areas = screen_px;
  for (const SDL_Rect& a : _dirty) areas += double(a.w) * double(a.h);
  for (size_t i = kept; i < n; ++i) {
    if (!_boxes[i].meets(screen)) continue;
    whole += overlap(_boxes[i], screen) + kPerDraw;
    for (const SDL_Rect& a : _dirty)
      if (_boxes[i].meets(a)) areas += overlap(_boxes[i], a) + kPerDraw;
  }
  return whole < 0.85 * areas;
}

void CanvasDrawer::_plan_groups(size_t first, Vector2i out, const Transform2D& canvas_xform) {
  // Pictures of chains not seen for a while (a page left for another) give their memory back.
  for (GroupPicture& p : _group_pictures)
    if (p.picture.texture && _frames_drawn - p.last_frame > kGroupPictureFrames) {
      _release(p.picture);
      p.seen = false;
    }
  if (_groups.empty() || _device->is_software() || _groups_unsupported == _device->id()) return;
  const size_t n = _order.size();
  for (Group& g : _groups) {
    g.begin = SIZE_MAX;
    g.end = g.count = 0;
    g.picture = -1;
  }
  for (size_t i = 0; i < n; ++i) {
    const int gi = _items[_order[i].second].group;
    if (gi < 0) continue;
    Group& g = _groups[size_t(gi)];
    g.begin = std::min(g.begin, i);
    g.end = std::max(g.end, i + 1);
    ++g.count;
  }
  const SDL_Rect screen{0, 0, out.x, out.y};
  for (size_t gi = 0; gi < _groups.size(); ++gi) {
    Group& g = _groups[gi];
    // One unbroken run of the drawing order, not under a picture of the first items.
    if (g.count == 0 || g.end - g.begin != g.count || g.begin < first) continue;
    const Item& root = _items[size_t(g.item)];
    const Transform2D rs = canvas_xform * _layers[size_t(root.layer)].xform * root.xform;
    const Rect2 rect = root.item->get_clip_rect();
    if (rs.x.y != 0 || rs.y.x != 0 || !(rect.size.x > 0) || !(rect.size.y > 0)) continue;
    // The picture: the root's rect with a margin, in whole pixels from its whole-pixel origin.
    g.origin = {std::floor(rs.origin.x), std::floor(rs.origin.y)};
    const Box b = box_under<Box>(rs, rect.position.x, rect.position.y, rect.end().x, rect.end().y);
    constexpr int kMargin = 2;
    g.offset = {int(std::floor(b.x0 - g.origin.x)) - kMargin,
                int(std::floor(b.y0 - g.origin.y)) - kMargin};
    g.size = {int(std::ceil(b.x1 - g.origin.x)) - g.offset.x + kMargin,
              int(std::ceil(b.y1 - g.origin.y)) - g.offset.y + kMargin};
    if (g.size.x > 4 * out.x || g.size.y > 4 * out.y) continue;
    // Only chains on screen take a picture (a tab beside the screen waits its turn).
    if (!b.meets(screen)) continue;
    // What the picture depends on: every item of the chain as seen from the root's origin.
    uint64_t h = mix(mix(0x6e0b, uint64_t(g.size.x)), uint64_t(g.size.y));
    bool plain = true;
    for (size_t i = g.begin; plain && i < g.end; ++i) {
      const Item& it = _items[_order[i].second];
      const auto& material = it.item->get_material();
      plain = it.blend == BlendMode::kMix && !(material && material->reads_screen());
      h = mix(h, _contents[i]);
      h = mix_moved_xform(h, _screens[i], g.origin);
      h = mix_color(h, it.modulate);
      for (int c = it.clip; c >= g.clip_base; c = _clips[size_t(c)].parent) {
        const Clip& clip = _clips[size_t(c)];
        h = mix_moved_xform(h, canvas_xform * _layers[size_t(clip.layer)].xform * clip.xform,
                            g.origin);
        for (float f :
             {clip.rect.position.x, clip.rect.position.y, clip.rect.size.x, clip.rect.size.y})
          h = mix_f(h, f);
      }
    }
    if (!plain) continue;
    GroupPicture* p = nullptr;
    for (GroupPicture& q : _group_pictures)
      if (q.root == root.item) p = &q;
    if (!p) {
      if (_group_pictures.size() < kMaxGroupPictures) {
        p = &_group_pictures.emplace_back();
      } else {
        p = &_group_pictures.front();
        for (GroupPicture& q : _group_pictures)
          if (q.last_frame < p->last_frame) p = &q;
      }
      p->root = root.item;
      p->picture.valid = false;
      p->seen = false;
    }
    const bool moving = p->seen && p->last_origin != rs.origin;
    const bool steady = p->seen && p->last_sig == h;
    p->seen = true;
    p->last_origin = rs.origin;
    p->last_sig = h;
    p->last_frame = _frames_drawn;
    if (!moving) continue;
    // Made once the chain has stood still inside for a frame: one that changes as it moves
    // is drawn as usual.
    if (!(p->picture.valid && p->sig == h) && steady) {
      p->sig = h;
      p->picture.valid = _draw_group_picture(g, *p, canvas_xform);
      if (_groups_unsupported == _device->id()) return;
    }
    if (!p->picture.valid || p->sig != h) continue;
    g.picture = int(p - _group_pictures.data());
    if (_group_at.empty()) _group_at.assign(n, -1);
    _group_at[g.begin] = int(gi);
  }
}

bool CanvasDrawer::_draw_group_picture(const Group& g, GroupPicture& gp,
                                       const Transform2D& canvas_xform) {
  Picture& p = gp.picture;
  SDL_Renderer* r = _device->sdl_renderer();
  if (!_prepare_picture(p, g.size)) return false;
  if (SDL_SetTextureBlendMode(p.texture, premultiplied_blend()) != 0) {
    // Software renderers have no custom blending: those chains are always drawn.
    _release(p);
    _groups_unsupported = _device->id();
    return false;
  }
  Canvas& canvas = _device->canvas();
  canvas.flush();
  if (SDL_SetRenderTarget(r, p.texture) != 0) {
    _release(p);
    return false;
  }
  SDL_RenderSetClipRect(r, nullptr);
  SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
  SDL_RenderClear(r);
  Transform2D base = canvas_xform;
  base.origin -= g.origin + Vector2(float(g.offset.x), float(g.offset.y));
  canvas.begin(base);
  bool inside = true;
  for (size_t i = g.begin; i < g.end; ++i) {
    const Item& it = _items[_order[i].second];
    const Transform2D& layer_xform = _layers[size_t(it.layer)].xform;
    canvas.push();
    canvas.begin_bounds();
    // Only the clips inside the chain: those above it clip the copy.
    for (int c = it.clip; c >= g.clip_base; c = _clips[size_t(c)].parent) {
      canvas.set_transform(layer_xform * _clips[size_t(c)].xform);
      canvas.clip_rect(_clips[size_t(c)].rect);
    }
    canvas.set_transform(layer_xform * it.xform);
    canvas.set_modulate(it.modulate);
    canvas.set_blend_mode(it.blend);
    it.item->_draw(canvas);
    const Rect2 b = canvas.end_bounds();
    canvas.pop();
    // A drawing that spills out of the picture would be cut: such a chain is drawn as usual.
    if (b.size.x > 0 && b.size.y > 0 &&
        (b.position.x < 0 || b.position.y < 0 || b.end().x > float(g.size.x) ||
         b.end().y > float(g.size.y)))
      inside = false;
  }
  canvas.flush();
  SDL_SetRenderTarget(r, _target);
  SDL_RenderSetClipRect(r, nullptr);
  canvas.begin(canvas_xform);
  return inside;
}

void CanvasDrawer::_copy_group(const Group& g, Vector2i out, const Transform2D& canvas_xform) {
  const GroupPicture& gp = _group_pictures[size_t(g.picture)];
  SDL_Renderer* r = _device->sdl_renderer();
  Canvas& canvas = _device->canvas();
  canvas.flush();
  const int clip = _items[size_t(g.item)].clip;
  if (clip >= 0) {
    const SDL_Rect c = _clip_boxes[size_t(clip)].pixels(out);
    if (c.w <= 0 || c.h <= 0) return;
    SDL_RenderSetClipRect(r, &c);
  }
  const SDL_Rect dst{int(g.origin.x) + g.offset.x, int(g.origin.y) + g.offset.y, g.size.x,
                     g.size.y};
  SDL_RenderCopy(r, gp.picture.texture, nullptr, &dst);
  SDL_RenderSetClipRect(r, nullptr);
  // The canvas's own clip state knows nothing of this one.
  canvas.begin(canvas_xform);
  ++_stats.moving_pictures;
}

}  // namespace engine
