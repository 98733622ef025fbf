#pragma once
// One Tic-tac-toe cell: a button carrying its mark, the cross or the circle in its seat's colour,
// which grows from the centre when placed; a cleared mark vanishes at once (the take-back still
// lasts anim_time).
#include <string>

#include "engine/core/task.h"
#include "engine/ui/base_button.h"
#include "engine/ui/texture_rect.h"
#include "engine/util/tween.h"
#include "game/game_values.h"

namespace app {

class T3Cell : public engine::BaseButton {
 public:
  static constexpr float SIZE = 200;
  static constexpr float MARK_INSET = 28;

  explicit T3Cell(int row = 0, int col = 0);
  ~T3Cell() override;

  // --- exported ---
  double anim_time = 0.12;

  int row = 0;
  int col = 0;
  int player = Player::NONE;

  // --- components ---
  engine::TextureRect* _texture_rect = nullptr;

  Cell cell() const { return {row, col}; }
  engine::Task<> set_player_async(int player);
  void reset();

 private:
  engine::Ref<engine::Tween> _tween;
};

}  // namespace app
