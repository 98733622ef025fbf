// The Liquid Sort page inside the whole app: the configuration panel, the labels, the record,
// the end panel, the saved game written after every pour and undo and deleted when a game ends
// or restarts, and a restart in the middle of a pour.
#include "client/pages/home/g_liquid_sort/g_liquid_sort_page.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "client/pages/templates/scene_transition_overlay.h"
#include "engine/i18n/translation_server.h"
#include "engine/io/file_writer.h"
#include "game/g_liquid_sort/liquid_tube.h"
#include "global/services/acquirables/coin_manager.h"
#include "global/services/tcg/tcg_manager.h"
#include "support/app_test.h"

namespace app {
namespace {

using State = Game::State;

// Easy, one pour (tube 4 into tube 3) from sorted, after `moves` moves.
std::string one_pour_from_sorted(int moves) {
  // Third comes the move count, fourth the number of tubes, then one line per tube from the bottom
  // of the list of six. Tubes 0 to 2 are sorted; tube 3 holds two layers of colour 3, tube 4 the
  // last one, and tube 5 is empty.
  return "0\n3\n" + std::to_string(moves) + "\n6\n0,0,0\n1,1,1\n2,2,2\n3,3\n3\n\n0\n";
}

class GLiquidSortPageTest : public testsupport::AppTest {
 protected:
  // Written into the user folder before the app starts ("" writes none).
  virtual std::string saved_game() const { return ""; }
  // Subclasses override this and saved_game() to choose what the app finds on disk; SetUp reads
  // both before anything starts.
  virtual std::string record() const { return ""; }

  void SetUp() override {
    // Both files must be in place before AppTest::SetUp, so that the app and the page find them
    // when they start.
    write("saves/g_liquid_sort.sav", saved_game());
    write("records/g_liquid_sort.json", record());
    AppTest::SetUp();
    // A failed ASSERT in the base SetUp returns only from there; without this check open() would
    // run on an app that did not start.
    if (HasFatalFailure()) return;
    open();
  }
  void write(const std::string& rel, const std::string& text) {
    if (text.empty()) return;
    engine::flush_file_writes();  // no queued save may land over it
    std::filesystem::create_directories(std::filesystem::path(dir.file(rel)).parent_path());
    std::ofstream(dir.file(rel), std::ios::binary) << text;
  }
  std::string read_save() const {
    engine::flush_file_writes();  // the disk, once the queued saves have landed
    std::ifstream f(dir.file("saves/g_liquid_sort.sav"), std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
  }
  bool has_save() const {
    engine::flush_file_writes();
    return std::filesystem::exists(dir.file("saves/g_liquid_sort.sav"));
  }
  void open() {
    // The pointer is kept, and game(), board(), config() and end() all go through it, so every
    // change of page has to set it again, as reopen() does.
    page = dynamic_cast<GLiquidSortPage*>(Page::open_first_page(tree(), "/home/g_liquid_sort"));
    ASSERT_NE(page, nullptr);
    frames(3);
    page->_info_overlay->hide();
    frames(2);
  }
  // Home and in again through the curtain.
  void reopen() {
    ASSERT_TRUE(Page::change_page(tree(), "/home", SceneTransitionOverlay::PATH));
    // The way home must be complete before the next change of page is asked for.
    ASSERT_TRUE(settle());
    ASSERT_TRUE(Page::change_page(tree(), "/home/g_liquid_sort", SceneTransitionOverlay::PATH));
    ASSERT_TRUE(settle());
    page = dynamic_cast<GLiquidSortPage*>(current());
    ASSERT_NE(page, nullptr);
    page->_info_overlay->hide();
    frames(2);
  }
  GLiquidSort* game() { return page->_game; }
  LiquidBoard* board() { return page->_board; }
  LiquidConfigOverlay* config() { return page->_liquid_config_overlay; }
  LiquidEndGameOverlay* end() { return page->_liquid_endgame_overlay; }
  bool wait_for(State s) {
    // The limit of 600 frames turns a state that never comes into a failed assertion instead of an
    // endless loop.
    for (int i = 0; i < 600 && game()->state() != s; ++i) frames(1);
    return game()->state() == s;
  }
  void start() {
    config()->_start_button->press();
    ASSERT_TRUE(wait_for(State::STARTED));
  }
  void load() {
    ASSERT_FALSE(config()->_load_button->is_disabled());
    config()->_load_button->press();
    ASSERT_TRUE(wait_for(State::STARTED));
  }
  // Taps on the two tubes and waits until the pour has played.
  void pour(int s, int t) {
    tap(board()->get_tube(s));
    tap(board()->get_tube(t));
    // Moves, labels and the save are checked after the pour has played, and the two extra frames
    // let the page catch up.
    for (int i = 0; i < 600 && board()->is_pumping(); ++i) frames(1);
    frames(2);
  }
  // A missing record reads as 0, which no finished game can have, since a win takes at least one
  // move.
  int64_t easy_record() { return game()->record.get(":EASY", 0).as_int(0); }

  GLiquidSortPage* page = nullptr;
};

TEST_F(GLiquidSortPageTest, ANewGameSavesEveryPourAndUndo) {
  EXPECT_TRUE(config()->_load_button->is_disabled());
  EXPECT_EQ(page->_best_label->get_text(), "-");
  EXPECT_EQ(config()->_difficulty_slider->get_difficulty(), Difficulty::EASY);
  start();
  EXPECT_EQ(board()->tube_count(), 6);
  EXPECT_EQ(page->_moves_label->get_text(), "0");
  // Starting a game writes nothing; the first save comes with the first pour.
  EXPECT_FALSE(has_save());
  pour(0, 4);  // the last two tubes of a deal are empty
  EXPECT_EQ(page->_moves_label->get_text(), "1");
  ASSERT_TRUE(has_save());
  // Comparing with the text of the present snapshot shows that the file is up to date with the
  // board, after the undo below as well.
  EXPECT_EQ(read_save(), LiquidSerializer::to_text(*board()->get_snapshot()));
  page->_undo_button->press();
  frames(2);
  EXPECT_EQ(page->_moves_label->get_text(), "0");
  EXPECT_EQ(read_save(), LiquidSerializer::to_text(*board()->get_snapshot()));
  EXPECT_TRUE(board()->history().empty());
  page->_undo_button->press();  // nothing left: inert
  frames(2);
  EXPECT_EQ(page->_moves_label->get_text(), "0");
}

TEST_F(GLiquidSortPageTest, LoadResumesTheMovesAndTheHistory) {
  start();
  pour(0, 4);
  pour(1, 5);
  const std::string saved = read_save();
  // A copy, because reopen() replaces the page and its board.
  const LiquidModel model = board()->model;
  reopen();
  EXPECT_FALSE(config()->_load_button->is_disabled());
  load();
  EXPECT_EQ(page->_moves_label->get_text(), "2");
  EXPECT_EQ(board()->model, model);
  // The history is restored along with the tubes, so undo works on pours made before the reload.
  EXPECT_EQ(board()->history().size(), 2u);
  page->_undo_button->press();
  frames(2);
  EXPECT_EQ(page->_moves_label->get_text(), "1");
  EXPECT_EQ(board()->history().size(), 1u);
  // The undo was written over the save of the two pours.
  EXPECT_NE(read_save(), saved);
}

TEST_F(GLiquidSortPageTest, ARestartDeletesTheSaveAndDisablesLoadAlsoWhenResumed) {
  start();
  pour(0, 4);
  ASSERT_TRUE(has_save());
  // Leaving and loading first makes this a resumed game, whose save comes from an earlier visit to
  // the page.
  reopen();
  load();
  tap(page->_pause_toggle);
  ASSERT_TRUE(wait_for(State::PAUSED));
  page->_pause_overlay->_cancel_button->press();  // restart
  ASSERT_TRUE(wait_for(State::CONFIGURING));
  EXPECT_FALSE(has_save());
  EXPECT_TRUE(config()->_load_button->is_disabled());
  // The panel must drop its snapshot too, or Load could bring back the game whose file is gone.
  EXPECT_EQ(config()->get_snapshot(), nullptr);
  // A fresh deal of the same difficulty waits behind the panel.
  EXPECT_EQ(board()->moves(), 0);
  EXPECT_EQ(board()->tube_count(), 6);
}

TEST_F(GLiquidSortPageTest, ARestartInTheMiddleOfAPourLeavesNothingOfIt) {
  config()->_difficulty_slider->set_difficulty(Difficulty::HARD);
  start();
  EXPECT_EQ(board()->tube_count(), 15);
  tap(board()->get_tube(0));
  // Hard has 15 tubes, so 14 is the last one, which a new deal leaves empty and which therefore
  // takes any colour.
  tap(board()->get_tube(14));
  seconds(0.3);
  // Makes sure that the restart really falls within the pour; were it over by now, the test would
  // check nothing.
  ASSERT_TRUE(board()->is_pumping());
  tap(page->_pause_toggle);
  ASSERT_TRUE(wait_for(State::PAUSED));
  page->_pause_overlay->_cancel_button->press();
  ASSERT_TRUE(wait_for(State::CONFIGURING));
  // Long enough for anything left of the pour to finish, count a move or write a save if the
  // restart had not stopped it.
  seconds(2);
  EXPECT_FALSE(has_save());
  EXPECT_FALSE(board()->is_pumping());
  EXPECT_EQ(board()->moves(), 0);
  EXPECT_TRUE(board()->history().empty());
  EXPECT_EQ(board()->tube_count(), 15);
  // The next game plays as any.
  start();
  EXPECT_EQ(page->_moves_label->get_text(), "0");
  // The same pour as the interrupted one, this time played to its end, counts as one move and is
  // saved.
  pour(0, 14);
  EXPECT_EQ(page->_moves_label->get_text(), "1");
  EXPECT_TRUE(has_save());
}

class GLiquidSortWinTest : public GLiquidSortPageTest {
 protected:
  std::string saved_game() const override { return one_pour_from_sorted(0); }
};

TEST_F(GLiquidSortWinTest, AOneMoveWinRecordsItInBothLabels) {
  CoinManager* coins = CoinManager::instance();
  TcgManager* pulls = TcgManager::instance();
  ASSERT_TRUE(coins && pulls);
  // The app may start with coins and pulls already there, so only the differences are checked.
  const int64_t coins_before = coins->count, pulls_before = pulls->count;
  EXPECT_EQ(page->_best_label->get_text(), "-");
  load();
  // Loading leaves the best unset, even though the position is a single pour from sorted.
  EXPECT_EQ(page->_best_label->get_text(), "-");
  seconds(0.5);
  EXPECT_EQ(game()->state(), State::STARTED) << "a loaded game ends only with a move";
  // The last layer of colour 3 joins the two in tube 3, which completes the sorting.
  pour(4, 3);
  ASSERT_TRUE(wait_for(State::STOPPED));
  EXPECT_EQ(easy_record(), 1);
  EXPECT_EQ(page->_best_label->get_text(), "1");
  EXPECT_EQ(end()->_moves_label->get_text(), "1");
  EXPECT_EQ(end()->_best_label->get_text(), "1");
  EXPECT_EQ(end()->get_title(), ":VICTORY");
  EXPECT_FALSE(end()->_revive_button->is_visible());
  EXPECT_FALSE(has_save());
  // Easy in one move: 10 + 2 x 59 coins and two card pulls.
  EXPECT_EQ(coins->count - coins_before, 128);
  EXPECT_EQ(pulls->count - pulls_before, 2);
}

class GLiquidSortSlowWinTest : public GLiquidSortPageTest {
 protected:
  // Five moves are already counted, so the winning pour is the sixth, against a record of 1.
  std::string saved_game() const override { return one_pour_from_sorted(5); }
  std::string record() const override { return R"({":EASY": 1})"; }
};

TEST_F(GLiquidSortSlowWinTest, ASlowerWinKeepsTheRecord) {
  load();
  EXPECT_EQ(page->_best_label->get_text(), "1");
  EXPECT_EQ(page->_moves_label->get_text(), "5");
  pour(4, 3);
  ASSERT_TRUE(wait_for(State::STOPPED));
  EXPECT_EQ(easy_record(), 1);
  EXPECT_EQ(page->_best_label->get_text(), "1");
  EXPECT_EQ(end()->_moves_label->get_text(), "6");
  EXPECT_EQ(end()->_best_label->get_text(), "1");
}

class GLiquidSortLongWinTest : public GLiquidSortPageTest {
 protected:
  // The win comes at move 10001, one above the record of 10000, so the record has to stay as it
  // is.
  std::string saved_game() const override { return one_pour_from_sorted(10000); }
  std::string record() const override { return R"({":EASY": 10000})"; }
};

// The page shows "-" only for the unset value, the end panel from 9999 on.
TEST_F(GLiquidSortLongWinTest, ABestOfTenThousandShowsOnThePageButNotOnThePanel) {
  load();
  EXPECT_EQ(page->_best_label->get_text(), "10000");
  pour(4, 3);
  ASSERT_TRUE(wait_for(State::STOPPED));
  EXPECT_EQ(easy_record(), 10000);
  EXPECT_EQ(end()->_moves_label->get_text(), "10001");
  // The same best of 10000 is past the panel's limit of 9999, while the page label below still
  // shows it.
  EXPECT_EQ(end()->_best_label->get_text(), "-");
  EXPECT_EQ(page->_best_label->get_text(), "10000");
  // The value just below the unset one still shows as a number, so the dash starts exactly at
  // 9999468109.
  EXPECT_EQ(GLiquidSortPage::best_text(9999468108), "9999468108");
  EXPECT_EQ(GLiquidSortPage::best_text(9999468109), "-");
}

class GLiquidSortOddDifficultyTest : public GLiquidSortPageTest {
 protected:
  // A moderate deal saved under difficulty 7.
  std::string saved_game() const override {
    // Four layers to a tube, 3 moves made and ten tubes, the last two of them empty. Only the
    // first line is out of range.
    return "7\n4\n3\n10\n0,1,2,3\n4,5,6,7\n0,1,2,3\n4,5,6,7\n0,1,2,3\n4,5,6,7\n0,1,2,3\n4,5,6,"
           "7\n\n\n0\n";
  }
  std::string record() const override { return R"({":MODERATE": 42})"; }
};

TEST_F(GLiquidSortOddDifficultyTest, AFirstLineOfSevenResumesAsModerate) {
  load();
  EXPECT_EQ(board()->difficulty(), Difficulty::MODERATE);
  EXPECT_EQ(board()->tube_count(), 10);
  EXPECT_EQ(board()->layout().columns, 5);
  EXPECT_EQ(page->_moves_label->get_text(), "3");
  // The 42 is stored under :MODERATE, so the record is looked up by the difficulty the game
  // resumed with, not by the 7 in the file.
  EXPECT_EQ(page->_best_label->get_text(), "42");
}

class GLiquidSortDamagedSaveTest : public GLiquidSortPageTest {
 protected:
  // Six tubes are announced but only one follows, and it has four layers where the easy saves
  // above have at most three.
  std::string saved_game() const override { return "0\n3\n1\n6\n0,0,0,0\n"; }
};

TEST_F(GLiquidSortDamagedSaveTest, ADamagedSaveLeavesLoadDisabledAndAFreshGameWorks) {
  EXPECT_TRUE(config()->_load_button->is_disabled());
  start();
  // The refused save does not hold up a new game: it deals and pours as usual.
  pour(0, 4);
  EXPECT_EQ(page->_moves_label->get_text(), "1");
}

// Rewards by difficulty and moves against par; at or above par only the base coins.
TEST(GLiquidSortRewardTest, CoinsGrowBelowPar) {
  // The using line makes _get_reward public here, so rewards can be computed without opening a
  // page or playing a game.
  struct Probe : GLiquidSort {
    using GLiquidSort::_get_reward;
  };
  struct Case {
    engine::Ref<Difficulty> difficulty;
    int64_t moves, coins, pulls;
  };
  // Each move below par adds 2 coins to the base. Easy has base 10 and par 60, so 20 moves give 10
  // + 2 x 40 = 90; hard has 30 and 340, so 100 moves give 30 + 2 x 240 = 510; moderate has 20 and
  // 160, so 159 moves give 22. At par, as in easy 60 and hard 340, only the base is left.
  for (const Case& c :
       {Case{Difficulty::EASY, 20, 90, 1}, Case{Difficulty::MODERATE, 200, 20, 0},
        Case{Difficulty::HARD, 100, 510, 10}, Case{Difficulty::EASY, 60, 10, 0},
        Case{Difficulty::HARD, 340, 30, 0}, Case{Difficulty::MODERATE, 159, 22, 0}}) {
    SCOPED_TRACE(c.difficulty->name + " " + std::to_string(c.moves));
    Probe game;
    LiquidBoard board;
    board.model = LiquidModel(c.difficulty);
    // The dictionary passed below holds only the moves and the success, so the difficulty has to
    // come from the model of this board.
    game._board = &board;
    const engine::Dictionary reward = game._get_reward({{"moves", c.moves}, {"success", true}});
    // The fallback of -1 keeps an unreadable value apart from a true 0, which several cases expect
    // for the pulls.
    EXPECT_EQ(reward.get("coin").as_int(-1), c.coins);
    EXPECT_EQ(reward.get("tcg").as_int(-1), c.pulls);
  }
}

}  // namespace
}  // namespace app
