#pragma once
// The row of pillars: laid out at a reset, slid left while the player is in the air, and
// recycled from the back to beyond the right end once they are a screen behind the player.
// Widths and gaps are drawn from the app's seeded stream, so a seed repeats a field.
#include <vector>

#include "engine/scene2d/node_2d.h"
#include "engine/util/random.h"
#include "game/g_bounce/bounce_pillar.h"
#include "game/g_bounce/bounce_rules.h"

namespace app {

class BouncePlayer;

class PillarManager : public engine::Node2D {
 public:
  static constexpr int DEFAULT_COUNT = 10;

  explicit PillarManager(std::string name = "PillarManager");

  // --- exported ---
  engine::Weak<BouncePlayer> _player;
  float initial_pillar_width_min = 80;
  float initial_pillar_width_max = 120;
  float initial_gap_min = 150;
  float initial_gap_max = 250;
  float scroll_speed = bounce_rules::SCROLL_SPEED;

  // Where widths and gaps come from; unset, a stream of its own.
  void set_random(engine::Random* random) { _random = random; }

  // A new field at `spawn_y` from x 200; negative bounds take the fallbacks above.
  void reset(float spawn_y, int count = DEFAULT_COUNT, float width_min = -1, float width_max = -1,
             float gap_min = -1, float gap_max = -1);
  // Slides the field by the frame's travel and recycles what is a screen behind the player.
  void scroll(double delta, float player_x, float visible_width);

  // The pillar whose centre is nearest x (the older on a tie), or null.
  BouncePillar* get_nearest_pillar(float x) const;
  // Pillars recycled since the reset.
  int get_pillar_count() const { return _recycled; }
  const std::vector<BouncePillar*>& get_pillars() const { return _pillars; }
  float get_spawn_y() const { return _spawn_y; }
  const bounce_rules::PillarRanges& get_ranges() const { return _ranges; }

  void set_color(engine::Color color);

 private:
  float _draw_width();
  float _draw_gap();

  std::vector<BouncePillar*> _pillars;  // oldest first
  mutable std::vector<float> _centres;  // scratch for the nearest search
  int _recycled = 0;
  int _next_index = 0;
  float _spawn_y = 0;
  bounce_rules::PillarRanges _ranges;
  engine::Random _own_random{1};
  engine::Random* _random = nullptr;
  engine::Color _color;
};

}  // namespace app
