/*
 * Runs a child process with its standard output on a pipe, and looks programs up in PATH.
 * run_process spawns, reads until the pipe ends, waits and then reaps, all on the calling thread.
 * A ProcessHandle shares the pid with other threads under its mutex.
 */
#include "engine/os/process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "engine/core/log.h"

extern char** environ;

namespace engine {

void ProcessHandle::terminate() {
  std::lock_guard<std::mutex> lock(_mutex);
  // Set even when there is no pid yet, since run_process tests it right after the spawn. Nothing
  // resets it, so a later run with the same handle gets SIGTERM at its start too.
  _terminate = true;
  // The pid is cleared before the child is reaped, so it never names a reused process.
  if (_pid > 0) kill(_pid, SIGTERM);
}

ProcessResult run_process(const std::vector<std::string>& argv, ProcessHandle* handle,
                          size_t max_output) {
  ProcessResult result;
  if (argv.empty() || argv[0].empty()) {
    result.error = "no program given";
    return result;
  }
  int fds[2];
  // O_CLOEXEC keeps both pipe ends from leaking into spawned programs; the copy that dup2 puts on
  // descriptor 1 does not carry the flag and stays open.
  if (pipe2(fds, O_CLOEXEC) != 0) {
    result.error = format("pipe failed: %s", std::strerror(errno));
    return result;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);

  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  pid_t pid = 0;
  int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent has to drop its write end, or the read loop would never see the end of the output.
  close(fds[1]);
  if (rc != 0) {
    close(fds[0]);
    result.error = format("cannot run %s: %s", argv[0], std::strerror(rc));
    return result;
  }
  if (handle) {
    std::lock_guard<std::mutex> lock(handle->_mutex);
    handle->_pid = pid;
    if (handle->_terminate) kill(pid, SIGTERM);
  }
  result.started = true;

  char buffer[4096];
  for (;;) {
    ssize_t n = read(fds[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    // Output beyond the cap is still read but dropped, so the child does not block on a full pipe.
    // With max_output 5000, two full reads of 4096 add 4096 and then 904 bytes.
    size_t room = max_output > result.output.size() ? max_output - result.output.size() : 0;
    result.output.append(buffer, std::min(size_t(n), room));
  }
  close(fds[0]);

  // Wait without reaping, forget the pid, then reap: terminate() cannot hit a reused pid.
  siginfo_t info{};
  while (waitid(P_PID, id_t(pid), &info, WEXITED | WNOWAIT) != 0 && errno == EINTR) {
  }
  if (handle) {
    std::lock_guard<std::mutex> lock(handle->_mutex);
    handle->_pid = 0;
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A child that calls exit(3) gives 3; one ended by SIGTERM gives -1.
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

std::string find_program(const std::string& name) {
  if (name.empty()) return "";
  if (name.find('/') != std::string::npos) return access(name.c_str(), X_OK) == 0 ? name : "";
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
  size_t start = 0;
  // The <= lets a trailing colon count as an empty entry, which means the current directory:
  // "/bin:" tries /bin/name, then ./name.
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    // Appended in place: g++ 12 warns falsely (-Wrestrict) on `dir + "/" + name` at -O3.
    std::string full;
    if (end == start)
      full = ".";
    else
      full.assign(dirs, start, end - start);
    full += '/';
    full += name;
    if (access(full.c_str(), X_OK) == 0) return full;
    start = end + 1;
  }
  return "";
}

}  // namespace engine
