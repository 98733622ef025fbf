#pragma once
// The Klondike table: seven columns, four foundations and the stock with its waste, the 52 cards
// made at the first deal or load of the page visit and reused by every later one. It deals with
// the balanced shuffle, draws one to three cards by difficulty, records every move for undo at
// one point each, turns up uncovered column tops, proposes moves for taps and hints, and checks
// for a win or a loss once at the end of each frame with moves.
#include <array>
#include <memory>
#include <vector>

#include "client/pages/home/g_klondike_solitaire/ks_snapshot.h"
#include "engine/util/random.h"
#include "game/card/solitaire_board.h"
#include "game/g_klondike_solitaire/ks_deck.h"
#include "game/g_klondike_solitaire/ks_pile.h"
#include "game/g_klondike_solitaire/ks_rules.h"
#include "game/g_klondike_solitaire/ks_stock.h"

namespace app {

// A draw from the stock (0 → 1) or the waste turned over (1 → 0); the cards in the order taken.
class KSDealMove : public SolitaireMove {
 public:
  int from = 0;
  int to = 1;
  std::vector<Card*> cards;
};

class KSBoard : public SolitaireBoard {
 public:
  static constexpr float TOP_Y = 0;
  static constexpr float DECK_Y = 180;
  static constexpr float FIRST_X = 4;
  static constexpr std::array<int, 3> TURN_COUNT{1, 2, 3};

  KSBoard();
  ~KSBoard() override;

  KSDeck* deck(int i) const { return static_cast<KSDeck*>(decks[size_t(i)]); }
  KSPile* pile(int i) const { return static_cast<KSPile*>(foundations[size_t(i)]); }
  KSStock* stock() const { return _stock; }
  // The card of value 1 to 52 (null before the first deal or load).
  Card* card_of(int value) const;

  // The generator of the next deal (the game's stream of the app random source by default).
  std::function<uint64_t()> next_random;

  void reset(const engine::Ref<Difficulty>& difficulty) override;
  bool load(const engine::Ref<engine::RefCounted>& snapshot) override;
  engine::Ref<engine::RefCounted> create_snapshot() const override;
  void undo() override;
  void show_hint() override;
  void drop(const std::vector<Card*>& cards, CardHolder* from, CardHolder* to) override;

  // The stock's press: a draw, or the waste turned over.
  void draw();
  // The table as the rules see it.
  klondike::Table table() const;

  engine::Signal<> undone;

 private:
  void _make_cards();
  void _take_all();
  // Records a move: one point, face-down column tops turned up, a check at the end of the frame.
  engine::Task<> _record_async(std::unique_ptr<SolitaireMove> move);
  // A run from a column or the waste.
  solitaire::Move _best_move(std::span<const card::CardId> run,
                             const CardHolder* from) const override;
  void _move_run(const std::vector<Card*>& cards, CardHolder* from, CardHolder* to) override;
  engine::Task<> _draw_async();
  engine::Task<> _undo_async(std::unique_ptr<SolitaireMove> move);
  engine::Task<> _wait_async(double seconds);
  void _end_test() override;
  int _turn_count() const;

  std::array<Card*, klondike::CARD_COUNT> _cards{};
  KSStock* _stock = nullptr;
  // Where cards that a load does not name wait, hidden.
  CardHolder* _off_table = nullptr;
};

}  // namespace app
