// The readers above the file formats: each service that keeps state in the user folder, started
// on a file the fuzzer writes. The first byte picks the file, the rest is its text:
//   0  records/g_2048.json (RecordManager)      4  daily_chests.cfg (DailyChestManager)
//   1  data_store.json (DataStore)              5  settings.cfg (AppSettingsManager's settings)
//   2  acquirables.cfg (the coin and ticket     6  users.cfg (LoginManager's age-range cache)
//      stores)                                  7  settings.cfg's old Klotski section
//   3  tcg.cfg (TcgManager's collection)           (KlotskiSkinMigrator)
//   8  skins.cfg (SkinManager's unlocks)        10 palettes/features.cfg (PaletteManager)
//   9  skin_selection.cfg (the choices)         11 palettes/current_palette.json
// Builds are debug builds, so the files are plain (the encrypted container is config_fuzz's).
// Besides "no crash, no sanitizer report": whatever a service makes of a file, a second start
// makes the same (nothing it wrote back reads differently), and the Klotski carry-over changes
// nothing when it runs again.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/io/app_config.h"
#include "engine/io/config_file.h"
#include "engine/io/json_file.h"
#include "engine/os/os.h"
#include "engine/testing/headless_tree.h"
#include "fuzz/fuzz_support.h"
#include "game/game_info.h"
#include "global/services/acquirables/coin_manager.h"
#include "global/services/acquirables/daily_chest_manager.h"
#include "global/services/acquirables/ticket_manager.h"
#include "global/services/app_settings_manager.h"
#include "global/services/data_store.h"
#include "global/services/login/login_manager.h"
#include "global/services/palettes/palette_manager.h"
#include "global/services/record_manager.h"
#include "global/services/scale_manager.h"
#include "global/services/skins/klotski_skin_migrator.h"
#include "global/services/skins/skin_manager.h"
#include "global/services/skins/skin_selection_manager.h"
#include "global/services/tcg/tcg_manager.h"
#include "global/services/tween_manager.h"
#include "global/services/vibration/vibration_manager.h"

namespace {

using engine::Variant;
using fuzz::check;

engine::testing::HeadlessTree& tree() {
  static auto* ht = new engine::testing::HeadlessTree;  // lives for the run
  return *ht;
}

template <typename T>
T* start(std::unique_ptr<T> node = std::make_unique<T>()) {
  return tree().root()->add_child(std::move(node));
}

void stop(engine::Node* node) {
  tree().root()->remove_child(node);
}

// A fresh user folder holding just the file.
void only_file(const std::string& name, std::string_view text) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(fuzz::scratch_user_dir(), ec))
    std::filesystem::remove_all(entry.path(), ec);
  fuzz::put_user_file(name, text);
}

// Starts the service twice on the file; the two states must agree.
template <typename T, typename State>
void twice(
    const std::string& file, std::string_view text, State (*state)(T&),
    std::unique_ptr<T> (*make)() = [] { return std::make_unique<T>(); }) {
  only_file(file, text);
  T* first = start(make());
  const State before = state(*first);
  stop(first);
  T* second = start(make());
  const State after = state(*second);
  stop(second);
  check(before == after);
}

using Values = std::vector<Variant>;

void fuzz_records(std::string_view text) {
  only_file("records/g_2048.json", text);
  auto info = engine::make_ref<app::GameInfo>();
  info->set_name("g_2048");
  auto* records = start<app::RecordManager>();
  const engine::Dictionary record = records->load(*info);
  records->save(*info, record);
  check(records->load(*info) == record);
  stop(records);
}

void fuzz_data_store(std::string_view text) {
  const engine::Dictionary parsed = engine::parse_json_object(text);
  Values before;
  // A change is written whole: every key the file held reads the same after it.
  auto* store = start<app::DataStore>();
  for (const auto& [key, value] : parsed)
    if (key.is_string()) before.push_back(store->get_data(key.as_string()));
  store->set_data("fuzz_added", int64_t(7));
  stop(store);
  store = start<app::DataStore>();
  check(store->get_data("fuzz_added") == Variant(int64_t(7)));
  size_t i = 0;
  for (const auto& [key, value] : parsed)
    if (key.is_string()) check(store->get_data(key.as_string()) == before[i++]);
  stop(store);
}

Values wallet(app::AcquirableManager& m) {
  // Not is_loaded(): an unreadable file is kept aside, so the second start finds none.
  return {m.count, m.capacity, m.last_free, m.last_ad, m.available_ad_count};
}

void fuzz_acquirables(std::string_view text) {
  twice<app::CoinManager, Values>("acquirables.cfg", text,
                                  [](app::CoinManager& m) { return wallet(m); });
  twice<app::TicketManager, Values>("acquirables.cfg", text,
                                    [](app::TicketManager& m) { return wallet(m); });
}

void fuzz_collection(std::string_view text) {
  twice<app::TcgManager, Values>("tcg.cfg", text, [](app::TcgManager& m) {
    Values v = wallet(m);
    for (const auto& card : m.get_cards()) {
      const int64_t id = card->id;
      const int64_t owned = m.get_acquired_count(id);
      check(owned >= 0);
      v.push_back(owned);
    }
    return v;
  });
}

void fuzz_chest(std::string_view text) {
  twice<app::DailyChestManager, Values>("daily_chests.cfg", text, [](app::DailyChestManager& m) {
    return Values{m.last_acquired, m.has_acquired(), m.can_acquire()};
  });
}

void fuzz_settings(std::string_view text) {
  twice<app::AppSettingsManager, Values>(
      "settings.cfg", text,
      [](app::AppSettingsManager& m) {
        Values v;
        for (const auto& setting : m.settings()) {
          v.push_back(setting->get_value());
          (void)setting->set_value(setting->get_value());
        }
        return v;
      },
      [] { return std::make_unique<app::AppSettingsManager>("user://settings.cfg"); });
}

void fuzz_users(std::string_view text) {
  twice<app::LoginManager, std::map<std::string, app::User>>(
      "users.cfg", text, [](app::LoginManager& m) { return m.get_users(); });
}

Values skin_state(app::SkinManager& skins) {
  Values v;
  for (const char* game : {"g_klotski", "g_tcg", "g_2048"})
    for (const auto& skin : skins.get_skins_by_type(game))
      v.push_back(skin->get_skin_name() + (skin->is_unlocked ? "+" : "-"));
  return v;
}

void fuzz_skins(std::string_view text) {
  twice<app::SkinManager, Values>("skins.cfg", text, &skin_state);
}

void fuzz_selection(std::string_view text) {
  only_file("skin_selection.cfg", text);
  auto* skins = start<app::SkinManager>();
  Values before, after;
  for (Values* state : {&before, &after}) {
    auto* selection = start<app::SkinSelectionManager>();
    for (const char* game : {"g_klotski", "g_tcg", "g_2048"}) {
      auto skin = selection->get_skin(game, "");
      state->push_back(skin ? skin->get_skin_name() : "(none)");
    }
    stop(selection);
  }
  stop(skins);
  check(before == after);
}

Values palette_state(app::PaletteManager& m) {
  Values v{m.get_current_palette()->to_json(), m.is_editor_unlocked()};
  for (const auto& palette : m.get_palettes())
    v.push_back(palette->name + (palette->unlocked ? "+" : "-"));
  return v;
}

void fuzz_palette_features(std::string_view text) {
  twice<app::PaletteManager, Values>("palettes/features.cfg", text, &palette_state);
}

void fuzz_current_palette(std::string_view text) {
  twice<app::PaletteManager, Values>("palettes/current_palette.json", text, &palette_state);
}

void fuzz_klotski(std::string_view text) {
  engine::ConfigFile old;
  if (old.parse(text) != engine::Error::kOk) return;
  only_file("none", "");
  auto* skins = start<app::SkinManager>();
  const int carried = app::KlotskiSkinMigrator::migrate(*skins, old);
  check(carried >= 0 && size_t(carried) <= skins->get_skins_by_type("g_klotski").size());
  check(app::KlotskiSkinMigrator::migrate(*skins, old) == 0);
  stop(skins);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::set_log_to_stderr(false);
  fuzz::scratch_user_dir();
  engine::OS::get().reset_for_tests();
  engine::OS::get().clock().set_time(1710064800.0);  // 2024-03-10 10:00 UTC
  engine::os().set_locale("en_US");
  engine::AppConfig::set_data(
      engine::Dictionary{{"application", engine::Dictionary{{"default_locale", "en"}}}});
  // The settings' actions reach these.
  tree().root()->add_new_child<app::ScaleManager>();
  tree().root()->add_new_child<app::VibrationManager>();
  tree().root()->add_new_child<app::TweenManager>();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The files are a few hundred bytes; longer ones only slow the search.
  if (size > 16384) return -1;
  fuzz::run_picked(data, size,
                   {fuzz_records, fuzz_data_store, fuzz_acquirables, fuzz_collection, fuzz_chest,
                    fuzz_settings, fuzz_users, fuzz_klotski, fuzz_skins, fuzz_selection,
                    fuzz_palette_features, fuzz_current_palette});
  return 0;
}
