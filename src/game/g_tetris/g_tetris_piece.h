#pragma once
// The nodes of the well: TetrisTile (one rounded, tinted square of a piece, later of the well),
// TetrisCell (one background square) and TetrisPiece (the falling piece: its pivot is the node's
// position, its quarter turns the node's rotation, its four tiles its children in shape order).
#include <array>
#include <string>

#include "engine/render/canvas.h"
#include "engine/render/style_box.h"
#include "engine/scene2d/node_2d.h"
#include "game/g_tetris/g_tetris_rules.h"

namespace app {

class TetrisTile : public engine::Node2D {
 public:
  static constexpr const char* PATH = "game/g_tetris/g_tetris_tile";
  static constexpr double ANIM_TIME = 0.1;
  static constexpr float SIZE = TetrisRules::CELL_SIZE;

  explicit TetrisTile(std::string name = "TetrisTile");

  int type = TetrisRules::O;
  // Drawn as an outline (the ghost) instead of filled.
  bool outline = false;

  // The tile's cell once it belongs to the board (its position rounded to cells).
  TetrisRules::Cell grid_position() const;
  int row() const { return grid_position().row; }
  int col() const { return grid_position().col; }
  void set_color(engine::Color color) { set_self_modulate(color); }

  // Shrinks to nothing and fades out over ANIM_TIME, then frees itself.
  void pop();

  void _draw(engine::Canvas& canvas) override;
};

class TetrisCell : public engine::Node2D {
 public:
  static constexpr const char* PATH = "game/g_tetris/g_tetris_cell";
  static constexpr float SIZE = TetrisRules::CELL_SIZE;
  static constexpr float MODULATE_FACTOR = 0.1f;

  explicit TetrisCell(std::string name = "TetrisCell") : Node2D(std::move(name)) {}

  void _draw(engine::Canvas& canvas) override;
};

class TetrisPiece : public engine::Node2D {
 public:
  explicit TetrisPiece(int type, std::string name = "TetrisPiece");

  const TetrisRules::Piece& state() const { return _state; }
  int type() const { return _state.type; }
  // Moves and turns the node to the state.
  void set_state(const TetrisRules::Piece& state);
  TetrisRules::Cells tile_positions() const { return TetrisRules::cells(_state); }
  // The lowest row of its tiles.
  int skirt_row() const;

  std::array<TetrisTile*, TetrisRules::TILE_COUNT> tiles{};

 private:
  TetrisRules::Piece _state;
};

}  // namespace app
