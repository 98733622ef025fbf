#pragma once
// One numbered bubble of Quick 100: a round button in its tint with the number on it, outlined
// in the same tint. It grows in when spawned, can blink (the hint) and pops when tapped right.
// Only its round face takes taps, so a bubble's corners do not steal taps from those below.
#include <string>

#include "engine/core/task.h"
#include "engine/render/style_box.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/util/tween.h"
#include "global/services/palettes/palette_receiver.h"

namespace app {

class Q100Bubble : public engine::Button, public PaletteReceiver {
 public:
  static constexpr const char* PATH = "game/g_quick_100/q100_bubble";
  // Sized so 200 of them fit a phone's play area, overlapping.
  static constexpr float SIZE = 76;
  static constexpr int FONT_SIZE = 30;
  static constexpr int OUTLINE_SIZE = 6;

  Q100Bubble();
  ~Q100Bubble() override;

  // --- exported ---
  double pop_time = 0.2;
  double blink_scale = 1.25;
  double blink_time = 0.8;
  // Which of the palette's four accents tints it.
  int color_index = 0;

  // The number, held as the label's text; names the node after it ("Q100Bubble7").
  int get_value() const { return _value; }
  void set_value(int value);
  engine::Label* label() const { return _label; }

  engine::Color get_tint() const { return _tint; }
  void set_tint(engine::Color tint);

  // Grows from nothing to full size over `time`, back ease-out (not awaited: the spawn goes on).
  void appear(double time);
  bool is_appearing() const;
  // Bigger and back (cubic out, then bounce out).
  engine::Task<> blink_async();
  // Shrinks and fades out over pop_time, then leaves the tree.
  engine::Task<> pop_async();

  void apply_palette(const engine::Ref<Palette>& palette) override;

 protected:
  bool _has_point(engine::Vector2 local) const override;

 private:
  void _kill_tween();
  engine::Task<> _wait(engine::Ref<engine::Tween> tween);

  int _value = 0;
  engine::Color _tint{1, 1, 1, 1};
  engine::Label* _label = nullptr;
  engine::Ref<engine::StyleBoxFlat> _normal;
  engine::Ref<engine::StyleBoxFlat> _pressed;
  engine::Ref<engine::Tween> _tween;
};

}  // namespace app
