#pragma once
// Makes a solvable Arrow tiling of a grid. Each new piece's head takes a position whose ray to
// the edge crosses only cells already given to earlier pieces, so removing the pieces in the
// order they were made solves the tiling; the list is shuffled afterwards so that order is not
// shown. The tiling comes from the seed alone (our own generator and bounded draws, the same on
// every platform); the shuffle draws from the source the caller passes.
#include <array>
#include <cstdint>

#include "engine/util/random.h"
#include "game/g_arrow/arrow_puzzle.h"

namespace app {

class ArrowGenerator {
 public:
  using Cell = ArrowPuzzle::Cell;
  static constexpr int MAX_ATTEMPTS = 80;
  static constexpr int MAX_LENGTH = 5;
  // Up, down, left, right: the order every listing of the four follows.
  static constexpr std::array<Cell, 4> DIRECTIONS = {Cell{0, -1}, Cell{0, 1}, Cell{-1, 0},
                                                     Cell{1, 0}};

  struct Stats {
    int attempts = 0;
  };

  // A solvable tiling, or (logged) a puzzle of that size with no pieces. Without `shuffle` the
  // pieces stay in the order they were made.
  static ArrowPuzzle generate(int columns, int rows, uint64_t seed_value,
                              engine::Random* shuffle = nullptr, Stats* stats = nullptr);

  // A seed from a clock reading in seconds: its microseconds, never 0.
  static uint64_t clock_seed(double seconds);
};

}  // namespace app
