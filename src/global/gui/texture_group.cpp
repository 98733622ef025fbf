/*
 * Draws a stack of tinted layers into one rectangle and converts the stack to and from plain data.
 * Loading is forgiving: a bad entry costs only that layer, and the caller gets a group, possibly
 * empty, rather than null.
 */
#include "global/gui/texture_group.h"

#include "engine/core/log.h"
#include "engine/render/canvas.h"
#include "global/services/palettes/palette.h"

namespace app {

void TextureGroup::draw(engine::Canvas& canvas, const engine::Rect2& rect, const Palette* palette,
                        engine::Color modulate) const {
  for (const auto& layer : layers) {
    if (!layer) continue;
    const auto& texture = layer->get_texture();
    if (!texture) continue;
    // The tint and the modulate multiply per channel, so a modulate with alpha 0.5 fades each
    // layer separately and lower layers show through the upper ones.
    canvas.draw_texture_rect(texture.get(), rect, false, layer->get_tint(palette) * modulate);
  }
}

bool TextureGroup::to_data(engine::Dictionary& data) const {
  engine::Array list;
  for (const auto& layer : layers) {
    if (!layer) continue;
    // A layer with its own file is saved as a reference, so the file stays the single source of
    // its data; one without a path is written inline. Null layers are dropped, which shifts the
    // index of those after them.
    if (!layer->get_path().empty()) {
      list.push_back(layer->get_path());
      continue;
    }
    engine::Dictionary d;
    layer->to_data(d);
    list.push_back(d);
  }
  data["layers"] = list;
  return true;
}

engine::Ref<TextureGroup> TextureGroup::from_data(const engine::Dictionary& data,
                                                  const std::string& path) {
  auto group = engine::make_ref<TextureGroup>();
  const engine::Variant* list = data.find("layers");
  if (!list || list->is_null()) return group;
  if (!list->is_array()) {
    engine::log_error("Texture group %s: \"layers\" is not a list", path);
    return group;
  }
  // Counts entries, not loaded layers, so a logged index still points at the right place in the
  // data after earlier entries were skipped.
  int i = 0;
  for (const engine::Variant& entry : list->as_array()) {
    if (entry.is_dictionary()) {
      group->layers.push_back(TextureLayer::from_data(entry.as_dictionary(), path));
    } else if (entry.is_string()) {
      if (auto layer = engine::ResourceLoader::load_as<TextureLayer>(entry.as_string()))
        group->layers.push_back(std::move(layer));
      else
        engine::log_error("Texture group %s: layer %d (%s) is not a texture layer", path, i,
                          entry.as_string());
    } else {
      engine::log_error("Texture group %s: layer %d is neither a layer nor a path", path, i);
    }
    ++i;
  }
  return group;
}

void TextureGroup::register_type() {
  // Groups can name layer files by path, so the layer type is registered along with the group.
  TextureLayer::register_type();
  engine::ResourceLoader::register_type(TYPE,
                                        [](const engine::Dictionary& d, const std::string& path) {
                                          return engine::Ref<engine::Resource>(from_data(d, path));
                                        });
}

}  // namespace app
