/*
 * Shows a seat's mark in a square button by scaling a texture about its centre, from zero for
 * hidden to one for shown. set_player_async records the seat before it awaits the growth, so
 * `player` is already right while the mark still moves. A running tween is killed before a new
 * change, a reset or destruction, so that it does not go on writing the scale.
 */
#include "game/g_tic_tac_toe/t3_cell.h"

#include "game/g_tic_tac_toe/t3_player_utils.h"
#include "global/services/tween_manager.h"

namespace app {

T3Cell::T3Cell(int r, int c)
    : BaseButton("Cell_" + std::to_string(r) + "_" + std::to_string(c)), row(r), col(c) {
  set_play_click(false);
  set_custom_minimum_size({SIZE, SIZE});
  set_size({SIZE, SIZE});
  _texture_rect = add_new_child<engine::TextureRect>("TextureRect");
  // 200 - 2 * 28 leaves a mark 144 wide, with its pivot at 72.
  const float side = SIZE - 2 * MARK_INSET;
  _texture_rect->set_position({MARK_INSET, MARK_INSET});
  _texture_rect->set_size({side, side});
  _texture_rect->set_pivot_offset({side / 2, side / 2});
  _texture_rect->set_ignore_texture_size(true);
  _texture_rect->set_stretch_mode(engine::StretchMode::kKeepAspectCentered);
  _texture_rect->set_mouse_filter(kMouseFilterIgnore);
  _texture_rect->set_scale({0, 0});
}

T3Cell::~T3Cell() {
  if (_tween) _tween->kill();
  cancel_tasks();
}

engine::Task<> T3Cell::set_player_async(int p) {
  player = p;
  _texture_rect->set_texture(T3PlayerUtils::get_icon(p));
  _texture_rect->set_self_modulate(T3PlayerUtils::get_modulate(p));
  const float to = p == Player::NONE ? 0.0f : 1.0f;
  if (_tween) _tween->kill();
  TweenManager* tm = TweenManager::instance();
  // Without the manager or the tree there is nothing to run a tween, so the final scale is set at
  // once.
  if (!tm || !is_inside_tree()) {
    _tween.reset();
    _texture_rect->set_scale({to, to});
    co_return;
  }
  _tween = create_tween();
  _tween->set_trans(engine::Transition::kCubic)->set_ease(engine::EaseType::kOut);
  co_await tm->tween_property_async(_tween, _texture_rect, &engine::CanvasItem::get_scale,
                                    &engine::CanvasItem::set_scale, engine::Vector2(to, to),
                                    anim_time);
}

void T3Cell::reset() {
  if (_tween) _tween->kill();
  _tween.reset();
  player = Player::NONE;
  _texture_rect->set_texture(nullptr);
  _texture_rect->set_scale({0, 0});
}

}  // namespace app
