#pragma once
// The endless column: switcher-and-level pairs laid upwards from the origin. Every level that
// leaves the screen frees itself and lays one pair on top, so `capacity` levels stay alive.
#include <string>
#include <vector>

#include "engine/core/signal.h"
#include "engine/scene2d/node_2d.h"
#include "engine/util/random.h"
#include "game/g_color_switch/cs_level_data.h"
#include "game/g_color_switch/cs_nodes.h"
#include "game/g_color_switch/cs_rules.h"

namespace app {

class CsLevelGenerator : public engine::Node2D {
 public:
  static constexpr const char* LEVEL_DIR = "res://game/g_color_switch/levels";

  explicit CsLevelGenerator(std::string name = "CsLevelGenerator");

  // --- exported ---
  int capacity = cs_rules::CAPACITY;
  float separation = cs_rules::SEPARATION;

  // Every level file of `dir`, by name; one that does not read is skipped with an error line.
  static std::vector<CsLevelData> load_levels(const std::string& dir);
  // Replaces the level list (an empty one is logged as an error and places no level).
  void set_levels(std::vector<CsLevelData> levels);
  const std::vector<CsLevelData>& get_levels() const { return _levels; }
  void set_random(engine::Random* random) { _random = random; }
  void apply_palette(const Palette* palette);

  float get_origin() const { return _origin; }
  const std::vector<CsLevel*>& get_live_levels() const { return _live; }
  std::vector<CsSwitcher*> get_switchers() const;

  void reset();
  void generate_next_level();
  // A new level drawn uniformly from the list; null when the list is empty.
  std::unique_ptr<CsLevel> get_next_level();

  engine::Signal<CsSwitcher*> switcher_triggered;
  engine::Signal<> sensor_triggered;

  void _ready() override;

 private:
  engine::Random& _rng();
  CsSwitcher* _relay(CsSwitcher* s);

  std::vector<CsLevelData> _levels;
  bool _levels_set = false;
  std::vector<CsLevel*> _live;
  engine::Random* _random = nullptr;
  engine::Random _own_random{0xc0105};
  const Palette* _palette = nullptr;
  float _origin = 0;
};

}  // namespace app
