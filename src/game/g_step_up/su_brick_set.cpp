/*
 * Moves a ring of bricks under a player that stays in place. _bricks and _columns run in parallel,
 * and four indices mark the current, next, bottom and top bricks. A step moves the set, may send
 * the bottom brick to the top, then moves current and next on by one, even after a step to the
 * wrong side; reset_async can then line the set up with that new current brick. The indices change
 * after the animation, so one step has to end before the next begins.
 */
#include "game/g_step_up/su_brick_set.h"

#include <cmath>

#include "engine/scene2d/viewport.h"
#include "game/g_step_up/su_player.h"
#include "global/services/tween_manager.h"

namespace app {

using engine::Task;
using engine::Vector2;

SuBrickSet::SuBrickSet(std::string name) : engine::Node2D(std::move(name)) {}

SuBrickSet::~SuBrickSet() {
  cancel_tasks();
}

SuBrick* SuBrickSet::_brick(int i) const {
  return i >= 0 && i < int(_bricks.size()) ? _bricks[size_t(i)] : nullptr;
}

int SuBrickSet::column_of(const SuBrick* brick) const {
  for (size_t i = 0; i < _bricks.size(); ++i)
    if (_bricks[i] == brick) return _columns[i];
  return 0;
}

void SuBrickSet::_ready() {
  if (_bricks.empty()) _build();
}

void SuBrickSet::_build() {
  // At least two bricks, so that current and next are different ones.
  const int n = capacity > 1 ? capacity : 2;
  SuBrick* first = add_new_child<SuBrick>("SuBrick0");
  _bricks.push_back(first);
  _columns.push_back(0);
  _brick_size = first->get_scale();
  const float player_h = player ? player->size().y : SuPlayer::SIZE;
  // Lowers the set by half of each height, so the first brick's top edge meets the player's bottom
  // edge.
  set_position(get_position() + Vector2(0, (player_h + _brick_size.y) / 2));
  _top_column = 0;
  for (int i = 1; i < n; ++i) {
    _top_column = SuRules::next_column(_top_column, width, *_random);
    SuBrick* b = add_new_child<SuBrick>("SuBrick" + std::to_string(i));
    b->set_position({float(_top_column) * _brick_size.x, -float(i) * _brick_size.y});
    _bricks.push_back(b);
    _columns.push_back(_top_column);
  }
  _current = 0;
  _bottom = 0;
  _top = n - 1;
  _next = 1;
}

bool SuBrickSet::is_player_on_current() const {
  SuBrick* c = current_brick();
  if (!player || !c) return false;
  // The margin absorbs float error. After a step to the wrong side the brick is two columns away,
  // 192 pixels, far outside it.
  return std::fabs(player->get_global_position().x - c->get_global_position().x) < 0.5f;
}

Task<bool> SuBrickSet::advance_async(SuRules::Side side, double duration) {
  if (_bricks.empty()) co_return false;
  // A left step brings the bricks on the left under the player: the set moves right.
  const Vector2 to = get_position() + Vector2(-float(side) * _brick_size.x, _brick_size.y);
  _step = create_tween();
  _step->tween_property(this, &Node2D::get_position, &Node2D::set_position, to, duration)
      .set_trans(engine::Transition::kCubic)
      .set_ease(engine::EaseType::kOut);
  co_await _step;
  // The bottom brick has left the screen: round to the top.
  SuBrick* bottom = bottom_brick();
  float screen_bottom = 1e9f;
  if (camera) {
    const engine::Viewport* vp = engine::Viewport::of(get_tree());
    const float h = vp ? vp->get_visible_rect().size.y : engine::Viewport::kDesignSize.y;
    screen_bottom = camera->get_global_position().y + h / 2;
  }
  if (bottom->get_global_position().y - _brick_size.y > screen_bottom) {
    _top_column = SuRules::next_column(_top_column, width, *_random);
    _columns[size_t(_bottom)] = _top_column;
    // top_brick() is still the old top here, so the brick lands one row above it; _top and _bottom
    // may change only after this.
    bottom->set_position(
        {float(_top_column) * _brick_size.x, top_brick()->get_position().y - _brick_size.y});
    _top = _bottom;
    _bottom = _following(_bottom);
  }
  _current = _next;
  _next = _following(_current);
  co_return is_player_on_current();
}

Task<> SuBrickSet::reset_async(double duration) {
  SuBrick* c = current_brick();
  if (!player || !c) co_return;
  // The gap is measured in global coordinates but added to a local position, which holds while no
  // parent is scaled or turned.
  const float dx = player->get_global_position().x - c->get_global_position().x;
  const Vector2 to = get_position() + Vector2(dx, 0);
  // Its own tween: a step's tween is awaited by the step queue and must end by finishing.
  _align = create_tween();
  _align->set_trans(engine::Transition::kCubic)->set_ease(engine::EaseType::kOut);
  TweenManager* tm = TweenManager::instance();
  if (!tm) {
    set_position(to);
    co_return;
  }
  auto job = tm->tween_property_async(_align, this, &Node2D::get_position, &Node2D::set_position,
                                      to, duration);
  co_await job;
}

}  // namespace app
