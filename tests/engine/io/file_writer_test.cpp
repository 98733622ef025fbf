// The background writer: writes to one path land in order and the last one wins, reads and
// removals see what is queued, a flush lands everything, and a failed write keeps the old file.
#include "engine/io/file_writer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/io/file_access.h"
#include "engine/io/io_test_support.h"
#include "engine/io/paths.h"

namespace engine {
namespace {

class FileWriterTest : public testing_io::UserDirTest {
 protected:
  void TearDown() override {
    open_gate();
    flush_file_writes();
    set_write_fault_for_tests({});
  }

  // What the disk holds, read past the engine's own reads; "(none)" for no file.
  std::string on_disk(const std::string& name) const {
    std::ifstream f(user.path() + "/" + name, std::ios::binary);
    if (!f) return "(none)";
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
  }

  // Holds the writer inside its write of `name` (just before the rename) until open_gate().
  void hold_writer_in(const std::string& name, const std::string& content = "held") {
    set_write_fault_for_tests([this, name](const std::string& real) {
      if (real.ends_with("/" + name)) {
        std::unique_lock lock(_m);
        _entered = true;
        _cv.notify_all();
        _cv.wait(lock, [this] { return _open; });
      }
      return false;
    });
    ASSERT_EQ(write_file_async("user://" + name, content), Error::kOk);
    std::unique_lock lock(_m);
    _cv.wait(lock, [this] { return _entered; });
  }
  void open_gate() {
    std::lock_guard lock(_m);
    _open = true;
    _cv.notify_all();
  }

 private:
  std::mutex _m;
  std::condition_variable _cv;
  bool _entered = false, _open = false;
};

TEST_F(FileWriterTest, WritesToOnePathLandInOrderAndTheLastOneWins) {
  // Each landing write records what it replaces: an older write must never land after a newer.
  std::vector<std::string> replaced;
  set_write_fault_for_tests([&](const std::string&) {
    replaced.push_back(on_disk("n.txt"));
    return false;
  });
  for (int i = 1; i <= 200; ++i)
    ASSERT_EQ(write_file_async("user://n.txt", std::to_string(i)), Error::kOk);
  EXPECT_EQ(read_file("user://n.txt").value_or(""), "200");
  flush_file_writes();
  EXPECT_EQ(pending_file_writes(), 0u);
  EXPECT_EQ(on_disk("n.txt"), "200");
  ASSERT_FALSE(replaced.empty());
  EXPECT_LE(replaced.size(), 200u);
  int last = 0;
  for (size_t i = 1; i < replaced.size(); ++i) {
    const int now = std::stoi(replaced[i]);
    EXPECT_GT(now, last) << "write " << i;
    last = now;
  }
  // The same bytes again write nothing.
  const size_t n = replaced.size();
  ASSERT_EQ(write_file_async("user://n.txt", "200"), Error::kOk);
  flush_file_writes();
  EXPECT_EQ(replaced.size(), n);
}

TEST_F(FileWriterTest, ReadsListingsAndRemovalsSeeWhatIsQueued) {
  ASSERT_EQ(write_file_atomic("user://a.sav", "old"), Error::kOk);
  hold_writer_in("gate.txt");
  ASSERT_EQ(write_file_async("user://a.sav", "new"), Error::kOk);
  ASSERT_EQ(write_file_async("user://b.sav", "made"), Error::kOk);
  EXPECT_EQ(on_disk("a.sav"), "old");
  EXPECT_EQ(on_disk("b.sav"), "(none)");
  EXPECT_EQ(read_file("user://a.sav").value_or(""), "new");
  auto file = FileAccess::open("user://b.sav", FileAccess::Mode::kRead);
  ASSERT_TRUE(file);
  EXPECT_EQ(file->get_line(), "made");
  EXPECT_TRUE(file_exists("user://b.sav"));
  EXPECT_EQ(list_files("user://"), (std::vector<std::string>{"a.sav", "b.sav", "gate.txt"}));

  // A queued removal: gone for every reader, though the disk still has it.
  ASSERT_EQ(remove_file_async("user://a.sav"), Error::kOk);
  Error err = Error::kOk;
  EXPECT_FALSE(read_file("user://a.sav", &err));
  EXPECT_EQ(err, Error::kFileNotFound);
  EXPECT_FALSE(file_exists("user://a.sav"));
  EXPECT_FALSE(path_exists("user://a.sav"));
  EXPECT_EQ(on_disk("a.sav"), "old");
  EXPECT_EQ(list_files("user://"), (std::vector<std::string>{"b.sav", "gate.txt"}));

  open_gate();
  flush_file_writes();
  EXPECT_EQ(on_disk("a.sav"), "(none)");
  EXPECT_EQ(on_disk("b.sav"), "made");
  EXPECT_EQ(on_disk("gate.txt"), "held");
}

// A synchronous operation on a path with a queued one: the later operation is what stays.
TEST_F(FileWriterTest, ASynchronousWriteRemovalOrRenameComesAfterWhatIsQueued) {
  hold_writer_in("gate.txt");
  ASSERT_EQ(write_file_async("user://w.txt", "queued"), Error::kOk);
  ASSERT_EQ(write_file_atomic("user://w.txt", "sync"), Error::kOk);
  ASSERT_EQ(write_file_async("user://r.txt", "queued"), Error::kOk);
  // The file existed for callers, so its removal is no error though the disk never had it.
  EXPECT_EQ(remove_path("user://r.txt"), Error::kOk);
  EXPECT_EQ(remove_path("user://r.txt"), Error::kFileNotFound);
  open_gate();
  flush_file_writes();
  EXPECT_EQ(on_disk("w.txt"), "sync");
  EXPECT_EQ(on_disk("r.txt"), "(none)");

  // A rename waits for the write it moves.
  ASSERT_EQ(write_file_async("user://from.txt", "moved"), Error::kOk);
  ASSERT_EQ(rename_path("user://from.txt", "user://to.txt"), Error::kOk);
  EXPECT_EQ(on_disk("to.txt"), "moved");
  EXPECT_EQ(on_disk("from.txt"), "(none)");
}

TEST_F(FileWriterTest, ASynchronousWriteWaitsForTheSamePathsRunningWrite) {
  hold_writer_in("p.txt", "background");
  std::thread release([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    open_gate();
  });
  ASSERT_EQ(write_file_atomic("user://p.txt", "main"), Error::kOk);
  release.join();
  flush_file_writes();
  EXPECT_EQ(on_disk("p.txt"), "main");
}

TEST_F(FileWriterTest, AFailedWriteIsLoggedAndKeepsThePreviousFile) {
  ASSERT_EQ(write_file_atomic("user://g.sav", "previous"), Error::kOk);
  set_write_fault_for_tests([](const std::string& real) { return real.ends_with("/g.sav"); });
  LogCapture cap;
  ASSERT_EQ(write_file_async("user://g.sav", "lost", "Failed to save game at user://g.sav"),
            Error::kOk);
  ASSERT_EQ(write_file_async("user://other.txt", "fine"), Error::kOk);
  flush_file_writes();
  const auto errors = cap.errors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "Failed to save game at user://g.sav");
  EXPECT_EQ(on_disk("g.sav"), "previous");
  EXPECT_EQ(read_file("user://g.sav").value_or(""), "previous");
  EXPECT_EQ(on_disk("other.txt"), "fine");

  // A write into a folder that does not exist fails in the writer, logged under its name.
  LogCapture cap2;
  ASSERT_EQ(write_file_async("user://no/such/dir.txt", "x", "Failed to save game at dir"),
            Error::kOk);
  flush_file_writes();
  ASSERT_EQ(cap2.errors().size(), 2u);
  EXPECT_NE(cap2.errors()[0].find("user://no/such/dir.txt"), std::string::npos);
  EXPECT_FALSE(file_exists("user://no/such/dir.txt"));

  EXPECT_EQ(write_file_async("user://../outside", "x"), Error::kInvalidPath);
  EXPECT_EQ(remove_file_async(""), Error::kInvalidPath);
  EXPECT_EQ(pending_file_writes(), 0u);
}

TEST_F(FileWriterTest, ChangingTheUserFolderLandsWhatWasQueuedInTheOldOne) {
  hold_writer_in("gate.txt");
  ASSERT_EQ(write_file_async("user://kept.txt", "kept"), Error::kOk);
  std::thread release([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    open_gate();
  });
  set_user_dir(user.path() + "/other");
  release.join();
  EXPECT_EQ(pending_file_writes(), 0u);
  EXPECT_EQ(on_disk("kept.txt"), "kept");
  EXPECT_FALSE(file_exists("user://kept.txt"));
  set_user_dir(user.path());
}

}  // namespace
}  // namespace engine
