/*
 * Builds the login screen with its optional parts hidden, then decides in _ready, from the channel
 * and the login state, which of them to show. Three coroutines carry the rest: the update check,
 * the login and the move to the home page. A successful login ends in _go_home_async, the same
 * path a user who is already logged in takes, and the _leaving flag set there stops a late update
 * offer. The check and the login both use the one loading cover, the first by hold and release,
 * the second by show and hide.
 */
#include "client/pages/login/login_page.h"

#include <memory>

#include "client/components/background.h"
#include "client/components/logo.h"
#include "engine/core/scene_tree.h"
#include "engine/render/texture.h"
#include "engine/ui/box_container.h"
#include "global/gui/gui_style.h"
#include "global/gui/loading_overlay.h"
#include "global/services/app_version.h"
#include "global/services/channel/channel_provider.h"
#include "global/services/channel/leyuan_233/leyuan_233_proxy.h"
#include "global/services/channel/taptap_cn/taptap_cn_proxy.h"
#include "global/services/login/login_manager.h"
#include "global/services/palettes/palette.h"
#include "global/services/toast_manager.h"
#include "global/services/update_manager.h"

namespace app {

namespace {
constexpr float kButtonWidth = 400;
constexpr float kButtonHeight = 96;
constexpr float kRatingSize = 120;

// The age-appropriateness mark: a green badge reading "12+", white strokes on the fill.
constexpr const char* kRatingSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100"><rect x="3" y="3" width="94" height="94" rx="16" fill="#2f9e55" stroke="#fff" stroke-width="4"/><g fill="none" stroke="#fff" stroke-width="9" stroke-linecap="round" stroke-linejoin="round"><path d="M18 36l9-7v42"/><path d="M41 38a11 11 0 1 1 19 8L41 71h22"/><path d="M70 50h20M80 40v20"/></g></svg>)";

// Buttons start hidden, and _ready shows the one that fits the channel; on a channel that is
// neither of the two, both stay hidden.
engine::Button* add_button(engine::VBoxContainer* column, const char* node, const char* text) {
  auto* b = column->add_new_child<engine::Button>(node, text);
  b->set_h_size_flags(engine::kSizeShrinkCenter);
  b->set_custom_minimum_size({kButtonWidth, kButtonHeight});
  b->add_theme_font_size_override("font_size", gui_style::TEXT_FONT_SIZE);
  b->set_visible(false);
  return b;
}

// Works for any overlay type O that is built from a node name and a layer. The page owns the
// overlay, so the returned pointer is good as long as the page keeps that child.
template <typename O>
O* add_notice(engine::Node* page, const char* node, int layer, const char* title,
              const char* text) {
  auto* o = page->add_child(std::make_unique<O>(node, layer));
  o->set_title(title);
  o->add_text_label("TextLabel", text);
  o->hide();
  return o;
}
}  // namespace

LoginPage::LoginPage() : Page("LoginPage", PATH) {
  add_new_child<Background>();
  auto* column = add_new_child<engine::VBoxContainer>("Column");
  column->set_anchors_and_offsets_preset(engine::LayoutPreset::kFullRect);
  column->set_alignment(engine::BoxAlignment::kCenter);
  column->set_separation(24);
  auto* logo = column->add_new_child<Logo>("Logo", 192);
  logo->set_h_size_flags(engine::kSizeShrinkCenter);
  _title_label = column->add_new_child<engine::Label>("TitleLabel", ":HOME_TITLE");
  _title_label->set_horizontal_alignment(engine::HorizontalAlignment::kCenter);
  _title_label->add_theme_font_size_override("font_size", 72);
  _caption_label = column->add_new_child<engine::Label>("CaptionLabel", ":LOGIN_ENTERING");
  _caption_label->set_horizontal_alignment(engine::HorizontalAlignment::kCenter);
  _caption_label->add_theme_font_size_override("font_size", gui_style::CAPTION_FONT_SIZE);
  _caption_label->set_visible(false);

  column->add_new_child<engine::Control>("Gap")->set_custom_minimum_size({0, 40});
  _enter_button = add_button(column, "EnterButton", ":LOGIN_ENTER");
  _taptap_button = add_button(column, "TapTapButton", ":LOGIN_TAPTAP");

  // The rating mark in the top right corner.
  _rating_image = add_new_child<engine::TextureRect>(
      "RatingImage",
      engine::Texture::from_svg_text(kRatingSvg, int(kRatingSize), int(kRatingSize)));
  _rating_image->set_ignore_texture_size(true);
  _rating_image->set_anchors_and_offsets_preset(engine::LayoutPreset::kTopRight);
  // Measured from the right edge: -120 - 32 = -152 to -32, a 120-unit square with a margin of 32.
  // The texture's own size is ignored above, so these offsets alone set the size.
  _rating_image->set_offset(engine::kSideLeft, -kRatingSize - 32);
  _rating_image->set_offset(engine::kSideRight, -32);
  _rating_image->set_offset(engine::kSideTop, 32);
  _rating_image->set_offset(engine::kSideBottom, 32 + kRatingSize);
  _rating_image->set_visible(false);

  _offline_notice = add_notice<AcceptOverlay>(this, "OfflineNotice", NOTICE_LAYER,
                                              ":OFFLINE_NOTICE_TITLE", ":OFFLINE_NOTICE_TEXT");
  _healthy_notice = add_notice<AcceptOverlay>(this, "HealthyNotice", NOTICE_LAYER,
                                              ":HEALTHY_NOTICE_TITLE", ":HEALTHY_NOTICE_TEXT");
  _update_offer = add_notice<ConfirmOverlay>(this, "UpdateOffer", UPDATE_LAYER,
                                             ":UPDATE_OFFER_TITLE", ":UPDATE_OFFER_TEXT");
  _update_offer->_confirm_button->set_text(":UPDATE_OFFER_CONFIRM");
}

void LoginPage::_ready() {
  // 1. The update check, unawaited and in the tree's scope.
  if (engine::SceneTree* tree = get_tree())
    engine::spawn(tree->task_scope(), &LoginPage::_check_update_async,
                  engine::Weak<LoginPage>(this))
        .detach();

  // 2. The channel's way in.
  const bool leyuan = ChannelProvider::current_proxy_as<Leyuan233Proxy>() != nullptr;
  const bool taptap = ChannelProvider::current_proxy_as<TapTapCnProxy>() != nullptr;
  // Both buttons start the same login; nothing here tells it which one was pressed.
  _enter_button->pressed.connect(this, [this] { _login_async().detach(); });
  _taptap_button->pressed.connect(this, [this] { _login_async().detach(); });
  _rating_image->set_visible(leyuan);
  _enter_button->set_visible(leyuan);
  _taptap_button->set_visible(taptap);

  // 3. Straight in, or the channel's notice.
  LoginManager* login = LoginManager::instance();
  // Tested before the channels, so a user who is logged in sees the entering caption and no
  // notice. Without a login manager the channel's notice is still shown.
  if (login && login->is_logged_in()) {
    _caption_label->set_visible(true);
    _go_home_async().detach();
  } else if (leyuan) {
    _healthy_notice->show();
  } else if (taptap) {
    _offline_notice->show();
  }
}

// Static and given a weak reference, so the coroutine holds no pointer to a page that may be freed
// while it waits.
engine::Task<> LoginPage::_check_update_async(engine::Weak<LoginPage> page) {
  UpdateManager* updates = UpdateManager::instance();
  if (!updates) co_return;
  // The cover stays up until the answer, even over the home page's own loading.
  if (LoadingOverlay* cover = LoadingOverlay::instance()) cover->hold();
  // Covers the case where the coroutine is destroyed during the wait: the hold is then still given
  // back. On the normal path the guard is dismissed and the release made by hand, so it happens
  // once and before the offer appears. The cover is looked up again each time because it may have
  // gone since.
  engine::ScopeGuard uncover([] {
    if (LoadingOverlay* c = LoadingOverlay::instance()) c->release();
  });
  const engine::Version newest = co_await updates->check_update_async();
  uncover.dismiss();
  if (LoadingOverlay* cover = LoadingOverlay::instance()) cover->release();
  // An equal version ends here too, so the offer needs a strictly newer one.
  if (app_running_version() >= newest) co_return;
  // A page that has gone on to the home page offers nothing.
  LoginPage* shown = page.get();
  // The three tests differ: the pointer is null once the page is freed, _leaving is set while it
  // waits to go home, and the tree test catches a page that was removed but still exists.
  if (!shown || shown->_leaving || !shown->is_inside_tree()) co_return;
  // Connecting once keeps a single confirm from calling update twice, should the check run again
  // for the same page.
  if (!shown->_update_offer->confirmed.is_connected(updates, &UpdateManager::update))
    shown->_update_offer->confirmed.connect(updates, &UpdateManager::update);
  shown->_update_offer->show();
}

engine::Task<> LoginPage::_login_async() {
  LoginManager* login = LoginManager::instance();
  LoadingOverlay* cover = LoadingOverlay::instance();
  // Turns away a second press while a login is under way. The flag is set before the first
  // co_await, so no other press can come between the test and the setting.
  if (_logging_in || !login) co_return;
  _logging_in = true;
  // The cover goes however the login ends, even with the page.
  engine::ScopeGuard uncover([] {
    if (LoadingOverlay* c = LoadingOverlay::instance()) c->hide();
  });
  // The screen is covered before the plugin's dialogs come up.
  if (cover) co_await cover->show_async();
  const LoginResult result = co_await login->login_async();
  // Cleared before the result is looked at, so that after a failure the button works again.
  _logging_in = false;
  uncover.dismiss();
  // The cover is hidden by hand before the outcome is handled, so a failure's toast is made after
  // the cover was told to go.
  if (LoadingOverlay* c = LoadingOverlay::instance()) c->hide();
  if (result.success) {
    _go_home_async().detach();
  } else if (ToastManager* toasts = ToastManager::instance()) {
    toasts->make_toast(result.message);
  }
}

engine::Task<> LoginPage::_go_home_async() {
  // Set before any wait, so an update answer that arrives while a transition is still running
  // offers nothing.
  _leaving = true;
  engine::SceneTree* tree = get_tree();
  if (!tree) co_return;
  while (Page::is_transitioning(tree)) co_await tree->process_frame;
  // Reached when no transition runs. The loop tests again after each frame, so a transition that
  // begins during the wait is waited out as well.
  navigate_absolute("home");
}

void LoginPage::apply_palette(const engine::Ref<Palette>& palette) {
  Page::apply_palette(palette);
  // The base has had the palette by now, even a null one; with null, the title and caption keep
  // their colours.
  if (!palette) return;
  _title_label->add_theme_color_override("font_color", palette->color_1);
  _caption_label->add_theme_color_override("font_color",
                                           Palette::modulate_against(palette->text_color, 0.35f));
}

}  // namespace app
