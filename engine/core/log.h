#pragma once
// Error and info log. Texts are printf-style, as the app writes them ("Failed to save game at %s").
#include <fmt/printf.h>

#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class LogLevel { kInfo, kWarning, kError };

// printf-style formatting that accepts std::string for %s.
template <typename... Args>
std::string format(const char* fmt_text, const Args&... args) {
  return fmt::sprintf(fmt_text, args...);
}

void log_write(LogLevel level, const std::string& text);

template <typename... Args>
void log_info(const char* fmt_text, const Args&... args) {
  log_write(LogLevel::kInfo, format(fmt_text, args...));
}
template <typename... Args>
void log_warning(const char* fmt_text, const Args&... args) {
  log_write(LogLevel::kWarning, format(fmt_text, args...));
}
template <typename... Args>
void log_error(const char* fmt_text, const Args&... args) {
  log_write(LogLevel::kError, format(fmt_text, args...));
}

// Every line goes to the sinks; stderr is the default one and can be silenced.
using LogSink = std::function<void(LogLevel, const std::string&)>;
int add_log_sink(LogSink sink);
void remove_log_sink(int id);
void set_log_to_stderr(bool on);

// Collects log lines while alive (tests and the scenario runner read them).
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<std::string>& lines() const { return _lines; }
  std::vector<std::string> errors() const;
  bool contains(const std::string& needle) const;
  void clear();

 private:
  int _id;
  std::vector<std::string> _lines;
  std::vector<LogLevel> _levels;
};

}  // namespace engine
