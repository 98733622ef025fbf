// The Liquid Sort board in a headless tree with the tween service: layout, taps, the queue of
// pours and its animation (on and off), undo, the win, a reset or load in the middle of a pour,
// and frames that allocate nothing while a pour plays.
#include "game/g_liquid_sort/liquid_board.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/input/input_injector.h"
#include "game/g_liquid_sort/liquid_stream.h"
#include "game/g_liquid_sort/liquid_tube.h"
#include "global/services/palettes/palette.h"
#include "global/services/tween_manager.h"
#include "support/counted_allocations.h"
#include "support/headless_app.h"

namespace app {
namespace {

using engine::Vector2;
using Tubes = std::vector<LiquidModel::Tube>;
constexpr Vector2 kBoardAt{0, 184};
constexpr Vector2 kBoardSize{720, 936};

class LiquidBoardTest : public ::testing::Test {
 protected:
  virtual bool draw() const { return false; }

  void SetUp() override {
    app = std::make_unique<testsupport::HeadlessApp>(
        testsupport::HeadlessAppOptions{.draw = draw(), .services = false, .toasts = false});
    ASSERT_TRUE(app->ok());
    tweens = app->root()->add_new_child<TweenManager>();
    board = app->root()->add_new_child<LiquidBoard>();
    board->set_position(kBoardAt);
    board->set_size(kBoardSize);
    board->set_random(&random);
    board->won.connect([this] { ++wins; });
    board->selected_changed.connect([this](int i) { selections.push_back(i); });
    board->board_updated.connect([this](engine::Ref<LiquidSnapshot> s) { updates.push_back(s); });
    board->moves_updated.connect([this](int m) { shown_moves = m; });
    app->frames(1);
  }
  void TearDown() override { app.reset(); }

  void load(Tubes tubes, const engine::Ref<Difficulty>& d = Difficulty::EASY, int moves = 0,
            std::vector<LiquidModel> history = {}) {
    LiquidModel m(d);
    m.tubes = std::move(tubes);
    auto snapshot = engine::make_ref<LiquidSnapshot>(d, moves, m);
    snapshot->previous_states = std::move(history);
    board->load(snapshot);
    app->frames(1);
  }
  LiquidTube* tube(int i) { return board->get_tube(i); }
  // A press in the middle of a tube's home, on the board.
  void tap(int i) {
    if (i < 0) {
      board->tap({4, 4});
    } else {
      board->tap(engine::Rect2(board->home_of(i), tube(i)->get_size()).get_center());
    }
  }
  void pour(int s, int t) {
    tap(s);
    tap(t);
  }
  void seconds(double s) { app->seconds(s); }
  bool settle(double limit = 10) {
    for (int i = 0; i < int(limit * 60) && board->is_pumping(); ++i) app->frames(1);
    app->frames(1);
    return !board->is_pumping();
  }
  Tubes tubes() const { return board->model.tubes; }
  float scale(int i) { return tube(i)->get_scale().x; }

  std::unique_ptr<testsupport::HeadlessApp> app;
  engine::Random random{7};
  TweenManager* tweens = nullptr;
  LiquidBoard* board = nullptr;
  int wins = 0;
  int shown_moves = -1;
  std::vector<int> selections;
  std::vector<engine::Ref<LiquidSnapshot>> updates;
};

// Two tubes ready to pour: 0 holds 0, 0, 1 and 4 is empty.
const Tubes kOpen = {{0, 0, 1}, {1, 1, 2}, {2, 2}, {0}, {}, {}};

TEST_F(LiquidBoardTest, AnEasyDealLaysOutThreeByTwo) {
  board->reset(Difficulty::EASY);
  ASSERT_EQ(board->tube_count(), 6);
  EXPECT_EQ(board->layout().columns, 3);
  EXPECT_EQ(board->layout().rows, 2);
  EXPECT_EQ(shown_moves, 0);
  EXPECT_EQ(selections, std::vector<int>{-1});
  EXPECT_FALSE(board->model.is_won());
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(tube(i)->get_size().y, 176) << i;
    EXPECT_EQ(tube(i)->layers, board->model.tubes[size_t(i)]) << i;
    EXPECT_EQ(tube(i)->get_name(), "Tube" + std::to_string(i));
  }
  EXPECT_GT(tube(1)->get_position().x, tube(0)->get_position().x + tube(0)->get_size().x);
  EXPECT_EQ(tube(3)->get_position().x, tube(0)->get_position().x);
  EXPECT_GT(tube(3)->get_position().y, tube(0)->get_position().y + 176);
  // Hard: five columns, three rows of tubes 280 high inside the board.
  board->reset(Difficulty::HARD);
  ASSERT_EQ(board->tube_count(), 15);
  EXPECT_EQ(board->layout().columns, 5);
  const engine::Rect2 last(board->home_of(14), tube(14)->get_size());
  EXPECT_EQ(last.size.y, 280);
  EXPECT_LE(last.end().y, kBoardSize.y);
  EXPECT_GE(tube(0)->get_position().y, 0);
}

TEST_F(LiquidBoardTest, TapsSelectQueueAndClear) {
  load(kOpen);
  tap(0);
  EXPECT_EQ(board->selection(), 0);
  EXPECT_TRUE(tube(0)->is_selected());
  // Tube 4 (empty) and 2 (room for one) are valid targets, tube 1 (full) is not.
  EXPECT_TRUE(tube(4)->is_valid_target());
  EXPECT_TRUE(tube(2)->is_valid_target());
  EXPECT_FALSE(tube(1)->is_valid_target());
  seconds(0.2);
  EXPECT_FLOAT_EQ(scale(0), 1.08f);
  EXPECT_FLOAT_EQ(scale(1), 1.0f);
  tap(0);
  EXPECT_EQ(board->selection(), -1);
  seconds(0.2);
  EXPECT_FLOAT_EQ(scale(0), 1.0f);
  // A full tube selects itself instead; empty space clears.
  tap(0);
  tap(1);
  EXPECT_EQ(board->selection(), 1);
  EXPECT_TRUE(board->queue().empty());
  tap(-1);
  EXPECT_EQ(board->selection(), -1);
  // A pour onto another colour with room queues and clears.
  tap(0);
  tap(2);
  EXPECT_EQ(board->selection(), -1);
  ASSERT_EQ(board->queue().size(), 1u);
  EXPECT_EQ(board->queue()[0].amount, 1);
  EXPECT_EQ(board->queue()[0].color_idx, 1);
  EXPECT_EQ(selections, (std::vector<int>{-1, 0, -1, 0, 1, -1, 0, -1}));
  ASSERT_TRUE(settle());
  EXPECT_EQ(tubes()[0], (LiquidModel::Tube{0, 0}));
  EXPECT_EQ(tubes()[2], (LiquidModel::Tube{2, 2, 1}));
}

TEST_F(LiquidBoardTest, ThreeQuickPairsPlayInOrderAsProjected) {
  load(kOpen);
  pour(3, 4);  // 0 into the empty tube 4; tube 3 pours at once
  pour(0, 4);  // 1 onto it
  // Tube 0 still holds three layers; the projection leaves it room for one of tube 2's two.
  EXPECT_EQ(board->model.pour_amount(2, 0), 0);
  pour(2, 0);
  ASSERT_EQ(board->queue().size(), 3u);
  EXPECT_EQ(board->queue()[1].amount, 1);
  EXPECT_EQ(board->queue()[2].amount, 1);
  EXPECT_EQ(board->queue()[2].color_idx, 2);
  // One at a time: the model has taken only the first when it lands.
  for (int i = 0; i < 600 && board->moves() < 1; ++i) app->frames(1);
  EXPECT_EQ(tubes()[4], (LiquidModel::Tube{0}));
  EXPECT_EQ(tubes()[0], (LiquidModel::Tube{0, 0, 1}));
  EXPECT_EQ(board->pouring_tube(), 3);
  ASSERT_TRUE(settle());
  EXPECT_EQ(board->moves(), 3);
  EXPECT_EQ(updates.size(), 3u);
  EXPECT_EQ(tubes(), (Tubes{{0, 0, 2}, {1, 1, 2}, {2}, {}, {0, 1}, {}}));
  EXPECT_EQ(board->history().size(), 3u);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(tube(i)->get_position(), board->home_of(i)) << i;
    EXPECT_EQ(tube(i)->get_rotation(), 0) << i;
    EXPECT_EQ(tube(i)->get_z_index(), 0) << i;
    EXPECT_EQ(tube(i)->get_mouse_filter(), engine::Control::kMouseFilterStop) << i;
    EXPECT_FLOAT_EQ(tube(i)->get_visual_count(), float(tubes()[size_t(i)].size())) << i;
  }
  EXPECT_FALSE(board->get_stream()->is_visible());
}

TEST_F(LiquidBoardTest, TheStreamAndTheMovingLayersTakeTheSourcesColour) {
  board->apply_palette(engine::make_ref<Palette>());
  load(kOpen);
  const engine::Color drawn = tube(0)->layer_color(1);
  pour(0, 4);
  seconds(0.5);  // lifted and tilting: the stream shows
  LiquidStream* stream = board->get_stream();
  ASSERT_TRUE(stream->is_visible());
  EXPECT_EQ(stream->get_color(), drawn);
  EXPECT_EQ(stream->get_z_index(), 101);
  EXPECT_EQ(tube(0)->get_z_index(), 100);
  EXPECT_EQ(tube(0)->get_mouse_filter(), engine::Control::kMouseFilterIgnore);
  EXPECT_EQ(tube(0)->get_top_override_color(), drawn);
  EXPECT_EQ(tube(0)->get_pour_base_count(), 2);
  EXPECT_EQ(tube(4)->get_top_override_color(), drawn);
  EXPECT_EQ(tube(4)->get_pour_base_count(), 0);
  EXPECT_EQ(tube(4)->get_drawn_layers(), (std::vector<int>{1}));
  EXPECT_NE(tube(0)->get_rotation(), 0);
  // The stream runs from the source's rim to the target's surface, placed every frame.
  seconds(0.25);
  EXPECT_TRUE(stream->get_from_pos().distance_to(tube(0)->rim_global_pos()) < 0.5f);
  EXPECT_TRUE(stream->get_to_pos().distance_to(tube(4)->surface_world_pos()) < 0.5f);
  ASSERT_TRUE(settle());
  EXPECT_EQ(tube(0)->get_top_override_color().a, 0);
  EXPECT_EQ(tube(4)->get_pour_base_count(), -1);
}

TEST_F(LiquidBoardTest, AQueuedSourceReceivesButIsNotSelected) {
  load(kOpen);
  pour(3, 5);  // playing
  pour(0, 4);  // waiting: tube 0 is a queued source
  pour(2, 0);  // and receives
  ASSERT_EQ(board->queue().size(), 3u);
  tap(0);
  EXPECT_EQ(board->selection(), -1);
  // A queued target can be picked, its inflow counted: tube 4 will hold 1.
  tap(4);
  EXPECT_EQ(board->selection(), 4);
  EXPECT_TRUE(tube(2)->is_valid_target());
  tap(4);
  ASSERT_TRUE(settle());
  EXPECT_EQ(tubes()[0], (LiquidModel::Tube{0, 0, 2}));
  tap(0);
  EXPECT_EQ(board->selection(), 0);
}

TEST_F(LiquidBoardTest, TheWinComesAfterTheLastPourWithNothingWaiting) {
  // Tube 4 into 3 sorts the board; a pour decided meanwhile (a full run into an empty tube,
  // the only pour a sorted board allows) keeps the win waiting until it has played.
  load({{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3}, {3}, {}});
  pour(4, 3);
  pour(0, 5);
  for (int i = 0; i < 600 && board->moves() < 1; ++i) app->frames(1);
  EXPECT_TRUE(board->is_won());
  ASSERT_TRUE(settle());
  EXPECT_EQ(board->moves(), 2);
  EXPECT_EQ(wins, 1);
  // Won with nothing waiting: at once after the pour.
  load({{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3}, {3}, {}});
  wins = 0;
  pour(4, 3);
  ASSERT_TRUE(settle());
  EXPECT_EQ(wins, 1);
}

TEST_F(LiquidBoardTest, ASortedLoadWaitsForThePlayersMove) {
  const Tubes sorted = {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {}, {}};
  load(sorted);
  seconds(0.5);
  EXPECT_EQ(wins, 0);
  pour(0, 4);
  ASSERT_TRUE(settle());
  EXPECT_EQ(wins, 1);
  // Undo back into the sorted board wins again.
  board->undo();
  EXPECT_EQ(wins, 2);
  EXPECT_EQ(tubes(), sorted);
}

TEST_F(LiquidBoardTest, UndoRestoresTheStateBeforeTheLastPour) {
  load(kOpen);
  EXPECT_FALSE(board->can_undo());
  board->undo();  // nothing to undo
  EXPECT_EQ(updates.size(), 0u);
  pour(0, 4);
  ASSERT_TRUE(settle());
  pour(3, 5);
  ASSERT_TRUE(settle());
  const Tubes before_third = tubes();
  pour(2, 3);
  EXPECT_FALSE(board->can_undo());
  board->undo();  // refused while queued
  EXPECT_EQ(board->queue().size(), 1u);
  ASSERT_TRUE(settle());
  EXPECT_EQ(board->moves(), 3);
  tap(1);  // a selection goes with the undo
  selections.clear();
  board->undo();
  EXPECT_EQ(tubes(), before_third);
  EXPECT_EQ(board->moves(), 2);
  EXPECT_EQ(shown_moves, 2);
  EXPECT_EQ(board->selection(), -1);
  EXPECT_EQ(selections, std::vector<int>{-1});
  ASSERT_EQ(updates.size(), 4u);
  EXPECT_EQ(*updates.back()->model, board->model);
  EXPECT_EQ(updates.back()->moves, 2);
  EXPECT_EQ(updates.back()->previous_states.size(), 2u);
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(tube(i)->layers, before_third[size_t(i)]) << "at once, without animation";
  EXPECT_EQ(wins, 0);
}

TEST_F(LiquidBoardTest, SnapshotsCopyTheModelAndTheWholeHistory) {
  load(kOpen, Difficulty::EASY, 7, {LiquidModel(Difficulty::EASY)});
  EXPECT_EQ(shown_moves, 7);
  pour(0, 4);
  ASSERT_TRUE(settle());
  ASSERT_EQ(updates.size(), 1u);
  const LiquidSnapshot& s = *updates[0];
  EXPECT_EQ(s.difficulty, Difficulty::EASY);
  EXPECT_EQ(s.moves, 8);
  EXPECT_EQ(*s.model, board->model);
  ASSERT_EQ(s.previous_states.size(), 2u);
  EXPECT_EQ(s.previous_states[1].tubes, kOpen);
  // Later pours do not reach a snapshot already handed out.
  pour(3, 5);
  ASSERT_TRUE(settle());
  EXPECT_EQ(s.model->tubes[3], (LiquidModel::Tube{0}));
}

// Off, the tween service's steps take no time, but the levels still take theirs.
TEST_F(LiquidBoardTest, WithAnimationsOffAPourStillTakesItsLevelTime) {
  struct Case {
    bool animations;
    double model_changes;  // seconds after the tap
  };
  for (const Case& c : {Case{true, 0.64 + 0.22}, Case{false, 0.22}}) {
    SCOPED_TRACE(c.animations);
    tweens->enabled = c.animations;
    load(kOpen);
    pour(0, 4);
    seconds(c.model_changes - 0.08);
    EXPECT_EQ(board->moves(), 0);
    seconds(0.16);
    EXPECT_EQ(board->moves(), 1);
    ASSERT_TRUE(settle(c.animations ? 0.5 : 0.1));
    // The selection scale always takes its time.
    tap(1);
    app->frames(2);
    EXPECT_LT(scale(1), 1.08f);
    seconds(0.15);
    EXPECT_FLOAT_EQ(scale(1), 1.08f);
  }
}

// A restart from the pause panel in the middle of a pour.
TEST_F(LiquidBoardTest, AResetOrLoadMidPourLeavesACleanBoard) {
  for (bool by_load : {false, true}) {
    SCOPED_TRACE(by_load);
    load(kOpen);
    pour(0, 4);
    pour(3, 5);
    seconds(0.5);
    ASSERT_TRUE(board->is_pumping());
    ASSERT_TRUE(board->get_stream()->is_visible());
    updates.clear();
    if (by_load)
      load({{1, 2, 3}, {0, 0, 1}, {2, 3, 0}, {1, 2, 3}, {}, {}}, Difficulty::EASY, 4);
    else
      board->reset(Difficulty::EASY);
    const Tubes fresh = tubes();
    const int moves = board->moves();
    EXPECT_TRUE(board->queue().empty());
    EXPECT_FALSE(board->is_pumping());
    EXPECT_EQ(board->pouring_tube(), -1);
    EXPECT_TRUE(board->history().empty());
    EXPECT_EQ(board->free_splash_count(), LiquidBoard::PARTICLE_POOL_SIZE);
    seconds(2);
    EXPECT_EQ(tubes(), fresh);
    EXPECT_EQ(board->moves(), moves);
    EXPECT_TRUE(updates.empty());
    EXPECT_FALSE(board->get_stream()->is_visible());
    // Only the new widgets remain, home and upright, and they take taps.
    EXPECT_EQ(board->get_child_count(), 6 + 1 + LiquidBoard::PARTICLE_POOL_SIZE);
    for (int i = 0; i < 6; ++i) {
      EXPECT_EQ(tube(i)->get_position(), board->home_of(i));
      EXPECT_EQ(tube(i)->get_rotation(), 0);
      EXPECT_EQ(tube(i)->get_z_index(), 0);
    }
    int source = 0;
    while (tubes()[size_t(source)].empty()) ++source;
    tap(source);
    EXPECT_EQ(board->selection(), source);
    tap(5);  // empty in both
    ASSERT_TRUE(settle());
    EXPECT_EQ(board->moves(), moves + 1);
    EXPECT_EQ(board->history().size(), 1u);
  }
}

TEST_F(LiquidBoardTest, TouchesAreFirstFingerPressesAndPassThePouringTube) {
  load(kOpen);
  engine::InputInjector& input = app->input();
  auto centre = [&](int i) {
    return kBoardAt + engine::Rect2(board->home_of(i), tube(i)->get_size()).get_center();
  };
  input.press(centre(0), 1);  // a second finger
  app->frames(1);
  EXPECT_EQ(board->selection(), -1);
  input.release(1);
  input.press(centre(0));
  app->frames(1);
  EXPECT_EQ(board->selection(), 0);
  input.release();  // a release decides nothing
  app->frames(1);
  EXPECT_EQ(board->selection(), 0);
  input.tap(centre(4));
  app->frames(2);
  ASSERT_EQ(board->queue().size(), 1u);
  // Tube 0 flies over tube 4: a tap there reaches tube 4, not the pouring tube.
  seconds(0.4);
  input.tap(kBoardAt + tube(0)->get_rect().get_center() + Vector2(0, 40));
  app->frames(2);
  const int picked = board->selection();
  EXPECT_NE(picked, 0);
  input.tap(kBoardAt + Vector2(700, 10));  // empty space
  app->frames(2);
  EXPECT_EQ(board->selection(), -1);
}

// Frames while a pour plays allocate nothing, drawn or not; nor do frames with nothing moving.
class LiquidBoardFrameTest : public LiquidBoardTest {
 protected:
  bool draw() const override { return true; }
  int allocations_over(int n) {
    testsupport::count_allocations(true);
    app->frames(n);
    return testsupport::count_allocations(false);
  }
};

TEST_F(LiquidBoardFrameTest, FramesOfAPourAllocateNothing) {
  board->apply_palette(engine::make_ref<Palette>());
  board->reset(Difficulty::HARD);
  app->frames(5);
  EXPECT_EQ(allocations_over(10), 0) << "idle";
  // A pour of three layers: the levels take 0.33 s, during which the stream shows.
  LiquidModel::Tube three = {4, 4, 4};
  Tubes tubes = board->model.tubes;
  tubes[0] = {1, 4, 4, 4};
  tubes[13] = {};
  load(tubes, Difficulty::HARD);
  app->frames(5);
  pour(0, 13);
  LiquidStream* stream = board->get_stream();
  for (int i = 0; i < 240 && !(stream->is_visible() && stream->get_progress() >= 1); ++i)
    app->frames(1);
  app->frames(2);
  ASSERT_TRUE(stream->is_visible());
  ASSERT_LT(tube(13)->get_visual_count(), 3.0f);
  EXPECT_EQ(allocations_over(12), 0) << "levels moving, stream placed and drawn";
  EXPECT_TRUE(stream->is_visible());
  ASSERT_TRUE(settle());
  EXPECT_EQ(board->model.tubes[13], three);
  app->frames(30);  // the splash and the pulse end
  EXPECT_EQ(allocations_over(10), 0) << "idle again";
  testsupport::count_allocations(true);
  board->get_snapshot();
  EXPECT_GT(testsupport::count_allocations(false), 0) << "the count counts";
}

}  // namespace
}  // namespace app
