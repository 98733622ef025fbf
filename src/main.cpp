// The app's entry point: parses the command line and runs the main loop.
#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_tree.h"

namespace {

struct Options {
  bool headless = false;
  long frames = -1;  // run until closed
  std::string user_dir;
  unsigned long seed = 0;
};

bool parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](const char* name) -> const char* {
      if (i + 1 >= argc) {
        engine::log_error("Missing value after %s", name);
        return nullptr;
      }
      return argv[++i];
    };
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--frames") {
      const char* v = value("--frames");
      if (!v) return false;
      o.frames = std::strtol(v, nullptr, 10);
    } else if (a == "--user-dir") {
      const char* v = value("--user-dir");
      if (!v) return false;
      o.user_dir = v;
    } else if (a == "--seed") {
      const char* v = value("--seed");
      if (!v) return false;
      o.seed = std::strtoul(v, nullptr, 10);
    } else {
      engine::log_error("Unknown option %s", a);
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options opt;
  if (!parse(argc, argv, opt)) return 2;
  engine::SceneTree tree;
  if (opt.headless) {
    for (long f = 0; (opt.frames < 0 || f < opt.frames) && !tree.is_quit_requested(); ++f)
      tree.step(1.0 / 60);
    return tree.get_exit_code();
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    engine::log_error("Failed to start SDL: %s", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("Zelq", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 405,
                                        720, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
  Uint64 last = SDL_GetPerformanceCounter();
  for (long f = 0; (opt.frames < 0 || f < opt.frames) && !tree.is_quit_requested(); ++f) {
    SDL_Event e;
    while (SDL_PollEvent(&e))
      if (e.type == SDL_QUIT) tree.quit();
    Uint64 now = SDL_GetPerformanceCounter();
    tree.step(double(now - last) / double(SDL_GetPerformanceFrequency()));
    last = now;
    if (renderer) {
      SDL_SetRenderDrawColor(renderer, 0x17, 0x17, 0x17, 0xff);
      SDL_RenderClear(renderer);
      SDL_RenderPresent(renderer);
    }
    SDL_Delay(16);
  }
  if (renderer) SDL_DestroyRenderer(renderer);
  if (window) SDL_DestroyWindow(window);
  SDL_Quit();
  return tree.get_exit_code();
}
