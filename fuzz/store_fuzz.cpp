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
// Besides "no crash, no sanitizer report":
// - the one rule for damaged user files: after a start the file either loaded (no NAME.bad, no
//   "moved to" line) or it is NAME.bad byte for byte, one error line names it by its user:// name
//   and its new one, the service is in the state a start over a surely unusable file gives, and
//   the rest of the user folder is what that start leaves (a file the service does not own is
//   never touched). A record keeps its fitting members when it refuses the others; the economy
//   mends impossible values in place (never a negative count, never a grant after now);
// - whatever a service makes of a file, a second start makes the same (nothing it wrote back reads
//   differently), and the Klotski carry-over changes nothing when it runs again.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/io/app_config.h"
#include "engine/io/config_file.h"
#include "engine/io/file_writer.h"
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

// A service may hand its writes to the background writer: they land before the folder is read
// or cleared for the next input.
void stop(engine::Node* node) {
  tree().root()->remove_child(node);
  engine::flush_file_writes();
}

// A file no service owns: nothing may change it.
constexpr const char* kOther = "fuzz_other.txt";
constexpr const char* kOtherText = "not read by anyone\n";

// Files no reader can use: the reference for "started from defaults after setting it aside".
constexpr const char* kBrokenConfig = "[broken";
constexpr const char* kBrokenJson = "{";

// A fresh user folder holding just the file (and the one nobody owns).
void only_file(const std::string& name, std::string_view text) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(fuzz::scratch_user_dir(), ec))
    std::filesystem::remove_all(entry.path(), ec);
  fuzz::put_user_file(kOther, kOtherText);
  fuzz::put_user_file(name, text);
}

// Every file of the user folder by its name below it, with its bytes.
using Folder = std::map<std::string, std::string>;
Folder folder() {
  namespace fs = std::filesystem;
  Folder files;
  const fs::path root = fuzz::scratch_user_dir();
  std::error_code ec;
  for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    std::ifstream in(it->path(), std::ios::binary);
    files[fs::relative(it->path(), root, ec).generic_string()] =
        std::string(std::istreambuf_iterator<char>(in), {});
  }
  return files;
}

// The rule for a damaged user file, checked on the folder a start over `text` left (`after`) and
// the one a start over a surely unusable file left (`ref`). True when the file was set aside.
bool check_rule(const std::string& file, std::string_view text, const engine::LogCapture& log,
                Folder after, Folder ref) {
  const std::string bad = file + ".bad";
  const std::string tail = "; moved to user://" + bad;
  // The line that tells of the move ends so; another may quote the file, which can hold the words.
  std::vector<std::string> moved;
  for (const std::string& line : log.errors())
    if (line.size() > tail.size() &&
        line.compare(line.size() - tail.size(), tail.size(), tail) == 0)
      moved.push_back(line);
  check(after[kOther] == kOtherText);
  auto kept = after.find(bad);
  if (kept == after.end()) {
    check(moved.empty());
    for (const auto& [name, bytes] : after) check(name.find(".bad") == std::string::npos);
    return false;
  }
  check(kept->second == text);
  check(moved.size() == 1);
  const std::string& line = moved[0];
  check(line.substr(0, line.size() - tail.size()).find("user://" + file) != std::string::npos);
  // Apart from the kept bytes, the folder is what a start from defaults leaves.
  after.erase(bad);
  check(ref.erase(bad) == 1);
  check(after == ref);
  return true;
}

// Starts the service on the file: the rule for damaged files holds (set aside, the state is the
// one a surely unusable file gives), and a second start agrees with the first.
template <typename T, typename State>
void twice(
    const std::string& file, std::string_view text, std::function<State(T&)> state,
    std::unique_ptr<T> (*make)() = [] { return std::make_unique<T>(); },
    const char* broken = kBrokenConfig) {
  only_file(file, broken);
  T* node = start(make());
  const State defaults = state(*node);
  stop(node);
  const Folder ref = folder();

  only_file(file, text);
  State before;
  bool set_aside = false;
  {
    engine::LogCapture log;
    T* first = start(make());
    before = state(*first);
    stop(first);
    set_aside = check_rule(file, text, log, folder(), ref);
  }
  if (set_aside) check(before == defaults);
  T* second = start(make());
  const State after = state(*second);
  stop(second);
  check(before == after);
}

using Values = std::vector<Variant>;

void fuzz_records(std::string_view text) {
  static const char* kFile = "records/g_2048.json";
  // One default of each kind a game's bests use.
  static const engine::Dictionary kDefaults{{"best_score", int64_t(0)},
                                            {"best_moves", int64_t(-1)},
                                            {"best_time", 0.0},
                                            {"player", std::string()},
                                            {"won", false}};
  auto info = engine::make_ref<app::GameInfo>();
  info->set_name("g_2048");
  only_file(kFile, kBrokenJson);
  auto* records = start<app::RecordManager>();
  check(records->load(*info, kDefaults).empty());
  const Folder ref = folder();

  only_file(kFile, text);
  engine::Dictionary record;
  bool set_aside = false;
  {
    engine::LogCapture log;
    record = records->load(*info, kDefaults);
    set_aside = check_rule(kFile, text, log, folder(), ref);
  }
  const engine::Dictionary parsed = engine::parse_json_object(text);
  if (!set_aside) {
    check(record == parsed);
  } else {
    // Set aside whole (empty) or for a refused member: what it keeps is what the file held, and
    // at least one member the defaults name is left out.
    check(record.size() < parsed.size() || record.empty());
    for (const auto& [key, value] : record) {
      const Variant* held = parsed.find(key);
      check(held && *held == value);
    }
  }
  for (const auto& [key, fallback] : kDefaults)
    if (const Variant* kept = record.find(key))
      check(fallback.is_number() ? kept->is_number() : kept->type() == fallback.type());
  records->save(*info, record);
  check(records->load(*info, kDefaults) == record);
  stop(records);
}

void fuzz_data_store(std::string_view text) {
  const engine::Dictionary parsed = engine::parse_json_object(text);
  auto keys = [&parsed](app::DataStore& store) {
    Values v;
    for (const auto& [key, value] : parsed)
      if (key.is_string()) v.push_back(store.get_data(key.as_string()));
    return v;
  };
  twice<app::DataStore, Values>(
      "data_store.json", text, keys, [] { return std::make_unique<app::DataStore>(); },
      kBrokenJson);
  // A change is written whole: every key the file held reads the same after it.
  only_file("data_store.json", text);
  auto* store = start<app::DataStore>();
  const Values before = keys(*store);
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
  // Impossible values are mended as they are read.
  const int64_t now = engine::OS::get().clock().unix_seconds();
  check(m.count >= 0 && m.capacity >= 0 && m.last_free <= now && m.last_ad <= now);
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

// The choices two starts of the selection over the file make, one SkinManager under both.
std::pair<Values, Values> selection_session(std::string_view text) {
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
  return {before, after};
}

void fuzz_selection(std::string_view text) {
  const Values defaults = selection_session(kBrokenConfig).first;
  const Folder ref = folder();
  engine::LogCapture log;
  const auto [before, after] = selection_session(text);
  if (check_rule("skin_selection.cfg", text, log, folder(), ref)) check(before == defaults);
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
  twice<app::PaletteManager, Values>(
      "palettes/current_palette.json", text, &palette_state,
      [] { return std::make_unique<app::PaletteManager>(); }, kBrokenJson);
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
