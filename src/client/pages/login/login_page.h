#pragma once
// The gate in front of the home page, the app's first page; logging out returns to it. It starts
// the update check without waiting for it, lets a user who counts as logged in pass straight to
// the home page, and otherwise shows the channel's way in and the notice the channel requires:
// on 233 Leyuan the age rating, an enter button and the healthy-gaming notice; on mainland TapTap
// a TapTap login button and the offline-access notice; the debug channel shows neither.
//
// The update check outlives the page (it runs in the tree's scope): when its answer comes it
// hides the loading cover even after the page went on, and offers the update only while the page
// is still the one shown.
#include "client/pages/templates/page.h"
#include "engine/core/task.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/texture_rect.h"
#include "global/gui/overlay.h"

namespace app {

class LoginPage : public Page {
 public:
  static constexpr const char* PATH = "client/pages/login/login_page";
  // The notices above the page, the update offer above them; all below the curtain.
  static constexpr int NOTICE_LAYER = 2;
  static constexpr int UPDATE_LAYER = 3;

  LoginPage();

  // --- components ---
  engine::Label* _title_label = nullptr;
  engine::Label* _caption_label = nullptr;
  engine::Button* _enter_button = nullptr;
  engine::Button* _taptap_button = nullptr;
  engine::TextureRect* _rating_image = nullptr;
  AcceptOverlay* _offline_notice = nullptr;
  ConfirmOverlay* _update_offer = nullptr;
  AcceptOverlay* _healthy_notice = nullptr;

  // True once the page has started going on to the home page.
  bool is_leaving() const { return _leaving; }

  void _ready() override;
  void apply_palette(const engine::Ref<Palette>& palette) override;

 private:
  static engine::Task<> _check_update_async(engine::Weak<LoginPage> page);
  engine::Task<> _login_async();
  // Goes home once no other change of page runs (the page may itself be arriving).
  engine::Task<> _go_home_async();

  bool _logging_in = false;
  bool _leaving = false;
};

}  // namespace app
