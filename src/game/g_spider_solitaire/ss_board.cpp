/*
 * Runs the Spider table: lays out the holders, deals, carries out moves, and animates deals, undos
 * and completed runs. Both tap and drop end in _move, which records the move and hands the column
 * to _on_cards_accepted; that either charges the move and tests for a loss, or starts
 * _complete_async. The animated sequences are detached coroutines that take a Lock, and the input
 * entry points return early while the board is locked. Legality and hints come from the spider
 * rules, which see a Table copied from the holders. _next_pile counts the finished runs and also
 * names the pile for the next one.
 */
#include "game/g_spider_solitaire/ss_board.h"

#include <algorithm>
#include <cstdlib>

#include "engine/util/random.h"
#include "global/services/random_manager.h"
#include "global/services/ribbon/ribbon_manager.h"
#include "global/services/sfx/sfx_library.h"
#include "global/services/sfx/sfx_manager.h"
#include "global/services/toast_manager.h"

namespace app {

using spider::DECK_COUNT;
using spider::PILE_COUNT;

namespace {

constexpr const char* kRandomStream = "g_spider_solitaire";
// Z index of a card while it slides, so it passes over the cards at rest.
constexpr int kRaised = 10;

void play(const char* sound) {
  if (SfxManager* sfx = SfxManager::instance()) sfx->play(sound);
}

}  // namespace

SSBoard::SSBoard() : SolitaireBoard("SSBoard") {
  card_scale = CARD_SCALE;
  tween_duration = 0.4;
  deck_separation_x = SEPARATION_X;
  pile_separation_x = SEPARATION_X;
  for (int i = 0; i < PILE_COUNT; ++i) {
    // A pile shows its outline when empty and its cards at one spot; it takes no dragged cards.
    auto* p = add_new_child<SolitaireDeck>("Pile" + std::to_string(i));
    p->card_scale = card_scale;
    p->separation = 0;
    p->pair_rule = [](const card::CardId&, const card::CardId&) { return false; };
    p->placeholder_size = Card::DEFAULT_SIZE * card_scale;
    p->set_position({FIRST_X + float(i) * SEPARATION_X, TOP_Y});
    _piles.push_back(p);
  }
  _stock = add_new_child<SSStock>();
  _stock->card_scale = card_scale;
  // The stock sits above the last column, at x = 4 + 9 * 72 = 652. The eight piles take the places
  // above columns 0 to 7, so the place above column 8 stays empty.
  _stock->set_position({FIRST_X + float(DECK_COUNT - 1) * SEPARATION_X, TOP_Y});
  for (int i = 0; i < DECK_COUNT; ++i) {
    auto* d = add_new_child<SSDeck>("Deck" + std::to_string(i));
    d->card_scale = card_scale;
    d->placeholder_size = Card::DEFAULT_SIZE * card_scale;
    d->set_position({FIRST_X + float(i) * SEPARATION_X, DECK_Y});
    decks.push_back(d);
  }
  _stock->pressed.connect(this, [this] { deal(); });
}

SSBoard::~SSBoard() {
  // The detached sequences use the board and raw card pointers after each wait, so they are
  // cancelled here, while the board's members still exist.
  cancel_tasks();
}

// Gives -1 for null and for a holder that is not a column, such as a pile; callers take that as a
// refusal.
int SSBoard::_column_of(const CardHolder* holder) const {
  for (int i = 0; i < DECK_COUNT; ++i)
    if (deck(i) == holder) return i;
  return -1;
}

// Sequences and the hint go first because they refer to cards that the following lines clear away.
// Zeroing _copies makes the names of the next set start at copy 1 again.
void SSBoard::_free_cards() {
  end_sequences();
  clear_hint();
  _stock->reset();
  for (SolitaireDeck* d : decks) d->clear_cards();
  for (SolitaireDeck* p : _piles) p->clear_cards();
  _copies.fill(0);
}

Card* SSBoard::_make_card(int value, CardHolder* holder) {
  auto c = Card::from_value(value);
  c->large = true;
  c->set_scale({card_scale, card_scale});
  // Counted by absolute value, so face-up and face-down copies share one count. With eight spade
  // sets the aces of spades get copies 1 to 8.
  const int copy = ++_copies[size_t(std::clamp(std::abs(value), 0, 52))];
  // Named so that scenarios can pick each copy.
  c->set_name(std::string(card::suit_name(c->suit)) + "_" + card::rank_name(c->rank) + "_" +
              std::to_string(copy));
  return holder->add_card(std::move(c));
}

void SSBoard::reset(const engine::Ref<Difficulty>& d) {
  _free_cards();
  difficulty = d ? d : Difficulty::MODERATE;
  const std::vector<int> values = spider::ordered_values(difficulty->value);
  // The cards are made (and named) in set order, then shuffled uniformly.
  std::vector<Card*> cards;
  cards.reserve(values.size());
  // The negated value makes the card face down; the top card of each column is flipped after the
  // deal below.
  for (int v : values) cards.push_back(_make_card(-v, _stock->holder()));
  std::function<uint64_t()> next = next_random;
  // Declared outside the if because the lambda stored in next refers to it and is called in the
  // shuffle further down.
  engine::Random fresh(0);
  if (!next) {
    RandomManager* random = RandomManager::instance();
    fresh = engine::Random(random ? random->stream(kRandomStream).next()
                                  : RandomManager::system_seed());
    next = [&] { return fresh.next(); };
  }
  // Fisher-Yates from the last card down: with 104 cards, i runs from 103 to 1 and card i swaps
  // with one at 0 to i.
  for (size_t i = cards.size() - 1; i >= 1; --i)
    std::swap(cards[i], cards[size_t(next() % uint64_t(i + 1))]);
  size_t at = 0;
  for (int c = 0; c < DECK_COUNT; ++c) {
    // Four columns of 6 and six of 5 use 54 cards, which leaves 50 for the stock: five deals of
    // ten.
    for (int k = 0; k < spider::DECK_INIT_LENGTH[size_t(c)]; ++k) deck(c)->take_card(cards[at++]);
    deck(c)->tail()->flip();
    deck(c)->sort_cards();
  }
  for (; at < cards.size(); ++at) _stock->add_card(cards[at]);
  _stock->sort_cards();
  _next_pile = 0;
  clear_history();
  set_score(STARTING_SCORE);
}

bool SSBoard::load(const engine::Ref<engine::RefCounted>& snapshot) {
  auto s = std::dynamic_pointer_cast<SSSnapshot>(snapshot);
  // Null or a snapshot of another type is refused before the current table is touched.
  if (!s) return false;
  _free_cards();
  difficulty = Difficulty::from_value(int(s->header.difficulty));
  for (int v : s->stock) _make_card(v, _stock->holder());
  _stock->sort_cards();
  for (int i = 0; i < DECK_COUNT; ++i) {
    for (int v : s->decks[size_t(i)]) _make_card(v, deck(i));
    // The top card of a column is face up after a load, whatever the stored value says.
    if (Card* top = deck(i)->tail(); top && !top->is_face_up) top->flip();
    deck(i)->sort_cards();
  }
  _next_pile = 0;
  // A finished run comes back as a single ace of its suit, not as 13 cards. Reading stops at the
  // first 0, so suits 1, 3, 0 restore two piles and leave _next_pile at 2.
  for (int suit : s->pile_suits) {
    if (_next_pile >= PILE_COUNT || suit <= 0 || suit > 4) break;
    _make_card(card::to_value({card::Suit(suit), card::Rank::ACE, true}), pile(_next_pile));
    pile(_next_pile)->sort_cards();
    pile(_next_pile)->tail()->set_z_index(-1);
    ++_next_pile;
  }
  clear_history();
  set_score(s->header.score);
  return true;
}

engine::Ref<engine::RefCounted> SSBoard::create_snapshot() const {
  auto s = engine::make_ref<SSSnapshot>();
  s->stock = _stock->get_card_values();
  for (int i = 0; i < DECK_COUNT; ++i) s->decks[size_t(i)] = deck(i)->get_card_values();
  for (SolitaireDeck* p : _piles) {
    const Card* top = p->tail();
    s->pile_suits.push_back(top ? int(top->suit) : 0);
  }
  return s;
}

spider::Table SSBoard::table() const {
  spider::Table t;
  for (int i = 0; i < DECK_COUNT; ++i) t.columns[size_t(i)] = SSDeck::ids_of(deck(i)->get_cards());
  t.stock = _stock->get_card_count();
  return t;
}

spider::Move SSBoard::get_best_move(Card* card) const {
  if (!card) return {};
  const int from =
      _column_of(card->get_parent() ? dynamic_cast<CardHolder*>(card->get_parent()) : nullptr);
  if (from < 0) return {};
  const std::vector<Card*> cards = deck(from)->get_cards();
  // A card that is not found gives an index equal to the column's size, for which best_move
  // returns no move.
  const int index = int(std::find(cards.begin(), cards.end(), card) - cards.begin());
  return spider::best_move(table(), from, index);
}

void SSBoard::tap(Card* card, CardHolder* from) {
  if (is_locked() || _column_of(from) < 0) return;
  const spider::Move m = get_best_move(card);
  if (!m) return;
  const std::vector<Card*> cards = deck(m.from)->get_cards();
  _move({cards.begin() + m.index, cards.begin() + m.index + m.count}, deck(m.from), deck(m.to),
        m.from_flipped);
}

void SSBoard::drop(const std::vector<Card*>& cards, CardHolder* from, CardHolder* to) {
  const int f = _column_of(from), t = _column_of(to);
  if (is_locked() || f < 0 || t < 0 || f == t || cards.empty()) return;
  if (!deck(t)->can_accept_cards(cards)) return;
  // Whether a face-down card lies beneath is asked here, before the cards leave the column.
  _move(cards, deck(f), deck(t), covers_face_down(deck(f), cards.front()));
}

void SSBoard::_move(const std::vector<Card*>& cards, SSDeck* from, SSDeck* to, bool from_flipped) {
  auto move = std::make_unique<SolitaireDragMove>();
  move->cards = cards;
  move->from = from;
  move->to = to;
  move->from_flipped = from_flipped;
  // A refusal returns before push_move, so it leaves nothing to undo and costs no point.
  if (!to->accept_cards(cards)) return;
  // The uncovered card counts as face up from the start of its turn.
  if (Card* top = from->tail(); from_flipped && top && !top->is_face_up) {
    // Started before _on_cards_accepted, whose has_move test must already see this card as face
    // up; otherwise a move it offers could be missed and the game reported lost.
    top->flip_async().detach();
    from->sort_cards_deferred();
  }
  push_move(std::move(move));
  play(SfxLibrary::CARD);
  _on_cards_accepted(to);
}

// An ordinary move costs one point and may end the game. A move that completes a run skips the
// charge, and _complete_async makes the loss test once the run has left the column.
void SSBoard::_on_cards_accepted(SSDeck* column) {
  clear_hint();
  if (column->get_completed_cards().empty()) {
    set_score(get_score() - spider::MOVE_PENALTY);
    if (!has_move()) lost.emit(get_score());
    return;
  }
  _complete_async(column).detach();
}

engine::Task<> SSBoard::_wait_async(double seconds) {
  engine::Ref<engine::Tween> tween = _sequence_tween();
  tween->tween_interval(seconds);
  co_await tween->finished;
}

// Slides the run to its pile card by card, ace first, and changes the holders only after the last
// slide. With the default times that takes 13 * 0.05 + 0.4 = 1.05 seconds.
engine::Task<> SSBoard::_complete_async(SSDeck* column) {
  // Held for the whole sequence: no undo, deal or press until the run lies on its pile.
  Lock lock(this);
  const std::vector<Card*> run = column->get_completed_cards();
  SolitaireDeck* target = pile(std::min(_next_pile, PILE_COUNT - 1));
  if (RibbonManager* ribbon = RibbonManager::instance()) ribbon->emit_center();
  play(SfxLibrary::WON);
  for (Card* c : run) {
    c->set_z_index(kRaised);
    engine::Ref<engine::Tween> tween = _sequence_tween();
    slide_card(*tween, c, target->get_global_position(), tween_duration);
    play(SfxLibrary::CARD);
    co_await _wait_async(tween_interval);
    c->set_z_index(-1);
  }
  co_await _wait_async(tween_duration);
  // The card left beneath the king.
  const std::vector<Card*> cards = column->get_cards();
  if (cards.size() > run.size()) {
    // The run still belongs to the column here, so the card beneath is found by position: with 15
    // cards it is index 15 - 13 - 1 = 1.
    Card* under = cards[cards.size() - run.size() - 1];
    if (!under->is_face_up) co_await under->flip_async();
  }
  clear_history();
  set_score(get_score() + spider::COMPLETE_DECK_SCORE);
  ++_next_pile;
  // The run is listed ace first, so taking it in reverse puts the king down first and leaves the
  // ace on top, the card that create_snapshot reads and load rebuilds.
  for (auto it = run.rbegin(); it != run.rend(); ++it) target->take_card(*it);
  target->sort_cards();
  for (Card* c : run) c->set_z_index(-1);
  column->sort_cards();
  if (_next_pile >= PILE_COUNT) {
    completed.emit(get_score());
  } else if (!has_move()) {
    lost.emit(get_score());
  }
}

void SSBoard::deal() {
  if (is_locked() || _stock->get_card_count() < spider::DEAL_AMOUNT) return;
  _deal_async().detach();
}

engine::Task<> SSBoard::_deal_async() {
  {
    // The inner block releases the lock before the signals below, so their listeners find the
    // board unlocked.
    Lock lock(this);
    const std::vector<Card*> cards = _stock->get_tail_cards(spider::DEAL_AMOUNT);
    for (size_t i = 0; i < cards.size(); ++i) {
      Card* c = cards[i];
      c->set_z_index(kRaised);
      engine::Ref<engine::Tween> tween = _sequence_tween();
      // Card i goes to column i, which needs DEAL_AMOUNT to be no more than DECK_COUNT.
      slide_card(*tween, c, deck(int(i))->get_next_tail_position(), tween_duration);
      c->flip_async().detach();
      co_await _wait_async(tween_interval);
    }
    // The last slide began one interval ago, so only the rest of it is awaited: 0.4 - 0.05 = 0.35
    // seconds by default.
    co_await _wait_async(tween_duration - tween_interval);
    for (size_t i = 0; i < cards.size(); ++i) deck(int(i))->take_card(cards[i]);
    for (int i = 0; i < DECK_COUNT; ++i) deck(i)->sort_cards();
    _stock->sort_cards();
  }
  clear_hint();
  push_move(std::make_unique<SSDealMove>());
  _emit_updated(card_dealt);
}

void SSBoard::_emit_updated(engine::Signal<>& signal) {
  signal.emit();
  updated.emit();
}

void SSBoard::undo() {
  if (is_locked() || !can_undo()) return;
  // The move leaves the history at once and the coroutine owns it from here, so it outlives this
  // call.
  _undo_async(pop_move()).detach();
}

engine::Task<> SSBoard::_undo_async(std::unique_ptr<SolitaireMove> move) {
  {
    Lock lock(this);
    // A deal move stores no cards, so the current top of each column is what goes back, turned
    // face down on the way.
    if (dynamic_cast<SSDealMove*>(move.get())) {
      const engine::Vector2 to = _stock->get_next_card_position();
      std::vector<Card*> tops;
      for (int i = 0; i < DECK_COUNT; ++i) {
        Card* c = deck(i)->tail();
        if (!c) continue;
        tops.push_back(c);
        c->set_z_index(kRaised);
        engine::Ref<engine::Tween> tween = _sequence_tween();
        slide_card(*tween, c, to, tween_duration);
        if (c->is_face_up) c->flip_async().detach();
        play(SfxLibrary::CARD);
        co_await _wait_async(tween_interval);
      }
      co_await _wait_async(tween_duration);
      // In column order, so column 10's card ends on top.
      for (Card* c : tops) _stock->add_card(c);
      _stock->sort_cards();
      for (int i = 0; i < DECK_COUNT; ++i) deck(i)->sort_cards();
    } else if (auto* drag = dynamic_cast<SolitaireDragMove*>(move.get())) {
      auto* source = static_cast<SolitaireDeck*>(drag->from);
      // Read before the slide, while the tail is still the card that the run had uncovered;
      // afterwards the tail would be a returned card.
      Card* under = source->tail();
      co_await _slide_back_async(drag->cards, source, source->separation);
      if (drag->from_flipped && under && under->is_face_up) co_await under->flip_async();
      source->sort_cards();
      if (drag->to) drag->to->sort_cards();
    }
  }
  clear_hint();
  _emit_updated(undone);
}

// Tries the best move first, then the top stock card as a hint to deal, and shows the toast when
// there is neither.
void SSBoard::show_hint() {
  const spider::Move m = spider::find_hint(table());
  if (m) {
    const std::vector<Card*> cards = deck(m.from)->get_cards();
    highlight_cards({cards.begin() + m.index, cards.begin() + m.index + m.count});
    return;
  }
  if (Card* top = _stock->holder()->tail()) {
    highlight_cards({top});
    return;
  }
  if (ToastManager* toasts = ToastManager::instance()) toasts->make_toast("无可用提示");
}

}  // namespace app
