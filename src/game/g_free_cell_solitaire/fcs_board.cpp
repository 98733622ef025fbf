/*
 * Holds the table as Card nodes parented to columns, cells and foundations, and converts it to a
 * plain freecell::Table whenever the rules must judge it. A player's move goes from drop through
 * _move_run to _record_async, which stores it for undo, takes a point, runs the automatic moves
 * and queues the end test. The automatic moves come back through _record_async under a lock, which
 * keeps them from starting a nested sweep. Undo has its own path, so it sets off no automatic
 * moves.
 */
#include "game/g_free_cell_solitaire/fcs_board.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/scene_tree.h"
#include "global/services/random_manager.h"
#include "global/services/sfx/sfx_library.h"
#include "global/services/sfx/sfx_manager.h"
#include "global/services/toast_manager.h"

namespace app {

using freecell::CARD_COUNT;
using freecell::CELL_COUNT;
using freecell::DECK_COUNT;
using freecell::PILE_COUNT;
using freecell::Source;

namespace {

constexpr const char* kRandomStream = "g_free_cell_solitaire";

// The format must take exactly one int; text beyond 95 bytes is cut off.
void toast_count(const char* format, int count) {
  char text[96];
  std::snprintf(text, sizeof text, format, count);
  if (ToastManager* toasts = ToastManager::instance()) toasts->make_toast(text);
}

void play_card_sound() {
  if (SfxManager* sfx = SfxManager::instance()) sfx->play(SfxLibrary::CARD);
}

}  // namespace

FCSBoard::FCSBoard() : SolitaireBoard("FCSBoard") {
  card_scale = CARD_SCALE;
  tween_duration = 0.4;
  deck_separation_x = SEPARATION_X;
  pile_separation_x = SEPARATION_X;
  cell_separation_x = SEPARATION_X;
  for (int i = 0; i < CELL_COUNT; ++i) {
    auto* c = add_new_child<FCSCell>("Cell" + std::to_string(i));
    c->card_scale = card_scale;
    c->set_position({FIRST_X + float(i) * SEPARATION_X, TOP_Y});
    cells.push_back(c);
  }
  for (int i = 0; i < PILE_COUNT; ++i) {
    auto* p = add_new_child<FCSPile>("Pile" + std::to_string(i));
    // Pile i takes suit i + 1, and table(), load() and the automatic moves rely on that mapping.
    p->suit = card::Suit(i + 1);
    p->card_scale = card_scale;
    // Foundations continue the row of cells: with four cells, pile 0 stands at 5 + 4 * 90 = 365.
    p->set_position({FIRST_X + float(CELL_COUNT + i) * SEPARATION_X, TOP_Y});
    foundations.push_back(p);
  }
  for (int i = 0; i < DECK_COUNT; ++i) {
    auto* d = add_new_child<FCSDeck>("Deck" + std::to_string(i));
    // A column asks the board whether it may take a run, and refuses every run while this is null.
    d->board = this;
    d->card_scale = card_scale;
    d->placeholder_size = Card::DEFAULT_SIZE * card_scale;
    d->set_position({FIRST_X + float(i) * SEPARATION_X, DECK_Y});
    decks.push_back(d);
  }
  // Hidden parking place for cards that are on no visible holder, such as those under a loaded
  // foundation's top card.
  _off_table = add_new_child<CardHolder>("OffTable");
  _off_table->set_visible(false);
  score_updated.connect(this, [this](int64_t) { clear_hint(); });
}

FCSBoard::~FCSBoard() {
  cancel_tasks();
}

// Values count from 1, so value 14 is at index 13. Zero, which marks an empty cell in a table or
// snapshot, gives null.
Card* FCSBoard::card_of(int value) const {
  if (value < 1 || value > CARD_COUNT) return nullptr;
  return _cards[size_t(value - 1)];
}

void FCSBoard::_make_cards() {
  if (_cards[0]) return;
  _cards = _make_suited_cards(_off_table, card_scale);
}

void FCSBoard::_take_all() {
  _make_cards();
  for (Card* c : _cards) {
    // A card caught in the middle of an automatic move still has z-index 50, so highlight and
    // z-index are cleared before it is used again.
    c->set_highlight(false);
    c->set_z_index(0);
    _off_table->take_card(c);
  }
}

// Running sequences end before the cards are gathered, since they work on those same cards. A null
// difficulty means MODERATE. History goes too, because its moves refer to holders as they were
// before the deal.
void FCSBoard::reset(const engine::Ref<Difficulty>& d) {
  end_sequences();
  clear_hint();
  difficulty = d ? d : Difficulty::MODERATE;
  _take_all();
  freecell::Columns columns;
  if (next_random) {
    columns = freecell::deal(difficulty->value, next_random, &_deal_stats);
  } else {
    // One number from the shared stream seeds a local generator, so a deal advances the stream by
    // a single draw however many reshuffles it needs.
    RandomManager* random = RandomManager::instance();
    engine::Random fresh(random ? random->stream(kRandomStream).next()
                                : RandomManager::system_seed());
    columns = freecell::deal(
        difficulty->value, [&] { return fresh.next(); }, &_deal_stats);
  }
  for (int c = 0; c < DECK_COUNT; ++c) {
    for (int v : columns[size_t(c)]) deck(c)->take_card(card_of(v));
    deck(c)->sort_cards();
  }
  for (int i = 0; i < PILE_COUNT; ++i) pile(i)->sort_cards();
  clear_history();
  set_score(STARTING_SCORE);
}

// A null snapshot or one of another type returns false before the current table is touched.
bool FCSBoard::load(const engine::Ref<engine::RefCounted>& snapshot) {
  auto s = std::dynamic_pointer_cast<FCSSnapshot>(snapshot);
  if (!s) return false;
  end_sequences();
  clear_hint();
  difficulty = Difficulty::from_value(int(s->header.difficulty));
  _take_all();
  for (int i = 0; i < DECK_COUNT; ++i) {
    // Values outside 1 to 52 have no card and are skipped.
    for (int v : s->decks[size_t(i)])
      if (Card* c = card_of(v)) deck(i)->take_card(c);
    deck(i)->sort_cards();
  }
  // A pile is read and drawn by its top card alone.
  for (int i = 0; i < PILE_COUNT; ++i) {
    // Rank 0 is an empty pile. Otherwise suit and rank give the value: pile 2 with rank 5 shows
    // card 2 * 13 + 5 = 31.
    const int rank = std::clamp(s->piles[size_t(i)], 0, 13);
    if (Card* c = rank > 0 ? card_of(i * 13 + rank) : nullptr) pile(i)->take_card(c);
    pile(i)->sort_cards();
  }
  for (int i = 0; i < CELL_COUNT; ++i) {
    if (Card* c = card_of(s->cells[size_t(i)])) cell(i)->take_card(c);
    cell(i)->sort_cards();
  }
  set_score(s->header.score);
  clear_history();
  return true;
}

engine::Ref<engine::RefCounted> FCSBoard::create_snapshot() const {
  auto s = engine::make_ref<FCSSnapshot>();
  const freecell::Table t = table();
  for (int i = 0; i < DECK_COUNT; ++i) s->decks[size_t(i)] = deck(i)->get_card_values();
  s->piles = t.piles;
  s->cells = t.cells;
  return s;
}

// Columns list their cards with the playable one last, piles keep only the top rank, and cells
// keep the card value; 0 stands for empty in both piles and cells.
freecell::Table FCSBoard::table() const {
  freecell::Table t;
  for (int i = 0; i < DECK_COUNT; ++i) t.columns[size_t(i)] = ids_of(deck(i)->get_cards());
  for (int i = 0; i < PILE_COUNT; ++i) {
    const Card* top = pile(i)->tail();
    t.piles[size_t(i)] = top ? int(top->rank) : 0;
  }
  for (int i = 0; i < CELL_COUNT; ++i) {
    const Card* c = cell(i)->tail();
    t.cells[size_t(i)] = c ? c->value() : 0;
  }
  return t;
}

int FCSBoard::empty_deck_count() const {
  return int(std::count_if(decks.begin(), decks.end(), [](auto* d) { return d->is_empty(); }));
}

int FCSBoard::empty_cell_count() const {
  return int(std::count_if(cells.begin(), cells.end(), [](auto* c) { return c->is_empty(); }));
}

// Only the first card of the run is matched with the column's top card; the order within the run
// is the caller's concern. An empty target is itself among the free columns counted here and has
// its own capacity function.
bool FCSBoard::column_accepts(const FCSDeck* column, const std::vector<Card*>& cards) const {
  if (cards.empty() || !cards.front()) return false;
  const int n = int(cards.size());
  const int cells_free = empty_cell_count(), columns_free = empty_deck_count();
  const Card* top = column->tail();
  if (!top) return n <= freecell::empty_column_capacity(cells_free, columns_free);
  return freecell::pair(card::from_value(top->value()), card::from_value(cards.front()->value())) &&
         n <= freecell::column_capacity(cells_free, columns_free);
}

// A holder that is neither a column nor a cell gives an empty source, for which _best_move
// proposes nothing.
Source FCSBoard::_source_of(const CardHolder* holder) const {
  for (int i = 0; i < DECK_COUNT; ++i)
    if (decks[size_t(i)] == holder) return {Source::Kind::COLUMN, i};
  for (int i = 0; i < CELL_COUNT; ++i)
    if (cells[size_t(i)] == holder) return {Source::Kind::CELL, i};
  return {};
}

CardHolder* FCSBoard::_holder_of(const Source& source) const {
  switch (source.kind) {
    case Source::Kind::COLUMN:
      return deck(source.index);
    case Source::Kind::CELL:
      return cell(source.index);
    case Source::Kind::NONE:
      break;
  }
  return nullptr;
}

solitaire::Move FCSBoard::_best_move(std::span<const card::CardId> run,
                                     const CardHolder* from) const {
  const Source source = _source_of(from);
  return source ? freecell::best_move(table(), run, source) : solitaire::Move{};
}

void FCSBoard::drop(const std::vector<Card*>& cards, CardHolder* from, CardHolder* to) {
  if (is_locked() || !to || to == from || cards.empty()) return;
  if (to->can_accept_cards(cards)) {
    _move_run(cards, from, to);
    return;
  }
  // The target has refused. A message appears only when the run's length is the reason: the column
  // is empty, or the cards pair but are too many. Other refusals stay silent.
  const auto* column = dynamic_cast<const FCSDeck*>(to);
  if (!column) return;
  const int cells_free = empty_cell_count(), columns_free = empty_deck_count();
  const Card* top = column->tail();
  if (!top) {
    toast_count("当前空列只能接受 %d 张牌",
                freecell::empty_column_capacity(cells_free, columns_free));
  } else if (freecell::pair(card::from_value(top->value()),
                            card::from_value(cards.front()->value()))) {
    toast_count("当前列只能接受 %d 张牌", freecell::column_capacity(cells_free, columns_free));
  }
}

void FCSBoard::_move_run(const std::vector<Card*>& cards, CardHolder* from, CardHolder* to) {
  if (cards.empty()) return;
  // The record is prepared first but handed on only if the target takes the cards, so a refused
  // run costs no point and leaves no history.
  auto move = std::make_unique<SolitaireDragMove>();
  move->cards = cards;
  move->from = from;
  move->to = to;
  if (!to->accept_cards(cards)) return;
  _record_async(std::move(move)).detach();
  play_card_sound();
}

// Each recorded move asks for one point, automatic ones included: a move that sends two cards up
// takes three in all.
engine::Task<> FCSBoard::_record_async(std::unique_ptr<SolitaireMove> move) {
  push_move(std::move(move));
  set_score(get_score() - 1);
  if (!is_locked()) co_await _auto_moves_async();
  _queue_end_test();
}

// Sweeps the columns, then the cells, until a whole sweep moves nothing, because a card sent up
// can make room for one already passed. With a two on column 1 and its ace on column 4, the first
// sweep sends the ace and the second the two. The lock is held throughout, so drops and undo are
// refused meanwhile.
engine::Task<> FCSBoard::_auto_moves_async() {
  Lock lock(this);
  for (;;) {
    bool moved = false;
    for (int pass = 0; pass < 2; ++pass) {
      const int count = pass == 0 ? DECK_COUNT : CELL_COUNT;
      for (int i = 0; i < count; ++i) {
        CardHolder* from = pass == 0 ? static_cast<CardHolder*>(deck(i)) : cell(i);
        Card* top = from->tail();
        if (!top) continue;
        CardHolder* to = pile(int(top->suit) - 1);
        if (!card::is_suited(top->suit) || !to->can_accept_cards({top})) continue;
        // The card slides while still a child of its source, raised above the others; it joins the
        // pile only after the slide, with its z-index restored.
        top->set_z_index(50);
        play_card_sound();
        engine::Ref<engine::Tween> tween = _sequence_tween();
        slide_card(*tween, top, to->get_global_position(), tween_duration * 0.5);
        co_await tween->finished;
        top->set_z_index(0);
        to->accept_cards({top});
        from->sort_cards();
        auto move = std::make_unique<SolitaireDragMove>();
        move->cards = {top};
        move->from = from;
        move->to = to;
        // Recorded singly, so each undo brings back one automatic card.
        co_await _record_async(std::move(move));
        moved = true;
      }
    }
    if (!moved) break;
  }
}

void FCSBoard::_end_test() {
  _end_with(freecell::check_state(table()));
}

// Refused while locked, so no move is popped in the middle of a slide or another undo.
void FCSBoard::undo() {
  if (is_locked() || !can_undo()) return;
  _undo_async(pop_move()).detach();
}

engine::Task<> FCSBoard::_undo_async(std::unique_ptr<SolitaireMove> move) {
  Lock lock(this);
  clear_hint();
  if (auto* drag = dynamic_cast<SolitaireDragMove*>(move.get())) {
    // The spacing matches the layout returned to: cards fan out by SEPARATION in a column and lie
    // flat in a cell.
    const bool column = dynamic_cast<FCSDeck*>(drag->from) != nullptr;
    co_await _slide_back_async(drag->cards, drag->from, column ? FCSDeck::SEPARATION : 0);
    if (drag->to) drag->to->sort_cards_deferred();
  }
  // Undo costs a point of its own and does not refund the move's, so a move and its undo take two.
  set_score(get_score() - 1);
}

void FCSBoard::show_hint() {
  const freecell::Hint h = freecell::find_hint(table());
  if (CardHolder* from = h ? _holder_of(h.from) : nullptr) {
    // The hinted run is the last h.count cards of the holder: for 7 cards and a count of 2,
    // indexes 5 and 6.
    const std::vector<Card*> cards = from->get_cards();
    highlight_cards({cards.end() - h.count, cards.end()});
    return;
  }
  if (ToastManager* toasts = ToastManager::instance()) toasts->make_toast("无可用提示");
}

}  // namespace app
