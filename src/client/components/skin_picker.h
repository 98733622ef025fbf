#pragma once
// The skin pickers: a square tile per skin (SkinToggle), a grid of tiles for one key and
// category with exactly one chosen (SkinSection), a scrolling tab of one section per category
// (SkinTab), the purchase panel of a locked skin (SkinUnlockOverlay) and the credits panel
// (SkinSourcePopupPanel).
//
// A press on a locked tile never moves the choice: the chosen tile is pressed again, and the
// unlock panel (for a skin that can be bought) decides; only a confirmed unlock chooses the
// tile.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/components/acquirable_overview.h"
#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/texture_rect.h"
#include "global/gui/overlay.h"
#include "global/services/palettes/palette_receiver.h"
#include "global/services/skins/a_skin.h"

namespace app {

// The round tick mark of a tile: filled with a check when ticked, an empty ring otherwise.
class SkinTickMark : public engine::Control {
 public:
  explicit SkinTickMark(std::string name = "TickMark");
  void set_ticked(bool ticked);
  bool is_ticked() const { return _ticked; }
  void _draw(engine::Canvas& canvas) override;

 private:
  bool _ticked = false;
};

// The play mark of a rewarded video, drawn in white and tinted.
class SkinAdIcon : public engine::Control {
 public:
  explicit SkinAdIcon(std::string name = "AdIcon");
  void _draw(engine::Canvas& canvas) override;
};

class SkinToggle : public engine::Button, public PaletteReceiver {
 public:
  static constexpr const char* PATH = "client/components/skin_toggle";
  static constexpr float TILE_SIZE = 180;

  explicit SkinToggle(std::string name = "SkinToggle");

  const engine::Ref<ASkin>& get_skin() const { return _skin; }
  // Draws the tile for the skin.
  void set_skin(const engine::Ref<ASkin>& skin);
  bool is_locked() const { return _skin && !_skin->is_unlocked; }
  // Hides the locked view.
  void unlock();
  // The extra caption line; hidden when empty.
  void set_custom_text(const std::string& text);

  void apply_palette(const engine::Ref<Palette>& palette) override;
  void _ready() override;

  engine::TextureRect* _picture = nullptr;
  engine::ColorRect* _dim = nullptr;
  SkinTickMark* _tick = nullptr;
  engine::Button* _credits_button = nullptr;
  engine::Control* _locked_view = nullptr;
  engine::Control* _coin_view = nullptr;
  engine::Label* _price_label = nullptr;
  engine::Control* _ad_view = nullptr;
  engine::VBoxContainer* _details = nullptr;
  engine::Label* _name_label = nullptr;
  engine::Label* _author_label = nullptr;
  engine::Label* _caption_label = nullptr;

  // The picture's stretch for a thumbnail of this size on a tile of `tile`: larger ones shrink
  // keeping their proportions, smaller ones keep their size; both centred.
  static engine::StretchMode stretch_for(engine::Vector2 thumbnail, engine::Vector2 tile);

 protected:
  void _status_changed() override;

 private:
  void _show_chosen();
  void _update_details();
  engine::Ref<ASkin> _skin;
};

class SkinUnlockOverlay : public ConfirmOverlay {
 public:
  static constexpr const char* PATH = "client/components/skin_unlock_overlay";

  explicit SkinUnlockOverlay(std::string name = "SkinUnlockOverlay");

  const engine::Ref<ASkin>& get_skin() const { return _skin; }
  void set_skin(const engine::Ref<ASkin>& skin);

  engine::TextureRect* _preview = nullptr;
  AcquirableIcon* _coin_icon = nullptr;
  SkinAdIcon* _ad_icon = nullptr;

  // The toast of a successful unlock.
  std::string unlocked_toast = ":SKIN_UNLOCKED";

  // True after confirmed, false after canceled.
  engine::Signal<bool> responded;

  void _ready() override;

 protected:
  void _confirm() override;

 private:
  engine::Task<> _unlock_for_video_async();
  void _unlock();
  engine::Ref<ASkin> _skin;
};

// A skin's credits; frees itself once closed.
class SkinSourcePopupPanel : public AcceptOverlay {
 public:
  static constexpr const char* PATH = "client/components/skin_source_popup_panel";
  explicit SkinSourcePopupPanel(std::string name = "SkinSourcePopupPanel");
  void set_skin(const engine::Ref<ASkin>& skin);
  engine::Label* _source_label = nullptr;
};

class SkinSection : public engine::VBoxContainer {
 public:
  static constexpr const char* PATH = "client/components/skin_section";
  static constexpr int COLUMNS = 3;

  explicit SkinSection(std::string name = "SkinSection");

  SkinUnlockOverlay* skin_unlock_overlay = nullptr;
  void set_show_title(bool show) { _title_label->set_visible(show); }

  void load_skins(const std::string& key, const std::string& category,
                  const std::vector<engine::Ref<ASkin>>& skins);
  engine::Ref<ASkin> get_selected_skin() const;
  const std::vector<SkinToggle*>& get_toggles() const { return _toggles; }
  SkinToggle* get_current() const { return _current; }

  engine::Signal<const engine::Ref<ASkin>&> skin_selected;

  engine::Label* _title_label = nullptr;
  engine::GridContainer* _grid = nullptr;

 private:
  void _on_pressed(SkinToggle* toggle);
  engine::Task<> _ask_unlock_async(SkinToggle* toggle);
  void _choose(SkinToggle* toggle);

  std::shared_ptr<engine::ButtonGroup> _group;
  std::vector<SkinToggle*> _toggles;
  SkinToggle* _current = nullptr;
  std::string _key;
  std::string _category;
};

// The skins by category, the categories in the order they first occur, each in its skins' order
// (null skins left out).
std::vector<std::pair<std::string, std::vector<engine::Ref<ASkin>>>> group_skins_by_category(
    const std::vector<engine::Ref<ASkin>>& skins);

class SkinTab : public engine::ScrollContainer {
 public:
  static constexpr const char* PATH = "client/components/skin_tab";

  explicit SkinTab(std::string name = "SkinTab");

  SkinUnlockOverlay* skin_unlock_overlay = nullptr;
  void set_title(const std::string& title) { _title_label->set_text(title); }

  // One section per category, in the order the categories first occur.
  void load_skins(const std::string& key, const std::vector<engine::Ref<ASkin>>& skins);
  const std::vector<SkinSection*>& get_sections() const { return _sections; }

  engine::Label* _title_label = nullptr;
  engine::VBoxContainer* _list = nullptr;

 private:
  std::vector<SkinSection*> _sections;
};

}  // namespace app
