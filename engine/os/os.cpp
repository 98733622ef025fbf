/*
 * Puts platform services behind one OS object: build flags, locale, clipboard, links, screen
 * state, vibration and quitting. The clipboard and link calls prefer an installed backend, then
 * use SDL when its video subsystem is up, and otherwise keep the value or record it locally.
 * Setters for screen state store the new value before emitting their signal, and stay silent when
 * nothing changed.
 */
#include "engine/os/os.h"

#include <SDL.h>

#include <cctype>

#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/os/http_client.h"

namespace engine {

BuildFlags BuildFlags::compiled() {
  BuildFlags f;
  f.release = APP_RELEASE != 0;
  f.channel = APP_CHANNEL;
  return f;
}

bool BuildFlags::has(std::string_view flag) const {
  // Without this an empty flag would match a build whose channel is empty.
  if (flag.empty()) return false;
  if (flag == "debug") return !release;
  if (flag == "release") return release;
  return flag == channel;
}

std::vector<std::string> BuildFlags::list() const {
  std::vector<std::string> out{release ? "release" : "debug"};
  // Skips a channel with the same name as the build type, which would otherwise be listed twice.
  if (!channel.empty() && channel != out[0]) out.push_back(channel);
  return out;
}

namespace {

std::string platform_name() {
  std::string name = SDL_GetPlatform();
  if (name == "Mac OS X") return "macOS";
  return name;
}

// Asks whether SDL's video subsystem is initialized; it does not look for an actual window.
bool has_window() {
  return SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

}  // namespace

OS& OS::get() {
  static OS instance;
  return instance;
}

OS::OS() {
  reset_for_tests();
}

// Also called by the constructor, so this is where the starting values are set.
void OS::reset_for_tests() {
  _name = platform_name();
  _flags = BuildFlags::compiled();
  _clock.release_time();
  _clock.release_utc_offset();
  _locale.clear();
  _clipboard_set = nullptr;
  _clipboard_get = nullptr;
  _local_clipboard.clear();
  _url_opener = nullptr;
  _opened_urls.clear();
  _orientation = ScreenOrientation::kPortrait;
  _content_scale = 1.0;
  _keyboard_height = 0;
  _maximize_requests = 0;
  _vibrations.clear();
  _vibrator = nullptr;
  _quit = false;
  _exit_code = 0;
  _plugins.clear();
}

// --- locale ------------------------------------------------------------------------------------
std::string OS::get_locale() const {
  // A locale set explicitly is returned as it is, without the case changes below.
  if (!_locale.empty()) return _locale;
  std::string out;
  if (SDL_Locale* list = SDL_GetPreferredLocales()) {
    if (list[0].language && list[0].language[0]) {
      for (const char* c = list[0].language; *c; ++c)
        out += char(std::tolower(static_cast<unsigned char>(*c)));
      // The country is optional: "zh" with "CN" gives "zh_CN", and "zh" alone stays "zh".
      if (list[0].country && list[0].country[0]) {
        out += '_';
        for (const char* c = list[0].country; *c; ++c)
          out += char(std::toupper(static_cast<unsigned char>(*c)));
      }
    }
    // SDL allocates the list and its strings as one block, so a single free is enough, and only
    // after the text has been copied.
    SDL_free(list);
  }
  // POSIX's "C" locale names no language.
  if (out.empty() || out == "c" || out == "posix") return "en";
  return out;
}

std::string OS::get_locale_language() const {
  std::string l = get_locale();
  // Accepts both separators, since an explicitly set locale may use a hyphen: "pt-BR" and "pt_BR"
  // both give "pt".
  size_t cut = l.find_first_of("_-");
  return cut == std::string::npos ? l : l.substr(0, cut);
}

// --- clipboard ---------------------------------------------------------------------------------
void OS::set_clipboard_backend(ClipboardSetter set, ClipboardGetter get) {
  _clipboard_set = std::move(set);
  _clipboard_get = std::move(get);
}

// Tries the backend, then SDL, then a string in memory. get_clipboard follows the same order but
// tests its own function, so a backend should supply both to read back what was written.
void OS::set_clipboard(const std::string& text) {
  if (_clipboard_set) {
    _clipboard_set(text);
    return;
  }
  if (has_window()) {
    if (SDL_SetClipboardText(text.c_str()) != 0)
      log_error("Failed to set clipboard: %s", SDL_GetError());
    return;
  }
  _local_clipboard = text;
}

std::string OS::get_clipboard() const {
  if (_clipboard_get) return _clipboard_get();
  if (has_window()) {
    char* text = SDL_GetClipboardText();
    std::string out = text ? text : "";
    // SDL hands over ownership of the text, so it is copied first and then freed.
    SDL_free(text);
    return out;
  }
  return _local_clipboard;
}

// --- links -------------------------------------------------------------------------------------
bool OS::open_url(const std::string& url) {
  if (validate_http_url(url) != HttpStartError::kOk) {
    log_error("Refused to open link %s: only http and https links are opened", url);
    return false;
  }
  // Recorded after the check and before opening: refused links never enter the list, while links
  // that fail to open do.
  _opened_urls.push_back(url);
  if (_url_opener) return _url_opener(url);
  if (!has_window()) {
    log_info("Link recorded (no window): %s", url);
    return true;
  }
  if (SDL_OpenURL(url.c_str()) != 0) {
    log_error("Failed to open link %s: %s", url, SDL_GetError());
    return false;
  }
  return true;
}

// --- screen ------------------------------------------------------------------------------------
void OS::maximize_window() {
  ++_maximize_requests;
  if (_window_maximizer) _window_maximizer();
}

void OS::set_screen_orientation(ScreenOrientation orientation) {
  if (orientation == _orientation) return;
  _orientation = orientation;
  screen_orientation_changed.emit(orientation);
}

void OS::set_content_scale(double scale) {
  // Written as a negation so that NaN is refused as well; NaN also differs from itself and would
  // pass as a change on each call.
  if (!(scale > 0)) {
    log_error("Content scale must be positive, got %f", scale);
    return;
  }
  if (scale == _content_scale) return;
  _content_scale = scale;
  content_scale_changed.emit(scale);
}

void OS::set_virtual_keyboard_height(int pixels) {
  // Clamped before the comparison, so -5 while the height is already 0 emits nothing.
  if (pixels < 0) pixels = 0;
  if (pixels == _keyboard_height) return;
  _keyboard_height = pixels;
  virtual_keyboard_height_changed.emit(pixels);
}

// --- vibration ---------------------------------------------------------------------------------
void OS::vibrate_handheld(int duration_ms, double amplitude) {
  if (duration_ms <= 0) return;
  if (amplitude > 1.0) amplitude = 1.0;
  // Exactly -1.0 passes through unchanged, while other negatives become 0: -0.5 gives 0 and 2.5
  // was already cut to 1.
  if (amplitude < 0.0 && amplitude != -1.0) amplitude = 0.0;
  Vibration v{duration_ms, amplitude};
  // A long run keeps only the latest ones.
  if (_vibrations.size() >= 256) _vibrations.erase(_vibrations.begin());
  _vibrations.push_back(v);
  // The vibration is recorded whether or not a vibrator is installed, with the clamped amplitude.
  if (_vibrator) _vibrator(v);
}

// --- quit --------------------------------------------------------------------------------------
void OS::request_quit(int exit_code) {
  _exit_code = exit_code;
  bool first = !_quit;
  // Set before the signal, so a listener that requests quitting again does not cause a second
  // emission.
  _quit = true;
  if (SceneTree* tree = SceneTree::current()) tree->quit(exit_code);
  if (first) quit_requested.emit(exit_code);
}

}  // namespace engine
