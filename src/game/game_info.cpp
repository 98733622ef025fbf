/*
 * Turns a game description dictionary into a GameInfo and back, and works out the order in which
 * its thumbnail layers are drawn. from_data takes the name from the path and passes most fields
 * through read, which leaves the default in place when a value is missing or unfit. The layer
 * order is stored as it came and is cleaned only when get_thumbnail_layers is called, so to_data
 * writes back the numbers as they were listed.
 */
#include "game/game_info.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/io/paths.h"

namespace app {

using engine::Dictionary;
using engine::Variant;

namespace {

// Only the last dot is cut: "a/b.c.json" gives "b.c", and a file without a dot keeps its whole
// name.
std::string base_name(const std::string& path) {
  std::string file = engine::path_get_file(path);
  auto dot = file.rfind('.');
  return dot == std::string::npos ? file : file.substr(0, dot);
}

// T picks the accepted kind at compile time: string, bool, or otherwise a non-negative integer. An
// absent key or a null returns silently, so only a present value that does not fit reaches the
// log; `out` is untouched in both cases.
template <typename T>
void read(const Dictionary& d, const char* key, T& out, const std::string& path) {
  const Variant* v = d.find(key);
  if (!v || v->is_null()) return;
  if constexpr (std::is_same_v<T, std::string>) {
    if (v->is_string()) {
      out = v->as_string();
      return;
    }
  } else if constexpr (std::is_same_v<T, bool>) {
    if (v->is_bool()) {
      out = v->as_bool();
      return;
    }
  } else {
    // A negative integer falls through to the log line, so -1 for "tags" leaves 0 instead of
    // wrapping to a mask with all bits set.
    if (v->is_int() && v->as_int() >= 0) {
      out = T(v->as_int());
      return;
    }
  }
  engine::log_error("Game description %s: \"%s\" has the wrong kind of value", path, key);
}

}  // namespace

const std::string& GameInfo::get_thumbnail_layer(int layer) const {
  // The result is a reference, so the empty answer needs storage that outlives the call.
  static const std::string none;
  switch (layer) {
    case 1:
      return thumbnail_layer_1;
    case 2:
      return thumbnail_layer_2;
    case 3:
      return thumbnail_layer_3;
    case 4:
      return thumbnail_layer_4;
    case 5:
      return thumbnail_text_layer;
    case 6:
      return thumbnail_icon_layer;
    case 7:
      return thumbnail_background_layer;
    default:
      return none;
  }
}

std::vector<std::pair<int, std::string>> GameInfo::get_thumbnail_layers() const {
  // With {5, 2, 5, 9} listed, this loop keeps 5, 2 and the next appends 1, 3, 4, 6, 7, so a layer
  // appears at most once.
  std::vector<int> order;
  for (int l : thumbnail_layer_order)
    if (l >= 1 && l <= 7 && std::find(order.begin(), order.end(), l) == order.end())
      order.push_back(l);
  for (int l = 1; l <= 7; ++l)
    if (std::find(order.begin(), order.end(), l) == order.end()) order.push_back(l);
  std::vector<std::pair<int, std::string>> out;
  for (int l : order)
    if (!get_thumbnail_layer(l).empty()) out.emplace_back(l, get_thumbnail_layer(l));
  return out;
}

bool GameInfo::to_data(Dictionary& d) const {
  d["title"] = title;
  engine::Array order;
  for (int l : thumbnail_layer_order) order.push_back(l);
  d["thumbnail_layer_order"] = order;
  d["thumbnail_layer_1"] = thumbnail_layer_1;
  d["thumbnail_layer_2"] = thumbnail_layer_2;
  d["thumbnail_layer_3"] = thumbnail_layer_3;
  d["thumbnail_layer_4"] = thumbnail_layer_4;
  d["thumbnail_text_layer"] = thumbnail_text_layer;
  d["thumbnail_icon_layer"] = thumbnail_icon_layer;
  d["thumbnail_background_layer"] = thumbnail_background_layer;
  // Widened to 64 bits so that a mask with its top bit set stays positive and passes read's check
  // when loaded again.
  d["tags"] = int64_t(tags);
  d["instructions"] = instructions;
  d["landscape"] = landscape;
  d["recently_added"] = recently_added;
  d["hide_in_list"] = hide_in_list;
  d["maintenance"] = maintenance;
  return true;
}

engine::Ref<GameInfo> GameInfo::from_data(const Dictionary& d, const std::string& path) {
  auto info = engine::make_ref<GameInfo>();
  info->_name = base_name(path);
  read(d, "title", info->title, path);
  if (const Variant* order = d.find("thumbnail_layer_order"); order && order->is_array()) {
    for (const Variant& v : order->as_array())
      if (v.is_int()) info->thumbnail_layer_order.push_back(int32_t(v.as_int()));
  }
  read(d, "thumbnail_layer_1", info->thumbnail_layer_1, path);
  read(d, "thumbnail_layer_2", info->thumbnail_layer_2, path);
  read(d, "thumbnail_layer_3", info->thumbnail_layer_3, path);
  read(d, "thumbnail_layer_4", info->thumbnail_layer_4, path);
  read(d, "thumbnail_text_layer", info->thumbnail_text_layer, path);
  read(d, "thumbnail_icon_layer", info->thumbnail_icon_layer, path);
  read(d, "thumbnail_background_layer", info->thumbnail_background_layer, path);
  read(d, "tags", info->tags, path);
  read(d, "instructions", info->instructions, path);
  read(d, "landscape", info->landscape, path);
  read(d, "recently_added", info->recently_added, path);
  read(d, "hide_in_list", info->hide_in_list, path);
  read(d, "maintenance", info->maintenance, path);
  return info;
}

void GameInfo::register_type() {
  engine::ResourceLoader::register_type(TYPE, [](const Dictionary& d, const std::string& path) {
    return engine::Ref<engine::Resource>(from_data(d, path));
  });
}

}  // namespace app
