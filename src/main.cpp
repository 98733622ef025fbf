// The app's entry point: parses the command line, builds the app on the main loop and runs it.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "client/app_scenes.h"
#include "client/pages/page_scenario_steps.h"
#include "client/pages/templates/game_page.h"
#include "client/pages/templates/page.h"
#include "engine/audio/audio_server.h"
#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/i18n/translation_server.h"
#include "engine/input/input_injector.h"
#include "engine/io/paths.h"
#include "engine/render/render_device.h"
#include "engine/scene2d/app_driver.h"
#include "engine/scene2d/app_window.h"
#include "engine/testing/monkey.h"
#include "engine/testing/scenario_runner.h"
#include "engine/ui/demo_screen.h"
#include "game/g_zivazid/editor/zivazid_editor.h"
#include "game/g_zivazid/editor/zivazid_editor_steps.h"
#include "global/app_name.h"
#include "global/services/global_services.h"
#include "resources/skins/cards/card_skin_test.h"

namespace {

// What the command line asked for. The hooks in main and the drive task refer to this object
// instead of copying it, so it has to live until the app has stopped running.
struct Options {
  engine::AppOptions app;
  std::string user_dir;
  std::string scenario;
  bool monkey = false;
  bool demo = false;
  bool chart_editor = false;
  // Unset means the option was not given. An empty name still counts as given and opens the
  // preview.
  std::optional<std::string> card_skins;
  uint64_t monkey_seed = 1;
  // Optional, so that 0 is a seed like any other and "not given" stays a separate case.
  std::optional<uint64_t> seed;
  int monkey_events = 1000;
  bool help = false;
};

// What --help prints, one option a line; an unknown option prints it too.
constexpr const char* kOptions[] = {
    "  -h, --help         print these options and exit",
    "  --headless         run without a window (virtual clock, no sound device)",
    "  --frames N         quit after N frames",
    "  --user-dir DIR     keep the user's data (settings, records, saves) in DIR",
    "  --seed N           fix the random seed",
    "  --demo             open the controls demo instead of the app",
    "  --chart-editor     open the rhythm game's chart editor (a developer tool)",
    "  --card-skins NAME  show every card of the card skin NAME (classic, bold) and select it",
    "  --scenario FILE    run the scenario FILE headless; the exit code tells the result",
    "  --monkey SEED      send seeded random taps, drags, keys and back presses (headless)",
    "  --events N         how many events the monkey sends (default 1000)",
    "  --no-draw          headless: skip drawing",
    "  --size WxH         headless: the frame's size in pixels",
    "  --no-raster        headless: run every draw but fill no pixel (fast monkeys and scenarios)",
};

void print_options(std::FILE* out) {
  std::fprintf(out, "Usage: %s [OPTION]...\n%s, a collection of small games.\n\nOptions:\n",
               app::APP_ID, app::APP_NAME);
  for (const char* line : kOptions) std::fprintf(out, "%s\n", line);
}

// True only if the whole text is a decimal number: "12" passes, "12x" fails because strtoll stops
// at the x, and "" fails the first test. A number out of range is clamped by strtoll to the
// nearest long long.
bool parse_number(const char* text, long long& out) {
  char* end = nullptr;
  out = std::strtoll(text, &end, 10);
  return *text != '\0' && *end == '\0';
}

// Reads the arguments from left to right, so a repeated option keeps its last value. Returns false
// at the first unknown option or bad value, after logging it; `o` then holds whatever was read
// before.
bool parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Takes the next argument as the option's value and moves i past it, so the loop does not read
    // it as an option. With `number` set the text must also parse as a number; with null any text
    // will do, even one that begins with dashes.
    auto value = [&](long long* number) -> const char* {
      if (i + 1 >= argc) {
        engine::log_error("Missing value after %s", a);
        return nullptr;
      }
      const char* v = argv[++i];
      if (number && !parse_number(v, *number)) {
        engine::log_error("%s needs a number, got %s", a, v);
        return nullptr;
      }
      return v;
    };
    long long n = 0;
    if (a == "--help" || a == "-h") {
      // Returns at once, so the rest goes unchecked: "--help --bogus" prints the help and
      // succeeds, while "--bogus --help" fails on its first option.
      o.help = true;
      return true;
    } else if (a == "--headless") {
      o.app.headless = true;
    } else if (a == "--frames") {
      if (!value(&n)) return false;
      o.app.frames = int(n);
    } else if (a == "--user-dir") {
      const char* v = value(nullptr);
      if (!v) return false;
      o.user_dir = v;
    } else if (a == "--seed") {
      if (!value(&n)) return false;
      o.seed = uint64_t(n);
    } else if (a == "--scenario") {
      const char* v = value(nullptr);
      if (!v) return false;
      o.scenario = v;
      // Holds wherever the option stands on the line, since no option turns headless off again.
      o.app.headless = true;
    } else if (a == "--monkey") {
      if (!value(&n)) return false;
      o.monkey = true;
      o.monkey_seed = uint64_t(n);
      o.app.headless = true;
    } else if (a == "--events") {
      if (!value(&n)) return false;
      o.monkey_events = int(n);
    } else if (a == "--card-skins") {
      const char* v = value(nullptr);
      if (!v) return false;
      o.card_skins = v;
    } else if (a == "--demo") {
      o.demo = true;
    } else if (a == "--chart-editor") {
      o.chart_editor = true;
    } else if (a == "--size") {
      // The headless frame's pixels (the monkey draws small frames to run fast).
      const char* v = value(nullptr);
      int w = 0, h = 0;
      char x = 0, rest = 0;
      // The last %c catches trailing text: "640x480" converts three items and passes, "640x480px"
      // converts four and fails, and "640" converts only one. A null v is tested first, so sscanf
      // never reads it.
      if (!v || std::sscanf(v, "%d%c%d%c", &w, &x, &h, &rest) != 3 || x != 'x' || w < 1 || h < 1 ||
          w > 16384 || h > 16384) {
        // A missing value has already been logged by value().
        if (v) engine::log_error("--size needs WIDTHxHEIGHT, got %s", v);
        return false;
      }
      o.app.window_size = {w, h};
    } else if (a == "--no-raster") {
      o.app.rasterize = false;
    } else if (a == "--no-draw") {
      o.app.draw = false;
    } else {
      engine::log_error("Unknown option %s", a);
      return false;
    }
  }
  return true;
}

// The scenario or monkey run; its result becomes the exit code.
engine::Task<> drive(engine::AppDriver* driver, Options* opt,
                     engine::testing::ScenarioContext* ctx) {
  engine::SceneTree& tree = driver->tree();
  // Let the first page enter, lay out and draw before the first step.
  co_await tree.process_frame;
  co_await tree.process_frame;
  // Stays 0 for a monkey run that reaches its end. A scenario that cannot be loaded gives 2, and
  // one that runs gives the runner's own result.
  int code = 0;
  if (!opt->scenario.empty()) {
    engine::testing::ScenarioRunner runner;
    std::string error;
    if (!runner.load(opt->scenario, &error)) {
      std::fprintf(stderr, "%s: %s\n", opt->scenario.c_str(), error.c_str());
      code = 2;
    } else {
      code = co_await runner.run(*ctx);
    }
  } else if (opt->monkey) {
    engine::testing::MonkeyOptions mo;
    mo.seed = opt->monkey_seed;
    mo.events = opt->monkey_events;
    // Back on a top page asks to quit (and quits on a second press): the monkey stays in.
    mo.allow_back = [&tree] {
      engine::Node* scene = tree.get_current_scene();
      auto* page = dynamic_cast<app::Page*>(scene);
      // Counts the slashes in the path: "/a" has one and keeps back presses out, "/a/b" has two
      // and lets them through. A current scene that is no Page keeps them out as well.
      return page && std::count(page->path.begin(), page->path.end(), '/') > 1;
    };
    engine::testing::Monkey monkey(tree, driver->injector(), mo);
    monkey.install_crash_report();
    int sent = co_await monkey.run();
    std::fprintf(stderr, "monkey: seed %llu, %d events sent\n",
                 (unsigned long long)opt->monkey_seed, sent);
  }
  tree.quit(code);
}

}  // namespace

// Locals are destroyed in reverse order, so the driver, made last, goes first, while the audio
// server, the scenario context and the options that its hooks refer to still exist.
int main(int argc, char** argv) {
  Options opt;
  if (!parse(argc, argv, opt)) {
    print_options(stderr);
    // A bad command line prints the options to stderr and exits with 2; a request for help prints
    // them to stdout and exits with 0.
    return 2;
  }
  if (opt.help) {
    print_options(stdout);
    return 0;
  }
  // The folders are settled before the driver is made, so the services created in its setup
  // already find them in place.
  engine::set_pref_folder(app::APP_ID, app::APP_FOLDER);
  opt.app.title = app::APP_NAME;
  if (!opt.user_dir.empty()) engine::set_user_dir(opt.user_dir);

  engine::AudioServer audio;
  engine::testing::ScenarioContext ctx;
  ctx.file = opt.scenario;
  engine::Task<> driving;

  // Headless runs open no sound device, so the audio is moved on here by each frame's delta.
  opt.app.on_frame = [&](double delta) {
    if (opt.app.headless) audio.pump(delta);
  };
  opt.app.setup = [&](engine::AppDriver& driver) {
    if (!driver.is_headless()) audio.open_device();
    engine::TranslationServer::get().load_dir("res://i18n");
    // Has to come before the scene is built: CardSkinTest::make, for one, asks SkinManager for its
    // list and finds no skin without the service.
    app::create_global_services(driver.tree(), opt.seed);
    app::register_page_scenario_steps();
    // Shared pictures are what the screen shows; empty where nothing is drawn.
    app::GamePage::capture_screen = [&driver] {
      engine::RenderDevice* dev = driver.device();
      return dev ? dev->screenshot() : engine::Image();
    };
    // Exactly one of these scenes opens, and the first match wins: with both --demo and
    // --chart-editor the demo is shown.
    if (opt.demo) {
      driver.tree().add_scene(engine::make_demo_screen());  // the controls on their own
    } else if (opt.chart_editor) {
      app::register_zivazid_editor_scenario_steps();
      driver.tree().add_scene(std::make_unique<app::ZivazidEditor>());
      if (engine::AppWindow* window = driver.window()) window->maximize();
    } else if (opt.card_skins) {
      driver.tree().add_scene(app::CardSkinTest::make(*opt.card_skins));
    } else {
      app::Page::open_first_page(driver.tree(), app::FIRST_PAGE);
    }
    if (!opt.scenario.empty() || opt.monkey) {
      ctx.tree = &driver.tree();
      ctx.screenshot = [&driver](const std::string& path) {
        engine::RenderDevice* dev = driver.device();
        return dev && dev->screenshot().save_png(path);
      };
      // The task is kept in main's variable because it is still running when this hook returns. It
      // starts after the scene has been added, so there is something to drive.
      driving = engine::spawn(driver.tree().task_scope(), drive, &driver, &opt, &ctx);
    }
  };
  engine::AppDriver driver(opt.app);
  // An app that quits on its own while scenario steps remain fails the scenario.
  return engine::testing::ScenarioRunner::after_app_quit(ctx, driver.run());
}
