#pragma once
// A stand-in for a page whose screen is not built yet: it shows the page's title and path and
// leads back. Registered under the scene path of the page it stands for.
#include <string>

#include "client/pages/templates/app_page.h"
#include "engine/ui/label.h"

namespace app {

class PlaceholderPage : public AppPage {
 public:
  explicit PlaceholderPage(std::string scene_path);

  engine::Label* _title_label = nullptr;
  engine::Label* _path_label = nullptr;
  engine::Label* _caption_label = nullptr;

  void _enter_tree() override;
  void apply_palette(const engine::Ref<Palette>& palette) override;
};

}  // namespace app
