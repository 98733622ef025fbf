#pragma once
// One saved Sliding Puzzle game: the score, the countdown, the current enemy (its number less
// one, element and hit points) and the field's elements in row-major order. Reinforced orbs, the
// time bank and the last drawn element are not kept.
#include <cstdint>

#include "engine/core/object.h"
#include "game/g_sliding_puzzle/sp_rules.h"

namespace app {

class SpSnapshot : public engine::RefCounted {
 public:
  bool same_as(const SpSnapshot& o) const {
    return score == o.score && countdown == o.countdown && enemy_num == o.enemy_num &&
           enemy_element == o.enemy_element && enemy_hp == o.enemy_hp && board == o.board;
  }
  // A countdown spent: the game ended and its reward was paid, so it is not offered again.
  bool finished() const { return countdown <= 0; }

  int64_t score = 0;
  double countdown = 0;
  int64_t enemy_num = 0;
  SpElement enemy_element = SpElement::FIRE;
  int64_t enemy_hp = 0;
  SpRules::Field board{};
};

}  // namespace app
