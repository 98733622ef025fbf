#pragma once
// Operating-system services behind one facade: platform name, build flags, clock, locale,
// clipboard, links, screen orientation and content scale, vibration, on-screen keyboard height,
// quit and the plugin registry. Each part can be set by tests; reset_for_tests() restores all.
#include <functional>
#include <string>
#include <string_view>
#include <vector>
#include "engine/core/screen_orientation.h"

#include "engine/core/signal.h"
#include "engine/os/clock.h"
#include "engine/os/plugin.h"

namespace engine {

// The build's flags, set by CMake (APP_RELEASE, APP_CHANNEL). A build has "debug" or
// "release", and the channel's name when it has one.
struct BuildFlags {
  bool release = false;
  std::string channel;

  static BuildFlags compiled();
  bool has(std::string_view flag) const;
  std::vector<std::string> list() const;
};

struct Vibration {
  int duration_ms = 0;
  double amplitude = -1.0;  // 0 to 1, or -1 for the device's default
};

class OS {
 public:
  static OS& get();

  // --- platform ----------------------------------------------------------------------------
  // "Linux", "Android", "Windows", "macOS", "iOS".
  const std::string& get_name() const { return _name; }
  void set_name(std::string name) { _name = std::move(name); }
  bool is_android() const { return _name == "Android"; }

  // --- build flags ---------------------------------------------------------------------------
  const BuildFlags& build_flags() const { return _flags; }
  void set_build_flags(BuildFlags flags) { _flags = std::move(flags); }
  bool has_feature(std::string_view flag) const { return _flags.has(flag); }
  bool is_debug_build() const { return !_flags.release; }

  // --- clock ---------------------------------------------------------------------------------
  Clock& clock() { return _clock; }

  // --- locale --------------------------------------------------------------------------------
  // The user's preferred locale as "xx_YY" (or "xx"); "en" when the system names none.
  std::string get_locale() const;
  // The language part ("zh" of "zh_CN").
  std::string get_locale_language() const;
  // Tests: a fixed locale; "" follows the system again.
  void set_locale(std::string locale) { _locale = std::move(locale); }

  // --- clipboard -----------------------------------------------------------------------------
  // The system clipboard when a window exists, else a clipboard of this process.
  void set_clipboard(const std::string& text);
  std::string get_clipboard() const;
  using ClipboardSetter = std::function<void(const std::string&)>;
  using ClipboardGetter = std::function<std::string()>;
  void set_clipboard_backend(ClipboardSetter set, ClipboardGetter get);

  // --- links ---------------------------------------------------------------------------------
  // Opens an http or https link with the system's handler; any other link is refused (logged).
  // Without a window (headless runs) the link is only recorded.
  bool open_url(const std::string& url);
  const std::vector<std::string>& opened_urls() const { return _opened_urls; }
  using UrlOpener = std::function<bool(const std::string&)>;
  void set_url_opener(UrlOpener opener) { _url_opener = std::move(opener); }

  // --- screen --------------------------------------------------------------------------------
  // On a phone the screen turns; on the desktop the window helper turns the window.
  ScreenOrientation get_screen_orientation() const { return _orientation; }
  bool is_portrait() const { return _orientation == ScreenOrientation::kPortrait; }
  void set_screen_orientation(ScreenOrientation orientation);
  Signal<ScreenOrientation> screen_orientation_changed;

  double get_content_scale() const { return _content_scale; }
  // Values of 0 or less are refused (logged).
  void set_content_scale(double scale);
  Signal<double> content_scale_changed;

  // Height in pixels of the on-screen keyboard; 0 on the desktop.
  int get_virtual_keyboard_height() const { return _keyboard_height; }
  void set_virtual_keyboard_height(int pixels);
  Signal<int> virtual_keyboard_height_changed;

  // --- window --------------------------------------------------------------------------------
  // Maximises the desktop window (a full view of a card, an editor); nothing without a window
  // (headless runs) or where the app fills the screen anyway. The window's driver sets the
  // backend; every request is counted, for tests.
  void maximize_window();
  int get_window_maximize_requests() const { return _maximize_requests; }
  using WindowMaximizer = std::function<void()>;
  void set_window_maximizer(WindowMaximizer maximizer) { _window_maximizer = std::move(maximizer); }

  // --- vibration -----------------------------------------------------------------------------
  // Vibrates the handset; on the desktop it is only recorded.
  void vibrate_handheld(int duration_ms = 500, double amplitude = -1.0);
  const std::vector<Vibration>& vibrations() const { return _vibrations; }
  void clear_vibrations() { _vibrations.clear(); }
  using Vibrator = std::function<void(const Vibration&)>;
  void set_vibrator(Vibrator vibrator) { _vibrator = std::move(vibrator); }

  // --- quit ----------------------------------------------------------------------------------
  // Asks the main loop to end after this frame (the running scene tree is told as well).
  void request_quit(int exit_code = 0);
  bool is_quit_requested() const { return _quit; }
  int get_exit_code() const { return _exit_code; }
  Signal<int> quit_requested;

  // --- plugins -------------------------------------------------------------------------------
  PluginRegistry& plugins() { return _plugins; }
  Plugin* get_plugin(std::string_view name) const { return _plugins.find(name); }
  bool has_plugin(std::string_view name) const { return _plugins.has(name); }

  // Puts every part back as the build and system give it (signal connections stay).
  void reset_for_tests();

 private:
  OS();

  std::string _name;
  BuildFlags _flags;
  Clock _clock;
  std::string _locale;
  ClipboardSetter _clipboard_set;
  ClipboardGetter _clipboard_get;
  std::string _local_clipboard;
  UrlOpener _url_opener;
  std::vector<std::string> _opened_urls;
  ScreenOrientation _orientation = ScreenOrientation::kPortrait;
  double _content_scale = 1.0;
  int _keyboard_height = 0;
  WindowMaximizer _window_maximizer;
  int _maximize_requests = 0;
  std::vector<Vibration> _vibrations;
  Vibrator _vibrator;
  bool _quit = false;
  int _exit_code = 0;
  PluginRegistry _plugins;
};

inline OS& os() {
  return OS::get();
}

}  // namespace engine
