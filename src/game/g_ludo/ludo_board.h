#pragma once
// The Ludo board: the layout's cell markers and the 16 pieces over a background drawn once from
// the palette (the ring's cells in their seats' colours, the home corners, the runways, the
// shortcuts' lines, the safe zones marked when they are on). The position and every rule are
// LudoRules'; the board plays each worked-out move as hops, sounds and crashes, tells what
// happened through its signals and passes the turn after PLAYER_SWITCH_DELAY on a timer that
// runs also while the game is paused.
#include <array>
#include <vector>

#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "engine/ui/control.h"
#include "game/g_ludo/ludo_cell.h"
#include "game/g_ludo/ludo_piece.h"
#include "game/g_ludo/ludo_rules.h"
#include "game/g_ludo/ludo_snapshot.h"
#include "global/services/palettes/palette_receiver.h"

namespace app {

class LudoBoard : public engine::Control, public PaletteReceiver {
 public:
  static constexpr int NORMAL_JUMP = ludo::NORMAL_JUMP;
  static constexpr int SHORTCUT_JUMP = ludo::SHORTCUT_JUMP;
  static constexpr double PLAYER_SWITCH_DELAY = 0.5;

  explicit LudoBoard(const LudoLayout& layout = LudoLayout::shipped());
  ~LudoBoard() override;

  engine::Signal<LudoPiece*> piece_completed;
  engine::Signal<int> player_completed;
  engine::Signal<> game_completed;

  const LudoRules& rules() const { return _rules; }
  const LudoSettings& settings() const { return _rules.settings(); }
  int current_player() const { return _rules.current_player; }
  const std::vector<int>& completed_players() const { return _rules.completed_players; }
  // Piece j of seat `player` (1, 2, 4, 8).
  LudoPiece* piece(int player, int j) const;
  LudoPiece* piece_at(int index) const;
  const std::array<LudoPiece*, ludo::PIECE_COUNT>& pieces() const { return _pieces; }
  LudoCell* cell(int index) const;

  void reset(engine::Ref<LudoSettings> settings);
  // False (and a reset) when the snapshot does not fit the layout.
  bool reload(const LudoSnapshot& snapshot);
  engine::Ref<LudoSnapshot> create_snapshot() const;
  LudoCell* predict_move(LudoPiece* piece, int dice_value) const;
  engine::Task<> make_move_async(LudoPiece* piece, int dice_value, bool repeat);
  engine::Task<> surrender_move_async();
  // Drops every hop and pass under way.
  void stop();

  void apply_palette(const engine::Ref<Palette>& palette) override;
  void _draw(engine::Canvas& canvas) override;

 private:
  engine::Task<> _pass_turn_async();
  void _place_all();

  LudoRules _rules;
  std::vector<LudoCell*> _cells;
  std::array<LudoPiece*, ludo::PIECE_COUNT> _pieces{};
  std::array<engine::Color, 4> _seat_colors{};
  engine::Color _background;
  engine::Color _icon_color;
};

}  // namespace app
