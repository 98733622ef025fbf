#pragma once
// Base of the three solitaire boards: the board score with `score_updated`, the end signals, the
// move history for undo, the animation lock, the columns, foundations and cells the dragger
// measures, the undo slide, the hint mark and the tap (the run goes where the game's rules
// propose). Each game deals, checks and records its own moves.
//
// Board sequences (deals, automatic moves, undos, completed runs) are the board's own coroutines
// and tweens: end_sequences() (a new deal, a load, a restart) ends them all, so a sequence of one
// game never moves cards of the next. The board is pausable, so their waits pause with the game.
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "engine/ui/control.h"
#include "engine/util/tween.h"
#include "game/card/card_holder.h"
#include "game/card/solitaire_deck.h"
#include "game/card/solitaire_rules.h"
#include "game/mode.h"

namespace app {

class SolitaireMove {
 public:
  virtual ~SolitaireMove() = default;
};

// A drag of a run from one holder to another (the games add what they need).
class SolitaireDragMove : public SolitaireMove {
 public:
  std::vector<Card*> cards;  // in column order, the pressed card first
  CardHolder* from = nullptr;
  CardHolder* to = nullptr;
  bool from_flipped = false;  // the card beneath the run was face down before the move
  int score = 0;
};

// Adds to `tween` a slide of the card's global position to `to` (cubic easing out).
void slide_card(engine::Tween& tween, Card* card, engine::Vector2 to, double duration);

class SolitaireBoard : public engine::Control {
 public:
  static constexpr int64_t STARTING_SCORE = 500;

  explicit SolitaireBoard(std::string name);
  ~SolitaireBoard() override;

  // --- exported ---
  float card_scale = 0.5f;
  double tween_duration = 0.4;
  float deck_separation_x = 102;
  float pile_separation_x = 102;
  float cell_separation_x = 90;

  // --- references (filled by the game's board) ---
  std::vector<SolitaireDeck*> decks;
  std::vector<CardHolder*> foundations;
  std::vector<CardHolder*> cells;

  engine::Ref<Difficulty> difficulty = Difficulty::MODERATE;

  int64_t get_score() const { return _score; }
  void set_score(int64_t score);

  engine::Signal<int64_t> score_updated;
  engine::Signal<int64_t> completed;
  engine::Signal<int64_t> lost;
  // A deal or an undo that changes the table without changing the score (Spider): the page
  // refreshes and saves after it as after a score change.
  engine::Signal<> updated;

  // --- what the game node asks of every board ---
  virtual void reset(const engine::Ref<Difficulty>& difficulty) = 0;
  // False (and nothing changed) when the snapshot is not this game's.
  virtual bool load(const engine::Ref<engine::RefCounted>& snapshot) = 0;
  virtual engine::Ref<engine::RefCounted> create_snapshot() const = 0;
  bool can_undo() const { return !_history.empty(); }
  virtual void undo() = 0;
  virtual void show_hint() = 0;

  // --- what the dragger asks ---
  // The run a press on `card` in `from` lifts.
  virtual std::vector<Card*> get_lifted_cards(Card* card, CardHolder* from) const;
  // A drop of the run on `to` (null: no target): the game makes the move when it is legal.
  virtual void drop(const std::vector<Card*>& cards, CardHolder* from, CardHolder* to) {}
  // A tap while no sequence runs: the run the card lifts goes to get_best_move's holder, when
  // there is one.
  virtual void tap(Card* card, CardHolder* from);
  // The holder the game's rules send the run a tap on `card` in `from` lifts to (null for none).
  CardHolder* get_best_move(Card* card, CardHolder* from) const;
  // The column, foundation or cell of that index (null for NONE or out of range).
  CardHolder* holder_of(solitaire::TargetKind kind, int index) const;
  // Whether the card under `card` in `from` lies face down, so moving the run uncovers it.
  static bool covers_face_down(const CardHolder* from, const Card* card);
  bool is_locked() const { return _lock > 0; }
  // Runs the game's end test now (tests).
  void check_state_now() { _run_end_test(); }
  // The cards as the rules see them, in the same order.
  static std::vector<card::CardId> ids_of(const std::vector<Card*>& cards);

  // --- history ---
  void push_move(std::unique_ptr<SolitaireMove> move);
  std::unique_ptr<SolitaireMove> pop_move();
  void clear_history();
  int get_history_size() const { return int(_history.size()); }

  // Ends every running sequence and its tweens, and lifts the lock.
  void end_sequences();

  // The hint: highlights these cards (clearing any earlier hint).
  void highlight_cards(const std::vector<Card*>& cards);
  void clear_hint();
  const std::vector<engine::Weak<Card>>& get_hinted() const { return _hinted; }

 protected:
  // Holds the lock for as long as it lives (a sequence's scope guard).
  class Lock {
   public:
    explicit Lock(SolitaireBoard* board);
    ~Lock();
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

   private:
    engine::Weak<SolitaireBoard> _board;
  };
  // A tween that end_sequences() kills.
  engine::Ref<engine::Tween> _sequence_tween();
  // The undo of a drag: the cards are raised and slide together (cubic out, tween_duration) to
  // `source`'s next tail position, the i-th a further i × `fan_out` lower; then they go back to
  // the source, which lays itself out.
  engine::Task<> _slide_back_async(std::vector<Card*> cards, CardHolder* source, float fan_out);
  // The end test at the end of the frame, once however often asked (at once outside a tree).
  void _queue_end_test();
  // The game's end test: sends `completed` or `lost` when the game is over.
  virtual void _end_test() {}
  // Sends `completed` for a won table and `lost` for a lost one, with the score.
  void _end_with(solitaire::State state);
  // The rules' best move for a run (bottom first) lifted from `from`; none by default.
  virtual solitaire::Move _best_move(std::span<const card::CardId> run,
                                     const CardHolder* from) const {
    return {};
  }
  // Moves `cards` from `from` to `to` (a tap's or a legal drop's) and records it.
  virtual void _move_run(const std::vector<Card*>& cards, CardHolder* from, CardHolder* to) {}
  // Klondike's and FreeCell's 52 cards, spades, hearts, clubs, diamonds from the ace, made into
  // `holder`: large faces, named like the preview's cards (SPADES_QUEEN), black suits in the
  // palette's third colour and red ones in its first.
  static std::array<Card*, 52> _make_suited_cards(CardHolder* holder, float scale);

 private:
  int64_t _score = STARTING_SCORE;
  int _lock = 0;
  bool _end_test_pending = false;
  std::vector<std::unique_ptr<SolitaireMove>> _history;
  std::vector<engine::Ref<engine::Tween>> _tweens;
  std::vector<engine::Weak<Card>> _hinted;

  void _run_end_test();
};

}  // namespace app
