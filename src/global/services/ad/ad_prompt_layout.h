#pragma once
// The plain look both ad notices share: a dimmed screen that swallows taps, and a rounded panel
// in the middle with a title, a text and one or two buttons. The buttons and texts follow the
// shared theme (which the palette recolours); the panel takes the palette's background colour.
#include <memory>

#include "engine/core/object.h"

namespace engine {
class Button;
class CanvasLayer;
class ColorRect;
class Label;
class PanelContainer;
class StyleBoxFlat;
}  // namespace engine

namespace app {

class Palette;

struct AdPromptLayout {
  engine::ColorRect* dim_rect = nullptr;
  engine::PanelContainer* panel = nullptr;
  engine::Label* title_label = nullptr;
  engine::Label* text_label = nullptr;
  engine::Button* confirm_button = nullptr;
  engine::Button* cancel_button = nullptr;  // null when there is none

  // Builds the parts as children of `layer`; texts are translation keys. `cancel_key` may be
  // null for a notice with one button.
  void build(engine::CanvasLayer& layer, const char* title_key, const char* text_key,
             const char* confirm_key, const char* cancel_key);
  void apply_palette(const Palette& palette);

 private:
  std::shared_ptr<engine::StyleBoxFlat> _panel_style;
  // The cancel button is the quieter choice: a fill close to the panel's.
  std::shared_ptr<engine::StyleBoxFlat> _cancel_style;
  std::shared_ptr<engine::StyleBoxFlat> _cancel_pressed_style;
};

}  // namespace app
