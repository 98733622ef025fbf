/*
 * Builds a square tile whose look comes from a panel inside an otherwise transparent button, and
 * keeps it square as the grid resizes it. game_info must be set before the tile enters the tree:
 * _enter_tree checks it, and without it the tile is never filled in and opens nothing. A resize
 * runs _square, which refits the title and takes the height from the width; a scale change does
 * the same one frame later. Palette changes recolour the two style boxes that _show_pressed swaps
 * between.
 */
#include "client/pages/home/game_button.h"

#include <cmath>
#include <memory>

#include "client/pages/placeholder_page.h"
#include "client/pages/templates/page.h"
#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/i18n/translation_server.h"
#include "engine/render/canvas.h"
#include "global/gui/gui_style.h"
#include "global/scene_registry.h"
#include "global/services/game_info_manager.h"
#include "global/services/palettes/palette.h"
#include "global/services/toast_manager.h"

namespace app {

namespace {
constexpr float kRadius = 24;
// The star as drawn, and its touch area: 48 dp, twice the star (a design unit is half a dp
// on a 360 dp wide phone), centred on it and free to reach past the tile's corner.
constexpr float kStarSize = 48;
constexpr float kStarHit = 96;
constexpr float kStarInset = 6;  // from the tile's top and right edges to the drawn star
constexpr float kTitlePadding = 12;
constexpr int kTitleFontSize = 24;
constexpr int kTitleMinFontSize = 16;
// Used for the first pressed style and again in apply_palette, so the pressed look keeps its
// strength when the palette changes.
constexpr float kPressedShade = 0.25f;

// A fully transparent fill for the button's own states, which leaves the tile's colour to the
// Background panel alone.
std::shared_ptr<engine::StyleBoxFlat> clear_style() {
  auto s = gui_style::rounded(engine::Color(0, 0, 0, 0), kRadius, 0);
  return s;
}
}  // namespace

// --- favourite star ---------------------------------------------------------------------------

FavouriteToggle::FavouriteToggle(std::string name) : BaseButton(std::move(name)) {
  set_toggle_mode(true);
  set_custom_minimum_size({kStarHit, kStarHit});
}

// The star is sized from kStarSize and not from the control, so the 96-unit touch area still gets
// an outer radius of min(48, 96) * 0.42 = 20.16 and an inner one of about 9.07.
void FavouriteToggle::_draw(engine::Canvas& canvas) {
  const engine::Vector2 s = get_size();
  const engine::Vector2 c = s * 0.5f;
  const float outer = std::min(kStarSize, std::min(s.x, s.y)) * 0.42f;
  const float inner = outer * 0.45f;
  // A five-pointed star as a fan around its centre (the outline is not convex).
  engine::Vector2 pts[10];
  for (int i = 0; i < 10; ++i) {
    // Ten points, 36 degrees apart, begin at -90 degrees, which is straight up because y grows
    // downwards. Even indices are tips and odd ones the notches between them, so i = 1 lies at -54
    // degrees on the inner radius.
    const float a = float(M_PI) * (-0.5f + float(i) / 5.0f);
    const float r = (i % 2 == 0) ? outer : inner;
    pts[i] = {c.x + r * std::cos(a), c.y + r * std::sin(a)};
  }
  for (int i = 0; i < 10; ++i) {
    // The index wraps so that the tenth triangle joins point 9 back to point 0 and closes the
    // star.
    const engine::Vector2 tri[3] = {c, pts[i], pts[(i + 1) % 10]};
    canvas.draw_colored_polygon(tri, engine::colors::kWhite);
  }
}

// --- tile -----------------------------------------------------------------------------------

GameButton::GameButton(std::string name) : Control(std::move(name)) {
  set_mouse_filter(kMouseFilterPass);
  set_h_size_flags(engine::kSizeExpandFill);

  _button = add_new_child<engine::Button>("Button");
  _button->set_anchors_and_offsets_preset(engine::LayoutPreset::kFullRect);
  for (const char* state : {"normal", "hover", "pressed", "hover_pressed", "disabled", "focus"})
    _button->add_theme_stylebox_override(state, clear_style());

  _background = _button->add_new_child<engine::Panel>("Background");
  _background->set_anchors_and_offsets_preset(engine::LayoutPreset::kFullRect);
  // The panel covers the whole button, so it has to ignore the mouse or it would take the presses
  // meant for the button.
  _background->set_mouse_filter(kMouseFilterIgnore);

  _game_icon = _button->add_new_child<GameIcon>("GameIcon");
  // The icon spans 60% of the tile both ways (0.2 to 0.8 across, 0.13 to 0.73 down), so its area
  // is square on a square tile and ends above the title, which starts at 0.76.
  _game_icon->set_anchor_and_offset(engine::kSideLeft, 0.2f, 0);
  _game_icon->set_anchor_and_offset(engine::kSideRight, 0.8f, 0);
  _game_icon->set_anchor_and_offset(engine::kSideTop, 0.13f, 0);
  _game_icon->set_anchor_and_offset(engine::kSideBottom, 0.73f, 0);

  _title_label = _button->add_new_child<engine::Label>("TitleLabel");
  // Centred in the tile, not on the icon, with room on both sides.
  _title_label->set_anchor_and_offset(engine::kSideLeft, 0.0f, kTitlePadding);
  _title_label->set_anchor_and_offset(engine::kSideRight, 1.0f, -kTitlePadding);
  _title_label->set_anchor_and_offset(engine::kSideTop, 0.76f, 0);
  _title_label->set_anchor_and_offset(engine::kSideBottom, 0.98f, 0);
  _title_label->set_horizontal_alignment(engine::HorizontalAlignment::kCenter);
  _title_label->set_vertical_alignment(engine::VerticalAlignment::kCenter);
  _title_label->add_theme_font_size_override("font_size", kTitleFontSize);
  _title_label->set_mouse_filter(kMouseFilterIgnore);

  _new_panel = _button->add_new_child<engine::Panel>("NewPanel");
  _new_panel->set_mouse_filter(kMouseFilterIgnore);
  _new_panel->set_position({8, 8});
  _new_panel->set_size({64, 30});
  _new_panel->add_theme_stylebox_override("panel",
                                          gui_style::rounded(engine::colors::kWhite, 15, 0));
  _new_label = _new_panel->add_new_child<engine::Label>("NewLabel", ":NEW");
  _new_label->set_anchors_and_offsets_preset(engine::LayoutPreset::kFullRect);
  _new_label->set_horizontal_alignment(engine::HorizontalAlignment::kCenter);
  _new_label->set_vertical_alignment(engine::VerticalAlignment::kCenter);
  _new_label->add_theme_font_size_override("font_size", 18);
  _new_label->set_mouse_filter(kMouseFilterIgnore);
  // Hidden until _ready can read recently_added from game_info.
  _new_panel->set_visible(false);

  _favourite_toggle = _button->add_new_child<FavouriteToggle>("FavouriteToggle");
  _favourite_toggle->set_anchor(engine::kSideLeft, 1.0f, true);
  _favourite_toggle->set_anchor(engine::kSideRight, 1.0f, true);
  // The drawn star's centre, measured from the tile's top right corner: x = -6 - 24 = -30 and y =
  // 6 + 24 = 30. With 48 on each side, the touch area runs from -78 to 18 across and from -18 to
  // 78 down, so it reaches 18 units past the corner.
  const float star_x = -kStarInset - kStarSize * 0.5f, star_y = kStarInset + kStarSize * 0.5f;
  _favourite_toggle->set_offset(engine::kSideLeft, star_x - kStarHit * 0.5f);
  _favourite_toggle->set_offset(engine::kSideRight, star_x + kStarHit * 0.5f);
  _favourite_toggle->set_offset(engine::kSideTop, star_y - kStarHit * 0.5f);
  _favourite_toggle->set_offset(engine::kSideBottom, star_y + kStarHit * 0.5f);

  // Pressed, the tile's panel turns a shade away from the background, as buttons do.
  _background_style = gui_style::rounded(engine::Color::from_rgba8(0x17, 0x17, 0x17), kRadius, 0);
  _pressed_style = gui_style::rounded(
      Palette::modulate_against(engine::Color::from_rgba8(0x17, 0x17, 0x17), kPressedShade),
      kRadius, 0);
  _background->add_theme_stylebox_override("panel", _background_style);
  _button->button_down.connect(this, [this] { _show_pressed(true); });
  _button->button_up.connect(this, [this] { _show_pressed(false); });
}

void GameButton::_show_pressed(bool on) {
  _background->add_theme_stylebox_override("panel", on ? _pressed_style : _background_style);
}

// Compares the style box by address, not by colour. This holds because apply_palette recolours the
// same object; putting a new object in _pressed_style would also mean renewing the panel's
// override.
bool GameButton::is_showing_pressed() const {
  return _background->get_theme_stylebox("panel") == _pressed_style.get();
}

// A width of zero or less is ignored and the last size stays. Dropping the expand flag set in the
// constructor keeps the tile from claiming spare width. The button's height is set here too, so
// once the tile has this width _square finds the height right and returns early.
void GameButton::set_tile_width(float width) {
  if (width <= 0) return;
  set_h_size_flags(engine::kSizeFill);
  set_custom_minimum_size({width, width});
  _button->set_custom_minimum_size({0, width});
}

void GameButton::_enter_tree() {
  Control::_enter_tree();
  if (!game_info) {
    engine::log_error("GameButton is not set up.");
    _set_up = false;
    return;
  }
  _set_up = true;
  _game_icon->set_game_info(game_info);
}

void GameButton::_ready() {
  Control::_ready();
  if (!_set_up) return;
  _title_label->set_text(game_info->title);
  _new_panel->set_visible(game_info->recently_added);
  // Set without a signal, because loading the stored flag is not a change by the user and must
  // neither save the info nor make the tab rebuild its list.
  _favourite_toggle->set_pressed_no_signal(game_info->favourite);
  _tint_favourite();
  _button->pressed.connect(this, &GameButton::open_game);
  _favourite_toggle->toggled.connect(this, &GameButton::_on_favourite_toggled);
  // Square from the first layout on, and again whenever the grid changes the tile's width.
  resized.connect(this, &GameButton::_square);
  // Another locale's title fits again (the label, which listens from before, has it by then).
  engine::TranslationServer::get().locale_changed.connect(
      this, [this](const std::string&) { _fit_title(); });
  // The tile may have its size already, with no further resize to come. If the width is still 0,
  // _square returns at once and the resized signal does the work later.
  _square();
}

void GameButton::open_game() {
  if (!_set_up) return;
  if (game_info->maintenance) {
    if (ToastManager* toasts = ToastManager::instance()) toasts->make_toast(":MAINTENANCE");
    return;
  }
  engine::SceneTree* tree = get_tree();
  // The result is null for a missing tree, for a missing scene and for a current scene that is not
  // a Page; in each case the press only logs an error.
  auto* page = tree ? dynamic_cast<Page*>(tree->get_current_scene()) : nullptr;
  if (!page) {
    engine::log_error("GameButton: no page to open %s from.", game_info->get_name().c_str());
    return;
  }
  // A game whose page is not built yet opens a stand-in that says so, not a failed navigation.
  const std::string scene = Page::scene_path_of(page->path + "/" + game_info->get_name());
  if (!SceneRegistry::has_scene(scene)) {
    SceneRegistry::register_scene(
        scene, [scene] { return std::unique_ptr<engine::Node>(new PlaceholderPage(scene)); });
  }
  page->navigate_relative(game_info->get_name());
}

// The flag is stored and handed to the manager before the signal goes out, because the games tab
// answers the signal by rebuilding its list from the manager's infos.
void GameButton::_on_favourite_toggled(bool on) {
  if (!_set_up) return;
  game_info->favourite = on;
  if (GameInfoManager* manager = GameInfoManager::instance()) manager->update_info(*game_info);
  _tint_favourite();
  favourite_toggled.emit();
}

// Reads the toggle and not game_info, so a palette can be applied even to a tile that has no
// game_info.
void GameButton::_tint_favourite() {
  _favourite_toggle->set_self_modulate(_favourite_toggle->is_pressed() ? favourite_color
                                                                       : non_favourite_color);
}

// Starts again from the full size each time, so a shrunken title can grow back when the tile
// widens or the locale changes. The sizes tried are 24, 22, 20, 18 and 16; at 16 the loop ends
// even if the title is still too wide.
void GameButton::_fit_title() {
  // A long title steps down in size until it fits between the paddings.
  const float room = get_size().x - 2 * kTitlePadding;
  if (room <= 0) return;
  int size = kTitleFontSize;
  _title_label->add_theme_font_size_override("font_size", size);
  while (size > kTitleMinFontSize && _title_label->get_minimum_size().x > room) {
    size -= 2;
    _title_label->add_theme_font_size_override("font_size", size);
  }
}

// Setting a minimum size can cause another layout and so another resized signal; the half-unit
// tolerances end that cycle and absorb rounding. If a tile fitted at 200 becomes 200.3 wide,
// nothing changes, while at 206 the title is refitted and the height becomes 206.
void GameButton::_square() {
  const float width = get_size().x;
  if (width <= 0) return;
  if (std::abs(width - _fitted_width) >= 0.5f) {
    _fitted_width = width;
    _fit_title();
  }
  if (std::abs(_button->get_custom_minimum_size().y - width) < 0.5f) return;
  _button->set_custom_minimum_size({0, width});
  // The tile's own minimum width is kept, since set_tile_width may have fixed it; only the height
  // follows.
  set_custom_minimum_size({get_custom_minimum_size().x, width});
}

void GameButton::apply_scale(double) {
  // One frame later, once the grid has laid the tile out at its new width.
  engine::SceneTree* tree = get_tree();
  if (!tree) return;
  // Several scale changes within one frame leave a single pending call, as the earlier connection
  // is dropped first. An id of 0 means that none is pending.
  if (_square_wait) tree->process_frame.disconnect(_square_wait);
  _square_wait = tree->process_frame.connect(
      this,
      [this] {
        // The one-shot connection is gone once it has fired, so its id is cleared to keep a later
        // apply_scale from disconnecting a stale one.
        _square_wait = 0;
        _square();
      },
      engine::kConnectOneShot);
}

void GameButton::apply_palette(const engine::Ref<Palette>& palette) {
  if (!palette) return;
  favourite_color = palette->color_2;
  non_favourite_color = Palette::modulate_against(palette->background_color);
  _tint_favourite();
  // Recoloured in place, and drawn again only when the background colour moved: a colour
  // picker drag sends every tile a palette each frame.
  const engine::Color pressed = Palette::modulate_against(palette->background_color, kPressedShade);
  if (_background_style->get_bg_color() != palette->background_color ||
      _pressed_style->get_bg_color() != pressed) {
    // The panel already holds one of these style boxes, and changing it in place sets no new
    // override, so the redraw is requested explicitly.
    _background_style->set_bg_color(palette->background_color);
    _pressed_style->set_bg_color(pressed);
    _background->queue_redraw();
  }
  _new_panel->set_self_modulate(palette->color_1);
  _new_label->add_theme_color_override("font_color", palette->icon_color);
  _title_label->add_theme_color_override("font_color", palette->text_color);
}

}  // namespace app
