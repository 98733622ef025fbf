#pragma once
// A seat's score panel of Dots and Boxes: a rounded panel in the seat's colour holding the
// number of boxes the seat owns. The page and the end panel show one per seat.
#include <string>

#include "engine/render/style_box.h"
#include "engine/ui/label.h"
#include "engine/ui/panel_container.h"

namespace app {

class DnbScorePanel : public engine::PanelContainer {
 public:
  explicit DnbScorePanel(std::string name, std::string label_name);

  engine::Label* label = nullptr;

  void set_score(int64_t score);
  // The panel's colour and its number's.
  void set_colors(engine::Color panel, engine::Color text);

 private:
  engine::Ref<engine::StyleBoxFlat> _style;
};

}  // namespace app
