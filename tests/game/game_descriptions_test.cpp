// The shipped game descriptions (res://game/<id>/<id>.json): each one reads cleanly, its texts
// are translated in every locale, and its thumbnail layers are pictures the games tab can draw
// and tint.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/i18n/translation_server.h"
#include "engine/io/file_access.h"
#include "engine/io/json_file.h"
#include "engine/io/paths.h"
#include "engine/io/resource_loader.h"
#include "engine/render/image.h"
#include "engine/testing/headless_tree.h"
#include "game/game_info.h"
#include "game/tag.h"
#include "global/services/game_info_manager.h"
#include "support/temp_user_dir.h"

namespace app {
namespace {

using engine::Dictionary;
using engine::Ref;

// Compared element by element with both the sorted folder names and the catalogue's order, so a
// new game must be entered here at its place in byte order. Digits sort before letters, which puts
// "g_2048" first.
const std::vector<std::string> kGames = {
    "g_2048",
    "g_arrow",
    "g_bounce",
    "g_color_switch",
    "g_coreball",
    "g_dino",
    "g_dots_and_boxes",
    "g_fall_down",
    "g_free_cell_solitaire",
    "g_gomoku",
    "g_headcount",
    "g_horse",
    "g_klondike_solitaire",
    "g_klotski",
    "g_liquid_sort",
    "g_ludo",
    "g_memory_card",
    "g_memory_key",
    "g_minesweeper",
    "g_pong",
    "g_quick_100",
    "g_schulte_table",
    "g_sliding_puzzle",
    "g_snake",
    "g_spider_solitaire",
    "g_spin_around",
    "g_step_up",
    "g_sudoku",
    "g_switch",
    "g_tcg",
    "g_tetris",
    "g_tic_tac_toe",
    "g_zivazid",
    "g_zuma",
    "g_zuziver_erarev",
};
const char* const kLocales[] = {"en", "zh_CN", "zh_HK"};

struct Description {
  std::string id;
  std::string path;
  Dictionary data;
  Ref<GameInfo> info;
  std::vector<std::string> load_errors;
};

// Every game folder of res://game that holds its description (shared folders hold none).
std::vector<Description> load_descriptions() {
  std::vector<Description> out;
  std::vector<std::string> dirs = engine::list_dirs(GameInfoManager::GAME_DIR);
  // Sorting makes the result independent of the order in which the file system lists folders.
  std::sort(dirs.begin(), dirs.end());
  for (const std::string& id : dirs) {
    std::string path = std::string(GameInfoManager::GAME_DIR) + "/" + id + "/" + id + ".json";
    // A game folder that lacks its description is skipped here without a message; it shows up
    // later as a gap against kGames.
    if (!engine::file_exists(path)) continue;
    Description d;
    d.id = id;
    d.path = path;
    // The capture lives for one pass of the loop and starts before the file is read, so both
    // reading and conversion errors are credited to the description that caused them.
    engine::LogCapture cap;
    d.data = engine::load_json_object(path);
    // The path is passed along because the game's name is taken from the file name, not from a key
    // in the data.
    d.info = GameInfo::from_data(d.data, path);
    d.load_errors = cap.errors();
    out.push_back(std::move(d));
  }
  return out;
}

class GameDescriptions : public ::testing::Test {
 protected:
  // Runs once for the whole suite, so the tests share one set of descriptions and must not change
  // it. The translation server is a global object: it is emptied first so that only the tables
  // from load_dir() count, and emptied again at the end so later suites don't inherit them.
  static void SetUpTestSuite() {
    descriptions = new std::vector<Description>(load_descriptions());
    auto& tr = engine::TranslationServer::get();
    tr.clear();
    tr.load_dir();
  }
  static void TearDownTestSuite() {
    delete descriptions;
    descriptions = nullptr;
    engine::TranslationServer::get().clear();
  }
  static std::vector<Description>* descriptions;
};
std::vector<Description>* GameDescriptions::descriptions = nullptr;

TEST_F(GameDescriptions, EveryGameShipsADescriptionAndTheCatalogueListsThemInOrder) {
  std::vector<std::string> found;
  for (const auto& d : *descriptions) found.push_back(d.id);
  EXPECT_EQ(found, kGames);

  // Declared before the tree, the directory object outlives it, since locals are destroyed in
  // reverse order.
  testsupport::TempUserDir dir;
  engine::testing::HeadlessTree ht;
  auto* gim = ht.root()->add_new_child<GameInfoManager>();
  std::vector<std::string> listed;
  for (const auto& info : gim->get_infos()) listed.push_back(info->get_name());
  EXPECT_EQ(listed, kGames);
  // Only the card-pull screen is reached from the shop instead of the games tab.
  for (const auto& info : gim->get_infos())
    EXPECT_EQ(info->hide_in_list, info->get_name() == "g_tcg") << info->get_name();
}

TEST_F(GameDescriptions, DescriptionsReadWithoutErrorsOrUnknownKeys) {
  // The loader ignores keys it does not know, so a misspelt field would silently be lost.
  Dictionary fields;
  // A default GameInfo writes out its own fields, so the list of accepted keys follows the class
  // and needs no upkeep here. "type" is allowed separately below.
  GameInfo().to_data(fields);
  for (const auto& d : *descriptions) {
    SCOPED_TRACE(d.path);
    EXPECT_EQ(d.data.get("type", "").as_string(), GameInfo::TYPE);
    // The message after << is evaluated only when the check fails, so front() is never called on
    // an empty list.
    EXPECT_TRUE(d.load_errors.empty()) << d.load_errors.front();
    for (const auto& [key, value] : d.data)
      EXPECT_TRUE(key.as_string() == "type" || fields.has(key))
          << "unknown key " << key.as_string();
    EXPECT_EQ(d.info->get_name(), d.id);
    // A game without a category is hidden as soon as the games tab filters.
    EXPECT_NE(d.info->tags, 0u);
    uint32_t known = 0;
    // Joins the bits of all tags; any bit left after masking belongs to no tag. If the tags cover
    // 511, a value of 513 leaves 512 and fails.
    for (const auto& tag : Tag::tags()) known |= tag->value;
    EXPECT_EQ(d.info->tags & ~known, 0u) << "tags " << d.info->tags;
    EXPECT_FALSE(d.info->maintenance);
  }
}

TEST_F(GameDescriptions, TitleAndInstructionsAreTranslatedInEveryLocale) {
  auto& tr = engine::TranslationServer::get();
  for (const auto& d : *descriptions) {
    SCOPED_TRACE(d.id);
    for (const std::string* key : {&d.info->title, &d.info->instructions}) {
      // Must stop the test rather than just report, because the next line reads the key's first
      // character.
      ASSERT_FALSE(key->empty());
      EXPECT_EQ((*key)[0], ':') << *key << " is not a translation key";
      for (const char* locale : kLocales)
        EXPECT_TRUE(tr.has_translation(locale, *key)) << *key << " missing in " << locale;
    }
    // A Chinese table holding the English instructions is a copy, not a translation.
    tr.set_locale("en");
    // Held as a string of its own, so the English text stays available for comparison after the
    // locale is switched.
    std::string english = tr.translate(d.info->instructions);
    for (const char* locale : {"zh_CN", "zh_HK"}) {
      tr.set_locale(locale);
      EXPECT_NE(tr.translate(d.info->instructions), english) << locale;
    }
    // The current locale is shared by the whole program, so it is put back before the next game.
    tr.set_locale("en");
  }
}

// Counts the picture's visible pixels and those that are not white (the tint would be off).
struct Coverage {
  int visible = 0;
  int coloured = 0;
};
Coverage coverage(const engine::Image& img) {
  Coverage c;
  for (int y = 0; y < img.get_height(); ++y)
    for (int x = 0; x < img.get_width(); ++x) {
      const uint8_t* p = img.pixel_ptr(x, y);
      // Nearly transparent pixels, such as the faint rim of a smoothed edge, are ignored, as their
      // colour hardly shows.
      if (p[3] < 32) continue;
      ++c.visible;
      // One channel below 240 is enough: an opaque (250, 250, 239) counts as coloured, while (240,
      // 240, 240) still passes as white.
      if (p[0] < 240 || p[1] < 240 || p[2] < 240) ++c.coloured;
    }
  return c;
}

TEST_F(GameDescriptions, ThumbnailLayersAreOrderedWhitePicturesThatLoad) {
  for (const auto& d : *descriptions) {
    SCOPED_TRACE(d.id);
    const GameInfo& info = *d.info;
    std::set<int> listed;
    for (int layer : info.thumbnail_layer_order) {
      EXPECT_TRUE(layer >= 1 && layer <= 7) << "layer " << layer;
      // insert() returns false in second when the number was already there, which is how a
      // repeated layer is found.
      EXPECT_TRUE(listed.insert(layer).second) << "layer " << layer << " listed twice";
      EXPECT_FALSE(info.get_thumbnail_layer(layer).empty())
          << "layer " << layer << " has no picture";
    }
    auto layers = info.get_thumbnail_layers();
    EXPECT_GE(layers.size(), 2u);
    for (const auto& [layer, path] : layers) {
      SCOPED_TRACE(path);
      // An unlisted layer would fall back to the layout's order, which nobody chose.
      EXPECT_TRUE(listed.count(layer)) << "layer " << layer << " is not in the order";
      // Searching backwards from position 0 can match only at the very start, so this is a "starts
      // with" test; any other result means that the picture lies outside the game's own folder.
      EXPECT_EQ(path.rfind("res://game/" + d.id + "/", 0), 0u);
      EXPECT_EQ(engine::path_get_extension(path), "svg");
      std::string file = engine::globalize_path(path);
      ASSERT_TRUE(engine::file_exists(path));
      SDL_Surface* surface = IMG_Load(file.c_str());
      // Stops before a null surface is used. IMG_Load hands the surface to its caller, so it has
      // to be freed once the image is built.
      ASSERT_NE(surface, nullptr) << IMG_GetError();
      engine::Image img = engine::Image::from_surface(surface);
      SDL_FreeSurface(surface);
      EXPECT_GT(img.get_width(), 0);
      EXPECT_GT(img.get_height(), 0);
      Coverage c = coverage(img);
      // Needed beside the colour check, because a fully transparent picture has no coloured pixels
      // and would pass that one.
      EXPECT_GT(c.visible, 0) << "the picture is empty";
      EXPECT_EQ(c.coloured, 0) << "the picture is not white, so the palette tint is off";
    }
  }
}

}  // namespace
}  // namespace app
