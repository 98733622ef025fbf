#pragma once
// The skin through which the player picks, unlocks and sees a song. With a song as its resource
// it takes its name, authors, source and thumbnail from the song's music description; with any
// other resource (or none) it answers like a plain skin. Skins are recorded by name, so a song
// skin's "name" must equal its song's title for the choice to be found again.
#include <string>
#include <vector>

#include "game/g_zivazid/zivazid_song.h"
#include "global/services/skins/a_skin.h"

namespace app {

class ZivazidSongSkin : public ASkin {
 public:
  static constexpr const char* TYPE = "ZivazidSongSkin";

  // The song, or null when the resource is something else.
  engine::Ref<ZivazidSong> get_song() const;

  std::string get_skin_name() const override;
  // The artists split at every comma, blanks kept; none for an empty text.
  std::vector<std::string> get_authors() const override;
  std::string get_source() const override;
  std::string get_thumbnail() const override;

  std::string get_resource_type() const override { return TYPE; }

  // Registers the skin class and the game's skin resources: songs and note designs
  // (TextureGroup).
  static void register_type();
};

}  // namespace app
