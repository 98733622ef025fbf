/*
 * Prints finished text to stderr with a level prefix, then passes it without the prefix to the
 * registered sinks in the order they were added. The sink list and the stderr switch live in one
 * mutex-guarded state. LogCapture is a sink with storage, registered for its own lifetime.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <mutex>
#include <utility>

namespace engine {
namespace {

struct LogState {
  std::mutex mutex;
  std::vector<std::pair<int, LogSink>> sinks;
  int next_id = 1;
  bool to_stderr = true;
};

LogState& state() {
  // Built on first use, so code that logs during static initialisation finds it ready.
  static LogState s;
  return s;
}

}  // namespace

void log_write(LogLevel level, const std::string& text) {
  auto& s = state();
  std::vector<std::pair<int, LogSink>> sinks;
  bool to_stderr;
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    // Copied so that sinks run unlocked; one that adds or removes a sink would otherwise deadlock
    // here.
    sinks = s.sinks;
    to_stderr = s.to_stderr;
  }
  if (to_stderr) {
    const char* prefix = level == LogLevel::kError     ? "ERROR: "
                         : level == LogLevel::kWarning ? "WARNING: "
                                                       : "";
    std::fprintf(stderr, "%s%s\n", prefix, text.c_str());
  }
  for (auto& [id, sink] : sinks) sink(level, text);
}

int add_log_sink(LogSink sink) {
  auto& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  int id = s.next_id++;
  s.sinks.emplace_back(id, std::move(sink));
  return id;
}

void remove_log_sink(int id) {
  auto& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  std::erase_if(s.sinks, [id](const auto& p) { return p.first == id; });
}

void set_log_to_stderr(bool on) {
  auto& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.to_stderr = on;
}

LogCapture::LogCapture() {
  // The sink holds this, so the object must stay in place and the destructor must remove it.
  _id = add_log_sink([this](LogLevel level, const std::string& text) {
    _lines.push_back(text);
    _levels.push_back(level);
  });
}

LogCapture::~LogCapture() {
  remove_log_sink(_id);
}

std::vector<std::string> LogCapture::errors() const {
  std::vector<std::string> out;
  // _lines and _levels grow and clear together, so one index fits both.
  for (size_t i = 0; i < _lines.size(); ++i)
    if (_levels[i] == LogLevel::kError) out.push_back(_lines[i]);
  return out;
}

bool LogCapture::contains(const std::string& needle) const {
  for (auto& l : _lines)
    if (l.find(needle) != std::string::npos) return true;
  return false;
}

void LogCapture::clear() {
  _lines.clear();
  _levels.clear();
}

}  // namespace engine
