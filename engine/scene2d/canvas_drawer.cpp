#include "engine/scene2d/canvas_drawer.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>

#include "engine/core/log.h"
#include "engine/render/canvas.h"
#include "engine/render/draw_cache.h"
#include "engine/render/material.h"
#include "engine/render/render_device.h"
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

void mark_if_drawn(Node* n) {
  if (dynamic_cast<CanvasItem*>(n) || dynamic_cast<CanvasLayer*>(n)) mark_canvas_dirty();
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
}

CanvasDrawer::~CanvasDrawer() {
  _release(_layer);
  _release(_prefix);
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
  return _drawn_generation != get_canvas_generation();
}

void CanvasDrawer::invalidate_all() {
  // The static layer's picture stays: it is redrawn when its items change.
  _prefix.valid = false;
  _prefix_sigs.clear();
  _last_sigs.clear();
  _recent_same = SIZE_MAX;
  _same_count = 0;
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
  _seq = 0;
  _layers.push_back({0, _seq++, _viewport.get_world_transform(), false, 0});  // the default canvas
  if (Node* root = _tree.get_root()) _visit_children(root, 0, Chain{}, false);
}

void CanvasDrawer::_visit_children(Node* node, int layer, const Chain& chain, bool hidden) {
  for (const auto& owned : node->children()) {
    Node* n = owned.get();
    if (auto* l = dynamic_cast<CanvasLayer*>(n)) {
      // A layer does not depend on the items above it, only on its own visibility.
      if (!l->is_visible()) continue;
      const int index = int(_layers.size());
      _layers.push_back({l->get_layer(), _seq++, l->get_transform(), l->is_static(),
                         l->is_static() ? l->get_content_key() : 0});
      _visit_children(n, index, Chain{}, false);
      continue;
    }
    auto* item = dynamic_cast<CanvasItem*>(n);
    if (!item) {
      // A plain node starts new chains below it.
      _visit_children(n, layer, Chain{}, false);
      continue;
    }
    Chain next;
    next.linked = true;
    if (chain.linked) {
      next.xform = chain.xform * item->get_transform();
      next.modulate = chain.modulate * item->get_modulate();
      next.z = item->is_z_relative() ? chain.z + item->get_z_index() : item->get_z_index();
      next.clip = chain.clip;
    } else {
      next.xform = item->get_transform();
      next.modulate = item->get_modulate();
      next.z = item->get_z_index();
      next.clip = -1;
    }
    next.z = std::clamp(next.z, CanvasItem::kZMin, CanvasItem::kZMax);
    const bool shown = !hidden && item->is_visible();
    if (shown) {
      _items.push_back({item, next.xform, next.modulate * item->get_self_modulate(), layer, next.z,
                        next.clip, _seq++, item->get_blend_mode()});
      if (item->is_clipping_children()) {
        _clips.push_back({next.xform, item->get_clip_rect(), next.clip});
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
  canvas.set_base_transform(_viewport.get_canvas_transform());
  const size_t n = _order.size();
  const bool caching = is_draw_cache_enabled();
  const uint64_t reset = get_canvas_reset_generation() ^ (Texture::get_content_generation() << 32);
  if (!caching || caching != _cache_was_enabled || reset != _reset_generation) {
    _drop_pictures();
    _reset_generation = reset;
  }
  // An item that breaks the queue_redraw contract shows stale pixels for a second at most.
  if (_prefix.valid && _frames_drawn - _prefix_frame >= kPrefixMaxFrames) _prefix.valid = false;
  _cache_was_enabled = caching;
  size_t first = 0;
  if (caching) {
    _sigs.resize(n);
    if (_prefix_sigs.capacity() < n) _prefix_sigs.reserve(n);
    for (size_t i = 0; i < n; ++i) _sigs[i] = _item_signature(_items[_order[i].second]);
    // The bottom layer's items come first; nothing but the clear colour lies under them.
    size_t layer_end = 0;
    if (n > 0 && _layers[size_t(_items[_order[0].second].layer)].is_static) {
      const int layer = _items[_order[0].second].layer;
      while (layer_end < n && _items[_order[layer_end].second].layer == layer) ++layer_end;
    }
    uint64_t layer_sig = mix_xform(0x51ed, _viewport.get_canvas_transform());
    layer_sig = mix_color(layer_sig, _viewport.get_clear_color());
    if (layer_end > 0) {
      // A layer that names its content keeps its picture across instances of itself (a
      // page's backdrop made again on every visit).
      const uint64_t key = _layers[size_t(_items[_order[0].second].layer)].content_key;
      layer_sig = mix(layer_sig, key);
      for (size_t i = 0; i < layer_end; ++i)
        layer_sig =
            mix(layer_sig, key ? _item_signature(_items[_order[i].second], false) : _sigs[i]);
      if (_layer.valid && layer_sig != _layer_signature) _layer.valid = false;
    }
    if (layer_end > 0 && !_layer.valid) {
      _layer.valid = _draw_picture(_layer, nullptr, 0, layer_end);
      _layer_signature = layer_sig;
      _prefix.valid = false;
      if (_layer.valid) ++_stats.layer_redraws;
    }
    const Picture* under = _layer.valid && layer_end > 0 ? &_layer : nullptr;
    const size_t base = under ? layer_end : 0;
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
    const size_t keep = std::min(same, _recent_same);
    // A picture of fewer items than have lately stayed the same is drawn again, longer.
    if (_prefix.valid &&
        !(_prefix_sigs.size() <= n && _prefix_sigs.size() > base && _prefix_sigs.size() >= keep &&
          std::equal(_prefix_sigs.begin(), _prefix_sigs.end(), _sigs.begin())))
      _prefix.valid = false;
    if (!_prefix.valid && keep > base && keep < n && _draw_picture(_prefix, under, base, keep)) {
      _prefix.valid = true;
      _prefix_frame = _frames_drawn;
      _prefix_sigs.assign(_sigs.begin(), _sigs.begin() + std::ptrdiff_t(keep));
      ++_stats.prefix_redraws;
    }
    if (_prefix.valid) {
      _copy_picture(_prefix);
      first = _prefix_sigs.size();
    } else if (under) {
      _copy_picture(*under);
      first = base;
    }
    _last_sigs.swap(_sigs);
  }
  if (first == 0) {
    const Color clear = _viewport.get_clear_color();
    SDL_Renderer* r = _device->sdl_renderer();
    SDL_SetRenderDrawColor(r, clear.r8(), clear.g8(), clear.b8(), clear.a8());
    SDL_RenderClear(r);
  }
  for (size_t i = first; i < n; ++i) _draw_item(_items[_order[i].second]);
  _stats.layers = int(_layers.size());
  _stats.items = int(_items.size());
  if (_present)
    _device->end_frame();
  else
    canvas.flush();
}

void CanvasDrawer::_draw_item(const Item& it) {
  Canvas& canvas = _device->canvas();
  const Transform2D& layer_xform = _layers[size_t(it.layer)].xform;
  canvas.push();
  // Clips intersect, so their order does not matter.
  for (int c = it.clip; c >= 0; c = _clips[size_t(c)].parent) {
    canvas.set_transform(layer_xform * _clips[size_t(c)].xform);
    canvas.clip_rect(_clips[size_t(c)].rect);
  }
  canvas.set_transform(layer_xform * it.xform);
  canvas.set_modulate(it.modulate);
  canvas.set_blend_mode(it.blend);
  it.item->_draw(canvas);
  canvas.pop();
  ++_stats.items_drawn;
}

uint64_t CanvasDrawer::_item_signature(const Item& it, bool identity) const {
  uint64_t h = 0;
  if (identity) {
    h = mix(h, uint64_t(reinterpret_cast<uintptr_t>(it.item)));
    h = mix(h, it.item->get_draw_version());
    if (const auto& m = it.item->get_material()) h = mix(h, m->get_version());
  }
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
  _last_sigs.clear();
}

bool CanvasDrawer::_prepare_picture(Picture& p) {
  const Vector2i size = _device->get_output_size();
  if (p.texture && (p.device_id != _device->id() || p.device_alive.expired() || p.size != size))
    _release(p);
  if (p.texture) return true;
  p.texture = SDL_CreateTexture(_device->sdl_renderer(), _device->texture_format(),
                                SDL_TEXTUREACCESS_TARGET, size.x, size.y);
  if (!p.texture) {
    log_warning("No picture of the screen (%s): drawing every item", SDL_GetError());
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

bool CanvasDrawer::_draw_picture(Picture& p, const Picture* under, size_t begin, size_t end) {
  if (!_prepare_picture(p)) return false;
  SDL_Renderer* r = _device->sdl_renderer();
  Canvas& canvas = _device->canvas();
  canvas.flush();
  if (SDL_SetRenderTarget(r, p.texture) != 0) {
    log_warning("A picture of the screen cannot be drawn (%s)", SDL_GetError());
    _release(p);
    return false;
  }
  SDL_RenderSetClipRect(r, nullptr);
  if (under) {
    SDL_RenderCopy(r, under->texture, nullptr, nullptr);
  } else {
    const Color clear = _viewport.get_clear_color();
    SDL_SetRenderDrawColor(r, clear.r8(), clear.g8(), clear.b8(), clear.a8());
    SDL_RenderClear(r);
  }
  canvas.begin(_viewport.get_canvas_transform());
  for (size_t i = begin; i < end; ++i) _draw_item(_items[_order[i].second]);
  canvas.flush();
  SDL_SetRenderTarget(r, nullptr);
  // The frame's own state again (switching targets drops the clip).
  SDL_RenderSetClipRect(r, nullptr);
  canvas.begin(_viewport.get_canvas_transform());
  return true;
}

void CanvasDrawer::_copy_picture(const Picture& p) {
  // Only the clear colour lies under the picture, and the picture replaces it.
  SDL_RenderCopy(_device->sdl_renderer(), p.texture, nullptr, nullptr);
}

}  // namespace engine
