/*
 * Gives scenarios a step that sends its argument to the scene tree's input dispatcher as text.
 */
#include "client/pages/home/home_scenario_steps.h"

#include <string>

#include "engine/input/input_dispatcher.h"
#include "engine/testing/scenario_runner.h"

namespace app {

namespace {

using engine::Task;
using engine::testing::ScenarioContext;
using engine::testing::ScenarioRunner;
using engine::testing::ScenarioStep;

Task<bool> type_step(ScenarioContext& ctx, const ScenarioStep& step) {
  engine::SceneTree* tree = ctx.tree;
  engine::InputDispatcher* dispatcher = tree ? engine::InputDispatcher::of(tree) : nullptr;
  // A missing tree and a missing dispatcher both end here, as one failure.
  if (!dispatcher) co_return ctx.fail("no input to type with");
  dispatcher->text(step.args[0]);
  // Gives the tree two frames after the text is sent before the scenario moves on.
  co_await tree->process_frame;
  co_await tree->process_frame;
  co_return true;
}

}  // namespace

void register_home_scenario_steps() {
  if (ScenarioRunner::has_step("type")) return;
  ScenarioRunner::register_step("type", {1, 1, true, type_step});
}

}  // namespace app
