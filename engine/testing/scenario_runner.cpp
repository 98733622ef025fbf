/*
 * Runs parsed scenario steps one after another as a coroutine on the scene tree, and holds the
 * built-in steps themselves. A step's name leads through the registry to its handler, which finds
 * nodes with ScenarioContext::lookup, asks the provider lists where a node is or what it shows,
 * sends input through an injector and then waits some frames. A handler reports failure by
 * returning false with the reason in the context, and run prints it and stops. Registry and
 * provider lists are shared by all runners, so the built-ins must be registered before anything is
 * parsed or a monkey run starts.
 */
#include "engine/testing/scenario_runner.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/i18n/translation_server.h"
#include "engine/input/input_dispatcher.h"
#include "engine/input/input_injector.h"
#include "engine/io/file_access.h"
#include "engine/io/file_writer.h"
#include "engine/io/paths.h"
#include "engine/os/regex.h"
#include "engine/scene2d/canvas_item.h"
#include "engine/scene2d/canvas_layer.h"
#include "engine/scene2d/node_2d.h"
#include "engine/scene2d/viewport.h"
#include "engine/testing/monkey.h"
#include "engine/ui/button.h"
#include "engine/ui/control.h"
#include "engine/ui/label.h"

namespace engine::testing {

namespace {

// Built on first use, so a step may be registered from another source file's static initialiser
// whatever the order of those is.
std::map<std::string, ScenarioRunner::StepSpec>& registry() {
  static std::map<std::string, ScenarioRunner::StepSpec> r;
  return r;
}
// Each provider type gets a list of its own. The types differ only in what their function returns,
// so two providers with the same return type would share one list.
template <typename T>
std::vector<T>& providers() {
  static std::vector<T> v;
  return v;
}
using RectProvider = std::function<std::optional<Rect2>(Node*)>;
using TextProvider = std::function<std::optional<std::string>(Node*)>;
using VisibilityProvider = std::function<std::optional<bool>(Node*)>;
using ExitRectProvider = std::function<std::vector<Rect2>(Node*)>;

// The whole text must be a finite number: "1.5" passes, while "1.5s", the empty text, "nan" and
// "1e999" (which overflows to infinity) give nothing.
std::optional<double> to_number(const std::string& s) {
  char* end = nullptr;
  double v = std::strtod(s.c_str(), &end);
  if (s.empty() || *end != '\0' || !std::isfinite(v)) return std::nullopt;
  return v;
}

// Text as the user sees it: a ":KEY" is translated.
std::string shown(const std::string& text) {
  // A lone ":" has no key after it and stays as it is.
  if (text.size() > 1 && text[0] == ':') return tr(text);
  return text;
}

Task<> frames(SceneTree& tree, int n) {
  for (int i = 0; i < n; ++i) co_await tree.process_frame;
}

// The extra frame makes even a wait of 0 seconds give the tree one frame before the next step.
Task<> seconds(SceneTree& tree, double s) {
  if (s > 0) co_await tree.create_timer(s, true, false, true);
  co_await tree.process_frame;
}

// Makes one injector per dispatcher on first use and hands the same one to later steps. The map
// owns it through a unique_ptr, so the pointer a handler keeps while it waits does not move when
// another is added. On failure why is written without a null check.
InputInjector* injector_of(ScenarioContext& ctx, std::string* why) {
  static std::map<InputDispatcher*, std::unique_ptr<InputInjector>> injectors;
  InputDispatcher* d = InputDispatcher::of(ctx.tree);
  if (!d) {
    *why = "no input dispatcher";
    return nullptr;
  }
  auto& inj = injectors[d];
  if (!inj) inj = std::make_unique<InputInjector>(*d);
  return inj.get();
}

// Without a viewport this is the portrait design rect, 720 x 1280 from the origin.
Rect2 visible_rect(ScenarioContext& ctx) {
  if (Viewport* vp = Viewport::of(ctx.tree)) return vp->get_visible_rect();
  return Rect2({0, 0}, Viewport::kDesignSize);
}

// Reads a file of the user folder; the path is relative to user://.
std::optional<std::vector<std::string>> user_lines(const std::string& path) {
  // Refuses two dots anywhere in the path, even inside a name such as "a..b". The caller sees the
  // same empty result as for a file that cannot be read.
  if (path.find("..") != std::string::npos) return std::nullopt;
  // What the disk holds, not what is still queued for it.
  flush_file_writes();
  return read_lines("user://" + path);
}

// The node at a step's path, or null with the failure set to what the path met.
Node* node_at(ScenarioContext& ctx, const std::string& path) {
  auto found = ctx.lookup(path);
  if (!found.node) ctx.fail(found.why);
  return found.node;
}

// The centre of a node's rectangle on screen, or nothing with the failure set.
std::optional<Vector2> centre_of(ScenarioContext& ctx, const std::string& path) {
  Node* n = node_at(ctx, path);
  if (!n) return std::nullopt;
  auto rect = ScenarioRunner::rect_of(n);
  if (!rect) {
    ctx.fail(path + " has no place on screen");
    return std::nullopt;
  }
  // A Node2D has a rect of zero size, so its centre is its own origin; a Control gives the middle
  // of its area.
  return rect->get_center();
}

// A whole number argument, or nothing.
std::optional<int64_t> to_whole(const std::string& s) {
  auto v = to_number(s);
  // Below 9e15 a double still holds every whole number exactly (the limit is 2^53, about
  // 9.007e15), so the cast changes nothing. "1e3" passes as 1000 and "2.5" is refused.
  if (!v || *v != std::floor(*v) || std::abs(*v) > 9e15) return std::nullopt;
  return int64_t(*v);
}

}  // namespace

namespace {

// A node's path from the scene, for messages.
std::string path_below(const Node* scene, const Node* n) {
  // Climbs from the node and puts each name in front, stopping short of the scene: Play inside
  // Menu gives "Menu/Play". The scene itself leaves the text empty and is named in words.
  std::string p;
  for (const Node* x = n; x && x != scene; x = x->get_parent())
    p = p.empty() ? x->get_name() : x->get_name() + "/" + p;
  return p.empty() ? std::string("the scene") : p;
}

std::string child_names(const Node* n) {
  std::string out;
  int shown = 0;
  for (const auto& c : n->children()) {
    // The counter is 10 when the eleventh child comes up, so ten names are listed and the dots
    // stand for the others.
    if (shown++ == 10) {
      out += ", ...";
      break;
    }
    out += (out.empty() ? "" : ", ") + c->get_name();
  }
  return out.empty() ? std::string("none") : out;
}

}  // namespace

ScenarioContext::Lookup ScenarioContext::lookup(const std::string& path) const {
  Lookup out;
  Node* s = scene();
  if (!s) {
    out.why = "there is no current scene";
    return out;
  }
  if (path.empty() || path == ".") {
    out.node = s;
    return out;
  }
  Node* cur = s;
  std::string rest = path;
  if (rest.rfind("**/", 0) == 0) {
    const size_t slash = rest.find('/', 3);
    const std::string name = rest.substr(3, slash == std::string::npos ? slash : slash - 3);
    rest = slash == std::string::npos ? "" : rest.substr(slash + 1);
    std::vector<Node*> level{s}, next, found;
    int depth = 0;
    // Goes down one level at a time and stops at the first level with a match, so a shallow node
    // wins over a deeper one of the same name. The level is always finished, because a second
    // match on it must be noticed. The scene itself is not compared, only what is below it.
    while (!level.empty() && found.empty()) {
      ++depth;
      next.clear();
      for (Node* n : level)
        for (const auto& c : n->children()) {
          if (c->get_name() == name) found.push_back(c.get());
          next.push_back(c.get());
        }
      level.swap(next);
    }
    if (found.empty()) {
      out.why = format("no node named \"%s\" below the scene", name);
      return out;
    }
    // Two matches at the same depth are refused instead of taking the first, which would depend on
    // the order of the children. The flag lets expect-hidden tell this from a node that is not
    // there.
    if (found.size() > 1) {
      out.ambiguous = true;
      out.why = format("**/%s matches %d nodes at depth %d:", name, int(found.size()), depth);
      for (Node* n : found) out.why += " " + path_below(s, n);
      return out;
    }
    cur = found[0];
  }
  size_t start = 0;
  while (start < rest.size()) {
    size_t slash = rest.find('/', start);
    const std::string seg =
        rest.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    start = slash == std::string::npos ? rest.size() : slash + 1;
    // Extra slashes and "." name no step down, so "a//b", "a/./b" and "a/b/" all walk a, then b.
    if (seg.empty() || seg == ".") continue;
    Node* child = cur->get_node_or_null(seg);
    if (!child) {
      out.why = format("no node at %s: %s has no child \"%s\" (its children: %s)", path,
                       path_below(s, cur), seg, child_names(cur));
      return out;
    }
    cur = child;
  }
  out.node = cur;
  return out;
}

// Registering a name again replaces the earlier step.
void ScenarioRunner::register_step(const std::string& name, StepSpec spec) {
  registry()[name] = std::move(spec);
}
bool ScenarioRunner::has_step(const std::string& name) {
  return registry().count(name) > 0;
}
// The pointer goes into the registry. A std::map does not move its entries, so it stays valid
// while further steps are added; null means the name is unknown.
const ScenarioRunner::StepSpec* ScenarioRunner::find_step(const std::string& name) {
  auto it = registry().find(name);
  return it == registry().end() ? nullptr : &it->second;
}

void ScenarioRunner::add_rect_provider(RectProvider p) {
  providers<RectProvider>().push_back(std::move(p));
}
// Providers are asked in the order they were added and the first answer wins. A provider must
// return nothing for nodes it does not know, or later ones are never reached for them.
std::optional<Rect2> ScenarioRunner::rect_of(Node* node) {
  for (auto& p : providers<RectProvider>())
    if (auto r = p(node)) return r;
  return std::nullopt;
}
void ScenarioRunner::add_text_provider(TextProvider p) {
  providers<TextProvider>().push_back(std::move(p));
}
std::optional<std::string> ScenarioRunner::text_of(Node* node) {
  for (auto& p : providers<TextProvider>())
    if (auto r = p(node)) return r;
  return std::nullopt;
}
void ScenarioRunner::add_visibility_provider(VisibilityProvider p) {
  providers<VisibilityProvider>().push_back(std::move(p));
}
std::optional<bool> ScenarioRunner::visible_of(Node* node) {
  for (auto& p : providers<VisibilityProvider>())
    if (auto r = p(node)) return r;
  return std::nullopt;
}

void ScenarioRunner::add_exit_rect_provider(ExitRectProvider p) {
  providers<ExitRectProvider>().push_back(std::move(p));
}
// Unlike the other queries this gathers the answers of every provider, since a scene can have
// several ways out.
std::vector<Rect2> ScenarioRunner::exit_rects_of(Node* scene) {
  std::vector<Rect2> out;
  for (auto& p : providers<ExitRectProvider>())
    for (const Rect2& r : p(scene)) out.push_back(r);
  return out;
}

// A file that cannot be read and a text that does not parse both return false; the message tells
// them apart. error may be null.
bool ScenarioRunner::load(const std::string& path, std::string* error) {
  Error err = Error::kOk;
  auto text = read_file(path, &err);
  if (!text) {
    if (error) *error = format("cannot read %s: %s", path, error_string(err));
    return false;
  }
  return parse(*text, error);
}

// Returns 0 when the steps passed and 1 at the first failure, without trying the rest. The runner
// and ctx are used again after every wait, so both must outlive the task.
Task<int> ScenarioRunner::run(ScenarioContext& ctx) {
  ctx.running = true;
  // Cleared however the run ends, so after_app_quit sees only a run the app cut short.
  struct Done {
    ScenarioContext& ctx;
    ~Done() { ctx.running = false; }
  } done{ctx};
  for (size_t i = 0; i < _steps.size(); ++i) {
    const ScenarioStep& step = _steps[i];
    // A quit during this step leaves nothing undone when all that follows is expect-quit.
    const bool last =
        i + 1 == _steps.size() || (i + 2 == _steps.size() && _steps[i + 1].name == "expect-quit");
    ctx.next_line = last ? 0 : _steps[i + 1].line;
    ctx.next_text = last ? std::string() : _steps[i + 1].text;
    // parse accepts only names found in the registry, so this looks up an existing entry. The
    // reference holds across the wait even if a handler registers more steps.
    const StepSpec& spec = registry()[step.name];
    // Keeps the reason of an earlier step out of this one's message.
    ctx.failure.clear();
    bool ok = co_await spec.handler(ctx, step);
    if (!ok) {
      std::fprintf(stderr, "%s:%d: FAILED: %s\n  %s\n", ctx.file.c_str(), step.line,
                   step.text.c_str(), ctx.failure.c_str());
      co_return 1;
    }
    // The scenario's own quit step ends the run with 0 whatever follows it, so it is looked at
    // before a quit of the app.
    if (ctx.quit) break;
    // The result is worked out before done is destroyed, so ctx.running is still true here and
    // next_line decides: 0 gives 0, a waiting step gives 1.
    if (ctx.tree && ctx.tree->is_quit_requested()) co_return after_app_quit(ctx, 0);
  }
  co_return 0;
}

// Turns a quit in the middle of a scenario into a failure that names the first step not reached.
// It relies on the next_line and next_text that run stored before the current step; when no run is
// active or nothing is left, code comes back unchanged.
int ScenarioRunner::after_app_quit(const ScenarioContext& ctx, int code) {
  if (!ctx.running || ctx.next_line == 0) return code;
  std::fprintf(stderr, "%s:%d: NOT RUN: %s\n  the app quit before this step\n", ctx.file.c_str(),
               ctx.next_line, ctx.next_text.c_str());
  return 1;
}

namespace {

// Whether every layer above the item is shown.
bool layers_visible(Node* n) {
  // Starts at the node itself, so a hidden layer given directly counts as hidden. The item's own
  // visibility is not looked at here.
  for (Node* p = n; p; p = p->get_parent())
    if (auto* layer = dynamic_cast<CanvasLayer*>(p); layer && !layer->is_visible()) return false;
  return true;
}

// The order matters, since the first answer wins: a Control gives its area, and only what that
// provider passes over is tried as a Node2D point.
void register_builtin_providers() {
  ScenarioRunner::add_rect_provider([](Node* n) -> std::optional<Rect2> {
    auto* c = dynamic_cast<Control*>(n);
    if (!c) return std::nullopt;
    Transform2D t = c->get_global_transform_with_canvas();
    // Maps two opposite corners and sorts them, so a mirrored control still gets a positive size:
    // corners (100, 50) and (60, 90) give position (60, 50) and size 40 x 40. The centre is the
    // middle of the mapped diagonal, so it is right for a turned control too, even though the box
    // then is not its full bounds.
    Vector2 a = t.xform({0, 0}), b = t.xform(c->get_size());
    return Rect2(Vector2(std::min(a.x, b.x), std::min(a.y, b.y)),
                 Vector2(std::abs(b.x - a.x), std::abs(b.y - a.y)));
  });
  ScenarioRunner::add_rect_provider([](Node* n) -> std::optional<Rect2> {
    auto* n2 = dynamic_cast<Node2D*>(n);
    if (!n2) return std::nullopt;
    return Rect2(n2->get_global_transform_with_canvas().xform({0, 0}), {0, 0});
  });
  ScenarioRunner::add_text_provider([](Node* n) -> std::optional<std::string> {
    if (auto* l = dynamic_cast<Label*>(n)) return l->get_displayed_text();
    if (auto* b = dynamic_cast<Button*>(n)) return b->get_displayed_text();
    return std::nullopt;
  });
  ScenarioRunner::add_visibility_provider([](Node* n) -> std::optional<bool> {
    auto* ci = dynamic_cast<CanvasItem*>(n);
    // A node that is no canvas item is neither visible nor hidden, so expect-visible and
    // expect-hidden both fail on it.
    if (!ci) return std::nullopt;
    return ci->is_visible_in_tree() && layers_visible(n);
  });
}

}  // namespace

// Lets the monkey loose on one scene and fails if the app quits or the scene changes. Known ways
// out are closed beforehand: back requests are refused and no tap or drag starts inside an exit
// rect. The result's failure stays empty when the scene held. Both references must outlive the
// task.
Task<SceneMonkeyResult> run_scene_monkey(SceneTree& tree, InputInjector& injector, uint64_t seed,
                                         int events) {
  register_builtin_scenario_steps();  // the rect providers, for page tests that parse nothing
  Node* scene = tree.get_current_scene();
  // Read once at the start, so an exit that moves or appears during the run is not followed.
  // allow_point refers to this vector, which lives in the coroutine's frame until the monkey is
  // done.
  const std::vector<Rect2> exits = ScenarioRunner::exit_rects_of(scene);
  MonkeyOptions options;
  options.seed = seed;
  options.events = events;
  // The monkey turns a refused back request into a tap, so the number of events stays the same.
  options.allow_back = [] { return false; };
  options.allow_point = [&exits](Vector2 p) {
    for (const Rect2& r : exits)
      if (r.has_point(p)) return false;
    return true;
  };
  // A freed scene's address may come back for the next one: the handle tells them apart.
  const Weak<Node> alive(scene);
  auto on_scene = [&tree, alive] { return alive && tree.get_current_scene() == alive.get(); };
  options.keep_going = on_scene;
  Monkey monkey(tree, injector, options);
  monkey.install_crash_report();
  SceneMonkeyResult result;
  // Copied now, because the scene may be freed by the time the message needs its name.
  const std::string name = scene ? scene->get_name() : std::string("none");
  result.sent = co_await monkey.run();
  // A quit is reported ahead of a scene change, since both can be true at once. The monkey leaves
  // its loop before counting on, so current_event() still names the event after which it happened.
  if (tree.is_quit_requested()) {
    result.failure = format("the app quit at monkey event %d of seed %llu on %s",
                            monkey.current_event(), (unsigned long long)seed, name);
  } else if (!on_scene()) {
    Node* now = tree.get_current_scene();
    result.failure = format("the monkey left %s at event %d of seed %llu; the scene is now %s",
                            name, monkey.current_event(), (unsigned long long)seed,
                            now ? now->get_name() : std::string("none"));
  }
  co_return result;
}

void register_builtin_scenario_steps() {
  // Both parse and run_scene_monkey come through here each time. Without the flag the providers
  // would be added again on every call, and a built-in step that had been replaced would be put
  // back.
  static bool done = false;
  if (done) return;
  done = true;
  register_builtin_providers();
  using R = ScenarioRunner;
  using C = ScenarioContext;
  using S = ScenarioStep;

  // A step's numbers are the fewest and the most arguments, followed by whether the last one takes
  // the rest of the line. parse has checked the count, so handlers index args up to the minimum
  // without looking.
  R::register_step("wait", {1, 1, false, [](C& ctx, const S& s) -> Task<bool> {
                              auto v = to_number(s.args[0]);
                              if (!v || *v < 0)
                                co_return ctx.fail("not a number of seconds: " + s.args[0]);
                              co_await seconds(*ctx.tree, *v);
                              co_return true;
                            }});
  // Only sets the flag; run sees it once the handler returns and leaves the remaining steps alone.
  R::register_step("quit", {0, 0, false, [](C& ctx, const S&) -> Task<bool> {
                              ctx.quit = true;
                              co_return true;
                            }});
  R::register_step("tap", {1, 1, false, [](C& ctx, const S& s) -> Task<bool> {
                             // The place is worked out when the step runs, so a node that has
                             // moved since the last step is hit where it is now. Only the point is
                             // sent on: nothing here checks that the node is visible or uncovered.
                             auto at = centre_of(ctx, s.args[0]);
                             if (!at) co_return false;
                             std::string why;
                             InputInjector* inj = injector_of(ctx, &why);
                             if (!inj) co_return ctx.fail(why);
                             inj->tap(*at);
                             // Gives the tree two frames to act on the tap before the next step
                             // looks at the result.
                             co_await frames(*ctx.tree, 2);
                             co_return true;
                           }});
  R::register_step("tap-at", {2, 2, false, [](C& ctx, const S& s) -> Task<bool> {
                                auto x = to_number(s.args[0]), y = to_number(s.args[1]);
                                if (!x || !y)
                                  co_return ctx.fail("not a point: " + s.args[0] + " " + s.args[1]);
                                std::string why;
                                InputInjector* inj = injector_of(ctx, &why);
                                if (!inj) co_return ctx.fail(why);
                                // The point is in the units of the visible rect, so 360 640 is the
                                // middle of a plain portrait screen.
                                inj->tap(Vector2(float(*x), float(*y)));
                                co_await frames(*ctx.tree, 2);
                                co_return true;
                              }});
  R::register_step("swipe", {1, 1, false, [](C& ctx, const S& s) -> Task<bool> {
                               Vector2 dir;
                               const std::string& d = s.args[0];
                               if (d == "left")
                                 dir = {-1, 0};
                               else if (d == "right")
                                 dir = {1, 0};
                               else if (d == "up")
                                 dir = {0, -1};
                               else if (d == "down")
                                 dir = {0, 1};
                               else
                                 co_return ctx.fail("direction must be left, right, up or down");
                               std::string why;
                               InputInjector* inj = injector_of(ctx, &why);
                               if (!inj) co_return ctx.fail(why);
                               // Starts in the middle of what is visible and covers 200 units, y
                               // growing downwards. On a 720 x 1280 screen "left" goes from (360,
                               // 640) to (160, 640).
                               Vector2 from = visible_rect(ctx).get_center();
                               inj->drag(from, from + dir * 200.0f, 0.1);
                               // The drag's own length plus two frames at 60 a second, about 0.133
                               // s, so the next step does not start in the middle of the gesture.
                               co_await seconds(*ctx.tree, 0.1 + 2.0 / 60);
                               co_return true;
                             }});
  R::register_step("drag", {5, 5, false, [](C& ctx, const S& s) -> Task<bool> {
                              double v[5];
                              // The arguments are start x and y, end x and y, then seconds. All
                              // are read before anything is sent, so a bad one leaves no half-made
                              // gesture.
                              for (int i = 0; i < 5; ++i) {
                                auto n = to_number(s.args[size_t(i)]);
                                if (!n) co_return ctx.fail("not a number: " + s.args[size_t(i)]);
                                v[i] = *n;
                              }
                              if (v[4] < 0) co_return ctx.fail("negative duration");
                              std::string why;
                              InputInjector* inj = injector_of(ctx, &why);
                              if (!inj) co_return ctx.fail(why);
                              inj->drag(Vector2(float(v[0]), float(v[1])),
                                        Vector2(float(v[2]), float(v[3])), v[4]);
                              co_await seconds(*ctx.tree, v[4] + 2.0 / 60);
                              co_return true;
                            }});
  R::register_step("key", {1, 4, false, [](C& ctx, const S& s) -> Task<bool> {
                             KeyModifiers mods;
                             // The first argument is the key, so modifiers start at 1 and the
                             // limit of four leaves room for all three. Repeating one changes
                             // nothing.
                             for (size_t i = 1; i < s.args.size(); ++i) {
                               if (s.args[i] == "shift")
                                 mods.shift = true;
                               else if (s.args[i] == "ctrl")
                                 mods.ctrl = true;
                               else if (s.args[i] == "alt")
                                 mods.alt = true;
                               else
                                 co_return ctx.fail("unknown modifier " + s.args[i]);
                             }
                             std::string why;
                             InputInjector* inj = injector_of(ctx, &why);
                             if (!inj) co_return ctx.fail(why);
                             if (!inj->key_tap(s.args[0], mods))
                               co_return ctx.fail("unknown key name " + s.args[0]);
                             co_await frames(*ctx.tree, 2);
                             co_return true;
                           }});
  R::register_step("expect-text",
                   {2, 2, true, [](C& ctx, const S& s) -> Task<bool> {
                      Node* n = node_at(ctx, s.args[0]);
                      if (!n) co_return false;
                      auto text = R::text_of(n);
                      if (!text) co_return ctx.fail("the node shows no text");
                      // The expected text may be a ":KEY", which is translated like the app's own,
                      // so the same scenario works in any language. The comparison is exact and
                      // made at once, without waiting for the text to appear.
                      std::string want = shown(s.args[1]);
                      if (*text != want)
                        co_return ctx.fail("saw \"" + *text + "\", expected \"" + want + "\"");
                      co_return true;
                    }});
  auto visibility = [](bool want) {
    // want lives in the lambda, not in the coroutine's frame. The registry keeps the lambda, so it
    // is still there while the handler runs.
    return [want](C& ctx, const S& s) -> Task<bool> {
      // Uses lookup instead of node_at because for expect-hidden a missing node is a pass and must
      // not set a failure.
      auto found = ctx.lookup(s.args[0]);
      Node* n = found.node;
      if (!n) {
        // A node that is not there is not visible; an ambiguous path names none.
        if (!want && !found.ambiguous) co_return true;
        co_return ctx.fail(found.why);
      }
      auto v = R::visible_of(n);
      if (!v) co_return ctx.fail("the node is not drawn");
      if (*v != want) co_return ctx.fail(*v ? "it is visible" : "it is hidden");
      co_return true;
    };
  };
  R::register_step("expect-visible", {1, 1, false, visibility(true)});
  R::register_step("expect-hidden", {1, 1, false, visibility(false)});
  R::register_step("expect-file",
                   {3, 3, true, [](C& ctx, const S& s) -> Task<bool> {
                      auto lines = user_lines(s.args[0]);
                      if (!lines) co_return ctx.fail("no file user://" + s.args[0]);
                      auto n = to_number(s.args[1]);
                      if (!n || *n < 1) co_return ctx.fail("line numbers start at 1");
                      // Lines count from 1 in scenarios and from 0 in the vector: "1" reads
                      // lines[0], and in a file of three lines "4" fails with the count.
                      size_t i = size_t(*n) - 1;
                      if (i >= lines->size())
                        co_return ctx.fail(format("the file has %d lines", int(lines->size())));
                      if ((*lines)[i] != s.args[2])
                        co_return ctx.fail("saw \"" + (*lines)[i] + "\"");
                      co_return true;
                    }});
  R::register_step("expect-file-match",
                   {3, 3, true, [](C& ctx, const S& s) -> Task<bool> {
                      auto lines = user_lines(s.args[0]);
                      if (!lines) co_return ctx.fail("no file user://" + s.args[0]);
                      auto n = to_number(s.args[1]);
                      if (!n || *n < 1) co_return ctx.fail("line numbers start at 1");
                      size_t i = size_t(*n) - 1;
                      if (i >= lines->size())
                        co_return ctx.fail(format("the file has %d lines", int(lines->size())));
                      std::string err;
                      Regex re;
                      // The group makes the whole line match the whole pattern. Without it "a|b"
                      // would read as "starts with a, or ends with b" and accept "xb".
                      if (!re.compile("^(?:" + s.args[2] + ")$", &err))
                        co_return ctx.fail("bad pattern: " + err);
                      if (!re.search((*lines)[i]))
                        co_return ctx.fail("saw \"" + (*lines)[i] + "\"");
                      co_return true;
                    }});
  R::register_step("expect-no-file", {1, 1, false, [](C& ctx, const S& s) -> Task<bool> {
                                        // Checked on its own, because a path outside the folder
                                        // that happens not to exist would otherwise pass.
                                        if (s.args[0].find("..") != std::string::npos)
                                          co_return ctx.fail("path leaves the user folder");
                                        if (path_exists("user://" + s.args[0]))
                                          co_return ctx.fail("the file exists");
                                        co_return true;
                                      }});
  R::register_step("expect-log", {1, 1, true, [](C& ctx, const S& s) -> Task<bool> {
                                    if (!ctx.log.contains(s.args[0]))
                                      co_return ctx.fail("no log line contains it");
                                    co_return true;
                                  }});
  R::register_step("screenshot", {1, 1, true, [](C& ctx, const S& s) -> Task<bool> {
                                    // Lets one more frame go by first, so the picture follows the
                                    // effects of the step before. A context with no screenshot
                                    // function fails the step.
                                    co_await frames(*ctx.tree, 1);
                                    if (!ctx.screenshot || !ctx.screenshot(s.args[0]))
                                      co_return ctx.fail("could not take a screenshot");
                                    co_return true;
                                  }});
  R::register_step("drag-node", {2, 3, false, [](C& ctx, const S& s) -> Task<bool> {
                                   auto from = centre_of(ctx, s.args[0]);
                                   if (!from) co_return false;
                                   // Both centres are taken before the press, so the drop point
                                   // does not follow a target that moves during the drag. Without
                                   // a third argument the drag lasts 0.3 s.
                                   auto to = centre_of(ctx, s.args[1]);
                                   if (!to) co_return false;
                                   double t = 0.3;
                                   if (s.args.size() > 2) {
                                     auto v = to_number(s.args[2]);
                                     if (!v || *v < 0)
                                       co_return ctx.fail("not a number of seconds: " + s.args[2]);
                                     t = *v;
                                   }
                                   std::string why;
                                   InputInjector* inj = injector_of(ctx, &why);
                                   if (!inj) co_return ctx.fail(why);
                                   inj->drag(*from, *to, t);
                                   co_await seconds(*ctx.tree, t + 2.0 / 60);
                                   co_return true;
                                 }});
  R::register_step("hold", {3, 3, false, [](C& ctx, const S& s) -> Task<bool> {
                              auto x = to_number(s.args[0]), y = to_number(s.args[1]);
                              if (!x || !y)
                                co_return ctx.fail("not a point: " + s.args[0] + " " + s.args[1]);
                              auto t = to_number(s.args[2]);
                              if (!t || *t < 0)
                                co_return ctx.fail("not a number of seconds: " + s.args[2]);
                              std::string why;
                              InputInjector* inj = injector_of(ctx, &why);
                              if (!inj) co_return ctx.fail(why);
                              const Vector2 at{float(*x), float(*y)};
                              // Everything that can fail has been checked by now, so a press is
                              // not left without its release by a bad argument. seconds adds a
                              // frame, which keeps press and release apart even for a hold of 0.
                              inj->press(at);
                              co_await seconds(*ctx.tree, *t);
                              inj->release(at);
                              co_await frames(*ctx.tree, 2);
                              co_return true;
                            }});
  R::register_step("monkey", {2, 2, false, [](C& ctx, const S& s) -> Task<bool> {
                                // Whole numbers only, since a rounded seed would replay a
                                // different run. The cap of 1000000 events also keeps the cast to
                                // int in range.
                                auto seed = to_whole(s.args[0]), events = to_whole(s.args[1]);
                                if (!seed || *seed < 0)
                                  co_return ctx.fail("not a seed: " + s.args[0]);
                                if (!events || *events < 0 || *events > 1000000)
                                  co_return ctx.fail("not a number of events: " + s.args[1]);
                                std::string why;
                                InputInjector* inj = injector_of(ctx, &why);
                                if (!inj) co_return ctx.fail(why);
                                SceneMonkeyResult r = co_await run_scene_monkey(
                                    *ctx.tree, *inj, uint64_t(*seed), int(*events));
                                if (!r.failure.empty()) co_return ctx.fail(r.failure);
                                co_return true;
                              }});
  R::register_step(
      "expect-quit",
      {0, 1, false, [](C& ctx, const S& s) -> Task<bool> {
         double limit = 2.0;
         if (!s.args.empty()) {
           auto v = to_number(s.args[0]);
           if (!v || *v < 0) co_return ctx.fail("not a number of seconds: " + s.args[0]);
           limit = *v;
         }
         SceneTree& tree = *ctx.tree;
         const double until = tree.get_time() + limit;
         // The quit is tested before the time, so an app that has already asked to quit passes
         // even with a limit of 0. The deadline is in the tree's time and is looked at once a
         // frame. After a pass, run sees the same request and ends, failing if steps still follow.
         while (!tree.is_quit_requested()) {
           if (tree.get_time() >= until) {
             Node* scene = ctx.scene();
             co_return ctx.fail(format("the app did not quit within %g s; the scene is %s", limit,
                                       scene ? scene->get_name() : std::string("none")));
           }
           co_await tree.process_frame;
         }
         co_return true;
       }});
}

}  // namespace engine::testing
