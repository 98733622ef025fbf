#pragma once
// Every user setting of the app: its section, key, default, the action that puts it into effect
// and, for volumes, the range check. Storage, typing and change signals are the settings
// manager's; this service adds the declarations, the first-run choice of language and the
// actions, which run with the stored values when the service starts and again on every change.
// The app configuration (its default locale) must be loaded before the service starts.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/io/settings_manager.h"
#include "global/autoload.h"

namespace app {

class AppSettingsManager : public engine::Node, public Autoload<AppSettingsManager> {
 public:
  struct Locale {
    const char* code;
    const char* name;  // the language's own name, as the settings tab lists it
  };
  // The languages offered, in the order the settings tab lists them.
  static constexpr std::array<Locale, 3> LOCALES{{
      {"en", "English"},
      {"zh_CN", "简体中文"},
      {"zh_HK", "繁體中文"},
  }};
  // Window content scale of the zoom setting.
  static constexpr double ZOOM = 1.2;
  // Language code -> { locale of that language -> locale to use, "any" -> for the others }.
  static constexpr const char* LOCALE_REMAP_PATH = "res://resources/translations/locale_remap.json";

  // `path`: the settings file (tests give their own).
  explicit AppSettingsManager(std::string path = engine::SettingsManager::kDefaultPath);
  ~AppSettingsManager() override;

  // Read on the first start only (tests point it elsewhere before the service starts).
  std::string locale_remap_path = LOCALE_REMAP_PATH;

  // The declared setting, or null (logged).
  engine::Setting* get_setting(const std::string& section, const std::string& key) {
    return _settings.get_setting(section, key);
  }
  // The settings in the order of declaration.
  const std::vector<std::unique_ptr<engine::Setting>>& settings() const {
    return _settings.settings();
  }
  // The raw sectioned file, sections no setting declares included (old data for migrations).
  const engine::ConfigFile& get_config() const { return _settings.get_config(); }
  bool is_first_run() const { return _settings.is_first_run(); }
  bool is_loaded() const { return _settings.is_loaded(); }

  static bool is_locale(const std::string& code);
  // The configured default locale, or the first of LOCALES when the configuration names another.
  static std::string get_default_locale();
  // The first-run language for a system locale, with the remap table at `remap_path`.
  static std::string choose_locale(const std::string& system_locale,
                                   const std::string& default_locale,
                                   const std::string& remap_path);
  // 20 x ln(v / 100) dB: 100 -> 0 dB, 50 -> about -13.86 dB, 0 -> minus infinity (silence).
  static double volume_to_db(int64_t volume);

  void _enter_tree() override;

 private:
  void _configure(engine::SettingsManager& settings, bool first_run);

  engine::SettingsManager _settings;
};

}  // namespace app
