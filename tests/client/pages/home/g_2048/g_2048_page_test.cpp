/*
 * Plays the 2048 page through injected keys, drags and taps in a headless app that draws nothing,
 * with four services added by hand. A test usually writes a save into its temporary user folder,
 * opens the page on it, sends input, steps frames until the move has ended, and then compares the
 * board, the labels and the save on disk. Time passes only as the test steps the driver, so each
 * wait is a count of frames. The save must be written before the page opens, since the page takes
 * its starting position from it.
 */
#include "client/pages/home/g_2048/g_2048_page.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "client/components/out_of_ticket_overlay.h"
#include "client/components/score_end_game_overlay.h"
#include "client/pages/templates/page.h"
#include "engine/i18n/translation_server.h"
#include "engine/input/input_injector.h"
#include "engine/io/file_writer.h"
#include "engine/os/os.h"
#include "engine/scene2d/app_driver.h"
#include "game/g_2048/g_2048_serializer.h"
#include "global/gui/toast.h"
#include "global/scene_registry.h"
#include "global/services/acquirables/ticket_manager.h"
#include "global/services/record_manager.h"
#include "global/services/save_game_manager.h"
#include "global/services/toast_manager.h"
#include "support/page_probes.h"
#include "support/temp_user_dir.h"

namespace app {
namespace {

using engine::Direction;
using State = Game::State;

// 2031-03-14 12:00:00 UTC.
constexpr double kNoon = 1931342400.0;
constexpr double kFrame = 1.0 / 60.0;

// Top row 2 2 2 2: a move left merges it to 4 4 (+8), and whatever spawns, a second move left
// would merge 4 4 (+8 more), so the score tells one move from two.
constexpr const char* kRowOfTwos = "0\n1,1,1,1,0,0,0,0,0,0,0,0,0,0,0,0\n";

// The tree owns the nodes that `page`, `tickets` and `toasts` point to. After a TearDown in the
// middle of a test these pointers are stale: SetUp renews the two services, and only open() renews
// `page`.
class G2048PageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::os().reset_for_tests();
    engine::os().clock().set_time(kNoon);
    engine::TranslationServer::get().load_dir();
    // The tests compare English texts, such as "Score: 4" and "Tickets left: 1".
    engine::TranslationServer::get().set_locale("en");
    SceneRegistry::register_class<G2048Page>();

    engine::AppOptions options;
    options.headless = true;
    options.window_size = {720, 1280};
    options.draw = false;
    driver = std::make_unique<engine::AppDriver>(options);
    ASSERT_TRUE(driver->init());
    add<RecordManager>();
    add<SaveGameManager>();
    tickets = add<TicketManager>();
    toasts = add<ToastManager>();
    frames(2);
  }
  void TearDown() override {
    // Goes from the last child to the first, so a removal never shifts an index still to come:
    // with four children, 3, 2, 1, 0. The driver must still exist here, as it owns the tree.
    for (int i = root()->get_child_count(); i-- > 0;) root()->remove_child(root()->get_child(i));
    driver.reset();
    engine::os().reset_for_tests();
  }

  template <typename T>
  T* add() {
    auto node = std::make_unique<T>();
    node->set_process_mode(engine::ProcessMode::kAlways);
    return root()->add_child(std::move(node));
  }
  void write_save(const std::string& text) {
    engine::flush_file_writes();  // no queued save may land over it
    std::filesystem::create_directories(dir.file("saves"));
    // The unnamed stream closes at the end of this statement, so the text is in the file before a
    // page can read it. Binary mode keeps each line end a single byte, and read_save() reads the
    // same way, so texts compare exactly.
    std::ofstream(dir.file("saves/g_2048.sav"), std::ios::binary) << text;
  }
  std::string read_save() const {
    engine::flush_file_writes();  // the disk, once the queued saves have landed
    std::ifstream f(dir.file("saves/g_2048.sav"), std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
  }

  // Opens the page as the first page and waits until its game has started.
  void open() {
    // The cast gives null if another kind of page opened, which the next check reports.
    page = dynamic_cast<G2048Page*>(Page::open_first_page(driver->tree(), "/home/g_2048"));
    ASSERT_NE(page, nullptr);
    for (int i = 0; i < 120 && page->_game->state() != State::STARTED; ++i) frames(1);
    ASSERT_EQ(page->_game->state(), State::STARTED);
    // The how-to-play panel of a first visit would take the swipes.
    page->_info_overlay->hide();
    frames(2);
  }
  // Waits for the end of a move that leaves something to undo, for at most 120 frames. Running out
  // of frames is no failure here; the caller's checks show it. Where undo stays disabled (a paused
  // game, the last move, an undo back to the start), tests count their own frames instead.
  void settle() {
    for (int i = 0; i < 120; ++i) {
      frames(1);
      // Before the first move the board is idle too, so the undo button is what tells a finished
      // move from one not yet begun.
      if (!page->_board->is_busy() && page->_game->move_state() == G2048::MoveState::IDLE &&
          !page->_undo_button->is_disabled())
        break;
    }
    frames(2);
  }
  void swipe(engine::Vector2 dir) {
    const engine::Vector2 from = page->get_global_rect().get_center();
    input().drag(from, from + dir * 200.0f, 0.1);
    // Covers the drag's 0.1 s, about six frames, and two more for the page to take the gesture.
    frames(int(0.1 / kFrame) + 2);
  }
  void tap(engine::Control* c) {
    input().tap(c->get_screen_rect().get_center());
    frames(2);
  }
  OutOfTicketOverlay* out_of_ticket() { return testsupport::find_out_of_ticket(page); }
  std::string last_toast() { return testsupport::last_toast(toasts); }
  int history() const { return int(page->_board->history().size()); }
  // The saved game's text for the board's position.
  std::string board_save() const {
    // Writes the score, then one index per cell: 0 is an empty cell, 1 a 2, 2 a 4, 3 an 8. A score
    // of 36 over 2 4 8 begins "36", then "1,2,3,0" on the next line.
    const auto& snap = *page->_board->snapshot();
    std::string s = std::to_string(snap.score) + "\n";
    for (int c = 0; c < G2048Rules::CELL_COUNT; ++c)
      s += (c ? "," : "") + std::to_string(snap.indices[size_t(c)]);
    return s + "\n";
  }

  engine::Node* root() { return driver->tree().get_root(); }
  engine::InputInjector& input() { return driver->injector(); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) driver->step();
  }

  // Declared before the driver, so it is destroyed after it: the folder outlasts the app that
  // writes there. It also stays the same through a TearDown and SetUp within a test.
  testsupport::TempUserDir dir;
  std::unique_ptr<engine::AppDriver> driver;
  TicketManager* tickets = nullptr;
  ToastManager* toasts = nullptr;
  G2048Page* page = nullptr;
};

TEST_F(G2048PageTest, OpensOnTheSavedPositionOrANewGame) {
  write_save("36\n1,2,3,0,0,0,0,0,0,0,0,0,0,0,0,0\n");
  open();
  EXPECT_EQ(page->_board->score(), 36);
  EXPECT_EQ(page->_score_label->get_text(), "36");
  EXPECT_EQ(page->_highscore_label->get_text(), "0");
  EXPECT_EQ(page->_board->get_tile_count(), 3);
  // The save holds a position but no past moves, so a resumed game has nothing to undo.
  EXPECT_TRUE(page->_undo_button->is_disabled());

  // An unreadable save starts a new game with one tile.
  TearDown();
  SetUp();
  write_save("not a number\n");
  open();
  EXPECT_EQ(page->_score_label->get_text(), "0");
  EXPECT_EQ(page->_board->get_tile_count(), 1);
}

TEST_F(G2048PageTest, ASwipePlaysOneMoveAndSavesIt) {
  write_save(kRowOfTwos);
  open();
  swipe({-1, 0});
  settle();
  EXPECT_EQ(history(), 1);
  EXPECT_EQ(page->_board->score(), 8);
  EXPECT_EQ(page->_score_label->get_text(), "8");
  EXPECT_FALSE(page->_undo_button->is_disabled());
  EXPECT_EQ(read_save(), board_save());
}

// One key press is one move, whether the swipe area takes the key or, hidden, leaves it to the
// page.
TEST_F(G2048PageTest, AKeyPressPlaysOneMove) {
  for (bool swipe_area_shown : {true, false}) {
    SCOPED_TRACE(swipe_area_shown ? "swipe area shown" : "swipe area hidden");
    // The fixture has already set up an app, so each pass ends that one first. The last pass
    // leaves its app running for the fixture's own TearDown. The save is written anew because the
    // pass before played a move over it.
    TearDown();
    SetUp();
    write_save(kRowOfTwos);
    open();
    page->_swipe_controller->set_visible(swipe_area_shown);
    input().key_tap("Left");
    frames(2);
    settle();
    EXPECT_EQ(history(), 1);
    EXPECT_EQ(page->_score_label->get_text(), "8");
    EXPECT_EQ(read_save(), board_save());
  }
}

TEST_F(G2048PageTest, KeysDoNothingWhilePaused) {
  write_save(kRowOfTwos);
  open();
  page->pause_game(true);
  frames(2);
  input().key_tap("Left");
  // Half a second, in which an accepted key would have started its move.
  frames(30);
  EXPECT_EQ(history(), 0);
  EXPECT_EQ(page->_board->score(), 0);
}

TEST_F(G2048PageTest, UndoWithoutATicketOpensTheOfferAndChangesNothing) {
  write_save(kRowOfTwos);
  open();
  input().key_tap("Left");
  settle();
  ASSERT_EQ(history(), 1);
  const std::string saved = read_save();
  tickets->count = 0;
  tickets->available_ad_count = 5;  // limited: the day's videos are not used up
  tickets->last_ad = 0;
  tap(page->_undo_button);
  frames(10);
  EXPECT_NE(out_of_ticket(), nullptr);
  EXPECT_EQ(history(), 1);
  EXPECT_EQ(page->_board->score(), 8);
  EXPECT_EQ(page->_score_label->get_text(), "8");
  EXPECT_EQ(read_save(), saved);
}

TEST_F(G2048PageTest, UndoForATicketStepsBackAndSaves) {
  write_save(kRowOfTwos);
  open();
  input().key_tap("Left");
  settle();
  tickets->count = 2;
  tickets->available_ad_count = 5;
  tap(page->_undo_button);
  // The score falls from 8 to 0 when the step back is made; the further frames leave time for the
  // toast and the labels.
  for (int i = 0; i < 60 && page->_board->score() != 0; ++i) frames(1);
  frames(30);
  EXPECT_EQ(tickets->count, 1);
  EXPECT_EQ(last_toast(), "Tickets left: 1");
  EXPECT_EQ(out_of_ticket(), nullptr);
  EXPECT_EQ(history(), 0);
  EXPECT_EQ(page->_score_label->get_text(), "0");
  EXPECT_TRUE(page->_undo_button->is_disabled());
  // The whole text matches, so the tile spawned by the move is gone as well as the merge.
  EXPECT_EQ(read_save(), kRowOfTwos);
}

// One merge and the spawn fill the board for good: that move ends the game at once.
TEST_F(G2048PageTest, TheLastMoveEndsTheGameAndARestartShowsTheNewBest) {
  // Left turns the top row 2 2 8 16 into 4 8 16 and one empty cell, for +4. The spawn takes that
  // cell, between 16 on its left and 256 below, so neither a 2 nor a 4 can merge there, and no
  // other neighbours are equal.
  write_save("0\n1,1,3,4,5,6,7,8,9,10,5,6,7,8,9,10\n");
  open();
  input().key_tap("Left");
  for (int i = 0; i < 120 && page->_game->state() != State::STOPPED; ++i) frames(1);
  frames(40);
  ASSERT_EQ(page->_game->state(), State::STOPPED);
  engine::flush_file_writes();
  // A finished game leaves no save to resume; the flush above lets queued file work land before
  // the look at the disk.
  EXPECT_FALSE(std::filesystem::exists(dir.file("saves/g_2048.sav")));
  auto* end = dynamic_cast<ScoreEndGameOverlay*>(page->_endgame_overlay);
  ASSERT_NE(end, nullptr);
  EXPECT_TRUE(end->is_visible());
  EXPECT_FALSE(end->_revive_button->is_visible());
  EXPECT_EQ(end->_score_label->get_text(), "Score: 4");
  // The best before this game.
  EXPECT_EQ(end->_highscore_label->get_text(), "Best: 0");
  EXPECT_EQ(page->_highscore_label->get_text(), "0");
  EXPECT_TRUE(page->_undo_button->is_disabled());

  tap(end->_restart_button);
  for (int i = 0; i < 120 && page->_game->state() != State::STARTED; ++i) frames(1);
  frames(40);
  ASSERT_EQ(page->_game->state(), State::STARTED);
  // The 4 points count as the best only from the next game on; the label kept 0 while the ended
  // game was shown.
  EXPECT_EQ(page->_highscore_label->get_text(), "4");
  EXPECT_EQ(page->_score_label->get_text(), "0");
  EXPECT_EQ(page->_board->get_tile_count(), 1);
  EXPECT_TRUE(page->_undo_button->is_disabled());
}

TEST_F(G2048PageTest, UndoCostsNothingWhileTicketsAreUnlimited) {
  write_save(kRowOfTwos);
  open();
  input().key_tap("Left");
  settle();
  tickets->count = 0;
  // With `count` at 0 as well, this value alone separates the free undo from the test where 5
  // videos remain and the offer opens.
  tickets->available_ad_count = 0;  // the day's videos used up: unlimited
  tap(page->_undo_button);
  for (int i = 0; i < 60 && page->_board->score() != 0; ++i) frames(1);
  frames(30);
  EXPECT_EQ(out_of_ticket(), nullptr);
  // The free undo does not take the count below zero, and the toast still appears with the
  // unchanged number.
  EXPECT_EQ(tickets->count, 0);
  EXPECT_EQ(last_toast(), "Tickets left: 0");
  EXPECT_EQ(page->_score_label->get_text(), "0");
  EXPECT_EQ(read_save(), kRowOfTwos);
}

}  // namespace
}  // namespace app
