// The skin pickers over the whole app headless: the chosen tile of a section, unlocking for
// coins, the locked trading-card skin, and what a tile shows of its skin.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "client/components/skin_picker.h"
#include "engine/ui/control.h"
#include "game/game_values.h"
#include "global/gui/toast.h"
#include "global/scene_registry.h"
#include "global/services/acquirables/coin_manager.h"
#include "global/services/skins/skin_manager.h"
#include "global/services/skins/skin_selection_manager.h"
#include "support/app_test.h"

namespace app {
namespace {

// Makes a skin without touching any stored data. `need_unlock` and `is_unlocked` are set as
// opposites, so a skin is either free to use or locked. With `can_unlock` false a locked skin
// offers no way to buy it, which stands for the trading-card kind. The fixed type matches the
// "test_key" the tests pass to their sections.
engine::Ref<ASkin> make_skin(const std::string& name, bool unlocked, int64_t cost,
                             bool can_unlock = true, const std::string& category = "") {
  auto skin = engine::make_ref<ASkin>();
  skin->type = "test_key";
  skin->name = name;
  skin->category = category;
  skin->need_unlock = !unlocked;
  skin->is_unlocked = unlocked;
  skin->unlock_cost = cost;
  skin->can_unlock = can_unlock;
  return skin;
}

// Runs on the full app: sections are placed in `host` and share one unlock overlay, as they would
// on a screen. The tests tap tiles, call the overlay's confirm or cancel, and run frames before
// they look at the outcome.
class SkinPickerTest : public testsupport::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // A fatal failure inside the base SetUp returns only from that function, so without this check
    // the lines below would go on with a half-built app.
    if (HasFatalFailure()) return;
    host = root()->add_new_child<engine::Control>("Host");
    host->set_anchors_and_offsets_preset(engine::LayoutPreset::kFullRect);
    // Made once and handed to each section, because a section does not create the panel its locked
    // tiles open.
    overlay = root()->add_new_child<SkinUnlockOverlay>();
    frames(2);
  }
  SkinSection* section(const std::string& key, const std::string& category,
                       const std::vector<engine::Ref<ASkin>>& skins) {
    auto* s = host->add_new_child<SkinSection>();
    // Assigned before the skins are loaded, so the tiles are built in a section that already knows
    // its overlay.
    s->skin_unlock_overlay = overlay;
    s->load_skins(key, category, skins);
    // Gives the new tiles time to be laid out, since a tap needs their final place on screen.
    frames(3);
    return s;
  }
  // Returns the manager's own shared skins, not copies: an unlock made through a tile can be seen
  // in these same objects.
  std::vector<engine::Ref<ASkin>> klotski() {
    return SkinManager::instance()->get_skins_by_type("g_klotski");
  }
  // Looks through the toasts now on screen and compares the raw message key, not its translation,
  // so the answer does not depend on the locale.
  bool toasted(const std::string& text) {
    for (const auto& c : toasts->children())
      if (auto* t = dynamic_cast<Toast*>(c.get()); t && t->message == text) return true;
    return false;
  }
  // Reads a file from the test's temporary folder. A missing file gives an empty string, so a
  // later search for text in it simply fails to match.
  std::string file_text(const std::string& name) {
    std::ifstream in(dir.file(name));
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }

  // Owned by the tree, like the overlay; the fixture only keeps the pointers.
  engine::Control* host = nullptr;
  SkinUnlockOverlay* overlay = nullptr;
};

TEST_F(SkinPickerTest, FirstLockedSkinWithNothingStoredShowsChosenAndLocked) {
  auto skins = klotski();
  // The test reads the first two tiles, so fewer skins must stop it here.
  ASSERT_GE(skins.size(), 2u);
  ASSERT_FALSE(skins[0]->is_unlocked);
  SkinSection* s = section("g_klotski", "", skins);
  ASSERT_EQ(s->get_toggles().size(), skins.size());
  SkinToggle* first = s->get_toggles()[0];
  // Being chosen and being locked are independent: with nothing stored the first skin is selected
  // even though it has not been unlocked.
  EXPECT_EQ(s->get_selected_skin(), skins[0]);
  EXPECT_TRUE(first->is_pressed());
  EXPECT_TRUE(first->_tick->is_ticked());
  // The dimming marks tiles that are not chosen. It is off here and on for the second tile,
  // whatever the lock state.
  EXPECT_FALSE(first->_dim->is_visible());
  EXPECT_TRUE(first->_locked_view->is_visible());
  EXPECT_TRUE(first->_coin_view->is_visible());
  EXPECT_FALSE(s->get_toggles()[1]->_tick->is_ticked());
  EXPECT_TRUE(s->get_toggles()[1]->_dim->is_visible());
  // Nothing is stored for a choice the user did not make.
  EXPECT_FALSE(SkinSelectionManager::instance()->get_skin("g_klotski", ""));
}

TEST_F(SkinPickerTest, TooFewCoinsKeepThePanelOpenAndTheChoice) {
  auto free_skin = make_skin("free", true, 0);
  auto priced = make_skin("priced", false, 100);
  SkinSection* s = section("test_key", "", {free_skin, priced});
  // Half the price, so the purchase has to be refused.
  CoinManager::instance()->count = 50;
  // Tapping a locked tile opens the panel and leaves the selection alone; the choice would change
  // only after a successful unlock.
  tap(s->get_toggles()[1]);
  EXPECT_TRUE(overlay->is_visible());
  // Drawn above the start panels that hold skin sections.
  EXPECT_GT(overlay->get_layer(), Layers::CONFIG);
  // The confirm button carries the price of the skin the panel was opened for.
  EXPECT_EQ(overlay->_confirm_button->get_text(), "100");
  EXPECT_EQ(s->get_selected_skin(), free_skin);
  EXPECT_TRUE(s->get_toggles()[0]->is_pressed());
  EXPECT_FALSE(s->get_toggles()[1]->is_pressed());
  // Refused for lack of coins: a toast appears, the panel stays open and the 50 coins are
  // untouched, so the user can still cancel.
  overlay->confirm();
  frames(2);
  EXPECT_TRUE(toasted(":INSUFFICIENT_COINS"));
  EXPECT_TRUE(overlay->is_visible());
  EXPECT_EQ(CoinManager::instance()->count, 50);
  overlay->cancel();
  frames(2);
  EXPECT_FALSE(overlay->is_visible());
  EXPECT_EQ(s->get_selected_skin(), free_skin);
  EXPECT_TRUE(s->get_toggles()[1]->is_locked());
  EXPECT_TRUE(s->get_toggles()[1]->_locked_view->is_visible());
}

TEST_F(SkinPickerTest, HundredCoinUnlockChoosesAndStoresTheSkin) {
  auto skins = klotski();
  ASSERT_GE(skins.size(), 1u);
  // The coin arithmetic below rests on this price: 150 - 100 leaves 50.
  ASSERT_EQ(skins[0]->unlock_cost, 100);
  SkinSection* s = section("g_klotski", "", skins);
  engine::Ref<ASkin> chosen;
  // Records the skin the section announces, to show that an unlock also sends the choice, just as
  // a tap on an unlocked tile does.
  s->skin_selected.connect(s, [&chosen](const engine::Ref<ASkin>& skin) { chosen = skin; });
  CoinManager::instance()->count = 150;
  // The locked first tile shows as chosen, and can still be bought.
  tap(s->get_toggles()[0]);
  ASSERT_TRUE(overlay->is_visible());
  overlay->confirm();
  frames(2);
  EXPECT_EQ(CoinManager::instance()->count, 50);
  EXPECT_TRUE(toasted(":SKIN_UNLOCKED"));
  EXPECT_FALSE(overlay->is_visible());
  EXPECT_TRUE(skins[0]->is_unlocked);
  EXPECT_FALSE(s->get_toggles()[0]->_locked_view->is_visible());
  EXPECT_EQ(s->get_selected_skin(), skins[0]);
  EXPECT_EQ(chosen, skins[0]);
  // Two files are written: skins.cfg records what is unlocked, skin_selection.cfg which skin is in
  // use. Both name the skin by its key.
  EXPECT_NE(file_text("skins.cfg").find("g_klotski"), std::string::npos);
  EXPECT_NE(file_text("skins.cfg").find(":SKIN_KLOTSKI_SUNRISE"), std::string::npos);
  EXPECT_NE(file_text("skin_selection.cfg").find(":SKIN_KLOTSKI_SUNRISE"), std::string::npos);
}

TEST_F(SkinPickerTest, LockedTradingCardSkinOpensNoPanel) {
  auto free_skin = make_skin("free", true, 0);
  auto card = make_skin("card", false, 0, false);
  SkinSection* s = section("test_key", "", {free_skin, card});
  // With `can_unlock` false neither the coin price nor the ad offer shows, while the lock itself
  // still does.
  EXPECT_FALSE(s->get_toggles()[1]->_coin_view->is_visible());
  EXPECT_FALSE(s->get_toggles()[1]->_ad_view->is_visible());
  EXPECT_TRUE(s->get_toggles()[1]->_locked_view->is_visible());
  tap(s->get_toggles()[1]);
  EXPECT_FALSE(overlay->is_visible());
  EXPECT_EQ(s->get_selected_skin(), free_skin);
  EXPECT_TRUE(s->get_toggles()[0]->is_pressed());
}

TEST_F(SkinPickerTest, UnlockedTileIsChosenAndSent) {
  auto a = make_skin("a", true, 0);
  auto b = make_skin("b", true, 0);
  SkinSection* s = section("test_key", ":CAT", {a, b});
  int sent = 0;
  // Adds one only when the skin sent is `b`, so a signal carrying the wrong skin leaves the count
  // at 0.
  s->skin_selected.connect(s, [&sent, b](const engine::Ref<ASkin>& skin) { sent += skin == b; });
  tap(s->get_toggles()[1]);
  EXPECT_EQ(s->get_selected_skin(), b);
  EXPECT_EQ(sent, 1);
  EXPECT_FALSE(s->get_toggles()[0]->is_pressed());
  // The chosen tile again: nothing is sent.
  tap(s->get_toggles()[1]);
  // A second tap must not switch the tile off either: one tile of the section stays pressed, as
  // the next line checks.
  EXPECT_EQ(sent, 1);
  EXPECT_TRUE(s->get_toggles()[1]->is_pressed());
}

TEST_F(SkinPickerTest, TileShowsWhatItsSkinHas) {
  struct Case {
    const char* what;
    const char* source;
    const char* author;
    const char* category;
    bool credits;
    const char* author_line;
    bool title;
  };
  // "Ann, Bo" shows only "Ann", the part before the comma. Credits follow the source and the title
  // follows the category, each independently of the author: the last case has an author but
  // neither credits nor title.
  for (const Case& c : {Case{"no source", "", "", "", false, "", false},
                        Case{"source", "drawn by hand", "Ann, Bo", ":CAT", true, "Ann", true},
                        Case{"one author", "", "Cy", "", false, "Cy", false}}) {
    auto skin = make_skin("s", true, 0, true, c.category);
    skin->source = c.source;
    skin->author = c.author;
    SkinSection* s = section("test_key", c.category, {skin});
    SkinToggle* t = s->get_toggles()[0];
    EXPECT_EQ(t->_credits_button->is_visible(), c.credits) << c.what;
    EXPECT_EQ(t->_author_label->get_text(), c.author_line) << c.what;
    // Compares the first character with the terminator, so an empty expected line means a hidden
    // label.
    EXPECT_EQ(t->_author_label->is_visible(), *c.author_line != 0) << c.what;
    EXPECT_EQ(s->_title_label->is_visible(), c.title) << c.what;
    EXPECT_TRUE(t->_details->is_visible()) << c.what;  // the name line shows
  }
}

TEST_F(SkinPickerTest, LargeThumbnailsShrinkKeepingProportionsSmallOnesKeepTheirSize) {
  using SM = engine::StretchMode;
  struct Case {
    engine::Vector2 thumbnail;
    SM mode;
  };
  const engine::Vector2 tile{180, 180};
  // One side over 180 is enough to shrink: 512 by 100 is too wide only, 100 by 200 too tall only.
  // 180 by 180 fits exactly and keeps its size, so the limit itself counts as fitting.
  for (const Case& c :
       {Case{{512, 512}, SM::kKeepAspectCentered}, Case{{512, 100}, SM::kKeepAspectCentered},
        Case{{100, 200}, SM::kKeepAspectCentered}, Case{{100, 60}, SM::kKeepCentered},
        Case{{180, 180}, SM::kKeepCentered}})
    EXPECT_EQ(SkinToggle::stretch_for(c.thumbnail, tile), c.mode)
        << c.thumbnail.x << "x" << c.thumbnail.y;
  // The shipped 512-pixel pictures shrink into their tiles.
  SkinSection* s = section("g_klotski", "", klotski());
  EXPECT_EQ(s->get_toggles()[0]->_picture->get_stretch_mode(), SM::kKeepAspectCentered);
}

TEST_F(SkinPickerTest, TabHasOneSectionPerCategoryInFirstOccurrenceOrder) {
  auto* tab = host->add_new_child<SkinTab>();
  tab->skin_unlock_overlay = overlay;
  // The categories arrive as :B, :A, :B. The third skin joins the first section instead of opening
  // a new one, which gives two tiles under :B, and :B stays ahead of :A because nothing is sorted
  // by name.
  tab->load_skins("test_key",
                  {make_skin("a", true, 0, true, ":B"), make_skin("b", true, 0, true, ":A"),
                   make_skin("c", true, 0, true, ":B")});
  ASSERT_EQ(tab->get_sections().size(), 2u);
  EXPECT_EQ(tab->get_sections()[0]->_title_label->get_text(), ":B");
  EXPECT_EQ(tab->get_sections()[0]->get_toggles().size(), 2u);
  EXPECT_EQ(tab->get_sections()[1]->_title_label->get_text(), ":A");
  // The tab passes its own overlay on to the sections it creates, so setting it once on the tab is
  // enough.
  EXPECT_EQ(tab->get_sections()[1]->skin_unlock_overlay, overlay);
}

// Every picker widget is a registered scene of its own class, as screens made from scenes expect.
TEST_F(SkinPickerTest, PickerWidgetsAreScenesOfTheirClass) {
  // Each class is paired with its own PATH, so a new picker widget needs a line of its own here.
  EXPECT_NE(SceneRegistry::instantiate_as<SkinToggle>(SkinToggle::PATH), nullptr);
  EXPECT_NE(SceneRegistry::instantiate_as<SkinUnlockOverlay>(SkinUnlockOverlay::PATH), nullptr);
  EXPECT_NE(SceneRegistry::instantiate_as<SkinSourcePopupPanel>(SkinSourcePopupPanel::PATH),
            nullptr);
  EXPECT_NE(SceneRegistry::instantiate_as<SkinSection>(SkinSection::PATH), nullptr);
  EXPECT_NE(SceneRegistry::instantiate_as<SkinTab>(SkinTab::PATH), nullptr);
}

}  // namespace
}  // namespace app
