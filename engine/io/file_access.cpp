/*
 * Reads, writes, lists, renames and removes files named by engine paths, which are first turned
 * into real ones. A FileAccess works on a memory buffer: reading fills it at open, and writing
 * reaches the disk or the background queue only on closing. Direct writes go through write_now,
 * which drops queued work for the path and then replaces the file by way of a temporary one.
 * Reads, file listings and existence checks of files consult the queue before the disk, so callers
 * see pending writes and removals as already done.
 */
#include "engine/io/file_access.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <set>

#include "engine/core/log.h"
#include "engine/io/csv.h"
#include "engine/io/file_writer.h"
#include "engine/io/file_writer_internal.h"
#include "engine/io/paths.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::mutex g_hook_mutex;
std::function<bool(const std::string&)> g_write_fault;

Error read_whole(const std::string& real, std::string& out) {
  if (real.empty()) return Error::kInvalidPath;
  // A pending write supplies the content itself and a pending removal counts as a missing file,
  // whatever the disk still holds.
  switch (detail::queued_state(real, &out)) {
    case detail::Queued::kWrite:
      return Error::kOk;
    case detail::Queued::kRemoval:
      return Error::kFileNotFound;
    case detail::Queued::kNone:
      break;
  }
  int fd = ::open(real.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return (errno == ENOENT || errno == ENOTDIR) ? Error::kFileNotFound : Error::kCantOpen;
  struct stat st {};
  // A folder can be opened read-only without error, so it is turned away here, along with devices
  // and pipes.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return Error::kCantOpen;
  }
  out.clear();
  // The size is only a hint for the allocation; the loop reads to the end of the file, so a file
  // that grows or shrinks meanwhile is still handled.
  out.reserve(static_cast<size_t>(st.st_size));
  char buf[16384];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return Error::kCantRead;
    }
    if (n == 0) break;
    out.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return Error::kOk;
}

bool write_all(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    // write() may accept only part: of 10000 bytes with 4096 taken, the next round offers the
    // remaining 5904.
    data.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// Whether the file at `real` already holds exactly `content` (a save that changes nothing then
// writes nothing: no rename, no fsync, the file's time kept).
bool holds_content(const std::string& real, std::string_view content) {
  int fd = ::open(real.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  // Comparing sizes first settles many differing files without reading them.
  bool same = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
              static_cast<uint64_t>(st.st_size) == content.size();
  char buf[16384];
  while (same && !content.empty()) {
    ssize_t n = ::read(fd, buf, std::min(sizeof buf, content.size()));
    if (n < 0 && errno == EINTR) continue;
    // A zero read means the file became shorter after the size check, which counts as different.
    if (n <= 0 || std::memcmp(buf, content.data(), static_cast<size_t>(n)) != 0) same = false;
    if (same) content.remove_prefix(static_cast<size_t>(n));
  }
  ::close(fd);
  return same;
}

}  // namespace

// `shown`: the path as the caller named it, for the log (never the user folder's real place).
Error detail::atomic_write_real(const std::string& real, std::string_view content,
                                const std::string& shown) {
  if (real.empty()) return Error::kInvalidPath;
  if (holds_content(real, content)) return Error::kOk;
  fs::path target(real);
  const std::string dir = target.has_parent_path() ? target.parent_path().string() : ".";
  std::string name = target.filename().string();
  if (name.empty()) return Error::kInvalidPath;
  // The temporary file sits beside the target because rename cannot cross file systems. For
  // "saves/a.cfg" the template is "saves/.a.cfg.tmp-XXXXXX"; the leading dot keeps it out of
  // list_entries, and mkstemp fills in the final name in place.
  std::string tmpl = dir + "/." + name + ".tmp-XXXXXX";
  int fd = ::mkstemp(tmpl.data());
  if (fd < 0) {
    log_error("Failed to write %s: %s", shown, std::strerror(errno));
    return Error::kCantWrite;
  }
  ::fchmod(fd, 0644);
  // The content must be on disk before the rename; otherwise a crash could leave the target name
  // on an incomplete file.
  bool ok = write_all(fd, content) && ::fsync(fd) == 0;
  // close() stands first so that it runs even when the write failed; the other order would skip it
  // and leak the descriptor.
  ok = (::close(fd) == 0) && ok;
  if (!ok) {
    log_error("Failed to write %s: %s", shown, std::strerror(errno));
    ::unlink(tmpl.c_str());
    return Error::kCantWrite;
  }
  // Called outside the lock: a test's hook may hold the background writer while the main loop
  // writes.
  std::function<bool(const std::string&)> fault;
  {
    std::lock_guard lock(g_hook_mutex);
    fault = g_write_fault;
  }
  if (fault && fault(real)) return Error::kCantWrite;
  // Rename swaps the name in one step, so a reader opening the path finds either the whole old
  // file or the whole new one.
  if (::rename(tmpl.c_str(), real.c_str()) != 0) {
    log_error("Failed to replace %s: %s", shown, std::strerror(errno));
    ::unlink(tmpl.c_str());
    return Error::kCantWrite;
  }
  // Make the rename itself durable.
  int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // The new file is already in place here, so a folder that cannot be opened does not turn the
  // write into a failure.
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return Error::kOk;
}

namespace {

// A write of the caller's own: it replaces what the background writer holds for the path.
Error write_now(const std::string& real, std::string_view content, const std::string& shown) {
  if (real.empty()) return Error::kInvalidPath;
  // Must come before the write, or an older queued write could land afterwards and overwrite the
  // newer content.
  detail::supersede_queued(real);
  return detail::atomic_write_real(real, content, shown);
}

// The queue is asked before the disk: an operation that lands in between would otherwise pair a
// stale look at the disk with a queue that no longer holds it.
template <typename OnDisk>
bool queued_exists(const std::string& real, OnDisk on_disk) {
  switch (detail::queued_state(real)) {
    case detail::Queued::kWrite:
      return true;
    case detail::Queued::kRemoval:
      return false;
    case detail::Queued::kNone:
      break;
  }
  return on_disk();
}

std::vector<std::string> list_entries(const std::string& dir, bool want_dirs) {
  std::vector<std::string> names;
  // Resource folders are listed from the manifest when there is one. It names files by full
  // relative path, so folders are deduced from the part before the next slash.
  if (is_res_path(dir) && !res_manifest().empty()) {
    std::string rel = dir.substr(6);
    while (!rel.empty() && rel.front() == '/') rel.erase(0, 1);
    while (!rel.empty() && rel.back() == '/') rel.pop_back();
    // The trailing slash keeps "ui" from also matching "ui2/a.png".
    std::string prefix = rel.empty() ? "" : rel + "/";
    // Folds repeats and sorts: for folder "ui", the entries "ui/icons/a.png" and "ui/icons/b.png"
    // give "icons" once.
    std::set<std::string> seen;
    for (const std::string& entry : res_manifest()) {
      if (entry.compare(0, prefix.size(), prefix) != 0) continue;
      std::string rest = entry.substr(prefix.size());
      size_t slash = rest.find('/');
      bool is_dir = slash != std::string::npos;
      if (is_dir != want_dirs) continue;
      std::string name = is_dir ? rest.substr(0, slash) : rest;
      if (name.empty() || name.front() == '.') continue;
      seen.insert(name);
    }
    names.assign(seen.begin(), seen.end());
    return names;
  }
  std::string real = globalize_path(dir);
  if (real.empty()) return names;
  // The queue before the disk, as in queued_exists.
  const auto queued =
      want_dirs ? decltype(detail::queued_in_dir(real)){} : detail::queued_in_dir(real);
  std::error_code ec;
  // The error_code forms do not throw; a missing folder just ends the loop, and queued files are
  // still added below.
  for (fs::directory_iterator it(real, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (name.empty() || name.front() == '.') continue;
    std::error_code tec;
    bool is_dir = it->is_directory(tec);
    bool is_file = it->is_regular_file(tec);
    if ((want_dirs && is_dir) || (!want_dirs && is_file)) names.push_back(std::move(name));
  }
  // Corrects the disk's answer by the queue: with a.txt on disk, a pending removal of a.txt and a
  // pending write of b.txt, the result is b.txt alone.
  if (!want_dirs) {
    for (const auto& [name, exists] : queued) {
      auto at = std::find(names.begin(), names.end(), name);
      if (exists && at == names.end()) names.push_back(name);
      if (!exists && at != names.end()) names.erase(at);
    }
  }
  // Directory iteration has no defined order, and queued names were appended at the end.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

FileAccess::FileAccess(std::string path, std::string real_path, Mode mode)
    : _path(std::move(path)), _real_path(std::move(real_path)), _mode(mode) {}

// A writer that goes out of scope unclosed is saved here, but the result is lost; callers who need
// it must call close() themselves.
FileAccess::~FileAccess() {
  if (!_closed && _mode == Mode::kWrite) close();
}

std::unique_ptr<FileAccess> FileAccess::open(const std::string& path, Mode mode, Error* error) {
  std::string real = globalize_path(path);
  Error err = Error::kOk;
  std::unique_ptr<FileAccess> file;
  if (real.empty()) {
    err = Error::kInvalidPath;
  } else {
    file.reset(new FileAccess(path, real, mode));
    // Reading loads the whole file now, so later changes on disk do not show through this object.
    // Writing checks only that the path is not a folder; other failures come out on closing.
    if (mode == Mode::kRead) {
      err = read_whole(real, file->_data);
      if (err != Error::kOk) file.reset();
    } else if (dir_exists(path)) {
      err = Error::kCantOpen;
      file.reset();
    }
  }
  if (error) *error = err;
  return file;
}

std::string FileAccess::get_line() {
  if (_pos >= _data.size()) return "";
  size_t end = _data.find('\n', _pos);
  if (end == std::string::npos) end = _data.size();
  std::string line = _data.substr(_pos, end - _pos);
  // Clamped for a last line without a break: in "a\nb" the second line ends at 3, and 4 would lie
  // past the end.
  _pos = std::min(end + 1, _data.size());
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

std::vector<std::string> FileAccess::get_csv_line(char delim) {
  // An empty list means the end of the data, whereas a blank line gives a list with one empty
  // field.
  if (_pos >= _data.size()) return {};
  return parse_csv_record(_data, _pos, delim);
}

void FileAccess::store_string(std::string_view text) {
  // Text stored in read mode or after closing is ignored.
  if (_mode == Mode::kWrite && !_closed) _data.append(text);
}

void FileAccess::store_line(std::string_view line) {
  store_string(line);
  store_string("\n");
}

void FileAccess::store_csv_line(const std::vector<std::string>& fields, char delim) {
  store_line(csv_join(fields, delim));
}

Error FileAccess::close() {
  if (_closed) return _close_result;
  // Set before the write so that a failed one is not tried again by the destructor; later calls
  // get the stored result.
  _closed = true;
  if (_mode == Mode::kWrite) _close_result = write_now(_real_path, _data, localize_path(_path));
  return _close_result;
}

Error FileAccess::close_async(std::string failure_text) {
  if (_closed) return _close_result;
  // The buffer is moved away below, so this flag also stops the destructor from writing what is
  // left of it over the file.
  _closed = true;
  if (_mode == Mode::kWrite)
    _close_result = write_file_async(_real_path, std::move(_data), std::move(failure_text));
  return _close_result;
}

void FileAccess::discard() {
  // Counting as closed keeps the destructor from writing, so the file on disk stays as it was.
  _closed = true;
  _data.clear();
}

std::optional<std::string> read_file(const std::string& path, Error* error) {
  std::string data;
  Error err = read_whole(globalize_path(path), data);
  if (error) *error = err;
  // An empty file gives an empty string; only a failure gives no value.
  if (err != Error::kOk) return std::nullopt;
  return data;
}

Error write_file_atomic(const std::string& path, std::string_view content) {
  return write_now(globalize_path(path), content, localize_path(path));
}

std::optional<std::vector<std::string>> read_lines(const std::string& path, Error* error) {
  auto file = FileAccess::open(path, FileAccess::Mode::kRead, error);
  if (!file) return std::nullopt;
  std::vector<std::string> lines;
  while (!file->eof_reached()) lines.push_back(file->get_line());
  return lines;
}

bool file_exists(const std::string& path) {
  std::string real = globalize_path(path);
  std::error_code ec;
  return !real.empty() && queued_exists(real, [&] { return fs::is_regular_file(real, ec); });
}

bool dir_exists(const std::string& path) {
  std::string real = globalize_path(path);
  std::error_code ec;
  return !real.empty() && fs::is_directory(real, ec);
}

bool path_exists(const std::string& path) {
  std::string real = globalize_path(path);
  std::error_code ec;
  return !real.empty() && queued_exists(real, [&] { return fs::exists(real, ec); });
}

Error make_dir_recursive(const std::string& path) {
  std::string real = globalize_path(path);
  if (real.empty()) return Error::kInvalidPath;
  std::error_code ec;
  fs::create_directories(real, ec);
  // The outcome is judged by whether the folder exists now, so one that was already there is a
  // success.
  if (fs::is_directory(real, ec)) return Error::kOk;
  log_error("Failed to create folder %s", localize_path(path));
  return Error::kCantCreate;
}

Error remove_path(const std::string& path) {
  std::string real = globalize_path(path);
  if (real.empty()) return Error::kInvalidPath;
  // A file only queued so far existed as far as callers could see.
  const bool queued = detail::supersede_queued(real) == detail::Queued::kWrite;
  // The queue was cleared first, since a pending write would bring the file back after its
  // removal. If that write was the file's only trace, ENOENT still counts as success.
  if (::remove(real.c_str()) == 0) return Error::kOk;
  if (errno == ENOENT) return queued ? Error::kOk : Error::kFileNotFound;
  return Error::kCantWrite;
}

Error rename_path(const std::string& from, const std::string& to) {
  std::string a = globalize_path(from), b = globalize_path(to);
  if (a.empty() || b.empty()) return Error::kInvalidPath;
  // The rename works on the disk alone. A write still queued for the source would be missed by it,
  // and one for the target could later overwrite the moved file.
  detail::settle_queued(a);
  detail::settle_queued(b);
  if (::rename(a.c_str(), b.c_str()) == 0) return Error::kOk;
  return errno == ENOENT ? Error::kFileNotFound : Error::kCantWrite;
}

std::vector<std::string> list_files(const std::string& dir) {
  return list_entries(dir, false);
}
std::vector<std::string> list_dirs(const std::string& dir) {
  return list_entries(dir, true);
}

void set_write_fault_for_tests(std::function<bool(const std::string&)> hook) {
  // The lock is needed because atomic_write_real copies the hook, possibly on the background
  // writer's thread. A hook that returns true makes the write fail before the target is replaced;
  // an empty one turns this off.
  std::lock_guard lock(g_hook_mutex);
  g_write_fault = std::move(hook);
}

}  // namespace engine
