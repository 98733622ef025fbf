// JSON readers of data resources and the app configuration. The first byte picks the reader, the
// rest is the file:
//   0  a pasted palette (Palette::from_pasted_text, the text the palette tab copies and pastes)
//   1  a stored palette (Palette::from_data, palettes/*.json)
//   2  ResourceLoader::load of a typed resource, with every type the app registers
//   3  the app configuration's checks (AppConfig::load)
//   4  a card skin preset (CardSkinPreset::from_data)
//   5  a Color Switch level (CsLevelData::read, then its nodes built)
// Besides "no crash, no sanitizer report": a palette or resource that loads writes back to one
// that loads the same, and the configuration's checked members have the kind their readers take.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/io/app_config.h"
#include "engine/io/json_file.h"
#include "engine/io/resource_loader.h"
#include "fuzz/fuzz_support.h"
#include "game/card/card_skin_preset.h"
#include "game/g_color_switch/cs_nodes.h"
#include "game/g_zivazid/zivazid_song.h"
#include "game/g_zuma/g_zuma_map.h"
#include "game/game_info.h"
#include "global/gui/texture_group.h"
#include "global/gui/texture_layer.h"
#include "global/services/music/music_info.h"
#include "global/services/palettes/palette.h"
#include "global/services/tcg/tcg.h"

namespace {

using engine::Dictionary;
using engine::Ref;
using fuzz::check;

void fuzz_pasted(std::string_view text) {
  Ref<app::Palette> palette = app::Palette::from_pasted_text(text);
  if (text.size() > app::Palette::MAX_PASTED_BYTES) check(palette == nullptr);
  if (!palette) return;
  // The text form is opaque 8-bit colours: one write settles it.
  const std::string written = palette->to_json();
  Ref<app::Palette> again = app::Palette::from_json(written);
  check(again != nullptr);
  check(again->name == palette->name);
  check(again->to_json() == written);
}

void fuzz_stored(std::string_view text) {
  const Dictionary data = engine::parse_json_object_logged(text, "fuzz palette");
  Ref<app::Palette> palette = app::Palette::from_data(data, "user://palettes/fuzz.json");
  check(palette != nullptr);
  Dictionary written;
  check(palette->to_data(written));
  Ref<app::Palette> again = app::Palette::from_data(written, "user://palettes/fuzz.json");
  Dictionary rewritten;
  check(again && again->to_data(rewritten));
  check(rewritten == written);
}

void fuzz_resource(std::string_view text) {
  fuzz::put_user_file("fuzz.json", text);
  Ref<engine::Resource> resource = engine::ResourceLoader::load("user://fuzz.json");
  if (!resource) return;
  Dictionary written;
  if (!resource->to_data(written)) return;  // a type that is never saved
  check(engine::ResourceLoader::save(resource, "user://again.json") == engine::Error::kOk);
  Ref<engine::Resource> again = engine::ResourceLoader::load("user://again.json");
  check(again != nullptr);
  check(again->get_resource_type() == resource->get_resource_type());
  Dictionary rewritten;
  check(again->to_data(rewritten));
  check(rewritten == written);
}

void fuzz_config(std::string_view text) {
  fuzz::put_user_file("app_config.json", text);
  engine::AppConfig::load("user://app_config.json");
  // The checked members are dropped when of the wrong kind, so their readers see the default.
  for (const char* text_member : {"application.key", "application.default_locale"}) {
    const engine::Variant v = engine::AppConfig::get(text_member);
    check(v.is_null() || v.is_string());
  }
  const engine::Variant interval = engine::AppConfig::get("application.interstitial_ad_interval");
  check(interval.is_null() || interval.is_number());
  for (const char* id : {"gromore.android.banner_width", "gromore.android.banner_height",
                         "leyuan_233.reward_video_id"}) {
    const engine::Variant v = engine::AppConfig::get(id);
    check(v.is_null() || v.is_string() || v.is_number());
  }
  for (const engine::ChannelEntry& channel : engine::AppConfig::channels()) (void)channel.name;
  // The checked configuration is checked again unchanged.
  const Dictionary loaded = engine::AppConfig::data().duplicate(true);
  const size_t channels = engine::AppConfig::channels().size();
  engine::AppConfig::set_data(loaded.duplicate(true));
  check(engine::AppConfig::data() == loaded);
  check(engine::AppConfig::channels().size() == channels);
}

// Whatever the preset keeps writes back to the same preset.
void fuzz_card_preset(std::string_view text) {
  const Dictionary data = engine::parse_json_object_logged(text, "fuzz card preset");
  Ref<app::CardSkinPreset> preset = app::CardSkinPreset::from_data(data, "res://fuzz.json");
  check(preset != nullptr);
  Dictionary written;
  check(preset->to_data(written));
  Ref<app::CardSkinPreset> again = app::CardSkinPreset::from_data(written, "res://fuzz.json");
  Dictionary rewritten;
  check(again && again->to_data(rewritten));
  check(rewritten == written);
  for (int s = 0; s <= 4; ++s)
    for (int r = 0; r <= 15; ++r) {
      (void)preset->get_texture_group(app::card::Suit(s), app::card::Rank(r), r % 2 == 0);
      (void)preset->get_text_layer(app::card::Rank(r), s % 2 == 0);
    }
}

// A level that reads keeps its bounds, and its pieces build without a scene.
void fuzz_cs_level(std::string_view text) {
  const Dictionary data = engine::parse_json_object_logged(text, "fuzz level");
  const auto level = app::CsLevelData::read(data, "res://fuzz.json");
  if (!level) return;
  check(level->height >= app::CsLevelData::MIN_HEIGHT);
  check(level->height <= app::CsLevelData::MAX_HEIGHT);
  const std::vector<int> colors = level->sensor_colors();
  check(colors.size() <= size_t(app::CsLevelData::MAX_NODES));
  for (int c : colors) check(c >= 0 && c < 4);
  auto built = app::CsLevel::build(*level, nullptr);
  check(built->get_sensors().size() == colors.size());
  for (const app::CsSensor* s : built->get_sensors()) check(s->get_outline().size() >= 3);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::set_log_to_stderr(false);
  fuzz::scratch_user_dir();
  app::Palette::register_type();
  app::Tcg::register_type();
  app::GameInfo::register_type();
  app::MusicInfo::register_type();
  app::TextureGroup::register_type();
  app::CardSkinPreset::register_type();
  app::ZivazidSong::register_type();
  app::ZumaMap::register_type();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::run_picked(
      data, size,
      {fuzz_pasted, fuzz_stored, fuzz_resource, fuzz_config, fuzz_card_preset, fuzz_cs_level});
  return 0;
}
