#pragma once
// The gate in front of the home page, the app's first page. Until the channel's login exists it
// lets everyone in: it goes on to the home page at once.
#include "client/pages/templates/page.h"
#include "engine/ui/label.h"

namespace app {

class LoginPage : public Page {
 public:
  static constexpr const char* PATH = "client/pages/login/login_page";

  LoginPage();

  engine::Label* _title_label = nullptr;
  engine::Label* _caption_label = nullptr;

  void _ready() override;
  void apply_palette(const engine::Ref<Palette>& palette) override;
};

}  // namespace app
