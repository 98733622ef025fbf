/*
 * Runs one game around a board that does the actual play. The board's signals drive it: score and
 * combo changes set the time windows and are passed on, pops fire particles, and a lost board ends
 * the game. The other end is the idle countdown in _process, which runs only between a start or
 * revive and the next stop. Both ends go through _end, so the record is handled in one place,
 * _do_stop_async.
 */
#include "game/g_zuziver_erarev/g_zuziver_erarev.h"

#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "global/services/palettes/palette.h"
#include "global/services/save_game_manager.h"
#include "global/services/sfx/sfx_manager.h"
#include "global/services/vibration/vibration_manager.h"

namespace app {

using engine::Dictionary;
using engine::Ref;
using engine::Task;

GStorageFrenzy::GStorageFrenzy() {
  set_name("GStorageFrenzy");
  _particle_color = Palette().color_2;
}

GStorageFrenzy::~GStorageFrenzy() {
  cancel_tasks();
}

// The board must be assigned before this runs, because its signals are connected only here.
// Without one the error is logged, the accessors return 0 and a start does nothing.
void GStorageFrenzy::_ready() {
  Game::_ready();
  set_process(false);
  SfBoard* b = board.get();
  if (!b) {
    engine::log_error("GStorageFrenzy is not set up.");
    return;
  }
  b->score_updated.connect(this, [this](int64_t s) { _on_score_updated(s); });
  b->combo_updated.connect(this, [this](int64_t c) { _on_combo_updated(c); });
  b->snapshot_created.connect(this,
                              [this](Ref<SfSnapshot> s) { snapshot_created.emit(std::move(s)); });
  b->item_popped.connect(this,
                         [this](engine::Vector2 p, engine::Color c) { _on_item_popped(p, c); });
  b->lost.connect(this, [this] { _end(); });
}

double GStorageFrenzy::combo_wait_time() const {
  SfBoard* b = board.get();
  return b ? b->combo_wait_time : 0;
}

double GStorageFrenzy::combo_time_left() const {
  SfBoard* b = board.get();
  return b ? b->combo_time_left : 0;
}

int64_t GStorageFrenzy::score() const {
  SfBoard* b = board.get();
  return b ? b->get_score() : 0;
}

Dictionary GStorageFrenzy::_get_default_record() {
  return Dictionary{
      {Difficulty::EASY->name, 0}, {Difficulty::MODERATE->name, 0}, {Difficulty::HARD->name, 0}};
}

Dictionary GStorageFrenzy::_get_reward(const Dictionary& data) {
  // A missing score counts as 0. The difficulty is the one chosen at the last start.
  const SfRules::Reward r = SfRules::reward(data.get("score", 0).as_int(0), _difficulty->value,
                                            _base_reward, _reward_interval, _difficulty_multiplier);
  return Dictionary{{"coin", r.coin}, {"tcg", r.tcg}};
}

// Carries the best score as it stood at the start, so the stop can tell whether this game beat it.
Dictionary GStorageFrenzy::_stop_data() const {
  return Dictionary{{"score", score()}, {"highscore", _highscore}};
}

void GStorageFrenzy::_end() {
  stop_async(_stop_data()).detach();
}

void GStorageFrenzy::_on_score_updated(int64_t s) {
  if (SfxManager* sfx = SfxManager::instance()) sfx->play("pop");
  if (VibrationManager* v = VibrationManager::instance()) v->vibrate(VibrationStrength::LIGHT);
  // Each score update refills the idle countdown with the window for the new score.
  idle_wait_time = SfRules::idle_window(timing, s);
  idle_time_left = idle_wait_time;
  score_updated.emit(s);
}

void GStorageFrenzy::_on_combo_updated(int64_t combo) {
  if (SfBoard* b = board.get()) {
    // The board has just refilled its countdown from the previous combo's window, so both values
    // are replaced here with those of the new combo.
    b->combo_wait_time = SfRules::combo_window(timing, combo);
    b->combo_time_left = b->combo_wait_time;
  }
  combo_updated.emit(combo);
}

void GStorageFrenzy::_on_item_popped(engine::Vector2 position, engine::Color color) {
  SfBoard* b = board.get();
  if (!b) return;
  // The pop arrives in global coordinates and the burst is a child of the board: a pop at (130,
  // 260) on a board at (100, 200) is placed at (30, 60). Depth 2 puts it above a held item, which
  // has 1.
  _particles.fire(this, b, position - b->get_global_position(), color)->set_z_index(2);
}

void GStorageFrenzy::_process(double delta) {
  idle_time_left -= delta;
  if (idle_time_left <= 0 && state() == State::STARTED) {
    // Switched off before ending, so later frames cannot ask for the end a second time.
    set_process(false);
    _end();
  }
}

void GStorageFrenzy::apply_palette(const Ref<Palette>& palette) {
  if (palette) _particle_color = palette->color_2;
}

Task<> GStorageFrenzy::_do_start_async(Dictionary data) {
  SfBoard* b = board.get();
  if (!b) co_return;
  auto snapshot = data.get("snapshot").as_object<SfSnapshot>();
  auto difficulty = data.get("difficulty").as_object<Difficulty>();
  // A difficulty given by the caller wins, then the snapshot's, then moderate. It must be settled
  // before the next line, which uses its name as the record's key.
  _difficulty = difficulty ? difficulty : (snapshot ? snapshot->difficulty : Difficulty::MODERATE);
  _highscore = record.get(_difficulty->name, 0).as_int(0);
  highscore_updated.emit(_highscore);
  if (snapshot)
    b->load(*snapshot);
  else
    b->reset(_difficulty);
  // Must follow load or reset: both emit a score update, whose handler sets the countdown to the
  // score's window. The opening move gets the maximum instead.
  idle_time_left = timing.idle_max_time;
  set_process(true);
  co_return;
}

Task<> GStorageFrenzy::_do_stop_async(Dictionary data) {
  set_process(false);
  if (SfxManager* sfx = SfxManager::instance()) sfx->play("lost");
  if (VibrationManager* v = VibrationManager::instance()) v->vibrate(VibrationStrength::MEDIUM);
  const int64_t s = data.get("score", 0).as_int(0);
  // Only a strictly better score is written; with a best of 100, a game ending at 100 leaves the
  // record as it is.
  if (s > data.get("highscore", 0).as_int(0)) {
    record[_difficulty->name] = s;
    _save_record();
  }
  co_return;
}

Task<> GStorageFrenzy::_do_revive_async(Dictionary) {
  if (SfBoard* b = board.get()) b->revive();
  // Reviving sets no score, so no score update comes to refresh the window and it is worked out
  // here. The countdown itself starts from the maximum, as at a new game.
  idle_wait_time = SfRules::idle_window(timing, score());
  idle_time_left = timing.idle_max_time;
  set_process(true);
  co_return;
}

Ref<SfSnapshot> GStorageFrenzy::load_saved_game() {
  SaveGameManager* m = SaveGameManager::instance();
  if (!m || !game_info) return nullptr;
  // A save that fails to load or holds another type comes back as null, the same as having no
  // saved game.
  return std::dynamic_pointer_cast<SfSnapshot>(m->load(*game_info, _serializer));
}

void GStorageFrenzy::save_game(const Ref<SfSnapshot>& snapshot) {
  SaveGameManager* m = SaveGameManager::instance();
  // A null snapshot is ignored, so an existing save is not replaced by nothing.
  if (m && game_info && snapshot) m->save(*game_info, _serializer, engine::Variant(snapshot));
}

void GStorageFrenzy::delete_saved_game() {
  SaveGameManager* m = SaveGameManager::instance();
  if (m && game_info) m->delete_save(*game_info);
}

}  // namespace app
