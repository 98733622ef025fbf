/*
 * Runs the game as a cycle of playback and answers: a start draws the sequence and plays it with
 * the keys disabled, then presses are judged until one is wrong or the sequence is complete. A
 * complete answer leads to a playback that first adds a key; a wrong one stops the game. Playback
 * is a detached coroutine, so after each wait it checks the run number and the game state before
 * going on. Start, revive and restart raise that number to retire older playbacks.
 */
#include "game/g_memory_key/g_memory_key.h"

#include <memory>

#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "global/services/palettes/palette.h"
#include "global/services/palettes/palette_manager.h"
#include "global/services/sfx/sfx_manager.h"
#include "global/services/vibration/vibration_manager.h"

namespace app {

using engine::Dictionary;
using engine::Task;

GMemoryKey::GMemoryKey()
    : gradient({0.0f, 1.0f / 3, 2.0f / 3, 1.0f},
               {engine::Color{1, 0, 0, 1}, engine::Color{1, 1, 0, 1}, engine::Color{0, 1, 0, 1},
                engine::Color{0, 0, 1, 1}}) {
  set_name("GMemoryKey");
}

GMemoryKey::~GMemoryKey() {
  cancel_tasks();
}

void GMemoryKey::add_keys(engine::GridContainer* container) {
  for (int i = 0; i < memory_key::MAX_KEYS; ++i)
    container->add_child(std::make_unique<MKButton>(i));
}

void GMemoryKey::_ready() {
  Game::_ready();
  for (MKButton* key : keys()) {
    key->pressed.connect(this, [this, i = key->index] { _on_key_pressed(i); });
    key->set_disabled(true);
  }
}

std::vector<MKButton*> GMemoryKey::keys() const {
  std::vector<MKButton*> out;
  if (engine::GridContainer* c = keys_container.get())
    for (const auto& child : c->children())
      if (auto* key = dynamic_cast<MKButton*>(child.get())) out.push_back(key);
  return out;
}

std::vector<MKIndicator*> GMemoryKey::indicator_list() const {
  std::vector<MKIndicator*> out;
  if (engine::HFlowContainer* row = indicators.get())
    for (const auto& child : row->children())
      if (auto* mark = dynamic_cast<MKIndicator*>(child.get())) out.push_back(mark);
  return out;
}

engine::Color GMemoryKey::key_color(int index) const {
  return gradient.sample(memory_key::gradient_offset(index, key_count()));
}

void GMemoryKey::apply_palette(const engine::Ref<Palette>& palette) {
  if (!palette) return;
  for (int i = 0; i < 4; ++i) gradient.set_color(i, palette->get_color(Palette::COLOR_1 + i));
  _icon_color = palette->icon_color;
  _colour_keys();
}

void GMemoryKey::_colour_keys() {
  const int n = key_count();
  for (MKButton* key : keys()) {
    // Keys beyond the difficulty's count are hidden rather than removed: on easy, 0 to 3 show and
    // the others keep their last colour.
    key->set_visible(key->index < n);
    if (key->index < n) key->set_color(key_color(key->index));
  }
}

void GMemoryKey::_set_score(int64_t score) {
  _score = score;
  score_updated.emit(score);
}

void GMemoryKey::_set_sub_state(SubState s) {
  _sub_state = s;
  for (MKButton* key : keys()) key->set_disabled(s != SubState::WAITING_RESPONSE);
}

void GMemoryKey::_add_indicator() {
  if (engine::HFlowContainer* row = indicators.get()) {
    auto* mark = row->add_child(std::make_unique<MKIndicator>());
    mark->set_tint(_icon_color);
  }
}

void GMemoryKey::_tint_indicators() {
  for (MKIndicator* mark : indicator_list()) mark->set_tint(_icon_color);
}

void GMemoryKey::_on_key_pressed(int index) {
  if (_sub_state != SubState::WAITING_RESPONSE || state() != State::STARTED) return;
  // k is read before press() appends the answer, so it numbers the mark being answered. That mark
  // takes the expected key's colour even when the press is wrong, which shows the player the right
  // one.
  const int k = int(_round.answers().size());
  const std::vector<MKIndicator*> marks = indicator_list();
  const int expected = _round.expected(k);
  if (k < int(marks.size()) && expected >= 0) marks[size_t(k)]->set_tint(key_color(expected));
  switch (_round.press(index)) {
    case memory_key::Round::Press::kWrong:
      stop_async(Dictionary{{"score", _score}, {"highscore", _highscore}}).detach();
      return;
    case memory_key::Round::Press::kRight:
      // With four keys, the first three right answers come here and the fourth is kComplete; each
      // adds one point, so the first round is worth 4.
      _set_score(_score + 1);
      return;
    case memory_key::Round::Press::kComplete:
      _set_score(_score + 1);
      _round.forget_answers();
      _play_back(true);
      return;
    case memory_key::Round::Press::kIgnored:
      return;
  }
}

void GMemoryKey::_play_back(bool add_key) {
  // Locks the keys at once, before the playback's one-second wait.
  _set_sub_state(SubState::RECORDING);
  _playback_async(_run, add_key).detach();
}

// Holds while the game is paused and the run is current; false tells the caller to end, because a
// newer run began or the game is not in its started state.
Task<bool> GMemoryKey::_go_on_async(uint64_t run) {
  engine::SceneTree* tree = get_tree();
  while (tree && run == _run && state() == State::PAUSED) co_await tree->process_frame;
  co_return run == _run&& state() == State::STARTED;
}

Task<> GMemoryKey::_playback_async(uint64_t run, bool add_key) {
  engine::SceneTree* tree = get_tree();
  if (!tree) co_return;
  // A pausable timer: the wait stands still while the game is paused.
  co_await tree->create_timer(1.0, false);
  if (!co_await _go_on_async(run)) co_return;
  _tint_indicators();
  // Growing here rather than at the press means a playback already retired adds neither key nor
  // mark.
  if (add_key) {
    _round.grow(key_count(), *_random);
    _add_indicator();
  }
  const std::vector<MKButton*> all = keys();
  for (size_t k = 0; k < _round.sequence().size(); ++k) {
    if (!co_await _go_on_async(run)) co_return;
    const int key = _round.sequence()[k];
    const std::vector<MKIndicator*> marks = indicator_list();
    if (k < marks.size()) marks[k]->set_tint(key_color(key));
    // The drawn number serves as a position in the list, which relies on add_keys adding the keys
    // in index order. Awaiting each flash keeps them one after another.
    if (key < int(all.size())) co_await all[size_t(key)]->bling_async();
  }
  if (!co_await _go_on_async(run)) co_return;
  _tint_indicators();
  _set_sub_state(SubState::WAITING_RESPONSE);
}

Dictionary GMemoryKey::_get_default_record() {
  return memory_key::default_record();
}

Dictionary GMemoryKey::_get_reward(const Dictionary& data) {
  const memory_key::Reward r =
      memory_key::reward(data.get("score", 0).as_int(0), _difficulty->value, _coin_threshold);
  return Dictionary{{"coin", r.coins}, {"tcg", r.pulls}};
}

Task<> GMemoryKey::_do_start_async(Dictionary data) {
  ++_run;
  auto difficulty = data.get("difficulty").as_object<Difficulty>();
  _difficulty = difficulty ? difficulty : Difficulty::EASY;
  _set_score(0);
  _highscore = record.get(_difficulty->name, 0).as_int(0);
  highscore_updated.emit(_highscore);
  if (engine::GridContainer* c = keys_container.get())
    c->set_columns(memory_key::columns_for(_difficulty->value));
  // apply_palette colours the keys too, but does nothing without a palette, so _colour_keys runs
  // regardless to show the new difficulty's keys.
  if (PaletteManager* pm = PaletteManager::instance()) apply_palette(pm->get_palette_in_force());
  _colour_keys();
  // The sequence must be drawn before the marks are rebuilt, as its length sets how many are
  // added.
  _round.reset(memory_key::INITIAL_LENGTH, key_count(), *_random);
  if (engine::HFlowContainer* row = indicators.get())
    while (row->get_child_count() > 0)
      row->remove_child(row->get_child(row->get_child_count() - 1)).reset();
  for (size_t i = 0; i < _round.sequence().size(); ++i) _add_indicator();
  _play_back(false);
  co_return;
}

Task<> GMemoryKey::_do_stop_async(Dictionary data) {
  _round.forget_answers();
  _set_sub_state(SubState::RECORDING);
  if (SfxManager* sfx = SfxManager::instance()) sfx->play("lost");
  if (VibrationManager* v = VibrationManager::instance()) v->vibrate(VibrationStrength::MEDIUM);
  const int64_t score = data.get("score", 0).as_int(0);
  // A tie saves nothing. _highscore is not raised here, so a stop after a revive still compares
  // with the best read at the start.
  if (score > _highscore) {
    record[_difficulty->name] = score;
    _save_record();
  }
  co_return;
}

Task<> GMemoryKey::_do_revive_async(Dictionary) {
  ++_run;
  _round.forget_answers();
  // Without growth, the sequence, its marks and the score carry on as they were.
  _play_back(false);
  co_return;
}

Task<> GMemoryKey::_do_restart_async(Dictionary) {
  // Retires a running playback and locks the keys; a new sequence is drawn only by a start.
  ++_run;
  _set_sub_state(SubState::RECORDING);
  co_return;
}

}  // namespace app
