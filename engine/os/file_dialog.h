#pragma once
// Desktop file dialogs through a dialog program (zenity or kdialog), run with an argument list
// on a thread of its own so the frame never waits for the user.
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/os/process.h"

namespace engine {

enum class FileDialogMode { kOpenFile, kOpenFiles, kSaveFile, kOpenDirectory };

struct FileDialogFilter {
  std::string name;                   // "Charts"
  std::vector<std::string> patterns;  // {"*.json"}
};

struct FileDialogOptions {
  FileDialogMode mode = FileDialogMode::kOpenFile;
  std::string title;
  std::string current_path;  // a folder, or a file name to suggest when saving
  std::vector<FileDialogFilter> filters;
};

struct FileDialogResult {
  enum class Status { kSelected, kCanceled, kError };
  Status status = Status::kError;
  std::vector<std::string> paths;  // absolute paths, when selected
  std::string error;               // when kError: "no dialog program" and the like

  bool selected() const { return status == Status::kSelected; }
};

// The programs tried, in order (a name looked up in PATH, or a path). Tests point it at a fake.
void set_file_dialog_programs(std::vector<std::string> programs);
const std::vector<std::string>& file_dialog_programs();
// The first installed program of the list, or "".
std::string find_file_dialog_program();

// The argument list for a program: its kind is told by its file name ("kdialog" or zenity's).
std::vector<std::string> file_dialog_arguments(const std::string& program,
                                               const FileDialogOptions& options);
// Reads a finished dialog program's exit code and output.
FileDialogResult file_dialog_result(const ProcessResult& process);

// Blocks until the user answers; for worker threads and tests.
FileDialogResult run_file_dialog(const FileDialogOptions& options, ProcessHandle* handle = nullptr);

// One dialog at a time; the callback runs on the main loop.
class FileDialog {
 public:
  using Callback = std::function<void(const FileDialogResult&)>;
  FileDialog() = default;
  // Closes an open dialog and waits for its thread; its callback is not run.
  ~FileDialog();
  FileDialog(const FileDialog&) = delete;
  FileDialog& operator=(const FileDialog&) = delete;

  // False when a dialog is already open (logged). Without a dialog program the callback gets
  // an error result on the next turn of the main loop.
  bool show(const FileDialogOptions& options, Callback done);
  bool is_open() const;
  // Closes the open dialog; its callback gets kCanceled.
  void close();

 private:
  struct State;
  void join();
  std::shared_ptr<State> _state;
  std::thread _thread;
};

}  // namespace engine
