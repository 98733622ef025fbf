#pragma once
// Work posted from any thread (workers, plugins, audio) to run on the main loop.
#include <functional>

namespace engine {

// Thread-safe. The callable runs on the main loop at the start of a later frame.
void post_to_main(std::function<void()> fn);
// Runs everything posted so far (called by the scene tree once per frame). Returns the count run.
int drain_main_queue();

}  // namespace engine
