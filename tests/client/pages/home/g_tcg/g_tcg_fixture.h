#pragma once
// The whole app headless on the card-pull page, over a user folder that may hold a prepared
// collection (tcg.cfg) and wallet (acquirables.cfg) before the services start.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "client/pages/home/g_tcg/g_tcg_page.h"
#include "client/pages/templates/scene_transition_overlay.h"
#include "engine/core/scene_tree.h"
#include "engine/i18n/translation_server.h"
#include "global/services/acquirables/coin_manager.h"
#include "global/services/tcg/tcg_manager.h"
#include "support/app_test.h"

namespace app::tcg_test {

class GTcgTest : public testsupport::AppTest {
 protected:
  // Card 3 is rare, card 1 common (the shipped cards).
  static constexpr int64_t kRare = 3;
  static constexpr int64_t kCommon = 1;

  // The collection written before the app starts ("" writes none).
  virtual std::string collection() const { return ""; }

  // The services' settings choose a locale as they start; the page is opened in this one.
  virtual const char* locale() const { return "en"; }

  void SetUp() override {
    if (!collection().empty()) std::ofstream(dir.file("tcg.cfg")) << collection();
    AppTest::SetUp();
    if (HasFatalFailure()) return;
    tcg = TcgManager::instance();
    coins = CoinManager::instance();
    ASSERT_TRUE(tcg && coins);
    engine::TranslationServer::get().set_locale(locale());
    tcg->set_seed(26);
    frames(2);
    ASSERT_TRUE(open_from_home("/home/g_tcg"));
    page = dynamic_cast<GTcgPage*>(current());
    ASSERT_NE(page, nullptr);
    // The first visit's instructions.
    page->_info_overlay->hide();
    frames(2);
  }

  void TearDown() override {
    AppTest::TearDown();
    engine::TranslationServer::get().set_locale("en");
  }

  void set_pulls(int64_t n) {
    tcg->count = n;
    tcg->updated.emit();
    frames(1);
  }
  void tap_mask() { tap(page->_draw_mask); }

  TcgManager* tcg = nullptr;
  CoinManager* coins = nullptr;
  GTcgPage* page = nullptr;
};

}  // namespace app::tcg_test
