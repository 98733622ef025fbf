// The shipped songs, their charts and the note skins: every chart reads, names its song and fits
// its audio and grid, the difficulties rise, and every text is translated.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/i18n/translation_server.h"
#include "engine/io/file_access.h"
#include "engine/io/paths.h"
#include "engine/render/texture.h"
#include "game/g_zivazid/zivazid_script.h"
#include "game/g_zivazid/zivazid_song_skin.h"
#include "global/gui/texture_group.h"
#include "global/services/skins/skin_loader.h"

namespace app::testing {
namespace {

using engine::Ref;

// Loads the .json skins of one folder through the real loader and checks them as finished content.
// For each test SetUp sorts the file names, splits the skins by category into songs and notes, and
// loads the translations. The song tests follow a skin to its song, and from there to the music
// and the three chart files; the note test follows a skin to its texture layers. Tempos, the
// warm-up count and the free design are compared across files, so one new file can fail a test
// over another.
constexpr const char* kSkinDir = "res://resources/skins/g_zivazid";
const char* const kLocales[] = {"en", "zh_CN", "zh_HK"};

class ZivazidContentTest : public ::testing::Test {
 protected:
  // The song skin type is registered before the loop loads a file. A skin that fails to load is a
  // fatal failure, and googletest then skips the test body.
  void SetUp() override {
    ZivazidSongSkin::register_type();
    engine::LogCapture log;
    std::vector<std::string> files = engine::list_files(kSkinDir);
    // The order decides which song is songs.front(), which a test expects to be the free warm-up.
    // Names compare as text, so one starting with "10_" would sort before "2_".
    std::sort(files.begin(), files.end());
    for (const std::string& f : files) {
      if (!f.ends_with(".json")) continue;
      SkinLoader::Result result;
      Ref<ASkin> skin = SkinLoader::load(std::string(kSkinDir) + "/" + f, &result);
      ASSERT_NE(skin, nullptr) << f;
      (skin->category == ":SONG" ? songs : notes).push_back(skin);
    }
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(log.errors().empty()) << log.errors().front();
    auto& tr = engine::TranslationServer::get();
    tr.load_dir();
  }
  static void expect_translated(const std::string& key) {
    for (const char* locale : kLocales)
      EXPECT_TRUE(engine::TranslationServer::get().has_translation(locale, key))
          << key << " in " << locale;
  }

  std::vector<Ref<ASkin>> songs, notes;
};

TEST_F(ZivazidContentTest, SongsLastWholeBarsAndAreCredited) {
  ASSERT_GE(songs.size(), 3u);
  std::set<int64_t> tempos;
  int warm_ups = 0;
  for (const Ref<ASkin>& skin : songs) {
    auto song_skin = std::dynamic_pointer_cast<ZivazidSongSkin>(skin);
    ASSERT_TRUE(song_skin && song_skin->get_song()) << skin->get_path();
    const Ref<MusicInfo> music = song_skin->get_song()->music_info;
    SCOPED_TRACE(music->id);
    EXPECT_EQ(music->get_path(), "res://resources/songs/" + music->id + ".json");
    EXPECT_EQ(skin->name, music->title);
    EXPECT_EQ(skin->get_skin_name(), music->title);
    // insert returns false in second for a tempo already in the set, so two songs of the same bpm
    // fail here.
    EXPECT_TRUE(tempos.insert(music->bpm).second) << "tempo " << music->bpm << " twice";
    ASSERT_NE(music->stream, nullptr);
    // A whole number of bars, to one audio frame.
    const double bar = double(music->bpb) * 60.0 / double(music->bpm);
    const double length = music->get_length();
    const double rate = double(music->stream->get_mix_rate());
    // At 4 beats a bar and 120 bpm a bar lasts 2 s: 60 s is 30 bars and passes, while 61 s is
    // 30.5, rounds to 31 bars or 62 s, and misses by a whole second.
    EXPECT_NEAR(length, std::round(length / bar) * bar, 1.0 / rate) << length;
    // Two length bands are allowed: 25 s to under 45 s for the free warm-up, 60 to 120 s for
    // locked songs. A song of 50 s lands in the else branch and fails its lower bound.
    if (length < 45) {
      ++warm_ups;
      EXPECT_GE(length, 25);
      EXPECT_FALSE(skin->need_unlock);
    } else {
      EXPECT_GE(length, 60);
      EXPECT_LE(length, 120);
      EXPECT_TRUE(skin->need_unlock && skin->can_unlock);
    }
    EXPECT_NE(engine::Texture::load(engine::globalize_path(music->cover)), nullptr) << music->cover;
    expect_translated(music->title);
    expect_translated(music->source);
    // The credit wording is searched for in the English text alone; the other locales need just an
    // entry for the key.
    const std::string source = engine::TranslationServer::get().translate_in("en", music->source);
    EXPECT_NE(source.find("FluidR3_GM"), std::string::npos) << source;
    EXPECT_NE(source.find("MIT licence"), std::string::npos) << source;
    EXPECT_FALSE(skin->get_authors().empty());
  }
  EXPECT_EQ(warm_ups, 1);
  EXPECT_FALSE(songs.front()->need_unlock) << "the first song is the free warm-up";
  bool coins = false, video = false;
  for (const auto& s : songs) {
    // A locked song with a price counts as the coin kind and one with cost 0 as the video kind;
    // the set must offer both.
    coins = coins || (s->need_unlock && s->unlock_cost > 0);
    video = video || (s->need_unlock && s->unlock_cost == 0);
  }
  EXPECT_TRUE(coins && video);
  expect_translated(":SONG");
  expect_translated(":NOTE");
}

TEST_F(ZivazidContentTest, ChartsFitTheirSongsAudioAndGrid) {
  for (const Ref<ASkin>& skin : songs) {
    const Ref<ZivazidSong> song = std::dynamic_pointer_cast<ZivazidSongSkin>(skin)->get_song();
    ASSERT_NE(song, nullptr);
    const Ref<MusicInfo> music = song->music_info;
    ASSERT_EQ(song->scripts.size(), 3u) << music->id;
    const double beat = music->get_beat_interval();
    const double bar = beat * double(music->bpb);
    const double length = music->get_length();
    size_t previous_count = 0;
    // The index serves twice: as the place in scripts and as the difficulty the chart must state.
    for (size_t level = 0; level < 3; ++level) {
      const std::string& path = song->scripts[level];
      SCOPED_TRACE(path);
      engine::LogCapture log;
      Ref<ZivazidScript> chart = ZivazidScript::load(path);
      ASSERT_NE(chart, nullptr);
      // Stricter than SetUp, which looks at errors: here a single log line of whatever level fails
      // the chart.
      EXPECT_TRUE(log.lines().empty()) << log.lines().front();
      // Refs compare by pointer, so the chart must share the song's own MusicInfo object; an equal
      // copy would fail.
      EXPECT_EQ(chart->music_info, music) << "a chart names its own song";
      EXPECT_EQ(chart->difficulty, int64_t(level));
      // Written by serialize, so reading and writing gives the file back.
      EXPECT_EQ(ZivazidScript::serialize(*chart), engine::read_file(path).value_or(""));
      const double step = bar / double(chart->spb);
      std::map<int, double> last_of_cell;
      std::vector<double> times;
      for (const auto& note : chart->notes) {
        const double t = note->timestamp;
        ASSERT_TRUE(ZivazidCell::is_cell(note->cell)) << t;
        // The tolerance is in steps, not seconds. With a bar of 2 s and spb 16 a step is 0.125 s:
        // 3.375 s is step 27, while 3.4 s is 27.2 and fails.
        EXPECT_NEAR(t / step, std::round(t / step), 1e-3) << t << " off the grid";
        EXPECT_GE(t, bar) << "the first bar stays empty";
        // The small slack lets a note sit exactly on the last bar's first beat. For 60 s of music
        // in 2 s bars, notes may run from 2 s to 58 s.
        EXPECT_LT(t, length - bar + 1e-6) << "the last bar stays empty";
        times.push_back(t);
      }
      // The gap check needs each cell's notes in time order. A copy is sorted, so chart->notes
      // keeps the order of the file.
      std::vector<Ref<ZivazidNoteData>> sorted = chart->notes;
      std::sort(sorted.begin(), sorted.end(),
                [](const auto& a, const auto& b) { return ZivazidNoteData::compare(a, b); });
      for (const auto& note : sorted) {
        auto it = last_of_cell.find(note->cell);
        if (it != last_of_cell.end()) {
          // A cell holds one pending note, and lighting it again drops the first, hence the
          // distance. At 0.5 s a beat, notes on one cell at 4.0 and 5.5 pass; 4.0 and 5.0 do not.
          EXPECT_GE(note->timestamp - it->second, 3 * beat - 1e-4)
              << "cell " << note->cell << " at " << note->timestamp;
        }
        last_of_cell[note->cell] = note->timestamp;
      }
      std::sort(times.begin(), times.end());
      // Runs for the easy chart alone. Two notes at the same time have a gap of 0, so easy charts
      // hold no chords either.
      for (size_t i = 1; level == 0 && i < times.size(); ++i) {
        EXPECT_GE(times[i] - times[i - 1], beat - 1e-4) << "easy at " << times[i];
      }
      // The count starts at 0, so the easy chart must have at least one note as well.
      EXPECT_GT(chart->notes.size(), previous_count) << "each difficulty has more notes";
      previous_count = chart->notes.size();
    }
  }
}

TEST_F(ZivazidContentTest, NoteSkinsAreLayeredPicturesOneOfThemFree) {
  ASSERT_GE(notes.size(), 3u);
  int light_blue = 0;
  for (const Ref<ASkin>& skin : notes) {
    SCOPED_TRACE(skin->name);
    // SetUp puts whatever is not ":SONG" into notes, so a mistyped category shows up here.
    EXPECT_EQ(skin->category, ":NOTE");
    auto group = std::dynamic_pointer_cast<TextureGroup>(skin->resource);
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->layers.size(), 3u) << "base, highlight and rim";
    for (const auto& layer : group->layers) {
      EXPECT_TRUE(engine::file_exists(layer->texture_path)) << layer->texture_path;
      EXPECT_NE(layer->get_texture(), nullptr) << layer->texture_path;
    }
    EXPECT_TRUE(engine::file_exists(skin->get_thumbnail())) << skin->get_thumbnail();
    // The free design is named in Chinese in every locale; the others by translated keys.
    if (skin->name != "浅蓝") expect_translated(skin->name);
    expect_translated(skin->source);
    if (skin->name == "浅蓝") {
      ++light_blue;
      EXPECT_FALSE(skin->need_unlock);
      for (const auto& layer : group->layers) EXPECT_EQ(layer->color, TextureLayer::DEFAULT);
    }
  }
  // Without this count the checks inside the branch would pass unnoticed if the design were gone
  // or renamed.
  EXPECT_EQ(light_blue, 1);
}

}  // namespace
}  // namespace app::testing
