#pragma once
// One game of Quick 100: numbered bubbles scattered over the play area, tapped in order. Normal
// mode (the count by difficulty, timed upward, a best time per difficulty) or challenge mode
// (a count and a time limit of the player's). With the hint setting on, the next bubble blinks
// after ten seconds without a right tap. Nothing is saved: a game left is gone.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/signal.h"
#include "engine/io/settings_manager.h"
#include "engine/ui/control.h"
#include "engine/util/random.h"
#include "game/g_quick_100/q100_bubble.h"
#include "game/g_quick_100/q100_rules.h"
#include "game/timed_game.h"
#include "global/services/palettes/palette_receiver.h"
#include "resources/particles/boom_particles.h"
#include "resources/particles/burst_pool.h"

namespace app {

class GQuick100 : public TimedGame, public PaletteReceiver {
 public:
  static constexpr int MIN_COUNT = q100::MIN_COUNT;
  static constexpr int MAX_COUNT = q100::MAX_COUNT;
  static constexpr int BURSTS = 5;

  GQuick100();
  ~GQuick100() override;

  // --- exported ---
  int easy_count = 20;
  int moderate_count = 100;
  int hard_count = 200;
  double idle_timeout = 10;
  double spawn_time = 0.2;
  int spawn_sfx_interval = 5;
  q100::RewardWeights rewards;
  // The control that holds the bubbles.
  engine::Weak<engine::Control> play_area;

  // Where colours and places draw from (the game's stream); unset, a fixed one.
  void set_random(engine::Random* random) { _random = random ? random : &_own_random; }

  int count() const { return _count; }
  int expected() const { return _order.expected(); }
  double idle_time() const { return _idle.idle(); }
  // Whether taps count (the spawn has ended and the game runs).
  bool is_accepting() const { return _accepting; }
  // The bubble of a value still in the play area, or null.
  Q100Bubble* bubble_of(int value) const;
  size_t bursts_made() const { return _bursts.created(); }

  // The next bubble blinks (the hint).
  engine::Signal<Q100Bubble*> hinted;

  void _ready() override;
  void _process(double delta) override;
  void apply_palette(const engine::Ref<Palette>& palette) override;

 protected:
  engine::Dictionary _get_reward(const engine::Dictionary& data) override;
  engine::Task<> _do_start_async(engine::Dictionary data) override;
  engine::Task<> _do_stop_async(engine::Dictionary data) override;
  engine::Task<> _do_revive_async(engine::Dictionary data) override;
  engine::Task<> _do_restart_async(engine::Dictionary data) override;

 private:
  engine::Task<> _spawn_async();
  void _clear_bubbles();
  void _on_pressed(Q100Bubble* bubble);
  bool _hint_on() const;

  engine::Random _own_random{1};
  engine::Random* _random = &_own_random;
  std::array<engine::Color, 4> _colors;
  int _count = 0;
  // The limit chosen at the start; a revive grants it again.
  double _chosen_limit = 0;
  bool _accepting = false;
  uint64_t _spawn_generation = 0;
  q100::TapOrder _order;
  q100::IdleClock _idle;
  // By value (index 0 unused); null once popped.
  std::vector<Q100Bubble*> _bubbles;
  std::vector<q100::Placement> _layout;
  engine::Setting* _hint = nullptr;
  BurstPool<BoomParticles> _bursts{BURSTS};
};

}  // namespace app
