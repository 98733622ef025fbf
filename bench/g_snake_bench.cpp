// Snake: one step of a 400-unit snake on a nearly full board (59 free cells) with a fruit drawn
// among the free cells, as the rules alone and as the Snake node with its 400 unit sprites. The
// snake follows a closed path over 16 of the 17 columns, so it steps forever without crashing.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "engine/testing/headless_tree.h"
#include "game/g_snake/snake.h"
#include "game/g_snake/snake_board.h"
#include "game/g_snake/snake_rules.h"

namespace app {
namespace {

using Cell = SnakeRules::Cell;
using engine::Direction;

constexpr int kLength = 400;

// The top row left to right, then columns 7 to -8 in turn down and up below it.
std::vector<Cell> closed_path() {
  std::vector<Cell> path;
  for (int x = -SnakeRules::BOUND_X; x < SnakeRules::BOUND_X; ++x)
    path.push_back({x, -SnakeRules::BOUND_Y});
  bool down = true;
  for (int x = SnakeRules::BOUND_X - 1; x >= -SnakeRules::BOUND_X; --x, down = !down)
    for (int i = 0; i < SnakeRules::ROW_COUNT - 1; ++i)
      path.push_back({x, down ? -SnakeRules::BOUND_Y + 1 + i : SnakeRules::BOUND_Y - i});
  return path;
}

struct Walk {
  std::vector<Cell> path = closed_path();
  std::vector<Direction> next;  // by cell index: the way on along the path
  size_t head = size_t(kLength - 1);

  Walk() {
    next.assign(SnakeRules::CELL_COUNT, Direction::NONE);
    for (size_t i = 0; i < path.size(); ++i) {
      const Cell d = path[(i + 1) % path.size()] - path[i];
      next[size_t(SnakeRules::index_of(path[i]))] = engine::direction_from_vector(d);
    }
  }
  // Head first.
  std::vector<Cell> body() const {
    std::vector<Cell> cells;
    for (int i = 0; i < kLength; ++i)
      cells.push_back(path[(head + path.size() - size_t(i)) % path.size()]);
    return cells;
  }
  Direction way(Cell head_cell) const { return next[size_t(SnakeRules::index_of(head_cell))]; }
};

template <typename Step>
AdvanceOutcome follow(const Walk& walk, Cell head, Direction facing, Step&& step) {
  const Direction d = walk.way(head);
  return step(d == facing ? Direction::NONE : d);
}

void BM_SnakeRulesStepWithFruitDraw(benchmark::State& state) {
  Walk walk;
  SnakeRules rules;
  if (!rules.assign(walk.body())) {
    state.SkipWithError("the path is not a body");
    return;
  }
  engine::Random random(9);
  for (auto _ : state) {
    const AdvanceOutcome o =
        follow(walk, rules.head().cell, rules.head().facing, [&](Direction turn) {
          return turn == Direction::NONE ? rules.advance() : rules.rotate(turn);
        });
    if (o != AdvanceOutcome::SUCCESS) {
      state.SkipWithError("the snake left its path");
      break;
    }
    benchmark::DoNotOptimize(rules.place_fruit(random));
    // Eaten it would lengthen the snake: the fruit goes back to the column the path leaves out.
    rules.set_fruit({SnakeRules::BOUND_X, 0});
  }
  state.counters["free"] = rules.free_count();
}
BENCHMARK(BM_SnakeRulesStepWithFruitDraw);

// The same on the nodes: the units move and change pictures, the board places its fruit sprite.
void BM_SnakeNodeStepWithFruitDraw(benchmark::State& state) {
  Walk walk;
  engine::testing::HeadlessTree ht;
  auto* board = ht.root()->add_new_child<SnakeBoard>();
  auto* snake = board->add_new_child<Snake>();
  board->snake = snake;
  engine::Random random(9);
  board->set_random(&random);
  if (!snake->assign(walk.body())) {
    state.SkipWithError("the path is not a body");
    return;
  }
  ht.advance_frames(2);
  for (auto _ : state) {
    const Cell head = snake->rules().head().cell;
    const Direction d = walk.way(head);
    const AdvanceOutcome o =
        d == snake->rules().head().facing ? snake->advance() : snake->rotate(d);
    if (o != AdvanceOutcome::SUCCESS) {
      state.SkipWithError("the snake left its path");
      break;
    }
    board->generate_fruit();
    snake->rules().set_fruit({SnakeRules::BOUND_X, 0});
  }
  state.counters["units"] = snake->unit_count();
}
BENCHMARK(BM_SnakeNodeStepWithFruitDraw);

}  // namespace
}  // namespace app
