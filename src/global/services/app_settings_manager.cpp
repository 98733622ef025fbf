/*
 * Declares the settings with their defaults and actions, and picks a language on the first run.
 * The constructor only registers _configure as a hook; loading waits until the service enters the
 * tree. The actions push values into the audio, translation, vibration, tween and scale services,
 * and the audio, vibration and tween ones do nothing when their service is absent.
 */
#include "global/services/app_settings_manager.h"

#include <cmath>
#include <limits>

#include "engine/audio/audio_server.h"
#include "engine/core/log.h"
#include "engine/i18n/translation_server.h"
#include "engine/io/app_config.h"
#include "engine/io/error.h"
#include "engine/io/json_file.h"
#include "engine/os/os.h"
#include "global/services/scale_manager.h"
#include "global/services/tween_manager.h"
#include "global/services/vibration/vibration_manager.h"

namespace app {

using engine::Setting;
using engine::Variant;

namespace {

// Audio buses by number: 0 master, 1 music ("Bgm"), 2 effects ("Sfx").
Setting::Action volume_action(int bus) {
  // The server is looked up each time the action runs, so the setting can be declared before there
  // is one.
  return [bus](const Variant& v) {
    if (auto* server = engine::AudioServer::get_singleton())
      server->set_bus_volume_db(bus, float(AppSettingsManager::volume_to_db(v.as_int())));
  };
}

}  // namespace

AppSettingsManager::AppSettingsManager(std::string path)
    : Node("AppSettingsManager"), _settings(std::move(path)) {
  // Must be registered before load() is called in _enter_tree. The hook captures this, and
  // _settings is a member, so the two share one lifetime.
  _settings.set_configure_hook(
      [this](engine::SettingsManager& s, bool first_run) { _configure(s, first_run); });
}

AppSettingsManager::~AppSettingsManager() = default;

void AppSettingsManager::_enter_tree() {
  if (!_settings.is_loaded()) _settings.load();
}

bool AppSettingsManager::is_locale(const std::string& code) {
  // An exact match on the whole code: "zh_CN" is offered, but "zh" and "en_US" are not.
  for (const Locale& l : LOCALES)
    if (code == l.code) return true;
  return false;
}

std::string AppSettingsManager::get_default_locale() {
  std::string configured = engine::AppConfig::default_locale();
  if (is_locale(configured)) return configured;
  engine::log_error("Default locale %s is not offered; using %s", configured, LOCALES[0].code);
  return LOCALES[0].code;
}

double AppSettingsManager::volume_to_db(int64_t volume) {
  // Zero and below are handled apart, since the logarithm has no finite value there.
  if (volume <= 0) return -std::numeric_limits<double>::infinity();
  return 20.0 * std::log(double(volume) / 100.0);
}

std::string AppSettingsManager::choose_locale(const std::string& system_locale,
                                              const std::string& default_locale,
                                              const std::string& remap_path) {
  // An offered system locale wins outright and the remap table is not even read.
  if (is_locale(system_locale)) return system_locale;
  engine::Error err = engine::Error::kOk;
  std::optional<Variant> table = engine::load_json_file(remap_path, &err);
  if (!table || !table->is_dictionary()) {
    engine::log_error("Failed to read the locale remap table %s", remap_path);
    return default_locale;
  }
  // The part before the first underscore, or the whole text without one: "zh_TW" gives "zh", "fr"
  // stays "fr".
  const std::string language = system_locale.substr(0, system_locale.find('_'));
  const Variant* entry = table->as_dictionary().find(language);
  if (!entry) return default_locale;
  if (!entry->is_dictionary()) {
    engine::log_error("Locale remap table %s: entry %s is not an object", remap_path, language);
    return default_locale;
  }
  const engine::Dictionary remap = entry->as_dictionary();
  // The exact locale goes before "any". For "zh_TW", the "zh" entry is searched for "zh_TW" first,
  // and "any" serves only if that key is missing.
  const Variant* chosen = remap.find(system_locale);
  if (!chosen) chosen = remap.find("any");
  const std::string result = chosen ? chosen->as_string() : "";
  // The table's answer must itself be an offered locale. An empty or missing one falls back to the
  // default without a log line, as it names nothing wrong.
  if (!is_locale(result)) {
    if (!result.empty())
      engine::log_error("Locale remap table %s maps %s to %s, which is not offered", remap_path,
                        system_locale, result);
    return default_locale;
  }
  return result;
}

void AppSettingsManager::_configure(engine::SettingsManager& s, bool first_run) {
  const std::string default_locale = get_default_locale();
  std::vector<Variant> locales;
  for (const Locale& l : LOCALES) locales.emplace_back(l.code);
  Setting& locale = s.add_setting(
      "language", "locale", default_locale,
      [](const Variant& v) { engine::TranslationServer::get().set_locale(v.as_string()); },
      engine::one_of_validator(std::move(locales)));
  // Only the first run consults the system locale, so a language the user picks later is not
  // overwritten at the next start.
  if (first_run)
    locale.set_value(choose_locale(engine::os().get_locale(), default_locale, locale_remap_path));

  const auto volume_check = engine::int_range_validator(0, 100);
  s.add_setting("audio", "master", 100, volume_action(0), volume_check);
  s.add_setting("audio", "bgm", 100, volume_action(1), volume_check);
  s.add_setting("audio", "sfx", 100, volume_action(2), volume_check);

  // The setting says "enabled" while the manager keeps a disabled flag, hence the inversion;
  // animation below needs none.
  s.add_setting("accessibility", "vibration", true, [](const Variant& v) {
    if (auto* vm = VibrationManager::instance()) vm->disabled = !v.as_bool();
  });
  s.add_setting("accessibility", "animation", true, [](const Variant& v) {
    if (auto* tm = TweenManager::instance()) tm->enabled = v.as_bool();
  });
  s.add_setting("accessibility", "zoom", false, [this](const Variant& v) {
    ScaleManager::set_content_scale(get_tree(), v.as_bool() ? ZOOM : 1.0);
  });

  s.add_setting("ad", "last_interstitial", 0);
  s.add_setting("ad", "last_ad_pass", 0);
  s.add_setting("preferences", "home_page_guide_acknowledged", false);
  s.add_setting("g_zivazid", "offset", 15);
  s.add_setting("g_quick_100", "hint", false);
  s.add_setting("g_snake", "button_mode", false);
  s.add_setting("g_sudoku", "hint_grid", true);
  s.add_setting("g_sudoku", "hint_same", true);
  s.add_setting("g_sudoku", "hint_error", true);
  s.add_setting("g_tetris", "button_mode", false);
  s.add_setting("g_tetris", "drop_hint", true);
}

}  // namespace app
