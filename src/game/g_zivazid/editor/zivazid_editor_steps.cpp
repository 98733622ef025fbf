/*
 * Registers a step that polls the chart editor once a frame until its dialog has closed. It fails
 * when the current scene is not the editor or when ten seconds of real time run out.
 */
#include "game/g_zivazid/editor/zivazid_editor_steps.h"

#include <chrono>
#include <thread>

#include "engine/testing/scenario_runner.h"
#include "game/g_zivazid/editor/zivazid_editor.h"

namespace app {

void register_zivazid_editor_scenario_steps() {
  using engine::testing::ScenarioContext;
  using engine::testing::ScenarioStep;
  engine::testing::ScenarioRunner::register_step(
      "wait-dialog",
      {0, 0, false, [](ScenarioContext& ctx, const ScenarioStep&) -> engine::Task<bool> {
         // The dialog program runs on a thread in real time while the virtual clock races on.
         const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
         for (;;) {
           // Looked up anew on each pass, since the scene may change during the awaited frame and
           // a kept pointer could dangle.
           auto* editor = dynamic_cast<ZivazidEditor*>(ctx.tree->get_current_scene());
           if (!editor) co_return ctx.fail("the chart editor is not open");
           if (!editor->is_dialog_open()) break;
           if (std::chrono::steady_clock::now() > deadline) co_return ctx.fail("no answer");
           // Gives the dialog's thread real time between virtual frames.
           std::this_thread::sleep_for(std::chrono::milliseconds(2));
           co_await ctx.tree->process_frame;
         }
         co_await ctx.tree->process_frame;
         co_return true;
       }});
}

}  // namespace app
