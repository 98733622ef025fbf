#pragma once
// One game of Zuziver Erarev on its board: the combo window, the idle countdown that ends the
// game when no triple pops in time, a burst of particles where items pop, the best score per
// difficulty, the reward and one revive. The page saves every snapshot the board makes.
#include <cstdint>
#include <memory>

#include "engine/core/object.h"
#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "game/g_zuziver_erarev/sf_board.h"
#include "game/g_zuziver_erarev/sf_rules.h"
#include "game/g_zuziver_erarev/sf_serializer.h"
#include "game/g_zuziver_erarev/sf_snapshot.h"
#include "game/game.h"
#include "global/services/palettes/palette_receiver.h"
#include "resources/particles/boom_particles.h"
#include "resources/particles/burst_pool.h"

namespace app {

// The burst where a triple pops, tinted with the popped item's colour.
class SfParticles : public BoomParticles {
 public:
  SfParticles() : BoomParticles("SfParticles") {}
};

class GStorageFrenzy : public Game, public PaletteReceiver {
 public:
  static constexpr int PARTICLE_CAPACITY = SfShelf::CAPACITY * 5;

  GStorageFrenzy();
  ~GStorageFrenzy() override;

  // --- exported tuning ---
  SfRules::Timing timing;
  double _base_reward = 1;
  int64_t _reward_interval = 100;
  double _difficulty_multiplier = 1.5;

  // --- References ---
  engine::Weak<SfBoard> board;

  double idle_wait_time = 0;
  double idle_time_left = 0;
  double combo_wait_time() const;
  double combo_time_left() const;
  const engine::Ref<Difficulty>& difficulty() const { return _difficulty; }
  // The best of the difficulty as it was when the game started.
  int64_t start_highscore() const { return _highscore; }
  int64_t score() const;
  size_t particles_available() const { return _particles.available(); }

  // --- the saved game (saves/g_zuziver_erarev.sav) ---
  engine::Ref<SfSnapshot> load_saved_game();
  void save_game(const engine::Ref<SfSnapshot>& snapshot);
  void delete_saved_game();

  engine::Signal<int64_t> score_updated;
  engine::Signal<int64_t> highscore_updated;
  engine::Signal<int64_t> combo_updated;
  engine::Signal<engine::Ref<SfSnapshot>> snapshot_created;

  void _ready() override;
  void _process(double delta) override;
  void apply_palette(const engine::Ref<Palette>& palette) override;

 protected:
  engine::Dictionary _get_default_record() override;
  engine::Dictionary _get_reward(const engine::Dictionary& data) override;
  engine::Task<> _do_start_async(engine::Dictionary data) override;
  engine::Task<> _do_stop_async(engine::Dictionary data) override;
  engine::Task<> _do_revive_async(engine::Dictionary data) override;

 private:
  engine::Dictionary _stop_data() const;
  void _on_score_updated(int64_t score);
  void _on_combo_updated(int64_t combo);
  void _on_item_popped(engine::Vector2 position, engine::Color color);
  void _end();

  engine::Ref<Difficulty> _difficulty = Difficulty::MODERATE;
  int64_t _highscore = 0;
  BurstPool<SfParticles> _particles{PARTICLE_CAPACITY};
  engine::Color _particle_color;
  SfSerializer _serializer;
};

}  // namespace app
