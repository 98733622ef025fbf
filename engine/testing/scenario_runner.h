#pragma once
// Scenarios: a text file of steps that drives the real app through its own input paths and
// checks what a person would see. One step per line; '#' starts a comment line.
//
//   tap Menu/StartButton
//   wait 0.5
//   expect-text Menu/Title ":WELCOME"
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

  Node* scene() const { return tree ? tree->get_current_scene() : nullptr; }
  // A node by a path of names from the current scene ("" or "." is the scene itself).
  Node* find(const std::string& path) const;
  bool fail(std::string what) {
    failure = std::move(what);
    return false;
  }
};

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

  // Parses the text; false (with `error`) on an unknown step or wrong argument count.
  bool parse(const std::string& text, std::string* error);
  bool load(const std::string& path, std::string* error);
  const std::vector<ScenarioStep>& steps() const { return _steps; }

  // Runs every step in order; 0 when all held, 1 at the first failure (printed with its line).
  Task<int> run(ScenarioContext& ctx);

 private:
  std::vector<ScenarioStep> _steps;
};

// Registers the built-in steps (idempotent).
void register_builtin_scenario_steps();

// Splits a line into words; a double-quoted word may hold spaces (and \" for a quote).
std::vector<std::string> split_scenario_words(const std::string& text);

}  // namespace engine::testing
