// The Tetris page in the whole app: loading a saved game, the key table, commands that reach
// the well only while the game runs, the ticket undo, the saved game written at every lock and
// deleted at the end, the gestures fed as timed touch events, button mode, and the page drawn in
// every locale (TETRIS_SCREENSHOT_DIR names the folder of the pictures).
#include "client/pages/home/g_tetris/g_tetris_page.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "client/components/out_of_ticket_overlay.h"
#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/i18n/translation_server.h"
#include "engine/input/input_event.h"
#include "engine/io/file_writer.h"
#include "engine/os/os.h"
#include "engine/render/render_device.h"
#include "global/services/acquirables/ticket_manager.h"
#include "global/services/app_settings_manager.h"
#include "support/app_test.h"
#include "support/save_game_fixture.h"

namespace app {
namespace {

using engine::Direction;
using State = Game::State;

// Rows 0..13 full but for column 0, row 14 full but for columns 4 and 5; 40 points.
std::string well_text(int score, int mode_line = -2) {
  std::string text = std::to_string(score) + "\n";
  for (int r = 0; r < 20; ++r) {
    for (int c = 0; c < 10; ++c) {
      int v = -1;
      if (r < 14 && c > 0) v = (r + c) % 7;
      if (r == 14 && c != 4 && c != 5) v = (r + c) % 7;
      if (c) text += ',';
      text += std::to_string(v);
    }
    text += "\n";
  }
  if (mode_line >= -1) text += std::to_string(mode_line) + "\n";
  return text;
}

class GTetrisPageTest : public testsupport::AppTest {
 protected:
  void SetUp() override {
    if (!save_text.empty()) {
      std::filesystem::create_directories(dir.file("saves"));
      std::ofstream(dir.file("saves/g_tetris.sav")) << save_text;
    }
    if (!record_text.empty()) {
      std::filesystem::create_directories(dir.file("records"));
      std::ofstream(dir.file("records/g_tetris.json")) << record_text;
    }
    AppTest::SetUp();
    if (HasFatalFailure()) return;
    open_page();
  }
  // The page as the first page, its rules panel closed, new pieces counted.
  void open_page() {
    page = dynamic_cast<GTetrisPage*>(Page::open_first_page(tree(), "/home/g_tetris"));
    ASSERT_NE(page, nullptr);
    frames(3);
    page->_info_overlay->hide();
    frames(2);
    game = page->_game;
    board = page->_board;
    game->queue_updated.connect([this] { ++pieces; });
  }
  bool wait_for(State s, int limit = 600) {
    for (int i = 0; i < limit && game->state() != s; ++i) frames(1);
    return game->state() == s;
  }
  void load() {
    ASSERT_FALSE(page->_tetris_config_overlay->_load_button->is_disabled());
    page->_tetris_config_overlay->_load_button->press();
    ASSERT_TRUE(wait_for(State::STARTED));
  }
  void start_new(bool endless = false, double speed = 2) {
    page->_tetris_config_overlay->_endless_toggle->set_pressed(endless);
    page->_tetris_config_overlay->_speed_slider->set_value(speed);
    page->_tetris_config_overlay->_start_button->press();
    ASSERT_TRUE(wait_for(State::STARTED));
  }
  void key(const char* name, bool shift = false, bool echo = false) {
    engine::InputEventKey k;
    k.key_name = name;
    k.pressed = true;
    k.echo = echo;
    k.modifiers.shift = shift;
    page->_unhandled_input(k);
  }
  std::string saved() { return testsupport::read_file(dir.file("saves/g_tetris.sav")); }
  bool save_exists() {
    engine::flush_file_writes();
    return std::filesystem::exists(dir.file("saves/g_tetris.sav"));
  }

  // Gravity out of the way: only the commands move the piece.
  void freeze() {
    page->_fall_timer->wait_time = 1000;
    page->_fall_timer->start();
  }
  const TetrisRules::Piece& piece() { return board->current_piece()->state(); }
  void drop_until_stopped() {
    for (int i = 0; i < 24 && game->state() == State::STARTED; ++i) {
      key("Down", true);
      frames(1);
    }
    ASSERT_TRUE(wait_for(State::STOPPED));
  }
  std::string record() { return testsupport::read_file(dir.file("records/g_tetris.json")); }

  std::string save_text = well_text(40);
  std::string record_text;
  // Pieces that started to fall.
  int pieces = 0;
  GTetrisPage* page = nullptr;
  GTetris* game = nullptr;
  TetrisBoard* board = nullptr;
};

// Rows 0..17 full but for column 0: a couple of drops end the game.
std::string high_well(int score) {
  std::string text = std::to_string(score) + "\n";
  for (int r = 0; r < 20; ++r) {
    for (int c = 0; c < 10; ++c) {
      if (c) text += ',';
      text += std::to_string(r < 18 && c > 0 ? (r + c) % 7 : -1);
    }
    text += "\n";
  }
  return text;
}

// An empty well at the score, mode line included.
std::string empty_well(int score, int mode) {
  std::string text = std::to_string(score) + "\n";
  for (int r = 0; r < 20; ++r) text += "-1,-1,-1,-1,-1,-1,-1,-1,-1,-1\n";
  return text + std::to_string(mode) + "\n";
}

std::string tickets_text(int n) {
  return engine::format("%s: %d", engine::tr(":REMAINING_TICKETS").c_str(), n);
}

TEST_F(GTetrisPageTest, LoadKeysUndoAndTheSavedGame) {
  // Keys while configuring reach nothing.
  key("Down", true);
  frames(2);
  EXPECT_EQ(saved(), save_text);
  load();
  EXPECT_EQ(page->_score_label->get_text(), "40");
  EXPECT_EQ(page->_highscore_label->get_text(), "0");
  EXPECT_EQ(page->_queue->get_child_count(), 1 + 3);
  EXPECT_TRUE(page->_undo_button->is_disabled());
  freeze();

  // The key table, echo repeats included.
  const TetrisRules::Piece p0 = piece();
  struct Case {
    const char* key;
    bool shift;
    bool echo;
    int dx, dy;
  } cases[] = {{"Left", false, false, -48, 0}, {"Left", false, true, -96, 0},
               {"Left", true, false, -96, 0},  {"Right", true, false, -96, 0},
               {"Right", true, true, -96, 0},  {"Right", false, false, -48, 0},
               {"Right", false, true, 0, 0},   {"Down", false, false, 0, 48},
               {"Down", false, true, 0, 96}};
  int turns = p0.turns;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + (c.shift ? "+shift" : "") + (c.echo ? " echo" : ""));
    key(c.key, c.shift, c.echo);
    if (c.shift) turns = (turns + (std::string(c.key) == "Left" ? 3 : 1)) % 4;
    EXPECT_EQ(piece().x - p0.x, c.dx);
    EXPECT_EQ(piece().y - p0.y, c.dy);
    EXPECT_EQ(piece().turns, turns);
  }
  // Shift+Down drops and locks (at the right wall, where it clears nothing): the well is saved
  // as it stands, byte for byte.
  for (int i = 0; i < 6; ++i) key("Right");
  const int before_drop = pieces;
  key("Down", true);
  EXPECT_EQ(pieces, before_drop + 1);
  EXPECT_EQ(saved(), TetrisSerializer::to_text(*board->snapshot()));
  EXPECT_NE(saved(), well_text(40, 0));
  EXPECT_FALSE(page->_undo_button->is_disabled());
  EXPECT_EQ(page->_queue->get_child_count(), 1 + 3);

  // Undo while unlimited: free, with the count in a toast; the well is back and saved.
  auto* tickets = TicketManager::instance();
  ASSERT_NE(tickets, nullptr);
  tickets->count = 3;
  tickets->available_ad_count = 0;
  page->_undo_button->press();
  frames(2);
  EXPECT_EQ(tickets->count, 3);
  EXPECT_TRUE(toasted(tickets_text(3)));
  EXPECT_TRUE(page->_undo_button->is_disabled());
  EXPECT_EQ(saved(), well_text(40, 0));

  // Without tickets: the offer, and the well stays.
  key("Down", true);
  const std::string before = saved();
  tickets->count = 0;
  tickets->available_ad_count = 5;
  page->_undo_button->press();
  frames(2);
  bool offered = false;
  for (const auto& c : page->children())
    offered = offered || dynamic_cast<OutOfTicketOverlay*>(c.get());
  EXPECT_TRUE(offered);
  EXPECT_EQ(saved(), before);
  EXPECT_FALSE(page->_undo_button->is_disabled());
}

class GTetrisHighWellTest : public GTetrisPageTest {
 protected:
  GTetrisHighWellTest() {
    save_text = high_well(40);
    // Spaced as the app never writes it: a rewrite would show.
    record_text = "{ \"endless\": 7,  \"highscore\": 40 }";
  }
  // Loads the saved well and drops until the game ends, with the end panel in.
  void lose() {
    load();
    drop_until_stopped();
    seconds(1.5);
  }
};

TEST_F(GTetrisHighWellTest, ALossAtTheRecordReviveAndRestart) {
  ASSERT_NO_FATAL_FAILURE(lose());
  EXPECT_FALSE(save_exists());
  // 40 is the record: not raised, the file not even written.
  EXPECT_EQ(record(), record_text);
  auto* end = page->_tetris_endgame_overlay;
  EXPECT_TRUE(end->is_visible());
  EXPECT_EQ(end->get_reward().get("coin", -1).as_int(-1), tetris_reward(40, false, 1).coin);
  EXPECT_EQ(end->_score_label->get_text(),
            engine::format("%s: %d", engine::tr(":SCORE").c_str(), 40));
  ASSERT_TRUE(end->_revive_button->is_visible());

  // Behind the end panel keys change nothing and write nothing.
  const TetrisRules::Piece losing = piece();
  for (const char* k : {"Left", "Right", "Down"}) {
    key(k);
    key(k, true);
  }
  frames(2);
  EXPECT_EQ(piece(), losing);
  EXPECT_FALSE(save_exists());

  // The revive empties rows 10 to 19 and the losing piece falls on.
  TicketManager::instance()->available_ad_count = 0;
  end->_revive_button->press();
  ASSERT_TRUE(wait_for(State::STARTED));
  for (int c = 1; c < 10; ++c) {
    EXPECT_NE(board->tile_at(9, c), nullptr) << c;
    EXPECT_EQ(board->tile_at(10, c), nullptr) << c;
  }
  EXPECT_EQ(board->current_piece()->type(), losing.type);
  EXPECT_FALSE(save_exists());  // a revive writes nothing
  EXPECT_EQ(game->highscore(), 40);
  key("Down", true);
  EXPECT_TRUE(save_exists());  // the next lock does

  // Restart: the save goes, Load stays off.
  drop_until_stopped();
  seconds(1.5);
  EXPECT_FALSE(end->_revive_button->is_visible());  // once per game
  end->_restart_button->press();
  ASSERT_TRUE(wait_for(State::CONFIGURING));
  frames(2);
  EXPECT_FALSE(save_exists());
  EXPECT_TRUE(page->_tetris_config_overlay->_load_button->is_disabled());
  key("Down", true);
  frames(2);
  EXPECT_FALSE(save_exists());
}

class GTetrisRecordTest : public GTetrisHighWellTest {
 protected:
  GTetrisRecordTest() { record_text = "{\"endless\": 0, \"highscore\": 30}"; }
};

TEST_F(GTetrisRecordTest, AHigherScoreRaisesTheRecordAndTheEndShowsTheOldOne) {
  EXPECT_EQ(page->_highscore_label->get_text(), "0");
  ASSERT_NO_FATAL_FAILURE(lose());
  const auto stored = engine::parse_json(record());
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->as_dictionary().get("highscore", 0).as_int(0), 40) << record();
  EXPECT_EQ(stored->as_dictionary().get("endless", -1).as_int(-1), 0) << record();
  auto* end = page->_tetris_endgame_overlay;
  EXPECT_EQ(end->_highscore_label->get_text(),
            engine::format("%s: %d", engine::tr(":HIGHSCORE").c_str(), 30));
  // After a revive the record is still the one held at the start.
  TicketManager::instance()->available_ad_count = 0;
  end->_revive_button->press();
  ASSERT_TRUE(wait_for(State::STARTED));
  EXPECT_EQ(game->highscore(), 30);
  EXPECT_EQ(page->_highscore_label->get_text(), "30");
}

class GTetrisSpeedTest : public GTetrisPageTest {
 protected:
  GTetrisSpeedTest() { save_text.clear(); }
  void write_and_reopen(const std::string& text) {
    std::filesystem::create_directories(dir.file("saves"));
    engine::flush_file_writes();
    std::ofstream(dir.file("saves/g_tetris.sav")) << text;
    open_page();
  }
};

TEST_F(GTetrisSpeedTest, IntervalsOfNewAndResumedGames) {
  EXPECT_TRUE(page->_tetris_config_overlay->_load_button->is_disabled());
  EXPECT_FALSE(page->_tetris_config_overlay->_speed_container->is_visible());
  EXPECT_EQ(page->_tetris_config_overlay->_speed_label->get_text(), "2");
  start_new(true, 4);
  EXPECT_TRUE(game->is_endless());
  EXPECT_DOUBLE_EQ(page->_fall_timer->wait_time, 0.25);
  EXPECT_EQ(tetris_reward(1000, true, game->endless_wait_time).coin, 20);

  struct Case {
    int score;
    int mode;
    double wait;
  } cases[] = {{450, 0, 0.4096}, {1000, 1, 1.0}, {2100, 0, 0.01}, {0, 0, 1.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.score);
    ASSERT_NO_FATAL_FAILURE(write_and_reopen(empty_well(c.score, c.mode)));
    load();
    EXPECT_EQ(game->is_endless(), c.mode == 1);
    EXPECT_NEAR(page->_fall_timer->wait_time, c.wait, 1e-12);
    EXPECT_EQ(page->_score_label->get_text(), std::to_string(c.score));
    if (c.wait < 1.0 / 60) {
      // Below a frame: one row per frame.
      frames(1);
      const int y = piece().y;
      frames(3);
      EXPECT_EQ(piece().y - y, 3 * 48);
    }
  }
}

TEST_F(GTetrisSpeedTest, TheFallTickNeverVibratesAPlayersLateStepDoes) {
  start_new();
  engine::os().clear_vibrations();
  const int y = piece().y;
  seconds(1.05);
  EXPECT_EQ(piece().y, y + 48);
  EXPECT_TRUE(engine::os().vibrations().empty());
  key("Down");  // right after the tick: a whole wait left
  EXPECT_TRUE(engine::os().vibrations().empty());
  seconds(0.5);
  key("Down");
  EXPECT_EQ(engine::os().vibrations().size(), 1u);
  // A blocked move still clicks and vibrates.
  engine::os().clear_vibrations();
  for (int i = 0; i < 8; ++i) key("Left");
  EXPECT_EQ(engine::os().vibrations().size(), 8u);
}

class GTetrisGestureTest : public GTetrisSpeedTest {
 protected:
  void SetUp() override {
    GTetrisSpeedTest::SetUp();
    if (HasFatalFailure()) return;
    start_new();
    freeze();
    ASSERT_TRUE(page->_swipe_controller->is_visible_in_tree());
  }
  static constexpr engine::Vector2 kAt{250, 600};
};

TEST_F(GTetrisGestureTest, TapsDragsAndFlicks) {
  const TetrisRules::Piece p0 = piece();
  input().tap(kAt);
  frames(2);
  EXPECT_EQ(piece().turns, 1);
  input().tap(kAt, 1);  // a second finger
  frames(2);
  EXPECT_EQ(piece().turns, 1);

  // One drag event of 100 px: one column.
  input().press(kAt);
  frames(1);
  input().move(kAt + engine::Vector2(100, 0));
  frames(1);
  EXPECT_EQ(piece().x, p0.x + 48);
  input().release();
  frames(2);
  EXPECT_EQ(piece().y, p0.y);
  EXPECT_EQ(page->_swipe_controller->state(), TetrisController::State::IDLE);

  // Sideways, then down: steps every 0.1 s, and sideways moves still count.
  engine::Vector2 at = kAt;
  input().press(at);
  frames(1);
  at.x -= 40;
  input().move(at);
  frames(1);
  EXPECT_EQ(piece().x, p0.x);
  for (int i = 0; i < 30; ++i) {
    at.y += 8;
    input().move(at);
    frames(1);
  }
  EXPECT_EQ(page->_swipe_controller->state(), TetrisController::State::DRAGGED_V);
  at.x -= 40;
  input().move(at);
  frames(1);
  EXPECT_EQ(piece().x, p0.x - 48);
  const int steps = (piece().y - p0.y) / 48;
  EXPECT_GE(steps, 4);
  EXPECT_LE(steps, 6);
  // Resting: still stepping.
  seconds(0.3);
  EXPECT_EQ((piece().y - p0.y) / 48, steps + 3);
  // A last movement slower than 50 px/s: no drop at the lift.
  at.y += 1;
  input().move(at);
  frames(1);
  const int held = pieces;
  const int y = piece().y;
  input().release();
  frames(2);
  EXPECT_EQ(pieces, held);
  EXPECT_EQ(piece().y, y);

  // A quick flick down drops it.
  at = kAt;
  input().press(at);
  frames(1);
  for (int i = 0; i < 3; ++i) {
    at.y += 30;
    input().move(at);
    frames(1);
  }
  input().release();
  frames(2);
  EXPECT_EQ(pieces, held + 1);
  EXPECT_TRUE(save_exists());
}

TEST_F(GTetrisGestureTest, ANewPieceEndsAHeldDrag) {
  engine::Vector2 at = kAt;
  input().press(at);
  frames(1);
  for (int i = 0; i < 4; ++i) {
    at.y += 10;
    input().move(at);
    frames(1);
  }
  ASSERT_EQ(page->_swipe_controller->state(), TetrisController::State::DRAGGED_V);
  key("Down", true);  // the piece locks, the next one comes
  EXPECT_EQ(page->_swipe_controller->state(), TetrisController::State::IDLE);
  const int y = piece().y;
  seconds(0.5);
  EXPECT_EQ(piece().y, y);  // the finger still down steps nothing
  // Lifting it drops nothing either.
  input().release();
  frames(2);
  EXPECT_EQ(piece().y, y);
}

TEST_F(GTetrisGestureTest, ButtonModeTakesOverAtOnce) {
  engine::Setting* mode = AppSettingsManager::instance()->get_setting("g_tetris", "button_mode");
  ASSERT_NE(mode, nullptr);
  mode->set_value(true);
  frames(1);
  EXPECT_FALSE(page->_swipe_controller->is_visible());
  EXPECT_TRUE(page->_button_controls->is_visible());
  const TetrisRules::Piece p0 = piece();
  input().tap(kAt);
  frames(2);
  EXPECT_EQ(piece(), p0);
  struct Case {
    engine::Button* button;
    int dx, dy, turns;
  } cases[] = {{page->_left_move_button, -48, 0, 0},
               {page->_left_rotate_button, -48, 0, 3},
               {page->_right_rotate_button, -48, 0, 0},
               {page->_right_move_button, 0, 0, 0},
               {page->_advance_button, 0, 48, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button->get_name());
    tap(c.button);
    EXPECT_EQ(piece().x - p0.x, c.dx);
    EXPECT_EQ(piece().y - p0.y, c.dy);
    EXPECT_EQ(piece().turns, c.turns);
  }
  const int before = pieces;
  tap(page->_drop_button);
  EXPECT_EQ(pieces, before + 1);
  // The settings switch brings the gestures back at once.
  page->_tetris_config_overlay->_settings->_button_mode_toggle->set_pressed(false);
  frames(1);
  EXPECT_FALSE(mode->get_value().as_bool(true));
  EXPECT_TRUE(page->_swipe_controller->is_visible());
  const int turns = piece().turns;
  input().tap(kAt);
  frames(2);
  EXPECT_EQ(piece().turns, (turns + 1) % 4);
}

TEST_F(GTetrisGestureTest, TheDropHintFollowsItsSetting) {
  ASSERT_NE(game->ghost, nullptr);
  EXPECT_TRUE(game->ghost->is_visible());
  // The ghost sits where the piece lands.
  const int d = board->get_drop_distance();
  const auto cells = board->current_piece()->tile_positions();
  for (int i = 0; i < 4; ++i) {
    auto* t = static_cast<engine::Node2D*>(game->ghost->get_child(i));
    EXPECT_FLOAT_EQ(t->get_position().y, float(-(cells[size_t(i)].row - d) * 48));
  }
  engine::Setting* hint = AppSettingsManager::instance()->get_setting("g_tetris", "drop_hint");
  hint->set_value(false);
  EXPECT_FALSE(game->ghost->is_visible());
  hint->set_value(true);
  EXPECT_TRUE(game->ghost->is_visible());
}

}  // namespace
}  // namespace app
