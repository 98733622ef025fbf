#pragma once
// Files and folders below user://, res:// or any plain path. Reads take the whole file at once;
// writes are atomic: the text goes to a temporary file in the same folder, is flushed to disk and
// then renamed over the target, so an interrupted write leaves the old file whole. A write of the
// bytes the file already holds does nothing (a save that changes nothing costs no disk write).
// Writes queued for the background writer (file_writer.h) are seen here as if they had landed.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/error.h"

namespace engine {

class FileAccess {
 public:
  enum class Mode { kRead, kWrite };

  // Null on failure, with the reason in `error` when given. A read of a missing file is
  // kFileNotFound; opening for writing fails only when the path is invalid.
  static std::unique_ptr<FileAccess> open(const std::string& path, Mode mode,
                                          Error* error = nullptr);
  // A write that was not closed is committed here (errors are logged).
  ~FileAccess();
  FileAccess(const FileAccess&) = delete;
  FileAccess& operator=(const FileAccess&) = delete;

  const std::string& get_path() const { return _path; }
  Mode get_mode() const { return _mode; }

  // Reading. eof_reached() is true once every byte has been read.
  bool eof_reached() const { return _pos >= _data.size(); }
  // The next line without its line end ("\n" or "\r\n"); "" at the end.
  std::string get_line();
  // The next comma-separated record (a quoted field may span lines); empty at the end.
  std::vector<std::string> get_csv_line(char delim = ',');
  // The whole content, whatever has been read.
  const std::string& get_as_text() const { return _data; }
  size_t get_position() const { return _pos; }
  size_t get_length() const { return _data.size(); }

  // Writing: collected in memory and put in place by close().
  void store_string(std::string_view text);
  void store_line(std::string_view line);  // adds "\n"
  void store_csv_line(const std::vector<std::string>& fields, char delim = ',');

  // Commits a write (atomically) or ends a read. Idempotent: later calls return the first result.
  Error close();
  // Commits a write through the background writer (file_writer.h) and returns at once: kOk once
  // queued; a failure when it runs is logged, then `failure_text`. A read just ends.
  Error close_async(std::string failure_text = {});
  // Drops a write without touching the file.
  void discard();

 private:
  FileAccess(std::string path, std::string real_path, Mode mode);

  std::string _path;
  std::string _real_path;
  Mode _mode;
  std::string _data;
  size_t _pos = 0;
  bool _closed = false;
  Error _close_result = Error::kOk;
};

// Whole-file helpers.
std::optional<std::string> read_file(const std::string& path, Error* error = nullptr);
Error write_file_atomic(const std::string& path, std::string_view content);
// Lines without their ends; a final line end adds no empty line.
std::optional<std::vector<std::string>> read_lines(const std::string& path, Error* error = nullptr);

// Folders and entries.
bool file_exists(const std::string& path);
bool dir_exists(const std::string& path);
bool path_exists(const std::string& path);  // file or folder
// Makes the folder and any missing parents; kOk when it already exists.
Error make_dir_recursive(const std::string& path);
// Removes a file or an empty folder.
Error remove_path(const std::string& path);
// Moves a file or folder; an existing target file is replaced atomically.
Error rename_path(const std::string& from, const std::string& to);
// Names (not paths) of the files or sub-folders, sorted by name. Names that begin with '.' (our
// temporary files among them) are left out. res:// is listed from the build's manifest.
std::vector<std::string> list_files(const std::string& dir);
std::vector<std::string> list_dirs(const std::string& dir);

// Tests: called for each atomic write that changes the file, after the temporary file is written
// and flushed, just before the rename. Returning true makes the write stop there, as if the process
// died: the temporary file stays, the target is not replaced, and the write reports kCantWrite.
// Pass {} to remove.
void set_write_fault_for_tests(std::function<bool(const std::string& real_path)> hook);

}  // namespace engine
