/*
 * Checks the saved-game text format by loading hand-written files and by saving snapshots and
 * loading them again. The lines hold the difficulty, capacity, moves and tube count, then one line
 * of comma-separated colours per tube, then the number of previous states, each with its own tube
 * count and tubes. Short files are filled up with empty values, but a board that breaks the limits
 * yields no snapshot. Each test works through a fixture that writes, loads and saves one file.
 */
#include "game/g_liquid_sort/liquid_serializer.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/log.h"
#include "game/g_liquid_sort/liquid_snapshot.h"
#include "support/save_game_fixture.h"

namespace app {
namespace {

using engine::Ref;
using testsupport::read_file;
using Tubes = std::vector<LiquidModel::Tube>;

// Binds the shared fixture to this serializer and snapshot, so that tests can create one as a
// local variable, even one per case.
struct Fixture : testsupport::SaveGameFixture<LiquidSerializer, LiquidSnapshot> {
  Fixture() : SaveGameFixture("g_liquid_sort") {}
};

// Leaves the capacity as the constructor set it, since a file is accepted only with the capacity
// of its difficulty.
LiquidModel model_of(const engine::Ref<Difficulty>& d, Tubes tubes) {
  LiquidModel m(d);
  m.tubes = std::move(tubes);
  return m;
}

// Four colours, three layers each, and two empty tubes. Pouring the 2 on top of the first tube
// into the fifth gives kAfter.
const Tubes kDeal = {{0, 1, 2}, {3, 0, 1}, {2, 3, 0}, {1, 2, 3}, {}, {}};
const Tubes kAfter = {{0, 1}, {3, 0, 1}, {2, 3, 0}, {1, 2, 3}, {2}, {}};
// Easy, capacity 3, one move, six tubes, then the tubes of kAfter; the blank last line is the
// empty sixth tube. It stops before the previous state count.
const std::string kHead = "0\n3\n1\n6\n0,1\n3,0,1\n2,3,0\n1,2,3\n2\n\n";

TEST(LiquidSerializerTest, TheOnePourExampleReadsAndWritesBackByteForByte) {
  Fixture f;
  const std::string text = testsupport::fixture_file("g_liquid_sort/one_pour.sav");
  // Pins the bytes of the example first, so the checks below rest on known text. After kHead come
  // one previous state, its six tubes and the deal before the pour.
  ASSERT_EQ(text, kHead + "1\n6\n0,1,2\n3,0,1\n2,3,0\n1,2,3\n\n\n");
  f.write(text);
  Ref<LiquidSnapshot> snap = f.load();
  ASSERT_TRUE(snap);
  EXPECT_EQ(snap->difficulty, Difficulty::EASY);
  EXPECT_EQ(snap->moves, 1);
  ASSERT_TRUE(snap->model);
  EXPECT_EQ(snap->model->capacity, 3);
  EXPECT_EQ(snap->model->tubes, kAfter);
  ASSERT_EQ(snap->previous_states.size(), 1u);
  EXPECT_EQ(snap->previous_states[0], model_of(Difficulty::EASY, kDeal));

  // The other way: a snapshot made by hand writes exactly the example.
  auto made =
      engine::make_ref<LiquidSnapshot>(Difficulty::EASY, 1, model_of(Difficulty::EASY, kAfter));
  made->previous_states.push_back(model_of(Difficulty::EASY, kDeal));
  // Removed so that the text read back can only come from the save.
  std::filesystem::remove(f.path());
  f.save(made);
  EXPECT_EQ(read_file(f.path()), text);
}

TEST(LiquidSerializerTest, DealsAndHistoriesRoundTrip) {
  Fixture f;
  engine::Random random(9);
  for (const auto& d : {Difficulty::EASY, Difficulty::MODERATE, Difficulty::HARD}) {
    for (int states : {0, 1, 5}) {
      SCOPED_TRACE(d->name + " " + std::to_string(states));
      LiquidModel m = LiquidModel::new_board(d, random);
      auto snap = engine::make_ref<LiquidSnapshot>(d, states, m);
      for (int i = 0; i < states; ++i) {
        // The board is copied before the pour, so the history runs from the oldest state to the
        // one just before the current board.
        snap->previous_states.push_back(snap->model->clone());
        // Some pour that moves something, so the states differ.
        for (int s = 0, done = 0; s < int(m.tubes.size()) && !done; ++s)
          for (int t = 0; t < int(m.tubes.size()) && !done; ++t)
            done = snap->model->apply_pour(s, t);
      }
      // All nine rounds use the same file. A save that wrote nothing would leave the board of the
      // round before, and the comparison would fail.
      f.save(snap);
      Ref<LiquidSnapshot> back = f.load();
      ASSERT_TRUE(back);
      EXPECT_TRUE(back->same_as(*snap));
    }
  }
}

TEST(LiquidSerializerTest, TolerancesOfShortAndOddFiles) {
  struct Case {
    const char* name;
    std::string text;
    engine::Ref<Difficulty> difficulty;
    int moves;
    Tubes tubes;
    size_t states;
  };
  // Missing tube lines become empty tubes and a missing state count means none. The field rule is
  // finer: ",1," has three fields, two of them empty, and reads as -1, 1, -1. The difficulty falls
  // back before the capacity is compared, so the file starting with 7 needs the moderate capacity
  // 4.
  const Case cases[] = {
      {"no previous state count", kHead, Difficulty::EASY, 1, kAfter, 0},
      {"tube lines missing at the end",
       "0\n3\n1\n6\n0,1\n3,0,1\n",
       Difficulty::EASY,
       1,
       {{0, 1}, {3, 0, 1}, {}, {}, {}, {}},
       0},
      {"no final line feed", "0\n3\n2\n2\n1,1\n0", Difficulty::EASY, 2, {{1, 1}, {0}}, 0},
      {"Windows line ends",
       "0\r\n3\r\n2\r\n2\r\n1,1\r\n0\r\n",
       Difficulty::EASY,
       2,
       {{1, 1}, {0}},
       0},
      {"empty fields read as EMPTY",
       "0\n3\n0\n2\n,1,\n\n",
       Difficulty::EASY,
       0,
       {{-1, 1, -1}, {}},
       0},
      {"a first line of 7 is moderate", "7\n4\n0\n1\n5\n", Difficulty::MODERATE, 0, {{5}}, 0},
      {"missing states read as empty ones", "0\n3\n0\n1\n\n1\n1\n", Difficulty::EASY, 0, {{}}, 1},
      {"lines after the last state are ignored",
       "2\n5\n3\n1\n12\n0\nmore\n",
       Difficulty::HARD,
       3,
       {{12}},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    f.write(c.text);
    // Starts after the file is written, so the errors it holds come from the load.
    engine::LogCapture cap;
    Ref<LiquidSnapshot> snap = f.load();
    ASSERT_TRUE(snap);
    EXPECT_TRUE(cap.errors().empty());
    EXPECT_EQ(snap->difficulty, c.difficulty);
    EXPECT_EQ(snap->model->difficulty, c.difficulty);
    EXPECT_EQ(snap->model->capacity, LiquidModel::table_capacity(c.difficulty));
    EXPECT_EQ(snap->moves, c.moves);
    EXPECT_EQ(snap->model->tubes, c.tubes);
    EXPECT_EQ(snap->previous_states.size(), c.states);
  }
}

TEST(LiquidSerializerTest, FilesTheBoardCannotPlayReadAsNoSavedGameWithOneError) {
  // Several cases sit just past a limit: colour 13 is refused while 12 loads in the test above,
  // and -2 is refused although an empty field gives -1. A previous state must have as many tubes
  // as the board. A state with no tube count line is refused too, unlike one that only lacks its
  // tube lines.
  const std::pair<const char*, std::string> cases[] = {
      {"empty file", ""},
      {"capacity not the difficulty's", "0\n4\n0\n1\n0\n"},
      {"capacity of a moderate file on a hard one", "2\n4\n0\n1\n0\n"},
      {"no tubes", "0\n3\n0\n0\n0\n"},
      {"sixteen tubes", "0\n3\n0\n16\n"},
      {"a previous state of another tube count", "0\n3\n0\n2\n0\n\n1\n3\n\n\n\n"},
      {"a missing previous state", "0\n3\n0\n2\n0\n\n2\n2\n0\n\n"},
      {"a tube over capacity", "0\n3\n0\n1\n0,0,0,0\n"},
      {"a colour of 13", "0\n3\n0\n1\n13\n"},
      {"a colour of -2", "0\n3\n0\n1\n-2\n"},
      {"negative moves", "0\n3\n-1\n1\n0\n"},
      {"a negative previous state count", "0\n3\n0\n1\n0\n-1\n"},
      {"a field with a blank", "0\n3\n0\n1\n0, 1\n"},
      {"a field with a plus", "0\n3\n0\n1\n+1\n"},
      {"a word for the moves", "0\n3\nmany\n1\n0\n"},
      {"a decimal point", "0\n3.0\n0\n1\n0\n"},
      {"binary noise", std::string("\x01\xff\x00\x7f", 4)},
  };
  for (const auto& [name, text] : cases) {
    SCOPED_TRACE(name);
    // A new fixture for each case, so no case sees the file of another.
    Fixture().expect_damaged(text);
  }
}

TEST(LiquidSerializerTest, ASnapshotWithoutAModelLeavesTheFileAsItWas) {
  Fixture f;
  engine::LogCapture cap;
  // A default snapshot has no model. The first save must not create a file, the second must not
  // touch an existing one, and each logs one error.
  f.save(engine::make_ref<LiquidSnapshot>());
  EXPECT_FALSE(std::filesystem::exists(f.path()));
  f.write(kHead);
  f.save(engine::make_ref<LiquidSnapshot>());
  EXPECT_EQ(read_file(f.path()), kHead);
  EXPECT_EQ(cap.errors().size(), 2u);
}

}  // namespace
}  // namespace app
