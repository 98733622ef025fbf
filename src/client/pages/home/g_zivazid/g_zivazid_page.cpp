/*
 * Builds the rhythm game's screen and keeps it in step with a GZivazid node, which holds the
 * game's state and the cube. The constructor makes the whole widget tree and gives the game and
 * both overlays to the base page through its own pointers. _ready ties the game's signals to the
 * countdown, combo and score displays, and a start fills the header and the bar's range from the
 * start data. In each frame the playhead goes to the bar and the bus's spectrum goes through the
 * material's parameters to the bars, in the tint that apply_palette gave the progress bar.
 */
#include "client/pages/home/g_zivazid/g_zivazid_page.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_effect_spectrum_analyzer.h"
#include "engine/audio/audio_server.h"
#include "engine/input/input_event.h"
#include "engine/render/canvas.h"
#include "engine/render/style_box.h"
#include "engine/render/texture.h"
#include "engine/scene2d/viewport.h"
#include "global/gui/gui_style.h"
#include "global/services/palettes/palette.h"
#include "global/services/sfx/sfx_manager.h"
#include "global/services/tween_manager.h"
#include "global/services/vibration/vibration_manager.h"

namespace app {

using engine::Dictionary;
using engine::LayoutPreset;
using engine::Vector2;
using State = Game::State;

namespace {

// The rows stack from the top without overlapping: cover 108 to 180, progress bar 200 to 210,
// score panel 220 to 276, combo label 286 to 350. Changing one height means checking the row below
// it.
constexpr float kSide = 24;
constexpr float kHeaderTop = 108;
constexpr float kCoverSize = 72;
constexpr float kProgressTop = 200;
constexpr float kProgressHeight = 10;
constexpr float kInfoTop = 220;
constexpr float kComboTop = 286;
constexpr float kComboHeight = 64;
constexpr float kCubeCentreY = 0.54f;  // of the visible height
constexpr float kSpectrumHeight = 120;
constexpr float kSpectrumBottom = 40;

// Looks the analyzer up afresh on each call and expects it as the first effect of the game's bus.
// Null means there is no audio server, no such bus, no effect on it, or a first effect of another
// type.
const engine::AudioEffectSpectrumAnalyzer* bus_analyzer() {
  engine::AudioServer* audio = engine::AudioServer::get_singleton();
  if (!audio) return nullptr;
  const int bus = audio->get_bus_index(GZivazid::BUS);
  if (bus < 0 || audio->get_bus_effect_count(bus) < 1) return nullptr;
  return dynamic_cast<const engine::AudioEffectSpectrumAnalyzer*>(
      audio->get_bus_effect(bus, 0).get());
}

}  // namespace

bool ZivazidSpectrumMaterial::draw_rect(engine::Canvas& canvas, const engine::Rect2& rect,
                                        engine::Color modulate) {
  // Without bands there is nothing to draw, and the slot width below would divide by zero.
  if (bands < 1) return true;
  const float slot = rect.size.x / float(bands);
  // The gap is at most a quarter of a slot, so narrow bars keep three quarters of their width.
  // With 32 bands, a width of 640 gives slots of 20, a gap of 4 and bars of 16, while a width of
  // 320 gives slots of 10, a gap of 2.5 and bars of 7.5.
  const float gap = std::min(4.0f, slot * 0.25f);
  char name[16];
  for (int i = 0; i < bands; ++i) {
    std::snprintf(name, sizeof(name), "hz%d", i);
    const float v = std::clamp(float(get_float(name)), 0.0f, 1.0f);
    // A silent band still shows a bar 2 high, so the row of bars stays visible at rest.
    const float h = std::max(2.0f, v * rect.size.y);
    canvas.draw_rect(
        {{rect.position.x + float(i) * slot + gap / 2, rect.position.y + rect.size.y - h},
         {slot - gap, h}},
        modulate);
  }
  return true;
}

ZivazidSpectrumRect::ZivazidSpectrumRect(std::string name) : Control(std::move(name)) {
  set_material(engine::make_ref<ZivazidSpectrumMaterial>());
  // The bars are only a display, so touches pass through them.
  set_mouse_filter(kMouseFilterIgnore);
}

void ZivazidSpectrumRect::_draw(engine::Canvas& canvas) {
  if (const auto& m = get_material()) {
    // Remembers which parameters this drawing shows. refresh() compares against it, so a frame
    // with unchanged bands costs no redraw.
    _drawn_version = m->get_version();
    m->draw_rect(canvas, {{0, 0}, get_size()}, engine::colors::kWhite);
  }
}

void ZivazidSpectrumRect::refresh() {
  if (const auto& m = get_material(); m && m->get_version() != _drawn_version) queue_redraw();
}

GZivazidPage::GZivazidPage() : ScoreGamePage("GZivazidPage", PATH) {
  game_info = find_game_info(GAME_NAME);
  _game = add_new_child<GZivazid>();
  _game->game_info = game_info;
  // The game follows the tree's pause, whatever the page around it does.
  _game->set_process_mode(engine::ProcessMode::kPausable);
  game = _game;
  // As first child the game lies behind the header, the labels and the bars added here.
  move_child(_game, 0);

  // The score panel sits below the header and the progress bar.
  _info_bar->set_offset(engine::kSideTop, kInfoTop);
  _info_bar->set_offset(engine::kSideBottom, kInfoTop + 56);

  auto* header = add_new_child<engine::HBoxContainer>("Header");
  header->set_anchors_and_offsets_preset(LayoutPreset::kTopWide);
  header->set_offset(engine::kSideLeft, kSide);
  header->set_offset(engine::kSideRight, -kSide);
  header->set_offset(engine::kSideTop, kHeaderTop);
  header->set_offset(engine::kSideBottom, kHeaderTop + kCoverSize);
  header->set_separation(16);
  header->set_mouse_filter(engine::Control::kMouseFilterIgnore);
  _cover = header->add_new_child<engine::TextureRect>("Cover");
  _cover->set_custom_minimum_size({kCoverSize, kCoverSize});
  // The cover keeps its 72 by 72 box whatever the picture's own size, and the picture is fitted
  // into it with its proportions kept.
  _cover->set_ignore_texture_size(true);
  _cover->set_stretch_mode(engine::StretchMode::kKeepAspectCentered);
  auto* texts = header->add_new_child<engine::VBoxContainer>("Texts");
  texts->set_h_size_flags(engine::kSizeExpandFill);
  texts->set_alignment(engine::BoxAlignment::kCenter);
  texts->set_separation(0);
  _title_label = _add_info_label(texts, "TitleLabel", "", gui_style::TEXT_FONT_SIZE);
  _difficulty_label = _add_info_label(texts, "DifficultyLabel", "", gui_style::CAPTION_FONT_SIZE);

  _progress_bar = add_new_child<engine::ProgressBar>("ProgressBar");
  _progress_bar->set_anchors_and_offsets_preset(LayoutPreset::kTopWide);
  _progress_bar->set_offset(engine::kSideLeft, kSide);
  _progress_bar->set_offset(engine::kSideRight, -kSide);
  _progress_bar->set_offset(engine::kSideTop, kProgressTop);
  _progress_bar->set_offset(engine::kSideBottom, kProgressTop + kProgressHeight);
  _progress_bar->set_show_percentage(false);
  _progress_bar->set_mouse_filter(engine::Control::kMouseFilterIgnore);
  _progress_bar->set_max(1);
  _progress_bar->set_value(0);
  // White styles, so the bar shows exactly its tint, which the spectrum takes.
  auto fill = engine::make_ref<engine::StyleBoxFlat>();
  fill->set_bg_color(engine::colors::kWhite);
  fill->set_corner_radius_all(kProgressHeight / 2);
  _progress_bar->add_theme_stylebox_override("fill", fill);
  auto track = engine::make_ref<engine::StyleBoxFlat>();
  track->set_bg_color(engine::Color(1, 1, 1, 0.15f));
  track->set_corner_radius_all(kProgressHeight / 2);
  _progress_bar->add_theme_stylebox_override("background", track);

  _combo_label = add_new_child<engine::Label>("ComboLabel");
  gui_style::place_top_centre(_combo_label, -150, kComboTop, 300, kComboHeight);
  _combo_label->set_horizontal_alignment(engine::HorizontalAlignment::kCenter);
  _combo_label->set_vertical_alignment(engine::VerticalAlignment::kCenter);
  _combo_label->add_theme_font_size_override("font_size", gui_style::TITLE_FONT_SIZE);
  // The pivot is the middle of the 300 by 64 label, so the scaling in _show_combo grows the text
  // from its centre and not from a corner.
  _combo_label->set_pivot_offset({150, kComboHeight / 2});

  _countdown_label = add_new_child<engine::Label>("CountdownLabel");
  _countdown_label->set_anchors_and_offsets_preset(LayoutPreset::kFullRect);
  _countdown_label->set_horizontal_alignment(engine::HorizontalAlignment::kCenter);
  _countdown_label->set_vertical_alignment(engine::VerticalAlignment::kCenter);
  _countdown_label->add_theme_font_size_override("font_size", 160);
  // This label fills the page, so it must let the mouse through or it would cover the cube's cells
  // while it shows.
  _countdown_label->set_mouse_filter(engine::Control::kMouseFilterIgnore);
  _countdown_label->hide();

  _spectrum_rect = add_new_child<ZivazidSpectrumRect>();
  _spectrum_rect->set_anchors_and_offsets_preset(LayoutPreset::kBottomWide);
  _spectrum_rect->set_offset(engine::kSideLeft, kSide);
  _spectrum_rect->set_offset(engine::kSideRight, -kSide);
  // Offsets count from the bottom edge here: -160 to -40 gives a strip 120 high that ends 40 above
  // the edge.
  _spectrum_rect->set_offset(engine::kSideTop, -kSpectrumBottom - kSpectrumHeight);
  _spectrum_rect->set_offset(engine::kSideBottom, -kSpectrumBottom);

  _zivazid_config_overlay = add_new_child<ZivazidConfigOverlay>();
  _zivazid_config_overlay->game_info = game_info;
  // The base reaches the panel through its own pointer, while the typed one gives this page the
  // members of the derived class. Both point to the same child, as with the end overlay below.
  _config_overlay = _zivazid_config_overlay;
  _zivazid_endgame_overlay = add_new_child<ZivazidEndGameOverlay>();
  _endgame_overlay = _zivazid_endgame_overlay;
  spectrum.configure();
}

GZivazidPage::~GZivazidPage() {
  cancel_tasks();
}

// The base's set-up comes first. If the page does not count as set up afterwards, no signal is
// connected and _resize_connection stays 0, which _exit_tree takes as nothing to disconnect.
void GZivazidPage::_ready() {
  ScoreGamePage::_ready();
  if (!is_set_up()) return;
  _game->counting_down.connect(this, [this](double s) { _on_counting_down(s); });
  _game->combo_updated.connect(this, [this](int64_t c) { _show_combo(c); });
  _game->score_updated.connect(this, [this](int64_t s) { show_score(double(s)); });
  _game->highscore_updated.connect(
      this, [this](int64_t s) { show_highscore(double(std::max<int64_t>(0, s))); });
  if (engine::Viewport* vp = engine::Viewport::of(get_tree()))
    _resize_connection = vp->size_changed.connect(this, [this] { _place_cube(); });
  // The size signal reports only later changes, so the first placing is done by hand.
  _place_cube();
  spectrum.configure();
}

// The viewport can outlive the page, so its connection is dropped here, before the base's own exit
// work. Setting the id back to 0 keeps a second exit from disconnecting again.
void GZivazidPage::_exit_tree() {
  if (engine::Viewport* vp = engine::Viewport::of(get_tree()); vp && _resize_connection)
    vp->size_changed.disconnect(_resize_connection);
  _resize_connection = 0;
  ScoreGamePage::_exit_tree();
}

// Centres the cube across the visible width at 0.54 of the height, which is 540 for a height of
// 1000. It is only ever shrunk: the scale is what fits 0.9 of its diameter between the side
// margins, capped at 1. Without a viewport the design size stands in.
void GZivazidPage::_place_cube() {
  const engine::Viewport* vp = engine::Viewport::of(get_tree());
  const Vector2 size = vp ? vp->get_visible_size() : engine::Viewport::kDesignSize;
  const float scale = std::min(1.0f, (size.x - 2 * kSide) / (2 * ZivazidCube::kRadius * 0.9f));
  _game->_cube->set_position({size.x / 2, size.y * kCubeCentreY});
  _game->_cube->set_scale({scale, scale});
}

void GZivazidPage::_process(double) {
  update_frame();
}

void GZivazidPage::update_frame() {
  const double playhead = _game->playhead();
  if (_progress_bar->get_value() != playhead) _progress_bar->set_value(playhead);
  // The bar's tint is the single source of the colour, so a palette change reaches the spectrum in
  // the next frame without a call of its own.
  const engine::Color tint = _progress_bar->get_self_modulate();
  if (_spectrum_rect->get_self_modulate() != tint) _spectrum_rect->set_self_modulate(tint);
  // The parameters must be updated before refresh(), which redraws only if the material's version
  // has moved since the last drawing.
  spectrum.update(bus_analyzer(), _spectrum_rect->get_material().get());
  _spectrum_rect->refresh();
}

engine::Task<> GZivazidPage::_on_starting(Dictionary data) {
  // The countdown begins while the panel slides out.
  ScoreGamePage::_on_starting(data).detach();
  // A missing or differently typed song gives null, which leaves the cover and title empty instead
  // of showing those of the last round.
  auto song = std::dynamic_pointer_cast<ZivazidSong>(data.get("song").as_object());
  engine::Ref<MusicInfo> info = song ? song->music_info : nullptr;
  _cover->set_texture(info ? zivazid_cover(info->cover, int(kCoverSize)) : nullptr);
  _title_label->set_text(info ? info->title : std::string());
  auto difficulty = std::dynamic_pointer_cast<Difficulty>(data.get("difficulty").as_object());
  _difficulty_label->set_text(difficulty ? difficulty->name : std::string());
  _show_combo(0);
  // The song's length is the bar's maximum, so update_frame can set the playhead as it is. The
  // floor of 0.001 keeps the range above zero for an empty stream, and without a stream the range
  // is 0 to 1.
  _progress_bar->set_max(info && info->stream ? std::max(0.001, info->stream->get_length()) : 1.0);
  _progress_bar->set_value(0);
  co_return;
}

// Turns the remaining time into whole numbers by rounding up: 2.3 shows 3, 0.4 shows 1, and 0 ends
// the countdown. The score panel is hidden while a number shows and comes back at the end.
void GZivazidPage::_on_counting_down(double seconds) {
  const int64_t n = int64_t(std::ceil(seconds));
  // The time may be reported many times within one number, and this lets the sound, the vibration
  // and the text change happen once for each.
  if (n == _last_count) return;
  _last_count = n;
  if (n > 0) {
    if (SfxManager* sfx = SfxManager::instance()) sfx->play("pop");
    if (VibrationManager* v = VibrationManager::instance()) v->vibrate(VibrationStrength::LIGHT);
    _info_bar->hide();
    _countdown_label->set_text(std::to_string(n));
    _countdown_label->show();
  } else {
    _countdown_label->hide();
    _info_bar->show();
  }
}

void GZivazidPage::_show_combo(int64_t combo) {
  // A quick run of hits can arrive before the last pop has ended. The old tween is stopped first,
  // or two would set the label's scale at once.
  if (_combo_tween) _combo_tween->kill();
  _combo_tween.reset();
  if (combo == 0) {
    _combo_label->set_text("");
    return;
  }
  _combo_label->set_text(engine::format("x%d", combo));
  // The label starts at nothing and overshoots full size a little before settling, through the
  // back transition with ease out.
  _combo_label->set_scale({0, 0});
  _combo_tween = _combo_label->create_tween();
  _combo_tween
      ->tween_property(_combo_label, &engine::CanvasItem::get_scale, &engine::CanvasItem::set_scale,
                       Vector2{1, 1}, TweenManager::scaled(_tween_time))
      .set_trans(engine::Transition::kBack)
      .set_ease(engine::EaseType::kOut);
}

void GZivazidPage::_unhandled_input(engine::InputEvent& event) {
  const auto* key = event.as<engine::InputEventKey>();
  if (!key || !key->pressed) return;
  // Keys count only while a round is running, so they do nothing in the overlays. An event is
  // marked handled only if the game took the key, which leaves the others to the rest of the
  // program.
  if (_game->state() != State::STARTED) return;
  if (_game->handle_key(key->keycode)) event.set_handled();
}

void GZivazidPage::apply_palette(const engine::Ref<Palette>& palette) {
  ScoreGamePage::apply_palette(palette);
  if (!palette) return;
  _title_label->add_theme_color_override("font_color", palette->text_color);
  _difficulty_label->add_theme_color_override(
      "font_color", Palette::modulate_against(palette->text_color, 0.35f));
  _combo_label->add_theme_color_override("font_color", palette->color_3);
  _countdown_label->add_theme_color_override("font_color", palette->color_2);
  // update_frame reads this colour back for the spectrum, which is why the spectrum is not
  // coloured here.
  _progress_bar->set_self_modulate(palette->color_1);
}

}  // namespace app
