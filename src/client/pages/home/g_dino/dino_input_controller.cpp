#include "client/pages/home/g_dino/dino_input_controller.h"

#include "global/gui/gui_style.h"
#include "global/services/palettes/palette.h"

namespace app {

namespace {
constexpr float kWidth = 300;
constexpr float kHeight = 132;
constexpr float kSide = 32;
constexpr float kBottom = 40;

engine::Button* add_button(engine::Control* parent, const char* name, const char* text,
                           float anchor) {
  auto* b = parent->add_new_child<engine::Button>(name, text);
  b->set_anchor(engine::kSideLeft, anchor);
  b->set_anchor(engine::kSideRight, anchor);
  b->set_anchor(engine::kSideTop, 1);
  b->set_anchor(engine::kSideBottom, 1);
  const float left = anchor == 0 ? kSide : -kSide - kWidth;
  b->set_offset(engine::kSideLeft, left);
  b->set_offset(engine::kSideRight, left + kWidth);
  b->set_offset(engine::kSideTop, -kBottom - kHeight);
  b->set_offset(engine::kSideBottom, -kBottom);
  b->add_theme_font_size_override("font_size", gui_style::TITLE_FONT_SIZE);
  b->add_theme_stylebox_override("focus", gui_style::no_focus());
  return b;
}
}  // namespace

DinoInputController::DinoInputController() : engine::Control("DinoInputController") {
  set_anchors_and_offsets_preset(engine::LayoutPreset::kFullRect);
  set_mouse_filter(kMouseFilterIgnore);
  _duck_button = add_button(this, "DuckButton", ":DINO_DUCK", 0);
  _jump_button = add_button(this, "JumpButton", ":DINO_JUMP", 1);
}

void DinoInputController::_ready() {
  _duck_button->button_down.connect(this, [this] {
    _duck_held = true;
    any_pressed.emit();
    duck_started.emit();
  });
  _duck_button->button_up.connect(this, [this] {
    _duck_held = false;
    duck_ended.emit();
  });
  _jump_button->button_down.connect(this, [this] {
    any_pressed.emit();
    jump_pressed.emit();
  });
}

void DinoInputController::apply_palette(const engine::Ref<Palette>& palette) {
  if (!palette) return;
  for (engine::Button* b : {_duck_button, _jump_button}) {
    b->add_theme_stylebox_override("normal", gui_style::rounded(palette->color_1));
    b->add_theme_stylebox_override("hover", gui_style::rounded(palette->color_1));
    b->add_theme_stylebox_override(
        "pressed", gui_style::rounded(Palette::modulate_against(palette->color_1, 0.2f)));
    b->add_theme_color_override("font_color", palette->text_color);
  }
}

}  // namespace app
