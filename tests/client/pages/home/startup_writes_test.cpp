// A start over a user folder that an earlier start left behind writes nothing.
#include <algorithm>
#include <string>
#include <vector>

#include "client/app_scenes.h"
#include "engine/io/file_access.h"
#include "home_fixture.h"

namespace app::home_test {
namespace {

class StartupWritesTest : public HomeTest {
 protected:
  // From the first page to "/home" ready, as the app starts.
  void start_to_home() {
    Page::open_first_page(tree(), FIRST_PAGE);
    for (int i = 0; i < 600 && !(current_path() == "/home" && !Page::is_transitioning(&tree()));
         ++i)
      driver->step();
    ASSERT_EQ(current_path(), "/home");
    frames(30);
  }
  void restart() {
    TearDown();
    SetUp();
  }
};

TEST_F(StartupWritesTest, AStartOnAnUnchangedUserFolderWritesNoFile) {
  start_to_home();  // the first start makes every file
  restart();
  start_to_home();  // a second one may settle what the first left (a first-run choice, say)

  std::vector<std::string> written;
  engine::set_write_fault_for_tests([&](const std::string& path) {
    written.push_back(path);
    return false;
  });
  restart();
  start_to_home();
  restart();
  engine::set_write_fault_for_tests({});
  std::string names;
  for (const std::string& w : written) names += w + "\n";
  EXPECT_TRUE(written.empty()) << names;

  // The folder does hold the services' files, so there was something to rewrite.
  std::vector<std::string> files = engine::list_files("user://");
  for (const char* f : {"settings.cfg", "acquirables.cfg", "info.cfg", "skins.cfg"})
    EXPECT_NE(std::find(files.begin(), files.end(), f), files.end()) << f;
}

}  // namespace
}  // namespace app::home_test
