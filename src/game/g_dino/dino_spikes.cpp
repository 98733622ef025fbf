/*
 * Keeps a fixed pool of spikes and reuses them instead of creating new ones. spawn() picks a
 * hidden spike at random, puts it ahead of the dinosaur, shows it and starts the one-shot timer,
 * whose timeout calls spawn() again. Visibility drives the collision layer: a shown spike is an
 * obstacle, and one that leaves the screen is hidden and stops being one.
 */
#include "game/g_dino/dino_spikes.h"

#include <algorithm>

#include "game/g_dino/dino.h"
#include "game/g_dino/dino_rules.h"

namespace app {

using engine::Vector2;

DinoSpike::DinoSpike(std::string name, std::vector<Vector2> outline) {
  set_name(std::move(name));
  set_collision_mask(DinoLayers::NONE);
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (const Vector2& p : outline) {
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
  }
  // Up is negative, so this holds when even the lowest point is more than 8 above the origin: -62
  // for `high`, but 0 for `low`.
  _raised = y1 < -8;
  add_new_child<engine::CollisionPolygon2D>(outline)->set_name("Shape");
  _polygon = add_new_child<engine::Polygon2D>();
  _polygon->set_name("Polygon");
  _polygon->set_polygon(std::move(outline));
  _notifier = add_new_child<engine::VisibleOnScreenNotifier2D>();
  _notifier->set_name("Notifier");
  _notifier->set_rect({{x0, y0}, {x1 - x0, y1 - y0}});
  set_visible(false);
  set_position({DinoSpikeManager::IDLE_POSITION, 0});
}

void DinoSpike::_ready() {
  _notifier->screen_exited.connect(this, [this] { hide(); });
  visibility_changed.connect(this, [this] { _update_layer(); });
  _update_layer();
}

void DinoSpike::_update_layer() {
  set_collision_layer(is_visible() ? DinoLayers::OBSTACLES : DinoLayers::NONE);
}

DinoSpikeManager::DinoSpikeManager() {
  set_name("DinoSpikeManager");
  _timer = add_new_child<engine::Timer>();
  _timer->set_name("Timer");
  _timer->one_shot = true;
  _pool = add_new_child<engine::Node>("Spikes");
  // Three on the ground to jump, two at head height to duck under.
  const std::vector<Vector2> low = {{-24, 0}, {0, -64}, {24, 0}};
  const std::vector<Vector2> small = {{-18, 0}, {0, -44}, {18, 0}};
  const std::vector<Vector2> wide = {{-34, 0}, {-17, -56}, {0, -16}, {17, -56}, {34, 0}};
  // The lowest points, -62 here and -64 in `bar`, lie between the tops of the dinosaur's standing
  // area at -90 and its ducking area at -48, so ducking on the same ground line leaves 14 or 16
  // units.
  const std::vector<Vector2> high = {{-28, -140}, {28, -140}, {0, -62}};
  const std::vector<Vector2> bar = {{-40, -132}, {40, -132}, {40, -112}, {0, -64}, {-40, -112}};
  int i = 0;
  for (const auto* outline : {&low, &small, &wide, &high, &bar})
    _spikes.push_back(_pool->add_new_child<DinoSpike>("DinoSpike" + std::to_string(++i), *outline));
  _hidden.reserve(_spikes.size());
}

void DinoSpikeManager::_ready() {
  _timer->timeout.connect(this, [this] { spawn(); });
}

double DinoSpikeManager::_draw_duration() {
  engine::Random& r = _random ? *_random : _own_random;
  if (durations.empty()) return 2;
  return durations[size_t(r.below(durations.size()))];
}

void DinoSpikeManager::start() {
  spawn();
}

void DinoSpikeManager::spawn() {
  _hidden.clear();
  for (DinoSpike* s : _spikes)
    if (!s->is_visible()) _hidden.push_back(s);
  if (!_hidden.empty()) {
    engine::Random& r = _random ? *_random : _own_random;
    DinoSpike* s = _hidden[size_t(r.below(_hidden.size()))];
    const float x = dino.get() ? dino.get()->get_position().x : 0;
    s->set_position({x + spawn_distance, s->get_position().y});
    s->show();
  }
  // Started even when no spike was hidden; otherwise a pool in full use would end the chain of
  // spawns.
  _timer->start(_draw_duration());
}

void DinoSpikeManager::clear() {
  // Only the position changes here; hiding is left to the handler of screen_exited.
  for (DinoSpike* s : _spikes) s->set_position({IDLE_POSITION, 0});
}

void DinoSpikeManager::set_color(engine::Color color) {
  for (DinoSpike* s : _spikes) s->set_color(color);
}

}  // namespace app
