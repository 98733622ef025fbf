#pragma once
// A Klotski game in progress: the mode's value (0 normal, 2 challenge), the picture's file name
// (empty for numbers), the score (seconds or slides) and the tile index of every cell, -1 on the
// gap. Never changed once made.
#include <string>

#include "engine/core/object.h"
#include "game/g_klotski/klotski_rules.h"

namespace app {

class KlotskiSnapshot : public engine::RefCounted {
 public:
  KlotskiSnapshot() = default;
  KlotskiSnapshot(int mode, std::string texture_id, double score, KlotskiRules::Rows tiles)
      : mode(mode), texture_id(std::move(texture_id)), score(score), tiles(std::move(tiles)) {}

  bool same_as(const KlotskiSnapshot& o) const {
    return mode == o.mode && texture_id == o.texture_id && score == o.score && tiles == o.tiles;
  }

  int mode = 0;
  std::string texture_id;
  double score = 0;
  KlotskiRules::Rows tiles;
};

}  // namespace app
