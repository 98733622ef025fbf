#pragma once
// A small free-form key-value store in data_store.json, rewritten whole on every change.
#include <string>

#include "engine/core/node.h"
#include "engine/core/variant.h"
#include "global/autoload.h"

namespace app {

class DataStore : public engine::Node, public Autoload<DataStore> {
 public:
  static constexpr const char* PATH = "user://data_store.json";

  DataStore();
  void _ready() override;

  void set_data(const std::string& key, const engine::Variant& value);
  engine::Variant get_data(const std::string& key, const engine::Variant& fallback = {}) const;
  bool has_data(const std::string& key) const;
  void erase_data(const std::string& key);
  void clear_data();

 private:
  void _store();
  engine::Dictionary _data;
  bool _writable = true;  // false while an unusable file could not be moved aside
};

}  // namespace app
