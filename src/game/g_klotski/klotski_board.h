#pragma once
// The Klotski board node: its children are the tiles. The rules (KlotskiRules) decide every
// slide at the press; the board then animates the run as one chained tween, the tile next to the
// gap first, and counts the step when that press's tween has ended. A later press that moves a
// tile still under an earlier tween takes the tile over from where it stands, so every tile comes
// to rest on its cell. reset and load end every run and the pending `solved` of the board before.
#include <cstdint>
#include <vector>

#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "engine/render/texture.h"
#include "engine/scene2d/node_2d.h"
#include "engine/util/tween.h"
#include "game/g_klotski/klotski_rules.h"

namespace app {

class KlotskiTile;

class KlotskiBoard : public engine::Node2D {
 public:
  static constexpr int FONT_SIZES[] = {64, 58, 50, 42, 36, 32, 28};
  static constexpr int SEPARATIONS[] = {8, 7, 6, 5, 4, 3, 2};

  KlotskiBoard();
  ~KlotskiBoard() override;

  // --- exported tuning ---
  float width_ratio = 0.8f;
  double tween_time = 0.2;
  // The width the board is a ratio of; the page sets its own.
  float viewport_width = 720;

  int grid_size() const { return _grid.size; }
  float board_size() const { return _board_size; }
  int separation() const { return _separation; }
  float tile_size() const { return _tile_size; }
  int steps() const { return _steps; }
  bool is_solved() const { return _grid.solved(); }
  const KlotskiRules::Grid& grid() const { return _grid; }

  void reset(int grid_size, const engine::Ref<engine::Texture>& texture);
  void load(const KlotskiRules::Grid& grid, int steps, const engine::Ref<engine::Texture>& texture);
  KlotskiRules::Rows create_snapshot() const { return _grid.rows(); }
  // A press of the tile standing on the cell (what a tile's button does).
  void press(int cell);

  KlotskiTile* tile_at(int cell) const;
  engine::Vector2 cell_position(int cell) const;
  // Tweens under way.
  int running_runs() const { return _running; }

  void set_random(engine::Random* random) { _random = random ? random : &_own_random; }

  engine::Signal<int> steps_updated;
  engine::Signal<> solved;

 private:
  void _set_steps(int steps);
  void _clear(int grid_size);
  void _layout();
  KlotskiTile* _add_tile(int index, int cell, const engine::Ref<engine::Texture>& texture);
  engine::Rect2 _piece(const engine::Texture& texture, int index) const;
  static engine::Task<> _run(engine::TaskScope& scope, KlotskiBoard* board,
                             engine::Ref<engine::Tween> tween, uint64_t run);
  static engine::Task<> _solved_later(engine::TaskScope& scope, KlotskiBoard* board);

  KlotskiRules::Grid _grid;
  std::vector<KlotskiTile*> _tiles;  // by cell
  float _board_size = 0;
  int _separation = 0;
  float _tile_size = 0;
  int _steps = 0;
  int _running = 0;
  uint64_t _next_run = 0;
  std::vector<engine::Ref<engine::Tween>> _tweens;
  engine::TaskScope _scope;
  engine::Random _own_random;
  engine::Random* _random = &_own_random;
};

}  // namespace app
