#pragma once
// A scriptable stand-in for a platform plugin: it records every call with its arguments and
// answers as scripted, with a return value and reports emitted some frames later.
//   auto* fake = os().plugins().add(std::make_unique<FakePlugin>("zelq-taptap-cn"));
//   fake->on("login", {}, {{2, "login_completed", Array{account_text}}});
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/os/plugin.h"

namespace engine {

class FakePlugin : public Plugin {
 public:
  struct Emission {
    int frames = 0;  // turns of the main loop after the call (0 and 1: the next one)
    std::string signal;
    Array args;
  };
  struct Answer {
    Variant result;
    std::vector<Emission> emissions;
  };
  struct Call {
    std::string method;
    Array args;
  };
  using Handler = std::function<Answer(FakePlugin& self, const Array& args)>;

  explicit FakePlugin(std::string name) : Plugin(std::move(name)) {}

  // The answer to every call of `method` (replacing an earlier one).
  FakePlugin& on(const std::string& method, Variant result = {},
                 std::vector<Emission> emissions = {});
  FakePlugin& on(const std::string& method, Handler handler);
  // An answer for the next call only; queued answers are used, in order, before `on`'s.
  FakePlugin& once(const std::string& method, Variant result = {},
                   std::vector<Emission> emissions = {});

  // Only scripted methods exist; calls of others are still recorded and give null.
  bool has_method(std::string_view method) const override;
  Variant call_array(const std::string& method, const Array& args) override;

  const std::vector<Call>& calls() const { return _calls; }
  std::vector<std::string> call_names() const;
  // The calls of one method, in order.
  std::vector<Array> calls_of(std::string_view method) const;
  int call_count(std::string_view method) const;
  void clear_calls() { _calls.clear(); }

 private:
  std::map<std::string, Handler, std::less<>> _handlers;
  std::map<std::string, std::deque<Answer>, std::less<>> _queued;
  std::vector<Call> _calls;
};

}  // namespace engine
