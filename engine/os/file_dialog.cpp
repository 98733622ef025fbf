/*
 * Builds the command line for a desktop dialog program, runs it, and turns its exit code and
 * output into a selected, canceled or error result. FileDialog::show does the blocking run on a
 * worker thread and posts the result to the main loop, where the callback is called. The object,
 * the thread and the posted closure share one State, so a late result can still tell whether its
 * dialog was closed or destroyed. A new dialog can start once the posted closure has cleared the
 * open flag.
 */
#include "engine/os/file_dialog.h"

#include <atomic>

#include "engine/core/log.h"
#include "engine/core/main_queue.h"

namespace engine {

namespace {

std::vector<std::string>& programs() {
  static std::vector<std::string> list{"zenity", "kdialog"};
  return list;
}

// Judges by the file name alone, so a folder called kdialog does not count: /opt/kdialog/zenity is
// cut to zenity and gives false.
bool is_kdialog(const std::string& program) {
  size_t slash = program.rfind('/');
  std::string base = slash == std::string::npos ? program : program.substr(slash + 1);
  return base.find("kdialog") != std::string::npos;
}

// Joins with single spaces, as both programs expect: {"*.json", "*.txt"} becomes "*.json *.txt".
std::string join_patterns(const FileDialogFilter& f) {
  std::string out;
  for (const auto& p : f.patterns) {
    if (!out.empty()) out += ' ';
    out += p;
  }
  return out;
}

}  // namespace

void set_file_dialog_programs(std::vector<std::string> list) {
  programs() = std::move(list);
}
const std::vector<std::string>& file_dialog_programs() {
  return programs();
}

std::string find_file_dialog_program() {
  for (const auto& p : programs()) {
    std::string found = find_program(p);
    if (!found.empty()) return found;
  }
  return "";
}

// The first element is the program itself. Values travel as separate list elements, so titles and
// paths need no shell quoting.
std::vector<std::string> file_dialog_arguments(const std::string& program,
                                               const FileDialogOptions& o) {
  std::vector<std::string> args{program};
  if (is_kdialog(program)) {
    if (!o.title.empty()) {
      args.push_back("--title");
      args.push_back(o.title);
    }
    // kdialog takes the start path and the filter by position. An empty path must therefore become
    // ".", or the filter would land in the path's place.
    std::string start = o.current_path.empty() ? "." : o.current_path;
    // One filter per line, patterns first: "*.json|Charts". The zenity branch below puts the name
    // first instead.
    std::string filter;
    for (const auto& f : o.filters) {
      if (!filter.empty()) filter += '\n';
      filter += join_patterns(f) + "|" + f.name;
    }
    switch (o.mode) {
      case FileDialogMode::kOpenDirectory:
        args.insert(args.end(), {"--getexistingdirectory", start});
        // Returns early because a folder choice takes no filter.
        return args;
      case FileDialogMode::kSaveFile:
        args.insert(args.end(), {"--getsavefilename", start});
        break;
      case FileDialogMode::kOpenFile:
      case FileDialogMode::kOpenFiles:
        args.insert(args.end(), {"--getopenfilename", start});
        break;
    }
    if (!filter.empty()) args.push_back(filter);
    if (o.mode == FileDialogMode::kOpenFiles) {
      args.insert(args.end(), {"--multiple", "--separate-output"});
    }
    return args;
  }
  // zenity and its look-alikes
  args.push_back("--file-selection");
  if (!o.title.empty()) args.push_back("--title=" + o.title);
  if (!o.current_path.empty()) args.push_back("--filename=" + o.current_path);
  switch (o.mode) {
    case FileDialogMode::kOpenFiles:
      // One path per line, like kdialog's --separate-output, so file_dialog_result can read both
      // programs the same way.
      args.insert(args.end(), {"--multiple", "--separator=\n"});
      break;
    case FileDialogMode::kSaveFile:
      args.push_back("--save");
      break;
    case FileDialogMode::kOpenDirectory:
      args.push_back("--directory");
      break;
    case FileDialogMode::kOpenFile:
      break;
  }
  if (o.mode != FileDialogMode::kOpenDirectory) {
    for (const auto& f : o.filters)
      args.push_back("--file-filter=" + f.name + " | " + join_patterns(f));
  }
  return args;
}

// The result starts out as kError, so the early returns that set only a text are failures. Exit
// code 1 is read as the user canceling, and 0 must come with at least one path.
FileDialogResult file_dialog_result(const ProcessResult& process) {
  FileDialogResult r;
  if (!process.started) {
    r.error = process.error;
    return r;
  }
  if (process.exit_code == 1) {
    r.status = FileDialogResult::Status::kCanceled;
    return r;
  }
  if (process.exit_code != 0) {
    r.error = format("dialog program failed with exit code %d", process.exit_code);
    return r;
  }
  size_t start = 0;
  const std::string& out = process.output;
  while (start < out.size()) {
    size_t end = out.find('\n', start);
    // The last line may lack its newline. "/a\n/b" gives end = 2 for the first path and end = 5,
    // the size, for the second; start then becomes 6 and the loop ends.
    if (end == std::string::npos) end = out.size();
    std::string line = out.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) {
      if (line[0] != '/') {
        r.error = "dialog program gave a path that is not absolute: " + line;
        // All or nothing: one relative path also discards the absolute ones read before it.
        r.paths.clear();
        return r;
      }
      r.paths.push_back(std::move(line));
    }
    start = end + 1;
  }
  if (r.paths.empty()) {
    r.error = "dialog program gave no path";
    return r;
  }
  r.status = FileDialogResult::Status::kSelected;
  return r;
}

FileDialogResult run_file_dialog(const FileDialogOptions& options, ProcessHandle* handle) {
  std::string program = find_file_dialog_program();
  if (program.empty()) {
    FileDialogResult r;
    r.error = "no dialog program (install zenity or kdialog)";
    return r;
  }
  return file_dialog_result(run_process(file_dialog_arguments(program, options), handle));
}

// ---------------------------------------------------------------------------------------------
struct FileDialog::State {
  // The worker passes a pointer to this handle to run_process, so the thread's own reference to
  // the State must last as long as the run.
  ProcessHandle handle;
  std::atomic<bool> closed{false};
  bool open = false;  // main loop only
  bool alive = true;  // main loop only: false once the FileDialog is gone
};

FileDialog::~FileDialog() {
  if (_state) {
    // Cleared before the join, so a result already waiting in the main queue is dropped instead of
    // reaching the callback. Terminating comes before the join too, since the thread is blocked
    // until the program ends.
    _state->alive = false;
    _state->closed = true;
    _state->handle.terminate();
  }
  join();
}

void FileDialog::join() {
  if (_thread.joinable()) _thread.join();
}

bool FileDialog::is_open() const {
  return _state && _state->open;
}

// Does not wait or clear the open flag: is_open() stays true until the posted result has run on
// the main loop.
void FileDialog::close() {
  if (!is_open()) return;
  _state->closed = true;
  _state->handle.terminate();
}

bool FileDialog::show(const FileDialogOptions& options, Callback done) {
  if (is_open()) {
    log_error("A file dialog is already open");
    return false;
  }
  join();  // the previous dialog's thread has posted its result and is ending
  if (_state) _state->alive = false;
  auto state = std::make_shared<State>();
  state->open = true;
  _state = state;
  // Captures the State and the callback but not the FileDialog, which may be destroyed before the
  // posted closure runs.
  auto finish = [state, done = std::move(done)](FileDialogResult r) {
    post_to_main([state, done, r = std::move(r)]() mutable {
      // Cleared before the callback, so the callback may call show() again.
      state->open = false;
      if (!state->alive) return;
      // close() wins over whatever the program returned, even a path. Doing this before the error
      // check also keeps the exit code of a terminated program out of the log.
      if (state->closed) {
        r = FileDialogResult{};
        r.status = FileDialogResult::Status::kCanceled;
      }
      if (r.status == FileDialogResult::Status::kError) log_error("File dialog: %s", r.error);
      if (done) done(r);
    });
  };
  std::string program = find_file_dialog_program();
  if (program.empty()) {
    FileDialogResult r;
    r.error = "no dialog program (install zenity or kdialog)";
    // No thread is needed here, but the result still goes through the main queue, so the callback
    // never runs inside show().
    finish(std::move(r));
    return true;
  }
  auto args = file_dialog_arguments(program, options);
  _thread = std::thread([state, args = std::move(args), finish]() mutable {
    finish(file_dialog_result(run_process(args, &state->handle)));
  });
  return true;
}

}  // namespace engine
