#pragma once
// A seat's die: a button showing one of six faces (tinted `icon_color` on the seat's colour). A
// press (or roll(), the bot's press) starts a roll paced by a curve: the clock runs over the
// curve's domain, and each time the curve's value passes the next of `anim_step_count` even
// thresholds over its value range a random face shows (at most one change a frame, so the
// flattening curve slows the faces down), with a "pop" every `sfx_interval` thresholds. The
// result is the last face shown. A curve that never reaches its maximum still ends: once the
// clock is past the domain's end the last face stands.
#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "engine/render/curve.h"
#include "engine/ui/base_button.h"
#include "engine/util/random.h"
#include "engine/util/tween.h"
#include "global/services/palettes/palette_receiver.h"

namespace app {

class DiceRoller : public engine::BaseButton, public PaletteReceiver {
 public:
  static constexpr float SIZE = 88;

  explicit DiceRoller(std::string name = "DiceRoller", int player = 1);
  ~DiceRoller() override;

  // --- exported ---
  int player = 1;
  int anim_step_count = 100;
  int sfx_interval = 10;
  engine::Ref<engine::Curve> curve;

  // The last result (1 at first) and the face on show.
  int value = 1;
  int face() const { return _face; }
  bool is_rolling() const { return _rolling; }
  // The "pop"s and the face changes of the last roll.
  int pop_count() const { return _pops; }
  int face_changes() const { return _changes; }

  engine::Signal<int> rolled;

  // The random source of the faces (must outlive the die); its own without one.
  void set_random(engine::Random* random) { _random = random ? random : &_own_random; }
  void enable(bool enabled);
  bool is_enabled() const { return _enabled; }
  // As a press of the button.
  void roll();
  // Drops a roll under way (it never sends `rolled`).
  void stop();

  // The shipped pacing: rises fast, flattens, reaches its maximum 1 at 1.0 s of a 1.2 s domain.
  static engine::Ref<engine::Curve> make_pacing_curve();

  void apply_palette(const engine::Ref<Palette>& palette) override;
  void _draw(engine::Canvas& canvas) override;

 private:
  engine::Task<> _roll_async();
  void _show_face(int face);

  int _face = 1;
  bool _enabled = false;
  bool _rolling = false;
  int _pops = 0;
  int _changes = 0;
  engine::Color _color;
  engine::Color _icon_color;
  engine::Random _own_random;
  engine::Random* _random = &_own_random;
  engine::Ref<engine::Tween> _pulse;
};

}  // namespace app
