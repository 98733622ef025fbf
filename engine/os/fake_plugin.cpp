/*
 * Answers plugin calls from prepared replies and records each call for later inspection. on() sets
 * a lasting handler and once() queues single answers; call_array() records the call, prefers the
 * queue over the handler, and schedules the signals that belong to the answer.
 */
#include "engine/os/fake_plugin.h"

#include "engine/core/log.h"

namespace engine {

FakePlugin& FakePlugin::on(const std::string& method, Variant result,
                           std::vector<Emission> emissions) {
  Answer answer{std::move(result), std::move(emissions)};
  // A fixed answer is wrapped as a handler that returns a fresh copy on each call.
  return on(method, [answer](FakePlugin&, const Array&) { return answer; });
}

FakePlugin& FakePlugin::on(const std::string& method, Handler handler) {
  _handlers[method] = std::move(handler);
  return *this;
}

FakePlugin& FakePlugin::once(const std::string& method, Variant result,
                             std::vector<Emission> emissions) {
  _queued[method].push_back(Answer{std::move(result), std::move(emissions)});
  return *this;
}

bool FakePlugin::has_method(std::string_view method) const {
  // A method whose queue has run empty still counts, because call_array() leaves its entry in the
  // map.
  return _handlers.find(method) != _handlers.end() || _queued.find(method) != _queued.end();
}

Variant FakePlugin::call_array(const std::string& method, const Array& args) {
  // Arguments are copied: the caller may reuse its array.
  _calls.push_back(Call{method, args.duplicate(true)});
  Answer answer;
  auto q = _queued.find(method);
  // Queued answers are used up in the order they were added; after that the handler takes over
  // again.
  if (q != _queued.end() && !q->second.empty()) {
    answer = std::move(q->second.front());
    q->second.pop_front();
  } else if (auto h = _handlers.find(method); h != _handlers.end()) {
    answer = h->second(*this, args);
  } else {
    // The call stays in the record even without an answer, and the caller gets a null value.
    log_info("Fake plugin %s has no answer for %s", get_name(), method);
    return {};
  }
  for (auto& e : answer.emissions) emit_later(e.signal, e.args.duplicate(true), e.frames);
  return answer.result;
}

std::vector<std::string> FakePlugin::call_names() const {
  std::vector<std::string> out;
  for (const auto& c : _calls) out.push_back(c.method);
  return out;
}

std::vector<Array> FakePlugin::calls_of(std::string_view method) const {
  std::vector<Array> out;
  for (const auto& c : _calls)
    if (c.method == method) out.push_back(c.args);
  return out;
}

int FakePlugin::call_count(std::string_view method) const {
  int n = 0;
  for (const auto& c : _calls)
    if (c.method == method) ++n;
  return n;
}

}  // namespace engine
