/*
 * Lays out the toy's scene and hands its parts to the GSwitch game, which works on them through
 * plain pointers. The constructor builds and wires everything; _ready() then shows the current
 * score, subscribes to score_updated and asks for the banner. After that the page's own part is to
 * turn counter changes into text and palette changes into colours.
 */
#include "client/pages/home/g_switch/g_switch_page.h"

#include "engine/core/task.h"
#include "global/gui/gui_style.h"
#include "global/services/ad/ad_manager.h"
#include "global/services/palettes/palette.h"
#include "global/services/random_manager.h"
#include "global/services/sfx/sfx_library.h"
#include "global/services/sfx/sfx_manager.h"

namespace app {

using engine::LayoutPreset;

namespace {

// At its own size, by its top-left corner from the top centre of the screen.
template <typename T>
T* at_top_centre(T* c, float left, float top) {
  // Reads the minimum size, so that size must already be set when a control is passed in.
  const engine::Vector2 size = c->get_custom_minimum_size();
  return gui_style::place_top_centre(c, left, top, size.x, size.y);
}

}  // namespace

GSwitchPage::GSwitchPage() : GamePage("GSwitchPage", PATH) {
  game_info = find_game_info(GAME_NAME);
  // The toy never pauses, so the banner stays while it is open.
  allow_in_game_banner_ad = true;

  _game = _add_game<GSwitch>();

  auto* bar = _add_info_bar(120, 110, 24);
  auto* column = bar->add_new_child<engine::VBoxContainer>("Column");
  column->set_h_size_flags(engine::kSizeExpandFill);
  column->set_mouse_filter(engine::Control::kMouseFilterIgnore);
  _count_caption =
      _add_info_label(column, "CountCaption", ":SWITCH_COUNT", gui_style::CAPTION_FONT_SIZE);
  _count_caption->set_horizontal_alignment(engine::HorizontalAlignment::kCenter);
  _count_label = _add_info_label(column, "CountLabel", "0", 56);
  _count_label->set_horizontal_alignment(engine::HorizontalAlignment::kCenter);

  auto* scene = add_new_child<engine::Control>("Scene");
  scene->set_anchors_and_offsets_preset(LayoutPreset::kFullRect);
  scene->set_mouse_filter(engine::Control::kMouseFilterIgnore);
  // The scene subtree can be paused apart from the rest of the page.
  scene->set_process_mode(engine::ProcessMode::kPausable);
  _lamp = at_top_centre(scene->add_new_child<SwitchLamp>(), -180, 250);
  // The three icons share one spot, 170 right of the centre line and 430 down, so showing more
  // than one at a time would overlap them.
  _ticket_icon =
      at_top_centre(scene->add_new_child<FreebieIcon>(FreebieIcon::Kind::TICKET), 170, 430);
  _coin_icon = at_top_centre(scene->add_new_child<FreebieIcon>(FreebieIcon::Kind::COIN), 170, 430);
  _card_icon = at_top_centre(scene->add_new_child<FreebieIcon>(FreebieIcon::Kind::CARD), 170, 430);
  _switch = at_top_centre(scene->add_new_child<Switch>(), -110, 830);
  _switch_button = scene->add_new_child<engine::Button>("SwitchButton");
  // The flat button takes the size and place of the drawn switch and is added after it, so it lies
  // on top and receives the taps. Its minimum size has to be set before at_top_centre(), which
  // reads it. Moving the switch means changing both pairs of coordinates.
  _switch_button->set_custom_minimum_size(_switch->get_custom_minimum_size());
  at_top_centre(_switch_button, -110, 830);
  _switch_button->set_mouse_filter(engine::Control::kMouseFilterStop);
  _switch_button->set_flat(true);
  // The game gets its own on and off sounds below, so the button's click is turned off.
  _switch_button->set_play_click(false);
  _switch_button->add_theme_stylebox_override("focus", gui_style::no_focus());

  // These pointers do not own anything; the nodes belong to the scene tree.
  _game->_switch = _switch;
  _game->_lamp = _lamp;
  _game->_switch_button = _switch_button;
  _game->_ticket_icon = _ticket_icon;
  _game->_coin_icon = _coin_icon;
  _game->_card_icon = _card_icon;
  // A stream named after the game is used when the manager exists; otherwise the game keeps the
  // random source it already has.
  if (RandomManager* random = RandomManager::instance())
    _game->set_random(&random->stream(GAME_NAME));
  if (SfxManager* sfx = SfxManager::instance()) {
    _game->_on_sfx = sfx->get_sfx(SfxLibrary::SWITCH_ON);
    _game->_off_sfx = sfx->get_sfx(SfxLibrary::SWITCH_OFF);
    _game->_reward_sfx = sfx->get_sfx(SfxLibrary::CHIME);
  }

  _switch_game_overlay = add_new_child<GSwitchGameOverlay>();
  _endgame_overlay = _switch_game_overlay;
}

GSwitchPage::~GSwitchPage() {
  // Runs before the members and the base are destroyed, so a cancelled task does not resume on a
  // half-destroyed page.
  cancel_tasks();
}

void GSwitchPage::_ready() {
  GamePage::_ready();
  if (!is_set_up()) return;
  // The signal reports later changes, so the score held at this moment is written once by hand.
  _count_label->set_text(switch_toy::text(_game->score));
  _game->score_updated.connect(
      this, [this](const switch_toy::Counter& c) { _count_label->set_text(switch_toy::text(c)); });
  if (AdManager* ads = AdManager::instance()) ads->show_banner_async().detach();
}

void GSwitchPage::apply_palette(const engine::Ref<Palette>& palette) {
  GamePage::apply_palette(palette);
  if (!palette) return;
  _count_label->add_theme_color_override("font_color", palette->text_color);
  _count_caption->add_theme_color_override("font_color",
                                           Palette::modulate_against(palette->text_color, 0.35f));
}

}  // namespace app
