/*
 * Holds what the solitaire games share on a table: moving a tapped card, sliding cards back, the
 * undo history, hints and the queued test for the end of a game. A tap asks the holder for the
 * run, turns it into card ids, lets _best_move pick a target kind and index, and maps these back
 * to a holder for _move_run. Running sequences are tracked through the lock count and the tween
 * list, so end_sequences can stop them together.
 */
#include "game/card/solitaire_board.h"

#include <algorithm>

#include "engine/core/scene_tree.h"
#include "engine/util/easing.h"

namespace app {

void slide_card(engine::Tween& tween, Card* card, engine::Vector2 to, double duration) {
  tween
      .tween_method(
          [w = engine::Weak<Card>(card)](engine::Vector2 p) {
            // The card may be freed while the tween runs; the weak handle then gives null and the
            // step does nothing.
            if (Card* c = w.get()) c->set_global_position(p);
          },
          card->get_global_position(), to, duration)
      .set_trans(engine::Transition::kCubic)
      .set_ease(engine::EaseType::kOut);
}

SolitaireBoard::SolitaireBoard(std::string name) : Control(std::move(name)) {
  set_mouse_filter(kMouseFilterIgnore);
  set_process_mode(engine::ProcessMode::kPausable);
}

SolitaireBoard::~SolitaireBoard() {
  // A suspended task may still use the board's members, so it is cancelled before they are
  // destroyed.
  cancel_tasks();
}

void SolitaireBoard::set_score(int64_t score) {
  _score = score;
  score_updated.emit(score);
}

void SolitaireBoard::tap(Card* card, CardHolder* from) {
  if (is_locked()) return;
  if (CardHolder* to = get_best_move(card, from))
    _move_run(from->get_draggable_cards(card), from, to);
}

CardHolder* SolitaireBoard::get_best_move(Card* card, CardHolder* from) const {
  if (!card || !from) return nullptr;
  const std::vector<Card*> run = from->get_draggable_cards(card);
  if (run.empty()) return nullptr;
  const solitaire::Move m = _best_move(ids_of(run), from);
  return m ? holder_of(m.kind, m.index) : nullptr;
}

CardHolder* SolitaireBoard::holder_of(solitaire::TargetKind kind, int index) const {
  auto at = [index](const auto& holders) -> CardHolder* {
    // An index outside the list gives null, which get_best_move passes on as no move.
    return index >= 0 && size_t(index) < holders.size() ? holders[size_t(index)] : nullptr;
  };
  switch (kind) {
    case solitaire::TargetKind::COLUMN:
      return at(decks);
    case solitaire::TargetKind::FOUNDATION:
      return at(foundations);
    case solitaire::TargetKind::CELL:
      return at(cells);
    case solitaire::TargetKind::NONE:
      break;
  }
  return nullptr;
}

void SolitaireBoard::_end_with(solitaire::State state) {
  switch (state) {
    case solitaire::State::WON:
      completed.emit(get_score());
      break;
    case solitaire::State::LOST:
      lost.emit(get_score());
      break;
    case solitaire::State::GOES_ON:
      break;
  }
}

bool SolitaireBoard::covers_face_down(const CardHolder* from, const Card* card) {
  if (!from) return false;
  const std::vector<Card*> all = from->get_cards();
  const auto at = std::find(all.begin(), all.end(), card);
  // The test against begin comes first because `at - 1` needs a card below; the bottom card and a
  // card not in the holder both give false.
  return at != all.begin() && at != all.end() && !(*(at - 1))->is_face_up;
}

std::vector<Card*> SolitaireBoard::get_lifted_cards(Card* card, CardHolder* from) const {
  return from ? from->get_draggable_cards(card) : std::vector<Card*>{};
}

void SolitaireBoard::push_move(std::unique_ptr<SolitaireMove> move) {
  if (move) _history.push_back(std::move(move));
}

std::unique_ptr<SolitaireMove> SolitaireBoard::pop_move() {
  if (_history.empty()) return nullptr;
  std::unique_ptr<SolitaireMove> move = std::move(_history.back());
  _history.pop_back();
  return move;
}

void SolitaireBoard::clear_history() {
  _history.clear();
}

void SolitaireBoard::end_sequences() {
  // Tasks go before the tweens, so none is left waiting on a tween that is killed.
  cancel_tasks();
  for (auto& tween : _tweens)
    if (tween) tween->kill();
  _tweens.clear();
  // A Lock destroyed after this finds zero, and the test in its destructor keeps the count from
  // going negative.
  _lock = 0;
}

void SolitaireBoard::highlight_cards(const std::vector<Card*>& cards) {
  clear_hint();
  for (Card* c : cards) {
    c->set_highlight(true);
    _hinted.emplace_back(c);
  }
}

void SolitaireBoard::clear_hint() {
  for (const auto& w : _hinted)
    if (Card* c = w.get()) c->set_highlight(false);
  _hinted.clear();
}

SolitaireBoard::Lock::Lock(SolitaireBoard* board) : _board(board) {
  if (board) ++board->_lock;
}

SolitaireBoard::Lock::~Lock() {
  if (SolitaireBoard* b = _board.get(); b && b->_lock > 0) --b->_lock;
}

engine::Ref<engine::Tween> SolitaireBoard::_sequence_tween() {
  // Drops the tweens that are done, so the list does not grow with each sequence of a long game.
  std::erase_if(_tweens, [](const engine::Ref<engine::Tween>& t) {
    return !t || !t->is_valid() || t->is_finished();
  });
  engine::Ref<engine::Tween> tween = create_tween();
  _tweens.push_back(tween);
  return tween;
}

// The cards are taken by value because the coroutine needs them after the wait, when the caller's
// list may be gone.
engine::Task<> SolitaireBoard::_slide_back_async(std::vector<Card*> cards, CardHolder* source,
                                                 float fan_out) {
  if (cards.empty() || !source) co_return;
  Lock lock(this);
  const engine::Vector2 base = source->get_next_tail_position();
  engine::Ref<engine::Tween> tween = _sequence_tween();
  tween->set_parallel(true);
  for (size_t i = 0; i < cards.size(); ++i) {
    Card* c = cards[i];
    c->set_z_index(10);
    // Fans the run downwards from the holder's next free place: with a fan_out of 30 the third
    // card lands 60 below the first.
    const engine::Vector2 target = base + engine::Vector2(0, float(i) * fan_out);
    slide_card(*tween, c, target, tween_duration);
  }
  co_await tween->finished;
  // The cards join the holder only after the slides, and its own layout then settles them.
  source->return_cards(cards);
}

std::vector<card::CardId> SolitaireBoard::ids_of(const std::vector<Card*>& cards) {
  std::vector<card::CardId> ids;
  ids.reserve(cards.size());
  for (const Card* c : cards) ids.push_back(card::from_value(c->value()));
  return ids;
}

void SolitaireBoard::_queue_end_test() {
  // Several requests before the deferred call runs end in one test.
  if (_end_test_pending) return;
  _end_test_pending = true;
  engine::SceneTree* tree = get_tree();
  if (!tree) {
    _run_end_test();
    return;
  }
  tree->call_deferred([this] { _run_end_test(); }, this);
}

void SolitaireBoard::_run_end_test() {
  // Cleared first, so that _end_test can queue a further test.
  _end_test_pending = false;
  _end_test();
}

std::array<Card*, 52> SolitaireBoard::_make_suited_cards(CardHolder* holder, float scale) {
  std::array<Card*, 52> cards{};
  for (int v = 1; v <= 52; ++v) {
    auto c = Card::from_value(v);
    c->large = true;
    c->set_name(std::string(card::suit_name(c->suit)) + "_" + card::rank_name(c->rank));
    c->color_override_from = int(c->suit) - 1;
    c->color_override_to = c->suit == card::Suit::SPADES || c->suit == card::Suit::CLUBS ? 2 : 0;
    c->set_scale({scale, scale});
    // The index is the value less one: the ace of hearts, value 14, is at 13.
    cards[size_t(v - 1)] = holder->add_card(std::move(c));
  }
  return cards;
}

}  // namespace app
