// Dots and Boxes on its real board: geometry of the dot cells, turns kept by closing boxes,
// scores counted as each fill ends, take-back and undo in both modes, the bot's turns and the
// round's result and reward.
#include "game/g_dots_and_boxes/g_dots_and_boxes.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "engine/testing/headless_tree.h"
#include "global/services/palettes/palette.h"
#include "global/services/tween_manager.h"

namespace app {
namespace {

using engine::Dictionary;
using R = DnbRules;
using State = Game::State;
using Turn = GDotsAndBoxes::Turn;

int h(int r, int c) {
  return R::index(r, c, R::H);
}
int v(int r, int c) {
  return R::index(r, c, R::V);
}

class DnbProbe : public GDotsAndBoxes {
 public:
  using GDotsAndBoxes::_get_reward;
};

struct DnbGame : ::testing::Test {
  engine::testing::HeadlessTree ht;
  TweenManager* tweens = nullptr;
  DnbBoard* board = nullptr;
  DnbProbe* game = nullptr;
  engine::Random random{7};
  std::vector<Dictionary> stopped;
  std::vector<std::pair<int, int>> scores;
  std::vector<int> turns;

  void SetUp() override {
    tweens = ht.root()->add_child(std::make_unique<TweenManager>());
    board = ht.root()->add_child(std::make_unique<DnbBoard>());
    auto g = std::make_unique<DnbProbe>();
    g->game_info = engine::make_ref<GameInfo>();
    g->game_info->set_name("g_dots_and_boxes");
    g->_board = board;
    g->set_random(&random);
    g->on_stopping = [this](Dictionary d) { stopped.push_back(d); };
    game = ht.root()->add_child(std::move(g));
    game->score_updated.connect(game, [this](int a, int b) { scores.emplace_back(a, b); });
    game->player_switched.connect(game, [this](int p) { turns.push_back(p); });
  }
  void start(Dictionary data, double seconds = 1) {
    game->start_async(std::move(data)).detach();
    ASSERT_TRUE(ht.advance_until([&] { return game->state() == State::STARTED; }, seconds));
  }
  void start_pvp(int rows = 1) {
    start({{"mode", engine::Variant(Mode::PVP)}, {"row_count", int64_t(rows)}});
  }
  Dictionary pve(const engine::Ref<Difficulty>& d, int person, int rows = 1) {
    return {{"mode", engine::Variant(Mode::PVE)},
            {"row_count", int64_t(rows)},
            {"difficulty", engine::Variant(d)},
            {"player", int64_t(person)}};
  }
  DnbLine* line(int index) const { return board->line_of(index); }
  // Presses the line and lets its animation and the boxes' end.
  void tap(int index) {
    line(index)->_oversized_button->press();
    ht.advance_seconds(0.5);
  }
  void play_all(std::initializer_list<int> lines) {
    for (int l : lines) tap(l);
  }
  // Lines drawn behind the turn flow's back, to set a position up.
  void draw_silently(const std::vector<int>& lines) {
    for (int l : lines) {
      board->rules().take_line(l, Player::P1);
      line(l)->player = Player::P1;
    }
  }
};

TEST_F(DnbGame, DotCellsShowTheirPartsByPosition) {
  for (int rows : {1, 3, 5, 7}) {
    SCOPED_TRACE(rows);
    start_pvp(rows);
    int shown_lines = 0, shown_boxes = 0;
    for (int r = 0; r <= rows; ++r)
      for (int c = 0; c < 6; ++c) {
        DnbCell* cell = board->get_cell(r, c);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->get_name(), "Cell_" + std::to_string(r) + "_" + std::to_string(c));
        EXPECT_EQ(cell->hline->is_visible(), c < 5);
        EXPECT_EQ(cell->vline->is_visible(), r < rows);
        EXPECT_EQ(cell->_fill_holder->is_visible(), c < 5 && r < rows);
        EXPECT_EQ(cell->get_columns(), c < 5 ? 2 : 1);
        shown_lines += cell->hline->is_visible() + cell->vline->is_visible();
        shown_boxes += cell->_fill_holder->is_visible();
      }
    EXPECT_EQ(shown_lines, 11 * rows + 5);
    EXPECT_EQ(shown_boxes, 5 * rows);
    EXPECT_EQ(board->get_cell(rows + 1, 0), nullptr);
    EXPECT_EQ(board->free_lines().size(), size_t(11 * rows + 5));
    // The dot cells of the previous round are gone, not beside the new ones.
    EXPECT_EQ(board->_grid_container->get_child_count(), (rows + 1) * 6);
    game->pause();
    game->restart_async().detach();
    ht.advance_frames(1);
  }
}

TEST_F(DnbGame, TwoBoxesInOneLineScoreTwoAsTheFillsEndAndTheSeatDrawsAgain) {
  start_pvp(1);
  EXPECT_EQ(scores, (std::vector<std::pair<int, int>>{{0, 0}}));
  play_all({h(0, 0), h(1, 0), v(0, 0), h(0, 1), h(1, 1), v(0, 2)});
  EXPECT_EQ(board->current_player(), Player::P1);
  // A drawn line's press does nothing.
  tap(h(0, 0));
  EXPECT_EQ(game->turn(), Turn::P1);
  EXPECT_EQ(game->play_stack().size(), 6u);
  line(v(0, 1))->_oversized_button->press();
  ht.advance_frames(1);
  EXPECT_EQ(scores.size(), 1u);  // not yet: the fills are still growing
  EXPECT_EQ(game->score_p1(), 0);
  ht.advance_seconds(0.5);
  EXPECT_EQ(scores.back(), (std::pair<int, int>{2, 0}));
  EXPECT_EQ(board->current_player(), Player::P1);
  EXPECT_EQ(game->turn(), Turn::P1);
  EXPECT_EQ(board->get_cell(0, 1)->player, Player::P1);
}

TEST_F(DnbGame, TakeBackFreesTheBoxesAndKeepsOrPassesTheTurn) {
  start_pvp(1);
  play_all({h(0, 0), h(1, 0), v(0, 0)});  // P1, P2, P1: P2 to move
  // The latest line stays enlarged until the next one.
  EXPECT_FLOAT_EQ(line(v(0, 0))->get_scale().x, line(v(0, 0))->zoom_scale);
  EXPECT_FLOAT_EQ(line(h(1, 0))->get_scale().x, 1.0f);
  tap(v(0, 1));  // P2 closes box (0, 0) and keeps the turn
  EXPECT_EQ(board->current_player(), Player::P2);
  EXPECT_EQ(game->score_p2(), 1);
  // Undo of the closing line: the box is freed, P2 moves again.
  ASSERT_TRUE(game->undo());
  ht.advance_seconds(0.5);
  EXPECT_EQ(game->turn(), Turn::P2);
  EXPECT_EQ(scores.back(), (std::pair<int, int>{0, 0}));
  EXPECT_EQ(board->get_cell(0, 0)->player, Player::NONE);
  DnbLine* back = line(v(0, 1));
  EXPECT_EQ(back->player, Player::NONE);
  EXPECT_FLOAT_EQ(back->get_scale().x, 1.0f);
  EXPECT_EQ(back->get_self_modulate(), Palette().color_4);
  // Undo of a line that closed none: the seat that drew it (P1) moves again.
  ASSERT_TRUE(game->undo());
  ht.advance_seconds(0.5);
  EXPECT_EQ(game->turn(), Turn::P1);
  EXPECT_EQ(board->current_player(), Player::P1);
  EXPECT_TRUE(board->can_play_line(line(v(0, 0))));
}

TEST_F(DnbGame, TheLastLineEndsTheRoundWithTheScoresAndTheWinner) {
  // Two rows, every line in free-line order; the position played silently says who wins.
  start_pvp(2);
  R plan(2);
  std::vector<int> order;

  while (plan.can_play()) {
    const int l = *plan.free_lines().begin();
    order.push_back(l);
    plan.play(l);
  }
  for (int l : order) tap(l);
  ASSERT_TRUE(ht.advance_until([&] { return !stopped.empty(); }, 1));
  const Dictionary& d = stopped[0];
  EXPECT_TRUE(d.get("won").as_bool());
  EXPECT_EQ(d.get("score_p1").as_int(), plan.score_p1);
  EXPECT_EQ(d.get("score_p2").as_int(), plan.score_p2);
  EXPECT_EQ(d.get("winner").as_int(), plan.winner());
  EXPECT_EQ(game->turn(), Turn::ANIM);
}

TEST_F(DnbGame, UndoAgainstTheBotTakesTheWholeBotTurnWithThePersonsLine) {
  start(pve(Difficulty::MODERATE, Player::P1, 1));
  EXPECT_EQ(turns.back(), Player::P1);
  draw_silently({h(0, 0), h(1, 0)});
  // The person gives box (0, 0) its third side: the bot closes it and draws one more line.
  tap(v(0, 0));
  ASSERT_TRUE(ht.advance_until([&] { return game->turn() == Turn::P1; }, 5));
  ht.advance_frames(1);
  const std::vector<int> pushed = game->play_stack();
  ASSERT_EQ(pushed.size(), 3u);
  EXPECT_EQ(pushed[0], v(0, 0));
  EXPECT_EQ(pushed[1], v(0, 1));
  EXPECT_EQ(board->rules().box_player(0, 0), Player::P2);
  ASSERT_TRUE(game->undo());
  ht.advance_seconds(0.5);
  EXPECT_EQ(game->turn(), Turn::P1);
  EXPECT_TRUE(game->play_stack().empty());
  EXPECT_TRUE(board->can_play_line(line(v(0, 0))));
  EXPECT_EQ(board->rules().box_player(0, 0), Player::NONE);
  EXPECT_EQ(board->current_player(), Player::P1);
  EXPECT_EQ(board->free_lines().size(), 14u);
}

TEST_F(DnbGame, TheBotsOpeningLineOnP1IsNeverTakenBack) {
  game->start_async(pve(Difficulty::HARD, Player::P2, 1)).detach();
  ht.advance_seconds(0.9);
  EXPECT_EQ(game->state(), State::STARTING);  // the bot waits its 1.0 s first
  ASSERT_TRUE(ht.advance_until([&] { return game->state() == State::STARTED; }, 1));
  EXPECT_EQ(board->free_lines().size(), 15u);
  EXPECT_TRUE(game->play_stack().empty());
  EXPECT_EQ(game->turn(), Turn::P2);
  EXPECT_EQ(turns.back(), Player::P2);
  EXPECT_FALSE(game->undo());
  // The person's line, the bot's reply: undo takes both, the opening stays.
  tap(*board->free_lines().begin());
  ASSERT_TRUE(ht.advance_until([&] { return game->turn() == Turn::P2; }, 3));
  ASSERT_TRUE(game->undo());
  ht.advance_seconds(1);
  EXPECT_EQ(board->free_lines().size(), 15u);
  EXPECT_EQ(game->turn(), Turn::P2);
  EXPECT_FALSE(game->undo());
}

TEST_F(DnbGame, EachBotLineComesASecondAfterThePreviousEnded) {
  tweens->enabled = false;  // only the pauses and the boxes' timer take time
  start(pve(Difficulty::MODERATE, Player::P1, 1));
  // A chain of three boxes that the person opens with v(0, 0).
  draw_silently({h(0, 0), h(1, 0), h(0, 1), h(1, 1), h(0, 2), h(1, 2), v(0, 3)});
  line(v(0, 0))->_oversized_button->press();
  const size_t before = board->free_lines().size();
  ht.advance_seconds(0.95);
  EXPECT_EQ(board->free_lines().size(), before);
  ht.advance_seconds(0.1);
  EXPECT_EQ(board->free_lines().size(), before - 1);  // a box closed: a fresh pause follows
  // The box's 0.2 s wait, then the next full second.
  ht.advance_seconds(1.1);
  EXPECT_EQ(board->free_lines().size(), before - 1);
  ht.advance_seconds(0.1);
  EXPECT_EQ(board->free_lines().size(), before - 2);
  EXPECT_EQ(game->turn(), Turn::P2);
}

TEST_F(DnbGame, WonAgainstTheBotWhenThePersonsSeatWinsWhoeverDrewTheLastLine) {
  struct Case {
    const char* name;
    engine::Ref<Difficulty> difficulty;
    int64_t coins;
  };
  const Case cases[] = {{"easy", Difficulty::EASY, 5},
                        {"moderate", Difficulty::MODERATE, 10},
                        {"hard", Difficulty::HARD, 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    stopped.clear();
    if (game->state() != State::CONFIGURING) {
      game->restart_async().detach();
      ht.advance_frames(1);
    }
    start(pve(c.difficulty, Player::P1, 1));
    // The person owns four boxes; the bot is left the last one to close.
    DnbRules& rules = board->rules();
    for (int col = 0; col < 4; ++col) {
      rules.set_box_player({0, col}, Player::P1);
      rules.count_change(Player::NONE, Player::P1);
      board->get_cell(0, col)->player = Player::P1;
    }
    const int last = v(0, 5);
    std::vector<int> others;
    for (int l : rules.free_lines())
      if (l != last && l != h(0, 4)) others.push_back(l);
    draw_silently(others);
    tap(h(0, 4));  // the person's third side; the bot closes the box with the last line
    ASSERT_TRUE(ht.advance_until([&] { return !stopped.empty(); }, 3));
    EXPECT_TRUE(board->rules().is_drawn(last));
    EXPECT_EQ(board->rules().line_player(last), Player::P2);
    const Dictionary& d = stopped[0];
    EXPECT_TRUE(d.get("won").as_bool());
    EXPECT_EQ(d.get("winner").as_int(), Player::P1);
    EXPECT_EQ(d.get("score_p1").as_int(), 4);
    EXPECT_EQ(d.get("score_p2").as_int(), 1);
    // Decided: nothing reaches the machine any more.
    EXPECT_FALSE(game->undo());
    EXPECT_FALSE(game->select(h(0, 0)));
    const Dictionary reward = game->_get_reward(d);
    EXPECT_EQ(reward.get("coin").as_int(), c.coins);
    EXPECT_EQ(reward.get("tcg").as_int(), 1);
  }
  EXPECT_EQ(game->_get_reward({{"won", false}}).get("coin").as_int(), 0);
}

TEST_F(DnbGame, ARestartDuringTheBotsPauseLeavesTheNextRoundUntouched) {
  start(pve(Difficulty::HARD, Player::P1, 1));
  tap(h(0, 0));
  ASSERT_EQ(game->turn(), Turn::P2);  // the bot waits its second
  game->pause();
  game->restart_async().detach();
  ht.advance_frames(1);
  ASSERT_EQ(game->state(), State::CONFIGURING);
  EXPECT_FALSE(game->undo());
  start(pve(Difficulty::HARD, Player::P1, 1));
  // The old bot's pause would have ended by now: it must not draw on the new board.
  ht.advance_seconds(1.5);
  EXPECT_EQ(board->free_lines().size(), 16u);
  EXPECT_EQ(game->turn(), Turn::P1);
  EXPECT_TRUE(game->play_stack().empty());
  tap(h(0, 0));
  EXPECT_EQ(game->turn(), Turn::P2);
}

}  // namespace
}  // namespace app
