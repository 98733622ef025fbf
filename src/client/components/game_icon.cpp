#include "client/components/game_icon.h"

#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/io/paths.h"
#include "engine/render/texture.h"
#include "global/services/palettes/palette.h"

namespace app {

GameIcon::GameIcon(std::string name) : Control(std::move(name)) {
  set_mouse_filter(kMouseFilterIgnore);
  const Palette defaults;
  for (int i = 0; i < LAYER_COUNT; ++i) {
    auto* layer = add_new_child<engine::TextureRect>("Layer" + std::to_string(i + 1));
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
}

}  // namespace app
