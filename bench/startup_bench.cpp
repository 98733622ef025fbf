// The app's start as a user sees it: the real program in its own process, headless.
//   StartToHome/fresh      start -> "/home" ready (63 frames) on an empty user folder
//   StartToHome/unchanged  the same over the folder an earlier start left
//   FirstFrame             process start -> first frame
// Reported: wall time (the benchmark's time), the process's CPU seconds ("cpu_s") and the files
// it wrote ("files_written": files new or replaced, by inode and modification time).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Stamp {
  ino_t inode;
  int64_t mtime_ns;
  bool operator==(const Stamp&) const = default;
};

std::map<std::string, Stamp> snapshot(const fs::path& dir) {
  std::map<std::string, Stamp> out;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    struct stat st {};
    if (!it->is_regular_file() || ::stat(it->path().c_str(), &st) != 0) continue;
    out[it->path().string()] = {st.st_ino,
                                int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
  }
  return out;
}

int changed_files(const std::map<std::string, Stamp>& before,
                  const std::map<std::string, Stamp>& after) {
  int n = 0;
  for (const auto& [path, stamp] : after) {
    auto it = before.find(path);
    if (it == before.end() || !(it->second == stamp)) ++n;
  }
  return n;
}

struct Run {
  double wall_s = 0, cpu_s = 0;
  int exit_code = -1;
};

// Runs the app with these arguments; its CPU comes from the kernel's account of the child.
Run run_app(const std::vector<std::string>& args) {
  std::vector<std::string> all{APP_BINARY};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
  Run run;
  auto t0 = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    struct rusage use {};
    if (wait4(pid, &status, 0, &use) == pid) {
      run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      run.cpu_s = double(use.ru_utime.tv_sec + use.ru_stime.tv_sec) +
                  double(use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e6;
    }
  }
  run.wall_s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  posix_spawn_file_actions_destroy(&files);
  return run;
}

fs::path user_folder() {
  return fs::temp_directory_path() / "zelq-startup-bench";
}

void measure(benchmark::State& state, int frames, bool fresh) {
  fs::path dir = user_folder();
  fs::remove_all(dir);
  std::vector<std::string> args{"--headless", "--frames", std::to_string(frames), "--user-dir",
                                dir.string()};
  if (!fresh) run_app(args);  // the earlier start
  double cpu = 0;
  int written = 0;
  for (auto _ : state) {
    if (fresh) {
      state.PauseTiming();
      fs::remove_all(dir);
      state.ResumeTiming();
    }
    auto before = snapshot(dir);
    Run run = run_app(args);
    if (run.exit_code != 0) {
      state.SkipWithError("the app failed");
      break;
    }
    state.SetIterationTime(run.wall_s);
    cpu += run.cpu_s;
    written += changed_files(before, snapshot(dir));
  }
  state.counters["cpu_s"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
  state.counters["files_written"] =
      benchmark::Counter(double(written), benchmark::Counter::kAvgIterations);
  fs::remove_all(dir);
}

void BM_StartToHome(benchmark::State& state) {
  measure(state, 63, state.range(0) == 0);
}
BENCHMARK(BM_StartToHome)
    ->ArgName("unchanged")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

void BM_FirstFrame(benchmark::State& state) {
  measure(state, 1, false);
}
BENCHMARK(BM_FirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
