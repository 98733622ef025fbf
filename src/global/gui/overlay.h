#pragma once
// The modal panels: a layer that dims the screen (the dim takes every tap, so nothing under the
// panel reacts) and shows a panel in its centre with a confirm button. Closing hides the layer,
// or frees it when `free_on_exit` is set (a panel made for one question).
//
// AcceptOverlay adds a title; ConfirmOverlay adds a cancel button and the confirmed and
// canceled signals. Subclasses put their own widgets into `_content` and may replace the
// confirm handling to do their work first, calling the base's only on success so the panel
// stays open after a failure.
#include <string>

#include "engine/render/style_box.h"
#include "engine/scene2d/canvas_layer.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/panel_container.h"
#include "global/services/palettes/palette_receiver.h"

namespace app {

class Overlay : public engine::CanvasLayer {
 public:
  explicit Overlay(std::string name = "Overlay", int layer = 1);

  // --- exported ---
  bool free_on_exit = false;

  // --- components (scene data) ---
  engine::Button* _confirm_button = nullptr;

  // Runs the confirm handling as the confirm button does.
  void confirm() { _confirm(); }

  void _ready() override;

 protected:
  // Overridable: closes the panel.
  virtual void _confirm();
  // Frees or hides, as free_on_exit says.
  void _close();

  // The default layout: the dim, the centred panel with its column, the content box and the
  // row of buttons.
  engine::ColorRect* _dim_rect = nullptr;
  engine::VBoxContainer* _column = nullptr;
  engine::VBoxContainer* _content = nullptr;
  engine::HBoxContainer* _buttons = nullptr;
  engine::Ref<engine::StyleBoxFlat> _panel_style;

 public:
  engine::PanelContainer* _panel = nullptr;
};

class AcceptOverlay : public Overlay, public PaletteReceiver {
 public:
  explicit AcceptOverlay(std::string name = "AcceptOverlay", int layer = 1);

  // The title label's text. Set before the panel is ready, it is shown once it is.
  std::string get_title() const;
  void set_title(std::string title);

  engine::Label* _title_label = nullptr;

  // A wrapped, centred body text in the content box.
  engine::Label* add_text_label(std::string name, std::string text);

  void _ready() override;
  // The panel takes the background colour.
  void apply_palette(const engine::Ref<Palette>& palette) override;

 private:
  std::string _title;
};

class ConfirmOverlay : public AcceptOverlay {
 public:
  explicit ConfirmOverlay(std::string name = "ConfirmOverlay", int layer = 1);

  engine::Button* _cancel_button = nullptr;

  void cancel() { _cancel(); }

  engine::Signal<> confirmed;
  engine::Signal<> canceled;

  void _ready() override;
  // As the accept panel; the cancel button is a quieter shade of the panel.
  void apply_palette(const engine::Ref<Palette>& palette) override;

 protected:
  // Closes, then sends confirmed.
  void _confirm() override;
  // Overridable: closes, then sends canceled.
  virtual void _cancel();

 private:
  engine::Ref<engine::StyleBoxFlat> _cancel_style, _cancel_pressed_style;
};

}  // namespace app
