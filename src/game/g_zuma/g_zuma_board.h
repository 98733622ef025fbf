#pragma once
// The track and its chain: the hole, the track line, the curve node whose followers are the
// balls, and the bursts of popped balls. The rules are ZumaChain's; this node mirrors its balls
// as ZumaBall followers, animates what it reports, and turns its per-frame update on and off
// with the game (on after a new chain has rolled in, a saved one is placed or a revive; off after
// clear and when the game stops).
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "engine/scene2d/line_2d.h"
#include "engine/scene2d/node_2d.h"
#include "engine/scene2d/path_2d.h"
#include "engine/util/object_pool.h"
#include "engine/util/random.h"
#include "game/g_zuma/g_zuma_chain.h"
#include "game/g_zuma/g_zuma_map.h"
#include "game/g_zuma/g_zuma_particles.h"
#include "game/g_zuma/g_zuma_snapshot.h"
#include "global/services/palettes/palette_receiver.h"

namespace app {

class ZumaBall;
class ZumaShooter;

// The curve node's Curve2D as the chain's track (in the curve node's coordinates).
class ZumaTrack : public ZumaCurve {
 public:
  const engine::Curve2D* curve = nullptr;
  float length() const override { return curve ? curve->get_baked_length() : 0; }
  engine::Vector2 position(float d) const override {
    return curve ? curve->sample_baked(d) : engine::Vector2{};
  }
  engine::Vector2 direction(float d) const override {
    return curve ? curve->sample_baked_direction(d) : engine::Vector2{1, 0};
  }
};

class ZumaBoard : public engine::Node2D, public PaletteReceiver, private ZumaChain::Listener {
 public:
  static constexpr const char* PATH = "res://game/g_zuma/zuma_board";

  ZumaBoard();
  ~ZumaBoard() override;

  // --- exported ------------------------------------------------------------------------------
  bool screenshot_mode = false;
  int particle_pool_size = 20;
  float combo_pitch_scale = ZumaChain::COMBO_PITCH_SCALE;

  engine::Signal<int64_t> score_updated;
  engine::Signal<int> combo_updated;
  engine::Signal<> lost;

  // Pairs the board with its shooter (whose `fired` sets the combo back to 0 and whose shots
  // come here) and gives both the colour source of new balls (the game's stream; it must outlive
  // them).
  void set_shooter(ZumaShooter* shooter, engine::Random* random);

  int64_t score() const { return _chain.score(); }
  int combo() const { return _chain.combo(); }
  void set_combo(int combo) { _chain.set_combo(combo); }
  float move_speed() const { return _chain.move_speed; }
  void set_move_speed(float speed) { _chain.move_speed = speed; }

  // A new chain: rolls `starting_balls` balls in one after another, then turns the per-frame
  // update on (in screenshot mode: no balls, update off, a white track line).
  engine::Task<> reset_async(engine::Ref<ZumaMap> map);
  // The chain of a saved game, placed at once; the per-frame update goes on.
  void reload(const engine::Ref<ZumaSnapshot>& snapshot, engine::Ref<ZumaMap> map);
  // Pops every ball past the middle of the track, back to front, 0.1 s apart, unscored.
  engine::Task<> revive_async();
  // Update off; every ball freed at once; no segments.
  void clear();
  // Takes a flying ball into the segment holding `ref` at the end of the frame; false when no
  // segment holds ref.
  bool insert(ZumaBall* ball, ZumaBall* ref);
  ZumaSnake* get_prev_snake(const ZumaSnake* snake) const { return _chain.get_prev_snake(snake); }
  ZumaSnake* get_next_snake(const ZumaSnake* snake) const { return _chain.get_next_snake(snake); }
  engine::Ref<ZumaSnapshot> create_snapshot(bool endless_mode, int speed_option) const;

  bool is_updating() const { return is_processing(); }
  void set_updating(bool on) { set_process(on); }

  const ZumaChain& chain() const { return _chain; }
  ZumaChain& chain() { return _chain; }
  const engine::Ref<ZumaMap>& map() const { return _map; }
  // The node of a chain ball, or null.
  ZumaBall* ball_node(int id) const;
  engine::Path2D* curve_node() const { return _curve_node; }
  engine::Line2D* track_line() const { return _track_line; }
  engine::Node2D* hole() const { return _hole; }
  size_t particles_available() const { return _particles.available(); }
  size_t particles_created() const { return _particles.created(); }

  void apply_palette(const engine::Ref<Palette>& palette) override;
  void _ready() override;
  void _process(double delta) override;

 private:
  void ball_added(int id) override;
  void balls_popped(std::span<const int> ids, bool scored) override;
  void score_changed(int64_t score) override { score_updated.emit(score); }
  void combo_changed(int combo) override { combo_updated.emit(combo); }
  void _apply_map(engine::Ref<ZumaMap> map);
  void _free_nodes();
  void _sync_nodes();
  void _do_insert(engine::Weak<ZumaBall> ball, engine::Weak<ZumaBall> ref);
  void _burst(ZumaBall* ball);
  engine::Task<> _recycle_async(ZumaParticles* p);

  ZumaChain _chain;
  ZumaTrack _track;
  engine::Ref<ZumaMap> _map;
  std::vector<ZumaBall*> _nodes;  // by chain id
  ZumaBall* _pending = nullptr;   // the flying ball being taken in
  engine::Path2D* _curve_node = nullptr;
  engine::Line2D* _track_line = nullptr;
  engine::Node2D* _hole = nullptr;
  engine::ObjectPool<ZumaParticles> _particles;
  engine::Weak<ZumaShooter> _shooter;
  engine::Ref<Palette> _palette;
  engine::Color _line_color;
  uint64_t _generation = 0;
};

}  // namespace app
