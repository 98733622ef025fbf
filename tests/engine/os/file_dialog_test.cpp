/*
 * Tests the file dialog by putting small shell scripts in place of the real dialog programs. Each
 * script records its arguments and then prints an answer or exits with a code, so a test can check
 * both what was passed and how the outcome was read. The blocking run_file_dialog is covered
 * first, then FileDialog, whose callback arrives through the main queue and therefore needs the
 * test to drain it. The program list is shared by the process, so the fixture saves and restores
 * it.
 */
#include "engine/os/file_dialog.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/main_queue.h"

namespace engine {

namespace {

class FileDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A writable array, since mkdtemp replaces the X characters in place with the name it chose.
    char tmpl[] = "/tmp/file_dialog_test_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    _dir = tmpl;
    _saved = file_dialog_programs();
  }
  void TearDown() override {
    set_file_dialog_programs(_saved);
    std::string cmd = "rm -rf '" + _dir + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
  }
  // A stand-in dialog program: records its arguments, one per line, then runs `body`.
  std::string fake_program(const std::string& name, const std::string& body) {
    std::string path = _dir + "/" + name;
    // Arguments are separated by a line of dashes, not a bare line end, so one that contains a
    // line break is still read back whole. "$@" leaves out the script's own name, so the first
    // recorded entry is the first real argument.
    std::ofstream(path) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n---\\n' \"$a\"; done > '"
                        << _dir << "/args'\n"
                        << body << "\n";
    // Without the execute permission the script could not be started as a program.
    chmod(path.c_str(), 0755);
    return path;
  }
  std::vector<std::string> recorded_args() {
    std::ifstream in(_dir + "/args");
    std::stringstream ss;
    ss << in.rdbuf();
    std::vector<std::string> out;
    std::string all = ss.str(), sep = "\n---\n";
    size_t start = 0, pos;
    // Takes the text before each separator. The script writes one after every argument, so nothing
    // is left over after the last: "a", separator, "b", separator gives a and b.
    while ((pos = all.find(sep, start)) != std::string::npos) {
      out.push_back(all.substr(start, pos - start));
      start = pos + sep.size();
    }
    return out;
  }

  std::string _dir;
  std::vector<std::string> _saved;
};

// Stands in for the main loop: drains the queue until the condition holds. It returns false after
// ten seconds, so a callback that never comes fails the test instead of hanging it.
template <typename F>
bool pump_until(F done) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    drain_main_queue();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

}  // namespace

// The same options give different command lines: zenity takes "name | patterns", kdialog
// "patterns|name". With no path set, zenity gets no --filename, while kdialog gets "." in that
// position.
TEST_F(FileDialogTest, ArgumentsForEachProgramAndMode) {
  FileDialogOptions save;
  save.mode = FileDialogMode::kSaveFile;
  save.title = "Save chart";
  save.current_path = "/home/u/chart.json";
  save.filters = {{"Charts", {"*.json", "*.chart"}}};
  EXPECT_EQ(file_dialog_arguments("/usr/bin/zenity", save),
            (std::vector<std::string>{"/usr/bin/zenity", "--file-selection", "--title=Save chart",
                                      "--filename=/home/u/chart.json", "--save",
                                      "--file-filter=Charts | *.json *.chart"}));
  EXPECT_EQ(
      file_dialog_arguments("/usr/bin/kdialog", save),
      (std::vector<std::string>{"/usr/bin/kdialog", "--title", "Save chart", "--getsavefilename",
                                "/home/u/chart.json", "*.json *.chart|Charts"}));
  FileDialogOptions dir;
  dir.mode = FileDialogMode::kOpenDirectory;
  EXPECT_EQ(file_dialog_arguments("kdialog", dir),
            (std::vector<std::string>{"kdialog", "--getexistingdirectory", "."}));
  EXPECT_EQ(file_dialog_arguments("zenity", dir),
            (std::vector<std::string>{"zenity", "--file-selection", "--directory"}));
  FileDialogOptions many;
  many.mode = FileDialogMode::kOpenFiles;
  EXPECT_EQ(
      file_dialog_arguments("zenity", many),
      (std::vector<std::string>{"zenity", "--file-selection", "--multiple", "--separator=\n"}));
}

TEST_F(FileDialogTest, ArgumentsReachTheProgramLiterallyAndItsAnswerIsRead) {
  std::string program = fake_program("zenity", "echo /data/song one.json");
  set_file_dialog_programs({program});
  FileDialogOptions o;
  // Full of characters that a shell would act on. Had a shell seen them, the title would arrive
  // changed or a file called pwned would appear in the working folder; both are checked below.
  o.title = "$(touch pwned) `id`; 'quoted' \"x\" *";
  o.current_path = _dir + "/my folder/";
  FileDialogResult r = run_file_dialog(o);
  ASSERT_TRUE(r.selected()) << r.error;
  // The space belongs to the path: answers are split at line ends, not at blanks.
  EXPECT_EQ(r.paths, std::vector<std::string>{"/data/song one.json"});
  auto args = recorded_args();
  ASSERT_EQ(args.size(), 3u);
  EXPECT_EQ(args[1], "--title=" + o.title);
  EXPECT_EQ(args[2], "--filename=" + o.current_path);
  EXPECT_NE(access("pwned", F_OK), 0);
}

TEST_F(FileDialogTest, ExitCodesAndOutputsMapToResults) {
  // Exit code 1 means that the user canceled, while other failures are errors. A successful exit
  // still needs at least one absolute path, and a carriage return before the line end is dropped,
  // so "/a\r\n/b\n" gives /a and /b.
  struct Case {
    const char* body;
    FileDialogResult::Status status;
    std::vector<std::string> paths;
  } cases[] = {
      {"exit 1", FileDialogResult::Status::kCanceled, {}},
      {"exit 3", FileDialogResult::Status::kError, {}},
      {"echo relative/path", FileDialogResult::Status::kError, {}},
      {"true", FileDialogResult::Status::kError, {}},  // no path at all
      {"printf '/a\\r\\n/b\\n'", FileDialogResult::Status::kSelected, {"/a", "/b"}},
  };
  int i = 0;
  for (const auto& c : cases) {
    // The counter gives each case a script file of its own.
    set_file_dialog_programs({fake_program("zenity" + std::to_string(i++), c.body)});
    FileDialogResult r = run_file_dialog({});
    EXPECT_EQ(r.status, c.status) << c.body;
    EXPECT_EQ(r.paths, c.paths) << c.body;
    if (c.status == FileDialogResult::Status::kError) {
      EXPECT_FALSE(r.error.empty()) << c.body;
    }
  }
}

TEST_F(FileDialogTest, NoDialogProgramIsAClearError) {
  set_file_dialog_programs({_dir + "/missing/zenity", "no-such-dialog-program-here"});
  EXPECT_EQ(find_file_dialog_program(), "");
  FileDialogResult r = run_file_dialog({});
  EXPECT_EQ(r.status, FileDialogResult::Status::kError);
  EXPECT_NE(r.error.find("no dialog program"), std::string::npos);

  LogCapture log;
  FileDialog dialog;
  bool called = false;
  // show() succeeds even though no program exists; the failure reaches the caller through the
  // callback, like other results.
  ASSERT_TRUE(dialog.show({}, [&](const FileDialogResult& res) {
    called = true;
    EXPECT_EQ(res.status, FileDialogResult::Status::kError);
  }));
  EXPECT_FALSE(called);  // never inside show()
  ASSERT_TRUE(pump_until([&] { return called; }));
  EXPECT_TRUE(log.contains("no dialog program"));
}

TEST_F(FileDialogTest, DialogRunsBesideTheMainLoopAndCanBeClosed) {
  set_file_dialog_programs({fake_program("zenity", "echo /picked.json")});
  FileDialog dialog;
  std::vector<std::string> picked;
  ASSERT_TRUE(dialog.show({}, [&](const FileDialogResult& r) { picked = r.paths; }));
  EXPECT_TRUE(dialog.is_open());
  // Refused while the first is open, and the first callback still gets its answer.
  EXPECT_FALSE(dialog.show({}, [](const FileDialogResult&) {}));  // one at a time
  ASSERT_TRUE(pump_until([&] { return !picked.empty(); }));
  EXPECT_EQ(picked, std::vector<std::string>{"/picked.json"});
  EXPECT_FALSE(dialog.is_open());

  // A dialog the user leaves open: close() ends it and reports a cancel.
  set_file_dialog_programs({fake_program("zenity_slow", "exec sleep 30")});
  bool canceled = false;
  ASSERT_TRUE(dialog.show({}, [&](const FileDialogResult& r) {
    canceled = r.status == FileDialogResult::Status::kCanceled;
  }));
  dialog.close();
  ASSERT_TRUE(pump_until([&] { return canceled; }));

  // Destroying the owner of an open dialog ends it without calling back.
  bool late = false;
  {
    FileDialog gone;
    // Still the slow script, so the dialog is certainly open when the scope destroys its owner.
    ASSERT_TRUE(gone.show({}, [&](const FileDialogResult&) { late = true; }));
  }
  // Runs whatever is queued now, so a callback that had slipped into the queue would show up.
  drain_main_queue();
  EXPECT_FALSE(late);
}

}  // namespace engine
