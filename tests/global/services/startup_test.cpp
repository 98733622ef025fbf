// The whole start-up: every global service once, in the order their needs fix, without errors,
// and a second start over the same user folder finds what the first one stored.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/io/app_config.h"
#include "engine/os/os.h"
#include "engine/scene2d/viewport.h"
#include "engine/testing/headless_tree.h"
#include "global/services/acquirables/coin_manager.h"
#include "global/services/global_services.h"
#include "global/services/palettes/palette_manager.h"
#include "support/temp_user_dir.h"

namespace app {
namespace {

// Gives the names of the root's direct children in child order, which is what the order check
// below compares. Pages and overlay layers hang under the same root, so callers must expect names
// that are no service.
std::vector<std::string> service_names(engine::SceneTree& tree) {
  std::vector<std::string> names;
  for (auto& c : tree.get_root()->children()) names.push_back(c->get_name());
  return names;
}

TEST(StartupTest, ServicesComeUpOnceEachInOrderWithoutErrors) {
  testsupport::TempUserDir dir;
  engine::os().reset_for_tests();
  engine::AppConfig::load();
  engine::testing::HeadlessTree ht;
  engine::Viewport viewport(ht.tree());
  // Capturing starts just before the services are created, so errors from creation and from the
  // three frames after it count, while those from loading the configuration above do not.
  engine::LogCapture log;
  create_global_services(ht.tree());
  ht.advance_frames(3);
  EXPECT_TRUE(log.errors().empty()) << ::testing::PrintToString(log.errors());

  // Services that free themselves off the phone (keyboard mirror, Android bridge) may be gone.
  const std::vector<std::string> order{
      "PaletteManager",      "ScaleManager",    "SfxManager",         "VibrationManager",
      "TweenManager",        "BgmPlayer",       "ToastManager",       "LoadingOverlay",
      "RibbonManager",       "KeyboardManager", "AppSettingsManager", "RecordManager",
      "SaveGameManager",     "DataStore",       "GameInfoManager",    "ChannelProvider",
      "LoginManager",        "ShareManager",    "ReviewManager",      "UpdateManager",
      "UserEventManager",    "AndroidBridge",   "AdManager",          "CoinManager",
      "TicketManager",       "TcgManager",      "DailyChestManager",  "SkinManager",
      "SkinSelectionManager"};
  std::vector<std::string> seen = service_names(ht.tree());
  size_t at = 0;
  for (const std::string& name : seen) {
    auto it = std::find(order.begin() + long(at), order.end(), name);
    if (it == order.end()) continue;  // a page or overlay layer, not a service
    at = size_t(it - order.begin()) + 1;
  }
  // A count of exactly 1 fails both on a service that is missing and on one created twice. The
  // names in this list may not be absent, unlike the self-freeing ones.
  for (const char* must :
       {"PaletteManager", "ToastManager", "LoadingOverlay", "AppSettingsManager", "GameInfoManager",
        "ChannelProvider", "AdManager", "CoinManager", "SkinSelectionManager"})
    EXPECT_EQ(std::count(seen.begin(), seen.end(), must), 1) << must;
  // Every service found is in the fixed order.
  std::vector<std::string> services;
  // Keeps the tree's order and drops whatever is not in the fixed list.
  for (auto& n : seen)
    if (std::find(order.begin(), order.end(), n) != order.end()) services.push_back(n);
  // The fixed order cut down to the services found. With A, B, C fixed, a tree holding A, C
  // passes, since both lists are A, C. A tree holding A, C, B fails against A, B, C, and a
  // duplicate fails because this list holds each name once.
  std::vector<std::string> expected;
  for (auto& n : order)
    if (std::find(services.begin(), services.end(), n) != services.end()) expected.push_back(n);
  EXPECT_EQ(services, expected);
}

TEST(StartupTest, SecondStartRestoresCoinsAndThePalette) {
  testsupport::TempUserDir dir;
  engine::os().reset_for_tests();
  engine::AppConfig::load();
  // Declared outside the block, since it must outlive the first run's tree.
  std::string palette_name;
  {
    // The block ends the first run: its viewport and tree are destroyed before the second tree is
    // built, while the user folder `dir` stays for both.
    engine::testing::HeadlessTree ht;
    engine::Viewport viewport(ht.tree());
    create_global_services(ht.tree());
    ht.advance_frames(2);
    ASSERT_NE(CoinManager::instance(), nullptr);
    CoinManager::instance()->acquire(40);
    auto palettes = PaletteManager::instance()->get_palettes();
    // Index 1 is used below, so a shorter list must stop the test here.
    ASSERT_GE(palettes.size(), 2u);
    palette_name = palettes[1]->name;
    PaletteManager::instance()->apply_palette(palettes[1]);
  }
  engine::testing::HeadlessTree ht;
  engine::Viewport viewport(ht.tree());
  create_global_services(ht.tree());
  ht.advance_frames(2);
  // Exactly 40 also means that the fresh folder began at zero and that neither start added coins
  // of its own.
  EXPECT_EQ(CoinManager::instance()->count, 40);
  EXPECT_EQ(PaletteManager::instance()->get_current_palette()->name, palette_name);
}

}  // namespace
}  // namespace app
