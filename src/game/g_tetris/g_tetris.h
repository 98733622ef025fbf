#pragma once
// One game of Tetris on its well: normal (the fall speeds up with the score) or endless (the
// speed chosen at the start), the fall interval, the ghost that shows where the piece would
// land, the record of best scores per mode, the reward, and the start, stop, revive and restart
// steps. The page forwards the player's commands (only while the game is STARTED) and writes the
// saved game at every snapshot.
#include <cstdint>

#include "engine/core/signal.h"
#include "engine/core/timer.h"
#include "engine/io/settings_manager.h"
#include "engine/scene2d/node_2d.h"
#include "engine/util/directions.h"
#include "game/g_tetris/g_tetris_board.h"
#include "game/g_tetris/g_tetris_snapshot.h"
#include "game/game.h"
#include "game/mode.h"

namespace app {

class Palette;

class GTetris : public Game {
 public:
  static constexpr const char* HIGHSCORE = "highscore";
  static constexpr const char* ENDLESS = "endless";

  GTetris();
  ~GTetris() override;

  // --- exported tuning ---
  TetrisTuning tuning;
  // The endless fall interval; replaced at every start.
  double endless_wait_time = 0.5;

  // --- parts given by the scene ---
  TetrisBoard* board = nullptr;
  // Four outline tiles, in the order of the piece's tiles.
  engine::Node2D* ghost = nullptr;
  engine::Timer* fall_timer = nullptr;

  // --- signals ---
  engine::Signal<> queue_refreshed;
  engine::Signal<> queue_updated;
  engine::Signal<bool> undoable_updated;
  engine::Signal<engine::Ref<TetrisSnapshot>> snapshot_created;
  engine::Signal<int64_t> score_updated;
  engine::Signal<int64_t> highscore_updated;

  int64_t score() const { return board ? board->score() : 0; }
  // The record of the current mode as it stood when the game began.
  int64_t highscore() const { return _highscore; }
  void set_highscore(int64_t value);
  const engine::Ref<Mode>& mode() const { return _mode; }
  bool is_endless() const { return _mode == Mode::ENDLESS; }
  // The interval for the current score and mode.
  double fall_interval() const;
  bool ghost_enabled() const;

  // --- commands ---
  void move_piece(engine::Direction direction);
  void rotate_piece(engine::Direction direction);
  void set_piece_position(double x);
  bool advance_piece();
  void drop_piece();
  void undo();

  void refresh_ghost();
  void apply_palette(const engine::Ref<Palette>& palette);

  void _ready() override;
  void _exit_tree() override;

 protected:
  engine::Dictionary _get_default_record() override;
  engine::Dictionary _get_reward(const engine::Dictionary& data) override;
  engine::Task<> _do_start_async(engine::Dictionary data) override;
  engine::Task<> _do_stop_async(engine::Dictionary data) override;
  engine::Task<> _do_revive_async(engine::Dictionary data) override;
  engine::Task<> _do_restart_async(engine::Dictionary data) override;

 private:
  void _show_ghost(bool show);
  void _on_setting(bool on);

  engine::Ref<Mode> _mode = Mode::NORMAL;
  int64_t _highscore = 0;
  engine::Setting* _drop_hint = nullptr;
  uint64_t _drop_hint_connection = 0;
};

}  // namespace app
