#pragma once
// The rhythm game's page, top to bottom: a header (cover, title, difficulty), the song's
// progress bar, the score panel (score and best), the combo label, the cube with the countdown
// label over it, and the spectrum of the "Zivazid" bus drawn as bars in the progress bar's
// tint. Keys Z X A S Q N M J K I W U press the cells (held-key repeats too).
#include <cstdint>

#include "client/pages/home/g_zivazid/zivazid_overlays.h"
#include "client/pages/templates/score_game_page.h"
#include "engine/render/material.h"
#include "engine/ui/label.h"
#include "engine/ui/progress_bar.h"
#include "engine/ui/texture_rect.h"
#include "engine/util/tween.h"
#include "game/g_zivazid/g_zivazid.h"
#include "game/g_zivazid/zivazid_spectrum.h"

namespace app {

// Draws one bar per "hz%d" parameter (0..1 of the height), bottom-aligned.
class ZivazidSpectrumMaterial : public engine::Material {
 public:
  int bands = 32;
  bool draw_rect(engine::Canvas& canvas, const engine::Rect2& rect,
                 engine::Color modulate) override;
};

class ZivazidSpectrumRect : public engine::Control {
 public:
  explicit ZivazidSpectrumRect(std::string name = "SpectrumRect");
  void _draw(engine::Canvas& canvas) override;
  // Redraws when the parameters changed since the last drawing.
  void refresh();

 private:
  uint64_t _drawn_version = ~uint64_t(0);
};

class GZivazidPage : public ScoreGamePage {
 public:
  static constexpr const char* PATH = "client/pages/home/g_zivazid/g_zivazid_page";
  static constexpr const char* GAME_NAME = "g_zivazid";

  GZivazidPage();
  ~GZivazidPage() override;

  // --- exported ---
  double _tween_time = 0.2;
  ZivazidSpectrum spectrum;

  // --- components ---
  GZivazid* _game = nullptr;
  engine::TextureRect* _cover = nullptr;
  engine::Label* _title_label = nullptr;
  engine::Label* _difficulty_label = nullptr;
  engine::ProgressBar* _progress_bar = nullptr;
  engine::Label* _countdown_label = nullptr;
  engine::Label* _combo_label = nullptr;
  ZivazidSpectrumRect* _spectrum_rect = nullptr;
  ZivazidConfigOverlay* _zivazid_config_overlay = nullptr;
  ZivazidEndGameOverlay* _zivazid_endgame_overlay = nullptr;

  // The frame's work: the progress bar, the tint and the spectrum.
  void update_frame();

  void _ready() override;
  void _exit_tree() override;
  void _process(double delta) override;
  void _unhandled_input(engine::InputEvent& event) override;
  void apply_palette(const engine::Ref<Palette>& palette) override;

 protected:
  engine::Task<> _on_starting(engine::Dictionary data) override;

 private:
  void _on_counting_down(double seconds);
  void _show_combo(int64_t combo);
  void _place_cube();

  int64_t _last_count = 0;
  engine::Ref<engine::Tween> _combo_tween;
  uint64_t _resize_connection = 0;
};

}  // namespace app
