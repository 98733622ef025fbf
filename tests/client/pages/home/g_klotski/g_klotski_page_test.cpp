// The Klotski game on its page inside the whole app: the rewards and what is paid, the records
// and the end panel's best, the start panel's size slider and picture unlocks, the score label
// and the clock, the automatic save, Load of solved and of hostile saves, restart and solve
// deleting the saved game.
#include "client/pages/home/g_klotski/g_klotski_page.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/io/file_writer.h"
#include "engine/util/time_text.h"
#include "game/g_klotski/klotski_tile.h"
#include "global/services/acquirables/coin_manager.h"
#include "global/services/skins/skin_manager.h"
#include "global/services/toast_manager.h"
#include "support/app_test.h"

namespace app {
namespace {

using State = Game::State;
using Rows = KlotskiRules::Rows;

// A board of size n one slide from solved: the last tile left of its home.
Rows one_slide(int n) {
  // The gap ends up in the second to last cell: for n = 3 the last row 6, 7, -1 becomes 6, -1, 7.
  Rows rows = KlotskiRules::solved_grid(n).rows();
  std::swap(rows.back()[size_t(n - 1)], rows.back()[size_t(n - 2)]);
  return rows;
}

class GKlotskiPageTest : public testsupport::AppTest {
 protected:
  std::string save_path() const {
    // Flushing here means that whoever asks for the path, to read, write or test for the file,
    // finds earlier queued saves already landed; none can later overwrite a save the test has
    // written.
    engine::flush_file_writes();
    return dir.file("saves/g_klotski.sav");
  }
  void write_save(int mode, const std::string& texture_id, double score, const Rows& rows) {
    std::filesystem::create_directories(dir.file("saves"));
    KlotskiSnapshot s(mode, texture_id, score, rows);
    // The stream is a temporary, closed at the end of this statement, so the whole text is in the
    // file before a page reads it.
    std::ofstream(save_path(), std::ios::binary) << KlotskiSerializer::to_text(s);
  }
  std::string read_save() const {
    std::ifstream f(save_path(), std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
  }
  // Looked up anew at each call, so it follows navigation. It is null while another page is
  // current, and game(), board() and config() dereference it unchecked: call them only after
  // open().
  GKlotskiPage* page() { return dynamic_cast<GKlotskiPage*>(current()); }
  GKlotski* game() { return page()->_game; }
  KlotskiBoard* board() { return page()->_board; }
  KlotskiConfigOverlay* config() { return page()->_klotski_config_overlay; }
  void open() {
    ASSERT_NE(Page::open_first_page(tree(), "/home/g_klotski"), nullptr);
    frames(3);
    page()->_info_overlay->hide();
    frames(2);
  }
  bool wait_for(State s, double limit = 5) {
    // Runs frames until the state is reached or the limit, in seconds of frame time, is used up.
    // The state is compared once more afterwards, so a change in the last frame still counts.
    for (int i = 0; i < int(limit / kFrame) && game()->state() != s; ++i) frames(1);
    return game()->state() == s;
  }
  void load() {
    config()->_load_button->press();
    // A failed ASSERT leaves only this helper; the calling test goes on to its next line.
    ASSERT_TRUE(wait_for(State::STARTED));
  }
  void start() {
    config()->_start_button->press();
    ASSERT_TRUE(wait_for(State::STARTED));
  }
  // The last tile of a one_slide board home.
  void finish() {
    const int n = board()->grid_size();
    // press takes a cell index, not a tile number: for n = 4, cell 15 slides left into the gap at
    // cell 14.
    board()->press(n * n - 1);
  }
  KlotskiTextureToggle* picture(const std::string& texture_id) {
    // Null when no toggle carries the id, so callers assert the result before using it.
    for (KlotskiTextureToggle* t : config()->_texture_toggles)
      if (GKlotski::texture_id_of(t->get_skin().get()) == texture_id) return t;
    return nullptr;
  }
};

struct RewardCase {
  int size;
  const char* texture_id;
  double score;
  double coins;
  // The whole coins credited, with the fraction dropped: 5.8 pays 5 and 21.2 pays 21.
  int64_t paid;
};

class GKlotskiRewardTest : public GKlotskiPageTest,
                           public ::testing::WithParamInterface<RewardCase> {};

// A solved challenge save (the score does not move) ends one second after Load and pays.
TEST_P(GKlotskiRewardTest, ASolvedSaveEndsOneSecondAfterLoadWithItsReward) {
  const RewardCase c = GetParam();
  write_save(2, c.texture_id, c.score, KlotskiRules::solved_grid(c.size).rows());
  // Starting from zero makes the final count the payment itself.
  CoinManager::instance()->count = 0;
  open();
  load();
  // load() returns on reaching STARTED, so the second is counted from there: still running at 0.9,
  // ended by 1.1.
  seconds(0.9);
  EXPECT_EQ(game()->state(), State::STARTED);
  seconds(0.2);
  EXPECT_NE(game()->state(), State::STARTED);
  ASSERT_TRUE(wait_for(State::STOPPED));
  EXPECT_NEAR(game()->get_score(), c.score, 1e-9);
  EXPECT_EQ(game()->get_texture() != nullptr, std::string(c.texture_id) != "");
  seconds(1);
  EXPECT_EQ(CoinManager::instance()->count, c.paid);
}

INSTANTIATE_TEST_SUITE_P(Table, GKlotskiRewardTest,
                         ::testing::Values(RewardCase{3, "", 5, 5.8, 5},
                                           RewardCase{9, "", 5, 25, 25},
                                           RewardCase{9, "", 600, 20.2, 20},
                                           RewardCase{6, "sunrise.svg", 500, 21.2, 21}));

TEST_F(GKlotskiPageTest, TheFirstWinShowsNoBestAndRecordsItASlowerOneLeavesIt) {
  // Mode 2 is a challenge, scored in slides. The save has 10 and finish() adds one, hence the 11
  // recorded below.
  write_save(2, "", 10, one_slide(4));
  open();
  load();
  EXPECT_EQ(page()->_best_label->get_text(), "-");
  EXPECT_EQ(page()->_score_label->get_text(), "10");
  finish();
  ASSERT_TRUE(wait_for(State::STOPPED));
  KlotskiEndGameOverlay* end = page()->_klotski_endgame_overlay;
  EXPECT_EQ(end->get_title(), ":VICTORY");
  // The panel compares with the best from before this win, so it shows a dash although 11 is
  // recorded.
  EXPECT_NE(end->_highscore_label->get_text().find('-'), std::string::npos);
  EXPECT_EQ(game()->record_best(Mode::CHALLENGE, false, 4), 11);
  // Records are kept apart by mode, by picture or numbers, and by size. MAX means that none is
  // set.
  EXPECT_EQ(game()->record_best(Mode::NORMAL, false, 4), GKlotski::MAX);
  EXPECT_FALSE(std::filesystem::exists(save_path()));
  EXPECT_TRUE(config()->_load_button->is_disabled());

  current()->navigate_absolute("/home");
  ASSERT_TRUE(settle());
  // This win takes 20 + 1 = 21 slides, more than the recorded 11, which therefore stays.
  write_save(2, "", 20, one_slide(4));
  open();
  load();
  EXPECT_EQ(page()->_best_label->get_text(), "11");
  finish();
  ASSERT_TRUE(wait_for(State::STOPPED));
  EXPECT_EQ(game()->record_best(Mode::CHALLENGE, false, 4), 11);
  EXPECT_NE(page()->_klotski_endgame_overlay->_highscore_label->get_text().find("11"),
            std::string::npos);
}

TEST_F(GKlotskiPageTest, ADamagedRecordReadsAsNoBestAndHealsWithTheNextBest) {
  open();
  // Text in place of a number has to read as MAX, so that the next win counts as lower and
  // replaces it.
  game()->record["challenge"] = engine::Dictionary{{"number", "fast"}};
  EXPECT_EQ(game()->record_best(Mode::CHALLENGE, false, 3), GKlotski::MAX);
  write_save(2, "", 3, one_slide(3));
  // The save was written after the page had opened, so the panel is handed its snapshot here for
  // Load to use.
  config()->set_snapshot(game()->load_saved_game());
  load();
  finish();
  ASSERT_TRUE(wait_for(State::STOPPED));
  EXPECT_EQ(game()->record_best(Mode::CHALLENGE, false, 3), 4);
}

TEST_F(GKlotskiPageTest, SliderStartsAtFourAndAPictureCapsItAtSix) {
  open();
  GrabberSlider* slider = config()->_size_slider;
  EXPECT_EQ(slider->get_value(), 4);
  EXPECT_EQ(slider->get_min(), 3);
  // Above the picture limit of 6, so choosing a picture has to lower the value as well as the
  // maximum.
  slider->set_value(8);
  KlotskiTextureToggle* sunrise = picture("sunrise.svg");
  ASSERT_TRUE(sunrise);
  // Set directly, so that the press chooses the picture instead of asking for payment.
  sunrise->get_skin()->is_unlocked = true;
  sunrise->press();
  EXPECT_EQ(config()->current(), sunrise);
  EXPECT_EQ(slider->get_max(), 6);
  EXPECT_EQ(slider->get_value(), 6);
  config()->_number_toggle->press();
  EXPECT_EQ(slider->get_max(), 9);
  // Going back to numbers raises only the maximum; the earlier 8 is not restored.
  EXPECT_EQ(slider->get_value(), 6);
  EXPECT_EQ(config()->_size_label->get_text(), "Size: 6");
}

TEST_F(GKlotskiPageTest, ALockedPictureStaysUnchosenUntilItsCoinsArePaid) {
  open();
  KlotskiTextureToggle* sunrise = picture("sunrise.svg");
  ASSERT_TRUE(sunrise && sunrise->locked());
  const int64_t cost = sunrise->get_skin()->unlock_cost;
  ASSERT_GT(cost, 0);
  // One coin short, the closest amount that must still be refused.
  CoinManager::instance()->count = cost - 1;
  sunrise->press();
  frames(2);
  // Pressing a locked picture opens the unlock panel and leaves the choice, and the pressed look
  // of both toggles, on numbers.
  EXPECT_EQ(config()->current(), config()->_number_toggle);
  EXPECT_TRUE(config()->_number_toggle->is_pressed());
  EXPECT_FALSE(sunrise->is_pressed());
  ASSERT_TRUE(config()->_unlock_overlay->is_visible());
  // Too few coins: the toast, the panel stays, nothing unlocked.
  config()->_unlock_overlay->confirm();
  frames(2);
  EXPECT_TRUE(config()->_unlock_overlay->is_visible());
  EXPECT_TRUE(sunrise->locked());
  EXPECT_EQ(CoinManager::instance()->count, cost - 1);
  EXPECT_EQ(config()->current(), config()->_number_toggle);

  // Paying takes exactly the cost, so 5 coins remain, and the picture becomes the choice without a
  // second press.
  CoinManager::instance()->count = cost + 5;
  config()->_unlock_overlay->confirm();
  frames(2);
  EXPECT_FALSE(sunrise->locked());
  EXPECT_EQ(CoinManager::instance()->count, 5);
  EXPECT_EQ(config()->current(), sunrise);
  EXPECT_TRUE(sunrise->is_pressed());
  EXPECT_FALSE(config()->_number_toggle->is_pressed());
  start();
  EXPECT_TRUE(game()->get_texture());
  EXPECT_TRUE(page()->_preview_button->is_visible());
}

TEST_F(GKlotskiPageTest, AVideoPictureUnlocksOnlyForAVerifiedVideo) {
  open();
  KlotskiTextureToggle* waves = picture("waves.svg");
  ASSERT_TRUE(waves && waves->locked());
  // A cost of 0 goes with the pictures that are unlocked by a video instead of coins.
  ASSERT_EQ(waves->get_skin()->unlock_cost, 0);
  waves->press();
  frames(2);
  config()->_unlock_overlay->confirm();
  seconds(3);
  // The debug channel verifies its videos.
  EXPECT_FALSE(waves->locked());
  EXPECT_EQ(config()->current(), waves);
}

TEST_F(GKlotskiPageTest, ChallengeShowsWholeSlidesAndPausingStopsTheNormalClock) {
  write_save(2, "", 7, one_slide(5));
  open();
  load();
  seconds(2);
  EXPECT_EQ(page()->_score_label->get_text(), "7");
  current()->navigate_absolute("/home");
  ASSERT_TRUE(settle());

  write_save(0, "", 7, one_slide(5));
  open();
  load();
  seconds(1);
  // A normal game is scored in seconds: 7 from the save plus about 1 of play, with a little slack
  // for the frames.
  EXPECT_GT(game()->get_score(), 7.9);
  page()->pause_game(true);
  frames(2);
  const double at_pause = game()->get_score();
  seconds(3);
  // Compared exactly, since a paused clock must not advance by even one frame.
  EXPECT_EQ(game()->get_score(), at_pause);
  EXPECT_EQ(page()->_score_label->get_text(), engine::format_time_mm_ss_sss(at_pause));
}

TEST_F(GKlotskiPageTest, SlidesWithinASecondOfASaveReachTheFileOnlyWithALaterSlide) {
  // Only tiles 0 and 1 are swapped, which no series of slides can undo, so the game cannot end
  // during the test.
  write_save(2, "", 0, {{1, 0, 2}, {3, 4, 5}, {6, 7, -1}});
  open();
  load();
  seconds(1.2);
  // The gap is at cell 8. Pressing 5, 8 and 5 moves one tile down, up and down again, and each
  // press counts as a slide.
  board()->press(5);  // a second of play: saved
  seconds(0.4);
  const std::string first = read_save();
  // Mode, an empty picture name and the score, each on its own line: the fourth character is the
  // slide count.
  EXPECT_EQ(first.substr(0, 4), "2\n\n1");
  board()->press(8);  // within the second: not saved
  seconds(0.4);
  EXPECT_EQ(read_save(), first);
  // Now 1.3 seconds have passed since the first save, so the next slide may be written. It brings
  // the count to 3, including the slide that was skipped.
  seconds(0.5);
  board()->press(5);  // later: saved with both
  seconds(0.4);
  EXPECT_EQ(read_save().substr(0, 4), "2\n\n3");
}

TEST_F(GKlotskiPageTest, RestartDeletesTheSaveAndDisablesLoad) {
  write_save(0, "", 0, {{1, 0, 2}, {3, 4, 5}, {6, 7, -1}});
  open();
  EXPECT_FALSE(config()->_load_button->is_disabled());
  load();
  seconds(1.5);
  // Without this check, the missing file after the restart would prove nothing.
  ASSERT_TRUE(std::filesystem::exists(save_path()));
  page()->pause_game(true);
  frames(2);
  // The restart runs on by itself once detached; the frames in wait_for carry it forward.
  game()->restart_async().detach();
  ASSERT_TRUE(wait_for(State::CONFIGURING));
  EXPECT_FALSE(std::filesystem::exists(save_path()));
  EXPECT_TRUE(config()->_load_button->is_disabled());
}

TEST_F(GKlotskiPageTest, APictureNameThatIsNotAShippedFileNameRestoresAsNumbers) {
  for (const char* id :
       {"../x.svg", "a/b.svg", "nope.svg", "res://resources/skins/g_klotski/sunrise.svg"}) {
    SCOPED_TRACE(id);
    write_save(2, id, 3, one_slide(3));
    open();
    load();
    EXPECT_FALSE(game()->get_texture());
    EXPECT_FALSE(page()->_preview_button->is_visible());
    finish();
    ASSERT_TRUE(wait_for(State::STOPPED));
    // The win counts as a numbers game, in 3 + 1 = 4 slides. Each pass ends on the same 4, so a
    // record from an earlier pass does not disturb this.
    EXPECT_EQ(game()->record_best(Mode::CHALLENGE, false, 3), 4);
    EXPECT_EQ(game()->record_best(Mode::CHALLENGE, true, 3), GKlotski::MAX);
    current()->navigate_absolute("/home");
    ASSERT_TRUE(settle());
  }
}

TEST_F(GKlotskiPageTest, ThePreviewZoomsWhileHeldAndBackOnRelease) {
  write_save(2, "sunrise.svg", 0, one_slide(3));
  open();
  load();
  ASSERT_TRUE(page()->_preview_button->is_visible());
  // The signals are emitted directly, so the button counts as held for as long as the test waits
  // between them.
  page()->_preview_button->button_down.emit();
  seconds(0.3);
  EXPECT_FLOAT_EQ(page()->_preview->get_scale().x, 2.5f);
  page()->_preview_button->button_up.emit();
  seconds(0.3);
  EXPECT_FLOAT_EQ(page()->_preview->get_scale().x, 1.0f);
}

}  // namespace
}  // namespace app
