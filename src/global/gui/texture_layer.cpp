/*
 * Pairs a picture with a palette colour index, resolving both late: the picture is loaded from its
 * path on first request, and the tint is looked up at each call, so a different palette needs no
 * change to the layer. The data form accepts a colour as index or name but is written with the
 * index.
 */
#include "global/gui/texture_layer.h"

#include <array>

#include "engine/core/log.h"
#include "engine/io/paths.h"
#include "global/services/palettes/palette.h"

namespace app {

namespace {

constexpr std::array<std::pair<std::string_view, int>, 8> kNames{{
    {"Default", TextureLayer::DEFAULT},
    {"Pink", TextureLayer::PINK},
    {"Yellow", TextureLayer::YELLOW},
    {"Cyan", TextureLayer::CYAN},
    {"Blue", TextureLayer::BLUE},
    {"Text", TextureLayer::TEXT},
    {"Icon", TextureLayer::ICON},
    {"Background", TextureLayer::BACKGROUND},
}};

}  // namespace

// A picture handed in counts as already loaded, so even a null one is not replaced from
// texture_path.
TextureLayer::TextureLayer(engine::Ref<engine::Texture> texture, int color)
    : color(color), _texture(std::move(texture)), _load_tried(true) {}

const engine::Ref<engine::Texture>& TextureLayer::get_texture() const {
  // One attempt only: the flag is set before loading, so a missing file is not looked up again at
  // every draw. An empty path does not use up the attempt, so a path filled in later still loads.
  if (!_texture && !_load_tried && !texture_path.empty()) {
    _load_tried = true;
    _texture = engine::TextureCache::get(engine::globalize_path(texture_path));
  }
  return _texture;
}

void TextureLayer::set_texture(engine::Ref<engine::Texture> texture) {
  _texture = std::move(texture);
  _load_tried = true;
}

engine::Color TextureLayer::get_tint(const Palette* palette) const {
  return palette ? palette->get_color(color) : engine::colors::kWhite;
}

// Names match exactly, including case: "pink" gives the fallback.
int TextureLayer::tint_from_name(std::string_view name, int fallback) {
  for (const auto& [n, v] : kNames)
    if (n == name) return v;
  return fallback;
}

bool TextureLayer::to_data(engine::Dictionary& data) const {
  // Only the path is stored; a picture set directly is not part of the data.
  data["texture"] = texture_path;
  data["color"] = int64_t(color);
  return true;
}

engine::Ref<TextureLayer> TextureLayer::from_data(const engine::Dictionary& data,
                                                  const std::string& path) {
  auto layer = engine::make_ref<TextureLayer>();
  if (const engine::Variant* t = data.find("texture"); t && !t->is_null()) {
    if (t->is_string())
      layer->texture_path = t->as_string();
    else
      engine::log_error("Texture layer %s: \"texture\" is not a path", path);
  }
  if (const engine::Variant* c = data.find("color"); c && !c->is_null()) {
    if (c->is_int()) {
      layer->color = int(c->as_int());
    } else if (c->is_string()) {
      // DEFAULT itself could not signal failure, since the name "Default" legitimately returns it;
      // the value one below stands for not found. An unknown name is logged and the layer keeps
      // its initial colour.
      const int v = tint_from_name(c->as_string_ref(), DEFAULT - 1);
      if (v == DEFAULT - 1)
        engine::log_error("Texture layer %s: unknown colour \"%s\"", path, c->as_string_ref());
      else
        layer->color = v;
    } else {
      engine::log_error("Texture layer %s: \"color\" is neither an index nor a name", path);
    }
  }
  return layer;
}

void TextureLayer::register_type() {
  engine::ResourceLoader::register_type(TYPE,
                                        [](const engine::Dictionary& d, const std::string& path) {
                                          return engine::Ref<engine::Resource>(from_data(d, path));
                                        });
}

}  // namespace app
