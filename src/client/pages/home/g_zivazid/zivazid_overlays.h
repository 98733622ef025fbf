#pragma once
// The rhythm game's panels. The configuration overlay: a difficulty slider, three tab buttons
// (songs, note skins, cards) over a pager with one skin section each, the grades reached on
// every song tile ("SSS / _ / F", re-read from the record whenever the panel shows or hides)
// and the offset settings below. The note texture of a start is the stored
// "zivazid_note_skin" choice: a card ("g_tcg/0012") gives one untinted layer of its picture,
// anything else (or a card no longer owned) the selected note skin.
//
// The end overlay: the chart's own cover and title, the grade, the score and the best before
// this game (never below 0); no revive.
#include <array>
#include <string>

#include "client/components/difficulty_slider.h"
#include "client/components/score_end_game_overlay.h"
#include "client/components/skin_picker.h"
#include "client/components/solo_config_overlay.h"
#include "client/pages/home/g_zivazid/zivazid_settings.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/texture_rect.h"
#include "game/game_info.h"
#include "global/gui/scroll_tab_container.h"

namespace app {

class TextureGroup;

// A song's cover picture at `size` pixels (SVG drawn at that size); null for "" or a picture
// that does not load.
engine::Ref<engine::Texture> zivazid_cover(const std::string& path, int size);

class ZivazidConfigOverlay : public SoloConfigOverlay {
 public:
  static constexpr const char* SKIN_KEY = "zivazid_note_skin";
  static constexpr const char* SONG_CATEGORY = ":SONG";
  static constexpr const char* NOTE_CATEGORY = ":NOTE";

  explicit ZivazidConfigOverlay(std::string name = "ZivazidConfigOverlay");

  // Set by the page before it is ready.
  engine::Ref<GameInfo> game_info;

  // --- components ---
  DifficultySlider* _difficulty_slider = nullptr;
  std::array<engine::Button*, 3> _tab_buttons{};
  ScrollTabContainer* _tab_container = nullptr;
  std::array<engine::VBoxContainer*, 3> _containers{};
  SkinSection* _song_section = nullptr;
  SkinSection* _note_section = nullptr;
  SkinSection* _card_section = nullptr;
  SkinUnlockOverlay* _skin_unlock_overlay = nullptr;
  ZivazidSettings* _settings = nullptr;

  // The grades of every song tile from the record as stored now.
  void update_grades();
  // The note texture a start would use now.
  engine::Ref<TextureGroup> note_texture() const;

  void _ready() override;
  void apply_palette(const engine::Ref<Palette>& palette) override;

 protected:
  engine::Dictionary _build_start_data() override;

 private:
  void _show_tab(int index);
  engine::Ref<TextureGroup> _selected_note_texture() const;
};

class ZivazidEndGameOverlay : public ScoreEndGameOverlay {
 public:
  explicit ZivazidEndGameOverlay(std::string name = "ZivazidEndGameOverlay");

  engine::TextureRect* _cover = nullptr;
  engine::Label* _title_label = nullptr;
  engine::Label* _grade_label = nullptr;

  void render(const engine::Dictionary& data) override;
  void apply_palette(const engine::Ref<Palette>& palette) override;
};

}  // namespace app
