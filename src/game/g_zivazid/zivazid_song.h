#pragma once
// A song of the rhythm game: its music description and its three charts. Shipped as the
// resource of a song skin:
//   {"type": "ZivazidSong", "music_info": "res://resources/songs/<id>.json",
//    "scripts": ["res://game/g_zivazid/scripts/<id>_easy.json", "..._medium.json",
//                "..._hard.json"]}
#include <string>
#include <vector>

#include "engine/io/resource_loader.h"
#include "global/services/music/music_info.h"

namespace app {

class ZivazidSong : public engine::Resource {
 public:
  static constexpr const char* TYPE = "ZivazidSong";

  engine::Ref<MusicInfo> music_info;
  std::vector<std::string> scripts;  // chart paths by difficulty: easy, moderate, hard

  std::string get_resource_type() const override { return TYPE; }
  bool to_data(engine::Dictionary& data) const override;
  // Null, with the reason logged, when the description does not load or "scripts" is not a
  // list of texts.
  static engine::Ref<ZivazidSong> from_data(const engine::Dictionary& data,
                                            const std::string& path);
  // The music description at `path`, or null. A file of another type is not loaded at all: it
  // could name the file that asked for it, and loading it would never end.
  static engine::Ref<MusicInfo> load_music_info(const std::string& path);
  // Whether the song can be played: three charts that read, each naming a description whose
  // audio opened. The first failure found is logged (chart files log their own).
  bool is_playable() const;
  // Registers the song and its music description with ResourceLoader and as a skin resource.
  static void register_type();
};

}  // namespace app
