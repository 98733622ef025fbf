#pragma once
// The Zuziver Erarev board: a grid of shelves three wide, stocked in rows of three from a queue,
// with drag and drop of front items, triples that pop and score with a rising combo, the loss
// check after every drop and a snapshot of the board after every drop that does not lose.
#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "engine/render/gradient.h"
#include "engine/ui/control.h"
#include "game/g_zuziver_erarev/sf_rules.h"
#include "game/g_zuziver_erarev/sf_shelf.h"
#include "game/g_zuziver_erarev/sf_snapshot.h"
#include "game/mode.h"
#include "global/services/palettes/palette_receiver.h"

namespace app {

class SfBoard : public engine::Control, public PaletteReceiver {
 public:
  static constexpr int COL_COUNT = SfRules::COL_COUNT;
  static constexpr float GAP = 12;

  SfBoard();
  ~SfBoard() override;

  // --- exported tuning (by difficulty: easy, moderate, hard) -------------------------------------
  int difficulty_to_row_count(const Difficulty& d) const { return SfRules::row_count(d.value); }
  int difficulty_to_kind_count(const Difficulty& d) const { return SfRules::kind_count(d.value); }
  double empty_spawn_ratio = SfRules::EMPTY_SPAWN_RATIO;

  // Four stops, set to the palette's colours 1 to 4.
  engine::Gradient gradient;

  void reset(const engine::Ref<Difficulty>& difficulty);
  void load(const SfSnapshot& snapshot);
  // Every front item goes; each shelf then rolls its back row forward and restocks it.
  void revive();
  engine::Ref<SfSnapshot> snapshot() const;

  int64_t get_score() const { return _score; }
  // Every assignment sends score_updated, even of the same value.
  void set_score(int64_t score);
  int64_t get_combo() const { return _combo; }
  // A different value restarts the combo window and sends combo_updated.
  void set_combo(int64_t combo);
  double combo_wait_time = 0;
  double combo_time_left = 0;

  const engine::Ref<Difficulty>& difficulty() const { return _difficulty; }
  int shelf_count() const { return int(_shelves.size()); }
  SfShelf* shelf(int i) const;
  int kind_count() const { return _kind_count; }
  const SfRules::Queue& queue() const { return _queue; }
  SfItem* held_item() const { return _held; }
  // A drop is being played out (from the release to its snapshot or loss).
  bool is_dropping() const { return _drops > 0; }

  // The draw source: its own until given the game's stream of the app random source.
  void set_random(SfRules::Random* random) { _random = random ? random : &_own_random; }
  void set_seed(uint64_t seed) {
    _own_random.seed(seed);
    _random = &_own_random;
  }

  // Holding and dropping, as a touch does them (points on screen); used by the item presses and
  // the board's input, and by tests.
  void press_item(SfItem* item, engine::Vector2 point);
  void drag_to(engine::Vector2 point);
  void release(engine::Vector2 point);

  engine::Signal<int64_t> score_updated;
  engine::Signal<int64_t> combo_updated;
  engine::Signal<engine::Vector2, engine::Color> item_popped;
  engine::Signal<engine::Ref<SfSnapshot>> snapshot_created;
  engine::Signal<> lost;

  bool check_lost() const;
  void apply_palette(const engine::Ref<Palette>& palette) override;
  void _process(double delta) override;
  void _input(engine::InputEvent& event) override;

 private:
  void _clear(const engine::Ref<Difficulty>& difficulty);
  SfItem* _make_item(int kind);
  SfRules::Draw _draw_three();
  void _stock_row(SfShelf* shelf, bool front);
  void _on_shelf_rolled(SfShelf* shelf);
  engine::Task<> _drop_async(SfItem* item, engine::Vector2 point, uint64_t generation);

  std::vector<SfShelf*> _shelves;
  SfRules::Queue _queue;
  engine::Ref<Difficulty> _difficulty = Difficulty::MODERATE;
  int _kind_count = 11;
  int64_t _score = 0;
  int64_t _combo = 0;
  SfItem* _held = nullptr;
  engine::Vector2 _grab_offset;
  engine::Vector2 _start_position;
  int _drops = 0;
  // Bumped by every reset and load, so a drop of the old board stops touching it.
  uint64_t _generation = 0;
  SfRules::Random _own_random;
  SfRules::Random* _random = &_own_random;
};

}  // namespace app
