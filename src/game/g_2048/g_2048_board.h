#pragma once
// The 2048 board node: the tiles, the score, the snapshot of the current position and the undo
// history. The rules come from G2048Rules; this node animates them. Cell (row, col) is centred at
// (-234 + 156 col, -234 + 156 row) from the board's centre (tiles of 140 with gaps of 16).
#include <array>
#include <cstdint>
#include <deque>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/task.h"
#include "engine/render/style_box.h"
#include "engine/scene2d/node_2d.h"
#include "engine/util/directions.h"
#include "game/g_2048/g_2048_rules.h"
#include "game/g_2048/g_2048_snapshot.h"
#include "global/services/palettes/palette_receiver.h"

namespace app {

class G2048Tile;

class G2048Board : public engine::Node2D, public PaletteReceiver {
 public:
  // Asks can_play about any of the four directions.
  static constexpr engine::Direction ALL = engine::Direction::NONE;
  static constexpr float TILE_SIZE = 140;
  static constexpr float GAP = 16;
  static constexpr float PITCH = TILE_SIZE + GAP;
  // The centre of cell (0, 0) on both axes.
  static constexpr float FIRST_CENTRE = -1.5f * PITCH;
  static constexpr float SIDE = G2048Rules::SIZE * TILE_SIZE + (G2048Rules::SIZE + 1) * GAP;

  G2048Board();
  ~G2048Board() override;

  // --- exported tuning ---------------------------------------------------------------------
  // Snapshots kept for undo; adding one more drops the oldest.
  int snapshot_capacity = 10;
  // Length of every tile animation, in seconds (0 while animation is turned off).
  double anim_time = 0.12;
  // The scale a merged tile jumps to before it grows back.
  float merge_zoom_scale = 0.8f;

  int64_t score() const { return _score; }
  // The snapshot of the current position; never null.
  const engine::Ref<G2048Snapshot>& snapshot() const { return _snapshot; }
  // Oldest first.
  const std::deque<engine::Ref<G2048Snapshot>>& history() const { return _history; }
  void clear_history() { _history.clear(); }

  // Removes every tile. With a snapshot, takes its score and places its tiles without animation;
  // without one, starts empty at score 0 and spawns one tile. The history is not touched.
  engine::Task<> reset_async(engine::Ref<G2048Snapshot> snapshot = nullptr);
  // Whether a move that way changes the board (ALL: any way).
  bool can_play(engine::Direction direction) const;
  // Plays one move and spawns a tile; nothing when the move changes nothing.
  engine::Task<> play_async(engine::Direction direction);
  bool can_undo() const { return !_history.empty(); }
  // Restores the last snapshot of the history; nothing when it is empty.
  engine::Task<> undo_async();

  // The spawn source: its own, seeded from the system at creation, until it is given the game's
  // stream of the app random source (which must outlive the board) or a seed of its own.
  void set_random(G2048Rules::Random* random) { _random = random ? random : &_own_random; }
  void set_seed(uint64_t seed) {
    _own_random.seed(seed);
    _random = &_own_random;
  }
  G2048Rules::Random& random() { return *_random; }

  // The tile standing on a cell, or null (merged tiles that are fading out are not counted).
  G2048Tile* get_tile(int cell) const;
  // Tiles on the board, the fading ones included.
  int get_tile_count() const;
  // The logical position, which runs ahead of the animation during a move.
  const G2048Rules::Indices& indices() const { return _indices; }
  // A move, an undo or a reset is animating.
  bool is_busy() const { return _busy; }
  static engine::Vector2 cell_position(int cell);

  // modulate_against of the palette's background colour, worn as the board's self-modulate.
  engine::Color get_tint() const { return get_self_modulate(); }
  void apply_palette(const engine::Ref<Palette>& palette) override;
  void _draw(engine::Canvas& canvas) override;

 private:
  G2048Tile* _add_tile(int cell, int index, float scale);
  void _free_tile(G2048Tile* tile);
  void _remove_all_tiles();
  // Spawns a tile 2 in a free cell and waits until it has grown; false when overtaken.
  engine::Task<bool> _spawn_async(uint64_t generation);
  void _push_history(const engine::Ref<G2048Snapshot>& snapshot);
  double _duration() const;

  std::array<G2048Tile*, G2048Rules::CELL_COUNT> _tiles{};
  std::vector<G2048Tile*> _leaving;  // merged tiles fading out
  G2048Rules::Indices _indices{};
  int64_t _score = 0;
  engine::Ref<G2048Snapshot> _snapshot;
  std::deque<engine::Ref<G2048Snapshot>> _history;
  G2048Rules::Random _own_random;
  G2048Rules::Random* _random = &_own_random;
  engine::Ref<Palette> _palette;
  // Bumped by every operation, so one overtaken by a later one stops touching the tiles.
  uint64_t _generation = 0;
  bool _busy = false;
  engine::Ref<engine::StyleBoxFlat> _panel_box;
  engine::Ref<engine::StyleBoxFlat> _slot_box;
};

}  // namespace app
