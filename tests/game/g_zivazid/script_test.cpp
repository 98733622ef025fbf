// Charts: the exact chart file, single-precision times in their shortest form, and reading of
// damaged charts, which skips what cannot be a note and never fails.
#include "game/g_zivazid/zivazid_script.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "game/g_zivazid/zivazid_cell.h"
#include "zivazid_fixture.h"

namespace app::testing {
namespace {

using engine::Ref;
using Cell = ZivazidCell::Id;

using ZivazidScriptTest = ZivazidTest;

// Builds a chart in memory with the notes in the order given, so sorting is left to serialize().
// Only the path of the music is set, no description is loaded, and the path is what the written
// text carries. The difficulty of 2 and spb of 8 reappear in the expected files below.
Ref<ZivazidScript> chart(const std::vector<std::pair<Cell, double>>& notes) {
  auto script = engine::make_ref<ZivazidScript>();
  script->music_info_path = ZivazidTest::kMusic;
  script->difficulty = 2;
  script->spb = 8;
  for (auto [cell, t] : notes) script->notes.push_back(engine::make_ref<ZivazidNoteData>(cell, t));
  return script;
}

// Keeps the chart's own note order, so comparisons also check the order of reading. Times are
// narrowed to float because that is the precision charts are written in.
std::vector<std::pair<Cell, float>> notes_of(const ZivazidScript& s) {
  std::vector<std::pair<Cell, float>> out;
  for (const auto& n : s.notes) out.emplace_back(n->cell, float(n->timestamp));
  return out;
}

// The notes are given out of order on purpose. Cell 2 must come before cell 11, which sorting the
// keys as text would reverse. The comparison covers the whole text, so indentation, commas and the
// final newline are part of the format.
TEST_F(ZivazidScriptTest, WritesCellsInNumericOrderTimesAscendingDuplicatesKept) {
  auto script = chart({{ZivazidCell::M_B, 3.5},
                       {ZivazidCell::L_BR, 2.0},
                       {ZivazidCell::UNDEFINED, 1.0},
                       {ZivazidCell::M_B, 0.25},
                       {ZivazidCell::L_BR, 0.5},
                       {ZivazidCell::L_BR, 0.5}});
  EXPECT_EQ(ZivazidScript::serialize(*script), R"({
  "music_info": "user://song.json",
  "difficulty": 2,
  "spb": 8,
  "notes": {
    "2": [
      0.5,
      0.5,
      2
    ],
    "11": [
      0.25,
      3.5
    ]
  }
}
)");
  // Only UNDEFINED notes: as empty as none.
  const std::string empty = R"({
  "music_info": "user://song.json",
  "difficulty": 2,
  "spb": 8,
  "notes": {}
}
)";
  EXPECT_EQ(ZivazidScript::serialize(*chart({{ZivazidCell::UNDEFINED, 1.0}})), empty);
  // An empty notes object is a valid chart: the result is non-null with no notes, and writes back
  // to the same text.
  Ref<ZivazidScript> back = ZivazidScript::deserialize(empty);
  ASSERT_NE(back, nullptr);
  EXPECT_TRUE(back->notes.empty());
  EXPECT_EQ(ZivazidScript::serialize(*back), empty);
}

TEST_F(ZivazidScriptTest, TimesAreShortestSinglePrecisionTextsThatReadBackExactly) {
  struct Case {
    double time;
    const char* text;
  };
  // Each time is narrowed to float before it is written. 0.1 + 0.2 is slightly above 0.3 as a
  // double, but its float prints as 0.3. 16777217 is 2^24 + 1, which a float can't hold, so it
  // becomes 16777216. Negative zero loses its sign.
  const Case cases[] = {
      {1.25, "1.25"},
      {0.6, "0.6"},
      {1.0 / 3.0, "0.33333334"},
      {2.0, "2"},
      {0.1 + 0.2, "0.3"},
      {100.1, "100.1"},
      {-0.0, "0"},
      {1e-7, "1e-07"},
      {123.456789, "123.45679"},
      {16777217.0, "16777216"},
      {-1.5, "-1.5"},
  };
  for (const Case& c : cases) {
    const std::string text = ZivazidScript::serialize(*chart({{ZivazidCell::L_T, c.time}}));
    // The line break and indent before the number and the line break after it force a match on the
    // whole line; otherwise 0.3 would also be found inside 0.33333334. No comma follows because
    // the chart has a single note.
    EXPECT_NE(text.find(std::string("\n      ") + c.text + "\n"), std::string::npos)
        << c.time << " in\n"
        << text;
    Ref<ZivazidScript> back = ZivazidScript::deserialize(text);
    ASSERT_TRUE(back && back->notes.size() == 1) << c.text;
    EXPECT_EQ(float(back->notes[0]->timestamp), float(c.time)) << c.text;
    // Writing the chart again gives identical text, so repeated loading and saving doesn't make
    // times drift.
    EXPECT_EQ(ZivazidScript::serialize(*back), text);
  }
}

TEST_F(ZivazidScriptTest, ReadsInTheFilesOrderAndWritesSorted) {
  // The keys are neither in numeric nor in text order, the times under "10" and "1" are unsorted,
  // and the other members follow the notes. Reading must not depend on any of this.
  const std::string file = R"({"notes": {"10": [4, 1.5, 1.5], "2": [3], "1": [2, 0.5]},
      "spb": 16, "difficulty": 1, "music_info": "user://song.json"})";
  // Peeking takes no id, so this is the id the first note read will get. No other note may be
  // created between this line and the deserialize() call.
  const int64_t first_id = ZivazidNoteData::peek_next_id();
  Ref<ZivazidScript> s = ZivazidScript::deserialize(file);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(notes_of(*s), (std::vector<std::pair<Cell, float>>{{ZivazidCell::R_T, 4.f},
                                                               {ZivazidCell::R_T, 1.5f},
                                                               {ZivazidCell::R_T, 1.5f},
                                                               {ZivazidCell::L_BR, 3.f},
                                                               {ZivazidCell::L_BL, 2.f},
                                                               {ZivazidCell::L_BL, 0.5f}}));
  for (size_t i = 0; i < s->notes.size(); ++i) {
    // Ids follow reading order, not time: the note at 4 comes first in the file and gets the
    // lowest id.
    EXPECT_EQ(s->notes[i]->id, first_id + int64_t(i));
    EXPECT_FALSE(s->notes[i]->selected);
  }
  ASSERT_NE(s->music_info, nullptr);
  EXPECT_EQ(s->music_info->title, "Demo Song");
  EXPECT_EQ(s->difficulty, 1);
  EXPECT_EQ(s->spb, 16);
  // Only the written text is sorted; the list above kept the file's order. The members also return
  // to their fixed order, whatever the file had.
  EXPECT_EQ(ZivazidScript::serialize(*s), R"({
  "music_info": "user://song.json",
  "difficulty": 1,
  "spb": 16,
  "notes": {
    "1": [
      0.5,
      2
    ],
    "2": [
      3
    ],
    "10": [
      1.5,
      1.5,
      4
    ]
  }
}
)");
}

// Damage costs only the part it touches: bad keys, values and times are dropped one by one while
// their valid neighbours stay. Each row gives the notes and numbers expected to remain, and one
// log line that has to appear.
TEST_F(ZivazidScriptTest, DamagedChartsAreMendedAndLogged) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::pair<Cell, float>> notes;
    int64_t difficulty, spb;
    const char* log;  // a line that must be logged ("" for none)
  };
  const std::string music = R"("music_info": "user://song.json", )";
  // A missing, zero, negative or huge spb falls back to 4, while 6.5 is cut to 6; a difficulty
  // that is missing or text becomes 0. None of these is logged. Among the times, 1e39 is a finite
  // double but exceeds the float range of about 3.4e38, so it counts as not finite.
  const std::vector<Case> cases = {
      {"complete",
       music + R"("difficulty": 2, "spb": 8, "notes": {"5": [1]})",
       {{ZivazidCell::L_T, 1.f}},
       2,
       8,
       ""},
      {"no difficulty, no spb", music + R"("notes": {})", {}, 0, 4, ""},
      {"spb zero", music + R"("spb": 0, "notes": {})", {}, 0, 4, ""},
      {"spb negative, difficulty text",
       music + R"("spb": -3, "difficulty": "hard", "notes": {})",
       {},
       0,
       4,
       ""},
      {"spb a fraction", music + R"("spb": 6.5, "notes": {})", {}, 0, 6, ""},
      {"spb beyond any grid", music + R"("spb": 1e300, "notes": {})", {}, 0, 4, ""},
      {"keys that are no cell",
       music + R"("notes": {"0": [1], "13": [1], "x": [1], "1.5": [1], "-1": [1], "": [1],
           "12": [2]})",
       {{ZivazidCell::M_T, 2.f}},
       0,
       4,
       "skipped 6 key(s) that are not cells 1 to 12"},
      {"values that are no array",
       music + R"("notes": {"1": 2.5, "2": {"a": [1]}, "3": "1", "4": [0.5]})",
       {{ZivazidCell::L_TR, 0.5f}},
       0,
       4,
       "skipped 3 value(s) that are not arrays"},
      {"times that are no finite number",
       music + R"("notes": {"7": [1, "2", null, true, [3], 1e39, -1e39, 4]})",
       {{ZivazidCell::R_BR, 1.f}, {ZivazidCell::R_BR, 4.f}},
       0,
       4,
       "skipped 6 time(s) that are not finite numbers"},
      {"notes not an object",
       music + R"("notes": [[1, 2]])",
       {},
       0,
       4,
       "\"notes\" is missing or not an object"},
      {"no notes", music + R"("difficulty": 1)", {}, 1, 4, "\"notes\" is missing"},
      {"no music",
       R"("notes": {"1": [1]})",
       {{ZivazidCell::L_BL, 1.f}},
       0,
       4,
       "Failed to load music info from"},
      {"music not a description",
       R"("music_info": "user://song.wav", "notes": {})",
       {},
       0,
       4,
       "Failed to load music info from user://song.wav"},
      {"music a song that names itself",
       R"("music_info": "user://loop.json", "notes": {})",
       {},
       0,
       4,
       "Failed to load music info from user://loop.json"},
  };
  // The song's music_info points back at the song itself. Loading it has to end in a failure
  // instead of following the reference forever.
  write("loop.json", R"({"type": "ZivazidSong", "music_info": "user://loop.json", "scripts": []})");
  for (const Case& c : cases) {
    // A new capture for each row, so that a line logged by an earlier row can't satisfy or spoil
    // this one.
    engine::LogCapture log;
    Ref<ZivazidScript> s = ZivazidScript::deserialize("{" + c.text + "}", "fixture");
    ASSERT_NE(s, nullptr) << c.name;
    EXPECT_EQ(notes_of(*s), c.notes) << c.name;
    EXPECT_EQ(s->difficulty, c.difficulty) << c.name;
    EXPECT_EQ(s->spb, c.spb) << c.name;
    if (*c.log) {
      EXPECT_TRUE(log.contains(c.log)) << c.name;
    } else {
      // An empty expectation means that nothing at all may be logged. The streamed front() is
      // evaluated only when the check fails, which is when there is a line to show.
      EXPECT_TRUE(log.lines().empty()) << c.name << ": " << log.lines().front();
    }
    // Whatever was read writes back to a chart that reads the same.
    Ref<ZivazidScript> again = ZivazidScript::deserialize(ZivazidScript::serialize(*s));
    ASSERT_NE(again, nullptr) << c.name;
    // The damaged text itself need not survive, so the two serialized forms are compared with each
    // other and not with the input.
    EXPECT_EQ(ZivazidScript::serialize(*again), ZivazidScript::serialize(*s)) << c.name;
  }
  // A bad path is kept, so a chart written back still names its song.
  Ref<ZivazidScript> lost = ZivazidScript::deserialize(R"({"music_info": "res://gone.json"})");
  // This text has no notes member either; neither that nor the unreadable music makes the result
  // null.
  ASSERT_NE(lost, nullptr);
  EXPECT_EQ(lost->music_info, nullptr);
  EXPECT_NE(ZivazidScript::serialize(*lost).find("\"music_info\": \"res://gone.json\""),
            std::string::npos);
}

// Mending starts only once the text parses as a complete JSON object. Valid JSON of another kind,
// an object missing its last brace and a byte that is not UTF-8 all give null, unlike the damaged
// objects above.
TEST_F(ZivazidScriptTest, TextThatIsNoObjectIsNoChart) {
  for (const char* text : {"", "[]", "42", "\"notes\"", "null", "{", "{\"notes\": {}", "\xff"})
    EXPECT_EQ(ZivazidScript::deserialize(text), nullptr) << text;
  write("broken.json", "[1, 2]");
  // The first file exists but holds an array, the second was never written. Both must give null
  // and a log line with the path.
  for (const std::string path : {"user://broken.json", "user://missing.json"}) {
    engine::LogCapture log;
    EXPECT_EQ(ZivazidScript::load(path), nullptr);
    EXPECT_TRUE(log.contains("Failed to load script from " + path)) << path;
  }
  write("good.json", R"({"music_info": "user://song.json", "notes": {"3": [1.5]}})");
  Ref<ZivazidScript> good = ZivazidScript::load("user://good.json");
  ASSERT_NE(good, nullptr);
  // Loading from a file also records where the chart came from, separately from the path of its
  // music.
  EXPECT_EQ(good->get_path(), "user://good.json");
  EXPECT_EQ(good->get_music_info_path(), "user://song.json");
}

// Ids come from one shared counter, so b must be created directly after a with no other note
// between them. A default note takes an id too, though it has no cell.
TEST(ZivazidNoteDataTest, IdsRiseByOneAndCompareSortsByTimeThenCell) {
  ZivazidNoteData a(ZivazidCell::M_T, 1.0);
  ZivazidNoteData b;
  EXPECT_EQ(b.id, a.id + 1);
  EXPECT_EQ(ZivazidNoteData::peek_next_id(), b.id + 1);
  EXPECT_EQ(b.cell, ZivazidCell::UNDEFINED);
  struct Case {
    Cell cell_a;
    double time_a;
    Cell cell_b;
    double time_b;
    bool before;
  };
  // Time decides first: cell 12 at 1.0 precedes cell 1 at 2.0. Equal times fall back to the cell
  // number, so 2 precedes 10. Identical notes compare false, as std::sort requires of a strict
  // ordering.
  const Case cases[] = {
      {ZivazidCell::M_T, 1.0, ZivazidCell::L_BL, 2.0, true},
      {ZivazidCell::L_BL, 2.0, ZivazidCell::M_T, 1.0, false},
      {ZivazidCell::L_BR, 1.0, ZivazidCell::R_T, 1.0, true},
      {ZivazidCell::R_T, 1.0, ZivazidCell::L_BR, 1.0, false},
      {ZivazidCell::R_T, 1.0, ZivazidCell::R_T, 1.0, false},
  };
  for (const Case& c : cases) {
    ZivazidNoteData x(c.cell_a, c.time_a), y(c.cell_b, c.time_b);
    EXPECT_EQ(ZivazidNoteData::compare(x, y), c.before) << c.cell_a << "@" << c.time_a;
  }
}

TEST(ZivazidCellTest, EachCellHasItsOwnKey) {
  // The character at position v - 1 belongs to cell v. The round trip below would fail for one of
  // two cells that shared a key, so it also proves the keys distinct.
  const std::string keys = "ZXASQNMJKIWU";
  for (int v = 1; v <= ZivazidCell::kCount; ++v) {
    const Cell cell = Cell(v);
    EXPECT_EQ(ZivazidCell::get_key(cell), keys[size_t(v - 1)]) << v;
    EXPECT_EQ(ZivazidCell::from_keycode(ZivazidCell::get_keycode(cell)), cell) << v;
    // The capital letter is accepted as well as the cell's own keycode, which for L_BL is the
    // lowercase 'z'.
    EXPECT_EQ(ZivazidCell::from_keycode(keys[size_t(v - 1)]), cell) << v;
  }
  EXPECT_EQ(ZivazidCell::get_keycode(ZivazidCell::L_BL), 'z');
  EXPECT_EQ(ZivazidCell::get_name(ZivazidCell::R_TR), "R_TR");
  // Values just outside 1 to 12 must give the fallback, 0 for the key and "UNDEFINED" for the
  // name, rather than index past a table.
  for (int bad : {0, 13, -1}) {
    EXPECT_EQ(ZivazidCell::get_key(Cell(bad)), 0) << bad;
    EXPECT_EQ(ZivazidCell::get_name(Cell(bad)), "UNDEFINED") << bad;
  }
  // Keys assigned to no cell map to UNDEFINED, including 0, which get_key() returns for a bad
  // cell.
  for (int32_t key : {0, int32_t('b'), int32_t('Y'), int32_t('1'), 0x40000050})
    EXPECT_EQ(ZivazidCell::from_keycode(key), ZivazidCell::UNDEFINED) << key;
}

}  // namespace
}  // namespace app::testing
