#pragma once
// Dragging and tapping cards on a solitaire table (the three games' draggers derive from it). A
// press lifts the run the board allows, the run follows the pointer, and the release of the
// pressed card ends the drag: at exactly the press position it is a tap (the board's best move),
// anywhere else a drop on the target that the run overlaps most.
#include <optional>
#include <vector>

#include "engine/core/node.h"
#include "engine/util/tween.h"
#include "game/card/solitaire_board.h"
#include "game/card/solitaire_rules.h"

namespace app {

class SolitaireDragger : public engine::Node {
 public:
  explicit SolitaireDragger(std::string name = "Dragger");

  // --- exported ---
  float tween_scale = 1.25f;
  double tween_time = 0.2;

  // --- references ---
  SolitaireBoard* board = nullptr;

  // Listens to the presses of a holder's cards (the columns, a waste, free cells).
  void watch(CardHolder* holder);
  // Every column and cell of the board.
  void watch_board();

  bool is_dragging() const { return !_run.empty(); }
  // Puts a lifted run back where it came from (the game pauses, stops or restarts).
  void cancel_drag();
  const std::vector<Card*>& get_run() const { return _run; }
  CardHolder* get_source() const { return _source; }

  // The holder the run would drop on, by overlap of its first card's face: the best column, then
  // the best foundation, then the best cell, a later one only with a strictly larger area.
  CardHolder* find_target(const std::vector<Card*>& run, const CardHolder* source) const;

  void _input(engine::InputEvent& event) override;
  void _process(double delta) override;

 private:
  void _on_pressed(Card* card, CardHolder* holder);
  void _on_released(Card* card);
  void _scale_run(const std::vector<Card*>& cards, float scale, engine::EaseType ease);
  solitaire::Pick _best(const std::vector<CardHolder*>& row, float spacing,
                        const engine::Rect2& face, const CardHolder* source) const;

  std::vector<Card*> _run;
  std::vector<engine::Vector2> _offsets;
  CardHolder* _source = nullptr;
  engine::Vector2 _pointer;
  engine::Vector2 _press_at;
  engine::Ref<engine::Tween> _scale_tween;
};

}  // namespace app
