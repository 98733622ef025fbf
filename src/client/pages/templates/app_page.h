#pragma once
// A page with a back button in its top-left corner; pressing it goes back like the back key.
#include <string>

#include "client/pages/templates/page.h"
#include "engine/ui/base_button.h"

namespace app {

class AppPage : public Page {
 public:
  AppPage(std::string name, std::string scene_path);

  // Components: the button that calls navigate_back.
  engine::BaseButton* _back_button = nullptr;

  void _ready() override;
};

}  // namespace app
