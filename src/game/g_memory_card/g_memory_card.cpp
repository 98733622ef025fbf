/*
 * Runs a round of pair matching. A start resets the turn state and deals the grid; clicks then
 * take the turn from IDLE through FIRST_CARD to CHECKING, where a coroutine turns the second card
 * and judges the pair. A mismatch turns both cards back and a match keeps them, and either reopens
 * the turn, until the last pair sets COMPLETED and stops the game. Clicks count only in the first
 * two states, so a third card is ignored during a judgement.
 */
#include "game/g_memory_card/g_memory_card.h"

#include <chrono>
#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "global/services/palettes/palette.h"
#include "global/services/palettes/palette_manager.h"
#include "global/services/sfx/sfx_manager.h"
#include "global/services/vibration/vibration_manager.h"

namespace app {

using engine::Dictionary;
using engine::Task;

GMemoryCard::GMemoryCard() {
  set_name("GMemoryCard");
}

// Detached coroutines use this object's members, so they are cancelled while those members still
// exist.
GMemoryCard::~GMemoryCard() {
  cancel_tasks();
}

void GMemoryCard::_ready() {
  Game::_ready();
  // Frame work stays off until a start has dealt cards.
  set_process(false);
}

double GMemoryCard::_now() const {
  // The frame clock of the tree: it runs on while the game is paused.
  const engine::SceneTree* tree = get_tree();
  return tree ? tree->get_time() : 0.0;
}

void GMemoryCard::_process(double delta) {
  if (state() == State::STARTED) elapsed_time += delta;
  // The faces' emoji are rendered a few cards a frame after the deal, so neither the deal nor
  // the first turn stalls a frame on them.
  // At most a few, and fewer when they come slowly (emoji decoded for the first time).
  const auto start = std::chrono::steady_clock::now();
  for (int n = 0; n < kFacesPreparedPerFrame && _faces_prepared < _cards.size(); ++n) {
    // The first card skips the time check, so every frame with cards left prepares at least one,
    // however slow the last frame was.
    if (n > 0 && std::chrono::steady_clock::now() - start > kFacesBudget) break;
    _cards[_faces_prepared++]->prepare_face();
  }
}

void GMemoryCard::_set_score(int64_t score) {
  _score = score;
  score_updated.emit(score);
}

void GMemoryCard::_build_grid() {
  engine::GridContainer* grid = _card_container.get();
  // The parent node owns the cards and _cards only points at them: remove_child hands ownership
  // back and reset destroys the card, so the list must be cleared right after.
  for (MCard* c : _cards)
    if (c->get_parent()) c->get_parent()->remove_child(c).reset();
  _cards.clear();
  _faces_prepared = 0;
  if (!grid) {
    engine::log_error("GMemoryCard has no card container.");
    return;
  }
  const int level = _difficulty->value;
  const int n = memory_card::grid_size(level);
  grid->set_columns(n);
  // A side of 4 gives 16 cards and 8 pairs.
  _total_pairs = n * n / 2;
  const std::vector<int> pairs = memory_card::shuffled_pairs(n, *_random);
  PaletteManager* pm = PaletteManager::instance();
  const engine::Ref<Palette> palette = pm ? pm->get_current_palette() : nullptr;
  _cards.reserve(pairs.size());
  for (size_t i = 0; i < pairs.size(); ++i) {
    auto* card = grid->add_child(std::make_unique<MCard>());
    card->set_name("MCard" + std::to_string(i));
    card->set_custom_minimum_size({card_size, card_size});
    card->set_font_size(memory_card::font_size(level));
    card->card_type = pairs[i];
    card->card_index = int(i);
    card->_flip_duration = _flip_duration;
    card->card_clicked.connect(this, [this](int index) { _on_card_clicked(index); });
    card->set_emoji(std::string(memory_card::emoji_for(pairs[i])));
    // The colour follows the position, not the pair, so it gives no hint: card 5 gets the second
    // of the four colours whatever its emoji.
    if (palette) card->set_background_color(palette->get_color(Palette::COLOR_1 + int(i % 4)));
    _cards.push_back(card);
  }
}

void GMemoryCard::_on_card_clicked(int index) {
  if (_busy || _sub_state == SubState::COMPLETED || state() != State::STARTED) return;
  if (index < 0 || index >= int(_cards.size())) return;
  MCard* card = _cards[size_t(index)];
  // The first card of the turn is already FLIPPED, so a second click on it cannot pair it with
  // itself.
  if (card->state != MCard::State::HIDDEN) return;
  switch (_sub_state) {
    case SubState::IDLE:
      _sub_state = SubState::FIRST_CARD;
      _first = index;
      // Not awaited: the second card may be picked while this one is still turning.
      card->flip_to_face_async().detach();
      break;
    case SubState::FIRST_CARD:
      _sub_state = SubState::CHECKING;
      _second = index;
      _judge_async(_first, index).detach();
      break;
    default:
      break;
  }
}

Task<> GMemoryCard::_judge_async(int first, int second) {
  MCard* a = _cards[size_t(first)];
  MCard* b = _cards[size_t(second)];
  // The score and the outcome wait until the second face is fully shown.
  co_await b->flip_to_face_async();
  const bool matched = a->card_type == b->card_type;
  _set_score(memory_card::after_attempt(_score, matched));
  if (!matched) {
    co_await _turn_back_async(a, b);
    co_return;
  }
  if (SfxManager* sfx = SfxManager::instance()) sfx->play("pop");
  if (VibrationManager* v = VibrationManager::instance()) v->vibrate(VibrationStrength::LIGHT);
  // The fades run on while the next turn opens; both cards are already MATCHED and refuse clicks.
  a->set_matched_async().detach();
  b->set_matched_async().detach();
  ++_pairs_found;
  _first = _second = -1;
  // With 8 pairs, the seventh match reopens the turn and the eighth goes on to the end.
  if (_pairs_found < _total_pairs) {
    _sub_state = SubState::IDLE;
    co_return;
  }
  _sub_state = SubState::COMPLETED;
  // Replaces the running score. The time comes from the tree's clock, so pauses count in it,
  // unlike in the elapsed_time summed by _process.
  _set_score(memory_card::final_score(_pairs_found, _difficulty->value, _now() - _start_time));
  co_await _finish_async();
}

Task<> GMemoryCard::_turn_back_async(MCard* a, MCard* b) {
  _busy = true;
  engine::SceneTree* tree = get_tree();
  if (tree) co_await tree->create_timer(_mismatch_delay, false);
  // One card after the other: with the default durations the turn reopens after about 0.75 s, a
  // 0.25 s delay and two turns of 0.25 s.
  co_await a->flip_to_back_async();
  co_await b->flip_to_back_async();
  _busy = false;
  _first = _second = -1;
  _sub_state = SubState::IDLE;
}

Task<> GMemoryCard::_finish_async() {
  // A pausable wait: a pause taken now delays the end until the resume.
  if (engine::SceneTree* tree = get_tree()) co_await tree->create_timer(0.5, false);
  Dictionary data;
  data["score"] = _score;
  // Still the best from before this game, as only _do_stop_async raises it.
  data["highscore"] = _best;
  co_await stop_async(std::move(data));
}

Dictionary GMemoryCard::_get_default_record() {
  return memory_card::default_record();
}

Dictionary GMemoryCard::_get_reward(const Dictionary& data) {
  const memory_card::Reward r =
      memory_card::reward(data.get("score", 0).as_int(0), _difficulty->value);
  return Dictionary{{"coin", r.coins}, {"tcg", r.pulls}};
}

Task<> GMemoryCard::_do_start_async(Dictionary data) {
  auto difficulty = data.get("difficulty").as_object<Difficulty>();
  // Must be set before the record lookup and the deal below, which both depend on it; a missing or
  // foreign object means EASY.
  _difficulty = difficulty ? difficulty : Difficulty::EASY;
  _sub_state = SubState::IDLE;
  _pairs_found = 0;
  _first = _second = -1;
  _busy = false;
  _set_score(0);
  _best = record.get(_difficulty->name, 0).as_int(0);
  highscore_updated.emit(_best);
  _start_time = _now();
  elapsed_time = 0;
  _build_grid();
  set_process(true);
  co_return;
}

Task<> GMemoryCard::_do_stop_async(Dictionary data) {
  set_process(false);
  if (SfxManager* sfx = SfxManager::instance()) sfx->play("won");
  if (VibrationManager* v = VibrationManager::instance()) v->vibrate(VibrationStrength::MEDIUM);
  // Overwrites the sum kept by _process, which left out pauses, with the full clock time since the
  // start.
  elapsed_time = _now() - _start_time;
  const int64_t score = data.get("score", 0).as_int(0);
  // Strictly greater: equalling the best neither saves the record nor emits the signal.
  if (score > _best) {
    _best = score;
    record[_difficulty->name] = score;
    _save_record();
    highscore_updated.emit(_best);
  }
  co_return;
}

// Only halts the frame work; the counters, the score and the grid are reset by _do_start_async.
Task<> GMemoryCard::_do_restart_async(Dictionary) {
  set_process(false);
  co_return;
}

}  // namespace app
