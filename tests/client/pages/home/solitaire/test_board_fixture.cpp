/*
 * Deals, plays, saves and undoes the two-column test solitaire, and builds the page that hosts it.
 * Drops and taps test the target first and then share one move routine, which records the move,
 * charges a point and reports the win. Undo pops that record and slides the cards back under a
 * lock. A new deal and a loaded game both end running sequences, clear the history and the hint,
 * and refill the holders from signed card values.
 */
#include "client/pages/home/solitaire/test_board.h"

#include "engine/core/log.h"
#include "global/scene_registry.h"
#include "global/services/sfx/sfx_library.h"
#include "global/services/sfx/sfx_manager.h"
#include "global/services/toast_manager.h"

namespace app::solitaire_test {

namespace {

// `lower` is the card already lying in the column and `upper` the one placed on it. A red 2 fits
// on 3♠ (3 == 2 + 1, other colour); 2♠ on K♥ does not, as 13 is not 3.
bool klondike_pair(const card::CardId& lower, const card::CardId& upper) {
  return lower.face_up && upper.face_up && card::has_face(lower.rank) &&
         int(lower.rank) == int(upper.rank) + 1 && solitaire::other_colour(lower.suit, upper.suit);
}

}  // namespace

// Data of another type writes nothing. An empty column still gets its line break, so the lines
// keep the fixed order that deserialize reads them in.
void TestSerializer::serialize(engine::FileAccess& file, const engine::Variant& data) {
  auto snapshot = data.as_object<TestSnapshot>();
  if (!snapshot) return;
  std::string text = snapshot->header.to_text();
  for (const auto& column : snapshot->columns) text += join_values(column) + '\n';
  text += join_values(snapshot->foundation) + '\n';
  file.store_string(text);
}

engine::Ref<engine::RefCounted> TestSerializer::deserialize(engine::FileAccess& file) {
  _error.clear();
  SaveReader reader(file);
  auto snapshot = engine::make_ref<TestSnapshot>();
  snapshot->header = SolitaireSaveHeader::read(reader);
  for (auto& column : snapshot->columns)
    for (int64_t v : reader.int_csv(-1, -54, 54)) column.push_back(int(v));
  for (int64_t v : reader.int_csv(-1, -54, 54)) snapshot->foundation.push_back(int(v));
  // The reader is asked once, after the last line, so a bad value anywhere drops the whole
  // snapshot rather than returning a part of it.
  if (!reader.ok()) {
    _error = reader.error();
    return nullptr;
  }
  return snapshot;
}

// Only the first card of the run has to fit the column's tail; the run's inner order is not looked
// at here.
bool TestDeck::can_accept_cards(const std::vector<Card*>& cards) const {
  if (cards.empty()) return false;
  const Card* top = tail();
  if (!top) return true;
  return klondike_pair(card::from_value(top->value()), card::from_value(cards.front()->value()));
}

TestBoard::TestBoard() : SolitaireBoard("TestBoard") {
  card_scale = 0.5f;
  auto* pile = add_new_child<SolitairePile>("Pile");
  pile->suit = card::Suit::SPADES;
  pile->card_scale = card_scale;
  pile->set_position({40, 0});
  foundations.push_back(pile);
  for (int i = 0; i < 2; ++i) {
    auto* d = add_new_child<TestDeck>("Deck" + std::to_string(i));
    d->card_scale = card_scale;
    d->separation = 48;
    d->placeholder_size = Card::DEFAULT_SIZE * card_scale;
    d->pair_rule = klondike_pair;
    d->set_position({40 + float(i) * deck_separation_x, DECK_Y});
    decks.push_back(d);
  }
  // A score update drops the hint, so _move and _undo_async, which both set the score, need no
  // clear_hint of their own.
  score_updated.connect(this, [this](int64_t) { clear_hint(); });
}

// Values run from the bottom card up, so {3, 1} leaves A♠ as the tail. Columns beyond the board's
// decks are ignored.
void TestBoard::_fill(const std::vector<std::vector<int>>& columns,
                      const std::vector<int>& foundation) {
  pile()->clear_cards();
  for (SolitaireDeck* d : decks) d->clear_cards();
  auto add = [&](CardHolder* holder, int v) {
    auto c = Card::from_value(v);
    c->large = true;
    // Named like the preview's cards, so scenarios can pick them.
    c->set_name(std::string(card::suit_name(c->suit)) + "_" + card::rank_name(c->rank));
    // Black suits in the palette's third colour, red ones in its first.
    if (card::is_suited(c->suit)) {
      c->color_override_from = int(c->suit) - 1;
      c->color_override_to = c->suit == card::Suit::SPADES || c->suit == card::Suit::CLUBS ? 2 : 0;
    }
    holder->add_card(std::move(c));
  };
  for (size_t i = 0; i < columns.size() && i < decks.size(); ++i)
    for (int v : columns[i]) add(decks[i], v);
  for (int v : foundation) add(pile(), v);
  for (SolitaireDeck* d : decks) d->sort_cards();
  pile()->sort_cards();
}

void TestBoard::reset(const engine::Ref<Difficulty>& d) {
  end_sequences();
  difficulty = d;
  // Recorded moves hold plain pointers to cards and holders, so they go before _fill clears the
  // cards.
  clear_history();
  clear_hint();
  _fill({{3, 1}, {-26, 2}}, {});
  set_score(STARTING_SCORE);
}

// The type is checked before anything is touched, so a null or foreign snapshot leaves the current
// game as it was.
bool TestBoard::load(const engine::Ref<engine::RefCounted>& snapshot) {
  auto s = std::dynamic_pointer_cast<TestSnapshot>(snapshot);
  if (!s) return false;
  end_sequences();
  clear_history();
  clear_hint();
  _fill(s->columns, s->foundation);
  set_score(s->header.score);
  return true;
}

engine::Ref<engine::RefCounted> TestBoard::create_snapshot() const {
  auto s = engine::make_ref<TestSnapshot>();
  s->columns = {deck(0)->get_card_values(), deck(1)->get_card_values()};
  s->foundation = pile()->get_card_values();
  return s;
}

void TestBoard::_move(const std::vector<Card*>& cards, CardHolder* from, CardHolder* to) {
  auto move = std::make_unique<SolitaireDragMove>();
  move->cards = cards;
  move->from = from;
  move->to = to;
  if (!to->accept_cards(cards)) return;
  if (SfxManager* sfx = SfxManager::instance()) sfx->play(SfxLibrary::CARD);
  // accept_cards has already taken the run, so the tail is now the card that lay beneath it. After
  // 2♠ leaves the second column that is K♥, face down; the flag lets undo turn it back.
  if (Card* under = from->tail(); under && !under->is_face_up) {
    move->from_flipped = true;
    under->flip_async().detach();
  }
  push_move(std::move(move));
  from->sort_cards();
  set_score(get_score() - 1);
  // The point is charged first, so the score sent with the win includes the last move.
  if (pile()->get_card_count() == 3) completed.emit(get_score());
}

void TestBoard::drop(const std::vector<Card*>& cards, CardHolder* from, CardHolder* to) {
  if (!to || to == from || !to->can_accept_cards(cards)) {
    ++drops_refused;
    return;
  }
  _move(cards, from, to);
}

// Only the holder's last card can go up. A tap that does nothing is not counted in drops_refused.
void TestBoard::tap(Card* card, CardHolder* from) {
  if (from && from->tail() == card && pile()->can_accept_cards({card})) _move({card}, from, pile());
}

void TestBoard::undo() {
  if (is_locked() || !can_undo()) return;
  std::unique_ptr<SolitaireMove> move = pop_move();
  auto drag = std::unique_ptr<SolitaireDragMove>(dynamic_cast<SolitaireDragMove*>(move.release()));
  if (!drag) return;
  _undo_async(std::move(drag)).detach();
}

engine::Task<> TestBoard::_undo_async(std::unique_ptr<SolitaireDragMove> move) {
  Lock lock(this);
  // The turn back comes before the slide, while the uncovered card is still the tail. The
  // coroutine owns the move and holds the lock across the wait, so undo refuses a second call
  // meanwhile.
  if (move->from_flipped)
    if (Card* under = move->from->tail(); under && under->is_face_up) under->flip();
  auto* deck = dynamic_cast<SolitaireDeck*>(move->from);
  co_await _slide_back_async(move->cards, move->from, deck ? deck->separation : 0);
  set_score(get_score() - 1);
}

// Only moves to the foundation are hinted, first column first: A♠ after the deal, then 2♠.
void TestBoard::show_hint() {
  for (SolitaireDeck* d : decks) {
    Card* top = d->tail();
    if (top && pile()->can_accept_cards({top})) {
      highlight_cards({top});
      return;
    }
  }
  if (ToastManager* toasts = ToastManager::instance()) toasts->make_toast("无可用提示");
}

TestSolitairePage::TestSolitairePage() : SolitairePage("TestSolitairePage", PATH) {
  game_info = engine::make_ref<GameInfo>();
  game_info->set_name(GAME_NAME);
  game_info->title = ":SOLITAIRE";
  auto game = std::make_unique<SolitaireGame>("TestSolitaireGame");
  game->tables = {{180, 270, 360}, {540, 810, 1080}, 100, 5, 5};
  auto config = std::make_unique<SolitaireConfigOverlay>();
  config->title = ":SOLITAIRE";
  // TestSolitairePage::board() casts without a check, so the board passed here has to be a
  // TestBoard.
  _build_frame(std::move(game), std::make_unique<TestBoard>(), std::make_unique<TestSerializer>(),
               std::move(config), std::make_unique<SolitaireEndGameOverlay>());
}

void register_test_page() {
  SceneRegistry::register_scene(TestSolitairePage::PATH, [] {
    return std::unique_ptr<engine::Node>(new TestSolitairePage());
  });
}

}  // namespace app::solitaire_test
