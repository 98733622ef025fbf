// The skin service and the skin choices: loading by folder and kind, unlocks in skins.cfg, the
// card skins that follow the collection, the Klotski carry-over and skin_selection.cfg.
#include <gtest/gtest.h>

#include <set>

#include "economy_fixture.h"
#include "engine/core/log.h"
#include "engine/i18n/translation_server.h"
#include "engine/io/config_file.h"
#include "engine/io/paths.h"
#include "global/services/game_info_manager.h"
#include "global/services/skins/skin_loader.h"
#include "global/services/skins/skin_manager.h"
#include "global/services/skins/skin_selection_manager.h"
#include "global/services/tcg/tcg_manager.h"

namespace app::testing {
namespace {

using engine::ConfigFile;
using engine::Error;
using engine::Ref;

// A resource kind of these tests only.
class Woven : public engine::Resource {
 public:
  // Filled from the "weave" entry of an inline resource, so the 3 in 05_inline.json coming out
  // here shows that the dictionary reached the registered builder.
  int64_t weave = 0;
};

// Writes a small set of game, skin and card files under root before each test. No service runs
// until the test calls start(), which leaves room to register resource kinds or write user files
// that the services read as they start.
class SkinsTest : public EconomyTest {
 protected:
  void SetUp() override {
    EconomyTest::SetUp();
    root = _dir.path() + "/fixture";
    game("g_alpha");
    game("g_klotski");
    // The one alpha skin with need_unlock set to false, which makes it both unlocked at the start
    // and the default choice of :MAP.
    skin("alpha/01_free.json", R"("game": "@/games/g_alpha/g_alpha.json", "category": ":MAP",
        "name": "Plain", "author": "Ann, Bo", "need_unlock": false)");
    // Leaves out need_unlock and unlock_cost, so the tests see the defaults through it: locked, at
    // a cost of 100.
    skin("alpha/02_coin.json",
         R"("game": "@/games/g_alpha/g_alpha.json", "category": ":MAP", "name": "Gold")");
    // A cost of 0 does not make a skin free. Without need_unlock set to false it starts locked
    // like the others.
    skin("alpha/03_ad.json", R"("game": "@/games/g_alpha/g_alpha.json", "category": ":MAP",
        "name": "Video", "unlock_cost": 0)");
    // Alone in its category and locked, so :SHOOTER has no free skin to fall back on.
    skin("alpha/04_shooter.json",
         R"("game": "@/games/g_alpha/g_alpha.json", "category": ":SHOOTER", "name": "Cannon")");
    // The resource is written inline and its type is known only to a test that registers
    // FixtureWoven. Otherwise this skin is left out while its neighbours still load.
    skin("alpha/05_inline.json", R"("game": "@/games/g_alpha/g_alpha.json", "category": ":MAP",
        "name": "Woven", "resource": {"type": "FixtureWoven", "weave": 3})");
    // The resource is a path to another file this time. Card 6 is an epic in the loop below, which
    // a later test reads back.
    skin("alpha/06_card.json", R"("game": "@/games/g_alpha/g_alpha.json", "category": ":MAP",
        "name": "Carded", "resource": "@/cards/tcg_6.json")");
    // This and the palette file sit among the skins to be passed over: one is not JSON, the other
    // is JSON of another type.
    write(root + "/skins/alpha/notes.txt", "not a skin");
    write(root + "/skins/alpha/07_palette.json", R"({"type": "Palette", "name": "x"})");
    // A skin without a game is filed under its skin_type, so the key of these two is ":CARD".
    skin("cards/classic.json", R"("skin_type": ":CARD", "name": "Classic", "need_unlock": false)");
    skin("cards/modern.json", R"("skin_type": ":CARD", "name": "Modern", "unlock_cost": 300)");
    // A valid, free skin whose folder alone keeps it out of the lists. If it were loaded, ":CARD"
    // would show three names.
    skin("resources/hidden.json",
         R"("skin_type": ":CARD", "name": "Hidden", "need_unlock": false)");
    // The texture's file name matters here: pattern_a.svg is the key under which the old settings
    // recorded this picture's unlock.
    skin("klotski/a.json", R"("game": "@/games/g_klotski/g_klotski.json", "name": "A",
        "texture": "res://resources/skins/g_klotski/pattern_a.svg")");
    skin("klotski/b.json", R"("game": "@/games/g_klotski/g_klotski.json", "name": "B",
        "texture": "res://resources/skins/g_klotski/pattern_b.svg")");
    // Has no texture, so no picture name in the old settings can refer to it.
    skin("klotski/c.json", R"("game": "@/games/g_klotski/g_klotski.json", "name": "C")");
    // Cards: commons 1-3, rares 4-5, epics 6-7, a legendary 8.
    for (int id = 1; id <= 8; ++id)
      write(root + "/cards/tcg_" + std::to_string(id) + ".json",
            engine::format(R"({"type": "Tcg", "texture": "res://t/%d.svg", "rarity": %d})", id,
                           id <= 3   ? 0
                           : id <= 5 ? 1
                           : id <= 7 ? 2
                                     : 3));
  }
  // The registered kinds are static state of SkinLoader and outlive a test. Left in place, they
  // would break the test that expects both to be unregistered when it runs later in the same
  // process. Tests that registered nothing pass through here too.
  void TearDown() override {
    EconomyTest::TearDown();
    SkinLoader::unregister_resource_kind("FixtureWoven");
    SkinLoader::unregister_resource_kind("Tcg");
  }

  void game(const std::string& name) {
    write(root + "/games/" + name + "/" + name + ".json",
          R"({"type": "GameInfo", "title": ")" + name + "\"}");
  }
  // Takes the fields after "type" as JSON text, by value because it edits them. Only the "@" of
  // each "@/" is replaced, so "@/cards/tcg_6.json" becomes root followed by "/cards/tcg_6.json".
  void skin(const std::string& rel, std::string fields) {
    for (size_t at; (at = fields.find("@/")) != std::string::npos;) fields.replace(at, 1, root);
    const std::string path = root + "/skins/" + rel;
    engine::make_dir_recursive(engine::path_get_base_dir(path));
    write(path, "{\"type\": \"ASkin\", " + fields + "}");
  }

  // The services in their order, on the fixture's skins and cards.
  void start(bool with_cards = true) {
    // The card service comes before the skins because the g_tcg skins are made from its cards.
    // With with_cards false this step is skipped and tcg is left as it was.
    if (with_cards) {
      auto t = std::make_unique<TcgManager>();
      // The folder and the seed are set before add() takes the service over, so that it starts on
      // the fixture's cards. The fixed seed makes the draws repeat from run to run.
      t->card_dir = root + "/cards";
      t->set_seed(11);
      tcg = add(std::move(t));
    }
    auto s = std::make_unique<SkinManager>();
    s->resource_dir = root + "/skins";
    skins = add(std::move(s));
    // Comes after the skin manager, whose objects it hands out: a choice is the same ASkin that
    // skins->get_skin returns.
    selection = add<SkinSelectionManager>();
  }
  // Stands for closing the program and opening it again: new services on the same user files. A
  // Ref taken before the call still points to a skin of the previous run, so tests look their
  // skins up again. tcg is cleared because start(false) would not overwrite it.
  void restart(bool with_cards = true) {
    remove_all();
    tcg = nullptr;
    start(with_cards);
  }
  // Keeps the list's order, so comparing the result checks the order as well as the contents.
  static std::vector<std::string> names(const SkinManager::SkinList& list) {
    std::vector<std::string> out;
    for (const auto& s : list) out.push_back(s->get_skin_name());
    return out;
  }
  // A missing skin fails the test instead of ending the program.
  static std::string name_of(const Ref<ASkin>& s) { return s ? s->get_skin_name() : "(no skin)"; }
  // Returning false alone would let EXPECT_FALSE pass for a skin that does not exist, so a null is
  // also recorded as a failure.
  static bool is_unlocked(const Ref<ASkin>& s) {
    if (!s) ADD_FAILURE() << "no such skin";
    return s && s->is_unlocked;
  }
  std::string skins_cfg() const { return user_file("skins.cfg"); }
  std::string selection_cfg() const { return user_file("skin_selection.cfg"); }

  std::string root;
  // These three pointers do not own the services, which were handed over to add(). They are good
  // until remove_all().
  TcgManager* tcg = nullptr;
  SkinManager* skins = nullptr;
  SkinSelectionManager* selection = nullptr;
};

TEST_F(SkinsTest, LoadsByFolderAndSkipsUnregisteredKinds) {
  // Capturing begins before start() because the messages about unregistered kinds are logged while
  // the files load.
  engine::LogCapture log;
  start();
  // The keys come in the order of the folders alpha, cards and klotski, with the skins built from
  // the card collection at the end.
  EXPECT_EQ(skins->keys(), (std::vector<std::string>{"g_alpha", ":CARD", "g_klotski", "g_tcg"}));
  // Woven and Carded are missing because their resource kinds are not registered. The rest follow
  // the order of their file names.
  EXPECT_EQ(names(skins->get_skins_by_type("g_alpha")),
            (std::vector<std::string>{"Plain", "Gold", "Video", "Cannon"}));
  EXPECT_EQ(names(skins->get_skins_by_type(":CARD")),
            (std::vector<std::string>{"Classic", "Modern"}));  // not the shared folder's
  EXPECT_TRUE(skins->get_skins_by_type("g_nothing").empty());
  EXPECT_TRUE(log.contains("resource kind FixtureWoven is not registered"));
  EXPECT_TRUE(log.contains("resource kind Tcg is not registered"));
  // An unregistered kind is logged, but not as an error. The message after << is evaluated only on
  // failure, so front() is not called on an empty list.
  EXPECT_TRUE(log.errors().empty()) << log.errors().front();

  // Only free skins start unlocked.
  for (const auto& s : skins->get_skins_by_type("g_alpha"))
    EXPECT_EQ(s->is_unlocked, s->get_skin_name() == "Plain") << s->get_skin_name();

  Ref<ASkin> gold = skins->get_skin("g_alpha", ":MAP", "Gold");
  ASSERT_NE(gold, nullptr);
  EXPECT_EQ(gold->get_key(), "g_alpha");
  // 02_coin.json names no cost, so this is the default.
  EXPECT_EQ(gold->unlock_cost, 100);
  EXPECT_TRUE(gold->can_unlock);
  // The category is part of the lookup, and the next line shows that the case of the name counts
  // too.
  EXPECT_EQ(skins->get_skin("g_alpha", ":SHOOTER", "Gold"), nullptr);
  EXPECT_EQ(skins->get_skin("g_alpha", ":MAP", "gold"), nullptr);
  ASSERT_NE(gold->game, nullptr);
  EXPECT_EQ(names(skins->get_skins_by_game(*gold->game)),
            names(skins->get_skins_by_type("g_alpha")));

  // get_skins is a copy.
  auto table = skins->get_skins();
  table.clear();
  EXPECT_EQ(skins->keys().size(), 4u);

  ConfigFile cfg;
  EXPECT_EQ(cfg.load(skins_cfg()), Error::kOk);  // created at the first start
}

// Covers both ways to register a kind: with a builder function that receives the inline
// dictionary, and by name alone for a resource the loader reads from its file. Both have to happen
// before start(), when the skin files are read.
TEST_F(SkinsTest, RegisteredKindsBuildTheirResources) {
  SkinLoader::register_resource_kind(
      "FixtureWoven", [](const engine::Dictionary& d, const std::string&) -> Ref<engine::Resource> {
        auto w = engine::make_ref<Woven>();
        w->weave = d.get("weave", int64_t(0)).as_int();
        return w;
      });
  Tcg::register_type();
  SkinLoader::register_resource_kind("Tcg");  // read by the resource loader
  start();
  // The two skins that were skipped without registration now appear at the places their file
  // names, 05 and 06, give them.
  EXPECT_EQ(names(skins->get_skins_by_type("g_alpha")),
            (std::vector<std::string>{"Plain", "Gold", "Video", "Cannon", "Woven", "Carded"}));
  Ref<ASkin> woven_skin = skins->get_skin("g_alpha", ":MAP", "Woven");
  Ref<ASkin> carded_skin = skins->get_skin("g_alpha", ":MAP", "Carded");
  ASSERT_NE(woven_skin, nullptr);
  ASSERT_NE(carded_skin, nullptr);
  // The cast gives null for any other class, so this checks that the builder's own object was
  // kept, not just some resource.
  auto woven = std::dynamic_pointer_cast<Woven>(woven_skin->resource);
  ASSERT_NE(woven, nullptr);
  EXPECT_EQ(woven->weave, 3);
  auto card = std::dynamic_pointer_cast<Tcg>(carded_skin->resource);
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->rarity, Tcg::EPIC);
}

// Pieces are neither trimmed nor dropped: "a,b,,c " gives four, one of them empty and one with its
// trailing space, and a lone comma gives two empty ones. Only the empty string gives no authors at
// all.
TEST_F(SkinsTest, AuthorsSplitAtEveryComma) {
  struct Case {
    const char* author;
    std::vector<std::string> authors;
  };
  const Case cases[] = {
      {"", {}},        {"solo", {"solo"}}, {"a, b", {"a", " b"}}, {"a,b,,c ", {"a", "b", "", "c "}},
      {",", {"", ""}},
  };
  for (const Case& c : cases) {
    ASkin s;
    s.author = c.author;
    EXPECT_EQ(s.get_authors(), c.authors) << c.author;
  }
  start();
  Ref<ASkin> plain = skins->get_skin("g_alpha", ":MAP", "Plain");
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->get_authors(), (std::vector<std::string>{"Ann", " Bo"}));
}

TEST_F(SkinsTest, UnlocksAndChoicesSurviveARestart) {
  start();
  // Free defaults, written at once; a category with only lockable skins has none.
  EXPECT_EQ(name_of(selection->get_skin("g_alpha", ":MAP")), "Plain");
  // Skins without a category are looked up with "", which is also their key in the selection file.
  EXPECT_EQ(name_of(selection->get_skin(":CARD", "")), "Classic");
  EXPECT_EQ(selection->get_skin("g_alpha", ":SHOOTER"), nullptr);
  // A first start owns no cards, so no card skin is unlocked and there is nothing to choose by
  // default.
  EXPECT_EQ(selection->get_skin("g_tcg", ""), nullptr);
  ConfigFile cfg;
  ASSERT_EQ(cfg.load(selection_cfg()), Error::kOk);
  EXPECT_EQ(cfg.get_value("g_alpha", ":MAP"), engine::Variant("Plain"));
  EXPECT_EQ(cfg.get_value(":CARD", ""), engine::Variant("Classic"));

  Ref<ASkin> gold = skins->get_skin("g_alpha", ":MAP", "Gold");
  Ref<ASkin> cannon = skins->get_skin("g_alpha", ":SHOOTER", "Cannon");
  ASSERT_NE(gold, nullptr);
  ASSERT_NE(cannon, nullptr);
  skins->unlock_skin(gold);
  skins->unlock_skin(cannon);
  // gold is the manager's own object and not a copy, so the unlock shows through the reference
  // held here.
  EXPECT_TRUE(gold->is_unlocked);
  ASSERT_EQ(cfg.load(skins_cfg()), Error::kOk);
  // An unlock is stored under the skin's key and name, whereas a choice below is stored under the
  // key and category with the name as its value.
  EXPECT_EQ(cfg.get_value("g_alpha", "Gold"), engine::Variant(true));
  selection->set_skin("g_alpha", ":MAP", gold);
  selection->set_skin("g_alpha", ":SHOOTER", cannon);
  // Loaded again right after the calls: set_skin has written the file by the time it returns, with
  // no separate save step.
  ASSERT_EQ(cfg.load(selection_cfg()), Error::kOk);
  EXPECT_EQ(cfg.get_value("g_alpha", ":MAP"), engine::Variant("Gold"));

  restart();
  EXPECT_TRUE(is_unlocked(skins->get_skin("g_alpha", ":MAP", "Gold")));
  EXPECT_TRUE(is_unlocked(skins->get_skin("g_alpha", ":SHOOTER", "Cannon")));
  // Shows that the restart restores just the recorded unlocks and does not open the whole list.
  EXPECT_FALSE(is_unlocked(skins->get_skin("g_alpha", ":MAP", "Video")));
  // Compares the objects, not only their names: the restored choice has to be the new run's skin.
  EXPECT_EQ(selection->get_skin("g_alpha", ":MAP"), skins->get_skin("g_alpha", ":MAP", "Gold"));
  EXPECT_EQ(name_of(selection->get_skin("g_alpha", ":SHOOTER")), "Cannon");
  EXPECT_EQ(name_of(selection->get_skin(":CARD", "")), "Classic");
}

TEST_F(SkinsTest, AChoiceThatNoLongerShipsFallsBackToTheFirstFreeSkin) {
  ConfigFile old;
  // The three entries cover a name that no skin has, a skin that exists but is locked, and a key
  // without any skins.
  old.set_value("g_alpha", ":MAP", "Retired");
  old.set_value(":CARD", "", "Modern");
  old.set_value("g_gone", "", "Anything");
  ASSERT_EQ(old.save(selection_cfg()), Error::kOk);
  start();
  EXPECT_EQ(name_of(selection->get_skin("g_alpha", ":MAP")), "Plain");
  EXPECT_EQ(name_of(selection->get_skin(":CARD", "")), "Modern");  // stored, even locked
  ConfigFile cfg;
  ASSERT_EQ(cfg.load(selection_cfg()), Error::kOk);
  // The fallback also replaces "Retired" in the file, so the next start finds a name that exists.
  EXPECT_EQ(cfg.get_value("g_alpha", ":MAP"), engine::Variant("Plain"));
  EXPECT_EQ(cfg.get_value(":CARD", ""), engine::Variant("Modern"));
}

TEST_F(SkinsTest, CardSkinsFollowTheCollection) {
  // Two copies of card 7 make it the only owned card with a skin. The spare copy is there to be
  // sold at the end of the test.
  write(user_file("tcg.cfg"), "[card]\n0=0\n7=2\n");
  start();
  SkinManager::SkinList cards = skins->get_skins_by_type("g_tcg");
  // A card skin is named by the card's id padded to four digits. Only epics 6 and 7 and legendary
  // 8 get one; commons and rares do not.
  EXPECT_EQ(names(cards), (std::vector<std::string>{"0006", "0007", "0008"}));
  ASSERT_EQ(cards.size(), 3u);
  for (const auto& c : cards) {
    EXPECT_EQ(c->author, "Brindlemoss");
    EXPECT_EQ(c->category, "");
    // These skins cannot be unlocked the ordinary way. Their state follows from owning the card,
    // as the next checks show.
    EXPECT_FALSE(c->can_unlock);
    EXPECT_EQ(c->get_key(), "g_tcg");
    EXPECT_EQ(c->texture, c->thumbnail);
    EXPECT_EQ(c->is_unlocked, c->get_skin_name() == "0007") << c->get_skin_name();
  }
  EXPECT_EQ(cards[0]->texture, "res://t/6.svg");

  // Any change of the card service rebuilds them, a pull-count change included.
  selection->set_skin("g_tcg", "", cards[1]);
  // Twenty pulls pay for exactly two of the ten-card draws below.
  tcg->acquire(20);
  SkinManager::SkinList rebuilt = skins->get_skins_by_type("g_tcg");
  ASSERT_EQ(rebuilt.size(), 3u);
  // The name is the same but the object is new, so code that keeps a card skin across a change of
  // the collection holds an outdated one.
  EXPECT_NE(rebuilt[1], cards[1]);
  EXPECT_EQ(selection->get_skin("g_tcg", ""), rebuilt[1]);  // the choice follows the new object

  // Draw until an epic or legendary card that was not owned comes up.
  bool gained = false;
  // draw_cards(1) takes ten pulls, so after two rounds the list comes back empty and the remaining
  // rounds do nothing. An entry can be null, hence the check before its fields are read. Card 7
  // does not count, since it was owned from the start.
  for (int i = 0; i < 20 && !gained; ++i)
    for (const auto& card : tcg->draw_cards(1))
      if (card && card->id != 7 && card->rarity >= Tcg::EPIC) gained = true;
  ASSERT_TRUE(gained);
  int unlocked = 0;
  for (const auto& c : skins->get_skins_by_type("g_tcg")) {
    // The skin's name is turned back into the card id. std::stoll reads base ten, so the leading
    // zeros of "0007" do no harm.
    EXPECT_EQ(c->is_unlocked, tcg->get_acquired_count(std::stoll(c->name)) > 0);
    unlocked += c->is_unlocked;
  }
  // At least card 7 and the newly drawn one.
  EXPECT_GE(unlocked, 2);
  tcg->sell_redundant_cards();
  EXPECT_TRUE(is_unlocked(skins->get_skin("g_tcg", "", "0007")));  // one copy is kept

  // The card-skin choice is stored with the empty category and restored.
  ConfigFile cfg;
  ASSERT_EQ(cfg.load(selection_cfg()), Error::kOk);
  EXPECT_EQ(cfg.get_value("g_tcg", ""), engine::Variant("0007"));
  restart();
  ASSERT_NE(selection->get_skin("g_tcg", ""), nullptr);
  EXPECT_EQ(name_of(selection->get_skin("g_tcg", "")), "0007");
  // Card skins are not recorded in skins.cfg. Their unlocks are worked out from the collection at
  // each start, so there is no second record that could disagree with it.
  EXPECT_FALSE(engine::read_file(skins_cfg()).value_or("").find("0007") != std::string::npos);
}

// The old settings recorded an unlock by the picture's file name, while skins.cfg uses the skin's
// name. The carry-over has to match pattern_a.svg to the texture of skin A and store "A".
TEST_F(SkinsTest, KlotskiPatternsUnlockedUnderTheOldSettingsCarryOver) {
  ConfigFile settings;
  settings.set_value("g_klotski", "pattern_a.svg", true);
  settings.set_value("g_klotski", "pattern_b.svg", false);
  // A name that no shipped skin has is ignored.
  settings.set_value("g_klotski", "pattern_gone.svg", true);
  // An unrelated section, as a real settings file would have.
  settings.set_value("audio", "master", 80);
  ASSERT_EQ(settings.save(user_file("settings.cfg")), Error::kOk);
  start();
  EXPECT_TRUE(is_unlocked(skins->get_skin("g_klotski", "", "A")));
  EXPECT_FALSE(is_unlocked(skins->get_skin("g_klotski", "", "B")));
  EXPECT_FALSE(is_unlocked(skins->get_skin("g_klotski", "", "C")));
  ConfigFile cfg;
  ASSERT_EQ(cfg.load(skins_cfg()), Error::kOk);
  // Only A is written. B was recorded as false, which leaves it without an entry instead of with a
  // false one.
  EXPECT_EQ(cfg.get_section_keys("g_klotski"), std::vector<std::string>{"A"});
  // Running again at the next start changes nothing.
  restart();
  ASSERT_EQ(cfg.load(skins_cfg()), Error::kOk);
  EXPECT_EQ(cfg.get_section_keys("g_klotski"), std::vector<std::string>{"A"});
}

TEST_F(SkinsTest, UnreadableFilesAreSetAsideAndTheRunHasNoChoices) {
  // The two texts are broken in different ways: here the section header is never closed, and in
  // the next one the quotes do not pair up.
  const std::string bad_skins = "[g_alpha\nGold=true\n";
  const std::string bad_choice = "[g_alpha]\n\":MAP=\"Gold\n";
  write(skins_cfg(), bad_skins);
  write(selection_cfg(), bad_choice);
  engine::LogCapture log;
  start();
  // One line for each file, naming it and where it went.
  EXPECT_EQ(log.errors().size(), 2u);
  EXPECT_TRUE(log.contains("Failed to load skins config file: user://skins.cfg"));
  EXPECT_TRUE(log.contains("moved to user://skins.cfg.bad"));
  EXPECT_TRUE(log.contains("Failed to load skins config file: user://skin_selection.cfg"));
  EXPECT_TRUE(log.contains("moved to user://skin_selection.cfg.bad"));
  // The file set aside holds the exact bytes that could not be read, so nothing the player had is
  // lost.
  EXPECT_EQ(read(skins_cfg() + ".bad"), bad_skins);
  EXPECT_EQ(read(selection_cfg() + ".bad"), bad_choice);

  // Free skins unlocked, nothing else; no choices at all, not even the free defaults.
  EXPECT_EQ(names(skins->get_skins_by_type("g_alpha")),
            (std::vector<std::string>{"Plain", "Gold", "Video", "Cannon"}));
  EXPECT_FALSE(is_unlocked(skins->get_skin("g_alpha", ":MAP", "Gold")));
  EXPECT_EQ(selection->get_skin("g_alpha", ":MAP"), nullptr);
  EXPECT_EQ(selection->get_skin(":CARD", ""), nullptr);
  // The damaged file was moved away, and nothing takes its place until a choice is made.
  EXPECT_FALSE(engine::file_exists(selection_cfg()));

  // Later changes go to new files; the kept ones stay as they were.
  Ref<ASkin> gold = skins->get_skin("g_alpha", ":MAP", "Gold");
  ASSERT_NE(gold, nullptr);
  skins->unlock_skin(gold);
  selection->set_skin("g_alpha", ":MAP", gold);
  EXPECT_TRUE(gold->is_unlocked);
  EXPECT_EQ(selection->get_skin("g_alpha", ":MAP"), gold);
  ConfigFile choice;
  ASSERT_EQ(choice.load(selection_cfg()), engine::Error::kOk);
  EXPECT_EQ(choice.get_value("g_alpha", ":MAP"), engine::Variant("Gold"));
  EXPECT_EQ(read(skins_cfg() + ".bad"), bad_skins);
  EXPECT_EQ(read(selection_cfg() + ".bad"), bad_choice);
}

TEST_F(SkinsTest, ShippedSkinsLoadAndAreTranslated) {
  // Added first because both later services refer to its entries: the skins' game is compared with
  // get_info below, and the card service's game_info must not be null.
  add<GameInfoManager>();
  tcg = add<TcgManager>();
  // Starts after the card service, so only what the two skin services log is counted.
  engine::LogCapture log;
  skins = add<SkinManager>();
  selection = add<SkinSelectionManager>();
  EXPECT_TRUE(log.errors().empty()) << log.errors().front();

  SkinManager::SkinList klotski = skins->get_skins_by_type("g_klotski");
  ASSERT_GE(klotski.size(), 6u);
  bool coin = false, video = false;
  // The texture's file name is a picture's identity in saves and in the carry-over.
  std::set<std::string> texture_names;
  std::vector<std::string> texts{":CARD", ":SONG", ":NOTE", ":MAP", ":SHOOTER"};
  for (const auto& k : klotski) {
    // Klotski offers only pictures that need unlocking; each is a picture file that ships.
    EXPECT_TRUE(k->need_unlock && k->can_unlock && !k->is_unlocked) << k->name;
    EXPECT_TRUE(engine::file_exists(k->texture)) << k->texture;
    EXPECT_TRUE(engine::file_exists(k->get_thumbnail())) << k->get_thumbnail();
    // Compares pointers: the skin shares the manager's GameInfo instead of loading another copy.
    EXPECT_EQ(k->game, GameInfoManager::instance()->get_info("g_klotski"));
    // Keeps the part after the last slash, so ".../pattern_a.svg" becomes "pattern_a.svg".
    // insert() reports false for a name already seen, which catches two pictures with the same
    // file name in different folders.
    EXPECT_TRUE(texture_names.insert(k->texture.substr(k->texture.rfind('/') + 1)).second)
        << k->texture;
    EXPECT_FALSE(k->author.empty()) << k->name;
    // A cost above 0 and a cost of 0 are two ways to unlock, and the shipped set has to offer
    // both.
    coin = coin || k->unlock_cost > 0;
    video = video || k->unlock_cost == 0;
    // Names and sources are shown as translation keys, so they join the texts checked in every
    // locale below.
    texts.push_back(k->name);
    texts.push_back(k->source);
  }
  EXPECT_TRUE(coin && video);
  // One card skin per shipped epic or legendary card, under the card game's description.
  size_t high = 0;
  // Each comparison adds 0 or 1, which makes this a count of the epic and legendary cards.
  for (const auto& card : tcg->get_cards()) high += card->rarity >= Tcg::EPIC;
  SkinManager::SkinList cards = skins->get_skins_by_type("g_tcg");
  EXPECT_EQ(cards.size(), high);
  ASSERT_FALSE(cards.empty());
  EXPECT_EQ(cards[0]->game, tcg->game_info);
  EXPECT_NE(tcg->game_info, nullptr);

  auto& tr = engine::TranslationServer::get();
  tr.load_dir();
  for (const char* key :
       {":ACQUIRE", ":ACQUIRE_SUCCESS", ":ACQUIRE_FAILED", ":FULL", ":LIMIT_REACHED",
        ":EXCHANGE_SUCCESS", ":EXPAND_SUCCESS", ":INSUFFICIENT_COINS", ":INSUFFICIENT_TICKETS",
        ":UNLIMITED_ACTIVATED", ":UNLIMITED_REMAINDER_1", ":UNLIMITED_REMAINDER_2",
        ":SKIN_UNLOCKED", ":PATTERN_UNLOCKED"})
    texts.push_back(key);
  for (const std::string& key : texts)
    for (const char* locale : {"en", "zh_CN", "zh_HK"})
      EXPECT_TRUE(tr.has_translation(locale, key)) << key << " " << locale;
  // The reminder is joined without spaces, so the English halves carry their own.
  tr.set_locale("en");
  // The first half has to end with a space and the second to begin with one, or the number would
  // stick to the words.
  EXPECT_EQ(tr.translate(":UNLIMITED_REMAINDER_1") + "3" + tr.translate(":UNLIMITED_REMAINDER_2"),
            "Watch 3 more ticket videos today for unlimited tickets");
}

}  // namespace
}  // namespace app::testing
