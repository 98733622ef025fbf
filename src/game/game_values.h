#pragma once
// Fixed numbers shared by the games: player bits, results, grid cells, die faces, layers.
#include <array>

namespace app {

namespace Player {
constexpr int NONE = 0;
constexpr int P1 = 1;
constexpr int P2 = 2;
constexpr int P3 = 4;
constexpr int P4 = 8;
constexpr std::array<int, 4> values{P1, P2, P3, P4};
}  // namespace Player

enum class GameResult { WON = 0, LOST = 1, TIED = 2 };

struct Cell {
  int row = 0;
  int col = 0;
  bool operator==(const Cell&) const = default;
};

namespace DiceValue {
constexpr int NONE = 0;
constexpr int V1 = 1;
constexpr int V2 = 2;
constexpr int V3 = 4;
constexpr int V4 = 8;
constexpr int V5 = 16;
constexpr int V6 = 32;
}  // namespace DiceValue

// Drawing layers of the full-screen layers, bottom to top.
namespace Layers {
constexpr int IN_GAME = 1;
constexpr int CONFIG = 2;
constexpr int END_GAME = 3;
constexpr int PAUSE = 4;
constexpr int GAME_INFO = 5;
constexpr int GAME_MENU = 6;
constexpr int OUT_OF_TICKET = 7;
constexpr int SCENE_TRANSITION = 10;
constexpr int RIBBON = 126;
constexpr int LOADING = 127;
constexpr int TOAST = 128;
}  // namespace Layers

}  // namespace app
