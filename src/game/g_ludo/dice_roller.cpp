/*
 * Runs a die as a button whose presses, by a person or through roll(), all reach one handler that
 * starts the roll coroutine. The coroutine wakes once a frame, reads the curve at its own clock,
 * swaps faces as thresholds go by and ends by storing the result and sending `rolled`. `_rolling`
 * keeps a second roll from starting on top of the first. Drawing only reads the face, the enabled
 * flag and the two palette colours, so whatever changes one of them asks for a redraw.
 */
#include "game/g_ludo/dice_roller.h"

#include "engine/core/scene_tree.h"
#include "engine/render/canvas.h"
#include "engine/render/style_box.h"
#include "game/g_ludo/ludo_draw.h"
#include "game/g_ludo/ludo_piece.h"
#include "game/g_ludo/ludo_player_utils.h"
#include "global/services/palettes/palette.h"
#include "global/services/random_manager.h"
#include "global/services/sfx/sfx_library.h"
#include "global/services/sfx/sfx_manager.h"
#include "global/services/vibration/vibration_manager.h"

namespace app {

DiceRoller::DiceRoller(std::string name, int p)
    : BaseButton(std::move(name)), player(p), _own_random(RandomManager::system_seed()) {
  set_play_click(false);
  set_size({SIZE, SIZE});
  set_custom_minimum_size({SIZE, SIZE});
  set_pivot_offset({SIZE / 2, SIZE / 2});
  curve = make_pacing_curve();
  set_disabled(true);
  pressed.connect(this, [this] {
    if (!_rolling) _roll_async().detach();
  });
  // Gives both colours a value before a real palette is handed in.
  apply_palette(engine::make_ref<Palette>());
}

DiceRoller::~DiceRoller() {
  if (_pulse) _pulse->kill();
  cancel_tasks();
}

engine::Ref<engine::Curve> DiceRoller::make_pacing_curve() {
  auto c = engine::make_ref<engine::Curve>();
  c->set_min_domain(0);
  c->set_max_domain(1.2f);
  // Steep at first: 0.8 of the height is reached by 0.35 s, and the last 0.2 takes until 1.0 s, so
  // the faces change ever more slowly.
  c->add_point({0, 0}, 0, 3.2f);
  c->add_point({0.35f, 0.8f}, 0.9f, 0.9f);
  c->add_point({1.0f, 1}, 0, 0);
  return c;
}

void DiceRoller::enable(bool enabled) {
  _enabled = enabled;
  set_disabled(!enabled);
  _pulse = LudoPiece::highlight(this, enabled, _pulse);
  queue_redraw();
}

void DiceRoller::roll() {
  // A disabled die ignores the call, so enable(true) has to come first.
  if (!_rolling && !is_disabled()) press();
}

void DiceRoller::stop() {
  cancel_tasks();
  // The cancelled coroutine never gets to its own reset of the flag; left set, it would block
  // every later press.
  _rolling = false;
}

void DiceRoller::_show_face(int face) {
  _face = face;
  queue_redraw();
}

engine::Task<> DiceRoller::_roll_async() {
  engine::SceneTree* tree = get_tree();
  if (!tree || !curve) co_return;
  _rolling = true;
  _pops = _changes = 0;
  const float lo = curve->get_min_value(), hi = curve->get_max_value();
  const int steps = std::max(1, anim_step_count);
  const float step = (hi - lo) / float(steps);
  // Thresholds lo, lo + step, ... up to hi: steps + 1 of them, the last exactly hi.
  const int thresholds = step > 0 ? steps + 1 : 1;
  // With lo 0, hi 1 and 100 steps, threshold 50 is 0.5 and threshold 100 is hi itself, free of
  // rounding.
  auto threshold = [lo, hi, step, steps](int i) { return i >= steps ? hi : lo + step * float(i); };
  int passed = 0;
  int sfx_count = 0;
  float clock = curve->get_min_domain();
  bool shown = false;
  while (passed < thresholds) {
    co_await tree->process_frame;
    // The die may have left the tree during the wait; the roll then ends without a result.
    if (!is_inside_tree()) {
      _rolling = false;
      co_return;
    }
    clock += float(tree->get_last_delta());
    const float progress = curve->sample_baked(clock);
    const bool past_domain = clock > curve->get_max_domain();
    if (progress >= threshold(passed) || past_domain) {
      _show_face(int(_random->below(6)) + 1);
      shown = true;
      ++_changes;
      // A long frame can pass several thresholds at once. With steps of 0.01, passed 10 and
      // progress 0.255, now becomes 26 and 16 are counted: one pop plays and 6 carry over to the
      // next.
      int now = passed;
      while (now < thresholds && threshold(now) <= progress) ++now;
      sfx_count += now - passed;
      passed = past_domain ? thresholds : now;
      if (sfx_count >= sfx_interval && sfx_interval > 0) {
        sfx_count -= sfx_interval;
        ++_pops;
        if (SfxManager* sfx = SfxManager::instance()) sfx->play(SfxLibrary::POP);
        if (VibrationManager* v = VibrationManager::instance())
          v->vibrate(VibrationStrength::LIGHT);
      }
    }
  }
  if (!shown) _show_face(int(_random->below(6)) + 1);
  // Cleared before the signal, so a handler of `rolled` may start another roll.
  _rolling = false;
  value = _face;
  rolled.emit(value);
}

void DiceRoller::apply_palette(const engine::Ref<Palette>& palette) {
  if (!palette) return;
  _color = LudoPlayerUtils::get_modulate(*palette, player);
  _icon_color = palette->icon_color;
  queue_redraw();
}

void DiceRoller::_draw(engine::Canvas& canvas) {
  engine::StyleBoxFlat box;
  box.set_bg_color(_color);
  box.set_corner_radius_all(18);
  if (_enabled) {
    box.set_border_color(_icon_color);
    box.set_border_width_all(4);
  }
  canvas.draw_style_box(box, engine::Rect2({0, 0}, {SIZE, SIZE}));
  // Pips on a 3 x 3 grid.
  static constexpr int kPips[6][7][2] = {
      {{1, 1}, {-1, -1}},
      {{0, 0}, {2, 2}, {-1, -1}},
      {{0, 0}, {1, 1}, {2, 2}, {-1, -1}},
      {{0, 0}, {2, 0}, {0, 2}, {2, 2}, {-1, -1}},
      {{0, 0}, {2, 0}, {1, 1}, {0, 2}, {2, 2}, {-1, -1}},
      {{0, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 2}, {2, 2}, {-1, -1}},
  };
  const float cell = SIZE / 4;
  for (const auto& pip : kPips[std::clamp(_face, 1, 6) - 1]) {
    // The unused rest of a row is zeros, which would draw as corner pips without this stop at -1.
    if (pip[0] < 0) break;
    ludo_draw::disc(canvas, {cell * float(pip[0] + 1), cell * float(pip[1] + 1)}, SIZE / 11,
                    _icon_color);
  }
}

}  // namespace app
