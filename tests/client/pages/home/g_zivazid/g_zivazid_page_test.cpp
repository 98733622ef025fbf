// The Zivazid page in the whole app: the countdown (3, 2, 1 with a pop each, then the score
// panel), keys pressing cells into combo and score, a pause whose resume counts down with the
// tree and the music frozen, the end with the music (grade, record, restart), the per-song
// record and its grades on the song tiles, a broken song, the note texture of a stored card,
// and the offset settings with their calibration; pictures of the panels in each shipped
// locale (G_ZIVAZID_SCREENSHOT_DIR names their folder).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "client/pages/home/g_zivazid/g_zivazid_page.h"
#include "engine/audio/audio_server.h"
#include "engine/core/log.h"
#include "engine/io/file_writer.h"
#include "engine/io/paths.h"
#include "global/gui/texture_group.h"
#include "global/gui/texture_layer.h"
#include "global/services/app_settings_manager.h"
#include "global/services/data_store.h"
#include "global/services/record_manager.h"
#include "global/services/sfx/sfx_manager.h"
#include "support/app_test.h"
#include "support/locale_shot_test.h"

namespace app {
namespace {

using State = Game::State;

template <typename Base>
class ZivazidPageFixture : public Base {
 protected:
  // Frames with the mixer pumped, so the song plays and ends (the plain frames do not pump).
  void play(double s) {
    for (int i = 0; i < int(std::lround(s * 60)); ++i) {
      audio.pump(1.0 / 60.0);
      this->frames(1);
    }
  }
  GZivazidPage* page() { return dynamic_cast<GZivazidPage*>(this->current()); }
  GZivazid* game() { return page()->_game; }
  ZivazidConfigOverlay* config() { return page()->_zivazid_config_overlay; }
  void open() {
    ASSERT_NE(Page::open_first_page(this->tree(), "/home/g_zivazid"), nullptr);
    this->seconds(1.0);
    page()->_info_overlay->hide();
    this->seconds(0.5);
  }
  // Starts the selected song (the warm-up one) on a difficulty.
  void start(const engine::Ref<Difficulty>& difficulty = Difficulty::EASY) {
    config()->_difficulty_slider->set_difficulty(difficulty);
    this->tap(config()->_start_button);
  }
  bool wait_state(State s, double limit = 10) {
    for (int i = 0; i < int(limit * 60) && game()->state() != s; ++i) play(1.0 / 60.0);
    return game()->state() == s;
  }
  // Ends the song now, as the music's end does.
  void finish() {
    game()->_cube->completed.emit();
    play(1.5);
  }
  engine::AudioServer audio;
  engine::Dictionary stored_record() {
    engine::flush_file_writes();
    return RecordManager::instance()->load(*page()->game_info);
  }
};
using GZivazidPageTest = ZivazidPageFixture<testsupport::AppTest>;

TEST_F(GZivazidPageTest, CountdownKeysPauseAndTheEndWithTheMusic) {
  open();
  SfxManager* sfx = SfxManager::instance();
  ASSERT_NE(sfx, nullptr);
  int pops = 0, lost = 0;
  sfx->played.connect([&](engine::AudioStream* s) {
    pops += s == sfx->get_sfx("pop").get();
    lost += s == sfx->get_sfx("lost").get();
  });
  std::vector<std::string> shown;
  start();
  // The countdown runs while the panel slides out; its label changes once a second.
  for (int i = 0; i < 4 * 60 && game()->state() != State::STARTED; ++i) {
    play(1.0 / 60.0);
    const std::string t =
        page()->_countdown_label->is_visible() ? page()->_countdown_label->get_text() : "";
    if (shown.empty() || shown.back() != t) shown.push_back(t);
  }
  ASSERT_EQ(game()->state(), State::STARTED);
  play(2.0 / 60.0);
  EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1", ""}));
  EXPECT_EQ(pops, 3);
  EXPECT_TRUE(page()->_info_bar->is_visible());
  EXPECT_EQ(page()->_title_label->get_text(), ":SONG_LITTLE_STAR");
  EXPECT_EQ(page()->_difficulty_label->get_text(), ":EASY");

  // The first note (S at 2.5 s) pressed by its key on time.
  for (int i = 0; i < 4 * 60 && game()->_cube->playhead() < 2.5; ++i) play(1.0 / 60.0);
  input().key_tap("s");
  play(2.0 / 60.0);
  EXPECT_EQ(game()->combo(), 1);
  EXPECT_EQ(page()->_combo_label->get_text(), "x1");
  EXPECT_EQ(page()->_score_label->get_text(), std::to_string(game()->score()));
  EXPECT_GT(game()->score(), 0);
  // Other keys press nothing.
  EXPECT_FALSE(game()->handle_key('p'));

  // A pause freezes the music; the resume counts down with the tree still paused.
  game()->pause();
  play(2.0 / 60.0);
  const double at = game()->playhead();
  play(1);
  EXPECT_DOUBLE_EQ(game()->playhead(), at);
  game()->unpause();
  play(2.0 / 60.0);
  EXPECT_TRUE(tree().is_paused());
  EXPECT_TRUE(game()->_cube->is_counting_down());
  EXPECT_TRUE(page()->_countdown_label->is_visible());
  play(1.5);
  EXPECT_DOUBLE_EQ(game()->playhead(), at);
  play(2);
  EXPECT_FALSE(tree().is_paused());
  EXPECT_GT(game()->playhead(), at);

  // Play on to the music's end: "lost" (score below 5000), the grade, the record, then restart.
  ASSERT_TRUE(wait_state(State::STOPPED, 45));
  play(1.5);
  EXPECT_EQ(lost, 1);
  ZivazidEndGameOverlay* end = page()->_zivazid_endgame_overlay;
  ASSERT_TRUE(end->is_visible());
  EXPECT_FALSE(end->_revive_button->is_visible());
  EXPECT_EQ(end->_grade_label->get_text(), "F");
  EXPECT_EQ(end->_title_label->get_text(), ":SONG_LITTLE_STAR");
  EXPECT_EQ(end->_highscore_label->get_text(), "Best: 0");
  const int64_t score = game()->score();
  const auto bests = zivazid_record::read(stored_record(), "little_star");
  EXPECT_EQ(bests, (zivazid_record::Bests{score, -1, -1}));
  EXPECT_EQ(page()->_highscore_label->get_text(), std::to_string(score));
  tap(end->_restart_button);
  ASSERT_TRUE(wait_state(State::CONFIGURING));
  seconds(1);
  EXPECT_TRUE(config()->is_visible());
  EXPECT_EQ(config()->_song_section->get_toggles()[0]->_caption_label->get_text(),
            engine::format("F / _ / _"));
}

TEST_F(GZivazidPageTest, RecordsStoreOnlyRaisedBestsAndTheTilesShowTheirGrades) {
  open();
  auto caption = [&] {
    return config()->_song_section->get_toggles()[0]->_caption_label->get_text();
  };
  EXPECT_EQ(caption(), "_ / _ / _");
  // A first game scoring 0 keeps only the member made at its start.
  start(Difficulty::MODERATE);
  ASSERT_TRUE(wait_state(State::STARTED));
  EXPECT_EQ(zivazid_record::read(stored_record(), "little_star"),
            (zivazid_record::Bests{-1, -1, -1}));
  finish();
  EXPECT_EQ(zivazid_record::read(stored_record(), "little_star"),
            (zivazid_record::Bests{-1, -1, -1}));
  EXPECT_EQ(page()->_zivazid_endgame_overlay->_highscore_label->get_text(), "Best: 0");
  // The reward of a finished song: 0 coins on a score of 0, one card pull.
  EXPECT_EQ(page()->_zivazid_endgame_overlay->get_reward().get("coin", -1).as_int(), 0);
  EXPECT_EQ(page()->_zivazid_endgame_overlay->get_reward().get("tcg", -1).as_int(), 1);
  tap(page()->_zivazid_endgame_overlay->_restart_button);
  ASSERT_TRUE(wait_state(State::CONFIGURING));
  seconds(1);
  EXPECT_EQ(caption(), "_ / _ / _");

  // A later first game on another difficulty starts from -1, so even 0 is kept: F.
  start(Difficulty::HARD);
  ASSERT_TRUE(wait_state(State::STARTED));
  EXPECT_EQ(game()->highscore(), -1);
  EXPECT_EQ(page()->_highscore_label->get_text(), "0");  // never below 0
  finish();
  EXPECT_EQ(zivazid_record::read(stored_record(), "little_star"),
            (zivazid_record::Bests{-1, -1, 0}));
  tap(page()->_zivazid_endgame_overlay->_restart_button);
  ASSERT_TRUE(wait_state(State::CONFIGURING));
  seconds(1);
  EXPECT_EQ(caption(), "_ / _ / F");

  // An equal score leaves the file untouched.
  engine::flush_file_writes();
  const std::string path = engine::globalize_path("user://records/g_zivazid.json");
  const auto before = std::filesystem::last_write_time(path);
  start(Difficulty::HARD);
  ASSERT_TRUE(wait_state(State::STARTED));
  finish();
  engine::flush_file_writes();
  EXPECT_EQ(std::filesystem::last_write_time(path), before);
}

TEST_F(GZivazidPageTest, APerfectHardGameRatesSSSAndPaysTwoHundredCoins) {
  open();
  SfxManager* sfx = SfxManager::instance();
  int won = 0;
  sfx->played.connect([&](engine::AudioStream* s) { won += s == sfx->get_sfx("won").get(); });
  start(Difficulty::HARD);
  ASSERT_TRUE(wait_state(State::STARTED));
  const int64_t notes = game()->score_manager()->note_count();
  ASSERT_GT(notes, 1);
  for (int64_t i = 0; i < notes; ++i)
    game()->_cube->cell_pressed.emit(ZivazidCell::M_T, ZivazidTiming::PERFECT);
  EXPECT_EQ(game()->score(), 10000);
  EXPECT_EQ(page()->_combo_label->get_text(), engine::format("x%d", notes));
  finish();
  // Reports after the end change nothing.
  game()->_cube->cell_pressed.emit(ZivazidCell::M_T, ZivazidTiming::MISSED);
  ZivazidEndGameOverlay* end = page()->_zivazid_endgame_overlay;
  EXPECT_EQ(end->_grade_label->get_text(), "SSS");
  EXPECT_EQ(end->get_reward().get("coin", -1).as_int(), 200);
  EXPECT_EQ(end->get_reward().get("tcg", -1).as_int(), 1);
  EXPECT_EQ(won, 1);
  EXPECT_EQ(zivazid_record::read(stored_record(), "little_star")[2], 10000);
}

TEST_F(GZivazidPageTest, TabButtonsShowTheirTabs) {
  open();
  for (int i : {2, 1, 0}) {
    tap(config()->_tab_buttons[size_t(i)]);
    seconds(0.6);
    EXPECT_EQ(config()->_tab_container->get_current_tab(), i);
    EXPECT_TRUE(config()->_tab_buttons[size_t(i)]->is_pressed());
  }
}

TEST_F(GZivazidPageTest, LeavingMidSongKeepsOnlyTheMemberMadeAtTheStart) {
  open();
  start();
  ASSERT_TRUE(wait_state(State::STARTED));
  play(3);
  ASSERT_TRUE(Page::change_page(tree(), "/home", SceneTransitionOverlay::PATH));
  settle();
  engine::flush_file_writes();
  EXPECT_EQ(current_path(), "/home");
  const auto info = GamePage::find_game_info(GZivazidPage::GAME_NAME);
  ASSERT_TRUE(info);
  EXPECT_EQ(zivazid_record::read(RecordManager::instance()->load(*info), "little_star"),
            (zivazid_record::Bests{-1, -1, -1}));
}

TEST_F(GZivazidPageTest, ABrokenSongStopsAtOnceWithNothingPaid) {
  open();
  auto song = std::make_shared<ZivazidSong>();
  song->scripts = {"res://game/g_zivazid/scripts/none.json", "x", "y"};
  auto little = std::dynamic_pointer_cast<ZivazidSong>(
      config()->_song_section->get_selected_skin()->resource);
  song->music_info = little->music_info;
  game()
      ->start_async({{"song", engine::Variant(song)},
                     {"difficulty", engine::Variant(Difficulty::EASY)},
                     {"note_texture", engine::Variant()}})
      .detach();
  ASSERT_TRUE(wait_state(State::STOPPED, 3));
  EXPECT_EQ(game()->score(), 0);
  play(1.5);
  ZivazidEndGameOverlay* end = page()->_zivazid_endgame_overlay;
  EXPECT_EQ(end->_title_label->get_text(), ":SONG_LITTLE_STAR");
  EXPECT_EQ(end->get_reward().get("coin", -1).as_int(), 0);
  EXPECT_EQ(end->get_reward().get("tcg", -1).as_int(), 0);
}

TEST_F(GZivazidPageTest, TheNoteTextureFollowsTheStoredSkin) {
  open();
  DataStore* data = DataStore::instance();
  const auto selected = std::dynamic_pointer_cast<TextureGroup>(
      config()->_note_section->get_selected_skin()->resource);
  ASSERT_TRUE(selected);
  EXPECT_EQ(config()->note_texture(), selected);  // nothing stored

  // An existing epic card: one untinted layer of its picture.
  data->set_data(ZivazidConfigOverlay::SKIN_KEY, "g_tcg/0005");
  auto card = config()->note_texture();
  ASSERT_TRUE(card);
  ASSERT_EQ(card->layers.size(), 1u);
  EXPECT_EQ(card->layers[0]->color, TextureLayer::DEFAULT);
  EXPECT_EQ(card->layers[0]->texture_path, "res://resources/tcg/tcg_005.svg");

  // A card that no longer exists: logged, and the selected note skin.
  std::vector<std::string> errors;
  auto sink =
      engine::add_log_sink([&](engine::LogLevel, const std::string& m) { errors.push_back(m); });
  data->set_data(ZivazidConfigOverlay::SKIN_KEY, "g_tcg/0999");
  EXPECT_EQ(config()->note_texture(), selected);
  engine::remove_log_sink(sink);
  EXPECT_NE(std::find(errors.begin(), errors.end(), "Skin 0999 not found in TCG skins"),
            errors.end());

  // Choosing a note skin after a card stores it, and the next start uses the note skin.
  data->set_data(ZivazidConfigOverlay::SKIN_KEY, "g_tcg/0005");
  config()->_note_section->skin_selected.emit(config()->_note_section->get_selected_skin());
  frames(2);
  EXPECT_EQ(data->get_data(ZivazidConfigOverlay::SKIN_KEY).as_string(), "g_zivazid/浅蓝");
  EXPECT_EQ(config()->note_texture(), selected);
}

TEST_F(GZivazidPageTest, TheOffsetFollowsTheSliderAndTheCalibrationTaps) {
  open();
  ZivazidSettings* s = config()->_settings;
  engine::Setting* offset = AppSettingsManager::instance()->get_setting("g_zivazid", "offset");
  frames(2);
  EXPECT_EQ(s->_offset_label->get_text(), "15 ms");
  EXPECT_DOUBLE_EQ(s->_offset_slider->get_value(), 15);
  s->_offset_slider->set_value(120);
  EXPECT_EQ(offset->get_value().as_int(), 120);
  EXPECT_EQ(s->_offset_label->get_text(), "120 ms");
  offset->set_value(int64_t(42));
  EXPECT_DOUBLE_EQ(s->_offset_slider->get_value(), 42);

  // The taps' mean, clamped to 15..500.
  struct Case {
    std::vector<double> taps;  // seconds into the four-beat stream
    double length;
    int64_t offset;
  };
  for (const Case& c : {Case{{0.04, 1.04, 2.04, 3.04}, 4.0, 40}, Case{{0.99, 1.99, 2.99}, 4.0, 15},
                        Case{{0.6}, 4.8, 500}, Case{{0.5}, 4.0, 500}}) {
    std::vector<double> samples;
    for (double t : c.taps) samples.push_back(ZivazidSettings::deviation_ms(t, c.length));
    EXPECT_EQ(ZivazidSettings::calibrated_offset(samples), c.offset) << c.taps[0];
  }

  // The pop-up plays the metronome while shown; a tap stores the offset and shows it.
  s->_calibration_button->pressed.emit();
  frames(2);
  ASSERT_TRUE(s->_calibration_popup->is_visible());
  EXPECT_TRUE(s->_metronome->is_playing());
  EXPECT_EQ(s->_calibrate_button->get_text(), "校准");
  play(0.1);
  s->calibrate_tap();
  ASSERT_EQ(s->samples().size(), 1u);
  const int64_t got = offset->get_value().as_int();
  EXPECT_EQ(got, ZivazidSettings::calibrated_offset(s->samples()));
  EXPECT_EQ(s->_calibrate_button->get_text(), std::to_string(got) + " ms");
  EXPECT_EQ(s->_offset_label->get_text(), std::to_string(got) + " ms");
  s->_calibration_popup->confirm();
  frames(2);
  EXPECT_FALSE(s->_calibration_popup->is_visible());
  EXPECT_FALSE(s->_metronome->is_playing());
}

class GZivazidScreenshotTest : public ZivazidPageFixture<testsupport::LocaleShotTest> {
 protected:
  void save(const std::string& name) { save_screen(name, "G_ZIVAZID_SCREENSHOT_DIR"); }
};

TEST_P(GZivazidScreenshotTest, TheConfigurationTheSongAndItsEnd) {
  open();
  // A grade on the warm-up song's tile.
  engine::Dictionary record;
  zivazid_record::write(record, "little_star", {9620, 7350, -1});
  RecordManager::instance()->save(*page()->game_info, record);
  config()->update_grades();
  frames(2);
  save("g_zivazid_config");
  config()->_settings->_calibration_button->pressed.emit();
  frames(3);
  save("g_zivazid_calibration");
  config()->_settings->_calibration_popup->confirm();
  tap(config()->_tab_buttons[1]);
  seconds(0.6);
  save("g_zivazid_notes");
  start();
  ASSERT_TRUE(wait_state(State::STARTED));
  // Mid-song, pressing the notes as they come.
  for (int i = 0; i < 9 * 60; ++i) {
    play(1.0 / 60.0);
    for (int id = 1; id <= ZivazidCell::kCount; ++id) {
      ZivazidCell* c = game()->_cube->get_cell(id);
      if (c->is_pending() && game()->_cube->playhead() >= c->get_pending_time())
        game()->_cube->handle_cell(ZivazidCell::Id(id));
    }
  }
  save("g_zivazid");
  finish();
  save("g_zivazid_end");
}

INSTANTIATE_TEST_SUITE_P(Locales, GZivazidScreenshotTest, APP_SHIPPED_LOCALES);

}  // namespace
}  // namespace app
