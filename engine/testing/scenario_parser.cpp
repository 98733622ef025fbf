// The text side of scenarios: words and steps, apart from the runner so the fuzz build can
// instrument it (the runner's coroutines cannot be).
#include "engine/core/log.h"
#include "engine/testing/scenario_runner.h"

namespace engine::testing {

// Splits at spaces and tabs. A word that opens with a quote runs to the next quote not preceded by
// a backslash, so "a b" is one word and "" is an empty one; an unclosed quote takes the rest of
// the text. A quote in the middle of a bare word is an ordinary character.
std::vector<std::string> split_scenario_words(const std::string& text) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    if (i >= text.size()) break;
    std::string word;
    if (text[i] == '"') {
      ++i;
      while (i < text.size() && text[i] != '"') {
        if (text[i] == '\\' && i + 1 < text.size()) ++i;
        word += text[i++];
      }
      ++i;  // closing quote
    } else {
      while (i < text.size() && text[i] != ' ' && text[i] != '\t') word += text[i++];
    }
    out.push_back(word);
  }
  return out;
}

// Replaces the current steps. Names are checked against the registry, so the built-in steps are
// registered first. On failure the steps before the bad line stay in _steps; error may be null.
bool ScenarioRunner::parse(const std::string& text, std::string* error) {
  register_builtin_scenario_steps();
  _steps.clear();
  size_t pos = 0;
  int line_no = 0;
  while (pos <= text.size()) {
    size_t nl = text.find('\n', pos);
    std::string line = text.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
    // One past the end stops the loop, while pos == size still reads the empty line after a final
    // newline.
    pos = nl == std::string::npos ? text.size() + 1 : nl + 1;
    ++line_no;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') continue;
    line = line.substr(first);
    size_t sp = line.find_first_of(" \t");
    ScenarioStep step;
    step.name = line.substr(0, sp);
    step.line = line_no;
    step.text = line;
    const StepSpec* found = find_step(step.name);
    if (!found) {
      if (error) *error = format("line %d: unknown step \"%s\"", line_no, step.name);
      return false;
    }
    const StepSpec& spec = *found;
    std::string rest = sp == std::string::npos ? "" : line.substr(sp + 1);
    // With max_args 3, the rest "a.txt 2 hello big world" gives "a.txt", "2" and "hello big
    // world", so the last argument needs no quotes.
    if (spec.rest_of_line && spec.max_args > 0) {
      // Words up to the last argument, then the rest of the line as one.
      std::vector<std::string> words;
      size_t p = 0;
      for (int k = 0; k < spec.max_args - 1; ++k) {
        size_t b = rest.find_first_not_of(" \t", p);
        if (b == std::string::npos) break;
        size_t e = rest.find_first_of(" \t", b);
        if (rest[b] == '"') {
          auto w = split_scenario_words(rest.substr(b));
          size_t close = rest.find('"', b + 1);
          words.push_back(w.empty() ? "" : w[0]);
          p = close == std::string::npos ? rest.size() : close + 1;
          continue;
        }
        words.push_back(rest.substr(b, e == std::string::npos ? std::string::npos : e - b));
        p = e == std::string::npos ? rest.size() : e;
      }
      size_t b = rest.find_first_not_of(" \t", p);
      if (b != std::string::npos) {
        std::string last = rest.substr(b);
        while (!last.empty() && (last.back() == ' ' || last.back() == '\t')) last.pop_back();
        // Quotes around the last argument keep its outer blanks, which were just trimmed from the
        // bare line. Only this outer pair goes; backslashes and inner quotes stay as written.
        if (last.size() >= 2 && last.front() == '"' && last.back() == '"')
          last = last.substr(1, last.size() - 2);
        words.push_back(last);
      }
      step.args = words;
    } else {
      step.args = split_scenario_words(rest);
    }
    int n = int(step.args.size());
    if (n < spec.min_args || n > spec.max_args) {
      if (error)
        *error = format("line %d: \"%s\" takes %d to %d arguments, got %d", line_no, step.name,
                        spec.min_args, spec.max_args, n);
      return false;
    }
    _steps.push_back(std::move(step));
  }
  return true;
}

}  // namespace engine::testing
