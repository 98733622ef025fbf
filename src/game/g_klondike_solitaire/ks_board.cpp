/*
 * Runs a Klondike table: it deals, loads, moves, draws, undoes and hints, while the `klondike`
 * functions judge a plain `Table` copied from the holders. A drag goes from `drop` to `_move_run`,
 * a draw through `_draw_async`, and both end in `_record_async`, which stores the move, takes a
 * point, turns up uncovered cards and queues the end test. Undo pops that record and puts the
 * cards back. Draw and undo hold a lock while their cards slide, and refuse to start while the
 * board is locked.
 */
#include "game/g_klondike_solitaire/ks_board.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/scene_tree.h"
#include "global/services/random_manager.h"
#include "global/services/sfx/sfx_library.h"
#include "global/services/sfx/sfx_manager.h"
#include "global/services/toast_manager.h"

namespace app {

using klondike::CARD_COUNT;
using klondike::DECK_COUNT;
using klondike::PILE_COUNT;

namespace {

constexpr const char* kRandomStream = "g_klondike_solitaire";

void toast(const char* text) {
  if (ToastManager* toasts = ToastManager::instance()) toasts->make_toast(text);
}

}  // namespace

KSBoard::KSBoard() : SolitaireBoard("KSBoard") {
  card_scale = 0.5f;
  tween_duration = 0.4;
  deck_separation_x = 102;
  pile_separation_x = 102;
  _stock = add_new_child<KSStock>();
  _stock->card_scale = card_scale;
  _stock->tween_duration = tween_duration;
  _stock->set_position({FIRST_X, TOP_Y});
  for (int i = 0; i < PILE_COUNT; ++i) {
    auto* p = add_new_child<KSPile>("Pile" + std::to_string(i));
    // Suits count from 1 while piles count from 0. The place is that of column 3 + i, as both
    // separations are 102.
    p->suit = card::Suit(i + 1);
    p->card_scale = card_scale;
    p->set_position({FIRST_X + float(3 + i) * pile_separation_x, TOP_Y});
    foundations.push_back(p);
  }
  for (int i = 0; i < DECK_COUNT; ++i) {
    auto* d = add_new_child<KSDeck>("Deck" + std::to_string(i));
    d->card_scale = card_scale;
    d->separation = 48;
    d->placeholder_size = Card::DEFAULT_SIZE * card_scale;
    d->set_position({FIRST_X + float(i) * deck_separation_x, DECK_Y});
    decks.push_back(d);
  }
  // An invisible holder for the cards between deals, so `_take_all` can empty the table without
  // destroying any card.
  _off_table = add_new_child<CardHolder>("OffTable");
  _off_table->set_visible(false);
  _stock->pressed.connect(this, [this] { draw(); });
  // Recorded moves and undo change the score, so a highlight does not outlast the position it was
  // found for.
  score_updated.connect(this, [this](int64_t) { clear_hint(); });
}

KSBoard::~KSBoard() {
  cancel_tasks();
}

Card* KSBoard::card_of(int value) const {
  if (value < 1 || value > CARD_COUNT) return nullptr;
  // Card values start at 1 and the array at 0, so value 1 is in slot 0.
  return _cards[size_t(value - 1)];
}

int KSBoard::_turn_count() const {
  // Without a difficulty the middle entry is used, and the clamp keeps other values inside the
  // table.
  const int d = difficulty ? std::clamp(difficulty->value, 0, 2) : 1;
  return TURN_COUNT[size_t(d)];
}

void KSBoard::_make_cards() {
  // The cards are made once and reused by later deals and loads; the first slot tells whether they
  // exist.
  if (_cards[0]) return;
  _cards = _make_suited_cards(_off_table, card_scale);
}

void KSBoard::_take_all() {
  _make_cards();
  for (Card* c : _cards) {
    // Leaves each card face down, which the dealing in `reset` relies on when it flips just the
    // last card of a column.
    if (c->is_face_up) c->flip();
    c->set_highlight(false);
    _off_table->take_card(c);
  }
}

void KSBoard::reset(const engine::Ref<Difficulty>& d) {
  end_sequences();
  clear_hint();
  difficulty = d ? d : Difficulty::MODERATE;
  _take_all();
  klondike::Deck order = klondike::ordered_deck();
  if (next_random) {
    klondike::balanced_shuffle(order, next_random);
  } else {
    // One fresh generator for the three stages, seeded from the game's stream.
    RandomManager* random = RandomManager::instance();
    // Takes one number from the game's stream for a deal, however many the shuffle itself uses.
    engine::Random fresh(random ? random->stream(kRandomStream).next()
                                : RandomManager::system_seed());
    klondike::balanced_shuffle(order, [&] { return fresh.next(); });
  }
  for (int c = 0; c < DECK_COUNT; ++c) {
    KSDeck* column = deck(c);
    // Column c gets c + 1 cards, from position DECK_START[c] of the order on. The order holds card
    // values, hence the - 1 for the array.
    for (int k = 0; k <= c; ++k)
      column->take_card(_cards[size_t(order[size_t(klondike::DECK_START[size_t(c)] + k)] - 1)]);
    column->tail()->flip();
    column->sort_cards();
  }
  for (int p = klondike::STOCK_START; p < CARD_COUNT; ++p)
    _stock->accept_card(_cards[size_t(order[size_t(p)] - 1)], 0);
  _stock->sort_cards(false);
  for (int i = 0; i < PILE_COUNT; ++i) pile(i)->sort_cards();
  clear_history();
  set_score(STARTING_SCORE);
}

bool KSBoard::load(const engine::Ref<engine::RefCounted>& snapshot) {
  auto s = std::dynamic_pointer_cast<KSSnapshot>(snapshot);
  // A snapshot of another type is refused before anything on the table changes.
  if (!s) return false;
  end_sequences();
  clear_hint();
  difficulty = Difficulty::from_value(int(s->header.difficulty));
  _take_all();
  for (int i = 0; i < DECK_COUNT; ++i) {
    for (int v : s->decks[size_t(i)]) {
      Card* c = card_of(std::abs(v));
      if (!c) continue;
      deck(i)->take_card(c);
      // The sign carries the face: 5 is card 5 face up, -5 the same card face down. The flip
      // happens only if the card does not lie that way already.
      if ((v > 0) != c->is_face_up) c->flip();
    }
    deck(i)->sort_cards();
  }
  for (int i = 0; i < PILE_COUNT; ++i) {
    // A foundation is saved only as its height, since its cards follow from it: pile 1 with height
    // 3 holds cards 14, 15 and 16.
    for (int rank = 1; rank <= std::clamp(s->piles[size_t(i)], 0, 13); ++rank) {
      Card* c = card_of(i * 13 + rank);
      if (!c->is_face_up) c->flip();
      pile(i)->take_card(c);
    }
    pile(i)->sort_cards();
  }
  // Only the card's identity is read from the value here; the sign is dropped.
  for (int v : s->stock_main)
    if (Card* c = card_of(std::abs(v))) _stock->accept_card(c, 0);
  for (int v : s->stock_side)
    if (Card* c = card_of(std::abs(v))) _stock->accept_card(c, 1);
  _stock->sort_cards(true);
  set_score(s->header.score);
  clear_history();
  return true;
}

engine::Ref<engine::RefCounted> KSBoard::create_snapshot() const {
  auto s = engine::make_ref<KSSnapshot>();
  for (int i = 0; i < DECK_COUNT; ++i) s->decks[size_t(i)] = deck(i)->get_card_values();
  for (int i = 0; i < PILE_COUNT; ++i) {
    const Card* top = pile(i)->tail();
    s->piles[size_t(i)] = top ? int(top->rank) : 0;
  }
  s->stock_main = _stock->stock()->get_card_values();
  s->stock_side = _stock->waste()->get_card_values();
  return s;
}

klondike::Table KSBoard::table() const {
  klondike::Table t;
  for (int i = 0; i < DECK_COUNT; ++i) t.columns[size_t(i)] = ids_of(deck(i)->get_cards());
  for (int i = 0; i < PILE_COUNT; ++i) {
    const Card* top = pile(i)->tail();
    t.foundations[size_t(i)] = top ? int(top->rank) : 0;
  }
  t.stock = _stock->stock()->get_card_count();
  t.waste = _stock->waste()->get_card_count();
  if (const Card* top = _stock->waste()->tail()) t.waste_top = card::from_value(top->value());
  return t;
}

solitaire::Move KSBoard::_best_move(std::span<const card::CardId> run,
                                    const CardHolder* from) const {
  int column = -1;
  for (int i = 0; i < DECK_COUNT; ++i)
    if (deck(i) == from) column = i;
  // The waste keeps column -1. A run from any other holder that is not a column gets an empty
  // move.
  if (column < 0 && from != _stock->waste()) return {};
  return klondike::best_move(table(), run, column);
}

void KSBoard::drop(const std::vector<Card*>& cards, CardHolder* from, CardHolder* to) {
  if (!to || to == from || cards.empty()) return;
  if (to->can_accept_cards(cards)) {
    _move_run(cards, from, to);
  } else if (dynamic_cast<KSDeck*>(to) && to->is_empty()) {
    toast("空列只能接受 K");
  }
}

void KSBoard::_move_run(const std::vector<Card*>& cards, CardHolder* from, CardHolder* to) {
  if (cards.empty()) return;
  auto move = std::make_unique<SolitaireDragMove>();
  move->cards = cards;
  move->from = from;
  move->to = to;
  // Must be read before `accept_cards`, while the run still lies on `from`. Undo uses it to turn
  // the card below face down again.
  if (dynamic_cast<KSDeck*>(from)) move->from_flipped = covers_face_down(from, cards.front());
  // A refusal ends here, with no sound, no history entry and no lost point.
  if (!to->accept_cards(cards)) return;
  if (SfxManager* sfx = SfxManager::instance()) sfx->play(SfxLibrary::CARD);
  _record_async(std::move(move)).detach();
}

engine::Task<> KSBoard::_record_async(std::unique_ptr<SolitaireMove> move) {
  push_move(std::move(move));
  set_score(get_score() - 1);
  for (int i = 0; i < DECK_COUNT; ++i) {
    Card* top = deck(i)->tail();
    // Looks at every column rather than only the source, so the same code serves drags and draws.
    // Flips are awaited one after another, and the end test is queued after the last.
    if (top && !top->is_face_up) {
      co_await top->flip_async();
      deck(i)->sort_cards_deferred();
    }
  }
  _queue_end_test();
}

void KSBoard::_end_test() {
  _end_with(klondike::check_state(table()));
}

void KSBoard::draw() {
  if (is_locked()) return;
  _draw_async().detach();
}

engine::Task<> KSBoard::_wait_async(double seconds) {
  engine::Ref<engine::Tween> tween = _sequence_tween();
  tween->tween_interval(seconds);
  co_await tween->finished;
}

engine::Task<> KSBoard::_draw_async() {
  auto move = std::make_unique<KSDealMove>();
  move->cards = _stock->get_tails(0, _turn_count());
  // With nothing left on side 0, the draw becomes the reverse move, from side 1 back to side 0. It
  // is recorded like any other draw, so it costs a point and can be undone.
  if (move->cards.empty()) {
    move->from = 1;
    move->to = 0;
    move->cards = _stock->get_tails(1, -1);
  }
  // Both sides are empty, so nothing is recorded and no point is lost.
  if (move->cards.empty()) co_return;
  // Lives until the coroutine ends, so it covers the waits and the recording below.
  Lock lock(this);
  for (Card* c : move->cards) _stock->accept_card(c, move->to);
  _stock->sort_cards();
  co_await _wait_async(tween_duration);
  co_await _record_async(std::move(move));
}

void KSBoard::undo() {
  // The checks come before `pop_move`, so a refused undo leaves the history intact.
  if (is_locked() || !can_undo()) return;
  _undo_async(pop_move()).detach();
}

engine::Task<> KSBoard::_undo_async(std::unique_ptr<SolitaireMove> move) {
  Lock lock(this);
  clear_hint();
  if (auto* drag = dynamic_cast<SolitaireDragMove*>(move.get())) {
    if (auto* column = dynamic_cast<KSDeck*>(drag->from)) {
      // Fetched before the run returns, because afterwards the tail would be the run's own last
      // card. The flip is detached so that it plays during the slide.
      Card* under = column->tail();
      if (drag->from_flipped && under && under->is_face_up) under->flip_async().detach();
      co_await _slide_back_async(drag->cards, column, column->separation);
    } else {
      // From the waste: back on top at once, then it slides.
      for (Card* c : drag->cards) _stock->accept_card(c, 1);
      _stock->sort_cards();
      co_await _wait_async(tween_duration);
    }
    if (drag->to) drag->to->sort_cards_deferred();
  } else if (auto* deal = dynamic_cast<KSDealMove*>(move.get())) {
    // Last taken first, so the cards lie as before.
    for (auto it = deal->cards.rbegin(); it != deal->cards.rend(); ++it)
      _stock->accept_card(*it, deal->from);
    _stock->sort_cards();
    co_await _wait_async(tween_duration);
  }
  // Undo costs a point of its own and does not refund the move's, so a move and its undo take 2 in
  // all.
  set_score(get_score() - 1);
  undone.emit();
}

void KSBoard::show_hint() {
  const klondike::Hint h = klondike::find_hint(table());
  switch (h.kind) {
    case klondike::Hint::Kind::COLUMN_RUN: {
      const std::vector<Card*> cards = deck(h.column)->get_cards();
      // The run is the last `h.count` cards of the column.
      highlight_cards({cards.end() - h.count, cards.end()});
      return;
    }
    case klondike::Hint::Kind::WASTE:
      highlight_cards({_stock->waste()->tail()});
      return;
    case klondike::Hint::Kind::STOCK:
      highlight_cards({_stock->stock()->tail()});
      return;
    case klondike::Hint::Kind::NONE:
      break;
  }
  toast("无可用提示");
}

}  // namespace app
