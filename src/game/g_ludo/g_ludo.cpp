/*
 * Plays a game as a chain of events through a state machine. Signals of the dice and pieces are
 * turned into events, each state's entry step acts on the board, and the step or the next signal
 * posts the event that leads on. `_dice_value` and `_chosen` carry the roll and the picked piece
 * from one step to the next. The board and all four dice must be set before _ready(), and a game
 * runs only once _do_start_async() has built the machine.
 */
#include "game/g_ludo/g_ludo.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "global/services/save_game_manager.h"
#include "global/services/sfx/sfx_library.h"
#include "global/services/sfx/sfx_manager.h"
#include "global/services/vibration/vibration_manager.h"

namespace app {

using engine::Dictionary;
using engine::Task;

GLudo::GLudo() {
  set_name("GLudo");
}

GLudo::~GLudo() {
  // The machine's steps touch the board and this game: they end first.
  _ssm.reset();
  cancel_tasks();
}

void GLudo::set_random(engine::Random* random) {
  // Dice not yet in place are skipped, and null puts a die back on its own source.
  for (DiceRoller* die : _dice)
    if (die) die->set_random(random);
}

bool GLudo::is_human(int player) const {
  return _board && _board->settings().is_human(player);
}

DiceRoller* GLudo::die_of(int player) const {
  // Seats are numbered 1, 2, 4, 8, so player 4 is the third die; a number that is no seat gives
  // null.
  const int s = ludo::seat_index(player);
  return s < 0 ? nullptr : _dice[size_t(s)];
}

bool GLudo::_is_paused() const {
  const engine::SceneTree* tree = get_tree();
  return tree && tree->is_paused();
}

void GLudo::_ready() {
  Game::_ready();
  // With the board or a die missing no signal is connected, so the game can't react to presses.
  if (!_board || std::find(_dice.begin(), _dice.end(), nullptr) != _dice.end()) {
    engine::log_error("GLudo is not set up.");
    return;
  }
  _bot.board = _board;
  if (engine::SceneTree* tree = get_tree())
    tree->pause_changed.connect(this, [this](bool on) { (on ? paused : unpaused).emit(); });
  for (DiceRoller* die : _dice) {
    die->set_visible(false);
    // The die's own handler starts the roll; this one only moves the machine to ROLLING. Disabling
    // the dice there does not stop the roll, since the die checks that flag only at the press.
    die->pressed.connect(this, [this] {
      if (_ssm) _ssm->handle(DiceRollEvent{});
    });
    die->rolled.connect(this, [this](int value) {
      // Stored before the event, because the step that DECIDING starts reads it.
      _dice_value = value;
      if (_ssm) _ssm->handle(DecideMoveEvent{});
    });
  }
  for (LudoPiece* piece : _board->pieces())
    piece->pressed.connect(this, [this](LudoPiece* p) {
      // The choice must be in place before the event, as the move step plays `_chosen`. Only
      // DECIDING has a transition for MakeMoveEvent.
      _chosen = p;
      if (_ssm) _ssm->handle(MakeMoveEvent{});
    });
  _board->piece_completed.connect(this, [this](LudoPiece* p) { _on_piece_completed(p); });
  _board->player_completed.connect(this, [this](int player) { _on_player_completed(player); });
  _board->game_completed.connect(this, [this] { finish(); });
}

void GLudo::_on_piece_completed(LudoPiece* piece) {
  if (_ribbon && piece) {
    _ribbon->set_global_position(piece->get_global_position() +
                                 engine::Vector2(LudoPiece::SIZE / 2, LudoPiece::SIZE / 2));
    _ribbon->fire();
  }
  if (SfxManager* sfx = SfxManager::instance()) sfx->play(SfxLibrary::WON);
  if (VibrationManager* v = VibrationManager::instance()) v->vibrate(VibrationStrength::MEDIUM);
}

void GLudo::_on_player_completed(int player) {
  if (is_human(player)) human_player_completed.emit(player);
}

// Pays for each human seat and again for each one that finished: with the default rewards, two
// humans of whom one finished give 5 * 2 + 20 * 1 = 30 coins. The differing fallbacks -1 and -2
// keep two unreadable entries from matching.
Dictionary GLudo::_get_reward(const Dictionary& data) {
  const engine::Array humans = data.get("human_players").as_array();
  const engine::Array done = data.get("completed_players").as_array();
  int64_t finished = 0;
  for (size_t i = 0; i < humans.size(); ++i)
    for (size_t j = 0; j < done.size(); ++j)
      if (done[j].as_int(-1) == humans[i].as_int(-2)) ++finished;
  const int64_t coins =
      int64_t(_human_reward) * int64_t(humans.size()) + int64_t(_completed_human_reward) * finished;
  return Dictionary{{"coin", coins}, {"tcg", 1}};
}

void GLudo::finish() {
  if (!_board) return;
  // No step of this game goes on to save or to the next seat while the stop runs.
  if (_ssm) _ssm->handle(GameOverEvent{});
  // These keys are the ones _get_reward() reads.
  engine::Array humans, done;
  for (int p : _board->settings().human_players) humans.push_back(int64_t(p));
  for (int p : _board->completed_players()) done.push_back(int64_t(p));
  stop_async(Dictionary{{"human_players", humans}, {"completed_players", done}}).detach();
}

engine::Ref<LudoSnapshot> GLudo::load_snapshot() {
  SaveGameManager* saves = SaveGameManager::instance();
  if (!saves || !game_info || !_serializer) return nullptr;
  // A saved object of another type also comes back as null.
  return std::dynamic_pointer_cast<LudoSnapshot>(saves->load(*game_info, *_serializer));
}

void GLudo::_save() {
  // Once the game is over its save gets deleted, and a step that ends late must not write it back.
  if (!_ssm || _ssm->state() == SubState::GAME_OVER || !_board || !_serializer) return;
  if (SaveGameManager* saves = SaveGameManager::instance())
    if (game_info)
      saves->save(*game_info, *_serializer, engine::Variant(_board->create_snapshot()));
}

void GLudo::_hide_dice() {
  for (DiceRoller* die : _dice) {
    die->enable(false);
    die->set_visible(false);
  }
}

Task<> GLudo::_wait_unpaused_async() {
  if (_is_paused()) co_await unpaused;
}

Task<> GLudo::_enter_seat_async(int player) {
  if (!is_inside_tree() || !_board) co_return;
  // Clears what the last turn left, so that no old roll or piece carries over.
  _dice_value = 0;
  _chosen = nullptr;
  _hide_dice();
  if (_board->rules().has_completed(player)) {
    // It finished on a roll that granted another.
    co_await _pass_async();
    co_return;
  }
  DiceRoller* die = die_of(player);
  // Must come before roll(), which does nothing on a disabled die.
  die->enable(true);
  die->set_visible(true);
  // A person's turn goes on from the die's `pressed` signal.
  if (is_human(player)) co_return;
  co_await _wait_unpaused_async();
  die->roll();
}

Task<> GLudo::_pass_async() {
  // The order matters: the board changes the seat first, so the save holds the next player and the
  // guards on MoveCompletedEvent pick that player's state.
  co_await _board->surrender_move_async();
  _save();
  if (_ssm) _ssm->handle(MoveCompletedEvent{});
}

Task<> GLudo::_decide_async() {
  if (!is_inside_tree() || !_board) co_return;
  co_await _wait_unpaused_async();
  const int player = _board->current_player();
  const std::vector<int> movable = _board->rules().movable_pieces(player, _dice_value);
  // Without a possible move the turn passes, even on a starting value.
  if (movable.empty()) {
    co_await _pass_async();
    co_return;
  }
  if (movable.size() == 1) {
    _chosen = _board->piece_at(movable.front());
  } else if (is_human(player)) {
    // The step ends here; the press of one of these pieces sends MakeMoveEvent.
    for (int i : movable) _board->piece_at(i)->enable(true);
    co_return;
  } else {
    _chosen = _bot.decide_move(player, _dice_value);
  }
  _ssm->handle(MakeMoveEvent{});
}

Task<> GLudo::_move_async() {
  if (!is_inside_tree() || !_board) co_return;
  co_await _wait_unpaused_async();
  const int player = _board->current_player();
  // Turns off the pieces offered in _decide_async(), so no second one is pressed during the move.
  for (int j = 0; j < ludo::PIECES; ++j) _board->piece(player, j)->enable(false);
  const bool repeat = _board->settings().is_starting_value(_dice_value);
  co_await _board->make_move_async(_chosen, _dice_value, repeat);
  // A move that ends the game has called finish() through game_completed by now, so the state is
  // GAME_OVER and there is nothing to save or pass on.
  if (!_ssm || _ssm->state() != SubState::MOVING) co_return;
  _save();
  _ssm->handle(MoveCompletedEvent{});
}

GLudo::TurnMachine GLudo::_build_machine(SubState first) {
  using engine::sm::guard;
  using engine::sm::to;
  // Makes four guarded transitions, of which the one whose state value equals the current player
  // is taken. The guards run when the event arrives: if current_player() is 4 by then, the machine
  // goes to P3. A seat granted another roll is entered anew in the same way.
  auto by_current = [this] {
    auto seat = [this](SubState s) {
      return to(s, guard([this, s] { return _board->current_player() == int(s); }));
    };
    return std::make_tuple(seat(SubState::P1), seat(SubState::P2), seat(SubState::P3),
                           seat(SubState::P4));
  };
  auto seat_state = [&](TurnMachine::Builder& b, SubState s) -> TurnMachine::Builder& {
    // Each state needs its own set, since the transitions are moved into the builder.
    auto [a, bb, c, d] = by_current();
    return b.state(s)
        .on_enter([this, s]() -> Task<> { return _enter_seat_async(int(s)); })
        .template on<DiceRollEvent>(SubState::ROLLING)
        .template on<GameOverEvent>(SubState::GAME_OVER)
        .template on<MoveCompletedEvent>(std::move(a), std::move(bb), std::move(c), std::move(d));
  };
  TurnMachine::Builder b(first);
  for (SubState s : {SubState::P1, SubState::P2, SubState::P3, SubState::P4}) seat_state(b, s);
  auto [d1, d2, d3, d4] = by_current();
  auto [m1, m2, m3, m4] = by_current();
  return b.state(SubState::ROLLING)
      .on_enter([this] {
        for (DiceRoller* die : _dice) die->enable(false);
      })
      .template on<DecideMoveEvent>(SubState::DECIDING)
      .template on<GameOverEvent>(SubState::GAME_OVER)
      .state(SubState::DECIDING)
      .on_enter([this]() -> Task<> { return _decide_async(); })
      .template on<MakeMoveEvent>(SubState::MOVING)
      .template on<GameOverEvent>(SubState::GAME_OVER)
      .template on<MoveCompletedEvent>(std::move(d1), std::move(d2), std::move(d3), std::move(d4))
      .state(SubState::MOVING)
      .on_enter([this]() -> Task<> { return _move_async(); })
      .template on<GameOverEvent>(SubState::GAME_OVER)
      .template on<MoveCompletedEvent>(std::move(m1), std::move(m2), std::move(m3), std::move(m4))
      .state(SubState::GAME_OVER)
      .on_enter([this] { _hide_dice(); })
      .build();
}

Task<> GLudo::_do_start_async(Dictionary data) {
  if (!_board) co_return;
  // Raised first, so that a drop still queued by the game before finds another number and does
  // nothing.
  ++_run;
  _ssm.reset();
  _board->stop();
  for (DiceRoller* die : _dice) die->stop();
  _dice_value = 0;
  _chosen = nullptr;
  // A snapshot takes precedence over settings; with neither, default settings are used.
  engine::Ref<LudoSnapshot> snapshot = data.get("snapshot").as_object<LudoSnapshot>();
  if (snapshot) {
    _board->reload(*snapshot);
  } else {
    engine::Ref<LudoSettings> settings = data.get("settings").as_object<LudoSettings>();
    _board->reset(settings ? settings : engine::make_ref<LudoSettings>());
  }
  // Read only after the reload or reset, which decides whose turn it is.
  const SubState first = SubState(_board->current_player());
  _ssm = std::make_unique<TurnMachine>(_build_machine(first));
  // The first state's enter does not run when the machine is made: the turn entry runs here,
  // in the machine's scope.
  engine::spawn(_ssm->task_scope(), [this, player = int(first)]() -> Task<> {
    return _enter_seat_async(player);
  }).detach();
}

void GLudo::_end_run() {
  // Sent before the save is deleted, as _save() refuses to write in GAME_OVER.
  if (_ssm) _ssm->handle(GameOverEvent{});
  _hide_dice();
  if (SaveGameManager* saves = SaveGameManager::instance())
    if (game_info) saves->delete_save(*game_info);
  // Whatever of this game still waits (a roll, a hop, a pass) is dropped at the end of the
  // frame, once no step of it is running.
  auto drop = [this, run = _run] {
    if (run != _run) return;
    _ssm.reset();
    if (_board) _board->stop();
    for (DiceRoller* die : _dice)
      if (die) die->stop();
  };
  if (engine::SceneTree* tree = get_tree())
    tree->call_deferred(drop, this);
  else
    drop();
}

Task<> GLudo::_do_stop_async(Dictionary) {
  _end_run();
  co_return;
}

Task<> GLudo::_do_restart_async(Dictionary) {
  // Only ends the old run; the next one is set up by _do_start_async().
  _end_run();
  co_return;
}

}  // namespace app
