#pragma once
// The shipped description of one game (data/game/<name>/<name>.json). Its name is the file's
// base name: the game's identifier for records, saves, settings and events.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/variant.h"
#include "engine/io/resource_loader.h"

namespace app {

class GameInfo : public engine::Resource {
 public:
  static constexpr const char* TYPE = "GameInfo";

  std::string title;
  // Thumbnail layers, back to front: 1-4 colour layers, 5 text, 6 icon, 7 background.
  std::vector<int32_t> thumbnail_layer_order;
  std::string thumbnail_layer_1, thumbnail_layer_2, thumbnail_layer_3, thumbnail_layer_4;
  std::string thumbnail_text_layer, thumbnail_icon_layer, thumbnail_background_layer;
  uint32_t tags = 0;
  std::string instructions;
  bool landscape = false;
  bool recently_added = false;
  bool hide_in_list = false;
  bool maintenance = false;

  // Set by the catalogue from the user's file.
  bool favourite = false;
  bool show_instructions = true;

  const std::string& get_name() const { return _name; }
  void set_name(std::string name) { _name = std::move(name); }

  // The thumbnail layer paths (res://) in drawing order, as (layer number, path), empty paths
  // skipped. Listed layers come first in their order, then the rest in layout order 1..7.
  std::vector<std::pair<int, std::string>> get_thumbnail_layers() const;
  const std::string& get_thumbnail_layer(int layer) const;

  std::string get_resource_type() const override { return TYPE; }
  bool to_data(engine::Dictionary& data) const override;
  // Reads the known fields; wrong kinds keep their defaults and are logged.
  static engine::Ref<GameInfo> from_data(const engine::Dictionary& data, const std::string& path);
  static void register_type();

 private:
  std::string _name;
};

}  // namespace app
