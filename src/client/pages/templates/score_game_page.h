#pragma once
// The page of a game counted in points against a best (the arcade games): a GamePage with the
// score and the best of this game in the info bar, shown as whole numbers.
#include <cstdint>
#include <string>

#include "client/pages/templates/game_page.h"
#include "engine/ui/box_container.h"
#include "engine/ui/label.h"

namespace app {

class ScoreGamePage : public GamePage {
 public:
  // The info bar's top; the pages of moving worlds keep theirs a little higher.
  static constexpr float INFO_TOP = 120;

  ScoreGamePage(std::string name, std::string scene_path, float info_top = INFO_TOP);

  // --- components ---
  engine::HBoxContainer* _info_bar = nullptr;
  engine::Label* _score_caption = nullptr;
  engine::Label* _score_label = nullptr;
  engine::Label* _highscore_caption = nullptr;
  engine::Label* _highscore_label = nullptr;

  void show_score(double score);
  void show_highscore(double highscore);

  void apply_palette(const engine::Ref<Palette>& palette) override;

 private:
  int64_t _shown_score = 0;  // what the label shows ("0" at first)
};

}  // namespace app
