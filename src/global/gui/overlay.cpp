/*
 * Builds modal dialogs in three layers of behaviour: a frame with a confirm button, then a title
 * and text, then a cancel button with signals for the answer. Constructors create the controls,
 * and _ready() connects the buttons and applies the title, so changes made in between are picked
 * up. A press leads to _confirm() or _cancel(), and both go through _close(). Colours start from
 * the default palette until apply_palette() replaces them.
 */
#include "global/gui/overlay.h"

#include <memory>

#include "global/gui/gui_style.h"
#include "global/gui/modal_panel.h"
#include "global/services/palettes/palette.h"

namespace app {

namespace {
// The 40 margin on both sides leaves 520 for the column, enough for two buttons of 220 with 24
// between them (464).
constexpr float kPanelWidth = 600;
constexpr float kButtonWidth = 220;
}  // namespace

// --- Overlay -----------------------------------------------------------------------------------

Overlay::Overlay(std::string name, int layer) : CanvasLayer(std::move(name), layer) {
  set_process_mode(engine::ProcessMode::kAlways);

  _column = build_modal_panel(this, gui_style::DIM_COLOR, 36, _dim_rect, _panel, _panel_style,
                              kPanelWidth);
  const Palette defaults;
  _panel_style->set_border_width_all(2);
  _panel_style->set_border_color(Palette::modulate_against(defaults.background_color));
  _panel_style->set_shadow_color({0, 0, 0, 0.35f});
  _panel_style->set_shadow_size(18);

  _content = _column->add_new_child<engine::VBoxContainer>("Content");
  _content->set_separation(20);
  _buttons = _column->add_new_child<engine::HBoxContainer>("Buttons");
  _buttons->set_separation(24);
  _buttons->set_alignment(engine::BoxAlignment::kCenter);
  _confirm_button = _buttons->add_new_child<engine::Button>("ConfirmButton", ":CONFIRM");
  _confirm_button->set_custom_minimum_size({kButtonWidth, 88});
}

void Overlay::_ready() {
  if (_confirm_button) _confirm_button->pressed.connect(this, [this] { _confirm(); });
}

void Overlay::_confirm() {
  _close();
}

void Overlay::_close() {
  // ConfirmOverlay emits its signals after _close() returns, so the overlay must still exist then:
  // it is queued for freeing, not deleted here.
  if (free_on_exit) {
    queue_free();
  } else {
    hide();
  }
}

// --- AcceptOverlay -----------------------------------------------------------------------------

AcceptOverlay::AcceptOverlay(std::string name, int layer) : Overlay(std::move(name), layer) {
  _title_label = _column->add_new_child<engine::Label>("TitleLabel");
  // The base constructor has already added the content and the buttons, so the title has to be
  // moved ahead of them.
  _column->move_child(_title_label, 0);
  _title_label->set_horizontal_alignment(engine::HorizontalAlignment::kCenter);
  _title_label->set_autowrap(true);
  _title_label->add_theme_font_size_override("font_size", gui_style::TITLE_FONT_SIZE);
}

engine::Label* AcceptOverlay::add_text_label(std::string name, std::string text) {
  auto* label = _content->add_new_child<engine::Label>(std::move(name), std::move(text));
  label->set_autowrap(true);
  label->set_horizontal_alignment(engine::HorizontalAlignment::kCenter);
  label->add_theme_font_size_override("font_size", gui_style::TEXT_FONT_SIZE);
  return label;
}

std::string AcceptOverlay::get_title() const {
  // Before _ready() the stored title counts; afterwards the label does, so text written straight
  // to the label is returned too.
  return _title_label && is_node_ready() ? _title_label->get_text() : _title;
}

void AcceptOverlay::set_title(std::string title) {
  _title = std::move(title);
  // A title set earlier is just stored, and _ready() copies it to the label.
  if (_title_label && is_node_ready()) {
    _title_label->set_text(_title);
    _title_label->set_visible(!_title.empty());
  }
}

void AcceptOverlay::_ready() {
  Overlay::_ready();
  if (_title_label) {
    // This replaces whatever text the label was given before it became ready.
    _title_label->set_text(_title);
    // An empty title takes no room.
    _title_label->set_visible(!_title.empty());
  }
}

void AcceptOverlay::apply_palette(const engine::Ref<Palette>& palette) {
  if (!palette || !_panel_style) return;
  _panel_style->set_bg_color(palette->background_color);
  // The panel holds this same style object, so changing it in place is enough, followed by a
  // redraw.
  _panel_style->set_border_color(Palette::modulate_against(palette->background_color));
  if (_panel) _panel->queue_redraw();
}

// --- ConfirmOverlay ----------------------------------------------------------------------------

ConfirmOverlay::ConfirmOverlay(std::string name, int layer)
    : AcceptOverlay(std::move(name), layer) {
  _cancel_button = _buttons->add_new_child<engine::Button>("CancelButton", ":CANCEL");
  _cancel_button->set_custom_minimum_size({kButtonWidth, 88});
  // Cancel on the left, confirm on the right, under the thumb.
  _buttons->move_child(_cancel_button, 0);
  // A quieter fill than the confirm button's, in the theme's button shape.
  auto shaped = [this](float shade) {
    // The theme's box is duplicated because it may serve other buttons, which must keep their
    // colour. If the theme offers no flat box, a plain one with radius and margin 16 stands in.
    engine::Ref<engine::StyleBoxFlat> s;
    if (auto* base = dynamic_cast<engine::StyleBoxFlat*>(
            _cancel_button->get_theme_stylebox("normal", "Button")))
      s = std::dynamic_pointer_cast<engine::StyleBoxFlat>(base->duplicate());
    if (!s) s = gui_style::rounded({}, 16, 16);
    s->set_bg_color(Palette::modulate_against(Palette().background_color, shade));
    s->set_border_width_all(0);
    return s;
  };
  // Two style objects serve four button states, so apply_palette() recolours them all by changing
  // two. It repeats the shades 0.12 and 0.22, which must match these for the button to look the
  // same after a palette change.
  _cancel_style = shaped(0.12f);
  _cancel_pressed_style = shaped(0.22f);
  _cancel_button->add_theme_stylebox_override("normal", _cancel_style);
  _cancel_button->add_theme_stylebox_override("hover", _cancel_style);
  _cancel_button->add_theme_stylebox_override("pressed", _cancel_pressed_style);
  _cancel_button->add_theme_stylebox_override("hover_pressed", _cancel_pressed_style);
}

void ConfirmOverlay::apply_palette(const engine::Ref<Palette>& palette) {
  AcceptOverlay::apply_palette(palette);
  // The base method returns early on a null palette but cannot stop this one, so the check is
  // repeated.
  if (!palette) return;
  _cancel_style->set_bg_color(Palette::modulate_against(palette->background_color, 0.12f));
  _cancel_pressed_style->set_bg_color(Palette::modulate_against(palette->background_color, 0.22f));
  _cancel_button->queue_redraw();
}

void ConfirmOverlay::_ready() {
  AcceptOverlay::_ready();
  // The base call above has connected the confirm button; this adds the cancel button's own path.
  if (_cancel_button) _cancel_button->pressed.connect(this, [this] { _cancel(); });
}

void ConfirmOverlay::_confirm() {
  // Closing comes before the signal, so a listener that shows a reusable overlay again is not
  // undone by a later hide().
  AcceptOverlay::_confirm();
  confirmed.emit();
}

void ConfirmOverlay::_cancel() {
  // The same order as in _confirm(): close first, then tell the listeners.
  _close();
  canceled.emit();
}

}  // namespace app
