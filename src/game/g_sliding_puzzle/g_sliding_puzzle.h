#pragma once
// One battle of Sliding Puzzle: every combo of the board becomes damage against one enemy at a
// time, each stronger than the one before. A countdown of at most 30 s runs only while an orb is
// held; weak moves cost time and TIME combos win it back; the game ends when a move finds the
// countdown spent (or a drag without a swap is forced to end at 0). The score is the damage dealt.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "engine/render/gradient.h"
#include "engine/render/texture.h"
#include "engine/util/object_pool.h"
#include "engine/util/random.h"
#include "game/g_sliding_puzzle/sp_rules.h"
#include "game/g_sliding_puzzle/sp_snapshot.h"
#include "game/game.h"
#include "global/services/palettes/palette_receiver.h"

namespace engine {
class Control;
}

namespace app {

class SpBoard;
class SpEnemy;
class SpHitParticle;
class SpOrb;

class GSlidingPuzzle : public Game, public PaletteReceiver {
 public:
  using Element = SpElement;
  static constexpr const char* SCORE = "score";
  static constexpr int PARTICLE_POOL_SIZE = 5;
  // Positions of the elements on the colour ramp.
  static constexpr std::array<float, SpRules::ELEMENT_COUNT> COLOR_MAP = {0.3f,   0.7f,  0.567f,
                                                                          0.433f, 0.85f, 0.15f};

  GSlidingPuzzle();
  ~GSlidingPuzzle() override;

  // --- exported ---
  SpRules::Tuning tuning;
  double tween_time = 0.2;
  // --- references ---
  engine::Weak<SpBoard> board;
  engine::Weak<engine::Control> enemy_container;
  // Where hit particles fly (a full-screen layer above the board).
  engine::Weak<engine::Control> effect_layer;
  // The app's stream for enemy elements (null: its own source).
  void set_random(engine::Random* random) { _random = random ? random : &_own_random; }
  // The element pictures (FIRE to TIME).
  std::array<engine::Ref<engine::Texture>, SpRules::ELEMENT_COUNT> pictures{};

  int64_t score() const { return _score; }
  int64_t highscore() const { return _highscore; }
  double countdown() const { return _countdown; }
  int64_t damage() const { return _damage; }
  int combo() const { return _combo; }
  int64_t enemy_number() const { return _enemy_num; }
  SpEnemy* enemy() const { return _enemy; }
  Element last_drawn_element() const { return _last_drawn; }
  bool is_counting_down() const { return _counting; }

  engine::Color get_color(Element element) const;
  engine::Ref<engine::Texture> get_texture(Element element) const;
  engine::Color get_icon_color() const { return _icon_color; }
  engine::Vector2 get_enemy_position() const;
  engine::Ref<SpSnapshot> create_snapshot() const;
  // The particles' scale of the last combo (5 when its element beats the enemy's).
  float last_particle_scale() const { return _last_particle_scale; }
  double last_pop_pitch() const { return _last_pop_pitch; }
  size_t particles_available() const { return _particles.available(); }

  engine::Signal<int64_t> score_updated;
  engine::Signal<int64_t> highscore_updated;
  engine::Signal<double> countdown_updated;
  engine::Signal<int64_t> damage_updated;
  engine::Signal<int> combo_updated;
  engine::Signal<int64_t, int64_t> enemy_refreshed;
  engine::Signal<int64_t> enemy_hp_updated;
  engine::Signal<> move_completed;

  void apply_palette(const engine::Ref<Palette>& palette) override;
  void _ready() override;
  void _process(double delta) override;

 protected:
  engine::Dictionary _get_default_record() override;
  engine::Dictionary _get_reward(const engine::Dictionary& data) override;
  engine::Task<> _do_start_async(engine::Dictionary data) override;
  engine::Task<> _do_stop_async(engine::Dictionary data) override;
  engine::Task<> _do_revive_async(engine::Dictionary data) override;

 private:
  static engine::Task<> _flight(engine::TaskScope& scope, GSlidingPuzzle* self,
                                std::vector<SpHitParticle*> particles, int64_t damage);
  void _on_drag_started();
  void _on_drag_stopped();
  void _on_combo_made(const std::vector<SpOrb*>& orbs);
  void _on_move_completed(int init_combo);
  void _finish();
  void _change_enemy(Element element, int64_t hp);
  void _set_score(int64_t v);
  void _set_highscore(int64_t v);
  void _set_countdown(double v);
  void _set_damage(int64_t v);
  void _set_combo(int v);
  engine::Dictionary _stop_data() const;
  void _connect_board();

  int64_t _score = 0;
  int64_t _highscore = 0;
  double _countdown = 0;
  int64_t _damage = 0;
  int _combo = 0;
  int64_t _enemy_num = 0;
  int64_t _bank = 0;
  Element _last_drawn = Element::FIRE;
  bool _counting = false;
  bool _connected = false;
  float _last_particle_scale = 1;
  double _last_pop_pitch = 1;
  SpEnemy* _enemy = nullptr;
  engine::Ref<engine::Gradient> _ramp;
  engine::Color _icon_color = engine::colors::kWhite;
  engine::Random _own_random;
  engine::Random* _random = &_own_random;
  engine::ObjectPool<SpHitParticle> _particles;
  // Particle flights of the current game; a new start cancels them.
  engine::TaskScope _scope;
};

}  // namespace app
