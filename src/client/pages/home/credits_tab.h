#pragma once
// The credits tab of the home page: the app's version, a button to the players' QQ group (the
// configured link, opened only when it is http or https) and a rating button (the channel's
// review page).
#include <string>

#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/texture_rect.h"
#include "global/gui/tab.h"
#include "global/services/palettes/palette_receiver.h"

namespace app {

class Logo;

class CreditsTab : public Tab, public PaletteReceiver {
 public:
  static constexpr const char* PATH = "client/pages/home/credits_tab";
  static constexpr const char* QQ_LINK_KEY = "qq.group_link";

  explicit CreditsTab(std::string name = "CreditsTab");

  // --- components ---
  engine::Label* _title_label = nullptr;
  Logo* _logo = nullptr;
  engine::Label* _app_label = nullptr;
  engine::Label* _version_caption = nullptr;
  engine::Label* _version_label = nullptr;
  engine::Button* _qq_button = nullptr;
  engine::Button* _rating_button = nullptr;
  engine::TextureRect* _qq_icon = nullptr;
  engine::Label* _qq_label = nullptr;
  engine::TextureRect* _rating_icon = nullptr;
  engine::Label* _rating_label = nullptr;

  void apply_palette(const engine::Ref<Palette>& palette) override;
  void _ready() override;

 private:
  // A wide button holding an icon and a label, both ignoring the pointer.
  engine::Button* _add_link_button(engine::VBoxContainer* rows, const char* node, const char* svg,
                                   const char* text, engine::TextureRect** icon,
                                   engine::Label** label);
};

}  // namespace app
