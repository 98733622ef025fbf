// The theme half of the palette service: the styles and colours of the shared interface theme
// that follow the palette, and the screen's clear colour.
#include <string_view>

#include "engine/core/log.h"
#include "engine/render/style_box.h"
#include "engine/scene2d/viewport.h"
#include "engine/ui/label_settings.h"
#include "engine/ui/theme.h"
#include "global/services/palettes/palette_manager.h"

namespace app {

using engine::Color;
using engine::Ref;
using engine::StyleBoxFlat;

namespace {

enum Group { kTextGroup, kIconGroup, kGroupCount };

// The kinds whose font and icon colours follow the text colour, and the icon colour. Tabs sit
// on button-like fills, so their texts follow the icon colour as button texts do.
constexpr const char* kTextKinds[] = {"Label", "LinkButton"};
constexpr const char* kIconKinds[] = {"Button", "LineEdit", "TextEdit", "PopupMenu",
                                      "TabContainer"};

enum class Shade { kPlain, kDisabled, kPlaceholder };

bool contains(std::string_view s, std::string_view part) {
  return s.find(part) != std::string_view::npos;
}

// Which shade a theme colour takes, or false when it is no font or icon colour of the text
// itself (outlines, shadows, carets and selections keep their own colours).
bool classify(std::string_view name, Shade& shade) {
  const bool font_or_icon = name.starts_with("font_") || name.starts_with("icon_");
  if (!font_or_icon || !name.ends_with("_color")) return false;
  if (contains(name, "outline") || contains(name, "shadow")) return false;
  if (contains(name, "placeholder"))
    shade = Shade::kPlaceholder;
  else if (contains(name, "disabled") || contains(name, "readonly") ||
           contains(name, "read_only") || contains(name, "uneditable"))
    shade = Shade::kDisabled;
  else
    shade = Shade::kPlain;
  return true;
}

}  // namespace

// Taken once from the theme at start, so a recolour (the colour picker sends one per change)
// neither searches the theme nor allocates.
struct PaletteManager::ThemeTargets {
  struct Fill {
    Ref<StyleBoxFlat> style;
    enum { kFill, kBorder } part = kFill;
    enum { kPlain, kPressed, kDisabled } shade = kPlain;
  };
  struct TextColor {
    const char* kind;
    std::string name;
    Shade shade;
  };
  std::vector<Fill> color_3, color_4;
  std::vector<TextColor> text[kGroupCount];
};

PaletteManager::PaletteManager() : Node("PaletteManager") {
  Palette::register_type();
}

PaletteManager::~PaletteManager() = default;

void PaletteManager::_take_theme_targets() {
  if (!theme) theme = engine::Theme::get_default();
  _theme_targets = std::make_unique<ThemeTargets>();
  ThemeTargets& t = *_theme_targets;
  using Fill = ThemeTargets::Fill;
  auto take = [&](std::vector<Fill>& into, const char* name, const char* kind, auto part,
                  auto shade) {
    Ref<engine::StyleBox> style = theme->get_stylebox_ref(name, kind);
    if (!style) return;  // the theme leaves it to a base kind or has none
    auto flat = std::dynamic_pointer_cast<StyleBoxFlat>(style);
    if (!flat) {
      engine::log_warning("Theme style %s/%s is not a flat style; it keeps its colours", kind,
                          name);
      return;
    }
    into.push_back({flat, part, shade});
  };
  take(t.color_3, "normal", "Button", Fill::kFill, Fill::kPlain);
  take(t.color_3, "hover", "Button", Fill::kFill, Fill::kPlain);
  take(t.color_3, "pressed", "Button", Fill::kFill, Fill::kPressed);
  take(t.color_3, "hover_pressed", "Button", Fill::kFill, Fill::kPressed);
  take(t.color_3, "disabled", "Button", Fill::kFill, Fill::kDisabled);
  take(t.color_3, "hover", "PopupMenu", Fill::kFill, Fill::kPlain);
  take(t.color_3, "grabber_area", "HSlider", Fill::kFill, Fill::kPlain);
  take(t.color_3, "grabber_area_highlight", "HSlider", Fill::kFill, Fill::kPlain);
  take(t.color_3, "tab_selected", "TabContainer", Fill::kFill, Fill::kPlain);

  take(t.color_4, "normal", "Button", Fill::kBorder, Fill::kPlain);
  take(t.color_4, "normal", "LineEdit", Fill::kFill, Fill::kPlain);
  take(t.color_4, "normal", "TextEdit", Fill::kFill, Fill::kPlain);
  take(t.color_4, "panel", "PopupMenu", Fill::kFill, Fill::kPlain);
  take(t.color_4, "slider", "HSlider", Fill::kFill, Fill::kPlain);
  take(t.color_4, "tab_unselected", "TabContainer", Fill::kFill, Fill::kPlain);

  auto take_text = [&](Group group, const char* kind) {
    Shade shade;
    for (std::string& name : theme->get_color_list(kind))
      if (classify(name, shade)) t.text[group].push_back({kind, std::move(name), shade});
  };
  for (const char* kind : kTextKinds) take_text(kTextGroup, kind);
  for (const char* kind : kIconKinds) take_text(kIconGroup, kind);

  if (label_settings.empty()) label_settings = theme->get_label_settings_list();
}

void PaletteManager::apply_palette_to_theme(const Palette& palette) {
  for (int i = 0; i < Palette::COLOR_COUNT; ++i) recolor_theme(i, palette.get_color(i));
}

void PaletteManager::_recolor_text(int group, const Color& color) {
  for (const auto& entry : _theme_targets->text[group]) {
    Color c = color;
    if (entry.shade == Shade::kDisabled)
      c = Palette::modulate_against(color, disabled_modulate);
    else if (entry.shade == Shade::kPlaceholder)
      c = Palette::modulate_against(color, placeholder_modulate);
    theme->set_color(entry.name, entry.kind, c);
  }
}

void PaletteManager::recolor_theme(int color_index, const Color& color) {
  if (!_theme_targets || !theme) return;  // not started yet
  using Fill = ThemeTargets::Fill;
  auto paint = [&](const std::vector<Fill>& fills) {
    uint64_t looks = 0;
    for (const Fill& f : fills) {
      looks |= engine::Theme::look_bit(f.style.get());
      Color c = color;
      if (f.shade == Fill::kPressed)
        c = Palette::modulate_against(color, pressed_modulate);
      else if (f.shade == Fill::kDisabled)
        c = Palette::modulate_against(color, disabled_modulate);
      if (f.part == Fill::kFill)
        f.style->set_bg_color(c);
      else
        f.style->set_border_color(c);
    }
    // The styles changed colour in place: only the controls drawing them need drawing again.
    theme->emit_colors_changed(looks);
  };
  switch (color_index) {
    case Palette::COLOR_3:
      paint(_theme_targets->color_3);
      break;
    case Palette::COLOR_4:
      paint(_theme_targets->color_4);
      break;
    case Palette::TEXT_COLOR:
      _recolor_text(kTextGroup, color);
      for (const auto& settings : label_settings)
        if (settings) settings->set_font_color(color);
      break;
    case Palette::ICON_COLOR:
      _recolor_text(kIconGroup, color);
      break;
    case Palette::BACKGROUND_COLOR:
      if (engine::Viewport* viewport =
              is_inside_tree() ? engine::Viewport::of(get_tree()) : nullptr)
        viewport->set_clear_color(color);
      break;
    default:  // colours 1 and 2 are for widgets that paint themselves
      break;
  }
}

}  // namespace app
