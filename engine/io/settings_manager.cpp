/*
 * Keeps typed settings in memory next to the configuration data that stores them. load() reads the
 * file, lets the configuring step declare settings through add_setting, saves the outcome if it
 * differs from the file, and then runs the actions. Later changes go from Setting::set_value
 * through store(), which copies the value into _config and saves it. The flags _loaded and
 * _configuring decide whether a store reaches the disk, so the order in which load() sets them
 * matters.
 */
#include "engine/io/settings_manager.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/io/file_access.h"
#include "engine/io/user_file.h"

namespace engine {

Setting::Setting(SettingsManager* owner, std::string section, std::string key, Variant fallback,
                 Action action, Validator validator)
    : _owner(owner),
      _section(std::move(section)),
      _key(std::move(key)),
      _default(fallback),
      _value(std::move(fallback)),
      _action(std::move(action)),
      _validator(std::move(validator)) {}

bool Setting::accept(const Variant& value, Variant& out) const {
  switch (_default.type()) {
    // A null default fixes no kind, so a value of any kind passes on unchanged to the validator.
    case Variant::Type::kNull:
      out = value;
      break;
    case Variant::Type::kInt:
      if (value.is_int()) {
        out = value;
      } else if (value.is_float()) {
        double d = value.as_float();
        // The condition is negated as a whole so that NaN, which fails every comparison, is
        // refused as well. 3.0 becomes 3, 3.5 is refused, and the bounds sit just inside the int64
        // range, so the cast cannot overflow.
        if (!(std::floor(d) == d && d >= -9.2e18 && d <= 9.2e18)) return false;
        out = static_cast<int64_t>(d);
      } else {
        return false;
      }
      break;
    case Variant::Type::kFloat:
      if (!value.is_number()) return false;
      out = value.as_float();
      break;
    default:
      if (value.type() != _default.type()) return false;
      out = value;
  }
  // The validator gets the converted value: for an int setting it sees 3, not 3.0.
  return !_validator || _validator(out);
}

bool Setting::set_value(const Variant& value) {
  Variant accepted;
  if (!accept(value, accepted)) {
    log_warning("Setting %s/%s refused %s", _section, _key, value.to_string());
    return false;
  }
  // The kind is compared too, so under a null default a change from an int to a float counts as a
  // write.
  if (accepted.type() == _value.type() && accepted == _value) return true;
  _value = accepted;
  _owner->store(*this);
  // While configuring, the action is held back because load() runs it afterwards with the final
  // value.
  if (_action && !_owner->_configuring) _action(accepted);
  updated.emit(accepted);
  return true;
}

SettingsManager::SettingsManager(std::string path) : _path(std::move(path)) {}

SettingsManager::~SettingsManager() = default;

Error SettingsManager::load() {
  if (_loaded) {
    log_error("Settings %s are already loaded", _path);
    return Error::kAlreadyExists;
  }
  const UserFileState state = load_user_config(_config, _path, "Failed to load settings");
  Error err = Error::kOk;
  bool dirty = false;
  if (state == UserFileState::kMissing) {
    err = Error::kFileNotFound;
    _first_run = true;
    dirty = true;
  } else if (state != UserFileState::kLoaded) {
    err = Error::kParseError;
    // When the bad file could not be moved, this turns off every later save(), so the user's data
    // stays on disk.
    _writable = user_file_writable(state);
    dirty = true;
  }
  _configuring = true;
  size_t before = _settings.size();
  _configure(_first_run);
  if (_hook) _hook(*this, _first_run);
  _configuring = false;
  // Declarations and first-run choices made during configuring are written once, here.
  for (size_t i = before; i < _settings.size(); ++i) {
    const Setting& s = *_settings[i];
    const Variant* stored = _config.find_value(s._section, s._key);
    // A value that accept() converted also counts as changed: a stored 3.0 read by an int setting
    // is now 3, and the file is rewritten with the int.
    if (!stored || stored->type() != s._value.type() || *stored != s._value) dirty = true;
  }
  for (auto& s : _settings) store(*s);  // not loaded yet: stores without saving
  // Set only after the loop above, or each store() there would save the file, and before the
  // actions, so that a set_value made by an action is saved.
  _loaded = true;
  if (dirty) save();
  for (auto& s : _settings)
    if (s->_action) s->_action(s->_value);
  return err;
}

Setting& SettingsManager::add_setting(const std::string& section, const std::string& key,
                                      const Variant& fallback, Setting::Action action,
                                      Setting::Validator validator) {
  auto id = std::make_pair(section, key);
  if (auto it = _index.find(id); it != _index.end()) {
    log_error("Setting %s/%s is declared twice", section, key);
    // The default, action and validator of the repeated call are dropped.
    return *it->second;
  }
  std::unique_ptr<Setting> setting(
      new Setting(this, section, key, fallback, std::move(action), std::move(validator)));
  if (const Variant* stored = _config.find_value(section, key)) {
    Variant value;
    if (setting->accept(*stored, value)) {
      setting->_value = value;
    } else {
      log_warning("Stored setting %s/%s is invalid; using the default", section, key);
    }
  }
  // The reference outlives the move below: only the owning pointer moves, so it and the pointers
  // in _index stay valid while _settings grows.
  Setting& ref = *setting;
  _index.emplace(std::move(id), setting.get());
  _settings.push_back(std::move(setting));
  if (_loaded) {
    // Declared after loading: in effect and stored at once.
    const Variant* stored = _config.find_value(section, key);
    bool missing = !stored || stored->type() != ref._value.type() || *stored != ref._value;
    store(ref);
    if (missing) save();
    if (ref._action) ref._action(ref._value);
  }
  return ref;
}

Setting* SettingsManager::get_setting(const std::string& section, const std::string& key) {
  auto it = _index.find({section, key});
  if (it == _index.end()) {
    log_error("Setting %s/%s is not declared", section, key);
    return nullptr;
  }
  return it->second;
}

void SettingsManager::store(Setting& setting) {
  _config.set_value(setting._section, setting._key, setting._value);
  // Before loading ends the value only goes into _config, which lets load() write all declarations
  // in one save.
  if (_loaded && !_configuring) save();
}

Error SettingsManager::save() {
  if (!_writable) {
    log_error("Settings are not saved to %s", _path);
    return Error::kCantWrite;
  }
  Error err = _config.save(_path);
  if (err != Error::kOk) log_error("Failed to save settings at %s: %s", _path, error_string(err));
  return err;
}

Setting::Validator int_range_validator(int64_t min, int64_t max) {
  return [min, max](const Variant& v) {
    // The kind is tested first, so as_int() is reached only for an int. Both ends of the range are
    // allowed.
    if (!v.is_int()) return false;
    int64_t i = v.as_int();
    return i >= min && i <= max;
  };
}

Setting::Validator one_of_validator(std::vector<Variant> allowed) {
  // The closure owns the list. A value must match an entry in kind and value, and an empty list
  // refuses everything.
  return [allowed = std::move(allowed)](const Variant& v) {
    for (const Variant& a : allowed)
      if (a.type() == v.type() && a == v) return true;
    return false;
  };
}

}  // namespace engine
