#pragma once
// The first-run guide over the home page: a panel with a title, a counter, a text and the
// previous and next buttons. Going on from a page runs that page's step (a change of tab or of
// the shop's section) and shows the next page; going back undoes the step. The next button on
// the last page stores the acknowledged setting and removes the guide, which then never shows
// again. There is no skip. The guide is the home page's child, so a home page left mid-guide
// takes it along and the next home page starts again at page 1.
#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/task.h"
#include "engine/render/style_box.h"
#include "engine/scene2d/canvas_layer.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/panel_container.h"
#include "global/services/palettes/palette_receiver.h"

namespace engine {
class Setting;
}

namespace app {

class HomePage;

// A step between two guide pages: `execute` when going on, `undo` when coming back.
struct Command {
  std::function<engine::Task<>()> execute;
  std::function<engine::Task<>()> undo;
};

// The panel of one guide page; the guide fills and drives it.
class GuidePage : public engine::PanelContainer {
 public:
  explicit GuidePage(std::string name = "GuidePage");
  // It draws its panel alone, as a PanelContainer does: what lies under the panel's opaque
  // middle is not drawn.
  bool get_opaque_rect(engine::Rect2& rect) const override;

  engine::Label* title_label = nullptr;
  engine::Label* page_label = nullptr;
  engine::Label* content_label = nullptr;
  engine::Button* prev_button = nullptr;
  engine::Button* next_button = nullptr;
};

class HomePageGuide : public engine::CanvasLayer, public PaletteReceiver {
 public:
  // Above the home page, below the toasts and the loading cover.
  static constexpr int LAYER = 8;
  // The texts' translation keys, one per page.
  static constexpr std::array<const char*, 5> TITLE_KEYS{
      ":HOME_GUIDE_TITLE_1", ":HOME_GUIDE_TITLE_2", ":HOME_GUIDE_TITLE_3", ":HOME_GUIDE_TITLE_4",
      ":HOME_GUIDE_TITLE_5"};
  static constexpr std::array<const char*, 5> CONTENT_KEYS{
      ":HOME_GUIDE_CONTENT_1", ":HOME_GUIDE_CONTENT_2", ":HOME_GUIDE_CONTENT_3",
      ":HOME_GUIDE_CONTENT_4", ":HOME_GUIDE_CONTENT_5"};

  explicit HomePageGuide(HomePage* home_page);
  ~HomePageGuide() override;

  // Locale code -> one text per page, for every locale the user can choose.
  std::map<std::string, std::vector<std::string>> page_titles;
  std::map<std::string, std::vector<std::string>> page_contents;

  HomePage* _home_page = nullptr;
  GuidePage* _page = nullptr;
  engine::Setting* _acknowledged = nullptr;
  int _current_page = 0;
  std::vector<Command> _commands;

  // The title count of the locale in force.
  int get_page_count() const;
  // Whether a step runs now (the panel is hidden meanwhile).
  bool is_running_step() const { return _step.valid() && !_step.done(); }

  void _ready() override;
  void _exit_tree() override;
  void apply_palette(const engine::Ref<Palette>& palette) override;

 private:
  void _show_page();
  engine::Task<> _next_async();
  engine::Task<> _prev_async();

  engine::Task<> _step;
  engine::Ref<engine::StyleBoxFlat> _panel_style;
};

}  // namespace app
