#pragma once
// The snake's body on the board: its units (SnakeUnit children, head first) follow the pure
// rules (SnakeRules), which decide every turn, step, growth and back-up. A plain step moves the
// tail's unit to the front rather than every unit, so a step costs the same at any length.
//
// Turns and steps finish at once; the reset, the back-up and the vanishing run their units'
// animations one after another, each unit with a "pop".
#include <deque>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "engine/scene2d/node_2d.h"
#include "engine/util/directions.h"
#include "game/g_snake/snake_rules.h"
#include "game/g_snake/snake_unit.h"
#include "global/services/palettes/palette_receiver.h"

namespace app {

class Snake : public engine::Node2D, public PaletteReceiver {
 public:
  using AdvanceOutcome = app::AdvanceOutcome;

  Snake();
  ~Snake() override;

  // --- exported ---
  int init_length = 5;
  // The pause between units appearing, and one unit's appearing animation.
  double spawn_step = 0.04;
  double unit_spawn_time = 0.2;
  // The same for vanishing.
  double pop_step = 0.04;
  double unit_pop_time = 0.2;
  // How many tail positions a revive may back up along.
  int history_capacity = 3;

  // Frees the units, then builds init_length of them from the centre leftward, facing right,
  // each appearing in turn.
  engine::Task<> reset_async();
  // One step along the head's facing.
  AdvanceOutcome advance();
  // A turn request: INVALID (nothing moves) along the head's facing or its reverse, otherwise
  // a turn and a step at once.
  AdvanceOutcome rotate(engine::Direction direction);
  // Backs up along the tail history, then every unit appears again in turn.
  engine::Task<> revive_async();
  // Every unit vanishes in turn, head first; the last one's animation is not awaited.
  engine::Task<> pop_async();
  // Lays the body out on the cells, head first, shown at once (tests, benchmarks); false, and
  // nothing changes, for cells that make no body (SnakeRules::assign).
  bool assign(const std::vector<SnakeRules::Cell>& cells);

  SnakeRules& rules() { return _rules; }
  const SnakeRules& rules() const { return _rules; }
  int unit_count() const { return int(_units.size()); }
  // Head first; null past the end.
  SnakeUnit* unit(int i) const { return i >= 0 && i < unit_count() ? _units[size_t(i)] : nullptr; }
  SnakeUnit* head() const { return unit(0); }
  SnakeUnit* tail() const { return unit(unit_count() - 1); }

  // Each "pop" of a unit appearing or vanishing.
  engine::Signal<const std::string&> sound_played;

  void apply_palette(const engine::Ref<Palette>& palette) override;

 private:
  SnakeUnit* _add_unit();
  void _place(SnakeUnit* unit, int index);
  void _sync_all();
  // Shows on the units what the rules just did.
  AdvanceOutcome _show(AdvanceOutcome outcome);
  void _pop_sound();
  engine::Task<> _wait(double seconds);
  engine::Task<> _spawn_all_async();

  SnakeRules _rules;
  std::deque<SnakeUnit*> _units;
  engine::Color _color = engine::colors::kWhite;
};

}  // namespace app
