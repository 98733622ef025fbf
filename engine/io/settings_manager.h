#pragma once
// Typed user settings in named sections, stored in one sectioned configuration file.
//
// A subclass (or a hook) declares each setting with its section, key, default, the action that
// puts it into effect and an optional check, in a configuring step told whether this is the first
// run (no stored settings yet). After that step every action runs once with its value, so the
// settings are in effect from the start. A write through Setting::set_value is typed by the
// default, checked, stored (the file is saved), put into effect and announced through `updated`;
// a refused write changes nothing and announces nothing.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/signal.h"
#include "engine/core/variant.h"
#include "engine/io/config_file.h"
#include "engine/io/error.h"

namespace engine {

class SettingsManager;

class Setting {
 public:
  using Action = std::function<void(const Variant&)>;
  using Validator = std::function<bool(const Variant&)>;

  Setting(const Setting&) = delete;
  Setting& operator=(const Setting&) = delete;

  const std::string& get_section() const { return _section; }
  const std::string& get_key() const { return _key; }
  const Variant& get_value() const { return _value; }
  const Variant& get_default() const { return _default; }
  // False when refused: the kind differs from the default's (an integral float is accepted for an
  // int setting, an int for a float one) or the check says no. Writing the current value again is
  // accepted and does nothing.
  bool set_value(const Variant& value);
  // Puts the default back (as a write).
  bool reset() { return set_value(_default); }

  Signal<const Variant&> updated;

 private:
  friend class SettingsManager;
  Setting(SettingsManager* owner, std::string section, std::string key, Variant fallback,
          Action action, Validator validator);
  // The value converted to the default's kind when acceptable.
  bool accept(const Variant& value, Variant& out) const;

  SettingsManager* _owner;
  std::string _section;
  std::string _key;
  Variant _default;
  Variant _value;
  Action _action;
  Validator _validator;
};

class SettingsManager {
 public:
  static constexpr const char* kDefaultPath = "user://settings.cfg";
  using ConfigureHook = std::function<void(SettingsManager&, bool first_run)>;

  explicit SettingsManager(std::string path = kDefaultPath);
  virtual ~SettingsManager();
  SettingsManager(const SettingsManager&) = delete;
  SettingsManager& operator=(const SettingsManager&) = delete;

  // Alternative to overriding _configure.
  void set_configure_hook(ConfigureHook hook) { _hook = std::move(hook); }

  // Reads the file, runs the configuring step, runs every action once, and saves the file when
  // it is new. An unreadable file is logged once, moved aside as "<file>.bad" (then .bad.2, ...)
  // and the defaults apply (not a first run); kParseError then, kFileNotFound on a first run.
  Error load();
  bool is_loaded() const { return _loaded; }
  bool is_first_run() const { return _first_run; }

  // Declaration, during the configuring step (or later, for settings added at run time). The
  // stored value is taken when it fits the default's kind and passes the check; otherwise the
  // default (logged when a stored value is dropped). A repeated declaration returns the first.
  Setting& add_setting(const std::string& section, const std::string& key, const Variant& fallback,
                       Setting::Action action = {}, Setting::Validator validator = {});
  // Null (logged) when no such setting was declared.
  Setting* get_setting(const std::string& section, const std::string& key);
  const std::vector<std::unique_ptr<Setting>>& settings() const { return _settings; }

  // The raw file: every stored section, including ones no setting declares (old data).
  const ConfigFile& get_config() const { return _config; }
  const std::string& get_path() const { return _path; }
  Error save();

 protected:
  virtual void _configure(bool first_run) {}

 private:
  friend class Setting;
  void store(Setting& setting);

  std::string _path;
  ConfigFile _config;
  ConfigureHook _hook;
  std::vector<std::unique_ptr<Setting>> _settings;
  std::map<std::pair<std::string, std::string>, Setting*> _index;
  bool _loaded = false;
  bool _configuring = false;
  bool _first_run = false;
  bool _writable = true;  // false while an unreadable file could not be moved aside
};

// Common checks.
Setting::Validator int_range_validator(int64_t min, int64_t max);
Setting::Validator one_of_validator(std::vector<Variant> allowed);

}  // namespace engine
