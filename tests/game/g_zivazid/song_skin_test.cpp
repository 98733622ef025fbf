// Song skins: their name, authors, source and thumbnail come from the song's music description,
// any other resource leaves the plain skin's answers, and a chosen song is found again after a
// restart.
#include "game/g_zivazid/zivazid_song_skin.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/io/config_file.h"
#include "global/gui/texture_group.h"
#include "global/services/economy/economy_fixture.h"
#include "global/services/game_info_manager.h"
#include "global/services/skins/skin_loader.h"
#include "global/services/skins/skin_manager.h"
#include "global/services/skins/skin_selection_manager.h"
#include "global/services/tcg/tcg_manager.h"
#include "zivazid_fixture.h"

namespace app::testing {
namespace {

using engine::Ref;
using Authors = std::vector<std::string>;

// The base SetUp registers the song skin type and writes song.json and song.wav into a fresh user
// folder, so build() can load a song that points at kMusic.
class ZivazidSongSkinTest : public ZivazidTest {
 protected:
  // A song skin of these fields and this resource object.
  Ref<ASkin> build(const std::string& resource, SkinLoader::Result* result = nullptr) {
    // The skin's own fields share no value with song.json, so each check shows which of the two
    // answered. The resource is spliced in unquoted and must itself be valid JSON: an object or
    // null.
    const std::string text = R"({"type": "ZivazidSongSkin", "category": ":SONG",
        "name": "Own name", "author": "Own, Author", "source": "Own source",
        "thumbnail": "res://own.svg", "resource": )" +
                             resource + "}";
    engine::Dictionary data = engine::parse_json_object(text);
    EXPECT_FALSE(data.empty()) << text;
    return SkinLoader::build(data, "user://skin.json", result);
  }
  // The path goes in as it is, so a test can point the song at a missing or unsuitable file while
  // the three charts stay well formed.
  std::string song(const std::string& music = kMusic) {
    return R"({"type": "ZivazidSong", "music_info": ")" + music +
           R"(", "scripts": ["a.json", "b.json", "c.json"]})";
  }
};

TEST_F(ZivazidSongSkinTest, AnswersFromTheSongsMusicDescription) {
  struct Case {
    const char* artists;
    Authors authors;
  };
  // The artists are split at every comma with nothing trimmed: "A, B" keeps the space before B,
  // and "A,,B," gives four entries, two of them empty. An empty string gives no authors at all,
  // not one empty name.
  const Case cases[] = {
      {"A, B", {"A", " B"}},
      {"", {}},
      {"Solo", {"Solo"}},
      {"A,,B,", {"A", "", "B", ""}},
  };
  for (const Case& c : cases) {
    write("song.json", std::string(R"({"type": "MusicInfo", "id": "demo",
        "stream": "user://song.wav", "cover": "res://cover.svg", "title": "Demo Song",
        "source": "Made for tests", "bpm": 120, "bpb": 4, "artists": ")") +
                           c.artists + "\"}");
    // Every round rewrites the same path, so a cached song.json from the round before would answer
    // with the wrong artists.
    engine::ResourceLoader::clear_cache();
    Ref<ASkin> skin = build(song());
    ASSERT_NE(skin, nullptr) << c.artists;
    EXPECT_EQ(skin->get_skin_name(), "Demo Song");
    EXPECT_EQ(skin->get_authors(), c.authors) << c.artists;
    EXPECT_EQ(skin->get_source(), "Made for tests");
    EXPECT_EQ(skin->get_thumbnail(), "res://cover.svg");
    auto song_skin = std::dynamic_pointer_cast<ZivazidSongSkin>(skin);
    ASSERT_NE(song_skin, nullptr);
    ASSERT_NE(song_skin->get_song(), nullptr);
    EXPECT_EQ(song_skin->get_song()->scripts, (Authors{"a.json", "b.json", "c.json"}));
  }
}

TEST_F(ZivazidSongSkinTest, OtherResourcesKeepThePlainAnswers) {
  for (const std::string& resource :
       {std::string("null"), std::string(R"({"type": "TextureGroup", "layers": []})")}) {
    Ref<ASkin> skin = build(resource);
    ASSERT_NE(skin, nullptr) << resource;
    EXPECT_EQ(skin->get_skin_name(), "Own name");
    EXPECT_EQ(skin->get_authors(), (Authors{"Own", " Author"}));
    EXPECT_EQ(skin->get_source(), "Own source");
    EXPECT_EQ(skin->get_thumbnail(), "res://own.svg");
  }
  // A song whose description does not load, or whose charts are no list, is a broken skin. A
  // song that names itself as its description is not followed round.
  write("loop.json", R"({"type": "ZivazidSong", "music_info": "user://loop.json", "scripts": []})");
  // The first three songs fail on their description: no file, a sound file, and a song in place of
  // a description. The last two have a good description and fail on their scripts, which are
  // absent or hold a number.
  for (const std::string& resource :
       {song("user://missing.json"), song("user://song.wav"), song("user://loop.json"),
        std::string(R"({"type": "ZivazidSong", "music_info": "user://song.json"})"),
        std::string(R"({"type": "ZivazidSong", "music_info": "user://song.json",
            "scripts": [1]})")}) {
    // A new capture each round keeps an earlier song's message from satisfying the check below.
    engine::LogCapture log;
    // Starts as kSkin, so kBroken can only have come from this build.
    SkinLoader::Result result = SkinLoader::Result::kSkin;
    EXPECT_EQ(build(resource, &result), nullptr) << resource;
    EXPECT_EQ(result, SkinLoader::Result::kBroken) << resource;
    EXPECT_TRUE(log.contains("Failed to load song")) << resource;
  }
}

// The shipped song skins under the real services, restarted.
class ZivazidSongChoiceTest : public EconomyTest {
 protected:
  void SetUp() override {
    EconomyTest::SetUp();
    ZivazidSongSkin::register_type();
  }
  // Runs once before and once after the restart, and points both members at the new managers; the
  // old pointers must not be used between remove_all() and the second call.
  void start() {
    add<GameInfoManager>();
    add<TcgManager>();
    skins = add<SkinManager>();
    selection = add<SkinSelectionManager>();
  }
  SkinManager* skins = nullptr;
  SkinSelectionManager* selection = nullptr;
};

TEST_F(ZivazidSongChoiceTest, AChosenSongIsFoundAgainAfterARestart) {
  start();
  SkinManager::SkinList songs;
  for (const auto& s : skins->get_skins_by_type("g_zivazid"))
    if (s->category == ":SONG") songs.push_back(s);
  ASSERT_GE(songs.size(), 3u);
  // The last of at least three songs, so falling back to the first one would not pass for
  // remembering the choice.
  const Ref<ASkin> chosen = songs.back();
  const std::string title = chosen->get_skin_name();
  EXPECT_EQ(title,
            std::dynamic_pointer_cast<ZivazidSongSkin>(chosen)->get_song()->music_info->title);
  // The unlock has to survive the restart as well as the selection; is_unlocked is checked on the
  // skin found afterwards.
  skins->unlock_skin(chosen);
  selection->set_skin("g_zivazid", ":SONG", chosen);

  remove_all();
  start();
  const Ref<ASkin> again = selection->get_skin("g_zivazid", ":SONG");
  ASSERT_NE(again, nullptr);
  // Compared by title, because the restarted managers may hold a different object for the same
  // song.
  EXPECT_EQ(again->get_skin_name(), title);
  EXPECT_TRUE(again->is_unlocked);
  engine::ConfigFile cfg;
  ASSERT_EQ(cfg.load(user_file("skin_selection.cfg")), engine::Error::kOk);
  // The choice is stored under the game and category as the skin's name, which for a song is the
  // title from its music description.
  EXPECT_EQ(cfg.get_value("g_zivazid", ":SONG"), engine::Variant(title));
}

}  // namespace
}  // namespace app::testing
