/*
 * Turns presses, pointer moves and releases into one drag at a time. _input keeps the pointer
 * current, _on_pressed stores the run with its offsets, _process moves it, and _on_released hands
 * it to the board as a tap or a drop. A non-empty _run is the mark of a drag in progress, and
 * processing is on only for that time. After a release or a cancel the source lays itself out
 * again, which returns whatever was not moved.
 */
#include "game/card/solitaire_dragger.h"

#include "engine/input/input_event.h"
#include "engine/util/easing.h"
#include "global/services/sfx/sfx_library.h"
#include "global/services/sfx/sfx_manager.h"
#include "global/services/tween_manager.h"

namespace app {

SolitaireDragger::SolitaireDragger(std::string name) : Node(std::move(name)) {
  set_process_mode(engine::ProcessMode::kPausable);
  set_process(false);
}

void SolitaireDragger::watch(CardHolder* holder) {
  if (!holder) return;
  // The signal carries only the card, so the lambda captures the holder, which becomes the drag's
  // source.
  holder->card_pressed.connect(this, [this, holder](Card* c) { _on_pressed(c, holder); });
  holder->card_released.connect(this, [this](Card* c) { _on_released(c); });
}

void SolitaireDragger::watch_board() {
  if (!board) return;
  for (SolitaireDeck* d : board->decks) watch(d);
  for (CardHolder* c : board->cells) watch(c);
}

void SolitaireDragger::_input(engine::InputEvent& event) {
  // Where the finger is, before the cards hear of the press or release.
  if (event.is_pointer()) _pointer = event.get_position();
}

void SolitaireDragger::_on_pressed(Card* card, CardHolder* holder) {
  if (!board || is_dragging() || board->is_locked()) return;
  std::vector<Card*> run = board->get_lifted_cards(card, holder);
  // The pressed card must lead the run, since _on_released recognises the end of the drag by
  // _run.front().
  if (run.empty() || run.front() != card) return;
  if (SfxManager* sfx = SfxManager::instance()) sfx->play(SfxLibrary::CLICK);
  _run = std::move(run);
  _source = holder;
  _press_at = _pointer;
  _offsets.clear();
  for (size_t i = 0; i < _run.size(); ++i) {
    // Puts the run above cards at z-index 0 and keeps its own order, a later card over an earlier
    // one.
    _run[i]->set_z_index(100 + int(i));
    // Keeps the grip point: a card at (100, 200) pressed at (130, 260) has the offset (-30, -60),
    // so a pointer at (150, 260) puts it at (120, 200).
    _offsets.push_back(_run[i]->get_global_position() - _pointer);
  }
  _scale_run(_run, board->card_scale * tween_scale, engine::EaseType::kOut);
  set_process(true);
}

void SolitaireDragger::_process(double) {
  for (size_t i = 0; i < _run.size() && i < _offsets.size(); ++i)
    _run[i]->set_global_position(_pointer + _offsets[i]);
}

void SolitaireDragger::_on_released(Card* card) {
  if (!is_dragging() || card != _run.front()) return;
  set_process(false);
  // Moves the run to the release point first, because find_target measures the first card where it
  // stands.
  _process(0);
  // The drag state is emptied before the board acts, so is_dragging() is already false if a drop
  // or tap leads back here.
  std::vector<Card*> run = std::move(_run);
  _run.clear();
  _offsets.clear();
  CardHolder* source = _source;
  _source = nullptr;
  for (Card* c : run) c->set_z_index(0);
  _scale_run(run, board->card_scale, engine::EaseType::kIn);
  if (_pointer != _press_at)
    board->drop(run, source, find_target(run, source));
  else
    board->tap(card, source);
  // What did not move goes back.
  if (source) source->sort_cards();
}

void SolitaireDragger::cancel_drag() {
  if (!is_dragging()) return;
  set_process(false);
  std::vector<Card*> run = std::move(_run);
  _run.clear();
  _offsets.clear();
  CardHolder* source = _source;
  _source = nullptr;
  // A lift animation still running would overwrite the scale set below.
  if (_scale_tween) _scale_tween->kill();
  // The finger may lift while the table takes no input: let the pressed face go now (a disabled
  // face drops its press), so it takes the next press.
  const bool was_disabled = run.front()->is_disabled();
  run.front()->set_disabled(true);
  run.front()->set_disabled(was_disabled);
  for (Card* c : run) {
    c->set_z_index(0);
    if (board) c->set_scale({board->card_scale, board->card_scale});
  }
  if (source) source->sort_cards();
}

void SolitaireDragger::_scale_run(const std::vector<Card*>& cards, float scale,
                                  engine::EaseType ease) {
  // Both the lift and the release animate the same cards' scale, so the earlier tween must end
  // first.
  if (_scale_tween) _scale_tween->kill();
  const double time =
      TweenManager::instance() ? TweenManager::instance()->duration_of(tween_time) : tween_time;
  _scale_tween = create_tween();
  _scale_tween->set_parallel(true);
  for (Card* c : cards)
    _scale_tween
        ->tween_method(
            [w = engine::Weak<Card>(c)](float s) {
              // The weak reference lets the tween outlive a card.
              if (Card* card = w.get()) card->set_scale({s, s});
            },
            c->get_scale().x, scale, time)
        .set_trans(engine::Transition::kCubic)
        .set_ease(ease);
}

solitaire::Pick SolitaireDragger::_best(const std::vector<CardHolder*>& row, float spacing,
                                        const engine::Rect2& face, const CardHolder* source) const {
  if (row.empty()) return {};
  // The row is treated as evenly spaced from its first holder, so `spacing` has to match the real
  // layout. At most two holders are then measured.
  const solitaire::Candidates c = solitaire::candidates(
      face.position.x, row.front()->get_global_position().x, spacing, int(row.size()));
  auto measure = [&](int i) -> solitaire::Pick {
    if (i < 0) return {};
    const CardHolder* h = row[size_t(i)];
    // The source is measured by a different rectangle, as its top card is travelling with the
    // pointer.
    return {i, solitaire::overlap_area(h->get_drop_rect(h == source), face)};
  };
  return solitaire::pick(measure(c.left), measure(c.right));
}

CardHolder* SolitaireDragger::find_target(const std::vector<Card*>& run,
                                          const CardHolder* source) const {
  if (!board || run.empty()) return nullptr;
  const engine::Rect2 face = run.front()->get_global_rect();
  // A vector of SolitaireDeck pointers does not convert to one of CardHolder pointers, hence the
  // copy.
  const std::vector<CardHolder*> decks(board->decks.begin(), board->decks.end());
  const solitaire::Pick column = _best(decks, board->deck_separation_x, face, source);
  const solitaire::Pick foundation =
      _best(board->foundations, board->pile_separation_x, face, source);
  const solitaire::Pick cell = _best(board->cells, board->cell_separation_x, face, source);
  const auto target = solitaire::choose_target(column, foundation, cell);
  return target ? board->holder_of(target->kind, target->index) : nullptr;
}

}  // namespace app
