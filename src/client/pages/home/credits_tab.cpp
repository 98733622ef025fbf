/*
 * Lays out the credits as one centred column: logo, app name, version and two wide link buttons.
 * The constructor builds the nodes, with _add_link_button handing back each icon and label through
 * pointers so that they can be tinted later. _ready then fills in the version, which starts empty,
 * and connects the buttons. The icon textures are kept outside the tab and outlive it.
 */
#include "client/pages/home/credits_tab.h"

#include "client/components/logo.h"
#include "engine/render/texture.h"
#include "engine/ui/center_container.h"
#include "global/gui/gui_style.h"
#include "global/services/app_version.h"
#include "global/services/configured_link.h"
#include "global/services/palettes/palette.h"
#include "global/services/review_manager.h"

namespace app {

namespace {
constexpr float kIconSize = 56;
constexpr int kButtonHeight = 96;

// White shapes that the palette tints: a chat bubble with three dots, and a star.
constexpr const char* kQqSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><path fill="#fff" fill-rule="evenodd" d="M4 3h16a2 2 0 0 1 2 2v10a2 2 0 0 1-2 2h-8l-5 4v-4H4a2 2 0 0 1-2-2V5a2 2 0 0 1 2-2zm3.5 5.5a1.5 1.5 0 1 0 0 3 1.5 1.5 0 0 0 0-3zm4.5 0a1.5 1.5 0 1 0 0 3 1.5 1.5 0 0 0 0-3zm4.5 0a1.5 1.5 0 1 0 0 3 1.5 1.5 0 0 0 0-3z"/></svg>)";
constexpr const char* kStarSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><path fill="#fff" d="m12 2 2.9 6.6 7.1.6-5.4 4.7 1.6 7.1L12 17.3 5.8 21l1.6-7.1L2 9.2l7.1-.6z"/></svg>)";

// Rasterised once for the app: home builds its credits tab again on every visit.
std::shared_ptr<engine::Texture> link_icon(const char* svg) {
  // Static slots last until the program ends, so a later tab gets the textures made for an earlier
  // one. If making a texture yields null, the slot stays empty and the next call tries again. The
  // slots have no lock, so calls belong on one thread.
  static std::shared_ptr<engine::Texture> kept[2];
  // This compares addresses, not the SVG text: kQqSvg takes slot 0 and any other pointer takes
  // slot 1. A third icon needs a slot and a case of its own, or it would share the star's texture.
  std::shared_ptr<engine::Texture>& icon = kept[svg == kQqSvg ? 0 : 1];
  if (!icon) icon = engine::Texture::from_svg_text(svg, int(kIconSize), int(kIconSize));
  return icon;
}
}  // namespace

CreditsTab::CreditsTab(std::string name) : Tab(std::move(name)) {
  const TitledLayout layout = build_titled_layout(":CREDITS", 20);
  _title_label = layout.title_label;
  engine::VBoxContainer* rows = layout.rows;
  // The rows come from the titled layout, so centring them here keeps the logo, texts and buttons
  // together as a group.
  rows->set_alignment(engine::BoxAlignment::kCenter);

  _logo = rows->add_new_child<Logo>("Logo", 160);
  _logo->set_h_size_flags(engine::kSizeShrinkCenter);
  _app_label = rows->add_new_child<engine::Label>("AppLabel", ":HOME_TITLE");
  _app_label->set_horizontal_alignment(engine::HorizontalAlignment::kCenter);
  _app_label->add_theme_font_size_override("font_size", 56);

  auto* version_row = rows->add_new_child<engine::HBoxContainer>("VersionRow");
  version_row->set_alignment(engine::BoxAlignment::kCenter);
  version_row->set_separation(12);
  _version_caption = version_row->add_new_child<engine::Label>("VersionCaption", ":VERSION");
  _version_caption->add_theme_font_size_override("font_size", gui_style::TEXT_FONT_SIZE);
  _version_label = version_row->add_new_child<engine::Label>("VersionLabel");
  _version_label->add_theme_font_size_override("font_size", gui_style::TEXT_FONT_SIZE);

  // An empty control serves as a spacer, setting the link buttons apart from the version row.
  rows->add_new_child<engine::Control>("Gap")->set_custom_minimum_size({0, 24});
  _qq_button = _add_link_button(rows, "QqButton", kQqSvg, ":QQ_GROUP", &_qq_icon, &_qq_label);
  _rating_button =
      _add_link_button(rows, "RatingButton", kStarSvg, ":RATE_US", &_rating_icon, &_rating_label);
}

// Both icon and label must point to real variables, as they are written without a check. The nodes
// belong to the tree under the button; the pointers handed back only let the tab recolour them.
engine::Button* CreditsTab::_add_link_button(engine::VBoxContainer* rows, const char* node,
                                             const char* svg, const char* text,
                                             engine::TextureRect** icon, engine::Label** label) {
  auto* button = rows->add_new_child<engine::Button>(node);
  button->set_custom_minimum_size({0, kButtonHeight});
  auto* center = button->add_new_child<engine::CenterContainer>("Center");
  center->set_anchors_and_offsets_preset(engine::LayoutPreset::kFullRect);
  // The centre covers the whole button, so it has to let the pointer through, as do the row and
  // its contents; otherwise they would take the taps meant for the button.
  center->set_mouse_filter(kMouseFilterIgnore);
  auto* row = center->add_new_child<engine::HBoxContainer>("Row");
  row->set_separation(16);
  row->set_mouse_filter(kMouseFilterIgnore);
  *icon = row->add_new_child<engine::TextureRect>("Icon", link_icon(svg));
  (*icon)->set_ignore_texture_size(true);
  (*icon)->set_custom_minimum_size({kIconSize, kIconSize});
  (*icon)->set_mouse_filter(kMouseFilterIgnore);
  *label = row->add_new_child<engine::Label>("Label", text);
  (*label)->add_theme_font_size_override("font_size", gui_style::TEXT_FONT_SIZE);
  (*label)->set_vertical_alignment(engine::VerticalAlignment::kCenter);
  (*label)->set_mouse_filter(kMouseFilterIgnore);
  return button;
}

void CreditsTab::_ready() {
  Tab::_ready();
  _version_label->set_text(app_version_text());
  // The lambda uses only a static key and so captures nothing. The key is passed on at each press,
  // not resolved when the tab is built.
  _qq_button->pressed.connect(this, [] { open_configured_link(QQ_LINK_KEY); });
  _rating_button->pressed.connect(this, [] {
    // With no ReviewManager instance, a press does nothing.
    if (ReviewManager* r = ReviewManager::instance()) r->review();
  });
}

void CreditsTab::apply_palette(const engine::Ref<Palette>& palette) {
  // A null palette leaves the colours as they are.
  if (!palette) return;
  _title_label->add_theme_color_override("font_color", palette->text_color);
  _app_label->add_theme_color_override("font_color", palette->color_1);
  for (engine::Label* l : {_version_caption, _version_label})
    l->add_theme_color_override("font_color", palette->text_color);
  // The shapes are white, and modulation multiplies, so each icon comes out in exactly icon_color.
  // The button labels take the same colour to match.
  _qq_icon->set_self_modulate(palette->icon_color);
  _rating_icon->set_self_modulate(palette->icon_color);
  _qq_label->add_theme_color_override("font_color", palette->icon_color);
  _rating_label->add_theme_color_override("font_color", palette->icon_color);
}

}  // namespace app
