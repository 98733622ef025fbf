/*
 * Paints a palette as seven swatches and wraps that picture in a tile with overlays. The tile's
 * constructor makes its child nodes, _enter_tree then fills in what depends on the palette, and
 * _ready sets the name and connects the presses, so `palette` has to be set before the tile enters
 * the tree. Two colour sources stay apart: the swatches come from the tile's own palette, while
 * apply_palette tints the flag, price and name with the palette it is handed. Heights are derived
 * from widths through `resized`.
 */
#include "client/pages/home/palette_button.h"

#include <cmath>

#include "engine/core/scene_tree.h"
#include "engine/render/canvas.h"
#include "global/gui/gui_style.h"

namespace app {

namespace {
constexpr int kFontSize = 24;
}  // namespace

// --- lock icon ------------------------------------------------------------------------------

PaletteLockIcon::PaletteLockIcon(std::string name) : Control(std::move(name)) {
  set_mouse_filter(kMouseFilterIgnore);
  set_custom_minimum_size({48, 48});
}

void PaletteLockIcon::_draw(engine::Canvas& canvas) {
  const engine::Vector2 s = get_size();
  // The icon is drawn in the largest centred square: at 28 by 32, w is 28 and o is (0, 2). The
  // lengths below are fractions of w, so the padlock keeps its shape at any size.
  const float w = std::min(s.x, s.y);
  const engine::Vector2 o{(s.x - w) / 2, (s.y - w) / 2};
  // The shackle, then the body.
  canvas.draw_arc(o + engine::Vector2(w * 0.5f, w * 0.42f), w * 0.22f, float(M_PI), float(2 * M_PI),
                  16, engine::colors::kWhite, w * 0.09f, true);
  canvas.draw_rect({o.x + w * 0.2f, o.y + w * 0.42f, w * 0.6f, w * 0.46f}, engine::colors::kWhite);
}

// --- grid -----------------------------------------------------------------------------------

PaletteGrid::PaletteGrid(std::string name) : Control(std::move(name)) {
  set_mouse_filter(kMouseFilterIgnore);
  const Palette defaults;
  for (int i = 0; i < Palette::COLOR_COUNT; ++i) _colors[size_t(i)] = defaults.get_color(i);
  resized.connect(this, [this] { _fit_height(); });
}

void PaletteGrid::set_palette(const engine::Ref<Palette>& palette) {
  _palette = palette;
  if (!palette) return;
  bool changed = false;
  for (int i = 0; i < Palette::COLOR_COUNT; ++i) {
    const engine::Color c = palette->get_color(i);
    // Compares colours rather than references, so a palette edited in place and passed again is
    // still redrawn, while an identical one costs no redraw.
    changed |= !(c == _colors[size_t(i)]);
    _colors[size_t(i)] = c;
  }
  if (changed) queue_redraw();
}

engine::Rect2 PaletteGrid::swatch_rect(int color_index) const {
  const engine::Vector2 s = get_size();
  // The accents take v_ratio parts of the height and the lower row one part: with the default 3
  // and a height of 200, top is 150 and the lower row gets the remaining 50.
  const float top = std::round(s.y * v_ratio / (v_ratio + 1));
  if (color_index < 4) {
    const float w = s.x / 4;
    // Each width is the difference of two rounded edges, so neighbours share an edge with no gap
    // or overlap. A width of 402 puts the edges at 0, 101, 201, 302 and 402.
    return {std::round(w * float(color_index)), 0,
            std::round(w * float(color_index + 1)) - std::round(w * float(color_index)), top};
  }
  const int k = color_index - 4;
  const float w = s.x / 3;
  return {std::round(w * float(k)), top, std::round(w * float(k + 1)) - std::round(w * float(k)),
          s.y - top};
}

void PaletteGrid::_fit_height() {
  if (aspect_ratio <= 0) return;
  const float h = std::floor(get_size().x / aspect_ratio);
  // A new minimum size can raise `resized` and lead back here; the comparison ends that loop once
  // the height fits the width. A width still at zero gives h = 0 and changes nothing.
  if (h > 0 && h != get_custom_minimum_size().y) set_custom_minimum_size({0, h});
}

void PaletteGrid::apply_scale(double) {
  // The deferred call may run after the grid is freed, so it holds a weak handle and looks the
  // grid up again.
  engine::Weak<PaletteGrid> self(this);
  if (engine::SceneTree* tree = get_tree())
    tree->call_deferred(
        [self] {
          if (PaletteGrid* g = self.get()) g->_fit_height();
        },
        this);
}

void PaletteGrid::_draw(engine::Canvas& canvas) {
  for (int i = 0; i < Palette::COLOR_COUNT; ++i)
    canvas.draw_rect(swatch_rect(i), _colors[size_t(i)]);
}

// --- button ---------------------------------------------------------------------------------

PaletteButton::PaletteButton(std::string name) : VBoxContainer(std::move(name)) {
  set_separation(8);
  auto* frame = add_new_child<engine::Control>("Frame");
  frame->set_mouse_filter(kMouseFilterPass);
  frame->set_clip_contents(true);
  _grid = frame->add_new_child<PaletteGrid>();
  _grid->set_anchors_and_offsets_preset(engine::LayoutPreset::kFullRect);
  // The frame is as high as the grid's shape asks for the tile's width.
  frame->resized.connect(this, [this, frame] {
    if (_grid->aspect_ratio > 0)
      frame->set_custom_minimum_size({0, std::floor(frame->get_size().x / _grid->aspect_ratio)});
  });

  // Covers the whole picture, so a tap on the swatches counts; the flag and price panels added
  // later ignore the mouse and let taps through to it.
  _button = frame->add_new_child<engine::Button>("Button");
  _button->set_anchors_and_offsets_preset(engine::LayoutPreset::kFullRect);
  auto clear = gui_style::rounded(engine::Color(0, 0, 0, 0), 0, 0);
  auto shade = gui_style::rounded(engine::Color(0, 0, 0, 0.25f), 0, 0);
  // Clear boxes leave the swatches visible through the button; only a press darkens them, with
  // black at a quarter opacity.
  for (const char* s : {"normal", "hover", "focus", "disabled"})
    _button->add_theme_stylebox_override(s, clear);
  for (const char* s : {"pressed", "hover_pressed"}) _button->add_theme_stylebox_override(s, shade);

  _flag_style = gui_style::rounded(Palette().background_color, 10, 8);
  _flag_panel = frame->add_new_child<engine::PanelContainer>("FlagPanel");
  _flag_panel->set_mouse_filter(kMouseFilterIgnore);
  _flag_panel->set_position({8, 8});
  _flag_panel->add_theme_stylebox_override("panel", _flag_style);
  _flag_label = _flag_panel->add_new_child<engine::Label>("FlagLabel");
  _flag_label->add_theme_font_size_override("font_size", 20);

  _delete_button = frame->add_new_child<engine::Button>("DeleteButton", "\u00d7");
  _delete_button->set_anchors_and_offsets_preset(engine::LayoutPreset::kTopRight);
  _delete_button->set_offset(engine::kSideLeft, -64);
  _delete_button->set_offset(engine::kSideTop, 4);
  _delete_button->set_offset(engine::kSideRight, -4);
  _delete_button->set_offset(engine::kSideBottom, 64);
  _delete_button->add_theme_font_size_override("font_size", 36);

  _locked_style = gui_style::rounded(Palette().background_color, 12, 10);
  // Top right, where a custom palette has its delete button: a locked palette is never custom.
  _locked_panel = frame->add_new_child<engine::PanelContainer>("LockedPanel");
  _locked_panel->set_mouse_filter(kMouseFilterIgnore);
  _locked_panel->set_anchors_and_offsets_preset(engine::LayoutPreset::kTopRight);
  _locked_panel->set_h_grow_direction(engine::GrowDirection::kBegin);
  // Equal left and right offsets leave the panel no width of its own: its content sets it, growing
  // leftwards from 8 units inside the edge.
  for (engine::Side side : {engine::kSideLeft, engine::kSideRight})
    _locked_panel->set_offset(side, -8);
  for (engine::Side side : {engine::kSideTop, engine::kSideBottom})
    _locked_panel->set_offset(side, 8);
  _locked_panel->add_theme_stylebox_override("panel", _locked_style);
  auto* price_row = _locked_panel->add_new_child<engine::HBoxContainer>("PriceRow");
  price_row->set_separation(8);
  price_row->set_mouse_filter(kMouseFilterIgnore);
  _lock_icon = price_row->add_new_child<PaletteLockIcon>();
  _lock_icon->set_custom_minimum_size({28, 32});
  // Icons in this list take the text colour in apply_palette; the coin stays out because it takes
  // color_2.
  _icons.push_back(_lock_icon);
  _coin_icon = price_row->add_new_child<AcquirableIcon>(AcquirableIcon::Kind::kCoin, "CoinIcon");
  _coin_icon->set_custom_minimum_size({32, 32});
  _coin_icon->set_mouse_filter(kMouseFilterIgnore);
  _coin_icon->set_self_modulate(Palette().color_2);
  _price_label = price_row->add_new_child<engine::Label>("PriceLabel");
  _price_label->add_theme_font_size_override("font_size", kFontSize);

  _name_label = add_new_child<engine::Label>("NameLabel");
  _name_label->set_horizontal_alignment(engine::HorizontalAlignment::kCenter);
  _name_label->set_clip_text(true);
  _name_label->add_theme_font_size_override("font_size", kFontSize);
}

void PaletteButton::_enter_tree() {
  VBoxContainer::_enter_tree();
  _grid->set_palette(palette);
  const bool official = palette && palette->official;
  const bool community = palette && palette->community;
  _flag_panel->set_visible(official || community);
  _flag_label->set_text(official ? ":OFFICIAL" : community ? ":COMMUNITY" : "");
  _delete_button->set_visible(palette && !official && !community);
  // Read on entry into the tree, so a tile does not notice a later unlock by itself;
  // PaletteTab::render replaces the tiles instead.
  _locked_panel->set_visible(palette && !palette->unlocked);
  _price_label->set_text(palette ? std::to_string(palette->price) : "");
}

void PaletteButton::_ready() {
  VBoxContainer::_ready();
  _name_label->set_text(palette ? palette->name : "");
  _button->pressed.connect(this, [this] { pressed.emit(); });
  _delete_button->pressed.connect(this, [this] { delete_pressed.emit(); });
}

void PaletteButton::apply_palette(const engine::Ref<Palette>& p) {
  if (!p) return;
  _flag_style->set_bg_color(p->background_color);
  _locked_style->set_bg_color(p->background_color);
  // The style objects are kept as members and changed in place, so the panels are told to redraw.
  _flag_panel->queue_redraw();
  _locked_panel->queue_redraw();
  _flag_label->add_theme_color_override("font_color", p->text_color);
  _price_label->add_theme_color_override("font_color", p->text_color);
  _name_label->add_theme_color_override("font_color", p->text_color);
  _coin_icon->set_self_modulate(p->color_2);
  for (engine::CanvasItem* icon : _icons) icon->set_self_modulate(p->text_color);
}

void PaletteButton::apply_scale(double) {
  // The frame follows its width on every resize already; nothing waits on the scale.
}

}  // namespace app
