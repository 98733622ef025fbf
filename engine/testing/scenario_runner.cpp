#include "engine/testing/scenario_runner.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/i18n/translation_server.h"
#include "engine/input/input_dispatcher.h"
#include "engine/input/input_injector.h"
#include "engine/io/file_access.h"
#include "engine/io/paths.h"
#include "engine/os/regex.h"
#include "engine/scene2d/canvas_item.h"
#include "engine/scene2d/canvas_layer.h"
#include "engine/scene2d/node_2d.h"
#include "engine/scene2d/viewport.h"
#include "engine/ui/button.h"
#include "engine/ui/control.h"
#include "engine/ui/label.h"

namespace engine::testing {

namespace {

std::map<std::string, ScenarioRunner::StepSpec>& registry() {
  static std::map<std::string, ScenarioRunner::StepSpec> r;
  return r;
}
template <typename T>
std::vector<T>& providers() {
  static std::vector<T> v;
  return v;
}
using RectProvider = std::function<std::optional<Rect2>(Node*)>;
using TextProvider = std::function<std::optional<std::string>(Node*)>;
using VisibilityProvider = std::function<std::optional<bool>(Node*)>;

std::optional<double> to_number(const std::string& s) {
  char* end = nullptr;
  double v = std::strtod(s.c_str(), &end);
  if (s.empty() || *end != '\0' || !std::isfinite(v)) return std::nullopt;
  return v;
}

// Text as the user sees it: a ":KEY" is translated.
std::string shown(const std::string& text) {
  if (text.size() > 1 && text[0] == ':') return tr(text);
  return text;
}

Task<> frames(SceneTree& tree, int n) {
  for (int i = 0; i < n; ++i) co_await tree.process_frame;
}

Task<> seconds(SceneTree& tree, double s) {
  if (s > 0) co_await tree.create_timer(s, true, false, true);
  co_await tree.process_frame;
}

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

Rect2 visible_rect(ScenarioContext& ctx) {
  if (Viewport* vp = Viewport::of(ctx.tree)) return vp->get_visible_rect();
  return Rect2({0, 0}, Viewport::kDesignSize);
}

// Reads a file of the user folder; the path is relative to user://.
std::optional<std::vector<std::string>> user_lines(const std::string& path) {
  if (path.find("..") != std::string::npos) return std::nullopt;
  return read_lines("user://" + path);
}

}  // namespace

Node* ScenarioContext::find(const std::string& path) const {
  Node* s = scene();
  if (!s) return nullptr;
  if (path.empty() || path == ".") return s;
  return s->get_node_or_null(path);
}

void ScenarioRunner::register_step(const std::string& name, StepSpec spec) {
  registry()[name] = std::move(spec);
}
bool ScenarioRunner::has_step(const std::string& name) {
  return registry().count(name) > 0;
}
const ScenarioRunner::StepSpec* ScenarioRunner::find_step(const std::string& name) {
  auto it = registry().find(name);
  return it == registry().end() ? nullptr : &it->second;
}

void ScenarioRunner::add_rect_provider(RectProvider p) {
  providers<RectProvider>().push_back(std::move(p));
}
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

bool ScenarioRunner::load(const std::string& path, std::string* error) {
  Error err = Error::kOk;
  auto text = read_file(path, &err);
  if (!text) {
    if (error) *error = format("cannot read %s: %s", path, error_string(err));
    return false;
  }
  return parse(*text, error);
}

Task<int> ScenarioRunner::run(ScenarioContext& ctx) {
  for (const ScenarioStep& step : _steps) {
    const StepSpec& spec = registry()[step.name];
    ctx.failure.clear();
    bool ok = co_await spec.handler(ctx, step);
    if (!ok) {
      std::fprintf(stderr, "%s:%d: FAILED: %s\n  %s\n", ctx.file.c_str(), step.line,
                   step.text.c_str(), ctx.failure.c_str());
      co_return 1;
    }
    if (ctx.quit) break;
  }
  co_return 0;
}

namespace {

// Whether every layer above the item is shown.
bool layers_visible(Node* n) {
  for (Node* p = n; p; p = p->get_parent())
    if (auto* layer = dynamic_cast<CanvasLayer*>(p); layer && !layer->is_visible()) return false;
  return true;
}

void register_builtin_providers() {
  ScenarioRunner::add_rect_provider([](Node* n) -> std::optional<Rect2> {
    auto* c = dynamic_cast<Control*>(n);
    if (!c) return std::nullopt;
    Transform2D t = c->get_global_transform_with_canvas();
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
    if (!ci) return std::nullopt;
    return ci->is_visible_in_tree() && layers_visible(n);
  });
}

}  // namespace

void register_builtin_scenario_steps() {
  static bool done = false;
  if (done) return;
  done = true;
  register_builtin_providers();
  using R = ScenarioRunner;
  using C = ScenarioContext;
  using S = ScenarioStep;

  R::register_step("wait", {1, 1, false, [](C& ctx, const S& s) -> Task<bool> {
                              auto v = to_number(s.args[0]);
                              if (!v || *v < 0) co_return ctx.fail("not a number of seconds");
                              co_await seconds(*ctx.tree, *v);
                              co_return true;
                            }});
  R::register_step("quit", {0, 0, false, [](C& ctx, const S&) -> Task<bool> {
                              ctx.quit = true;
                              co_return true;
                            }});
  R::register_step("tap", {1, 1, false, [](C& ctx, const S& s) -> Task<bool> {
                             Node* n = ctx.find(s.args[0]);
                             if (!n) co_return ctx.fail("no node at " + s.args[0]);
                             auto rect = R::rect_of(n);
                             if (!rect) co_return ctx.fail("the node has no place on screen");
                             std::string why;
                             InputInjector* inj = injector_of(ctx, &why);
                             if (!inj) co_return ctx.fail(why);
                             inj->tap(rect->get_center());
                             co_await frames(*ctx.tree, 2);
                             co_return true;
                           }});
  R::register_step("tap-at", {2, 2, false, [](C& ctx, const S& s) -> Task<bool> {
                                auto x = to_number(s.args[0]), y = to_number(s.args[1]);
                                if (!x || !y) co_return ctx.fail("not a point");
                                std::string why;
                                InputInjector* inj = injector_of(ctx, &why);
                                if (!inj) co_return ctx.fail(why);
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
                               Vector2 from = visible_rect(ctx).get_center();
                               inj->drag(from, from + dir * 200.0f, 0.1);
                               co_await seconds(*ctx.tree, 0.1 + 2.0 / 60);
                               co_return true;
                             }});
  R::register_step("drag", {5, 5, false, [](C& ctx, const S& s) -> Task<bool> {
                              double v[5];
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
                      Node* n = ctx.find(s.args[0]);
                      if (!n) co_return ctx.fail("no node at " + s.args[0]);
                      auto text = R::text_of(n);
                      if (!text) co_return ctx.fail("the node shows no text");
                      std::string want = shown(s.args[1]);
                      if (*text != want)
                        co_return ctx.fail("saw \"" + *text + "\", expected \"" + want + "\"");
                      co_return true;
                    }});
  auto visibility = [](bool want) {
    return [want](C& ctx, const S& s) -> Task<bool> {
      Node* n = ctx.find(s.args[0]);
      if (!n) {
        if (!want) co_return true;  // a node that is not there is not visible
        co_return ctx.fail("no node at " + s.args[0]);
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
                      if (!re.compile("^(?:" + s.args[2] + ")$", &err))
                        co_return ctx.fail("bad pattern: " + err);
                      if (!re.search((*lines)[i]))
                        co_return ctx.fail("saw \"" + (*lines)[i] + "\"");
                      co_return true;
                    }});
  R::register_step("expect-no-file", {1, 1, false, [](C& ctx, const S& s) -> Task<bool> {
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
                                    co_await frames(*ctx.tree, 1);
                                    if (!ctx.screenshot || !ctx.screenshot(s.args[0]))
                                      co_return ctx.fail("could not take a screenshot");
                                    co_return true;
                                  }});
}

}  // namespace engine::testing
