// The Gomoku page inside the whole app: undo for a ticket, the end panel's titles and winner
// mark, the bot-thinking spinner, the turn indicator across a palette change, and pictures of a
// round in each shipped locale (DUO_SCREENSHOT_DIR names their folder; docs/ for the README's
// shot).
#include "client/pages/home/g_gomoku/g_gomoku_page.h"

#include <gtest/gtest.h>

#include <string>

#include "client/components/out_of_ticket_overlay.h"
#include "global/gui/toast.h"
#include "global/services/acquirables/ticket_manager.h"
#include "global/services/palettes/palette.h"
#include "global/services/palettes/palette_manager.h"
#include "support/duo_page_test.h"
#include "support/page_probes.h"

namespace app {
namespace {

using State = Game::State;
using Turn = GGomoku::Turn;

class GGomokuPageTest : public testsupport::DuoPageTest<GGomokuPage> {
 protected:
  void SetUp() override {
    DuoPageTest::SetUp();
    if (HasFatalFailure()) return;
    tickets = TicketManager::instance();
    ASSERT_NE(tickets, nullptr);
  }

  GGomoku* game() { return page->_game; }
  void start_pvp() { start(page->_gomoku_config_overlay->_pvp_button); }
  void start_pve(int person) { DuoPageTest::start_pve(page->_gomoku_config_overlay, person); }
  // Taps a cell and waits for the stone (and any bot reply) to settle.
  void play(int row, int col, double wait = 0.5) {
    tap(page->_board->get_cell(row, col));
    seconds(wait);
  }
  // Every cell but (row, col) filled without five in a row; `to_move` moves next.
  void fill_all_but(int row, int col, int to_move) {
    GomokuRules& rules = page->_board->rules();
    for (int r = 0; r < GomokuRules::ROW_COUNT; ++r)
      for (int c = 0; c < GomokuRules::COL_COUNT; ++c) {
        if (r == row && c == col) continue;
        const int i = GomokuRules::index(r, c);
        rules.take_free(i);
        rules.set_player(i, ((c / 2) + r) % 2 == 0 ? Player::P1 : Player::P2);
      }
    rules.current_player = to_move;
  }
  OutOfTicketOverlay* out_of_ticket() { return testsupport::find_out_of_ticket(page); }
  std::string last_toast() { return testsupport::last_toast(toasts); }
  void set_tickets(int64_t count, bool unlimited) {
    tickets->count = count;
    tickets->available_ad_count = unlimited ? 0 : 3;
  }

  TicketManager* tickets = nullptr;
};

TEST_F(GGomokuPageTest, UndoForATicket) {
  struct Case {
    const char* name;
    int64_t tickets;
    bool unlimited;
    bool with_a_move;
    bool offer;
    int64_t after;
    std::string toast;
  };
  const Case cases[] = {
      {"nothing to take back: refused, free, silent", 3, false, false, false, 3, ""},
      {"no ticket: the offer, even for an undo that would be refused", 0, false, false, true, 0,
       ""},
      {"no ticket and a move: the offer, nothing taken back", 0, false, true, true, 0, ""},
      {"a ticket and a move: taken back for one ticket", 3, false, true, false, 2,
       "Tickets left: 2"},
      {"unlimited: free, the count unchanged", 0, true, true, false, 0, "Tickets left: 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (game()->state() != State::CONFIGURING) {
      page->pause_game(true);
      game()->restart_async().detach();
      seconds(1);
    }
    if (OutOfTicketOverlay* o = out_of_ticket()) o->queue_free();
    frames(2);
    start_pve(Player::P1);
    if (c.with_a_move) play(6, 6, 1.5);  // the person's stone and the bot's reply
    ASSERT_EQ(game()->turn(), Turn::P1);
    const size_t stones = game()->play_stack().size();
    set_tickets(c.tickets, c.unlimited);
    const std::string toast_before = last_toast();
    tap(page->_undo_button);
    seconds(1);
    EXPECT_EQ(out_of_ticket() != nullptr, c.offer);
    EXPECT_EQ(tickets->count, c.after);
    const bool taken = !c.offer && c.with_a_move;
    EXPECT_EQ(game()->play_stack().size(), taken ? 0u : stones);
    EXPECT_EQ(last_toast(), c.toast.empty() ? toast_before : c.toast);
    EXPECT_FALSE(page->_undo_button->is_disabled());
  }
}

TEST_F(GGomokuPageTest, ADrawIsVictoryBetweenTwoPeopleWithAWhiteMarkAndDefeatAgainstTheBot) {
  for (bool pve : {false, true}) {
    SCOPED_TRACE(pve ? "against the bot" : "two people");
    if (game()->state() == State::STOPPED) {
      tap(page->_gomoku_endgame_overlay->_restart_button);
      seconds(1.5);
    }
    ASSERT_EQ(game()->state(), State::CONFIGURING);
    if (pve)
      start_pve(Player::P1);
    else
      start_pvp();
    fill_all_but(12, 12, Player::P1);
    play(12, 12, 2);
    ASSERT_EQ(game()->state(), State::STOPPED);
    GomokuEndGameOverlay* end = page->_gomoku_endgame_overlay;
    EXPECT_TRUE(end->is_visible());
    EXPECT_EQ(end->get_title(), pve ? ":DEFEAT" : ":VICTORY");
    EXPECT_EQ(end->_winner_rect->get_self_modulate(), engine::colors::kWhite);
    EXPECT_FALSE(end->_revive_button->is_visible());
    EXPECT_FALSE(page->_winner_line->is_visible());  // a draw draws no line
  }
}

TEST_F(GGomokuPageTest, TheBotsDecidingStoneEndsInDefeatWithTheSpinnerHidden) {
  start_pve(Player::P1);
  // The bot (P2) holds four on the top row, laid as if played.
  GomokuRules& rules = page->_board->rules();
  for (int c = 0; c < 4; ++c) {
    const int i = GomokuRules::index(0, c);
    rules.take_free(i);
    rules.set_player(i, Player::P2);
    rules.placed_cells.add(i);
  }
  tap(page->_board->get_cell(12, 12));
  seconds(0.45);
  EXPECT_TRUE(page->_thinking_rect->is_visible());
  seconds(2.5);
  ASSERT_EQ(game()->state(), State::STOPPED);
  EXPECT_EQ(rules.player_at(GomokuRules::index(0, 4)), Player::P2);
  EXPECT_FALSE(page->_thinking_rect->is_visible());
  GomokuEndGameOverlay* end = page->_gomoku_endgame_overlay;
  EXPECT_EQ(end->get_title(), ":DEFEAT");
  EXPECT_EQ(end->_winner_rect->get_self_modulate(), PlayerUtils::get_modulate(Player::P2));
  EXPECT_TRUE(page->_winner_line->is_visible());
}

TEST_F(GGomokuPageTest, TheSpinnerShowsInEveryBotTurnAndNeverBetweenTwoPeople) {
  // The person on P2: the bot's opening stone, then each reply.
  start_pve(Player::P2);
  EXPECT_FALSE(page->_thinking_rect->is_visible());  // the person's turn now
  EXPECT_EQ(page->_board->rules().stone_count(), 1);
  tap(page->_board->get_cell(0, 0));
  seconds(0.45);
  EXPECT_TRUE(page->_thinking_rect->is_visible());
  EXPECT_EQ(page->_player_rect->get_self_modulate(), PlayerUtils::get_modulate(Player::P1));
  seconds(1.2);
  EXPECT_FALSE(page->_thinking_rect->is_visible());
  // A restart hides it, also from the middle of the bot's turn.
  tap(page->_board->get_cell(12, 12));
  seconds(0.45);
  ASSERT_TRUE(page->_thinking_rect->is_visible());
  page->pause_game(true);
  game()->restart_async().detach();
  seconds(1.5);
  EXPECT_FALSE(page->_thinking_rect->is_visible());
  // The opening stone of a bot on P1 is a bot turn too: the spinner shows while it lands.
  TurnConfigOverlay* config = page->_gomoku_config_overlay;
  tap(config->_p2_toggle);
  tap(config->_pve_button);
  bool seen = false;
  for (int i = 0; i < 120 && game()->state() != State::STARTED; ++i) {
    seen |= page->_thinking_rect->is_visible();
    frames(1);
  }
  EXPECT_TRUE(seen);
  frames(2);
  EXPECT_FALSE(page->_thinking_rect->is_visible());
  page->pause_game(true);
  game()->restart_async().detach();
  seconds(1.5);
  // Two people: never.
  start_pvp();
  for (int k = 0; k < 4; ++k) {
    tap(page->_board->get_cell(1, k));
    for (int i = 0; i < 30; ++i) {
      EXPECT_FALSE(page->_thinking_rect->is_visible());
      frames(1);
    }
  }
}

TEST_F(GGomokuPageTest, APaletteChangeTintsTheIndicatorWithP1sColourUntilTheNextTurn) {
  start_pvp();
  PaletteManager* pm = PaletteManager::instance();
  ASSERT_NE(pm, nullptr);
  EXPECT_EQ(page->_player_rect->get_self_modulate(), PlayerUtils::get_modulate(Player::P1));
  play(6, 6);
  EXPECT_EQ(page->_player_rect->get_self_modulate(), PlayerUtils::get_modulate(Player::P2));
  auto other = engine::make_ref<Palette>();
  other->name = "test";
  other->color_1 = engine::Color(0.1f, 0.8f, 0.2f);
  other->color_2 = engine::Color(0.9f, 0.1f, 0.1f);
  pm->apply_palette(other);
  frames(2);
  // Mid-round the indicator shows P1's colour although P2 is to move...
  EXPECT_EQ(page->_player_rect->get_self_modulate(), other->color_1);
  // ...until the next turn begins.
  play(7, 7);
  EXPECT_EQ(page->_player_rect->get_self_modulate(), other->color_1);
  play(8, 8);
  EXPECT_EQ(page->_player_rect->get_self_modulate(), other->color_2);
  // The winner line follows colour 3.
  const auto albedo = page->_winner_line->line_material()->get_color("albedo");
  EXPECT_EQ(albedo, pm->get_palette_in_force()->color_3);
}

class GGomokuScreenshotTest : public GGomokuPageTest,
                              public ::testing::WithParamInterface<const char*> {
 protected:
  bool draw_frames() const override { return true; }
  const char* locale() const override { return GetParam(); }
};

TEST_P(GGomokuScreenshotTest, ConfigurationRoundAndEnd) {
  shot("config");
  start_pve(Player::P1);
  for (const auto& [r, c] : std::vector<std::pair<int, int>>{{6, 6}, {5, 7}, {7, 5}})
    play(r, c, 1.5);
  tap(page->_board->get_cell(4, 8));
  seconds(0.45);  // the bot thinks
  shot("round");
  seconds(1.5);
  page->pause_game(true);
  game()->restart_async().detach();
  seconds(1.5);
  start_pvp();
  for (int c = 2; c <= 5; ++c) {
    play(6, c);
    play(7, c);
  }
  // The winner line is drawn on before the end panel comes.
  play(6, 6, 0.65);
  shot("line");
  seconds(2);
  shot("end");
}

INSTANTIATE_TEST_SUITE_P(Locales, GGomokuScreenshotTest, ::testing::Values("en", "zh_CN", "zh_HK"));

}  // namespace
}  // namespace app
