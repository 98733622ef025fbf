// Atomic writes reach the disk before they replace the old file: fsync is interposed here and
// counted per write, for the temporary file and for its folder.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <ostream>
#include <string>

#include "engine/io/file_access.h"
#include "engine/io/io_test_support.h"

namespace {
// Raised in fsync() on whichever thread calls it; the test zeroes both counters just before the
// write it measures.
std::atomic<int> g_temp_syncs{0};
std::atomic<int> g_dir_syncs{0};
}  // namespace

// Every fsync of this program comes here first.
extern "C" int fsync(int fd) {
  struct stat st {};
  // If fstat fails nothing is counted, but the descriptor still goes to the kernel, so the caller
  // gets the real error.
  if (::fstat(fd, &st) == 0) {
    if (S_ISDIR(st.st_mode)) {
      ++g_dir_syncs;
    } else {
      // readlink adds no terminating zero; the zeroed buffer and the length less one supply it.
      char link[512] = {};
      const std::string self = "/proc/self/fd/" + std::to_string(fd);
      if (::readlink(self.c_str(), link, sizeof link - 1) > 0 &&
          std::string(link).find(".tmp-") != std::string::npos)
        ++g_temp_syncs;
    }
  }
  // Calling fsync by name here would recurse into this function, so the system call is made
  // directly.
  return int(::syscall(SYS_fsync, fd));
}

namespace engine {
namespace {

struct WriteCase {
  const char* label;
  std::function<void()> write;
};
// GoogleTest finds this overload by argument type and prints the label for a parameter.
void PrintTo(const WriteCase& c, std::ostream* os) {
  *os << c.label;
}

class AtomicWriteSyncTest : public testing_io::UserDirTest,
                            public ::testing::WithParamInterface<WriteCase> {
 protected:
  // Runs even when a failed assertion leaves the test body early, so the hook with its references
  // to locals does not reach the next test.
  void TearDown() override { set_write_fault_for_tests(nullptr); }
};

TEST_P(AtomicWriteSyncTest, TheTemporaryFileIsSyncedBeforeTheRenameAndTheFolderAfter) {
  ASSERT_EQ(write_file_atomic("user://f.txt", "old"), Error::kOk);
  // The -1 survives if the hook never runs, which sets a skipped rename apart from a count of
  // zero.
  int temp_at_rename = -1, dir_at_rename = -1;
  set_write_fault_for_tests([&](const std::string&) {
    temp_at_rename = g_temp_syncs;
    dir_at_rename = g_dir_syncs;
    return false;
  });
  // The setup write above syncs too, so counting starts after it.
  g_temp_syncs = 0;
  g_dir_syncs = 0;
  GetParam().write();
  EXPECT_EQ(temp_at_rename, 1);
  EXPECT_EQ(dir_at_rename, 0);
  EXPECT_EQ(g_temp_syncs, 1);
  EXPECT_EQ(g_dir_syncs, 1);
  EXPECT_EQ(read_file("user://f.txt").value_or(""), "new");
}

INSTANTIATE_TEST_SUITE_P(
    Writes, AtomicWriteSyncTest,
    ::testing::Values(
        WriteCase{"WholeFile",
                  [] { ASSERT_EQ(write_file_atomic("user://f.txt", "new"), Error::kOk); }},
        WriteCase{"Closed",
                  [] {
                    auto f = FileAccess::open("user://f.txt", FileAccess::Mode::kWrite);
                    ASSERT_NE(f, nullptr);
                    f->store_string("new");
                    ASSERT_EQ(f->close(), Error::kOk);
                  }},
        WriteCase{"CommittedOnDestruction",
                  [] {
                    auto f = FileAccess::open("user://f.txt", FileAccess::Mode::kWrite);
                    ASSERT_NE(f, nullptr);
                    // The commit happens when f is destroyed as the lambda returns, before the
                    // test compares the counters.
                    f->store_string("new");
                  }}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace engine
