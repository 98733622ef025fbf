#pragma once
// Runs a program with an argument list (no shell) and reads what it prints.
#include <atomic>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

struct ProcessResult {
  bool started = false;  // false: the program could not be run (see error)
  int exit_code = -1;    // the program's exit status; -1 when killed by a signal
  std::string output;    // its standard output (capped)
  std::string error;     // why it could not be run
};

// Lets another thread end a running program.
class ProcessHandle {
 public:
  // Sends SIGTERM to the program if it still runs, or as soon as it starts.
  void terminate();

 private:
  friend ProcessResult run_process(const std::vector<std::string>&, ProcessHandle*, size_t);
  std::mutex _mutex;
  int _pid = 0;  // set while the child exists and is not reaped
  bool _terminate = false;
};

// Blocks until the program ends. argv[0] is looked up in PATH when it has no slash.
// Standard input is /dev/null and standard error is discarded.
ProcessResult run_process(const std::vector<std::string>& argv, ProcessHandle* handle = nullptr,
                          size_t max_output = 1 << 20);

// The full path of a program found in PATH (or the path itself when it holds a slash and is
// executable), or "".
std::string find_program(const std::string& name);

}  // namespace engine
