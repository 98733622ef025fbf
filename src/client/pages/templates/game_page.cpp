/*
 * Hosts one game and joins it to what surrounds it: buttons, overlays, ads, music, screen
 * orientation and the event log. The constructor builds the common controls, a subclass supplies
 * the game and its panels, _ready wires them together, and _exit_tree undoes what reaches beyond
 * the page. Control runs both ways: buttons and panels ask the game to start, pause, restart or
 * revive, while the game calls the page's hooks to move panels and reports its state changes, from
 * which the pause toggle and the pause panel are kept in step.
 */
#include "client/pages/templates/game_page.h"

#include <cctype>
#include <cmath>
#include <memory>

#include "client/components/duo_config_overlay.h"
#include "client/components/out_of_ticket_overlay.h"
#include "client/components/solo_config_overlay.h"
#include "engine/core/log.h"
#include "engine/i18n/translation_server.h"
#include "engine/os/os.h"
#include "engine/render/texture.h"
#include "engine/scene2d/viewport.h"
#include "global/scene_registry.h"
#include "global/services/acquirables/ticket_manager.h"
#include "global/services/ad/ad_manager.h"
#include "global/services/app_settings_manager.h"
#include "global/services/game_info_manager.h"
#include "global/services/music/bgm_player.h"
#include "global/services/scale_manager.h"
#include "global/services/share_manager.h"
#include "global/services/toast_manager.h"
#include "global/services/user_event_manager.h"

namespace app {

using engine::Dictionary;
using engine::LayoutPreset;
using State = Game::State;

namespace {

constexpr float kIconSize = 72;

// The top bar's pictures: white shapes that the palette tints.
constexpr const char* kHomeSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><path fill="#fff" d="M12 3 2 12h3v8h5v-5h4v5h5v-8h3z"/></svg>)";
constexpr const char* kInfoSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><path fill="#fff" fill-rule="evenodd" d="M12 2a10 10 0 1 0 0 20 10 10 0 0 0 0-20zm-1.3 8h2.6v8h-2.6zm0-4h2.6v2.6h-2.6z"/></svg>)";
constexpr const char* kShareSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><g fill="#fff"><circle cx="18" cy="5" r="3"/><circle cx="6" cy="12" r="3"/><circle cx="18" cy="19" r="3"/></g><path stroke="#fff" stroke-width="2" d="M18 5 6 12l12 7"/></svg>)";
constexpr const char* kPauseSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><path fill="#fff" d="M6 4h4v16H6zm8 0h4v16h-4z"/></svg>)";
constexpr const char* kPlaySvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><path fill="#fff" d="M7 4v16l13-8z"/></svg>)";

// Rendered at 96 pixels for buttons of 72, so that the picture is scaled down rather than up.
engine::Ref<engine::Texture> icon(const char* svg) {
  return engine::Texture::from_svg_text(svg, 96, 96);
}

// The parent owns the button; the returned pointer is only borrowed. Expanding the icon lets it
// shrink to the button, where otherwise the 96-pixel picture would set the size.
engine::Button* icon_button(engine::Node* parent, const char* name, const char* svg) {
  auto* b = parent->add_new_child<engine::Button>(name);
  b->set_flat(true);
  b->set_icon(icon(svg));
  b->set_expand_icon(true);
  b->set_custom_minimum_size({kIconSize, kIconSize});
  return b;
}

}  // namespace

GamePage::GamePage(std::string name, std::string scene_path)
    : Page(std::move(name), std::move(scene_path)) {
  set_process_mode(engine::ProcessMode::kAlways);
  set_anchors_and_offsets_preset(LayoutPreset::kFullRect);

  _top_bar = add_new_child<engine::HBoxContainer>("TopBar");
  _top_bar->set_anchors_and_offsets_preset(LayoutPreset::kTopWide,
                                           engine::LayoutPresetMode::kMinSize, 24);
  _top_bar->set_separation(16);
  _top_bar->set_mouse_filter(engine::Control::kMouseFilterIgnore);
  _home_button = icon_button(_top_bar, "HomeButton", kHomeSvg);
  _info_button = icon_button(_top_bar, "InfoButton", kInfoSvg);
  // Takes the free width, which pushes the share button and the pause toggle to the right end.
  auto* spacer = _top_bar->add_new_child<engine::Control>("Spacer");
  spacer->set_h_size_flags(engine::kSizeExpandFill);
  spacer->set_mouse_filter(engine::Control::kMouseFilterIgnore);
  _share_button = icon_button(_top_bar, "ShareButton", kShareSvg);
  _pause_toggle = _top_bar->add_new_child<Toggle>("PauseToggle");
  _pause_toggle->set_toggle_mode(true);
  _pause_toggle->set_off_texture(icon(kPauseSvg));
  _pause_toggle->set_on_texture(icon(kPlaySvg));
  _pause_toggle->set_custom_minimum_size({kIconSize, kIconSize});
  // The cast gives the braced list a single element type; with a Toggle* among Button* the loop
  // would not compile.
  for (engine::Button* b :
       {_home_button, _info_button, _share_button, static_cast<engine::Button*>(_pause_toggle)})
    _icons.push_back(b);

  // A confirm panel with its two answers put to other use: _ready connects confirm to resuming and
  // cancel to restarting.
  _pause_overlay = add_new_child<ConfirmOverlay>("PauseOverlay", Layers::PAUSE);
  _pause_overlay->set_title(":PAUSED");
  _pause_overlay->_confirm_button->set_text(":RESUME");
  _pause_overlay->_cancel_button->set_text(":RESTART");
  _pause_overlay->hide();

  _info_overlay = add_new_child<GameInfoOverlay>("GameInfoOverlay");
}

GamePage::~GamePage() = default;

void GamePage::_log_not_set_up() const {
  engine::log_error("GamePage is not set up.");
}

// Without the settings service or the setting itself, the answer is false.
bool GamePage::_is_zoomed() const {
  AppSettingsManager* settings = AppSettingsManager::instance();
  if (!settings) return false;
  engine::Setting* zoom = settings->get_setting("accessibility", "zoom");
  return zoom && zoom->get_value().as_bool();
}

void GamePage::_log_user_event(const std::string& name, const Dictionary& properties) {
  if (auto* events = UserEventManager::instance()) events->log_event(name, properties);
}

void GamePage::_enter_tree() {
  Page::_enter_tree();
  // A page that lacks its game or its game_info only logs the fact and stays inert; _ready and
  // _exit_tree make the same test.
  if (!is_set_up()) {
    _log_not_set_up();
    return;
  }
  // Handed over here because a subclass sets game_info after this class's constructor has already
  // run.
  if (_info_overlay) _info_overlay->game_info = game_info;
  _entered_time = engine::os().clock().unix_time();
  _log_user_event("game_page_entered", Dictionary{{"game", game_info->get_name()}});
}

void GamePage::_ready() {
  if (!is_set_up()) {
    _log_not_set_up();
    return;
  }
  // Tells _exit_tree that there is something to undo. A page that leaves the tree before this
  // point has changed neither the music nor the screen.
  _wired = true;
  game->set_process_mode(engine::ProcessMode::kPausable);

  if (AdManager* ads = AdManager::instance())
    ads->banner_shown.connect(this, &GamePage::_on_banner_shown);
  if (BgmPlayer* bgm = BgmPlayer::instance()) bgm->fade_volume_db(float(dim_bgm_db), dim_bgm_time);

  // The hooks go through virtual methods, so a game's page can override one step and the game
  // still gets a task to wait for.
  game->on_starting = [this](Dictionary d) { return _on_starting(std::move(d)); };
  game->on_stopping = [this](Dictionary d) { return _on_stopping(std::move(d)); };
  game->on_reviving = [this](Dictionary d) { return _on_reviving(std::move(d)); };
  game->on_restarting = [this](Dictionary d) { return _on_restarting(std::move(d)); };

  game->state_changed.connect(this, &GamePage::_on_game_state_changed);
  // Called once by hand to set the starting state. With equal states neither pause branch runs,
  // but the toggle becomes disabled until the game starts. Overrides receive this call too, so a
  // page without a configuration panel can start its game from it.
  _on_game_state_changed(State::CONFIGURING, State::CONFIGURING);

  if (_pause_overlay) {
    _pause_overlay->confirmed.connect(this, [this] { game->unpause(); });
    // A signal handler cannot await, so the restart runs on as a detached task; the same holds for
    // the other async calls made from handlers here.
    _pause_overlay->canceled.connect(this, [this] { game->restart_async().detach(); });
  }

  if (_info_button && _info_overlay)
    _info_button->pressed.connect(this, [this] { _info_overlay->show(); });
  if (_share_button) {
    ShareManager* sharing = ShareManager::instance();
    // Hidden when the service is missing or says that it cannot share.
    _share_button->set_visible(sharing && sharing->can_share());
    _share_button->pressed.connect(this, [this] { share(); });
  }
  if (_pause_toggle) _pause_toggle->toggled.connect(this, &GamePage::pause_game);
  if (_home_button) _home_button->pressed.connect(this, [this] { navigate_back(); });

  auto start = [this](Dictionary d) { game->start_async(std::move(d)).detach(); };
  // The two known panels have start signals of their own, and the duo panel's two both lead to the
  // same start. Another kind of panel offers its signal through get_start_requested, which may be
  // null.
  if (auto* solo = dynamic_cast<SoloConfigOverlay*>(_config_overlay)) {
    solo->start_requested.connect(this, start);
  } else if (auto* duo = dynamic_cast<DuoConfigOverlay*>(_config_overlay)) {
    duo->pve_requested.connect(this, start);
    duo->pvp_requested.connect(this, start);
  } else if (_config_overlay) {
    if (auto* requested = _config_overlay->get_start_requested()) requested->connect(this, start);
  }

  if (_endgame_overlay) {
    _endgame_overlay->game_info = game_info;
    // A weak reference, so the panel can tell when the game has been freed.
    _endgame_overlay->game = engine::Weak<Game>(game);
    _endgame_overlay->revive_requested.connect(this, [this] { revive_by_ticket(); });
    _endgame_overlay->restart_requested.connect(this, [this] { game->restart_async().detach(); });
  }

  if (game_info->landscape) {
    engine::os().set_screen_orientation(engine::ScreenOrientation::kLandscape);
    if (engine::Viewport* vp = engine::Viewport::of(get_tree()))
      vp->set_orientation(engine::ScreenOrientation::kLandscape);
    // The page's zoom and the accessibility zoom multiply: with the default 1.25 and the
    // accessibility zoom off, the scale is 1.25.
    ScaleManager::set_content_scale(
        get_tree(), landscape_zoom * (_is_zoomed() ? AppSettingsManager::ZOOM : 1.0));
  }

  if (game_info->show_instructions && _info_overlay) _info_overlay->show();
}

void GamePage::_exit_tree() {
  if (!is_set_up()) {
    _log_not_set_up();
    // The base still has to run its own leave step, since its enter step ran before the set-up
    // test.
    Page::_exit_tree();
    return;
  }
  if (_wired) {
    if (game_info->landscape) {
      engine::os().set_screen_orientation(engine::ScreenOrientation::kPortrait);
      if (engine::Viewport* vp = engine::Viewport::of(get_tree()))
        vp->set_orientation(engine::ScreenOrientation::kPortrait);
      // Back to the scale without landscape_zoom; the accessibility zoom stays in force.
      ScaleManager::set_content_scale(get_tree(), _is_zoomed() ? AppSettingsManager::ZOOM : 1.0);
    }
    AdManager* ads = AdManager::instance();
    // The ad service is shared beyond this page, so the connection must not outlast the page's
    // stay in the tree.
    if (ads) ads->banner_shown.disconnect(this, &GamePage::_on_banner_shown);
    // The player's own fade outlives the page.
    if (BgmPlayer* bgm = BgmPlayer::instance()) bgm->fade_volume_db(0.0f, dim_bgm_time);
    // Covers leaving through the home button while paused, when a banner may still be showing.
    if (ads) ads->close_banner();
  }
  // Rounded to the nearest second: a stay of 12.6 seconds is logged as 13.
  const double seconds = engine::os().clock().unix_time() - _entered_time;
  _log_user_event("game_page_exited", Dictionary{{"game", game_info->get_name()},
                                                 {"time_sec", int64_t(std::llround(seconds))}});
  // Last, in the reverse of _enter_tree, where the base goes first.
  Page::_exit_tree();
}

// Also reached when _on_game_state_changed moves the toggle after the game itself left its pause,
// so the game's unpause has to accept a game that is no longer paused.
void GamePage::pause_game(bool paused) {
  if (!game) return;
  AdManager* ads = AdManager::instance();
  if (paused) {
    game->pause();
    if (ads) {
      // Both ads run detached, so pausing does not wait for them and either may appear later, even
      // after the game has resumed; _on_banner_shown deals with a late banner.
      ads->show_interstitial_video_async().detach();
      ads->show_banner_async().detach();
    }
  } else {
    game->unpause();
    if (ads) ads->close_banner();
  }
}

void GamePage::_on_game_state_changed(State from, State to) {
  if (from == State::PAUSED && to != State::PAUSED) {
    // A change of the toggle: it runs pause_game(false), which closes the banner.
    if (_pause_toggle) _pause_toggle->set_pressed(false);
    if (_pause_overlay) _pause_overlay->hide();
  }
  if (to == State::PAUSED && from != State::PAUSED) {
    if (_pause_toggle) _pause_toggle->set_pressed(true);
    if (_pause_overlay) _pause_overlay->show();
  }
  // Runs on each state change: only a started or paused game can be toggled, so no pause can be
  // asked for during configuration or after the end.
  if (_pause_toggle) _pause_toggle->set_disabled(to != State::STARTED && to != State::PAUSED);
}

// Keeps the start waiting until the configuration panel has left; a page without one starts at
// once.
engine::Task<> GamePage::_on_starting(Dictionary) {
  if (_config_overlay) co_await _config_overlay->transit_out_async();
}

engine::Task<> GamePage::_on_stopping(Dictionary data) {
  if (!_endgame_overlay) co_return;
  // The panel is filled before it moves in, so it never arrives with the results of an earlier
  // round.
  _endgame_overlay->render(data);
  co_await _endgame_overlay->transit_in_async();
}

engine::Task<> GamePage::_on_reviving(Dictionary) {
  if (_endgame_overlay) co_await _endgame_overlay->transit_out_async();
  // Turns on the page's per-frame processing, with or without an end-game panel.
  set_process(true);
}

engine::Task<> GamePage::_on_restarting(Dictionary) {
  if (_config_overlay) {
    // With a configuration panel both panels move at the same time, and only the arriving one is
    // waited for. Without one, the restart waits for the end-game panel to leave.
    if (_endgame_overlay) _endgame_overlay->transit_out_async().detach();
    co_await _config_overlay->transit_in_async();
  } else if (_endgame_overlay) {
    co_await _endgame_overlay->transit_out_async();
  }
}

engine::Ref<GameInfo> GamePage::find_game_info(const std::string& name) {
  if (GameInfoManager* infos = GameInfoManager::instance())
    if (engine::Ref<GameInfo> info = infos->get_info(name)) return info;
  // A fresh object on each call, not added to the catalogue. The name keeps its case and only the
  // keys are upper-cased: "g_2048" gives the title ":G_2048_TITLE".
  auto info = engine::make_ref<GameInfo>();
  info->set_name(name);
  std::string key = ":" + name;
  for (char& c : key) c = char(std::toupper(static_cast<unsigned char>(c)));
  info->title = key + "_TITLE";
  info->instructions = key + "_INSTRUCTIONS";
  return info;
}

void GamePage::offer_tickets() {
  // An overlay registered under the path takes precedence over the built-in one. The page takes
  // ownership of the result, and a failed instantiation adds nothing.
  std::unique_ptr<OutOfTicketOverlay> offer =
      SceneRegistry::has_scene(OutOfTicketOverlay::PATH)
          ? SceneRegistry::instantiate_as<OutOfTicketOverlay>(OutOfTicketOverlay::PATH)
          : std::make_unique<OutOfTicketOverlay>();
  if (offer) add_child(std::move(offer));
}

engine::HBoxContainer* GamePage::_add_info_bar(float top, float height, float side) {
  auto* bar = add_new_child<engine::HBoxContainer>("InfoBar");
  bar->set_anchors_and_offsets_preset(LayoutPreset::kTopWide);
  bar->set_offset(engine::kSideLeft, side);
  // Negative because it counts from the right edge. With top 120, height 60 and side 24, the bar
  // runs from 120 to 180 down and keeps 24 free on both sides.
  bar->set_offset(engine::kSideRight, -side);
  bar->set_offset(engine::kSideTop, top);
  bar->set_offset(engine::kSideBottom, top + height);
  bar->set_separation(12);
  bar->set_mouse_filter(engine::Control::kMouseFilterIgnore);
  return bar;
}

engine::Label* GamePage::_add_info_label(engine::Node* parent, const char* name, const char* text,
                                         int font_size) {
  auto* l = parent->add_new_child<engine::Label>(name, text);
  l->add_theme_font_size_override("font_size", font_size);
  l->set_vertical_alignment(engine::VerticalAlignment::kCenter);
  l->set_mouse_filter(engine::Control::kMouseFilterIgnore);
  return l;
}

void GamePage::_add_info_spacer(engine::Node* parent) {
  auto* spacer = parent->add_new_child<engine::Control>("Spacer");
  spacer->set_h_size_flags(engine::kSizeExpandFill);
  spacer->set_mouse_filter(engine::Control::kMouseFilterIgnore);
}

// The ticket is already spent when this returns true, so call it only when the action it pays for
// will go ahead. DuoGamePage::undo checks and charges separately because its game may refuse.
bool GamePage::spend_ticket(double toast_duration) {
  TicketManager* tickets = TicketManager::instance();
  if (!tickets || !tickets->consume_or_unlimited(1)) {
    offer_tickets();
    return false;
  }
  if (auto* toasts = ToastManager::instance())
    toasts->make_toast(
        engine::format("%s: %d", engine::tr(":REMAINING_TICKETS").c_str(), int(tickets->count)),
        toast_duration);
  return true;
}

void GamePage::revive_by_ticket() {
  // The game is tested first, so that no ticket is spent without a game to revive.
  if (game && spend_ticket()) game->revive_async().detach();
}

// A banner requested during a pause can turn up after the player has resumed. It is closed again
// then, unless the page allows banners during play.
void GamePage::_on_banner_shown() {
  if (allow_in_game_banner_ad || !game) return;
  if (game->state() != State::PAUSED)
    if (AdManager* ads = AdManager::instance()) ads->close_banner();
}

void GamePage::share() {
  ShareManager* sharing = ShareManager::instance();
  if (!sharing || !game_info) return;
  ShareManager::Options options;
  options.title = engine::tr(game_info->title) + engine::tr(":HIGHLIGHT") + "!";
  options.content = engine::tr(":CHALLENGE_ME") + "\xF0\x9F\x98\x8E";
  // Taken before the share call, so that nothing the call opens can be in the picture.
  if (capture_screen) options.images.push_back(capture_screen());
  sharing->share(options);
}

}  // namespace app
