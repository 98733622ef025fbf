#pragma once
// The cover of one Minesweeper cell: a rounded square over the tile that shrinks about its
// centre to open the cell (ratio 1 covers it, 0 leaves it open). It also carries the flag,
// which the player draws by dragging the cover downward: the picture fades in with the distance
// and the flag is set only when the finger is released outside the cover.
#include <memory>

#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "engine/render/style_box.h"
#include "engine/render/texture.h"
#include "engine/ui/base_button.h"
#include "global/services/palettes/palette_receiver.h"

namespace app {

class MsButton : public engine::BaseButton, public PaletteReceiver {
 public:
  static constexpr float SIZE = 48;
  static constexpr float MAX_DRAG_DIST = 200;

  explicit MsButton(int row = 0, int col = 0);
  ~MsButton() override;

  int row = 0;
  int col = 0;
  double anim_time = 0.2;

  // A tap that opens (none with a flag, or right after a drag).
  engine::Signal<MsButton*> cover_pressed;
  // The player set (true) or took away (false) the flag.
  engine::Signal<MsButton*, bool> flagged;

  float get_ratio() const { return _ratio; }
  void set_ratio(float ratio);
  bool has_flag() const { return _has_flag; }
  // Shows the flag fully opaque, or hides it.
  void set_has_flag(bool flag);
  float get_flag_opacity() const { return _flag_opacity; }
  bool is_dragging() const { return _dragging; }

  // 0.2 s to ratio 1 or 0, cubic out; at once when already there or while animations are off.
  engine::Task<> grow_async();
  engine::Task<> shrink_async();

  void apply_palette(const engine::Ref<Palette>& palette) override;
  void _gui_input(engine::InputEvent& event) override;
  void _process(double delta) override;
  void _draw(engine::Canvas& canvas) override;

 private:
  engine::Task<> _resize_async(float to);
  void _set_flag_opacity(float opacity);

  float _ratio = 1;
  bool _has_flag = false;
  float _flag_opacity = 0;
  bool _dragging = false;
  bool _gesture = false;
  int _clear_countdown = 0;
  engine::Color _flag_color;
  engine::Ref<engine::StyleBoxFlat> _box;
};

// The pictures of the game, drawn once from their SVG files.
const engine::Ref<engine::Texture>& ms_flag_texture();
const engine::Ref<engine::Texture>& ms_mine_texture();

}  // namespace app
