#pragma once
// Scenarios: a text file of steps that drives the real app through its own input paths and
// checks what a person would see. One step per line; '#' starts a comment line.
//
//   tap Menu/StartButton
//   wait 0.5
//   expect-text Menu/Title ":WELCOME"
//   tap **/PlayButton        (the shallowest node of that name below the scene)
//   drag-node **/Card **/Pile 0.3
//   hold 360 640 1.5
//   monkey 7 300             (seeded random input that stays on the current page)
//   expect-quit 2            (the app quits within 2 s)
//
// Steps live in a registry that later code extends (pages add open/back/expect-scene...).
// Arguments are words; a step may take the rest of the line as its last argument, with
// surrounding double quotes removed.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/scene_tree.h"
#include "engine/core/task.h"

namespace engine {
class InputInjector;
}

namespace engine::testing {

struct ScenarioStep {
  std::string name;
  std::vector<std::string> args;
  int line = 0;
  std::string text;  // the whole line, for messages
};

// What the steps act on. The app driver fills it.
struct ScenarioContext {
  SceneTree* tree = nullptr;
  std::string file;
  // Saves the current frame as a PNG; false when there is no renderer.
  std::function<bool(const std::string& path)> screenshot;
  // Set by a failing step: what it saw.
  std::string failure;
  bool quit = false;
  LogCapture log;

  // Where the run is: the first step not yet started (line 0 once every step started) and
  // whether the runner is still inside its steps, so a quit of the app part-way is caught.
  bool running = false;
  int next_line = 0;
  std::string next_text;

  Node* scene() const { return tree ? tree->get_current_scene() : nullptr; }
  // A node by a path of names from the current scene ("" or "." is the scene itself). A path
  // that begins with "**/" starts at the shallowest node below the scene with the next name
  // (breadth-first); several of that name at that depth are ambiguous.
  struct Lookup {
    Node* node = nullptr;
    std::string why;  // why there is no node: what the path met instead
    bool ambiguous = false;
  };
  Lookup lookup(const std::string& path) const;
  Node* find(const std::string& path) const { return lookup(path).node; }
  bool fail(std::string what) {
    failure = std::move(what);
    return false;
  }
};

// Seeded random input confined to the current scene, for scenarios and page tests: taps, drags
// and keys, never a back request nor a press inside a rect the exit providers name (a page's
// home button); it stops where the scene changes or the app quits. A crash on the way prints
// the seed and the event number.
struct SceneMonkeyResult {
  int sent = 0;
  // Empty when every event was sent on the scene it started on.
  std::string failure;
};
Task<SceneMonkeyResult> run_scene_monkey(SceneTree& tree, InputInjector& injector, uint64_t seed,
                                         int events);

class ScenarioRunner {
 public:
  // Returns whether the step passed; on failure it calls ctx.fail(...).
  using Handler = std::function<Task<bool>(ScenarioContext& ctx, const ScenarioStep& step)>;
  struct StepSpec {
    int min_args = 0;
    int max_args = 0;
    bool rest_of_line = false;  // the last argument takes the rest of the line
    Handler handler;
  };

  static void register_step(const std::string& name, StepSpec spec);
  static bool has_step(const std::string& name);
  // The registered step, or null.
  static const StepSpec* find_step(const std::string& name);
  // Screen rectangle (design units) of a node, for taps by name; providers are asked in turn.
  static void add_rect_provider(std::function<std::optional<Rect2>(Node*)> provider);
  static std::optional<Rect2> rect_of(Node* node);
  // Text a node shows (labels, buttons), for expect-text.
  static void add_text_provider(std::function<std::optional<std::string>(Node*)> provider);
  static std::optional<std::string> text_of(Node* node);
  // Whether a node is visible on screen, for expect-visible / expect-hidden.
  static void add_visibility_provider(std::function<std::optional<bool>(Node*)> provider);
  static std::optional<bool> visible_of(Node* node);
  // Rects (design units) whose press leaves the scene (a page's home or back button), kept
  // clear of by the monkey step.
  static void add_exit_rect_provider(std::function<std::vector<Rect2>(Node* scene)> provider);
  static std::vector<Rect2> exit_rects_of(Node* scene);

  // Parses the text; false (with `error`) on an unknown step or wrong argument count.
  bool parse(const std::string& text, std::string* error);
  bool load(const std::string& path, std::string* error);
  const std::vector<ScenarioStep>& steps() const { return _steps; }

  // Runs every step in order; 0 when all held, 1 at the first failure (printed with its line).
  // An app that quits while steps remain fails, naming the first step not run.
  Task<int> run(ScenarioContext& ctx);
  // For the app once its loop ended: 1, printed with the first step not run, when it quit
  // while a run was still inside its steps; else `code`.
  static int after_app_quit(const ScenarioContext& ctx, int code);

 private:
  std::vector<ScenarioStep> _steps;
};

// Registers the built-in steps (idempotent).
void register_builtin_scenario_steps();

// Splits a line into words; a double-quoted word may hold spaces (and \" for a quote).
std::vector<std::string> split_scenario_words(const std::string& text);

}  // namespace engine::testing
