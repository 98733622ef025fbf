#pragma once
// The Spider table: ten columns, the stock and eight piles for completed runs, 104 cards made
// anew at every deal and load (one, two or four suits by difficulty). A drop or a tap moves a run
// for one point; a column that then ends in ace to king of one suit sends the run to the next
// pile for 100 points and empties the history; the stock deals one card to every column for free.
// Deals, undos and completed runs are board sequences and hold the lock while they animate.
#include <functional>
#include <memory>
#include <vector>

#include "client/pages/home/g_spider_solitaire/ss_snapshot.h"
#include "game/card/solitaire_board.h"
#include "game/g_spider_solitaire/ss_deck.h"
#include "game/g_spider_solitaire/ss_rules.h"
#include "game/g_spider_solitaire/ss_stock.h"

namespace app {

// A deal from the stock (the ten cards are the columns' tops while it is the newest move).
class SSDealMove : public SolitaireMove {};

class SSBoard : public SolitaireBoard {
 public:
  static constexpr float CARD_SCALE = 0.32f;
  static constexpr float FIRST_X = 4;
  static constexpr float TOP_Y = 0;
  static constexpr float DECK_Y = 170;
  static constexpr float SEPARATION_X = 72;
  static constexpr double TWEEN_INTERVAL = 0.05;

  SSBoard();
  ~SSBoard() override;

  // --- exported ---
  double tween_interval = TWEEN_INTERVAL;

  SSDeck* deck(int i) const { return static_cast<SSDeck*>(decks[size_t(i)]); }
  SolitaireDeck* pile(int i) const { return _piles[size_t(i)]; }
  SSStock* stock() const { return _stock; }
  int get_next_pile() const { return _next_pile; }

  // The generator of the next deal (the game's stream of the app random source by default).
  std::function<uint64_t()> next_random;

  void reset(const engine::Ref<Difficulty>& difficulty) override;
  bool load(const engine::Ref<engine::RefCounted>& snapshot) override;
  engine::Ref<engine::RefCounted> create_snapshot() const override;
  void undo() override;
  void show_hint() override;
  void drop(const std::vector<Card*>& cards, CardHolder* from, CardHolder* to) override;
  void tap(Card* card, CardHolder* from) override;

  // The stock's press: ten cards, one to each column (refused while locked or with fewer left).
  void deal();
  spider::Table table() const;
  bool has_move() const { return spider::has_move(table()); }
  // The move a tap on this card makes (none: to is -1).
  spider::Move get_best_move(Card* card) const;

  engine::Signal<> card_dealt;
  engine::Signal<> undone;

 private:
  void _free_cards();
  // A new card of this value on `holder`, named <SUIT>_<RANK>_<copy>.
  Card* _make_card(int value, CardHolder* holder);
  int _column_of(const CardHolder* holder) const;
  void _move(const std::vector<Card*>& cards, SSDeck* from, SSDeck* to, bool from_flipped);
  void _on_cards_accepted(SSDeck* column);
  engine::Task<> _complete_async(SSDeck* column);
  engine::Task<> _deal_async();
  engine::Task<> _undo_async(std::unique_ptr<SolitaireMove> move);
  engine::Task<> _wait_async(double seconds);
  void _emit_updated(engine::Signal<>& signal);

  SSStock* _stock = nullptr;
  std::vector<SolitaireDeck*> _piles;
  std::array<int, 53> _copies{};
  int _next_pile = 0;
};

}  // namespace app
