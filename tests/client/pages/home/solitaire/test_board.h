#pragma once
// A small solitaire on the shared frame, for the frame's tests only (it ships nowhere): two
// columns and one spades foundation. The deal is 3♠ under A♠ in the first column and a face-down
// K♥ under 2♠ in the second; moving A♠, 2♠ and 3♠ up wins. Columns take a card one rank lower of
// the other colour (or anything when empty); every move and undo costs a point; the card under a
// moved run turns up, and its undo turns it back down.
#include <memory>
#include <string>
#include <vector>

#include "client/pages/home/solitaire/solitaire_page.h"
#include "game/card/solitaire_board.h"
#include "game/card/solitaire_deck.h"
#include "game/card/solitaire_game.h"
#include "game/card/solitaire_pile.h"
#include "game/card/solitaire_snapshot.h"
#include "global/services/save_game_serializer.h"

namespace app::solitaire_test {

class TestSnapshot : public SolitaireSnapshot {
 public:
  std::vector<std::vector<int>> columns{{}, {}};
  std::vector<int> foundation;
};

// The header, then one line per column and the foundation line.
class TestSerializer : public SaveGameSerializer {
 public:
  void serialize(engine::FileAccess& file, const engine::Variant& data) override;
  engine::Ref<engine::RefCounted> deserialize(engine::FileAccess& file) override;
};

class TestDeck : public SolitaireDeck {
 public:
  using SolitaireDeck::SolitaireDeck;
  bool can_accept_cards(const std::vector<Card*>& cards) const override;
};

class TestBoard : public SolitaireBoard {
 public:
  static constexpr float DECK_Y = 220;

  TestBoard();

  TestDeck* deck(int i) const { return static_cast<TestDeck*>(decks[size_t(i)]); }
  SolitairePile* pile() const { return static_cast<SolitairePile*>(foundations[0]); }

  void reset(const engine::Ref<Difficulty>& difficulty) override;
  bool load(const engine::Ref<engine::RefCounted>& snapshot) override;
  engine::Ref<engine::RefCounted> create_snapshot() const override;
  void undo() override;
  void show_hint() override;
  void drop(const std::vector<Card*>& cards, CardHolder* from, CardHolder* to) override;
  void tap(Card* card, CardHolder* from) override;

  // Ends the game as a loss.
  void give_up() { lost.emit(get_score()); }
  int drops_refused = 0;

 private:
  void _fill(const std::vector<std::vector<int>>& columns, const std::vector<int>& foundation);
  void _move(const std::vector<Card*>& cards, CardHolder* from, CardHolder* to);
  engine::Task<> _undo_async(std::unique_ptr<SolitaireDragMove> move);
};

class TestSolitairePage : public SolitairePage {
 public:
  static constexpr const char* PATH = "client/pages/home/g_solitaire_test/g_solitaire_test_page";
  static constexpr const char* PAGE = "/home/g_solitaire_test";
  static constexpr const char* GAME_NAME = "g_solitaire_test";
  TestSolitairePage();
  TestBoard* board() const { return static_cast<TestBoard*>(_board); }
};

// Registers the page under PATH (test builds only).
void register_test_page();

}  // namespace app::solitaire_test
