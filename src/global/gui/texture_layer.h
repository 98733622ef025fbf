#pragma once
// One layer of a layered picture: a (white) texture and the palette slot that tints it. The
// slot values are the palette's colour indices; -1 (and any value outside 0 to 6) draws the
// layer untinted, in white.
//
// Data form: {"type": "TextureLayer", "texture": "res://...svg", "color": 2} where "color" is
// the index or its name ("Default", "Pink", "Yellow", "Cyan", "Blue", "Text", "Icon",
// "Background").
#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/core/variant.h"
#include "engine/io/resource_loader.h"
#include "engine/render/texture.h"

namespace app {

class Palette;

class TextureLayer : public engine::Resource {
 public:
  static constexpr const char* TYPE = "TextureLayer";

  enum Tint : int {
    DEFAULT = -1,
    PINK = 0,
    YELLOW = 1,
    CYAN = 2,
    BLUE = 3,
    TEXT = 4,
    ICON = 5,
    BACKGROUND = 6,
  };

  TextureLayer() = default;
  TextureLayer(engine::Ref<engine::Texture> texture, int color);

  // The picture's path (res://); loaded on first use unless a texture was set in code.
  std::string texture_path;
  // A palette colour index (Tint), -1 for none.
  int color = DEFAULT;

  // The picture: the one set, else the one at texture_path (null when it does not load).
  const engine::Ref<engine::Texture>& get_texture() const;
  void set_texture(engine::Ref<engine::Texture> texture);

  // The layer's tint in `palette`: its colour of the index, white for -1 or any other value,
  // and white without a palette.
  engine::Color get_tint(const Palette* palette) const;

  // The value of a slot name, or `fallback` for an unknown name.
  static int tint_from_name(std::string_view name, int fallback = DEFAULT);

  std::string get_resource_type() const override { return TYPE; }
  bool to_data(engine::Dictionary& data) const override;
  // Reads "texture" and "color"; wrong kinds and unknown names keep the defaults and are logged.
  static engine::Ref<TextureLayer> from_data(const engine::Dictionary& data,
                                             const std::string& path);
  static void register_type();

 private:
  mutable engine::Ref<engine::Texture> _texture;
  mutable bool _load_tried = false;
};

}  // namespace app
