#include "client/components/game_icon.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/io/paths.h"
#include "engine/render/canvas.h"
#include "engine/render/draw_cache.h"
#include "engine/render/image.h"
#include "engine/render/texture.h"
#include "engine/scene2d/viewport.h"
#include "engine/ui/layout.h"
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

uint64_t mix(uint64_t h, uint64_t v) {
  return h ^ (v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2));
}
uint64_t mix_color(uint64_t h, const engine::Color& c) {
  for (float f : {c.r, c.g, c.b, c.a}) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof(bits));
    h = mix(h, bits);
  }
  return h;
}

// Composites shared by every icon of the same game, colours and size, kept while unused for
// the next visit of home (it rebuilds its tiles) until there are more than a home's worth.
constexpr size_t kKeptPictures = 48;
std::unordered_map<uint64_t, engine::Ref<engine::Texture>>& pictures() {
  static std::unordered_map<uint64_t, engine::Ref<engine::Texture>> p;
  return p;
}

bool is_svg(const std::string& path) {
  return path.size() >= 4 && path.compare(path.size() - 4, 4, ".svg") == 0;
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
  // Off the screen (a tab the pager does not show) nothing is composed: a palette change would
  // otherwise make the picture of every icon of every tab again. Moving into view redraws it.
  if (engine::Viewport* viewport = engine::Viewport::of(get_tree()))
    if (!viewport->get_visible_rect().intersects(get_screen_rect())) return;
  // What the picture is made of: the size, and each layer's picture and tint in drawing order.
  uint64_t key = mix(mix(0, uint64_t(pixels.x)), uint64_t(pixels.y));
  for (const auto& child : children()) {
    auto* layer = dynamic_cast<engine::TextureRect*>(child.get());
    if (!layer || !layer->is_visible() || !layer->get_texture()) continue;
    key = mix(key, uint64_t(reinterpret_cast<uintptr_t>(layer->get_texture().get())));
    key = mix_color(key, layer->get_modulate() * layer->get_self_modulate());
  }
  if (!_picture || key != _picture_key) {
    auto& shared = pictures();
    auto it = shared.find(key);
    if (it != shared.end()) {
      _picture = it->second;
    } else {
      _picture = nullptr;  // this icon's old picture may go now
      if (shared.size() >= kKeptPictures)
        std::erase_if(shared, [](const auto& e) { return e.second.use_count() == 1; });
      _picture = _compose(pixels);
      if (_picture) shared.emplace(key, _picture);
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
  // Premultiplied colour and alpha, so stacking here and then drawing once over the tile
  // gives what drawing each layer over the tile gives.
  std::vector<float> acc(size_t(pixels.x) * size_t(pixels.y) * 4, 0.0f);
  bool any = false;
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
    engine::Image pic;
    if (is_svg(path)) pic = engine::Image::load_svg(engine::globalize_path(path), w, h);
    if (pic.get_width() != w || pic.get_height() != h) pic = texture.get_image().resized(w, h);
    if (pic.is_empty()) continue;
    any = true;
    const engine::Color tint = layer->get_modulate() * layer->get_self_modulate();
    for (int y = 0; y < h; ++y) {
      const int py = y0 + y;
      if (py < 0 || py >= pixels.y) continue;
      for (int x = 0; x < w; ++x) {
        const int px = x0 + x;
        if (px < 0 || px >= pixels.x) continue;
        const uint8_t* s = pic.pixel_ptr(x, y);
        const float a = float(s[3]) / 255.0f * tint.a;
        if (a <= 0) continue;
        float* o = &acc[(size_t(py) * size_t(pixels.x) + size_t(px)) * 4];
        const float keep = 1 - a;
        o[0] = float(s[0]) / 255.0f * tint.r * a + o[0] * keep;
        o[1] = float(s[1]) / 255.0f * tint.g * a + o[1] * keep;
        o[2] = float(s[2]) / 255.0f * tint.b * a + o[2] * keep;
        o[3] = a + o[3] * keep;
      }
    }
  }
  if (!any) return nullptr;
  engine::Image out(pixels.x, pixels.y);
  uint8_t* dst = out.data().data();
  auto to8 = [](float v) { return uint8_t(std::clamp(int(v * 255.0f + 0.5f), 0, 255)); };
  for (size_t i = 0; i < acc.size(); i += 4) {
    const float a = acc[i + 3];
    if (a <= 0) continue;
    dst[i] = to8(acc[i] / a);
    dst[i + 1] = to8(acc[i + 1] / a);
    dst[i + 2] = to8(acc[i + 2] / a);
    dst[i + 3] = to8(a);
  }
  return engine::Texture::create(std::move(out));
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
