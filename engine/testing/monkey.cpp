#include "engine/testing/monkey.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include "engine/core/scene_tree.h"
#include "engine/input/input_injector.h"
#include "engine/scene2d/viewport.h"

namespace engine::testing {

namespace {
// Keys a person might press on the desktop; Escape is the back request.
constexpr std::array<const char*, 10> kKeys{"Left",   "Right", "Up", "Down",      "Space",
                                            "Return", "A",     "Z",  "Backspace", "Tab"};
// What the crash report prints; written before each event so the handler only reads it.
char g_report[128];
size_t g_report_len = 0;
bool g_installed = false;

void write_report() {
  if (g_report_len) {
    ssize_t r = write(2, g_report, g_report_len);
    (void)r;
  }
}

void on_fatal_signal(int sig) {
  write_report();
  signal(sig, SIG_DFL);
  raise(sig);
}

}  // namespace

}  // namespace engine::testing

// Called by the sanitizers before they end the process (weak: absent without them).
extern "C" void __sanitizer_set_death_callback(void (*callback)(void)) __attribute__((weak));

namespace engine::testing {

Monkey::Monkey(SceneTree& tree, InputInjector& injector, MonkeyOptions options)
    : _tree(tree), _injector(injector), _options(options), _rng(options.seed) {}

Monkey::~Monkey() {
  g_report_len = 0;
}

void Monkey::install_crash_report() {
  if (g_installed) return;
  g_installed = true;
  for (int sig : {SIGSEGV, SIGABRT, SIGFPE, SIGILL, SIGBUS}) signal(sig, on_fatal_signal);
  if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(write_report);
}

void Monkey::send_one() {
  Rect2 r{{0, 0}, Viewport::kDesignSize};
  if (Viewport* vp = Viewport::of(&_tree)) r = vp->get_visible_rect();
  auto ux = [&] { return float(_rng.uniform(r.position.x, r.end().x)); };
  auto uy = [&] { return float(_rng.uniform(r.position.y, r.end().y)); };
  // A point the options allow; false after a few refused draws.
  auto point = [&](Vector2& p) {
    for (int tries = 0; tries < 8; ++tries) {
      p = {ux(), uy()};
      if (!_options.allow_point || _options.allow_point(p)) return true;
    }
    return false;
  };
  Vector2 a, b;
  int k = int(_rng.below(100));
  if (k >= 96 && _options.allow_back && !_options.allow_back()) k = 0;  // a tap instead
  // Nowhere allowed to press: a key instead.
  if (k < 75 && !point(a)) k = 85;
  if (k >= 75 && k < 85 && _options.allow_point && !_options.allow_point(r.get_center())) k = 85;
  if (k < 55) {
    _injector.tap(a);
  } else if (k < 75) {
    b = {ux(), uy()};
    _injector.drag(a, b, _rng.uniform(0.02, 0.6));
  } else if (k < 85) {
    Vector2 c = r.get_center();
    static constexpr Vector2 dirs[4] = {{-200, 0}, {200, 0}, {0, -200}, {0, 200}};
    _injector.drag(c, c + dirs[_rng.below(4)], 0.1);
  } else if (k < 96) {
    _injector.key_tap(kKeys[_rng.below(kKeys.size())]);
  } else {
    _injector.back();
  }
}

Task<int> Monkey::run() {
  const int min_gap = std::max(1, _options.min_gap_frames);
  const int max_gap = std::max(min_gap, _options.max_gap_frames);
  for (_current = 1; _current <= _options.events; ++_current) {
    int n = std::snprintf(g_report, sizeof g_report, "monkey: failed at seed %llu, event %d\n",
                          (unsigned long long)_options.seed, _current);
    g_report_len = n > 0 ? size_t(n) : 0;
    send_one();
    const int frames = int(_rng.range(min_gap, max_gap));
    for (int f = 0; f < frames; ++f) co_await _tree.process_frame;
    if (_tree.is_quit_requested()) break;
    if (_options.keep_going && !_options.keep_going()) break;
  }
  co_return _current - 1;
}

}  // namespace engine::testing
