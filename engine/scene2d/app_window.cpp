/*
 * Owns one SDL window, opened at a size fitted to the display unless the caller gives one, and
 * destroyed with this object.
 */
#include "engine/scene2d/app_window.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace engine {

Vector2i AppWindow::default_size() {
  Vector2i size{405, 720};
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return size;
  float ddpi = 0;
  float factor = 1;
  // 96 dpi counts as scale 1: 144 dpi gives 1.5, so 608 x 1080 before the height limit.
  if (SDL_GetDisplayDPI(0, &ddpi, nullptr, nullptr) == 0 && ddpi > 0)
    factor = std::clamp(ddpi / 96.0f, 1.0f, 3.0f);
  SDL_Rect usable{};
  // A usable height of 1000 caps the factor at 900 / 720 = 1.25, which gives 506 x 900.
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0)
    factor = std::min(factor, 0.9f * float(usable.h) / float(size.y));
  // Applied last, so it wins over the height limit: the result is never below 101 x 180.
  factor = std::max(factor, 0.25f);
  return {int(std::lround(size.x * factor)), int(std::lround(size.y * factor))};
}

std::unique_ptr<AppWindow> AppWindow::create(const std::string& title, Vector2i size) {
  if (size.x <= 0 || size.y <= 0) size = default_size();
  SDL_Window* w = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   size.x, size.y, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!w) {
    log_error("Failed to open the window: %s", SDL_GetError());
    return nullptr;
  }
  return std::unique_ptr<AppWindow>(new AppWindow(w));
}

AppWindow::~AppWindow() {
  if (_window) SDL_DestroyWindow(_window);
}

Vector2i AppWindow::get_size() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(_window, &w, &h);
  return {w, h};
}

Vector2i AppWindow::get_pixel_size() const {
  int w = 0, h = 0;
  SDL_GetWindowSizeInPixels(_window, &w, &h);
  return {w, h};
}

void AppWindow::set_size(Vector2i size) {
  // SDL refuses a width or height below 1, so smaller values are raised to it.
  SDL_SetWindowSize(_window, std::max(1, size.x), std::max(1, size.y));
}

void AppWindow::maximize() {
  SDL_MaximizeWindow(_window);
}

void AppWindow::set_title(const std::string& title) {
  SDL_SetWindowTitle(_window, title.c_str());
}

}  // namespace engine
