/*
 * Builds a song from its dictionary and rejects it as a whole when the music or the script list is
 * unusable. The charts stay plain paths at that stage; is_playable is what opens them, loading
 * each one in full and keeping none, so it costs file reads on each call.
 */
#include "game/g_zivazid/zivazid_song.h"

#include "engine/core/log.h"
#include "game/g_zivazid/zivazid_script.h"
#include "global/services/skins/skin_loader.h"

namespace app {

using engine::Dictionary;
using engine::Ref;
using engine::Variant;

Ref<MusicInfo> ZivazidSong::load_music_info(const std::string& path) {
  if (path.empty() || engine::ResourceLoader::peek_type(path) != MusicInfo::TYPE) return nullptr;
  return engine::ResourceLoader::load_as<MusicInfo>(path);
}

bool ZivazidSong::to_data(Dictionary& data) const {
  // A song without music is written with an empty path, which from_data will refuse to load.
  data.set("music_info", music_info ? music_info->get_path() : std::string());
  engine::Array list;
  for (const std::string& s : scripts) list.push_back(s);
  data.set("scripts", list);
  return true;
}

Ref<ZivazidSong> ZivazidSong::from_data(const Dictionary& data, const std::string& path) {
  auto song = engine::make_ref<ZivazidSong>();
  const Variant music = data.get("music_info");
  // A missing, non-text or empty path simply leaves music_info null, so these cases and a failed
  // load share the one error below.
  if (music.is_string() && !music.as_string_ref().empty())
    song->music_info = load_music_info(music.as_string());
  if (!song->music_info) {
    engine::log_error("Failed to load song %s: no music info %s", path, music.to_string());
    return nullptr;
  }
  const Variant* scripts = data.find("scripts");
  const engine::Array* list = scripts ? scripts->get_if<engine::Array>() : nullptr;
  if (!list) {
    engine::log_error("Failed to load song %s: \"scripts\" is not a list", path);
    return nullptr;
  }
  for (const Variant& s : *list) {
    if (!s.is_string()) {
      engine::log_error("Failed to load song %s: a script path is not a text", path);
      return nullptr;
    }
    song->scripts.push_back(s.as_string());
  }
  return song;
}

bool ZivazidSong::is_playable() const {
  // from_data accepts a list of any length, so the count is checked here before the charts are
  // opened.
  if (scripts.size() != 3) {
    engine::log_error("Zivazid song %s has %d charts, not 3",
                      music_info ? music_info->id.c_str() : "(unknown)", int(scripts.size()));
    return false;
  }
  for (const std::string& path : scripts) {
    engine::Ref<ZivazidScript> chart = ZivazidScript::load(path);
    if (!chart) return false;
    // A chart loads even when its music does not, so a non-null chart is not enough. The
    // description is tested before its stream because it may be null.
    if (!chart->music_info || !chart->music_info->stream) {
      engine::log_error("Zivazid chart %s has no playable music", path.c_str());
      return false;
    }
  }
  return true;
}

void ZivazidSong::register_type() {
  // from_data loads a MusicInfo through ResourceLoader, so that type is registered along with the
  // song's, unless it is already there.
  if (!engine::ResourceLoader::has_type(MusicInfo::TYPE)) MusicInfo::register_type();
  engine::ResourceLoader::register_type(TYPE, [](const Dictionary& d, const std::string& path) {
    return Ref<engine::Resource>(from_data(d, path));
  });
  SkinLoader::register_resource_kind(TYPE, [](const Dictionary& d, const std::string& path) {
    return Ref<engine::Resource>(from_data(d, path));
  });
}

}  // namespace app
