#pragma once
// The rules chosen for one Ludo game: which seats a person plays (the others are bots), the die
// values that release a piece and grant another roll, and the three rule switches. Stored as a
// small JSON object beside the saved game; a text that the configuration panel could not have
// produced (no person, no starting value, a value outside 1 to 6, a repeated or unknown seat)
// reads as nothing.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"

namespace app {

class LudoSettings : public engine::RefCounted {
 public:
  // Seats played by a person (Player bits); the other seats are bots.
  std::vector<int> human_players{1};
  std::vector<int> starting_dice_values{5, 6};
  bool can_jump = true;
  bool may_crash = true;
  bool has_safe_zones = true;

  bool is_human(int player) const;
  bool is_starting_value(int value) const;

  std::string to_json() const;
  // Null, with the reason in `error`, when the text is not settings the panel could make.
  static engine::Ref<LudoSettings> from_json(std::string_view text, std::string* error = nullptr);
};

}  // namespace app
