// The games tab: the order of the tiles, the category toggle that can be released, search on
// the stored and the shown title, margins, columns and touch areas, favourites kept in info.cfg,
// the maintenance toast, and games whose pages are not built yet.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "client/pages/home/games_tab.h"
#include "client/pages/placeholder_page.h"
#include "engine/core/log.h"
#include "global/services/game_info_manager.h"
#include "global/services/scale_manager.h"
#include "home_fixture.h"

namespace app::home_test {
namespace {

using engine::Ref;

// A page that holds only the games tab, so the tab is tested apart from the home page.
class TabHostPage : public Page {
 public:
  static constexpr const char* PATH = "client/pages/tabhost/tabhost_page";
  TabHostPage() : Page("TabHostPage", PATH) {
    tab = add_new_child<GamesTab>();
    tab->set_anchors_and_offsets_preset(engine::LayoutPreset::kFullRect);
  }
  GamesTab* tab = nullptr;
};

class GamesTabTest : public HomeTest {
 protected:
  void SetUp() override {
    HomeTest::SetUp();
    SceneRegistry::register_class<TabHostPage>();
    // The descriptions are shared through the resource cache: put back what a test changed.
    for (auto& i : GameInfoManager::instance()->get_infos())
      _saved.push_back(
          {i, {i->tags, i->favourite, i->recently_added, i->hide_in_list, i->maintenance}});
  }
  void TearDown() override {
    for (auto& [info, copy] : _saved) {
      info->tags = copy.tags;
      info->favourite = copy.favourite;
      info->recently_added = copy.recently_added;
      info->hide_in_list = copy.hide_in_list;
      info->maintenance = copy.maintenance;
    }
    HomeTest::TearDown();
  }
  struct Flags {
    uint32_t tags;
    bool favourite, recently_added, hide_in_list, maintenance;
  };
  std::vector<std::pair<Ref<GameInfo>, Flags>> _saved;
  // Opens the tab once the catalogue holds what the test set.
  GamesTab* open() {
    Page::open_first_page(tree(), "/tabhost");
    auto* page = dynamic_cast<TabHostPage*>(current());
    EXPECT_NE(page, nullptr);
    if (!page) return nullptr;
    GamesTab* tab = page->tab;
    EXPECT_TRUE(rebuilt(tab));
    return tab;
  }
  bool rebuilt(GamesTab* tab) {
    for (int i = 0; i < 120 && tab->is_building(); ++i) frames(1);
    frames(2);
    return !tab->is_building();
  }
  Ref<GameInfo> info(const std::string& name) {
    return GameInfoManager::instance()->get_info(name);
  }
  static std::vector<std::string> names(const std::vector<Ref<GameInfo>>& infos) {
    std::vector<std::string> out;
    for (auto& i : infos) out.push_back(i->get_name());
    return out;
  }
  // What typing does: the text, then its change signal.
  void search(GamesTab* tab, const std::string& text) {
    tab->_search_edit->set_text(text);
    tab->_search_edit->text_changed.emit(text);
    frames(1);
  }
  std::vector<std::string> visible(GamesTab* tab) {
    std::vector<std::string> out;
    for (auto& i : tab->get_games())
      if (GameButton* b = tab->get_tile(i->get_name()); b && b->is_visible())
        out.push_back(i->get_name());
    return out;
  }
  GameTagToggle* toggle_of(GamesTab* tab, const Ref<Tag>& tag) {
    for (GameTagToggle* t : tab->get_tag_toggles())
      if (t->tag_value == tag->value) return t;
    return nullptr;
  }
};

TEST_F(GamesTabTest, FavouritesThenRecentlyAddedThenTheRestEachByName) {
  auto all = GameInfoManager::instance()->get_infos();
  ASSERT_GE(all.size(), 30u);
  for (auto& i : all) {
    i->favourite = false;
    i->recently_added = false;
    i->hide_in_list = false;
  }
  info("g_tetris")->favourite = true;
  info("g_2048")->favourite = true;
  info("g_2048")->recently_added = true;  // both: listed once, among the favourites
  info("g_zuma")->recently_added = true;
  info("g_arrow")->recently_added = true;
  info("g_snake")->hide_in_list = true;
  GamesTab* tab = open();
  ASSERT_NE(tab, nullptr);
  std::vector<std::string> order = names(tab->get_games());
  ASSERT_EQ(order.size(), all.size());
  EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + 4),
            (std::vector<std::string>{"g_2048", "g_tetris", "g_arrow", "g_zuma"}));
  EXPECT_TRUE(std::is_sorted(order.begin() + 4, order.end()));
  EXPECT_EQ(std::count(order.begin(), order.end(), "g_2048"), 1);
  // Hidden games are listed but get no tile; every other game has exactly one.
  EXPECT_EQ(tab->get_tile("g_snake"), nullptr);
  EXPECT_EQ(tab->_grid->get_child_count(), int(all.size()) - 1);
  EXPECT_TRUE(tab->get_tile("g_2048")->_new_panel->is_visible());
  EXPECT_FALSE(tab->get_tile("g_tetris")->_new_panel->is_visible());
  EXPECT_TRUE(tab->get_tile("g_tetris")->_favourite_toggle->is_pressed());
}

TEST_F(GamesTabTest, PressedCategoryCanBeReleasedAndThenAllCategoriesShow) {
  info("g_2048")->tags = 0;  // no category: shown after a build, hidden by the first filter
  GamesTab* tab = open();
  ASSERT_NE(tab, nullptr);
  ASSERT_EQ(tab->get_tag_toggles().size(), Tag::tags().size());
  EXPECT_TRUE(tab->get_tile("g_2048")->is_visible());
  const size_t listed = visible(tab).size();

  GameTagToggle* card = toggle_of(tab, Tag::CARD);
  GameTagToggle* music = toggle_of(tab, Tag::MUSIC);
  ASSERT_TRUE(card && music);
  tap(card);
  EXPECT_TRUE(card->is_pressed());
  EXPECT_EQ(tab->get_filter_mask(), Tag::CARD->value);
  std::vector<std::string> cards = visible(tab);
  ASSERT_FALSE(cards.empty());
  for (auto& n : cards) EXPECT_NE(info(n)->tags & Tag::CARD->value, 0u) << n;
  EXPECT_LT(cards.size(), listed);

  // Another category replaces the first: one at most.
  tap(music);
  EXPECT_FALSE(card->is_pressed());
  EXPECT_TRUE(music->is_pressed());
  for (auto& n : visible(tab)) EXPECT_NE(info(n)->tags & Tag::MUSIC->value, 0u) << n;

  // Releasing the pressed one falls back to every category.
  tap(music);
  EXPECT_FALSE(music->is_pressed());
  EXPECT_EQ(tab->get_filter_mask(), Tag::ALL->value);
  EXPECT_EQ(visible(tab).size(), listed - 1);
  EXPECT_FALSE(tab->get_tile("g_2048")->is_visible());
}

TEST_F(GamesTabTest, SearchIsACaseSensitiveSubstringOfTheStoredTitle) {
  GamesTab* tab = open();
  ASSERT_NE(tab, nullptr);
  ASSERT_EQ(info("g_2048")->title, ":G_2048_TITLE");
  struct Case {
    const char* text;
    std::vector<std::string> shown;
  } cases[] = {
      {"2048", {"g_2048"}},     {"_2048_", {"g_2048"}},
      {"SUDOKU", {"g_sudoku"}}, {"sudoku", {}},  // the stored title is upper case
      {"no such game", {}},
  };
  for (const Case& c : cases) {
    search(tab, c.text);
    EXPECT_EQ(visible(tab), c.shown) << c.text;
  }
  // Search and category combine.
  search(tab, "2048");
  tap(toggle_of(tab, Tag::CARD));
  EXPECT_TRUE(visible(tab).empty());
  tap(toggle_of(tab, Tag::CARD));
  EXPECT_EQ(visible(tab), std::vector<std::string>{"g_2048"});
  // An empty search shows every game with a category again.
  search(tab, "");
  EXPECT_EQ(visible(tab).size(), size_t(tab->_grid->get_child_count()));
}

TEST_F(GamesTabTest, TypedSearchFiltersTheGrid) {
  GamesTab* tab = open();
  ASSERT_NE(tab, nullptr);
  tap(tab->_search_edit);
  input().text("2048");
  frames(2);
  EXPECT_EQ(tab->_search_edit->get_text(), "2048");
  EXPECT_EQ(visible(tab), std::vector<std::string>{"g_2048"});
}

TEST_F(GamesTabTest, SearchAlsoMatchesTheTitleShownInTheLocale) {
  GamesTab* tab = open();
  ASSERT_NE(tab, nullptr);
  struct Case {
    const char* locale;
    const char* text;
    std::vector<std::string> shown;
  } cases[] = {
      {"en", "Sudoku", {"g_sudoku"}},
      {"en", "Sud", {"g_sudoku"}},
      {"en", "sudoku", {}},  // case-sensitive in every form
      {"en", "数独", {}},    // another locale's title does not count
      {"zh_CN", "数独", {"g_sudoku"}},
      {"zh_HK", "數獨", {"g_sudoku"}},
      {"zh_CN", "2048", {"g_2048"}},  // the stored form still matches
      {"zh_CN", "SUDOKU", {"g_sudoku"}},
  };
  for (const Case& c : cases) {
    engine::TranslationServer::get().set_locale(c.locale);
    search(tab, c.text);
    EXPECT_EQ(visible(tab), c.shown) << c.locale << " " << c.text;
  }
  engine::TranslationServer::get().set_locale("en");
}

// Every row keeps the tab's right margin, the grid its bottom one, and tiles stay a third of
// the grid's width whether one or all of them show.
TEST_F(GamesTabTest, RowsKeepTheTabMarginsAndTheGridKeepsThreeColumns) {
  GamesTab* tab = open();
  ASSERT_NE(tab, nullptr);
  for (double scale : {1.0, 1.2}) {
    SCOPED_TRACE(scale);
    ScaleManager::set_content_scale(&tree(), scale);  // zoom: 600 units wide
    frames(4);
    const int m = tab->margin_for_scale(scale);
    const engine::Rect2 box = tab->get_screen_rect();
    EXPECT_NEAR(box.size.x, 720 / scale, 1.0f);
    const float right = box.end().x - float(m);
    for (engine::Control* row :
         {static_cast<engine::Control*>(tab->_acquirable_overview),
          static_cast<engine::Control*>(tab->_search_edit_panel),
          static_cast<engine::Control*>(tab->_tag_container),
          static_cast<engine::Control*>(tab->_button_margin_container->get_child(0)),
          static_cast<engine::Control*>(tab->_scroll)}) {
      EXPECT_NEAR(row->get_screen_rect().end().x, right, 0.5f) << row->get_name();
      EXPECT_GE(row->get_screen_rect().position.x, box.position.x + float(m) - 0.5f);
    }
    // Every category toggle fits inside the row.
    for (GameTagToggle* t : tab->get_tag_toggles())
      EXPECT_LE(t->get_screen_rect().end().x, right + 0.5f) << t->get_text();
    EXPECT_NEAR(tab->_scroll->get_screen_rect().end().y,
                box.end().y - float(Tab::BOTTOM_BAR_MARGIN + m), 0.5f);

    search(tab, "");
    frames(2);
    const float third = (tab->_scroll->get_size().x - 40) / 3;
    GameButton* tile = tab->get_tile("g_2048");
    EXPECT_NEAR(tile->get_size().x, third, 1.0f);
    EXPECT_NEAR(tile->get_size().y, tile->get_size().x, 1.0f);
    // Every title fits its tile with room on both sides, and every icon is centred in it.
    for (auto& i : tab->get_games()) {
      GameButton* b = tab->get_tile(i->get_name());
      if (!b) continue;
      const engine::Rect2 t = b->get_screen_rect(), l = b->_title_label->get_screen_rect();
      EXPECT_GE(l.position.x, t.position.x + 8) << i->get_name();
      EXPECT_LE(l.end().x, t.end().x - 8) << i->get_name();
      EXPECT_NEAR(b->_game_icon->get_screen_rect().get_center().x, t.get_center().x, 0.5f)
          << i->get_name();
    }
    search(tab, "2048");
    frames(3);
    ASSERT_EQ(visible(tab), std::vector<std::string>{"g_2048"});
    EXPECT_NEAR(tile->get_size().x, third, 1.0f);
    EXPECT_NEAR(tile->get_size().y, tile->get_size().x, 1.0f);
    // Alone, the tile still has its title centred in it.
    EXPECT_NEAR(tile->_title_label->get_screen_rect().get_center().x,
                tile->get_screen_rect().get_center().x, 0.5f);
  }
}

// A title fitted to the tile in one locale fits again in another.
TEST_F(GamesTabTest, TitlesFitAgainAfterAChangeOfLocale) {
  GamesTab* tab = open();
  ASSERT_NE(tab, nullptr);
  GameButton* tile = tab->get_tile("g_dots_and_boxes");
  ASSERT_NE(tile, nullptr);
  engine::TranslationServer::get().set_locale("zh_CN");
  ScaleManager::set_content_scale(&tree(), 1.2);  // narrower tiles, fitted to the short title
  frames(4);
  engine::TranslationServer::get().set_locale("en");
  frames(2);
  EXPECT_LE(tile->_title_label->get_screen_rect().end().x, tile->get_screen_rect().end().x - 8);
  ScaleManager::set_content_scale(&tree(), 1.0);
}

TEST_F(GamesTabTest, StarTakesA48DpTouchAndTilesShowTheirPress) {
  GamesTab* tab = open();
  ASSERT_NE(tab, nullptr);
  search(tab, "SUDOKU");
  GameButton* tile = tab->get_tile("g_sudoku");
  // The drawn star keeps its place (6 units inside the top-right corner, 48 wide); its touch
  // area is 96 units square around it.
  const engine::Rect2 star = tile->_favourite_toggle->get_screen_rect();
  const engine::Rect2 t = tile->get_screen_rect();
  EXPECT_EQ(star.size, engine::Vector2(96, 96));
  EXPECT_NEAR(star.get_center().x, t.end().x - 30, 0.5f);
  EXPECT_NEAR(star.get_center().y, t.position.y + 30, 0.5f);
  // A touch 40 units left of and below the star's centre, well outside the star as drawn.
  input().tap(star.get_center() + engine::Vector2(-40, 40));
  frames(2);
  EXPECT_TRUE(info("g_sudoku")->favourite);
  ASSERT_TRUE(rebuilt(tab));

  tile = tab->get_tile("g_2048");
  const engine::Vector2 at = tile->_game_icon->get_screen_rect().get_center();
  EXPECT_FALSE(tile->is_showing_pressed());
  input().press(at);
  frames(1);
  EXPECT_TRUE(tile->is_showing_pressed());
  input().release(at + engine::Vector2(0, 400));  // released elsewhere: no opening
  frames(1);
  EXPECT_FALSE(tile->is_showing_pressed());
  EXPECT_EQ(current_path(), "/tabhost");
}

TEST_F(GamesTabTest, FavouriteStarPersistsInInfoCfgAndRebuildsWithEveryTileShown) {
  GamesTab* tab = open();
  ASSERT_NE(tab, nullptr);
  search(tab, "SUDOKU");
  ASSERT_EQ(visible(tab), std::vector<std::string>{"g_sudoku"});
  tap(tab->get_tile("g_sudoku")->_favourite_toggle);
  EXPECT_TRUE(info("g_sudoku")->favourite);
  ASSERT_TRUE(rebuilt(tab));
  EXPECT_EQ(tab->get_games().front()->get_name(), "g_sudoku");
  // The rebuild does not filter: every tile shows although the search text stays.
  EXPECT_EQ(tab->_search_edit->get_text(), "SUDOKU");
  EXPECT_EQ(visible(tab).size(), size_t(tab->_grid->get_child_count()));
  EXPECT_TRUE(tab->get_tile("g_sudoku")->_favourite_toggle->is_pressed());

  // info.cfg holds it: a fresh catalogue over the same folder reads it back.
  {
    std::ifstream in(dir.file("info.cfg"));
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("g_sudoku"), std::string::npos) << text.str();
  }
  GameInfoManager fresh;
  EXPECT_TRUE(fresh.get_info("g_sudoku")->favourite);
  EXPECT_FALSE(fresh.get_info("g_2048")->favourite);

  // Taking the star away moves it back among the rest.
  GameButton* tile = tab->get_tile("g_sudoku");
  tap(tile->_favourite_toggle);
  ASSERT_TRUE(rebuilt(tab));
  EXPECT_FALSE(info("g_sudoku")->favourite);
  EXPECT_NE(tab->get_games().front()->get_name(), "g_sudoku");
  GameInfoManager again;
  EXPECT_FALSE(again.get_info("g_sudoku")->favourite);
}

TEST_F(GamesTabTest, GameUnderMaintenanceOnlyShowsTheToastOnEveryPress) {
  info("g_tetris")->maintenance = true;
  GamesTab* tab = open();
  ASSERT_NE(tab, nullptr);
  GameButton* tile = tab->get_tile("g_tetris");
  ASSERT_NE(tile, nullptr);
  search(tab, "TETRIS");
  for (int press = 0; press < 2; ++press) {
    const int before = toast_count();
    tap(tile->_button);
    EXPECT_EQ(toast_count(), before + 1) << "press " << press;
    EXPECT_FALSE(Page::is_transitioning(&tree()));
    EXPECT_EQ(current_path(), "/tabhost");
  }
}

TEST_F(GamesTabTest, GameWithoutItsPageOpensAStandInThatLeadsBack) {
  GamesTab* tab = open();
  ASSERT_NE(tab, nullptr);
  const std::string scene = "client/pages/tabhost/g_zuma/g_zuma_page";
  SceneRegistry::unregister_scene(scene);
  search(tab, "ZUMA");
  engine::LogCapture log;
  tap(tab->get_tile("g_zuma")->_button);
  ASSERT_TRUE(settle());
  EXPECT_EQ(current_path(), "/tabhost/g_zuma");
  EXPECT_NE(dynamic_cast<PlaceholderPage*>(current()), nullptr);
  // Nothing failed on the way (no sound device headless is not the page's fault).
  for (const std::string& e : log.errors()) EXPECT_EQ(e.find("g_zuma"), std::string::npos) << e;
  seconds(1.1);
  current()->navigate_back();
  ASSERT_TRUE(settle());
  EXPECT_EQ(current_path(), "/tabhost");
}

TEST_F(GamesTabTest, TileWithoutAGameLogsAndStaysInert) {
  engine::LogCapture log;
  auto* tile = root()->add_new_child<GameButton>();
  frames(1);
  EXPECT_TRUE(log.contains("GameButton is not set up."));
  tile->open_game();
  EXPECT_EQ(toast_count(), 0);
}

}  // namespace
}  // namespace app::home_test
