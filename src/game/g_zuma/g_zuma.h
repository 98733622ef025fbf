#pragma once
// One game of Zuma: the map, the mode (normal, where the chain speeds up with the score, or
// endless, at the speed chosen at the start), the colour count, the record by map, mode, speed
// and colours, the reward, and the steps that start, stop, revive and restart a game around the
// board and the shooter. The page writes the saved game (saves/g_zuma.sav) every second.
#include <array>
#include <cstdint>
#include <memory>

#include "engine/core/signal.h"
#include "engine/util/random.h"
#include "game/g_zuma/g_zuma_board.h"
#include "game/g_zuma/g_zuma_map.h"
#include "game/g_zuma/g_zuma_serializer.h"
#include "game/g_zuma/g_zuma_shooter.h"
#include "game/g_zuma/g_zuma_snapshot.h"
#include "game/game.h"
#include "game/mode.h"

namespace app {

class GZuma : public Game {
 public:
  static constexpr const char* MAP_CATEGORY = ":MAP";
  static constexpr const char* SHOOTER_CATEGORY = ":SHOOTER";

  GZuma();
  ~GZuma() override;

  // --- exported ------------------------------------------------------------------------------
  bool screenshot_mode = false;
  std::array<int, 3> speed_options{40, 80, 120};
  int _speed_increase_interval = 50;
  int _speed_increment = 10;
  int _normal_reward_per_50_coin = 5;
  std::array<int, 3> _endless_rewards_per_50_coin{1, 3, 5};

  engine::Weak<ZumaBoard> board;
  engine::Weak<ZumaShooter> shooter;

  engine::Signal<int> combo_updated;
  engine::Signal<int64_t> score_updated;
  engine::Signal<int64_t> highscore_updated;

  int64_t highscore() const { return _highscore; }
  void set_highscore(int64_t value);
  const engine::Ref<ZumaMap>& map() const { return _map; }
  const engine::Ref<Mode>& mode() const { return _mode; }
  int speed_option() const { return _speed_option; }
  int color_count() const { return _color_count; }
  float speed() const { return _speed; }
  int64_t score() const;

  engine::Ref<ZumaSnapshot> create_snapshot() const;
  void clear_balls();

  // The record at map id, mode, speed index and colour count; 0 when a level is missing.
  int64_t record_best(int64_t map_id, const engine::Ref<Mode>& mode, int speed_option,
                      int color_count) const;
  // The first ":MAP" skin of this game whose map has the id, or null.
  engine::Ref<ZumaMap> find_map(int64_t id) const;

  // --- the saved game ----------------------------------------------------------------------
  // Null when there is none, it cannot be read, or its map is not shipped (each logged).
  engine::Ref<ZumaSnapshot> load_saved_game();
  void save_game();

  void _ready() override;

 protected:
  engine::Dictionary _get_reward(const engine::Dictionary& data) override;
  engine::Task<> _do_start_async(engine::Dictionary data) override;
  engine::Task<> _do_stop_async(engine::Dictionary data) override;
  engine::Task<> _do_revive_async(engine::Dictionary data) override;
  engine::Task<> _do_restart_async(engine::Dictionary data) override;

 private:
  void _on_score(int64_t score);
  void _update_speed(int64_t score);
  engine::Random& _random();

  engine::Ref<ZumaMap> _map;
  engine::Ref<Mode> _mode = Mode::NORMAL;
  int _speed_option = 0;
  int _color_count = 4;
  float _speed = 40;
  int64_t _highscore = 0;
  engine::Random _own_random;
  ZumaSerializer _serializer;
};

}  // namespace app
