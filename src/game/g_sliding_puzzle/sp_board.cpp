/*
 * Keeps the grid twice, as elements in _field for the rules and as nodes in _orbs for the screen,
 * both under the same row by row index. A press starts a drag, _drag_step() swaps orbs under way,
 * and end_drag() hands a changed grid to _move_flow(). That pops combos and refills in turns until
 * a pass finds none, then emits move_completed. _locked bars new drags from the press until the
 * move is over, and _scope lets _clear() drop a move half way.
 */
#include "game/g_sliding_puzzle/sp_board.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/scene_tree.h"
#include "engine/input/input_dispatcher.h"
#include "engine/render/gradient.h"
#include "engine/scene2d/cpu_particles_2d.h"
#include "engine/util/tween.h"
#include "game/g_sliding_puzzle/sp_orb.h"
#include "global/services/random_manager.h"
#include "global/services/sfx/sfx_manager.h"
#include "global/services/tween_manager.h"

namespace app {

using engine::Task;
using engine::TaskScope;
using engine::Vector2;

namespace {

Vector2 cell_position(int index) {
  return {float(index % SpRules::COLUMN_COUNT) * SpOrb::SIZE,
          float(index / SpRules::COLUMN_COUNT) * SpOrb::SIZE};
}

std::string orb_name(int index) {
  return "Orb" + std::to_string(index);
}

// Fades each spark out over the last part of its life.
const std::shared_ptr<engine::Gradient>& fade_ramp() {
  // Built on first use and shared by all bursts. With their lifetime of 0.4 s, sparks stay opaque
  // for 0.24 s and fade over the remaining 0.16 s.
  static const auto ramp = std::make_shared<engine::Gradient>(
      std::vector<float>{0.0f, 0.6f, 1.0f},
      std::vector<engine::Color>{engine::Color(1, 1, 1, 1), engine::Color(1, 1, 1, 1),
                                 engine::Color(1, 1, 1, 0)});
  return ramp;
}

}  // namespace

SpBoard::SpBoard() : Control("SpBoard"), _own_random(RandomManager::system_seed()) {
  set_process_mode(engine::ProcessMode::kPausable);
  set_size({WIDTH, HEIGHT});
  set_custom_minimum_size({WIDTH, HEIGHT});
  // The orbs report presses themselves, so the board stays out of the way.
  set_mouse_filter(kMouseFilterIgnore);
  set_process(false);
}

SpBoard::~SpBoard() {
  _scope.cancel();
}

void SpBoard::_clear() {
  // Before anything else, or a waiting move would resume on the new orbs. A drag under way is
  // dropped without drag_stopped.
  _scope.cancel();
  set_process(false);
  _dragged = nullptr;
  _locked = false;
  _swapped = false;
  _owed = 0;
  _combo_count = 0;
  // Backwards, because removing a child shifts the ones after it. Sparks and popping orbs are
  // children too and go with the rest.
  for (int k = get_child_count() - 1; k >= 0; --k) {
    auto* child = static_cast<engine::CanvasItem*>(get_child(k));
    if (is_inside_tree()) {
      // Freed at the end of the frame, so nothing that walks the tree now loses its place.
      child->set_name("Leaving");
      child->hide();
      child->queue_free();
    } else {
      remove_child(child).reset();
    }
  }
  _orbs.fill(nullptr);
}

void SpBoard::reset() {
  _clear();
  _field = SpRules::random_field(*_random);
  for (int i = 0; i < SpRules::CELL_COUNT; ++i)
    _orbs[size_t(i)] = _add_orb(i, SpElement(_field[size_t(i)]), cell_position(i));
}

void SpBoard::load(const SpRules::Field& field) {
  _clear();
  _field = field;
  for (int i = 0; i < SpRules::CELL_COUNT; ++i)
    _orbs[size_t(i)] = _add_orb(i, SpElement(_field[size_t(i)]), cell_position(i));
}

// Fills neither _orbs nor _field; the caller does. The position is separate from the index, so
// that _refill() can start an orb above the grid and let it fall to its cell.
SpOrb* SpBoard::_add_orb(int index, SpElement element, Vector2 at) {
  auto orb = std::make_unique<SpOrb>();
  orb->set_name(orb_name(index));
  orb->element = element;
  orb->row = index / COLUMN_COUNT;
  orb->column = index % COLUMN_COUNT;
  orb->set_position(at);
  orb->set_look(color_of ? color_of(element) : engine::colors::kWhite,
                texture_of ? texture_of(element) : nullptr, icon_color);
  orb->mouse_down.connect(this, [this](SpOrb* o) { _on_mouse_down(o); });
  orb->mouse_up.connect(this, [this](SpOrb* o) { _on_mouse_up(o); });
  return add_child(std::move(orb));
}

void SpBoard::refresh_looks() {
  for (SpOrb* o : _orbs)
    if (o)
      o->set_look(color_of ? color_of(o->element) : engine::colors::kWhite,
                  texture_of ? texture_of(o->element) : nullptr, icon_color);
}

// Updates the bookkeeping only: the orb does not move on screen, and its old cell and _field are
// left to the caller.
void SpBoard::_place(SpOrb* orb, int index) {
  _orbs[size_t(index)] = orb;
  orb->row = index / COLUMN_COUNT;
  orb->column = index % COLUMN_COUNT;
  orb->set_name(orb_name(index));
}

void SpBoard::_glide(SpOrb* orb) {
  TweenManager* tm = TweenManager::instance();
  const double t = tm ? tm->duration_of(tween_time) : tween_time;
  engine::Ref<engine::Tween> tw = orb->create_tween();
  // The target is read from row and column, so _place() has to come first.
  tw->tween_property(orb, &engine::Control::get_position, &engine::Control::set_position,
                     cell_position(orb->row * COLUMN_COUNT + orb->column), t)
      .set_trans(engine::Transition::kCubic)
      .set_ease(engine::EaseType::kOut);
}

Vector2 SpBoard::_pointer_now() const {
  if (_pointer_set) return _pointer;
  const engine::InputDispatcher* input = engine::InputDispatcher::of(get_tree());
  if (!input) return {};
  // In the board's own coordinates, the ones the orbs' positions use. A pointer set by
  // set_pointer() takes precedence over the touch.
  return get_global_transform().affine_inverse().xform(input->get_touch_position(0));
}

void SpBoard::pick_up(int index) {
  SpOrb* orb = get_orb(index);
  if (!orb) return;
  // Set before the press, which measures the grab offset from it.
  set_pointer(orb->get_center());
  _on_mouse_down(orb);
}

void SpBoard::_on_mouse_down(SpOrb* orb) {
  if (_locked || !orb || orb->is_popping()) return;
  _locked = true;
  _dragged = orb;
  orb->move_to_front();
  orb->set_z_index(1);
  // Keeps the orb from jumping to the pointer: an orb at x 100 grabbed at 130 has offset -30, so a
  // pointer at 150 puts it at 120.
  _grab_offset = orb->get_position() - _pointer_now();
  orb->scale_up();
  _swapped = false;
  set_process(true);
  // Last, because a listener may call end_drag() right away and needs the drag complete.
  drag_started.emit();
}

void SpBoard::_on_mouse_up(SpOrb* orb) {
  if (orb && orb == _dragged) end_drag();
}

void SpBoard::end_drag() {
  SpOrb* orb = _dragged;
  // Makes a second call harmless, for instance the release after the countdown already ended the
  // drag.
  if (!orb) return;
  orb->set_z_index(0);
  _glide(orb);
  orb->scale_down();
  // Cleared before the signal, so an end_drag() from a listener does nothing.
  _dragged = nullptr;
  set_process(false);
  drag_stopped.emit();
  // After a swap the lock stays on until _move_flow() is done; without one there is nothing to
  // resolve and the next drag may begin.
  if (_swapped)
    _move_flow(_scope, this).detach();
  else
    _locked = false;
}

void SpBoard::_process(double) {
  if (_dragged) _drag_step();
}

void SpBoard::_drag_step() {
  SpOrb* orb = _dragged;
  Vector2 at = _pointer_now() + _grab_offset;
  // Keeps the whole orb on the board, so a pointer beyond the edge still drags along the outer row
  // or column.
  at.x = std::clamp(at.x, 0.0f, WIDTH - SpOrb::SIZE);
  at.y = std::clamp(at.y, 0.0f, HEIGHT - SpOrb::SIZE);
  orb->set_position(at);
  const Vector2 c = orb->get_center();
  const int row = int(std::floor(c.y / SpOrb::SIZE));
  const int column = int(std::floor(c.x / SpOrb::SIZE));
  if (row < 0 || row >= ROW_COUNT || column < 0 || column >= COLUMN_COUNT) return;
  // The cell under the orb's centre counts. A fast pointer can skip cells within a frame; the orb
  // then trades places directly with the one it reaches, and those between stay put.
  const int to = row * COLUMN_COUNT + column;
  const int from = orb->row * COLUMN_COUNT + orb->column;
  if (to == from) return;
  SpOrb* other = _orbs[size_t(to)];
  // Swapped together with the two _place() calls below, or the rules would look for combos in a
  // grid other than the one shown.
  std::swap(_field[size_t(from)], _field[size_t(to)]);
  other->set_name("Swapping");
  _place(orb, to);
  _place(other, from);
  // Just the other orb glides; the dragged one follows the pointer until its release.
  _glide(other);
  _swapped = true;
  if (SfxManager* sfx = SfxManager::instance()) sfx->play("click");
}

// --- the move ------------------------------------------------------------------------------------

Task<> SpBoard::_wait(double seconds) {
  engine::SceneTree* tree = get_tree();
  if (!tree) co_return;
  TweenManager* tm = TweenManager::instance();
  // With no tree or a time of 0 the wait ends at once, so the move runs through without pauses.
  const double s = tm ? tm->duration_of(seconds) : seconds;
  if (s > 0) co_await tree->create_timer(s, false);
}

Task<> SpBoard::_frame() {
  engine::SceneTree* tree = get_tree();
  if (tree) co_await tree->process_frame;
}

Task<> SpBoard::_move_flow(TaskScope&, SpBoard* self) {
  // Only the first pass is reported: 2 combos from the drag and 1 more after a refill still emit
  // 2.
  const int init_combo = co_await self->_pass();
  if (init_combo > 0) {
    co_await self->_refill();
    while (co_await self->_pass() > 0) co_await self->_refill();
  }
  // Unlocked before the signal, so a listener can start the next drag from it.
  self->_locked = false;
  self->_combo_count = 0;
  self->move_completed.emit(init_combo);
}

void SpBoard::_burst(Vector2 at, engine::Color color) {
  // A child of the board, not of the orb, so the sparks do not depend on the popped orb. They free
  // themselves when finished.
  auto* sparks = add_new_child<engine::CPUParticles2D>("PopParticles");
  sparks->set_position(at);
  sparks->set_amount(10);
  sparks->set_lifetime(0.4);
  sparks->set_one_shot(true);
  sparks->set_explosiveness(1.0f);
  sparks->set_emission_shape(engine::CPUParticles2D::EmissionShape::kCircle);
  sparks->set_emission_sphere_radius(24);
  sparks->set_spread(180);
  sparks->set_initial_velocity(120, 260);
  sparks->set_gravity({0, 0});
  sparks->set_scale_amount(6, 10);
  sparks->set_color(color);
  sparks->set_color_ramp(fade_ramp());
  sparks->finished.connect(sparks, [sparks] { sparks->queue_free(); });
  sparks->set_emitting(true);
}

Task<int> SpBoard::_pass() {
  // Found once for the whole pass. The combos must not share a cell, since popping one sets its
  // cells to null and empty before the next is read.
  const auto combos = SpRules::find_combos(_field);
  for (const SpRules::Combo& combo : combos) {
    // Each combo of at least REINFORCE_SIZE earns one reinforced orb, handed out by the next
    // _refill().
    if (int(combo.size()) >= SpRules::REINFORCE_SIZE) ++_owed;
    ++_combo_count;
    std::vector<SpOrb*> orbs;
    orbs.reserve(combo.size());
    for (int i : combo) orbs.push_back(_orbs[size_t(i)]);
    // Before the popping, while listeners can still read element, colour and position from orbs in
    // their cells.
    combo_made.emit(orbs);
    for (int i : combo) {
      SpOrb* o = _orbs[size_t(i)];
      _burst(o->get_center(), o->get_color());
      o->set_name("Popped");
      o->pop();
      _orbs[size_t(i)] = nullptr;
      _field[size_t(i)] = SpRules::EMPTY;
    }
    co_await _wait(tween_time);
  }
  // Waited for even when nothing popped, so inside a tree a move without combos does not complete
  // within the call that released the orb.
  co_await _frame();
  co_return int(combos.size());
}

Task<> SpBoard::_refill() {
  // A copy, because the loop below overwrites _orbs while it still reads the old places.
  const std::array<SpOrb*, SpRules::CELL_COUNT> before = _orbs;
  const SpRules::Sources sources = SpRules::refill(_field, *_random);
  std::vector<SpOrb*> fresh;
  for (int i = 0; i < SpRules::CELL_COUNT; ++i) {
    const int column = i % COLUMN_COUNT;
    // From 0 up this is the row in the same column that the orb falls from; a negative one marks a
    // new orb.
    const int source = sources[size_t(i)];
    if (source >= 0) {
      _orbs[size_t(i)] = before[size_t(source * COLUMN_COUNT + column)];
    } else {
      _orbs[size_t(i)] = nullptr;
    }
  }
  // Names first made free, so each orb takes its cell's name.
  for (SpOrb* o : _orbs)
    if (o) o->set_name("Falling");
  for (int i = 0; i < SpRules::CELL_COUNT; ++i) {
    const int source = sources[size_t(i)];
    if (source >= 0) {
      _place(_orbs[size_t(i)], i);
    } else {
      // A negative row lies above the board: source -2 starts two orb heights over the top edge
      // and falls in from there.
      const Vector2 at{float(i % COLUMN_COUNT) * SpOrb::SIZE, float(source) * SpOrb::SIZE};
      SpOrb* o = _add_orb(i, SpElement(_field[size_t(i)]), at);
      _orbs[size_t(i)] = o;
      fresh.push_back(o);
    }
  }
  // Picks among the new orbs at random. Erasing the pick keeps one orb from being chosen twice,
  // and what is owed beyond the number of new orbs lapses.
  for (; _owed > 0 && !fresh.empty(); --_owed) {
    const size_t k = size_t(_random->below(fresh.size()));
    fresh[k]->set_reinforced(true);
    fresh.erase(fresh.begin() + std::ptrdiff_t(k));
  }
  _owed = 0;
  // Every cell holds an orb again at this point, so no null check is needed.
  for (SpOrb* o : _orbs) _glide(o);
  co_await _wait(tween_time);
  co_await _frame();
}

}  // namespace app
