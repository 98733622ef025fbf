#pragma once
// The n × n grid of Schulte Table: the shuffled numbers on their cells, the order of taps with
// its points, and the clock since the last reset (it runs with the tree, so a pause stops it).
#include <vector>

#include "engine/core/signal.h"
#include "engine/ui/grid_container.h"
#include "engine/util/random.h"
#include "game/g_schulte_table/schulte_cell.h"
#include "game/g_schulte_table/schulte_rules.h"

namespace app {

class SchulteBoard : public engine::GridContainer {
 public:
  SchulteBoard();

  // Where the shuffle and the cells' looks draw from (the game's stream); unset, a fixed one.
  void set_random(engine::Random* random) { _random = random ? random : &_own_random; }

  // --- exported ---
  float cell_size = 96;
  int spacing = 8;

  engine::Signal<int> score_updated;
  engine::Signal<> solved;

  int grid_size = schulte::MIN_SIZE;
  double elapsed_time = 0;
  int score() const { return _order.score(); }
  int expected_next() const { return _order.expected_next(); }
  // Row by row.
  const std::vector<SchulteCell*>& cells() const { return _cells; }
  SchulteCell* cell_of(int value) const;

  // A new shuffled grid of size × size cells.
  void reset(int size);
  // Further taps change nothing (the game has ended).
  void end_game() { _ended = true; }

  void _process(double delta) override;

 private:
  void _on_pressed(SchulteCell* cell);

  engine::Random _own_random{1};
  engine::Random* _random = &_own_random;
  schulte::TapOrder _order;
  std::vector<SchulteCell*> _cells;
  bool _ended = true;
};

}  // namespace app
