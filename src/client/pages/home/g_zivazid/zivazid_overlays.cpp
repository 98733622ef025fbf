/*
 * Builds the panel that chooses a song, difficulty and note look, and the panel that shows the
 * result. The configuration panel makes its frame in the constructor and fills its three skin
 * sections in _ready, once the skin and card managers can be asked. Picking a note skin or a card
 * writes one shared key in the data store, and note_texture() reads it back when _build_start_data
 * packs the values for a start. The end panel takes the finished round's data in render and
 * derives the grade from the score.
 */
#include "client/pages/home/g_zivazid/zivazid_overlays.h"

#include <algorithm>
#include <memory>

#include "engine/core/log.h"
#include "engine/i18n/translation_server.h"
#include "engine/io/paths.h"
#include "engine/render/texture.h"
#include "game/g_zivazid/zivazid_score.h"
#include "game/g_zivazid/zivazid_script.h"
#include "game/g_zivazid/zivazid_song_skin.h"
#include "game/game_values.h"
#include "global/gui/gui_style.h"
#include "global/gui/texture_group.h"
#include "global/gui/texture_layer.h"
#include "global/services/data_store.h"
#include "global/services/palettes/palette.h"
#include "global/services/record_manager.h"
#include "global/services/skins/skin_manager.h"
#include "global/services/tcg/tcg.h"
#include "global/services/tcg/tcg_manager.h"

namespace app {

namespace {

constexpr float kTabWidth = 600;
constexpr float kTabHeight = 420;
// The order here is the order of the pages: index i is the same tab in _tab_buttons, _containers
// and the make_section calls of _ready. A new tab has to be added in all of them.
constexpr const char* kTabKeys[] = {":SONG", ":NOTE", ":G_ZIVAZID_CARDS"};

}  // namespace

// Only a path ending in lower-case ".svg" is drawn at the wanted size. Other pictures load at
// their own size and `size` is not used, so the caller's texture rect does the fitting.
engine::Ref<engine::Texture> zivazid_cover(const std::string& path, int size) {
  if (path.empty()) return nullptr;
  const bool svg = path.size() >= 4 && path.compare(path.size() - 4, 4, ".svg") == 0;
  return svg ? engine::Texture::load_svg(engine::globalize_path(path), size, size)
             : engine::Texture::load(path);
}

ZivazidConfigOverlay::ZivazidConfigOverlay(std::string name) : SoloConfigOverlay(std::move(name)) {
  title = ":G_ZIVAZID_TITLE";
  _difficulty_slider = _options->add_new_child<DifficultySlider>();
  _difficulty_slider->set_custom_minimum_size({0, 88});
  _difficulty_slider->set_difficulty(Difficulty::EASY);

  auto* tabs = _options->add_new_child<engine::HBoxContainer>("TabButtons");
  tabs->set_separation(8);
  // The shared group lets one tab button be pressed at a time, like radio buttons.
  auto group = std::make_shared<engine::ButtonGroup>();
  for (size_t i = 0; i < _tab_buttons.size(); ++i) {
    auto* b = tabs->add_new_child<engine::Button>(std::string("TabButton") + std::to_string(i),
                                                  kTabKeys[i]);
    b->set_toggle_mode(true);
    b->set_button_group(group);
    b->set_h_size_flags(engine::kSizeExpandFill);
    b->set_custom_minimum_size({0, 64});
    b->add_theme_font_size_override("font_size", gui_style::TEXT_FONT_SIZE);
    b->add_theme_stylebox_override("focus", gui_style::no_focus());
    _tab_buttons[i] = b;
  }
  // Marks the first tab without a signal, since the pager already starts on it.
  _tab_buttons[0]->set_pressed_no_signal(true);

  _tab_container = _options->add_new_child<ScrollTabContainer>("TabContainer");
  // The pager and each of its pages have the same size, and the box has no separation. Page i
  // therefore starts at i * 600, so the third lies at 1200 and fills the view exactly.
  _tab_container->set_custom_minimum_size({kTabWidth, kTabHeight});
  _tab_container->tween_time = 0.25;
  auto* box = _tab_container->add_new_child<engine::HBoxContainer>("Tabs");
  box->set_separation(0);
  _tab_container->set_box(box);
  const char* names[] = {"SongContainer", "NoteContainer", "CardContainer"};
  for (size_t i = 0; i < _containers.size(); ++i) {
    auto* scroll = box->add_new_child<engine::ScrollContainer>(std::string(names[i]) + "Scroll");
    scroll->set_custom_minimum_size({kTabWidth, kTabHeight});
    _containers[i] = scroll->add_new_child<engine::VBoxContainer>(names[i]);
    _containers[i]->set_h_size_flags(engine::kSizeExpandFill);
  }

  _settings = _options->add_new_child<ZivazidSettings>();

  // The unlock panel covers the whole screen, on a layer above this panel's.
  _skin_unlock_overlay = add_new_child<SkinUnlockOverlay>();
  _skin_unlock_overlay->set_layer(Layers::GAME_MENU);
}

// Fills the sections built on the constructor's containers. The order matters: the sections must
// exist before skins are loaded, and the skins before the first update_grades, which writes on the
// song toggles.
void ZivazidConfigOverlay::_ready() {
  SoloConfigOverlay::_ready();
  for (size_t i = 0; i < _tab_buttons.size(); ++i)
    _tab_buttons[i]->pressed.connect(this, [this, i] { _show_tab(int(i)); });

  auto make_section = [this](int tab, const char* name) {
    auto* s = _containers[size_t(tab)]->add_new_child<SkinSection>(name);
    // The three sections share the one unlock panel of this overlay.
    s->skin_unlock_overlay = _skin_unlock_overlay;
    return s;
  };
  _song_section = make_section(0, "SongSection");
  _note_section = make_section(1, "NoteSection");
  _card_section = make_section(2, "CardSection");
  SkinManager* skins = SkinManager::instance();
  if (skins && game_info) {
    SkinManager::SkinList songs, notes;
    for (const auto& skin : skins->get_skins_by_game(*game_info)) {
      if (!skin) continue;
      // A song that cannot be played is left out, so it never hangs a start.
      if (skin->category == SONG_CATEGORY) {
        auto song_skin = std::dynamic_pointer_cast<ZivazidSongSkin>(skin);
        // A skin that is not a ZivazidSongSkin, or one without a song, is dropped in the same way
        // as an unplayable song.
        engine::Ref<ZivazidSong> song = song_skin ? song_skin->get_song() : nullptr;
        if (song && song->is_playable()) songs.push_back(skin);
      }
      if (skin->category == NOTE_CATEGORY) notes.push_back(skin);
    }
    _song_section->load_skins(game_info->get_name(), SONG_CATEGORY, songs);
    _note_section->load_skins(game_info->get_name(), NOTE_CATEGORY, notes);
  }
  TcgManager* tcg = TcgManager::instance();
  // Cards belong to the card game, so they are listed under its name and without a category filter
  // of their own.
  if (skins && tcg && tcg->game_info)
    _card_section->load_skins(tcg->get_game_name(), "", skins->get_skins_by_game(*tcg->game_info));

  // The tab buttons already name the sections.
  for (SkinSection* s : {_song_section, _note_section, _card_section}) s->set_show_title(false);
  // Note skins and cards write the same key as "game/name", so the latest pick of either kind
  // replaces the one before. The game part later tells note_texture() which kind it was.
  auto store = [](const std::string& value) {
    if (DataStore* data = DataStore::instance()) data->set_data(SKIN_KEY, value);
  };
  _note_section->skin_selected.connect(this, [this, store](const engine::Ref<ASkin>& skin) {
    if (skin && game_info) store(game_info->get_name() + "/" + skin->name);
  });
  _card_section->skin_selected.connect(this, [store](const engine::Ref<ASkin>& skin) {
    if (TcgManager* t = TcgManager::instance(); skin && t)
      store(t->get_game_name() + "/" + skin->name);
  });
  // Grades are read again on each change of visibility, so a score made in a round shows when the
  // panel returns. The direct call below covers the time before the first change.
  visibility_changed.connect(this, [this] { update_grades(); });
  update_grades();
}

void ZivazidConfigOverlay::_show_tab(int index) {
  if (index >= 0 && index < _tab_container->get_tab_count()) _tab_container->set_current_tab(index);
}

void ZivazidConfigOverlay::update_grades() {
  // This method is public and may run before _ready has built the sections, in which case there is
  // nothing to label.
  if (!_song_section || !game_info) return;
  RecordManager* records = RecordManager::instance();
  const engine::Dictionary record = records ? records->load(*game_info) : engine::Dictionary{};
  for (SkinToggle* t : _song_section->get_toggles()) {
    auto skin = std::dynamic_pointer_cast<ZivazidSongSkin>(t->get_skin());
    engine::Ref<ZivazidSong> song = skin ? skin->get_song() : nullptr;
    // A song without music info is looked up with an empty id, so its tile still gets a text.
    const std::string id = song && song->music_info ? song->music_info->id : std::string();
    t->set_custom_text(zivazid_record::grades_text(record, id));
  }
}

engine::Ref<TextureGroup> ZivazidConfigOverlay::_selected_note_texture() const {
  engine::Ref<ASkin> skin = _note_section ? _note_section->get_selected_skin() : nullptr;
  return skin ? std::dynamic_pointer_cast<TextureGroup>(skin->resource) : nullptr;
}

// Splits the stored choice at the first slash: "g_tcg/0012" gives the game "g_tcg" and the name
// "0012". Text without a slash is all game and no name. Only the card game's name leads on to the
// card search, so a stored note skin ends at the section's own selection.
engine::Ref<TextureGroup> ZivazidConfigOverlay::note_texture() const {
  DataStore* data = DataStore::instance();
  if (!data || !data->has_data(SKIN_KEY)) return _selected_note_texture();
  const std::string stored = data->get_data(SKIN_KEY).as_string();
  const size_t slash = stored.find('/');
  const std::string game = stored.substr(0, slash);
  const std::string name = slash == std::string::npos ? std::string() : stored.substr(slash + 1);
  TcgManager* tcg = TcgManager::instance();
  if (!tcg || game != tcg->get_game_name()) return _selected_note_texture();
  SkinManager* skins = SkinManager::instance();
  engine::Ref<ASkin> card;
  if (skins && tcg->game_info)
    for (const auto& s : skins->get_skins_by_game(*tcg->game_info))
      if (s && s->name == name) card = s;
  auto tcg_card = card ? std::dynamic_pointer_cast<Tcg>(card->resource) : nullptr;
  // Reached when no card of that name is listed, or when its resource is not a Tcg. The round
  // still gets a texture from the selected note skin.
  if (!tcg_card) {
    engine::log_error("Skin %s not found in TCG skins", name.c_str());
    return _selected_note_texture();
  }
  auto group = engine::make_ref<TextureGroup>();
  auto layer = engine::make_ref<TextureLayer>();
  layer->texture_path = tcg_card->texture;
  layer->color = TextureLayer::DEFAULT;
  group->layers.push_back(layer);
  return group;
}

engine::Dictionary ZivazidConfigOverlay::_build_start_data() {
  engine::Variant song;
  // With no song selected the value stays an empty variant, but the key is there all the same.
  if (engine::Ref<ASkin> skin = _song_section ? _song_section->get_selected_skin() : nullptr)
    song = engine::Variant(skin->resource);
  // The page's _on_starting reads "song" and "difficulty" under these names, so renaming a key
  // here means changing it there too.
  return {{"song", song},
          {"difficulty", engine::Variant(_difficulty_slider->get_difficulty())},
          {"note_texture", engine::Variant(note_texture())}};
}

void ZivazidConfigOverlay::apply_palette(const engine::Ref<Palette>& palette) {
  SoloConfigOverlay::apply_palette(palette);
  if (!palette) return;
  _settings->apply_palette(palette);
}

ZivazidEndGameOverlay::ZivazidEndGameOverlay(std::string name)
    : ScoreEndGameOverlay(std::move(name)) {
  auto* head = _content->add_new_child<engine::HBoxContainer>("Head");
  head->set_separation(16);
  head->set_alignment(engine::BoxAlignment::kCenter);
  _cover = head->add_new_child<engine::TextureRect>("Cover");
  _cover->set_custom_minimum_size({96, 96});
  _cover->set_ignore_texture_size(true);
  _cover->set_stretch_mode(engine::StretchMode::kKeepAspectCentered);
  _title_label = head->add_new_child<engine::Label>("TitleLabel");
  _title_label->set_vertical_alignment(engine::VerticalAlignment::kCenter);
  _title_label->add_theme_font_size_override("font_size", gui_style::TEXT_FONT_SIZE);
  _grade_label = _content->add_new_child<engine::Label>("GradeLabel");
  _grade_label->set_horizontal_alignment(engine::HorizontalAlignment::kCenter);
  _grade_label->add_theme_font_size_override("font_size", 96);
  // Above the score and the best.
  _content->move_child(head, 0);
  _content->move_child(_grade_label, 1);
}

void ZivazidEndGameOverlay::render(const engine::Dictionary& data) {
  // The best before this game, never below 0 (a difficulty without a score holds -1).
  engine::Dictionary shown = data;
  shown["highscore"] = std::max<int64_t>(0, data.get("highscore", 0).as_int());
  ScoreEndGameOverlay::render(shown);
  // The script's music info comes first, and the song's is used only if there is no script or it
  // carries none. With neither, the cover and title are cleared, so nothing of the last round
  // remains.
  auto script = std::dynamic_pointer_cast<ZivazidScript>(data.get("script").as_object());
  engine::Ref<MusicInfo> info = script ? script->music_info : nullptr;
  if (!info)
    if (auto song = std::dynamic_pointer_cast<ZivazidSong>(data.get("song").as_object()))
      info = song->music_info;
  _cover->set_texture(info ? zivazid_cover(info->cover, 96) : nullptr);
  _title_label->set_text(info ? info->title : std::string());
  // The grade is not passed in but rated from the score here, and a missing score counts as 0.
  _grade_label->set_text(
      ZivazidScoreRater::name(ZivazidScoreRater::rate(data.get("score", 0).as_int())));
}

void ZivazidEndGameOverlay::apply_palette(const engine::Ref<Palette>& palette) {
  ScoreEndGameOverlay::apply_palette(palette);
  if (!palette) return;
  _grade_label->add_theme_color_override("font_color", palette->color_3);
  _title_label->add_theme_color_override("font_color", palette->text_color);
}

}  // namespace app
