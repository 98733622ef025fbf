// Records, saved games, the data store and the game catalogue over a temporary user folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/io/config_file.h"
#include "engine/io/file_access.h"
#include "engine/io/file_writer.h"
#include "engine/io/json_file.h"
#include "engine/io/paths.h"
#include "engine/io/resource_loader.h"
#include "engine/testing/headless_tree.h"
#include "global/services/data_store.h"
#include "global/services/game_info_manager.h"
#include "global/services/record_manager.h"
#include "global/services/save_game_manager.h"
#include "global/services/save_game_serializer.h"
#include "support/temp_user_dir.h"

namespace app {
namespace {

using engine::Dictionary;
using engine::Ref;
namespace fs = std::filesystem;

// Behind the engine's back: what the background writer holds lands first, so it cannot land over
// this.
void write(const std::string& path, const std::string& text) {
  engine::flush_file_writes();
  // Tests write into folders such as saves/ before a service has made them. A folder that already
  // exists is left alone.
  fs::create_directories(fs::path(path).parent_path());
  // The temporary stream truncates an older file and closes at the end of this statement, so the
  // text has left the stream before the caller loads it. The string goes out by its length, so NUL
  // bytes are written too.
  std::ofstream(path) << text;
}

// Flushes first, so that a save still queued by a service is seen. Binary mode keeps the bytes as
// they are, which the comparisons with damaged files need. A file that cannot be opened reads as
// an empty string.
std::string read(const std::string& path) {
  engine::flush_file_writes();
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Only the name is set, because the managers build their file names from it: "g_x" leads to
// records/g_x.json and saves/g_x.sav.
Ref<GameInfo> info_named(const std::string& name) {
  auto i = engine::make_ref<GameInfo>();
  i->set_name(name);
  return i;
}

TEST(RecordManagerTest, UnusableFilesLoadAsEmptyRecords) {
  testsupport::TempUserDir dir;
  engine::testing::HeadlessTree ht;
  auto* rm = ht.root()->add_new_child<RecordManager>();
  auto info = info_named("g_x");
  // In turn: valid JSON that is not an object, text that is no JSON, an empty file, and an object
  // cut off before its closing brace.
  for (const char* text : {"[1, 2]", "not json", "", "{\"a\": 1"}) {
    write(dir.file("records/g_x.json"), text);
    EXPECT_TRUE(rm->load(*info).empty()) << text;
  }
  // 4294967295 is 2^32 - 1, too large for a signed 32-bit integer, so the round trip fails if the
  // number is narrowed on the way. Saving also has to work after the unusable files above.
  rm->save(*info, Dictionary{{"best", 4294967295LL}});
  EXPECT_EQ(rm->load(*info).get("best").as_int(), 4294967295LL);
  rm->reset();
  EXPECT_TRUE(rm->load(*info).empty());
}

// Writes two numbers; reads them back checked.
struct PairSnapshot : engine::RefCounted {
  int64_t a = 0, b = 0;
};
// The smallest format that uses both a plain line and a comma-separated one: a = 7 and b = 9 are
// stored as "7" and then "9,1". The constant second field lets the reader check for a count of
// two. Both methods must keep the same line order, and a number outside 0..100 does not read back.
struct PairSerializer : SaveGameSerializer {
  void serialize(engine::FileAccess& f, const engine::Variant& data) override {
    auto s = data.as_object<PairSnapshot>();
    f.store_line(std::to_string(s->a));
    f.store_csv_line({std::to_string(s->b), "1"});
  }
  Ref<engine::RefCounted> deserialize(engine::FileAccess& f) override {
    SaveReader r(f);
    auto s = engine::make_ref<PairSnapshot>();
    s->a = r.int_line(0, 100);
    auto v = r.int_csv(2, 0, 100);
    // Both reads come before this single check, as the reader remembers a failure. `v[0]` may be
    // touched only after it, since a refused list need not have a first element. The reader's
    // message goes into `_error`, and the test below finds that text in the log.
    if (!r.ok()) {
      _error = r.error();
      return nullptr;
    }
    s->b = v[0];
    return s;
  }
};

TEST(SaveGameManagerTest, RoundTripDeleteAndDamagedFiles) {
  testsupport::TempUserDir dir;
  engine::testing::HeadlessTree ht;
  auto* sm = ht.root()->add_new_child<SaveGameManager>();
  auto info = info_named("g_x");
  PairSerializer ser;
  EXPECT_EQ(sm->load(*info, ser), nullptr);
  sm->delete_save(*info);  // nothing to delete: nothing happens
  auto snap = engine::make_ref<PairSnapshot>();
  snap->a = 7;
  snap->b = 9;
  sm->save(*info, ser, snap);
  // `load` hands back the base type. The cast gives null both for a failed load and for an object
  // of another type, so one assertion covers the two.
  auto back = std::dynamic_pointer_cast<PairSnapshot>(sm->load(*info, ser));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->a, 7);
  EXPECT_EQ(back->b, 9);

  // Each text breaks one rule of PairSerializer: the second line is absent, 700 lies outside
  // 0..100, one field stands where two belong, a field is not a number, and a number has a leading
  // space. `error` is a part of the message that the log must show.
  struct Case {
    const char* text;
    const char* error;
  } damaged[] = {{"7\n", "line 2: missing"},
                 {"700\n9,1\n", "line 1"},
                 {"7\n9\n", "1 fields where 2 belong"},
                 {"7\n9,x\n", "\"x\" is not a number"},
                 {" 7\n9,1\n", "line 1"}};
  for (auto& c : damaged) {
    write(dir.file("saves/g_x.sav"), c.text);
    // A new capture for each case, so that exactly one error can be demanded of every load.
    engine::LogCapture cap;
    EXPECT_EQ(sm->load(*info, ser), nullptr) << c.text;
    ASSERT_EQ(cap.errors().size(), 1u) << c.text;
    EXPECT_NE(cap.errors()[0].find(c.error), std::string::npos) << cap.errors()[0];
    EXPECT_FALSE(sm->has_save(*info)) << c.text;  // moved aside: the next save starts afresh
  }
  // Each damaged file is kept aside, none written over.
  EXPECT_EQ(read(dir.file("saves/g_x.sav.bad")), damaged[0].text);
  // The five damaged files have the same name, so the kept copies are numbered: the first is
  // ".bad" and the fifth ".bad.5". Finding the first and the last text unchanged shows that later
  // moves did not replace earlier copies.
  EXPECT_EQ(read(dir.file("saves/g_x.sav.bad.5")), damaged[4].text);
  sm->save(*info, ser, snap);
  EXPECT_TRUE(sm->load(*info, ser));
  sm->delete_save(*info);
  EXPECT_FALSE(sm->has_save(*info));

  // A damaged save that cannot be moved aside (no room for ".bad" in the name) is never written
  // over nor removed.
  auto stuck = info_named(std::string(248, 'n'));
  // 248 letters and ".sav" make 252 bytes, which fits the usual limit of 255 for a file name.
  // Adding ".bad" makes 256, so the file can be created but its kept copy cannot.
  const std::string stuck_file = dir.file("saves/" + stuck->get_name() + ".sav");
  write(stuck_file, "7\n");
  {
    engine::LogCapture cap;
    EXPECT_EQ(sm->load(*stuck, ser), nullptr);
    ASSERT_EQ(cap.errors().size(), 1u);
    EXPECT_NE(cap.errors()[0].find("not written"), std::string::npos) << cap.errors()[0];
  }
  // Neither call may touch the file after the failed move, as it is the only copy of the player's
  // data. The text read back below must still be the damaged "7".
  sm->save(*stuck, ser, snap);
  sm->delete_save(*stuck);
  EXPECT_EQ(read(stuck_file), "7\n");
}

// Each number field alone on a line, read as an integer and as a decimal: what is refused, what
// passes. A NUL byte inside a line must not end the number early.
TEST(SaveReaderTest, NumbersAreReadWholeAndInRange) {
  testsupport::TempUserDir dir;
  using namespace std::string_literals;
  // An empty optional means that the reader must refuse the text. "2.5" and "3e2" pass as decimals
  // only, the latter as 300. "1e999" is beyond the range of a double, and "2000" is a good number
  // outside the limits of -1000..1000 used below. The `s` suffix keeps the NUL byte and what
  // follows it, where a plain literal would be cut at the NUL.
  struct Case {
    std::string text;
    std::optional<int64_t> as_int;
    std::optional<double> as_decimal;
  } cases[] = {
      {"4", 4, 4.0},
      {"-12", -12, -12.0},
      {"2.5", std::nullopt, 2.5},
      {"-0.25", std::nullopt, -0.25},
      {"3e2", std::nullopt, 300.0},
      {"4\0junk"s, std::nullopt, std::nullopt},
      {"4\0"s, std::nullopt, std::nullopt},
      {"nan", std::nullopt, std::nullopt},
      {"inf", std::nullopt, std::nullopt},
      {"-inf", std::nullopt, std::nullopt},
      {"1e999", std::nullopt, std::nullopt},
      {"0x10", std::nullopt, std::nullopt},
      {" 1", std::nullopt, std::nullopt},
      {"1 ", std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt},
      {"2000", std::nullopt, std::nullopt},  // out of range for both
  };
  for (const auto& c : cases) {
    write(dir.file("n.txt"), c.text + "\n" + c.text + "\n");
    auto f = engine::FileAccess::open("user://n.txt", engine::FileAccess::Mode::kRead);
    ASSERT_TRUE(f);
    SaveReader r(*f);
    int64_t i = r.int_line(-1000, 1000);
    EXPECT_EQ(r.ok(), c.as_int.has_value()) << c.text;
    // The value is compared only when a number was expected and read, so a wrong refusal is
    // reported once, by the check above, and the empty optional is never dereferenced.
    if (c.as_int && r.ok()) {
      EXPECT_EQ(i, *c.as_int) << c.text;
    }

    // Opened again so that the decimal reader starts at the first line, with no position or error
    // left from the integer reader.
    auto g = engine::FileAccess::open("user://n.txt", engine::FileAccess::Mode::kRead);
    SaveReader d(*g);
    double v = d.decimal_line(-1000, 1000);
    EXPECT_EQ(d.ok(), c.as_decimal.has_value()) << c.text << " " << d.error();
    if (c.as_decimal && d.ok()) {
      EXPECT_DOUBLE_EQ(v, *c.as_decimal) << c.text;
    }
  }
}

TEST(SaveReaderTest, DecimalListsCheckEveryFieldAndTheCount) {
  testsupport::TempUserDir dir;
  // `count` is the number of fields demanded. The last case passes -1 with an empty line, which
  // has to read without an error, whereas an empty field inside a list, as in "1.5,,2", is
  // refused. The field 11 fails on the range -10..10 alone.
  struct Case {
    const char* text;
    int count;
    const char* error;  // null: reads
  } cases[] = {
      {"1.5,2,-3.25", 3, nullptr},
      {"1.5,2", 3, "2 fields where 3 belong"},
      {"1.5,nan,2", 3, "\"nan\" is not a number in -10..10"},
      {"1.5,,2", 3, "\"\" is not a number"},
      {"1.5,2,11", 3, "\"11\" is not a number in -10..10"},
      {"", -1, nullptr},
  };
  for (const auto& c : cases) {
    write(dir.file("n.txt"), std::string(c.text) + "\n");
    auto f = engine::FileAccess::open("user://n.txt", engine::FileAccess::Mode::kRead);
    ASSERT_TRUE(f);
    SaveReader r(*f);
    auto v = r.decimal_csv(c.count, -10, 10);
    if (!c.error) {
      EXPECT_TRUE(r.ok()) << c.text << ": " << r.error();
      // Among the cases that read, only the three-field one has a positive count, hence the fixed
      // size and index. The -1 case is judged by `ok()` alone.
      if (c.count > 0) {
        ASSERT_EQ(v.size(), 3u);
        EXPECT_DOUBLE_EQ(v[2], -3.25);
      }
    } else {
      // One bad field empties the whole list: in "1.5,nan,2" the good 1.5 is not handed out
      // either, so a caller cannot take a partial list for a full one.
      EXPECT_TRUE(v.empty()) << c.text;
      EXPECT_NE(r.error().find(c.error), std::string::npos) << r.error();
    }
  }
}

TEST(DataStoreTest, KeepsValuesAcrossStartsAndToleratesGarbage) {
  testsupport::TempUserDir dir;
  {
    engine::testing::HeadlessTree ht;
    auto* ds = ht.root()->add_new_child<DataStore>();
    // A key that was never set gives null, or the caller's fallback when one is passed.
    EXPECT_TRUE(ds->get_data("k").is_null());
    EXPECT_EQ(ds->get_data("k", 3).as_int(), 3);
    ds->set_data("zivazid_note_skin", "g_tcg/dragon");
    ds->set_data("gone", 1);
    // Erasing has to reach the stored file as well. The second start below would otherwise find
    // "gone" again.
    ds->erase_data("gone");
  }
  {
    engine::testing::HeadlessTree ht;
    // A new store in a new tree, so what it knows comes from the file that the first one left.
    auto* ds = ht.root()->add_new_child<DataStore>();
    EXPECT_EQ(ds->get_data("zivazid_note_skin").as_string(), "g_tcg/dragon");
    EXPECT_FALSE(ds->has_data("gone"));
  }
  write(dir.file("data_store.json"), "{broken");
  engine::testing::HeadlessTree ht;
  auto* ds = ht.root()->add_new_child<DataStore>();
  EXPECT_FALSE(ds->has_data("zivazid_note_skin"));
  ds->set_data("a", true);
  // One member means that the new file holds just the value set after the damage, with nothing
  // carried over from the earlier starts.
  EXPECT_EQ(engine::load_json_object("user://data_store.json").size(), 1u);
}

// Builds a small game catalogue inside the temporary user folder and points the engine's resource
// folder at it. It must be constructed before the tree that gets the GameInfoManager, because the
// manager reads the catalogue when it is added. `dir` is a member, so it is destroyed after the
// destructor's body has turned the engine away from the folder.
struct CatalogueFixture {
  testsupport::TempUserDir dir;
  std::string res;
  CatalogueFixture() {
    res = dir.path() + "/res";
    // Folder names decide the order, not titles; a folder without its description is skipped.
    for (auto [folder, title] : {std::pair{"g_zeta", "A"}, {"g_2048", "Z"}, {"g_arrow", "M"}})
      write(res + "/game/" + folder + "/" + folder + ".json",
            std::string(R"({"type": "GameInfo", "title": ")") + title + R"(", "tags": 3})");
    // The folder "card" has a file but no card/card.json, so it must not show up as a fourth game.
    write(res + "/game/card/readme.txt", "shared");
    engine::set_res_dir(res);
    // The resource folder is global and loaded resources are cached, so entries cached under
    // another folder could otherwise answer for this one.
    engine::ResourceLoader::clear_cache();
  }
  ~CatalogueFixture() {
    engine::set_res_dir("");
    // Keeps this catalogue's entries from being served to a later test in the same process.
    engine::ResourceLoader::clear_cache();
  }
};

TEST(GameInfoManagerTest, SortsByFolderAndWritesDefaultFlags) {
  CatalogueFixture f;
  engine::testing::HeadlessTree ht;
  auto* gim = ht.root()->add_new_child<GameInfoManager>();
  std::vector<std::string> names;
  for (auto& i : gim->get_infos()) names.push_back(i->get_name());
  // Sorting by title would give g_zeta (A), g_arrow (M), g_2048 (Z), the exact reverse, so the two
  // orders cannot be confused.
  EXPECT_EQ(names, (std::vector<std::string>{"g_2048", "g_arrow", "g_zeta"}));
  EXPECT_EQ(gim->get_info("g_2048")->title, "Z");
  engine::ConfigFile cfg;
  ASSERT_EQ(cfg.load("user://info.cfg"), engine::Error::kOk);
  // No info.cfg existed, so the manager itself wrote one key for each of the three games when it
  // was added.
  EXPECT_EQ(cfg.get_section_keys("favourite").size(), 3u);
  EXPECT_TRUE(cfg.get_value("show_instructions", "g_arrow").as_bool());

  auto arrow = gim->get_info("g_arrow");
  arrow->favourite = true;
  arrow->show_instructions = false;
  // The flags are changed on the object first, then handed over for storing. `arrow` is a shared
  // reference, and the checks after `reset` read the defaults through it, so the reset must change
  // this same object and not replace it.
  gim->update_info(*arrow);
  gim->reset();
  EXPECT_FALSE(arrow->favourite);
  EXPECT_TRUE(arrow->show_instructions);
}

TEST(GameInfoManagerTest, NewGameGetsDefaultsWithoutTouchingOthersAndBadFileIsReported) {
  CatalogueFixture f;
  // The file knows g_2048 and a game that is not in the catalogue, but neither g_arrow nor g_zeta.
  // Those two must get defaults while the stored flags of g_2048 win over its own.
  write(f.dir.file("info.cfg"),
        "[favourite]\ng_2048=true\ng_gone=true\n[show_instructions]\ng_2048=false\n");
  {
    engine::testing::HeadlessTree ht;
    auto* gim = ht.root()->add_new_child<GameInfoManager>();
    EXPECT_TRUE(gim->get_info("g_2048")->favourite);
    EXPECT_FALSE(gim->get_info("g_2048")->show_instructions);
    EXPECT_FALSE(gim->get_info("g_arrow")->favourite);
    engine::ConfigFile cfg;
    cfg.load("user://info.cfg");
    EXPECT_TRUE(cfg.get_value("favourite", "g_gone").as_bool());  // uncatalogued entry stays
  }
  write(f.dir.file("info.cfg"), "[favourite\ng_2048=tru");
  // The capture must exist before the manager is added, because the file is loaded, and the
  // failure logged, during that call.
  engine::LogCapture cap;
  engine::testing::HeadlessTree ht;
  auto* gim = ht.root()->add_new_child<GameInfoManager>();
  EXPECT_TRUE(cap.contains("Failed to load info config: "));
  // The first start had this flag as true and `show_instructions` as false. Both are back at their
  // defaults, so nothing was taken from the part of the broken file that looks readable.
  EXPECT_FALSE(gim->get_info("g_2048")->favourite);
  EXPECT_TRUE(gim->get_info("g_2048")->show_instructions);
}

// Damaged record and data-store files: one line naming the file, the file kept as NAME.bad, an
// empty start, and nothing else touched.
TEST(UserFilesTest, DamagedRecordsAndDataStoreAreLoggedOnceAndKeptAside) {
  // 1e309 is past the largest double, about 1.8e308, and NaN is not a JSON number. Next come an
  // array where an object belongs and an object that is cut off. The last sample is given its
  // length of 4, since it holds a zero byte at which a plain literal would end.
  const std::string damaged[] = {R"({"highscore":1e309})", R"({"highscore":NaN})", "[1,2,3]",
                                 R"({"highscore":12)", std::string("\x89\x00\xfe{", 4)};
  for (const std::string& text : damaged) {
    SCOPED_TRACE(text);
    // A fresh folder for each text, so the kept copies are called ".bad" every time, without a
    // number.
    testsupport::TempUserDir dir;
    // This save would be refused too if it were loaded. It stands in the folder to show that
    // handling the other damaged files leaves it alone.
    write(dir.file("saves/g_x.sav"), "7\n");
    engine::testing::HeadlessTree ht;
    auto* rm = ht.root()->add_new_child<RecordManager>();
    write(dir.file("records/g_x.json"), text);
    write(dir.file("data_store.json"), text);
    // Records are read by `load` and the data store when it is added, both after this line. That
    // order also fixes which message is at index 0 and which at index 1.
    engine::LogCapture cap;
    EXPECT_TRUE(rm->load(*info_named("g_x"), Dictionary{{"highscore", 0}}).empty());
    auto* ds = ht.root()->add_new_child<DataStore>();
    EXPECT_FALSE(ds->has_data("highscore"));
    ASSERT_EQ(cap.errors().size(), 2u) << ::testing::PrintToString(cap.errors());
    EXPECT_NE(cap.errors()[0].find("Failed to load record: user://records/g_x.json"),
              std::string::npos);
    EXPECT_NE(cap.errors()[0].find("moved to user://records/g_x.json.bad"), std::string::npos);
    EXPECT_NE(cap.errors()[1].find("Failed to load data store: user://data_store.json"),
              std::string::npos);
    EXPECT_EQ(read(dir.file("records/g_x.json.bad")), text);
    EXPECT_EQ(read(dir.file("data_store.json.bad")), text);
    EXPECT_EQ(read(dir.file("saves/g_x.sav")), "7\n");
    // The next change starts a fresh file beside the kept one.
    ds->set_data("a", 1);
    EXPECT_EQ(engine::load_json_object("user://data_store.json").size(), 1u);
    EXPECT_EQ(read(dir.file("data_store.json.bad")), text);
  }
}

TEST(UserFilesTest, ARecordMemberOfTheWrongKindIsRefused) {
  testsupport::TempUserDir dir;
  engine::testing::HeadlessTree ht;
  auto* rm = ht.root()->add_new_child<RecordManager>();
  auto info = info_named("g_x");
  // The defaults tell `load` what kind each member must have: a whole number that is not negative
  // for "highscore" and "fast", text for "name". The default of "fast" does not fit a signed
  // 32-bit integer, so large whole numbers must pass.
  const Dictionary defaults{{"highscore", 0}, {"name", ""}, {"fast", 4294967295LL}};
  struct Case {
    const char* stored;
    const char* refused;  // null: taken as it is
  };
  // 12.75 is refused but 12.0 passes, as it is a whole number in spite of its notation. "other"
  // has no default to be measured against and is taken as it is.
  const Case cases[] = {
      {R"({"highscore":"abc"})", R"("highscore" holds "abc")"},
      {R"({"highscore":-7})", R"("highscore" holds -7)"},
      {R"({"highscore":12.75})", R"("highscore" holds 12.75)"},
      {R"({"highscore":true})", R"("highscore" holds true)"},
      {R"({"highscore":[12]})", R"("highscore" holds [12])"},
      {R"({"name":5})", R"("name" holds 5)"},
      {R"({"highscore":12})", nullptr},
      {R"({"highscore":12.0})", nullptr},
      {R"({"highscore":0,"fast":4294967295,"other":"kept"})", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    write(dir.file("records/g_x.json"), c.stored);
    engine::LogCapture cap;
    Dictionary record = rm->load(*info, defaults);
    if (!c.refused) {
      EXPECT_TRUE(cap.errors().empty());
      // Comparing the texts covers every member at once, so one dropped or altered by the check
      // would show up.
      EXPECT_EQ(engine::to_json_text(record),
                engine::to_json_text(engine::load_json_object("user://records/g_x.json")));
      continue;
    }
    ASSERT_EQ(cap.errors().size(), 1u);
    EXPECT_NE(cap.errors()[0].find(c.refused), std::string::npos) << cap.errors()[0];
    EXPECT_NE(cap.errors()[0].find("moved to user://records/g_x.json.bad"), std::string::npos);
    // Left out, for the game to fill with its default; the stored file is kept as it was.
    EXPECT_TRUE(record.empty());
    EXPECT_EQ(read(dir.file("records/g_x.json.bad")), c.stored);
    // Clears the name for the next case. Left in place, it would push that case's copy to
    // ".bad.2", and the checks here look at ".bad".
    std::filesystem::remove(dir.file("records/g_x.json.bad"));
  }
  // The other members of a partly wrong record stay.
  write(dir.file("records/g_x.json"), R"({"highscore":-1,"name":"Ann","extra":3})");
  // Only the negative "highscore" is left out, while "name" fits its default and "extra" has none.
  // A game must therefore be ready for single members to be absent from a record that is otherwise
  // filled.
  Dictionary record = rm->load(*info, defaults);
  EXPECT_FALSE(record.has("highscore"));
  EXPECT_EQ(record.get("name").as_string(), "Ann");
  EXPECT_EQ(record.get("extra").as_int(), 3);
}

TEST(UserFilesTest, AnUnreadableInfoFileIsKeptAndTheOtherGamesKeepTheirFlags) {
  CatalogueFixture f;
  const std::string broken = "[favourite\ng_2048=tru";
  write(f.dir.file("info.cfg"), broken);
  engine::LogCapture cap;
  engine::testing::HeadlessTree ht;
  auto* gim = ht.root()->add_new_child<GameInfoManager>();
  // Exactly one error, and the assertion also guards the index on the next line.
  ASSERT_EQ(cap.errors().size(), 1u);
  EXPECT_NE(cap.errors()[0].find("Failed to load info config: user://info.cfg"), std::string::npos);
  EXPECT_EQ(read(f.dir.file("info.cfg.bad")), broken);
  // A fresh file of defaults; a tap on one game keeps every other game's flags.
  auto arrow = gim->get_info("g_arrow");
  arrow->favourite = true;
  // Each update must keep what is already in the file: g_arrow is stored here, g_zeta after it,
  // and the checks below find both changes together with the default of g_2048, which was not
  // touched.
  gim->update_info(*arrow);
  auto zeta = gim->get_info("g_zeta");
  zeta->show_instructions = false;
  gim->update_info(*zeta);
  engine::ConfigFile cfg;
  ASSERT_EQ(cfg.load("user://info.cfg"), engine::Error::kOk);
  EXPECT_TRUE(cfg.get_value("favourite", "g_arrow").as_bool());
  EXPECT_FALSE(cfg.get_value("show_instructions", "g_zeta").as_bool());
  EXPECT_TRUE(cfg.get_value("show_instructions", "g_2048").as_bool());

  // Damaged during the run: the next tap writes it anew from what the run knows, and keeps it.
  write(f.dir.file("info.cfg"), "garbage [");
  auto g2048 = gim->get_info("g_2048");
  g2048->favourite = true;
  // The file on disk is unreadable at this point, so the flags of g_arrow and g_zeta checked below
  // can come only from the manager's memory.
  gim->update_info(*g2048);
  ASSERT_EQ(cfg.load("user://info.cfg"), engine::Error::kOk);
  EXPECT_TRUE(cfg.get_value("favourite", "g_arrow").as_bool());
  EXPECT_TRUE(cfg.get_value("favourite", "g_2048").as_bool());
  EXPECT_FALSE(cfg.get_value("show_instructions", "g_zeta").as_bool());
  // The copy from the start of the run already holds ".bad", so this one gets the number 2 and
  // both damaged texts survive.
  EXPECT_EQ(read(f.dir.file("info.cfg.bad.2")), "garbage [");
}

}  // namespace
}  // namespace app
