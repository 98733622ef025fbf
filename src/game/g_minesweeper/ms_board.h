#pragma once
// The Minesweeper playing field: a grid 13 cells wide, each cell an MsTile under an MsButton
// cover, in two layers ("Tiles" below, "Covers" above) laid over each other cell for cell. The
// rules are MsField's; this control builds the cells, animates openings layer by layer, chords
// and flags, and reports the end. Everything a game starts (the cover build, openings, chords,
// a revive) runs in a scope of the board's that the next initialisation cancels, so nothing of
// an old game wakes on freed covers.
#include <vector>

#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "engine/render/gradient.h"
#include "engine/ui/control.h"
#include "game/g_minesweeper/ms_rules.h"
#include "global/services/palettes/palette_receiver.h"

namespace app {

class MsButton;
class MsTile;

class MsBoard : public engine::Control, public PaletteReceiver {
 public:
  static constexpr int MINE_VALUE = MsField::MINE_VALUE;
  static constexpr int COL_COUNT = MsField::COL_COUNT;
  static constexpr float SPACING = 4;
  static constexpr float PITCH = 48 + SPACING;
  static constexpr float WIDTH = COL_COUNT * PITCH - SPACING;

  MsBoard();
  ~MsBoard() override;

  // --- exported ---
  double propagate_timestep = 0.04;
  int propagate_pop_interval = 2;
  // Fills the tiles with random values and builds no covers, to judge the colour ramp.
  bool test_color = false;
  // The colour ramp of the tiles (the game's).
  engine::Ref<engine::Gradient> gradient;

  engine::Signal<> flagged;
  engine::Signal<> lost;
  engine::Signal<> won;

  // Throws the old game away and builds a new one; returns when every cover stands, with input
  // enabled.
  engine::Task<> initialize_async(int row_count, int mine_count);
  // After a loss on a mine: covers it again and lets play go on. After a loss by time only the
  // input comes back.
  engine::Task<> revive_async();
  // The game ended from outside (its time ran out): input stays locked and a running opening
  // finishes its layers without reporting.
  void end_game();

  int row_count() const { return _field.row_count(); }
  int col_count() const { return COL_COUNT; }
  int mine_count() const { return _field.mine_count(); }
  int remaining_flag_count() const { return _field.remaining_flag_count(); }
  const MsField& field() const { return _field; }
  bool is_input_locked() const { return _locked; }
  MsButton* get_cover(int row, int col) const;
  MsTile* get_tile(int row, int col) const;
  float board_height() const;

  // The mine source: its own until it is given the game's stream of the app random source
  // (which must outlive the board).
  void set_random(engine::Random* random) { _random = random ? random : &_own_random; }

  void apply_palette(const engine::Ref<Palette>& palette) override;

 private:
  static engine::Task<> _build_flow(engine::TaskScope& scope, MsBoard* self);
  static engine::Task<> _press_flow(engine::TaskScope& scope, MsBoard* self, int cell,
                                    bool chained);
  static engine::Task<> _revive_flow(engine::TaskScope& scope, MsBoard* self);
  static engine::Task<> _chord_flow(engine::TaskScope& scope, MsBoard* self,
                                    MsField::Neighbours cells);
  engine::Task<> _wait(double seconds);
  void _on_cover_pressed(MsButton* cover);
  void _on_cover_flagged(MsButton* cover, bool flag);
  void _on_tile_pressed(int cell);
  void _set_locked(bool locked);
  void _unlock_if_playing();
  bool _check_won();
  void _sync_tiles();
  void _clear_cells();

  MsField _field;
  engine::Control* _tile_layer = nullptr;
  engine::Control* _cover_layer = nullptr;
  std::vector<MsButton*> _covers;
  std::vector<MsTile*> _tiles;
  engine::Random _own_random;
  engine::Random* _random = &_own_random;
  bool _locked = true;
  // Won, lost or ended by time: nothing unlocks or reports until a revive or a new game.
  bool _finished = false;
  // Declared last: destroyed first, while the cells its flows touch still exist.
  engine::TaskScope _scope;
};

}  // namespace app
