/*
 * Keeps a row of unit nodes in step with the rules' segments, index by index. A move is first
 * decided by the rules, then _show changes just the few units it touches; a reset, a revive or an
 * assign goes through _sync_all, which rebuilds the whole row. The palette colour sits in
 * self_modulate, leaving modulate free for the units' fade animations.
 */
#include "game/g_snake/snake.h"

#include "engine/core/scene_tree.h"
#include "global/services/palettes/palette.h"
#include "global/services/sfx/sfx_manager.h"
#include "global/services/tween_manager.h"

namespace app {

using engine::Direction;
using engine::Task;
using Type = SnakeUnit::Type;

Snake::Snake() : Node2D("Snake") {}

Snake::~Snake() {
  cancel_tasks();
}

SnakeUnit* Snake::_add_unit() {
  auto* u = add_new_child<SnakeUnit>();
  u->set_self_modulate(_color);
  // Starts out shrunk, so the unit stays tiny until spawn_async or assign scales it up. The caller
  // puts it into _units.
  u->set_scale({SnakeUnit::EPSILON, SnakeUnit::EPSILON});
  return u;
}

void Snake::_place(SnakeUnit* u, int index) {
  const SnakeRules::Segment& seg = _rules.units()[size_t(index)];
  u->set_grid_position(seg.cell);
  u->set_facing(seg.facing);
}

void Snake::_sync_all() {
  while (unit_count() < _rules.length()) _units.push_back(_add_unit());
  while (unit_count() > _rules.length()) {
    _units.back()->queue_free();
    _units.pop_back();
  }
  const int n = unit_count();
  for (int i = 0; i < n; ++i) {
    SnakeUnit* u = _units[size_t(i)];
    u->set_type(i == 0 ? Type::HEAD : i == n - 1 ? Type::TAIL : Type::BODY);
    u->set_z_index(i == 0 ? 1 : 0);
    _place(u, i);
  }
  // A second pass, because render compares the positions of two units, and set_type has just reset
  // each picture to straight.
  for (int i = 1; i < n - 1; ++i) _units[size_t(i)]->render(*_units[size_t(i - 1)]);
}

void Snake::_pop_sound() {
  if (SfxManager* sfx = SfxManager::instance()) sfx->play("pop");
  sound_played.emit("pop");
}

Task<> Snake::_wait(double seconds) {
  const double s = TweenManager::scaled(seconds);
  engine::SceneTree* tree = get_tree();
  if (s <= 0 || !tree) co_return;
  // Pausable: the pause holds a build or a back-up where it is.
  co_await tree->create_timer(s, false);
}

Task<> Snake::reset_async() {
  for (SnakeUnit* u : _units) u->queue_free();
  _units.clear();
  if (engine::SceneTree* tree = get_tree()) {
    // During these frames the row is empty, so advance and rotate answer INVALID.
    co_await tree->process_frame;
    co_await tree->process_frame;
  }
  _rules.history_capacity = history_capacity;
  _rules.reset(init_length);
  _sync_all();
  co_await _spawn_all_async();
}

Task<> Snake::_spawn_all_async() {
  // Copied: a reset while this runs replaces the units.
  const std::deque<SnakeUnit*> units = _units;
  for (SnakeUnit* u : units) {
    // Animations overlap: with 5 units and the default times the last starts at 0.16 s and ends at
    // 0.36 s, while this task returns after 0.2 s.
    u->spawn_async(unit_spawn_time).detach();
    _pop_sound();
    co_await _wait(spawn_step);
  }
}

AdvanceOutcome Snake::advance() {
  if (unit_count() != _rules.length() || unit_count() < 2) return AdvanceOutcome::INVALID;
  return _show(_rules.advance());
}

AdvanceOutcome Snake::rotate(Direction direction) {
  if (unit_count() != _rules.length() || unit_count() < 2) return AdvanceOutcome::INVALID;
  return _show(_rules.rotate(direction));
}

AdvanceOutcome Snake::_show(AdvanceOutcome outcome) {
  switch (outcome) {
    case AdvanceOutcome::GROW: {
      SnakeUnit* grown = _add_unit();
      grown->set_type(Type::BODY);
      // The head's node stays in front and moves on; the new unit fills the cell it left.
      _units.insert(_units.begin() + 1, grown);
      _place(grown, 1);
      _place(_units.front(), 0);
      grown->render(*_units.front());
      grown->spawn_async(unit_spawn_time).detach();
      break;
    }
    case AdvanceOutcome::SUCCESS: {
      // The tail's unit becomes the second; the one before it is the new tail.
      SnakeUnit* moved = _units.back();
      _units.pop_back();
      _units.insert(_units.begin() + 1, moved);
      moved->set_type(Type::BODY);
      _place(moved, 1);
      _place(_units.front(), 0);
      SnakeUnit* tail = _units.back();
      // With two units, moved and tail are the same node: it ends up as TAIL, and the render below
      // skips it.
      tail->set_type(Type::TAIL);
      _place(tail, unit_count() - 1);
      moved->render(*_units.front());
      break;
    }
    case AdvanceOutcome::CRASH:
    case AdvanceOutcome::INVALID:
      // A turn that crashed still turned the head.
      _place(_units.front(), 0);
      break;
  }
  return outcome;
}

Task<> Snake::revive_async() {
  _rules.revive();
  _sync_all();
  co_await _spawn_all_async();
}

Task<> Snake::pop_async() {
  // The units stay in _units after vanishing, so a revive can show them again.
  const std::deque<SnakeUnit*> units = _units;
  for (size_t i = 0; i < units.size(); ++i) {
    _pop_sound();
    units[i]->pop_async(unit_pop_time).detach();
    if (i + 1 < units.size()) co_await _wait(pop_step);
  }
}

bool Snake::assign(const std::vector<SnakeRules::Cell>& cells) {
  if (!_rules.assign(cells)) return false;
  _sync_all();
  for (SnakeUnit* u : _units) {
    // New units are still shrunk and vanished ones are transparent, so both values are set.
    u->set_scale({1, 1});
    u->set_modulate(engine::colors::kWhite);
  }
  return true;
}

void Snake::apply_palette(const engine::Ref<Palette>& palette) {
  if (!palette) return;
  _color = palette->color_2;
  for (SnakeUnit* u : _units) u->set_self_modulate(_color);
}

}  // namespace app
