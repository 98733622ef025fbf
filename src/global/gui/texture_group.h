#pragma once
// A picture made of palette-tinted layers (card faces and backs, note skins): the layers are
// drawn first to last, each over the one before.
//
// Data form: {"type": "TextureGroup", "layers": [...]} where each entry is a layer's own
// object ({"texture": ..., "color": ...}) or the path of a TextureLayer file.
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/io/resource_loader.h"
#include "global/gui/texture_layer.h"

namespace engine {
class Canvas;
}

namespace app {

class Palette;

class TextureGroup : public engine::Resource {
 public:
  static constexpr const char* TYPE = "TextureGroup";

  std::vector<engine::Ref<TextureLayer>> layers;

  // Draws every layer into `rect`, each tinted by `palette` (untinted without one), times
  // `modulate`. Layers without a picture are skipped.
  void draw(engine::Canvas& canvas, const engine::Rect2& rect, const Palette* palette,
            engine::Color modulate = engine::colors::kWhite) const;

  std::string get_resource_type() const override { return TYPE; }
  bool to_data(engine::Dictionary& data) const override;
  // Entries that are neither a layer object nor a loadable layer file are logged and skipped.
  static engine::Ref<TextureGroup> from_data(const engine::Dictionary& data,
                                             const std::string& path);
  // Registers "TextureGroup" and "TextureLayer".
  static void register_type();
};

}  // namespace app
