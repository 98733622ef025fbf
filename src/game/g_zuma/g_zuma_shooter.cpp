/*
 * Holds two balls, fires the front one on request and carries each shot until it joins a chain or
 * leaves the screen. Shots are counted by shoot and worked off by one coroutine, which hands the
 * ball to the shooter's parent and loads a new one; the per-frame step then moves the flying balls
 * and redraws the aim line. Coroutines that outlast a clear are stopped by a generation number:
 * each remembers its value and gives up after a wait if it has changed. Nothing can be fired until
 * reset_async has finished.
 */
#include "game/g_zuma/g_zuma_shooter.h"

#include <algorithm>

#include "engine/core/scene_tree.h"
#include "engine/physics/physics_world.h"
#include "engine/render/canvas.h"
#include "engine/util/tween.h"
#include "game/g_zuma/g_zuma_ball.h"
#include "game/g_zuma/g_zuma_board.h"
#include "global/services/palettes/palette.h"
#include "global/services/sfx/sfx_manager.h"
#include "global/services/vibration/vibration_manager.h"
#include "global/services/vibration/vibration_strength.h"

namespace app {

using engine::Ref;
using engine::Task;
using engine::Vector2;

ZumaShooter::ZumaShooter() : Node2D("ZumaShooter") {
  set_process_mode(engine::ProcessMode::kPausable);
  _head_marker = add_child(std::make_unique<engine::Node2D>("HeadMarker"));
  _head_marker->set_position({0, HEAD_MARKER_Y});
  _tail_marker = add_child(std::make_unique<engine::Node2D>("TailMarker"));
  _tail_marker->set_position({0, TAIL_MARKER_Y});
  auto line = std::make_unique<engine::Line2D>();
  line->set_name("AimLine");
  line->set_width(4);
  line->hide();
  // Under the balls in hand, which are under the launcher.
  line->set_z_index(-2);
  _line = add_child(std::move(line));
  _tint = Palette::modulate_against(Palette().background_color, 0.2f);
  _line->set_default_color(_tint);
  _ray.bodies = false;
  _ray.areas = true;
  // At most the head and tail balls are excluded, so with room for two the list never grows while
  // aiming.
  _ray.exclude.reserve(2);
}

ZumaShooter::~ZumaShooter() {
  cancel_tasks();
}

void ZumaShooter::_ready() {
  set_process(false);
}

// Unrotated, the markers at y -40 and 24 differ by (0, -64), which gives (0, -1), straight up. The
// same vector is the fallback when both markers fall on one point and there is no direction to
// normalize.
Vector2 ZumaShooter::facing() const {
  const Vector2 d = _head_marker->get_global_position() - _tail_marker->get_global_position();
  return d.length() > 0 ? d.normalized() : Vector2{0, -1};
}

void ZumaShooter::set_texture(Ref<engine::Texture> texture) {
  _texture = std::move(texture);
  queue_redraw();
}

void ZumaShooter::apply_palette(const Ref<Palette>& palette) {
  if (!palette) return;
  // The tint is used twice: the line keeps its own copy of the colour, while the launcher picture
  // reads _tint in _draw and so needs a redraw.
  _tint = Palette::modulate_against(palette->background_color, 0.2f);
  _line->set_default_color(_tint);
  queue_redraw();
}

void ZumaShooter::_draw(engine::Canvas& canvas) {
  if (_texture) {
    canvas.draw_texture(_texture.get(), -_texture->get_size() / 2, _tint);
    return;
  }
  // Without a skin: a plain ring around the two balls.
  canvas.draw_circle({0, -8}, 60, _tint, false, 8);
}

// --- balls in hand ---------------------------------------------------------------------------

ZumaBall* ZumaShooter::_make_ball(engine::Node2D* marker) {
  auto ball = std::make_unique<ZumaBall>();
  // The floor of 1 keeps the random range from being empty when no colours are set; without a
  // random source each ball gets colour 0.
  const int n = std::max(1, ZumaBall::color_count);
  ball->set_color_index(random ? int(random->below(uint64_t(n))) : 0);
  ball->set_position(marker->get_position());
  // Behind the launcher's own picture.
  ball->set_z_index(-1);
  ZumaBall* raw = add_child(std::move(ball));
  // Growth runs on its own; callers that must wait for it await the ball's grew signal. The
  // returned pointer does not own the ball, the shooter does as its parent.
  raw->grow_async().detach();
  return raw;
}

// These balls are children of the shooter's parent, so the scan of the shooter's own children in
// clear does not reach them. The weak pointer is empty for a ball that has already been freed.
void ZumaShooter::free_balls_in_flight() {
  for (Flying& f : _flying) {
    if (ZumaBall* b = f.ball.get()) {
      b->hide();
      b->queue_free();
    }
  }
  _flying.clear();
}

void ZumaShooter::clear() {
  // Raised first, so a coroutine still waiting on a ball that is freed below sees the change and
  // does not store that ball again.
  ++_generation;
  _loop.cancel();
  set_process(false);
  _disabled = true;
  _requests = 0;
  free_balls_in_flight();
  // The scan covers more than _head and _tail: during a shot the new tail ball is already a child
  // but is not yet in _tail.
  for (const auto& child : children()) {
    if (auto* b = dynamic_cast<ZumaBall*>(child.get())) {
      b->hide();
      b->queue_free();
    }
  }
  _head = _tail = nullptr;
}

Task<> ZumaShooter::reset_async() {
  clear();
  // Read after clear, which raises the number; taken earlier, it would never match and the reset
  // would stop after the first ball.
  const uint64_t generation = _generation;
  ZumaBall* head = _make_ball(_head_marker);
  _head = head;
  co_await head->grew;
  if (generation != _generation) co_return;
  ZumaBall* tail = _make_ball(_tail_marker);
  _tail = tail;
  co_await tail->grew;
  if (generation != _generation) co_return;
  _requests = 0;
  // Shots are accepted and frames processed only from here, when both balls have grown.
  _disabled = false;
  set_process(true);
}

void ZumaShooter::shoot() {
  if (_disabled) return;
  // The count includes the shot being fired, so five quick calls give four shots.
  _requests = std::min(_requests + 1, MAX_REQUESTS);
  // Only the step from 0 to 1 starts the loop; later calls just raise the count that the running
  // loop reads.
  if (_requests == 1) _loop = _fire_loop();
}

Task<> ZumaShooter::_fire_loop() {
  const uint64_t generation = _generation;
  while (_requests > 0) {
    ZumaBall* head = _head;
    auto* parent = dynamic_cast<engine::Node2D*>(get_parent());
    if (!head || !parent) {
      _requests = 0;
      co_return;
    }
    // Fixed at the moment of firing, so turning the shooter later does not bend the flight.
    const Vector2 direction = facing();
    // The ball leaves for the shooter's parent where it stands on screen.
    const Vector2 at = head->get_global_position();
    std::unique_ptr<engine::Node> owned = remove_child(head);
    // Ownership moves from the shooter to its parent: the generic pointer lets go and the same
    // object is wrapped again under its own type. Both steps must stay together, since the ball
    // has no owner between them.
    owned.release();
    parent->add_child(std::unique_ptr<ZumaBall>(head));
    // Its local position now counts from the new parent, so the place saved before the move is set
    // again.
    head->set_global_position(at);
    head->set_z_index(0);
    // It starts to move once its notifier has seen it on screen (two frames after this one).
    _flying.push_back({engine::Weak<ZumaBall>(head), direction, 2});
    // Until the new tail ball has grown, head and tail are one ball.
    _head = _tail;
    if (SfxManager* sfx = SfxManager::instance()) sfx->play("slide_up");
    if (VibrationManager* v = VibrationManager::instance()) v->vibrate(VibrationStrength::LIGHT);
    fired.emit();
    if (_head) _slide(_head, _head_marker->get_position()).detach();
    ZumaBall* fresh = _make_ball(_tail_marker);
    co_await fresh->grew;
    // After a clear, the fresh ball has been freed and must not become the tail.
    if (generation != _generation) co_return;
    _tail = fresh;
    // Lowered only once the new tail has grown, so growth sets the pace between shots, and a
    // request made meanwhile joins this loop instead of starting a second one.
    --_requests;
  }
}

Task<> ZumaShooter::_slide(ZumaBall* ball, Vector2 to) {
  Ref<engine::Tween> tw = ball->create_tween();
  tw->tween_property(ball, &engine::Node2D::get_position, &engine::Node2D::set_position, to,
                     swap_duration)
      .set_trans(engine::Transition::kCubic)
      .set_ease(engine::EaseType::kOut);
  co_await tw;
}

Task<> ZumaShooter::swap_ball_async() {
  // Equal pointers mean a shot is still being reloaded and there is only one ball to move.
  if (!_head || !_tail || _head == _tail) co_return;
  // The roles change before the balls move, so a shot during the slide fires the new head. Both
  // slides are created before either is awaited, which lets them overlap.
  std::swap(_head, _tail);
  Task<> a = _slide(_head, _head_marker->get_position());
  Task<> b = _slide(_tail, _tail_marker->get_position());
  co_await a;
  co_await b;
}

void ZumaShooter::set_line_visible(bool visible) {
  if (line_disabled) return;
  _line_shown = visible;
  if (visible) {
    _line->show();
  } else {
    _line->hide();
    // With no points left, the next aim builds the line anew instead of showing a stale one.
    _line->clear_points();
  }
}

// --- the frame -------------------------------------------------------------------------------

void ZumaShooter::_process(double delta) {
  ZumaBoard* b = board.get();
  // The index advances only when the entry stays; after an erase the next ball has moved into the
  // same place.
  for (size_t i = 0; i < _flying.size();) {
    Flying& f = _flying[i];
    ZumaBall* ball = f.ball.get();
    if (!ball) {
      _flying.erase(_flying.begin() + long(i));
      continue;
    }
    if (f.wait > 0) {
      --f.wait;
      ++i;
      continue;
    }
    // At 2000 units a second and 60 frames a second, one step is about 33 units.
    ball->set_global_position(ball->get_global_position() +
                              f.direction * (shoot_speed * float(delta)));
    if (!ball->is_on_screen()) {
      // A miss: gone once it leaves the screen.
      ball->hide();
      ball->queue_free();
      _flying.erase(_flying.begin() + long(i));
      continue;
    }
    ZumaBall* hit = ball->get_overlapping_ball();
    // Only a ball with a chain id of 0 or more can take the shot. When insert succeeds the ball
    // leaves this list without being freed, because it now lives in the chain; when it refuses,
    // the ball flies on.
    if (hit && hit->chain_id >= 0 && b && b->insert(ball, hit)) {
      _flying.erase(_flying.begin() + long(i));
      continue;
    }
    ++i;
  }
  _aim();
}

void ZumaShooter::_aim() {
  if (line_disabled || !_line_shown) return;
  engine::PhysicsWorld* world = engine::PhysicsWorld::of(get_tree());
  const Vector2 from = get_global_position();
  const Vector2 to = from + facing() * AIM_LENGTH;
  // The full length stands when there is no physics world or the ray hits nothing.
  Vector2 end = to;
  if (world) {
    _ray.from = from;
    _ray.to = to;
    _ray.exclude.clear();
    // The ray starts at the shooter's centre and passes the head marker, so the balls in hand
    // would otherwise end the line at once.
    for (ZumaBall* own : {_head, _tail})
      if (own) _ray.exclude.push_back(own->area_rid());
    if (auto hit = world->intersect_ray(_ray)) end = hit->position;
  }
  const Vector2 local_end = to_local(end);
  // Two existing points are overwritten in place, which spares building a new list every frame.
  if (_line->get_point_count() == 2) {
    _line->set_point_position(0, {});
    _line->set_point_position(1, local_end);
  } else {
    _line->set_points({Vector2{}, local_end});
  }
  _line->show();
}

}  // namespace app
