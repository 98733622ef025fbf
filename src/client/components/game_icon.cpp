#include "client/components/game_icon.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/io/paths.h"
#include "engine/render/canvas.h"
#include "engine/render/draw_cache.h"
#include "engine/render/image.h"
#include "engine/render/texture.h"
#include "engine/ui/layout.h"
#include "global/gui/layer_composite.h"
#include "global/services/palettes/palette.h"

namespace app {

namespace {

// A layer of an icon: drawn by the icon's composite while the caches are on.
class IconLayer : public engine::TextureRect {
 public:
  using TextureRect::TextureRect;
  void _draw(engine::Canvas& canvas) override {
    if (!engine::is_draw_cache_enabled()) TextureRect::_draw(canvas);
  }
};

// Composites shared by every icon of the same game, colours and size, kept while unused for
// the next visit of home (it rebuilds its tiles) until there are more than a home's worth.
CompositeCache& pictures() {
  static CompositeCache p(48);
  return p;
}

}  // namespace

GameIcon::GameIcon(std::string name) : Control(std::move(name)) {
  set_mouse_filter(kMouseFilterIgnore);
  const Palette defaults;
  for (int i = 0; i < LAYER_COUNT; ++i) {
    auto* layer = add_new_child<IconLayer>("Layer" + std::to_string(i + 1));
    layer->set_anchors_and_offsets_preset(engine::LayoutPreset::kFullRect);
    layer->set_stretch_mode(engine::StretchMode::kKeepAspectCentered);
    layer->set_ignore_texture_size(true);
    layer->set_mouse_filter(kMouseFilterIgnore);
    layer->set_self_modulate(defaults.get_color(i));
    layers[size_t(i)] = layer;
  }
}

engine::TextureRect* GameIcon::get_layer(int number) const {
  return number >= 1 && number <= LAYER_COUNT ? layers[size_t(number - 1)] : nullptr;
}

void GameIcon::set_game_info(engine::Ref<GameInfo> info) {
  _game_info = std::move(info);
  if (is_node_ready()) _show_game();
}

void GameIcon::apply_palette(const engine::Ref<Palette>& palette) {
  if (!palette) return;
  // Layer n takes colour index n - 1: the accents, then text, icon and background.
  for (int i = 0; i < LAYER_COUNT; ++i)
    if (layers[size_t(i)]) layers[size_t(i)]->set_self_modulate(palette->get_color(i));
  queue_redraw();
}

void GameIcon::_ready() {
  Control::_ready();
  _show_game();
}

void GameIcon::_show_game() {
  for (auto* layer : layers)
    if (layer) layer->set_texture(nullptr);
  if (!_game_info) {
    engine::log_error("GameIcon is not set up.");
    return;
  }
  for (int n = 1; n <= LAYER_COUNT; ++n) {
    engine::TextureRect* layer = get_layer(n);
    const std::string& path = _game_info->get_thumbnail_layer(n);
    if (!layer || path.empty()) continue;
    layer->set_texture(engine::TextureCache::get(engine::globalize_path(path)));
  }
  queue_redraw();
  // The order waits a frame, as the layout of a freshly made icon settles first.
  engine::SceneTree* tree = get_tree();
  if (!tree) return;
  if (_order_wait) tree->process_frame.disconnect(_order_wait);
  _order_wait = tree->process_frame.connect(
      this,
      [this] {
        _order_wait = 0;
        _order_layers();
      },
      engine::kConnectOneShot);
}

void GameIcon::_draw(engine::Canvas& canvas) {
  if (!engine::is_draw_cache_enabled() || !_game_info) return;
  const engine::Vector2 size = get_size();
  const float scale = canvas.get_pixel_scale();
  const engine::Vector2i pixels{int(std::lround(size.x * scale)), int(std::lround(size.y * scale))};
  if (pixels.x <= 0 || pixels.y <= 0 || pixels.x > 4096 || pixels.y > 4096) return;
  // What the picture is made of: the size, and each layer's picture and tint in drawing order.
  uint64_t key = hash_mix(hash_mix(0, uint64_t(pixels.x)), uint64_t(pixels.y));
  for (const auto& child : children()) {
    auto* layer = dynamic_cast<engine::TextureRect*>(child.get());
    if (!layer || !layer->is_visible() || !layer->get_texture()) continue;
    key = hash_mix(key, uint64_t(reinterpret_cast<uintptr_t>(layer->get_texture().get())));
    key = hash_mix_color(key, layer->get_modulate() * layer->get_self_modulate());
  }
  if (!_picture || key != _picture_key) {
    _picture = pictures().find(key);
    if (!_picture) {
      _picture = _compose(pixels);
      std::vector<engine::Ref<engine::Texture>> sources;
      for (const auto& child : children())
        if (auto* layer = dynamic_cast<engine::TextureRect*>(child.get()))
          if (layer->get_texture()) sources.push_back(layer->get_texture());
      pictures().put(key, _picture, std::move(sources));
    }
    _picture_key = key;
  }
  if (_picture)
    canvas.draw_texture_rect(
        _picture.get(),
        engine::Rect2({}, engine::Vector2(float(pixels.x), float(pixels.y)) / scale));
}

engine::Ref<engine::Texture> GameIcon::_compose(engine::Vector2i pixels) const {
  const engine::Vector2 size = get_size();
  const float kx = float(pixels.x) / size.x, ky = float(pixels.y) / size.y;
  LayerComposite composite(pixels);
  for (const auto& child : children()) {
    auto* layer = dynamic_cast<engine::TextureRect*>(child.get());
    if (!layer || !layer->is_visible() || !layer->get_texture()) continue;
    const auto slot = std::find(layers.begin(), layers.end(), layer);
    if (slot == layers.end()) continue;
    const std::string& path = _game_info->get_thumbnail_layer(int(slot - layers.begin()) + 1);
    const engine::Texture& texture = *layer->get_texture();
    const engine::layout::TextureDraw d = engine::layout::texture_draw(
        engine::StretchMode::kKeepAspectCentered, size, texture.get_size());
    const int x0 = int(std::lround(d.dest.position.x * kx));
    const int y0 = int(std::lround(d.dest.position.y * ky));
    const int w = int(std::lround(d.dest.size.x * kx)), h = int(std::lround(d.dest.size.y * ky));
    if (w <= 0 || h <= 0) continue;
    composite.add(*LayerComposite::rasterise(path, texture, w, h), {x0, y0},
                  layer->get_modulate() * layer->get_self_modulate());
  }
  return composite.to_texture();
}

void GameIcon::_order_layers() {
  if (!_game_info) return;
  // The i-th entry becomes the i-th child: the first is drawn first, at the back.
  int index = 0;
  for (int32_t number : _game_info->thumbnail_layer_order) {
    engine::TextureRect* layer = get_layer(number);
    if (!layer || layer->get_parent() != this) continue;
    if (layer->get_index() < index) continue;  // listed twice: keep its first place
    move_child(layer, index++);
  }
  queue_redraw();
}

}  // namespace app
