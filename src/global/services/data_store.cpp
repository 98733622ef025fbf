/*
 * Keeps the data in a dictionary that is read from disk in _ready() and answers lookups from
 * memory. Each change writes the whole dictionary back, so changes belong after _ready(): an
 * earlier one would save a still empty store over the file.
 */
#include "global/services/data_store.h"

#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/io/file_access.h"
#include "engine/io/user_file.h"

namespace app {

DataStore::DataStore() : Node("DataStore") {}

void DataStore::_ready() {
  // An unusable file is logged and moved aside; the store starts empty.
  _writable = engine::user_file_writable(
      engine::load_user_json_object(PATH, "Failed to load data store", _data));
}

void DataStore::set_data(const std::string& key, const engine::Variant& value) {
  _data[key] = value;
  _store();
}

engine::Variant DataStore::get_data(const std::string& key, const engine::Variant& fallback) const {
  return _data.get(key, fallback);
}

bool DataStore::has_data(const std::string& key) const {
  return _data.has(key);
}

void DataStore::erase_data(const std::string& key) {
  _data.erase(key);
  _store();
}

void DataStore::clear_data() {
  _data.clear();
  _store();
}

void DataStore::_store() {
  // The change still holds in memory for this run; the file that could not be moved aside is left
  // as it is.
  if (!_writable) {
    engine::log_error("The data store is not saved to %s", PATH);
    return;
  }
  if (engine::write_file_atomic(PATH, engine::to_json_text(_data)) != engine::Error::kOk)
    engine::log_error("Failed to save data store at %s", PATH);
}

}  // namespace app
