#pragma once
// saves/g_sliding_puzzle.sav: six lines, the score, the countdown (shortest decimal that reads back
// exactly), the enemy's number less one, its element, its hit points (may be negative), and the
// 30 field elements comma-separated. Anything else reads as no saved game, and last_error() says
// why; a countdown is held to 0..max and hit points are capped at the enemy's maximum.
#include <cstdint>
#include <string>

#include "global/services/save_game_serializer.h"

namespace app {

class SpSnapshot;

class SpSerializer : public SaveGameSerializer {
 public:
  static constexpr int64_t MAX_ENEMY_NUM = 1000000;
  static constexpr double MAX_COUNTDOWN = 30;

  void serialize(engine::FileAccess& file, const engine::Variant& data) override;
  // An SpSnapshot, or null.
  engine::Ref<engine::RefCounted> deserialize(engine::FileAccess& file) override;

  static std::string to_text(const SpSnapshot& snapshot);
};

}  // namespace app
