// The solitaire frame on the test board: the game node's score, record and reward, the page's
// time, autosave and refresh, the configuration panel's Load, the columns' enabled run, and
// dragging (tap against drop, the drop target, the undo slide).
#include <filesystem>
#include <fstream>

#include "engine/io/json_file.h"
#include "solitaire_fixture.h"

namespace app::solitaire_test {
namespace {

TEST_F(SolitaireTest, TheDealShowsTheEnabledRunAndTheTime) {
  ASSERT_TRUE(open());
  EXPECT_EQ(page->game->state(), State::CONFIGURING);
  EXPECT_TRUE(page->_solitaire_config->_load_button->is_disabled());
  start();
  ASSERT_EQ(page->game->state(), State::STARTED);
  auto cards = board()->deck(0)->get_cards();
  ASSERT_EQ(cards.size(), 2u);
  EXPECT_TRUE(cards[0]->is_disabled());  // 3♠ under A♠ is no run
  EXPECT_FALSE(cards[1]->is_disabled());
  EXPECT_EQ(cards[1]->get_position(), engine::Vector2(0, 48));
  EXPECT_TRUE(page->_undo_button->is_disabled());
  EXPECT_FALSE(page->_hint_button->is_disabled());
  seconds(3.2);
  EXPECT_EQ(page->_time_label->get_text(), "00:03");
  page->_game->time = 3665;
  frames(1);
  EXPECT_EQ(page->_time_label->get_text(), "61:05");
}

TEST_F(SolitaireTest, TapAtThePressPositionIsTheBestMoveAndOnePixelOffIsADrop) {
  ASSERT_TRUE(open());
  start();
  Card* ace = board()->deck(0)->tail();
  const engine::Vector2 at = centre(ace);
  // One pixel off: a drop back on its own column, refused.
  input().press(at);
  frames(2);
  EXPECT_TRUE(page->_dragger->is_dragging());
  input().move(at + engine::Vector2(1, 0));
  frames(1);
  input().release(at + engine::Vector2(1, 0));
  frames(2);
  EXPECT_FALSE(page->_dragger->is_dragging());
  EXPECT_EQ(board()->drops_refused, 1);
  EXPECT_TRUE(board()->deck(0)->has_card(ace));
  seconds(0.3);
  // Exactly the press position: a tap, and the ace goes to the foundation.
  input().tap(centre(ace));
  frames(3);
  EXPECT_TRUE(board()->pile()->has_card(ace));
  EXPECT_EQ(board()->get_score(), SolitaireBoard::STARTING_SCORE - 1);
}

TEST_F(SolitaireTest, TheReleaseOutsideTheCardStillEndsTheDrag) {
  ASSERT_TRUE(open());
  start();
  Card* two = board()->deck(1)->tail();
  input().press(centre(two));
  frames(2);
  ASSERT_TRUE(page->_dragger->is_dragging());
  // The card follows; the finger then lifts far from where the card was pressed.
  input().move({650, 1100});
  frames(2);
  input().release({650, 1100});
  frames(2);
  EXPECT_FALSE(page->_dragger->is_dragging());
  EXPECT_TRUE(board()->deck(1)->has_card(two));
}

TEST_F(SolitaireTest, APauseDuringADragPutsTheRunBackAndTheNextDragWorks) {
  ASSERT_TRUE(open());
  start();
  Card* two = board()->deck(1)->tail();
  const engine::Vector2 at = centre(two);
  input().press(at);
  frames(2);
  input().move(at + engine::Vector2(100, -100));
  frames(2);
  ASSERT_TRUE(page->_dragger->is_dragging());
  page->pause_game(true);
  frames(2);
  EXPECT_FALSE(page->_dragger->is_dragging());
  EXPECT_EQ(two->get_position(), engine::Vector2(0, 48));
  input().release(at + engine::Vector2(100, -100));
  frames(2);
  page->pause_game(false);
  page->_game->unpause();
  frames(2);
  ASSERT_EQ(page->game->state(), State::STARTED);
  // The ace still goes up by a tap.
  Card* ace = board()->deck(0)->tail();
  input().tap(centre(ace));
  frames(3);
  EXPECT_TRUE(board()->pile()->has_card(ace));
  // The card that was lifted takes presses again.
  input().tap(centre(two));
  frames(3);
  EXPECT_TRUE(board()->pile()->has_card(two));
}

TEST_F(SolitaireTest, EqualOverlapOfAColumnAndAFoundationGoesToTheColumn) {
  ASSERT_TRUE(open());
  start();
  // Empty the first column: A♠ to the foundation, 3♠ onto... nothing takes it; move it aside to
  // the second column's place by hand for the geometry.
  TestDeck* left = board()->deck(0);
  for (Card* c : left->get_cards()) board()->deck(1)->take_card(c);
  left->sort_cards();
  board()->deck(1)->sort_cards();
  frames(1);
  Card* card = board()->deck(1)->tail();
  // The foundation spans y 0..150 of the board, the empty column's place 220..370: a card at
  // 110..260 overlaps each by 40 rows over the same width.
  const engine::Vector2 origin = board()->get_global_position();
  card->set_global_position(origin + engine::Vector2(40, 110));
  const engine::Rect2 face = card->get_global_rect();
  EXPECT_FLOAT_EQ(solitaire::overlap_area(face, board()->pile()->get_drop_rect(false)),
                  solitaire::overlap_area(face, left->get_drop_rect(false)));
  EXPECT_EQ(page->_dragger->find_target({card}, board()->deck(1)), left);
  // A row lower the foundation loses; a row higher it wins.
  card->set_global_position(origin + engine::Vector2(40, 100));
  EXPECT_EQ(page->_dragger->find_target({card}, board()->deck(1)), board()->pile());
  // From its own column the reference is the second card from the top.
  card->set_global_position(board()->deck(1)->get_cards()[0]->get_global_position());
  EXPECT_EQ(page->_dragger->find_target({card}, board()->deck(1)), board()->deck(1));
}

TEST_F(SolitaireTest, UndoDuringTheSlideSpendsATicketAndChangesNothingElse) {
  ASSERT_TRUE(open());
  start();
  Card* ace = board()->deck(0)->tail();
  input().tap(centre(ace));
  frames(3);
  ASSERT_TRUE(board()->pile()->has_card(ace));
  frames(2);
  EXPECT_FALSE(page->_undo_button->is_disabled());
  const int64_t before = tickets->count;
  tap(page->_undo_button);
  EXPECT_EQ(tickets->count, before - 1);
  EXPECT_TRUE(board()->is_locked());
  const int64_t score = board()->get_score();
  tap(page->_undo_button);  // during the slide
  EXPECT_EQ(tickets->count, before - 2);
  EXPECT_EQ(board()->get_score(), score);
  seconds(0.6);
  EXPECT_FALSE(board()->is_locked());
  EXPECT_TRUE(board()->deck(0)->has_card(ace));
  EXPECT_EQ(board()->deck(0)->get_card_values(), (std::vector<int>{3, 1}));
  EXPECT_EQ(board()->get_score(), SolitaireBoard::STARTING_SCORE - 2);
  EXPECT_FALSE(board()->can_undo());
  // Without a ticket: a toast and nothing else.
  tickets->count = 0;
  page->_game->undo();
  EXPECT_EQ(board()->get_score(), SolitaireBoard::STARTING_SCORE - 2);
}

TEST_F(SolitaireTest, AutosavesEveryFiveSecondsOfPlayNotWhilePaused) {
  ASSERT_TRUE(open());
  start();
  // The deal's score is saved a frame after it; the autosave then follows play time.
  EXPECT_TRUE(has_save());
  std::filesystem::remove(save_path());
  const double counter_at_start = page->get_autosave_counter();
  seconds(4.8 - counter_at_start);
  EXPECT_FALSE(has_save());
  tap(page->_pause_toggle);
  ASSERT_EQ(page->game->state(), State::PAUSED);
  const double counter = page->get_autosave_counter();
  const double time = page->_game->time;
  seconds(3);
  EXPECT_FALSE(has_save());
  EXPECT_DOUBLE_EQ(page->get_autosave_counter(), counter);
  EXPECT_DOUBLE_EQ(page->_game->time, time);
  tap(page->_pause_overlay->_confirm_button);
  ASSERT_EQ(page->game->state(), State::STARTED);
  seconds(1.0);
  EXPECT_TRUE(has_save());
  EXPECT_LT(page->get_autosave_counter(), 1.0);
}

TEST_F(SolitaireTest, AMoveSavesAFrameLaterAndTheNextVisitOffersLoad) {
  ASSERT_TRUE(open());
  start();
  Card* two = board()->deck(1)->tail();
  input().tap(centre(board()->deck(0)->tail()));  // A♠ up
  frames(3);
  input().tap(centre(two));  // 2♠ up, K♥ turns over
  seconds(0.5);
  ASSERT_TRUE(has_save());
  leave();
  ASSERT_TRUE(open());
  EXPECT_FALSE(page->_solitaire_config->_load_button->is_disabled());
  tap(page->_solitaire_config->_load_button);
  seconds(0.7);
  ASSERT_EQ(page->game->state(), State::STARTED);
  EXPECT_EQ(board()->deck(0)->get_card_values(), (std::vector<int>{3}));
  EXPECT_EQ(board()->deck(1)->get_card_values(), (std::vector<int>{26}));
  EXPECT_EQ(board()->pile()->get_card_values(), (std::vector<int>{1, 2}));
  EXPECT_EQ(board()->get_score(), SolitaireBoard::STARTING_SCORE - 2);
  EXPECT_FALSE(board()->can_undo());
  EXPECT_TRUE(page->_undo_button->is_disabled());
  // Load is forgotten once used.
  EXPECT_TRUE(page->_solitaire_config->_load_button->is_disabled());
}

TEST_F(SolitaireTest, ABoardUpdateSavesAFrameLaterLikeAScoreChange) {
  ASSERT_TRUE(open());
  start();
  std::filesystem::remove(save_path());
  board()->deck(1)->take_card(board()->deck(0)->tail());
  board()->updated.emit();
  EXPECT_FALSE(has_save());
  frames(2);
  ASSERT_TRUE(has_save());
  std::ifstream file(save_path());
  std::string line;
  for (int i = 0; i < 5; ++i) std::getline(file, line);
  EXPECT_EQ(line, "-26,2,1");
}

TEST_F(SolitaireTest, RestartDeletesTheSaveDisablesLoadAndEmptiesTheHistory) {
  std::filesystem::create_directories(dir.file("saves"));
  std::ofstream(save_path()) << "1\n480\n12.5\n3\n-26,2\n1\n";
  ASSERT_TRUE(open());
  EXPECT_FALSE(page->_solitaire_config->_load_button->is_disabled());
  start();  // a new game although one was on offer
  input().tap(centre(board()->deck(0)->tail()));
  frames(4);
  EXPECT_TRUE(board()->can_undo());
  tap(page->_pause_toggle);
  tap(page->_pause_overlay->_cancel_button);  // restart
  seconds(1.0);
  EXPECT_EQ(page->game->state(), State::CONFIGURING);
  EXPECT_FALSE(has_save());
  EXPECT_TRUE(page->_solitaire_config->_load_button->is_disabled());
  start();
  EXPECT_FALSE(board()->can_undo());
  EXPECT_TRUE(page->_undo_button->is_disabled());
  EXPECT_EQ(page->_game->time < 1.0, true);
}

TEST_F(SolitaireTest, ADamagedSaveIsNoLoadAndIsKeptAside) {
  std::filesystem::create_directories(dir.file("saves"));
  std::ofstream(save_path()) << "1\n480\nnan\n3\n-26,2\n1\n";
  ASSERT_TRUE(open());
  EXPECT_TRUE(page->_solitaire_config->_load_button->is_disabled());
  EXPECT_FALSE(has_save());
  EXPECT_TRUE(std::filesystem::exists(save_path() + ".bad"));
}

TEST_F(SolitaireTest, AWinPaysRecordsAndLeavesNoSaveEvenWhenTheLastSaveWouldFallLater) {
  ASSERT_TRUE(open());
  start();
  for (int i = 0; i < 3; ++i) {
    Card* top = nullptr;
    for (TestDeck* d : {board()->deck(0), board()->deck(1)})
      if (Card* t = d->tail(); t && board()->pile()->can_accept_cards({t})) top = t;
    ASSERT_NE(top, nullptr) << i;
    input().tap(centre(top));
    frames(1);  // the last move's save would come a frame later: the game has ended by then
  }
  seconds(1.0);
  ASSERT_EQ(page->game->state(), State::STOPPED);
  EXPECT_FALSE(has_save());
  // 497 after three moves within the easy minimum time: doubled.
  const int64_t best = page->_game->record.get(":EASY", 0).as_int(0);
  EXPECT_EQ(best, 994);
  EXPECT_NE(page->_solitaire_end->_score_label->get_text().find("994"), std::string::npos);
  EXPECT_NE(page->_solitaire_end->_highscore_label->get_text().find(": 0"), std::string::npos);
}

struct StopCase {
  const char* name;
  bool won;
  int64_t board_score;
  double best;
  bool raised;
};

TEST_F(SolitaireTest, RecordsRiseOnlyForAWinStrictlyAboveTheBest) {
  const StopCase cases[] = {
      {"a loss above the best", false, 480, 100, false},
      {"a win equal to the best", true, 480, 960, false},
      {"a win above the best, stored as a real", true, 480, 959.0, true},
  };
  ASSERT_TRUE(open());
  for (const StopCase& c : cases) {
    SCOPED_TRACE(c.name);
    page->_game->record[":EASY"] = c.best;
    start();
    ASSERT_EQ(page->game->state(), State::STARTED);
    EXPECT_EQ(page->_game->get_highscore(), int64_t(c.best));
    end_game(c.board_score, c.won);
    EXPECT_EQ(page->_game->record.get(":EASY", 0).as_float(0), c.raised ? 960.0 : c.best);
    // The end panel shows the best from before the game.
    EXPECT_NE(
        page->_solitaire_end->_highscore_label->get_text().find(std::to_string(int64_t(c.best))),
        std::string::npos);
    tap(page->_solitaire_end->_restart_button);
    seconds(1.0);
  }
}

}  // namespace
}  // namespace app::solitaire_test
