#include "engine/io/file_access.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/stat.h>

#include "engine/io/io_test_support.h"
#include "engine/io/paths.h"

namespace engine {
namespace {

using testing_io::UserDirTest;

TEST(PathsTest, GlobalizeKeepsPathsBelowTheirRoot) {
  testing_io::TempUserDir user;
  struct Case {
    std::string path;
    std::string expected;  // "" means refused
  } cases[] = {
      {"user://a/b.cfg", user_dir() + "a/b.cfg"},
      {"user://", user_dir()},
      {"res://i18n/base.csv", res_dir() + "i18n/base.csv"},
      {"user://../escape", ""},
      {"user://a/../../escape", ""},
      {"res://..", ""},
      {"user://a..b/c", user_dir() + "a..b/c"},  // dots inside a name are fine
      {"", ""},
      {"/tmp/plain", "/tmp/plain"},
  };
  for (const auto& c : cases) EXPECT_EQ(globalize_path(c.path), c.expected) << c.path;
  EXPECT_EQ(user_dir().back(), '/');
  // With a start position of 0, rfind can match only at the very beginning, so this is a prefix
  // check. Equality would not hold, because user_dir() ends in a slash that user.path() lacks.
  EXPECT_EQ(user_dir().rfind(user.path(), 0), 0u);
}

TEST(PathsTest, PathHelpers) {
  EXPECT_EQ(path_join("user://", "a"), "user://a");
  EXPECT_EQ(path_join("user://records", "g_2048.json"), "user://records/g_2048.json");
  EXPECT_EQ(path_get_file("user://saves/g_2048.sav"), "g_2048.sav");
  EXPECT_EQ(path_get_base_dir("user://saves/g_2048.sav"), "user://saves");
  // The base of a file directly under the root keeps both slashes of the scheme, so the result is
  // still a usable path.
  EXPECT_EQ(path_get_base_dir("user://info.cfg"), "user://");
  EXPECT_EQ(path_get_extension("a/b.tar.gz"), "gz");
  // The dot belongs to the folder "a.b", not to the file "c", so there is no extension. In
  // "a/b.tar.gz" the last dot decides, giving "gz" and leaving "a/b.tar".
  EXPECT_EQ(path_get_extension("a.b/c"), "");
  EXPECT_EQ(path_get_basename("a/b.tar.gz"), "a/b.tar");
}

TEST(PathsTest, UserDirComesFromTheCommandLine) {
  testing_io::TempUserDir user;
  // The string must outlive argv, which holds a bare pointer into it. The folder lies inside the
  // temporary one and so is removed with it, and the destructor of `user` also drops the user
  // folder chosen here.
  std::string other = user.path() + "/other";
  const char* argv[] = {"app", "--headless", "--user-dir", other.c_str()};
  EXPECT_TRUE(apply_path_args(4, argv));
  EXPECT_EQ(user_dir(), other + "/");
  EXPECT_TRUE(std::filesystem::is_directory(other));
  const char* none[] = {"app", "--headless"};
  EXPECT_FALSE(apply_path_args(2, none));
}

class FileAccessTest : public UserDirTest {};

TEST_F(FileAccessTest, InterruptedWriteLeavesTheOldFileWhole) {
  ASSERT_EQ(write_file_atomic("user://data.json", "old content"), Error::kOk);
  int calls = 0;
  // The hook captures a local counter by reference, so it has to be cleared before this test
  // returns.
  set_write_fault_for_tests([&](const std::string&) {
    ++calls;
    return true;  // the process "dies" between the flushed temporary file and the rename
  });
  EXPECT_EQ(write_file_atomic("user://data.json", "new content that is longer"), Error::kCantWrite);
  {
    // A file object reports the failed commit from close(). The object is then destroyed with the
    // hook still active, so a second commit attempt in the destructor would show up in the count
    // below.
    auto file = FileAccess::open("user://data.json", FileAccess::Mode::kWrite);
    ASSERT_TRUE(file);
    file->store_line("through a file object");
    EXPECT_EQ(file->close(), Error::kCantWrite);
  }
  set_write_fault_for_tests({});
  // One call for the whole-file write and one for close().
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(read_file("user://data.json").value_or(""), "old content");
  // What a dead write leaves behind is hidden from listings.
  EXPECT_EQ(list_files("user://"), std::vector<std::string>{"data.json"});

  ASSERT_EQ(write_file_atomic("user://data.json", "new"), Error::kOk);
  EXPECT_EQ(read_file("user://data.json").value_or(""), "new");
}

TEST_F(FileAccessTest, AWriteOfTheBytesAlreadyThereTouchesNothing) {
  ASSERT_EQ(write_file_atomic("user://s.cfg", "volume=3\n"), Error::kOk);
  std::string real = globalize_path("user://s.cfg");
  std::vector<std::string> written;
  // Returning false lets the write proceed, so the list gets one entry for each write that goes as
  // far as replacing the file.
  set_write_fault_for_tests([&](const std::string& path) {
    written.push_back(path);
    return false;
  });
  struct Case {
    const char* content;
    bool writes;
  } cases[] = {
      {"volume=3\n", false},
      {"volume=4\n", true},  // same length, one byte differs
      {"volume=4\n", false},
      {"volume=4", true},  // a prefix
      {"", true},
      {"", false},
  };
  // The rows build on one another: each content is compared with what the row before it left.
  // "volume=4\n" is written in the second row and skipped in the third, so reordering the rows
  // changes the expected flags.
  for (const auto& c : cases) {
    size_t n = written.size();
    EXPECT_EQ(write_file_atomic("user://s.cfg", c.content), Error::kOk);
    EXPECT_EQ(written.size() - n, c.writes ? 1u : 0u) << '"' << c.content << '"';
    EXPECT_EQ(read_file("user://s.cfg").value_or("?"), c.content);
  }
  // The table ends with an empty file, so the content is put back before the inode is recorded.
  ASSERT_EQ(write_file_atomic("user://s.cfg", "volume=3\n"), Error::kOk);
  struct stat before {};
  ASSERT_EQ(::stat(real.c_str(), &before), 0);
  size_t n = written.size();
  {
    auto f = FileAccess::open("user://s.cfg", FileAccess::Mode::kWrite);
    // store_line adds the newline, which makes the buffer "volume=3\n", exactly the bytes on disk.
    // The commit happens as f leaves this block, before the second stat.
    f->store_line("volume=3");
  }
  struct stat after {};
  ASSERT_EQ(::stat(real.c_str(), &after), 0);
  set_write_fault_for_tests({});
  EXPECT_EQ(written.size(), n);
  EXPECT_EQ(after.st_ino, before.st_ino);  // the very same file, not a replacement
  EXPECT_EQ(list_files("user://"), std::vector<std::string>{"s.cfg"});
}

TEST_F(FileAccessTest, FileObjectCommitsOnCloseOrDestructionAndDiscardKeepsTheOld) {
  write_file_atomic("user://a.txt", "old");
  {
    auto f = FileAccess::open("user://a.txt", FileAccess::Mode::kWrite);
    f->store_string("half");
    EXPECT_EQ(read_file("user://a.txt").value_or(""), "old");  // nothing visible before close
    // Without the discard, leaving the block would commit "half", as the destructor case further
    // down shows.
    f->discard();
  }
  EXPECT_EQ(read_file("user://a.txt").value_or(""), "old");
  { FileAccess::open("user://a.txt", FileAccess::Mode::kWrite)->store_string("by destructor"); }
  EXPECT_EQ(read_file("user://a.txt").value_or(""), "by destructor");
}

TEST_F(FileAccessTest, LinesAndCommaSeparatedLinesRoundTrip) {
  // These records hold what a plain split on commas and newlines would break: a comma, quotes and
  // a line break inside fields, outer spaces, an empty field and non-ASCII text. The record with
  // one empty field must come back as one field, not as none.
  std::vector<std::vector<std::string>> records = {
      {"1", "2", "3"},
      {"with, comma", "with \"quote\"", "multi\nline"},
      {""},
      {" padded ", "", "中文"},
  };
  {
    auto f = FileAccess::open("user://save.sav", FileAccess::Mode::kWrite);
    f->store_line("plain line");
    for (const auto& r : records) f->store_csv_line(r);
    f->store_line("last");
    ASSERT_EQ(f->close(), Error::kOk);
  }
  auto f = FileAccess::open("user://save.sav", FileAccess::Mode::kRead);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->get_line(), "plain line");
  for (const auto& r : records) EXPECT_EQ(f->get_csv_line(), r);
  // The end is reported as soon as the last line has been consumed, not after a further read
  // fails: it is false while "last" remains and true right after it. Reads past the end give an
  // empty string or a record without fields.
  EXPECT_FALSE(f->eof_reached());
  EXPECT_EQ(f->get_line(), "last");
  EXPECT_TRUE(f->eof_reached());
  EXPECT_EQ(f->get_line(), "");
  EXPECT_TRUE(f->get_csv_line().empty());
}

// A final newline ends the last line instead of starting an empty one, so "a" and "a\n" both give
// one line, while the blank line in "a\n\nb" is kept. A carriage return before the newline is
// dropped.
TEST_F(FileAccessTest, ReadLinesHandlesLineEnds) {
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  } cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\n", {"a"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\n\nb", {"a", "", "b"}},
  };
  for (const auto& c : cases) {
    write_file_atomic("user://l.txt", c.text);
    // The fallback {"?"} matches no expected list, so a failed read cannot pass for the empty
    // file.
    EXPECT_EQ(read_lines("user://l.txt").value_or(std::vector<std::string>{"?"}), c.lines)
        << c.text;
  }
}

TEST_F(FileAccessTest, OpenErrorsAreTold) {
  Error err = Error::kOk;
  EXPECT_FALSE(FileAccess::open("user://missing.txt", FileAccess::Mode::kRead, &err));
  EXPECT_EQ(err, Error::kFileNotFound);
  // A missing parent folder is reported like a missing file when reading. Writing there gives
  // kCantWrite, since the write does not create parent folders.
  EXPECT_FALSE(read_file("user://no/such/dir/x.txt", &err));
  EXPECT_EQ(err, Error::kFileNotFound);
  make_dir_recursive("user://folder");
  EXPECT_FALSE(FileAccess::open("user://folder", FileAccess::Mode::kRead, &err));
  EXPECT_EQ(err, Error::kCantOpen);
  EXPECT_FALSE(FileAccess::open("user://folder", FileAccess::Mode::kWrite, &err));
  EXPECT_EQ(err, Error::kCantOpen);
  EXPECT_FALSE(FileAccess::open("user://../x", FileAccess::Mode::kWrite, &err));
  EXPECT_EQ(err, Error::kInvalidPath);
  EXPECT_EQ(write_file_atomic("user://no/such/dir/x.txt", "x"), Error::kCantWrite);
}

TEST_F(FileAccessTest, FoldersListSortedAndChange) {
  EXPECT_EQ(make_dir_recursive("user://records/deep/er"), Error::kOk);
  // Making a folder that already exists counts as success, so callers need no check beforehand.
  EXPECT_EQ(make_dir_recursive("user://records/deep/er"), Error::kOk);
  // The names are written out of order so that the listing has to sort them; ".hidden" must not
  // appear in it.
  for (const char* name : {"g_zuma.json", "g_2048.json", "g_arrow.json", ".hidden"})
    write_file_atomic(std::string("user://records/") + name, "{}");
  EXPECT_EQ(list_files("user://records"),
            (std::vector<std::string>{"g_2048.json", "g_arrow.json", "g_zuma.json"}));
  EXPECT_EQ(list_dirs("user://records"), std::vector<std::string>{"deep"});
  EXPECT_TRUE(list_files("user://nowhere").empty());

  EXPECT_TRUE(file_exists("user://records/g_2048.json"));
  EXPECT_FALSE(dir_exists("user://records/g_2048.json"));
  EXPECT_TRUE(dir_exists("user://records/deep"));
  EXPECT_TRUE(path_exists("user://records/deep"));

  // The target already exists and is replaced, so one file remains where there were two.
  EXPECT_EQ(rename_path("user://records/g_2048.json", "user://records/g_zuma.json"), Error::kOk);
  EXPECT_FALSE(file_exists("user://records/g_2048.json"));
  EXPECT_EQ(rename_path("user://records/missing", "user://records/x"), Error::kFileNotFound);

  EXPECT_EQ(remove_path("user://records/g_zuma.json"), Error::kOk);
  EXPECT_EQ(remove_path("user://records/g_zuma.json"), Error::kFileNotFound);
  EXPECT_NE(remove_path("user://records/deep"), Error::kOk);  // not empty
  // The inner folder has to go first, because removing a folder that still has entries fails.
  EXPECT_EQ(remove_path("user://records/deep/er"), Error::kOk);
  EXPECT_EQ(remove_path("user://records/deep"), Error::kOk);
}

TEST_F(FileAccessTest, ResourceFolderIsListedFromTheManifest) {
  // Files named by the manifest are listed even where the folder cannot be read (packaged data).
  std::string res = user.path() + "/res";
  std::filesystem::create_directories(res);
  // The stream is a temporary that is closed at the end of this statement, so the manifest is
  // complete before set_res_dir() points at it. The files it names are never created, so the
  // listings below can only come from the manifest.
  std::ofstream(res + "/manifest.txt") << "game/g_2048/g_2048.json\ngame/g_arrow/g_arrow.json\n"
                                          "game/readme.txt\ni18n/base.csv\n";
  set_res_dir(res);
  EXPECT_EQ(list_dirs("res://game"), (std::vector<std::string>{"g_2048", "g_arrow"}));
  EXPECT_EQ(list_files("res://game"), std::vector<std::string>{"readme.txt"});
  EXPECT_EQ(list_files("res://game/g_2048/"), std::vector<std::string>{"g_2048.json"});
  EXPECT_EQ(list_dirs("res://"), (std::vector<std::string>{"game", "i18n"}));
  // "gam" is a prefix of "game" as text but not a folder, so matching has to stop at a slash.
  EXPECT_TRUE(list_files("res://gam").empty());
  set_res_dir("");
}

TEST(ResourceFolderTest, BuildDataFolderHasTheManifestAndTheTables) {
  // The build copies data/ and writes a manifest that lists it.
  const auto& manifest = res_manifest();
  EXPECT_NE(std::find(manifest.begin(), manifest.end(), "app_config.json"), manifest.end());
  EXPECT_NE(std::find(manifest.begin(), manifest.end(), "i18n/base.csv"), manifest.end());
  EXPECT_TRUE(std::is_sorted(manifest.begin(), manifest.end()));
  EXPECT_TRUE(file_exists("res://i18n/base.csv"));
}

}  // namespace
}  // namespace engine
