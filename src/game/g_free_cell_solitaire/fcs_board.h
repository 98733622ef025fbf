#pragma once
// The FreeCell table: eight columns, four free cells and four foundations, the 52 cards made at
// the first deal or load of the page visit and reused by every later one. It deals each column
// into the difficulty's order band, records every move for undo at one point each, sends every
// card that fits up to its foundation after each move (each one a move of its own), proposes
// moves for taps and hints, and checks for a win or a loss once at the end of each frame with
// moves.
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "client/pages/home/g_free_cell_solitaire/fcs_snapshot.h"
#include "game/card/solitaire_board.h"
#include "game/g_free_cell_solitaire/fcs_cell.h"
#include "game/g_free_cell_solitaire/fcs_deck.h"
#include "game/g_free_cell_solitaire/fcs_pile.h"
#include "game/g_free_cell_solitaire/fcs_rules.h"

namespace app {

class FCSBoard : public SolitaireBoard {
 public:
  static constexpr float CARD_SCALE = 0.4f;
  static constexpr float SEPARATION_X = 90;
  static constexpr float TOP_Y = 0;
  static constexpr float DECK_Y = 150;
  static constexpr float FIRST_X = 5;

  FCSBoard();
  ~FCSBoard() override;

  FCSDeck* deck(int i) const { return static_cast<FCSDeck*>(decks[size_t(i)]); }
  FCSPile* pile(int i) const { return static_cast<FCSPile*>(foundations[size_t(i)]); }
  FCSCell* cell(int i) const { return static_cast<FCSCell*>(cells[size_t(i)]); }
  // The card of value 1 to 52 (null before the first deal or load).
  Card* card_of(int value) const;

  // The generator of the next deal (the game's stream of the app random source by default).
  std::function<uint64_t()> next_random;
  // What the last deal took (reshuffles per column, redeals).
  const freecell::DealStats& get_deal_stats() const { return _deal_stats; }

  void reset(const engine::Ref<Difficulty>& difficulty) override;
  bool load(const engine::Ref<engine::RefCounted>& snapshot) override;
  engine::Ref<engine::RefCounted> create_snapshot() const override;
  void undo() override;
  void show_hint() override;
  void drop(const std::vector<Card*>& cards, CardHolder* from, CardHolder* to) override;

  // The table as the rules see it.
  freecell::Table table() const;
  int empty_deck_count() const;
  int empty_cell_count() const;
  // Whether the column takes the run, counted with the run still in its source.
  bool column_accepts(const FCSDeck* column, const std::vector<Card*>& cards) const;

 private:
  void _make_cards();
  void _take_all();
  freecell::Source _source_of(const CardHolder* holder) const;
  CardHolder* _holder_of(const freecell::Source& source) const;
  // A run from a column or a cell.
  solitaire::Move _best_move(std::span<const card::CardId> run,
                             const CardHolder* from) const override;
  void _move_run(const std::vector<Card*>& cards, CardHolder* from, CardHolder* to) override;
  // Records a move: one point, then the automatic moves (unless locked), then the end test.
  engine::Task<> _record_async(std::unique_ptr<SolitaireMove> move);
  engine::Task<> _auto_moves_async();
  engine::Task<> _undo_async(std::unique_ptr<SolitaireMove> move);
  void _end_test() override;

  std::array<Card*, freecell::CARD_COUNT> _cards{};
  CardHolder* _off_table = nullptr;
  freecell::DealStats _deal_stats;
};

}  // namespace app
