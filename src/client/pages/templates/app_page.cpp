/*
 * Creates the back button in the constructor but connects it and lifts it to the front only in
 * _ready, when subclass constructors have added their content; an override of _ready must call
 * this one or the button does nothing.
 */
#include "client/pages/templates/app_page.h"

#include "client/pages/templates/back_button.h"

namespace app {

namespace {
constexpr float kMargin = 24;
}

AppPage::AppPage(std::string name, std::string scene_path)
    : Page(std::move(name), std::move(scene_path)) {
  auto* back = add_new_child<BackButton>();
  back->set_anchors_and_offsets_preset(engine::LayoutPreset::kTopLeft,
                                       engine::LayoutPresetMode::kMinSize, kMargin);
  _back_button = back;
  _icons.push_back(back);
}

void AppPage::_ready() {
  // Over the page's own content, which is added after it.
  if (auto* item = dynamic_cast<engine::CanvasItem*>(_back_button)) item->move_to_front();
  if (_back_button) _back_button->pressed.connect(this, [this] { navigate_back(); });
}

}  // namespace app
