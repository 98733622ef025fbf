#pragma once
// The value form of a Zuma game: the score, the map, the colours and the mode, and for each
// segment that holds balls (front first) its front ball's progress ratio and its colours.
#include <cstdint>
#include <vector>

#include "engine/core/object.h"

namespace app {

class ZumaSnapshot : public engine::RefCounted {
 public:
  int64_t score = 0;
  int64_t map_id = 0;
  int64_t color_count = 4;
  bool endless_mode = false;
  int64_t speed_option = 0;
  std::vector<double> snake_head_positions;
  std::vector<std::vector<int>> snake_body_colors;

  bool same_as(const ZumaSnapshot& o) const {
    return score == o.score && map_id == o.map_id && color_count == o.color_count &&
           endless_mode == o.endless_mode && speed_option == o.speed_option &&
           snake_head_positions == o.snake_head_positions &&
           snake_body_colors == o.snake_body_colors;
  }
};

}  // namespace app
