/*
 * Ties a Liquid Sort board to the common start, stop and restart steps of a game. Board signals
 * are passed on to this object's own signals, and a win is turned into a stop request whose data
 * feeds the reward and the record. The board is held weakly and must be set before _ready, where
 * the signals are connected; later uses check it again. The difficulty is read back from the
 * board's model, not kept here.
 */
#include "game/g_liquid_sort/g_liquid_sort.h"

#include <algorithm>

#include "engine/core/log.h"
#include "global/services/sfx/sfx_library.h"
#include "global/services/sfx/sfx_manager.h"
#include "global/services/vibration/vibration_manager.h"

namespace app {

using engine::Dictionary;
using engine::Ref;
using engine::Task;

GLiquidSort::GLiquidSort() {
  set_name("GLiquidSort");
}

// The tasks work on this object's members, so they are cancelled while those still exist.
GLiquidSort::~GLiquidSort() {
  cancel_tasks();
}

void GLiquidSort::_ready() {
  Game::_ready();
  // Nothing of the game runs per frame: the board drives itself.
  set_process(false);
  LiquidBoard* b = _board.get();
  if (!b) {
    engine::log_error("GLiquidSort is not set up.");
    return;
  }
  b->moves_updated.connect(this, [this](int m) { moves_updated.emit(m); });
  b->selected_changed.connect(this, [this](int i) { selected_changed.emit(i); });
  b->board_updated.connect(this, [this](Ref<LiquidSnapshot> s) { moved.emit(s); });
  b->won.connect(this, [this] { _on_won(); });
}

// Any value other than easy or hard, null included, gets the par of 160.
int64_t GLiquidSort::par_of(const Ref<Difficulty>& difficulty) {
  if (difficulty == Difficulty::EASY) return 60;
  if (difficulty == Difficulty::HARD) return 340;
  return 160;
}

// A null difficulty counts as easy. A missing entry reads as _BEST_UNSET, which does not fit in 32
// bits, so the result has to stay int64_t.
int64_t GLiquidSort::best_of(const Ref<Difficulty>& difficulty) const {
  const Ref<Difficulty> d = difficulty ? difficulty : Difficulty::EASY;
  return record.get(d->name, _BEST_UNSET).as_int(_BEST_UNSET);
}

Ref<Difficulty> GLiquidSort::_board_difficulty() const {
  LiquidBoard* b = _board.get();
  return b && b->model.difficulty ? b->model.difficulty : Difficulty::EASY;
}

void GLiquidSort::undo() {
  if (LiquidBoard* b = _board.get(); b && b->can_undo()) b->undo();
}

bool GLiquidSort::can_undo() const {
  LiquidBoard* b = _board.get();
  return b && b->can_undo();
}

void GLiquidSort::apply_palette(const Ref<Palette>& palette) {
  if (LiquidBoard* b = _board.get()) b->apply_palette(palette);
}

Dictionary GLiquidSort::_get_default_record() {
  // The keys are the difficulty names, the same ones that best_of and _do_stop_async use.
  return Dictionary{{Difficulty::EASY->name, _BEST_UNSET},
                    {Difficulty::MODERATE->name, _BEST_UNSET},
                    {Difficulty::HARD->name, _BEST_UNSET}};
}

Dictionary GLiquidSort::_get_reward(const Dictionary& data) {
  const Ref<Difficulty> d = _board_difficulty();
  int64_t coins = _BASE_REWARD * (1 + d->value);
  if (data.has("moves"))
    coins += 2 * std::max<int64_t>(0, par_of(d) - data.get("moves", 0).as_int(0));
  // Whole-number division: 49 coins give 0 and 120 give 2.
  return Dictionary{{"coin", coins}, {"tcg", coins / _TCG_RATIO}};
}

void GLiquidSort::_on_won() {
  LiquidBoard* b = _board.get();
  if (!b) return;
  const int64_t moves = b->moves();
  // `best` is the record as it stood before this win; _do_stop_async updates it later. The task is
  // detached because this signal handler cannot wait for it.
  stop_async(Dictionary{{"score", moves},
                        {"moves", moves},
                        {"best", best_of(_board_difficulty())},
                        {"success", true}})
      .detach();
}

Task<> GLiquidSort::_do_start_async(Dictionary data) {
  const Ref<LiquidSnapshot> snapshot = data.get("snapshot").as_object<LiquidSnapshot>();
  Ref<Difficulty> difficulty = data.get("difficulty").as_object<Difficulty>();
  // A difficulty passed in comes first, then the snapshot's, then easy. When there is a snapshot
  // the board is loaded from it, and this value only selects the best that is announced.
  if (!difficulty) difficulty = snapshot ? snapshot->difficulty : Difficulty::EASY;
  if (!difficulty) difficulty = Difficulty::EASY;
  if (LiquidBoard* b = _board.get()) {
    if (snapshot)
      b->load(snapshot);
    else
      b->reset(difficulty);
  }
  best_updated.emit(best_of(difficulty));
  co_return;
}

Task<> GLiquidSort::_do_stop_async(Dictionary data) {
  // Sound and vibration accompany every stop, while the record is touched only on success.
  if (SfxManager* sfx = SfxManager::instance()) sfx->play(SfxLibrary::WON);
  if (VibrationManager* v = VibrationManager::instance()) v->vibrate(VibrationStrength::LIGHT);
  if (data.get("success", false).as_bool(false)) {
    const Ref<Difficulty> d = _board_difficulty();
    const int64_t moves = data.get("moves", 0).as_int(0);
    // Equalling the best neither saves nor announces anything. An unset best is so large that a
    // first win normally beats it.
    if (moves < best_of(d)) {
      record[d->name] = moves;
      _save_record();
      best_updated.emit(moves);
    }
    data["best"] = best_of(d);
  }
  co_return;
}

Task<> GLiquidSort::_do_restart_async(Dictionary) {
  // A fresh deal of the same difficulty waits behind the configuration panel.
  if (LiquidBoard* b = _board.get()) b->reset(_board_difficulty());
  co_return;
}

}  // namespace app
