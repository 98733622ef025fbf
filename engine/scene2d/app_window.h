#pragma once
// The desktop window: resizable, high-DPI aware, opened at a phone-like size.
#include <SDL.h>

#include <memory>
#include <string>

#include "engine/core/math.h"

namespace engine {

class AppWindow {
 public:
  // Needs SDL's video subsystem. A zero size picks default_size(). nullptr (logged) on failure.
  static std::unique_ptr<AppWindow> create(const std::string& title, Vector2i size = {});
  // 405 x 720 scaled to the display's density, kept within 90% of its usable height.
  static Vector2i default_size();

  ~AppWindow();
  AppWindow(const AppWindow&) = delete;
  AppWindow& operator=(const AppWindow&) = delete;

  SDL_Window* sdl_window() const { return _window; }
  uint32_t get_id() const { return SDL_GetWindowID(_window); }
  // In window coordinates (those of mouse events).
  Vector2i get_size() const;
  // In drawable pixels (larger on high-DPI screens).
  Vector2i get_pixel_size() const;
  void set_size(Vector2i size);
  void set_title(const std::string& title);
  void maximize();

 private:
  explicit AppWindow(SDL_Window* w) : _window(w) {}
  SDL_Window* _window;
};

}  // namespace engine
