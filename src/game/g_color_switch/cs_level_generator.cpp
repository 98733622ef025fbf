/*
 * Keeps a chain of switcher and level pairs in the tree. reset() lays out `capacity` pairs, and
 * from then on a level that leaves the screen is deleted and a new pair is added at _origin, which
 * moves on with each pair. Switcher and sensor signals are passed on through this node, so a
 * listener need not follow the levels as they come and go.
 */
#include "game/g_color_switch/cs_level_generator.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/io/file_access.h"
#include "engine/io/json_file.h"
#include "engine/io/paths.h"

namespace app {

CsLevelGenerator::CsLevelGenerator(std::string name) : Node2D(std::move(name)) {}

std::vector<CsLevelData> CsLevelGenerator::load_levels(const std::string& dir) {
  std::vector<CsLevelData> out;
  for (const std::string& name : engine::list_files(dir)) {
    if (!name.ends_with(".json")) continue;
    const std::string path = dir + "/" + name;
    engine::Error error = engine::Error::kOk;
    const engine::Dictionary d = engine::load_json_object(path, &error);
    // Not JSON: the reader has said so already.
    if (error != engine::Error::kOk) continue;
    // A file that is refused is left out and the others still load.
    if (auto level = CsLevelData::read(d, path)) out.push_back(std::move(*level));
  }
  return out;
}

void CsLevelGenerator::set_levels(std::vector<CsLevelData> levels) {
  _levels = std::move(levels);
  // Set for an empty list too, so _ready does not replace it with the files.
  _levels_set = true;
  if (_levels.empty()) engine::log_error("Color Switch: no level to place");
}

void CsLevelGenerator::_ready() {
  if (!_levels_set) set_levels(load_levels(LEVEL_DIR));
}

engine::Random& CsLevelGenerator::_rng() {
  return _random ? *_random : _own_random;
}

void CsLevelGenerator::apply_palette(const Palette* palette) {
  _palette = palette;
  for (CsLevel* l : _live) l->apply_palette(palette);
  for (const auto& c : children())
    if (auto* s = dynamic_cast<CsSwitcher*>(c.get())) s->apply_palette(palette);
}

std::vector<CsSwitcher*> CsLevelGenerator::get_switchers() const {
  std::vector<CsSwitcher*> out;
  for (const auto& c : children())
    if (auto* s = dynamic_cast<CsSwitcher*>(c.get()); s && !s->is_queued_for_deletion())
      out.push_back(s);
  for (const CsLevel* l : _live)
    for (CsSwitcher* s : l->get_switchers())
      if (!s->is_queued_for_deletion()) out.push_back(s);
  return out;
}

void CsLevelGenerator::reset() {
  // _live holds plain pointers to children, so it is emptied before they go.
  _live.clear();
  // Gone at once: their notifiers send nothing on leaving, so no pair is added for them.
  while (!children().empty()) remove_child(children().back().get());
  _origin = -separation;
  for (int i = 0; i < capacity; ++i) generate_next_level();
}

// Has to run before the switcher enters the tree, so that its colour is drawn from this node's
// stream.
CsSwitcher* CsLevelGenerator::_relay(CsSwitcher* s) {
  s->set_random(&_rng());
  s->apply_palette(_palette);
  s->triggered.connect(this, [this, s] { switcher_triggered.emit(s); });
  return s;
}

std::unique_ptr<CsLevel> CsLevelGenerator::get_next_level() {
  if (_levels.empty()) return nullptr;
  // Each draw is independent, so the same level can come twice running.
  const size_t i = size_t(_rng().below(_levels.size()));
  return CsLevel::build(_levels[i], _palette);
}

void CsLevelGenerator::generate_next_level() {
  std::unique_ptr<CsLevel> made = get_next_level();
  if (!made) return;
  const cs_rules::PairLayout at = cs_rules::layout_pair(_origin, made->get_height(), separation);

  auto external = std::make_unique<CsSwitcher>();
  external->external = true;
  _relay(external.get());
  CsSwitcher* switcher = add_child(std::move(external));
  switcher->set_position({0, at.switcher_y});

  // The level's own switchers draw their colours when it enters the tree, after the external one.
  for (CsSwitcher* s : made->get_switchers()) _relay(s);
  // Taken before the level is moved into the tree, for the handler and for _live.
  CsLevel* level = made.get();
  level->set_position({0, at.level_y});
  level->screen_exited.connect(this, [this, level] {
    // A repeated signal before the queued deletion takes effect must not add a second pair.
    if (level->is_queued_for_deletion()) return;
    std::erase(_live, level);
    level->queue_free();
    generate_next_level();
  });
  level->sensor_triggered.connect(this, [this] { sensor_triggered.emit(); });
  add_child(std::move(made));
  _live.push_back(level);
  _origin = at.next_origin;
}

}  // namespace app
