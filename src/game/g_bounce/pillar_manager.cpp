/*
 * Keeps the pillar nodes in a queue with the leftmost at the front. reset() builds the row;
 * scroll() then moves it and turns the front pillar into the new last one, so nodes are reused
 * while absolute_index goes on rising. Each width or gap takes one number from the same random
 * stream, so the order of the draws decides the field.
 */
#include "game/g_bounce/pillar_manager.h"

#include "global/services/palettes/palette.h"

namespace app {

PillarManager::PillarManager(std::string name) : Node2D(std::move(name)) {
  _color = Palette().color_4;
}

float PillarManager::_draw_width() {
  engine::Random& r = _random ? *_random : _own_random;
  return bounce_rules::draw(_ranges.width, r.unit());
}

float PillarManager::_draw_gap() {
  engine::Random& r = _random ? *_random : _own_random;
  return bounce_rules::draw(_ranges.gap, r.unit());
}

void PillarManager::reset(float spawn_y, int count, float width_min, float width_max, float gap_min,
                          float gap_max) {
  for (BouncePillar* p : _pillars) remove_child(p);
  _pillars.clear();
  _recycled = 0;
  _next_index = 0;
  _spawn_y = spawn_y;
  _ranges = {{width_min < 0 ? initial_pillar_width_min : width_min,
              width_max < 0 ? initial_pillar_width_max : width_max},
             {gap_min < 0 ? initial_gap_min : gap_min, gap_max < 0 ? initial_gap_max : gap_max}};
  float x = bounce_rules::START_X;
  for (int i = 0; i < count; ++i) {
    auto* p = add_new_child<BouncePillar>("Pillar" + std::to_string(i));
    p->absolute_index = _next_index++;
    p->set_color(_color);
    const float w = _draw_width();
    p->set_pillar_width(w);
    p->set_position({x, spawn_y});
    _pillars.push_back(p);
    // The last pillar draws no gap; an extra draw here would shift the later ones in the stream.
    if (i + 1 < count) x = bounce_rules::next_centre(x, w, _draw_gap());
  }
}

void PillarManager::scroll(double delta, float player_x, float visible_width) {
  if (_pillars.empty()) return;
  const float dx = float(scroll_speed * delta);
  for (BouncePillar* p : _pillars) p->translate({-dx, 0});
  // With the player at x 300 and a view 400 wide, a pillar whose centre is below -100 is moved.
  const float limit = player_x - visible_width;
  // Each pass moves one pillar beyond the right end, so at most one pass per pillar.
  for (size_t n = 0; n < _pillars.size() && _pillars.front()->get_position().x < limit; ++n) {
    BouncePillar* p = _pillars.front();
    _pillars.erase(_pillars.begin());
    ++_recycled;
    // A lone pillar has no neighbour left in the queue, so its own right edge serves.
    const float newest_right =
        _pillars.empty() ? p->get_right_edge() : _pillars.back()->get_right_edge();
    p->set_pillar_width(_draw_width());
    p->set_position(
        {bounce_rules::recycled_centre(newest_right, player_x, visible_width, _draw_gap()),
         _spawn_y});
    p->absolute_index = _next_index++;
    _pillars.push_back(p);
  }
}

BouncePillar* PillarManager::get_nearest_pillar(float x) const {
  _centres.clear();
  for (const BouncePillar* p : _pillars) _centres.push_back(p->get_position().x);
  // _centres has the same order as _pillars, so the index fits both; a negative one means no
  // pillar.
  const int i = bounce_rules::nearest_index(_centres, x);
  return i < 0 ? nullptr : _pillars[size_t(i)];
}

void PillarManager::set_color(engine::Color color) {
  // Kept for the pillars that a later reset() makes.
  _color = color;
  for (BouncePillar* p : _pillars) p->set_color(color);
}

}  // namespace app
