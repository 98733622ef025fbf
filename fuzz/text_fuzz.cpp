// Readers of text tables and scenario files. The first byte picks the reader, the rest is the
// text:
//   0  a translation table (TranslationServer::load_csv_text)
//   1  a scenario file: the runner's parser, then the steps that need no screen run on an empty
//      tree, which checks their arguments (line numbers, expect-file-match patterns) against a
//      small file of the user folder
//   2  a pattern (first line) and a subject (the rest) through the regex wrapper
// Besides "no crash, no sanitizer report": a table that loads translates every key to a text,
// parsed steps have the arguments their step takes and end without a screen, and matches lie in
// order inside their subject.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include <fcntl.h>
#include <unistd.h>

#include "engine/core/log.h"
#include "engine/core/task.h"
#include "engine/i18n/translation_server.h"
#include "engine/os/regex.h"
#include "engine/testing/headless_tree.h"
#include "engine/testing/scenario_runner.h"
#include "fuzz/fuzz_support.h"

namespace {

using fuzz::check;

void fuzz_table(std::string_view text) {
  engine::TranslationServer& ts = engine::TranslationServer::get();
  ts.clear();
  if (ts.load_csv_text(text, "fuzz.csv") != engine::Error::kOk) {
    check(ts.get_keys().empty());
    return;
  }
  check(!ts.get_loaded_locales().empty());
  for (const std::string& locale : ts.get_loaded_locales()) {
    ts.set_locale(locale);
    check(ts.get_locale() == locale);
    size_t n = 0;
    for (const std::string& key : ts.get_keys()) {
      if (++n > 64) break;
      const std::string shown = ts.translate(key);
      check(!shown.empty() || key.empty());
      if (!ts.has_translation(locale, key)) check(shown == key);
    }
  }
  ts.set_locale("xx_YY");  // no table: keys as they are
  ts.clear();
}

int null_fd() {
  static const int fd = open("/dev/null", O_WRONLY);
  return fd;
}

// Steps that wait on frames or time, or draw: the empty tree below runs no frames.
bool needs_screen(const std::string& step) {
  return step == "wait" || step == "screenshot" || step == "hold" || step == "monkey" ||
         step == "expect-quit";
}

void fuzz_scenario(std::string_view text) {
  using engine::testing::ScenarioRunner;
  ScenarioRunner runner;
  std::string error;
  if (!runner.parse(std::string(text), &error)) {
    check(!error.empty());
    return;
  }
  for (const auto& step : runner.steps()) {
    const ScenarioRunner::StepSpec* spec = ScenarioRunner::find_step(step.name);
    check(spec != nullptr);
    check(int(step.args.size()) >= spec->min_args && int(step.args.size()) <= spec->max_args);
    if (needs_screen(step.name)) return;
  }
  // Nothing on screen: steps that look for a node or input fail at once, the others read the
  // user folder and the log; none waits.
  engine::testing::HeadlessTree ht;
  engine::testing::ScenarioContext ctx;
  ctx.tree = &ht.tree();
  ctx.file = "fuzz.scn";
  // The runner prints each failing step to stderr; a run prints nothing (a crash inside it
  // still leaves its input behind).
  std::fflush(stderr);
  const int saved = dup(2);
  dup2(null_fd(), 2);
  engine::Task<int> run = runner.run(ctx);
  std::fflush(stderr);
  dup2(saved, 2);
  close(saved);
  check(run.done());
  check(run.result() == 0 || !ctx.failure.empty());
}

void fuzz_regex(std::string_view text) {
  const size_t nl = text.find('\n');
  const std::string_view pattern = text.substr(0, nl);
  const std::string_view subject = nl == std::string_view::npos ? "" : text.substr(nl + 1);
  engine::Regex re;
  std::string error;
  if (!re.compile(pattern, &error)) {
    check(!re.is_valid() && !error.empty());
    return;
  }
  int last_end = 0;
  for (const engine::RegexMatch& m : re.search_all(subject)) {
    check(m.group_count() == re.capture_count() + 1);
    check(m.get_start() >= last_end && m.get_end() >= m.get_start());
    check(size_t(m.get_end()) <= subject.size());
    check(m.get_string() ==
          subject.substr(size_t(m.get_start()), size_t(m.get_end() - m.get_start())));
    for (int g = 1; g < m.group_count(); ++g)
      check(m.get_start(g) == -1 ||
            (m.get_start(g) >= 0 && size_t(m.get_end(g)) <= subject.size()));
    for (const auto& [name, index] : m.names()) check(m.group_index(name) == index);
    last_end = m.get_end();
  }
  (void)re.sub(subject, "<$0>", true);
  (void)re.sub(subject, "${1}$$", false);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::set_log_to_stderr(false);
  fuzz::scratch_user_dir();
  fuzz::put_user_file("scores.txt", "score 2048\nbest: 4096 at 2026-12-31\n\n3,0,1,2\n");
  engine::testing::register_builtin_scenario_steps();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Tables and scenarios are small; longer inputs only slow the search.
  if (size > 16384) return -1;
  fuzz::run_picked(data, size, {fuzz_table, fuzz_scenario, fuzz_regex});
  return 0;
}
