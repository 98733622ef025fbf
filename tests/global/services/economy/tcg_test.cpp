// The trading-card service: the shipped cards, the card files it accepts, the draw odds and
// floors, draws, sales and tcg.cfg.
#include <gtest/gtest.h>

#include <array>
#include <set>

#include "economy_fixture.h"
#include "engine/core/log.h"
#include "engine/io/config_file.h"
#include "engine/io/paths.h"
#include "global/services/tcg/tcg_manager.h"

namespace app::testing {
namespace {

using engine::ConfigFile;
using engine::Error;

// Tests write their card files and any tcg.cfg first and then call start(), because the service
// reads both as it starts.
class TcgTest : public EconomyTest {
 protected:
  std::string card_dir() const { return _dir.path() + "/cards"; }
  // The card's id is not in the file: it comes from the digits of the file name. Rarity runs from
  // 0 for common to 3 for legendary.
  void write_card(const std::string& file, int rarity) {
    engine::make_dir_recursive(card_dir());
    write(card_dir() + "/" + file, "{\"type\": \"Tcg\", \"texture\": \"res://x/" + file +
                                       ".svg\", \"rarity\": " + std::to_string(rarity) + "}");
  }
  // Commons 1-3, rares 4-5, epics 6-7, a legendary 8.
  void write_fixture_cards() {
    for (int id = 1; id <= 8; ++id)
      write_card("tcg_" + std::to_string(id) + ".json", id <= 3   ? 0
                                                        : id <= 5 ? 1
                                                        : id <= 7 ? 2
                                                                  : 3);
  }
  // With fixture false the card folder keeps its default, which is the shipped cards. The seed is
  // set before the service is handed over, and the returned pointer does not own it.
  TcgManager* start(bool fixture = true, uint64_t seed = 7) {
    auto tcg = std::make_unique<TcgManager>();
    if (fixture) tcg->card_dir = card_dir();
    tcg->set_seed(seed);
    return add(std::move(tcg));
  }
  std::string path() const { return user_file("tcg.cfg"); }
};

TEST_F(TcgTest, ShippedCardsCoverEveryRarity) {
  TcgManager* tcg = start(false);
  const auto& cards = tcg->get_cards();
  ASSERT_GE(cards.size(), 24u);
  std::array<int, 4> per_rarity{};
  std::set<int64_t> ids;
  int64_t last = -1;
  for (const auto& card : cards) {
    // The rarity is used directly as an index, which relies on loaded cards staying within 0 to 3.
    ++per_rarity[card->rarity];
    EXPECT_TRUE(ids.insert(card->id).second) << card->id;
    // Starting from -1 lets the first card have id 0. The order holds only because of the padding;
    // without it, 12 would be listed before 3.
    EXPECT_GT(card->id, last);  // zero-padded names list in id order
    last = card->id;
    EXPECT_EQ(card->texture, engine::format("res://resources/tcg/tcg_%03d.svg", card->id));
  }
  EXPECT_GE(per_rarity[0], 1);
  EXPECT_GE(per_rarity[1], 1);
  EXPECT_GE(per_rarity[2], 2);
  EXPECT_GE(per_rarity[3], 2);
  EXPECT_EQ(tcg->get_game_name(), "g_tcg");
}

TEST_F(TcgTest, CardFilesAcceptedByName) {
  // The digits are read as a number, so 007 gives card 7.
  write_card("tcg_007.json", 2);
  write_card("tcg_12.json", 0);
  write_card("tcg_3.json.remap", 1);  // stands for tcg_3.json, which is there too
  write_card("tcg_3.json", 1);
  write_card("tcg_x.json", 0);
  write_card("tcg_.json", 0);
  write_card("card_5.json", 0);
  write_card("tcg_9.txt", 0);
  // This file and the next have a good name but unusable contents: another type, and a rarity
  // outside 0 to 3. Neither becomes a card.
  write(card_dir() + "/tcg_10.json", "{\"type\": \"Palette\", \"name\": \"x\"}");
  write(card_dir() + "/tcg_11.json", "{\"type\": \"Tcg\", \"rarity\": 9}");
  TcgManager* tcg = start();
  std::vector<int64_t> ids;
  for (const auto& card : tcg->get_cards()) ids.push_back(card->id);
  // Listing order: by file name.
  EXPECT_EQ(ids, (std::vector<int64_t>{7, 12, 3}));
  EXPECT_EQ(tcg->get_cards()[0]->rarity, Tcg::EPIC);
}

// A floor gets the first chance: a roll up to the floor's own probability gives the floor. Any
// other roll takes the ordinary walk from common upwards, so the result can still be below the
// floor. With floor RARE, 0.3 gives rare but 0.3001 gives common.
TEST_F(TcgTest, RarityForRollWithFloors) {
  struct Case {
    double roll;
    Tcg::Rarity floor;
    Tcg::Rarity rarity;
  };
  // Without a floor the running sums are 0.58, 0.88, 0.98 and 1.0. A roll equal to a sum still
  // belongs to the lower rarity, as 0.58 shows.
  const Case cases[] = {
      {0.0, Tcg::COMMON, Tcg::COMMON},       {0.58, Tcg::COMMON, Tcg::COMMON},
      {0.5801, Tcg::COMMON, Tcg::RARE},      {0.8799, Tcg::COMMON, Tcg::RARE},
      {0.8801, Tcg::COMMON, Tcg::EPIC},      {0.9799, Tcg::COMMON, Tcg::EPIC},
      {0.9801, Tcg::COMMON, Tcg::LEGENDARY}, {0.9999, Tcg::COMMON, Tcg::LEGENDARY},
      {1.0001, Tcg::COMMON, Tcg::COMMON},  // beyond the last running sum
      {0.3, Tcg::RARE, Tcg::RARE},           {0.3001, Tcg::RARE, Tcg::COMMON},
      {0.58, Tcg::RARE, Tcg::COMMON},        {0.6, Tcg::RARE, Tcg::RARE},
      {0.95, Tcg::RARE, Tcg::EPIC},          {0.99, Tcg::RARE, Tcg::LEGENDARY},
      {0.1, Tcg::EPIC, Tcg::EPIC},           {0.2, Tcg::EPIC, Tcg::COMMON},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TcgManager::rarity_for_roll(c.roll, c.floor), c.rarity)
        << c.roll << " floor " << int(c.floor);
}

TEST_F(TcgTest, SeededDrawSharesMatchTheOdds) {
  write_fixture_cards();
  TcgManager* tcg = start(true, 20240310);
  struct Case {
    Tcg::Rarity floor;
    std::array<double, 4> shares;
  };
  // With floor RARE, rolls up to 0.3 turn rare and so take 0.3 from common's 0.58, which leaves
  // 0.28. Rare keeps its usual stretch from 0.58 to 0.88 as well, giving 0.6. Epic and legendary
  // do not change.
  for (const Case& c :
       {Case{Tcg::COMMON, {0.58, 0.3, 0.1, 0.02}}, Case{Tcg::RARE, {0.28, 0.6, 0.1, 0.02}}}) {
    // With this many draws the standard deviation of a share is at most about 0.0016, so the
    // tolerance of 0.01 is wide enough for chance and still catches a wrong table.
    constexpr int kDraws = 100000;
    std::array<int, 4> seen{};
    for (int i = 0; i < kDraws; ++i) ++seen[tcg->draw_rarity(c.floor)];
    for (int r = 0; r < 4; ++r)
      EXPECT_NEAR(double(seen[r]) / kDraws, c.shares[r], 0.01)
          << "floor " << int(c.floor) << " rarity " << r;
  }
  // The same seed gives the same rolls.
  tcg->set_seed(99);
  std::vector<double> a, b;
  for (int i = 0; i < 5; ++i) a.push_back(tcg->random_unit());
  tcg->set_seed(99);
  for (int i = 0; i < 5; ++i) b.push_back(tcg->random_unit());
  EXPECT_EQ(a, b);
}

TEST_F(TcgTest, FirstStartWritesTheEmptyCollection) {
  write_fixture_cards();
  TcgManager* tcg = start();
  ConfigFile cfg;
  ASSERT_EQ(cfg.load(path()), Error::kOk);
  EXPECT_EQ(cfg.get_sections(), std::vector<std::string>{"card"});
  // The only entry is "0", which belongs to none of the fixture's cards. Cards without an entry
  // count as 0 copies.
  EXPECT_EQ(cfg.get_section_keys("card"), std::vector<std::string>{"0"});
  EXPECT_EQ(cfg.get_value("card", "0"), engine::Variant(0));
  for (const auto& card : tcg->get_cards()) EXPECT_EQ(tcg->get_acquired_count(card->id), 0);
}

TEST_F(TcgTest, DrawsSpendPullsStoreCardsAndAnnounce) {
  write_fixture_cards();
  TcgManager* tcg = start();
  int updates = 0;
  // Connected after start(), so only announcements from here on are counted.
  tcg->updated.connect([&] { ++updates; });

  // One pull short of a ten-card draw: nothing is spent, drawn or announced.
  tcg->count = 9;
  EXPECT_TRUE(tcg->draw_cards(1).empty());
  EXPECT_EQ(tcg->count, 9);
  EXPECT_EQ(updates, 0);

  tcg->count = 12;
  auto drawn = tcg->draw_cards(1);
  ASSERT_EQ(drawn.size(), 10u);
  EXPECT_EQ(tcg->count, 2);
  EXPECT_GE(updates, 2);  // the spend, then the draw

  // The same card can come up more than once in a draw, so copies are counted by id before they
  // are compared with the service and the file.
  std::map<int64_t, int64_t> expected;
  for (const auto& card : drawn) {
    ASSERT_NE(card, nullptr);
    ++expected[card->id];
  }
  ConfigFile cfg;
  ASSERT_EQ(cfg.load(path()), Error::kOk);
  int64_t total = 0;
  for (const auto& [id, n] : expected) {
    EXPECT_EQ(tcg->get_acquired_count(id), n);
    EXPECT_EQ(cfg.get_value("card", std::to_string(id)), engine::Variant(n)) << id;
    total += n;
  }
  EXPECT_EQ(total, 10);

  // Draw 0 is the single card for one pull, draw 1 the ten cards for ten pulls.
  const auto single = tcg->draw_cards(0);
  ASSERT_EQ(single.size(), 1u);
  EXPECT_EQ(tcg->count, 1);
  EXPECT_TRUE(tcg->draw_cards(2).empty());  // no such draw
  EXPECT_EQ(tcg->count, 1);
}

TEST_F(TcgTest, TheTenCardFloorIsRareOrAtLeastTheWalk) {
  write_fixture_cards();
  TcgManager* tcg = start(true, 5);
  // Over many ten-card draws the last card is common 28 % of the time, never impossible.
  std::array<int, 4> last{};
  for (int i = 0; i < 120; ++i) {
    // Filled up again each round because a ten-card draw uses all ten pulls.
    tcg->count = 10;
    auto drawn = tcg->draw_cards(1);
    ASSERT_EQ(drawn.size(), 10u);
    ++last[drawn.back()->rarity];
  }
  // About 34 commons are expected in 120 draws (0.28 x 120) and about 72 rares, so both bounds
  // leave room for chance. A strict floor would give no commons at all.
  EXPECT_GT(last[Tcg::COMMON], 15);
  EXPECT_GT(last[Tcg::RARE], last[Tcg::COMMON]);
}

TEST_F(TcgTest, SellKeepsOneCopyAndPricesAreFixed) {
  // Both tables are indexed by rarity, from common to legendary.
  EXPECT_EQ(TcgManager::SELL_PRICES, (std::array<int64_t, 4>{10, 30, 100, 500}));
  EXPECT_EQ(TcgManager::PROBABILITIES, (std::array<double, 4>{0.58, 0.3, 0.1, 0.02}));
  write_fixture_cards();
  // Covers the three cases of a sale: spare copies (cards 2 and 8), a single copy (card 6) and a
  // card that is not owned (card 5), which has to stay at 0.
  write(path(), "[card]\n0=0\n2=4\n6=1\n8=3\n");
  TcgManager* tcg = start();
  EXPECT_EQ(tcg->get_acquired_count(2), 4);
  int updates = 0;
  tcg->updated.connect([&] { ++updates; });
  tcg->sell_redundant_cards();
  // One announcement for the whole sale, although two cards change.
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(tcg->get_acquired_count(2), 1);
  EXPECT_EQ(tcg->get_acquired_count(6), 1);
  EXPECT_EQ(tcg->get_acquired_count(8), 1);
  EXPECT_EQ(tcg->get_acquired_count(5), 0);
  ConfigFile cfg;
  ASSERT_EQ(cfg.load(path()), Error::kOk);
  EXPECT_EQ(cfg.get_value("card", "2"), engine::Variant(1));
  EXPECT_EQ(cfg.get_value("card", "0"), engine::Variant(0));
  EXPECT_EQ(tcg->count, 0);  // selling pays nothing here
}

// Every roll above common finds no card. The draw still returns one entry, but it is null, so
// callers have to check entries before using them. The chance that 20 rolls are all common is
// about 0.00002, and the fixed seed makes the outcome repeat.
TEST_F(TcgTest, MissingRarityLeavesAnEmptyEntry) {
  write_card("tcg_1.json", 0);  // commons only
  TcgManager* tcg = start(true, 3);
  engine::LogCapture log;
  int missing = 0;
  for (int i = 0; i < 20; ++i) {
    tcg->count = 1;
    auto drawn = tcg->draw_cards(0);
    ASSERT_EQ(drawn.size(), 1u);
    if (!drawn[0]) ++missing;
  }
  EXPECT_GT(missing, 0);
  EXPECT_TRUE(log.contains("No card found for rarity: "));
}

TEST_F(TcgTest, UnreadableCollectionIsKeptAside) {
  write_fixture_cards();
  write(path(), "[card\n2=\"\n");
  engine::LogCapture log;
  TcgManager* tcg = start();
  EXPECT_TRUE(log.contains("Failed to load tcg config file: " + std::string(TcgManager::TCG_PATH)));
  // The run goes on with an empty collection.
  EXPECT_EQ(tcg->get_acquired_count(2), 0);
  EXPECT_EQ(read(path() + ".bad"), "[card\n2=\"\n");
  tcg->count = 1;
  ASSERT_EQ(tcg->draw_cards(0).size(), 1u);
  // The draw stored its result in a new tcg.cfg at the old path, and that file can be read again.
  ConfigFile cfg;
  EXPECT_EQ(cfg.load(path()), Error::kOk);
}

TEST_F(TcgTest, RarityColoursComeFromTheDefaultPalette) {
  EXPECT_EQ(Tcg::get_rarity_color(Tcg::COMMON).to_html(), "#dfdfdf");
  EXPECT_EQ(Tcg::get_rarity_color(Tcg::RARE).to_html(), "#2caec0");
  EXPECT_EQ(Tcg::get_rarity_color(Tcg::EPIC).to_html(), "#fdcd14");
  EXPECT_EQ(Tcg::get_rarity_color(Tcg::LEGENDARY).to_html(), "#e667a3");
}

}  // namespace
}  // namespace app::testing
