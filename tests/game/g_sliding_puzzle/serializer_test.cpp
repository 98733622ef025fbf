// The Sliding Puzzle saved game: six lines written and read back exactly, the held countdown and
// capped hit points, and every damaged case read as no saved game with one error line.
#include "game/g_sliding_puzzle/sp_serializer.h"

#include <gtest/gtest.h>

#include "game/g_sliding_puzzle/sp_snapshot.h"
#include "support/save_game_fixture.h"

namespace app {
namespace {

using testsupport::read_file;

struct Fixture : testsupport::SaveGameFixture<SpSerializer, SpSnapshot> {
  Fixture() : SaveGameFixture("g_sliding_puzzle") {}
};

const char* kBoard = "0,1,2,3,4,5,0,1,2,3,4,5,0,1,2,3,4,5,0,1,2,3,4,5,0,1,2,3,4,5";

std::string file_of(const std::string& countdown, const std::string& num, const std::string& hp,
                    const std::string& element = "2", const std::string& board = kBoard) {
  return "120\n" + countdown + "\n" + num + "\n" + element + "\n" + hp + "\n" + board + "\n";
}

TEST(SpSerializerTest, SavedGameRoundTripsExactly) {
  Fixture f;
  auto s = engine::make_ref<SpSnapshot>();
  s->score = 1234;
  s->countdown = 17.3 - 0.1;  // not a short decimal by itself
  s->enemy_num = 4;
  s->enemy_element = SpElement::DARK;
  s->enemy_hp = -20;
  for (int i = 0; i < SpRules::CELL_COUNT; ++i) s->board[i] = int8_t(i % 6);
  f.save(s);
  auto back = f.load();
  ASSERT_TRUE(back);
  EXPECT_TRUE(back->same_as(*s));
  EXPECT_EQ(read_file(f.path()), SpSerializer::to_text(*s));
}

TEST(SpSerializerTest, TheCountdownIsHeldAndHitPointsCapped) {
  Fixture f;
  struct Case {
    std::string countdown, num, hp;
    double countdown_read;
    int64_t hp_read;
  };
  const Case cases[] = {
      {"30.0", "0", "100", 30, 100},      // a new game
      {"45", "0", "100", 30, 100},        // held to 30
      {"-3.5", "2", "-7", 0, -7},         // held to 0, hit points may be negative
      {"12.25", "2", "999", 12.25, 300},  // at most (enemy_num + 1) x 100
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.countdown + " " + c.hp);
    f.write(file_of(c.countdown, c.num, c.hp));
    auto s = f.load();
    ASSERT_TRUE(s);
    EXPECT_DOUBLE_EQ(s->countdown, c.countdown_read);
    EXPECT_EQ(s->enemy_hp, c.hp_read);
    EXPECT_EQ(s->enemy_element, SpElement::EARTH);
    EXPECT_EQ(s->board[5], 5);
  }
}

TEST(SpSerializerTest, DamagedFilesReadAsNoSavedGame) {
  Fixture f;
  const std::string cases[] = {
      "",                                                          // nothing
      "120\n30\n0\n2\n100\n",                                      // five lines
      "-1\n30\n0\n2\n100\n" + std::string(kBoard) + "\n",          // a negative score
      "1.5\n30\n0\n2\n100\n" + std::string(kBoard) + "\n",         // a score that is not whole
      file_of("nan", "0", "100"),                                  // not a finite countdown
      file_of("inf", "0", "100"),                                  // nor infinite
      file_of("30", "-1", "100"),                                  // enemy number below 0
      file_of("30", "1000001", "100"),                             // above a million
      file_of("30", "0", "100", "6"),                              // an element out of range
      file_of("30", "0", "1.5"),                                   // hit points not whole
      file_of("30", "0", "100", "2", "0,1,2"),                     // too few field elements
      file_of("30", "0", "100", "2", std::string(kBoard) + ",0"),  // too many
      file_of("30", "0", "100", "2", "6" + std::string(kBoard).substr(1)),  // out of range
      file_of("30", "0", "100") + "7\n",                                    // a line left over
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE(text);
    f.expect_damaged(text);
  }
}

}  // namespace
}  // namespace app
