/*
 * Gives scenario scripts four commands that drive and check page changes, and tells the runner
 * where the buttons that leave a page lie. Each step is a coroutine that hands frames back to the
 * tree while it waits, and ends either with true or with the result of ctx.fail, whose message
 * says what was found instead. The steps that compare the current page's path first wait for a
 * running page change to end, because the current scene can still be replaced until then.
 */
#include "client/pages/page_scenario_steps.h"

#include <string>
#include <vector>

#include "client/pages/templates/app_page.h"
#include "client/pages/templates/game_page.h"
#include "client/pages/templates/page.h"
#include "client/pages/templates/scene_transition_overlay.h"
#include "engine/input/input_dispatcher.h"
#include "engine/input/input_injector.h"
#include "engine/testing/scenario_runner.h"
#include "engine/ui/label.h"
#include "global/gui/toast.h"
#include "global/services/toast_manager.h"

namespace app {

namespace {

using engine::Task;
using engine::testing::ScenarioContext;
using engine::testing::ScenarioRunner;
using engine::testing::ScenarioStep;

// Longer than any change of page; a scenario that waits this long has hung.
constexpr double kSettleLimit = 10.0;

// Waits until no change of page runs; false when it still runs after the limit.
Task<bool> settle(engine::SceneTree& tree) {
  const double until = tree.get_time() + kSettleLimit;
  // The state is tested before the time, so a change that ended during the last frame still counts
  // as settled. With no change running, the function returns without giving up a frame.
  while (Page::is_transitioning(&tree)) {
    if (tree.get_time() > until) co_return false;
    co_await tree.process_frame;
  }
  co_return true;
}

// Null when the current scene is missing or is not a Page, so callers have to test the result.
Page* current_page(const ScenarioContext& ctx) {
  return dynamic_cast<Page*>(ctx.scene());
}

Task<bool> open_step(ScenarioContext& ctx, const ScenarioStep& s) {
  engine::SceneTree& tree = *ctx.tree;
  if (!co_await settle(tree)) co_return ctx.fail("a change of page never ended");
  const std::string want = Page::normalize_path(s.args[0]);
  Page* from = current_page(ctx);
  // The page being left chooses the overlay that covers the change; a scene that is not a page has
  // no say, and the default overlay is used.
  const std::string curtain = from ? from->transition_scene : SceneTransitionOverlay::PATH;
  if (!Page::change_page(tree, want, curtain)) co_return ctx.fail("no page at " + want);
  if (!co_await settle(tree)) co_return ctx.fail("the change of page never ended");
  co_await tree.process_frame;
  // Looked up again after the waits, since `from` belongs to the scene before the change and must
  // not be used any more.
  Page* now = current_page(ctx);
  if (!now || now->path != want)
    co_return ctx.fail("the current page is " + (now ? now->path : std::string("no page")));
  co_return true;
}

// Passes after two frames whether or not the request changed the page. An expect-scene after it
// waits for the change under way and checks where it led.
Task<bool> back_step(ScenarioContext& ctx, const ScenarioStep&) {
  engine::InputDispatcher* input = engine::InputDispatcher::of(ctx.tree);
  if (!input) co_return ctx.fail("no input dispatcher");
  engine::InputInjector(*input).back();
  co_await ctx.tree->process_frame;
  co_await ctx.tree->process_frame;
  co_return true;
}

Task<bool> expect_scene_step(ScenarioContext& ctx, const ScenarioStep& s) {
  if (!co_await settle(*ctx.tree)) co_return ctx.fail("a change of page never ended");
  const std::string want = Page::normalize_path(s.args[0]);
  Page* page = current_page(ctx);
  if (!page) co_return ctx.fail("the current scene is not a page");
  if (page->path != want) co_return ctx.fail("the current page is " + page->path);
  co_return true;
}

// Looks once and does not wait, so the toast has to be up when the step runs.
Task<bool> expect_toast_step(ScenarioContext& ctx, const ScenarioStep& s) {
  const std::string want = engine::displayed_text(s.args[0]);
  ToastManager* toasts = ToastManager::instance();
  if (!toasts) co_return ctx.fail("there is no ToastManager");
  std::string seen;
  for (const auto& child : toasts->children()) {
    auto* toast = dynamic_cast<Toast*>(child.get());
    // A toast queued for deletion stays among the children until it is freed, and must not count
    // as shown.
    if (!toast || toast->is_queued_for_deletion() || !toast->_label) continue;
    const std::string& text = toast->_label->get_displayed_text();
    if (text == want) co_return true;
    seen += seen.empty() ? "\"" + text + "\"" : ", \"" + text + "\"";
  }
  co_return ctx.fail("no toast shows \"" + want + "\"" +
                     (seen.empty() ? std::string(" (none on screen)") : "; on screen: " + seen));
}

}  // namespace

void register_page_scenario_steps() {
  // A second call would add the exit rectangle provider again.
  static bool done = false;
  if (done) return;
  done = true;
  ScenarioRunner::register_step("open", {1, 1, false, open_step});
  ScenarioRunner::register_step("back", {0, 0, false, back_step});
  ScenarioRunner::register_step("expect-scene", {1, 1, false, expect_scene_step});
  ScenarioRunner::register_step("expect-toast", {1, 1, true, expect_toast_step});
  // The buttons that leave a page, which the monkey step keeps off.
  ScenarioRunner::add_exit_rect_provider([](engine::Node* scene) {
    std::vector<engine::Rect2> rects;
    // A scene of neither kind leaves both slots null and gives an empty list.
    engine::Node* exits[2] = {nullptr, nullptr};
    if (auto* game = dynamic_cast<GamePage*>(scene)) exits[0] = game->_home_button;
    if (auto* app = dynamic_cast<AppPage*>(scene)) exits[1] = app->_back_button;
    for (engine::Node* n : exits)
      if (n)
        if (auto r = ScenarioRunner::rect_of(n)) rects.push_back(*r);
    return rects;
  });
}

}  // namespace app
