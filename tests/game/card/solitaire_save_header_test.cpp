/*
 * Reads solitaire save headers from real files in a temporary user directory and compares the
 * result and the written text. Good headers must survive the round trip exactly; damaged ones must
 * yield an error and a default header.
 */
#include "game/card/solitaire_save_header.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/io/file_access.h"
#include "support/save_game_fixture.h"
#include "support/temp_user_dir.h"

namespace app {
namespace {

// ok starts false, so a file that failed to open counts as a failed read.
struct Read {
  SolitaireSaveHeader header;
  bool ok = false;
  std::string error;
};

Read read_text(const std::string& text) {
  testsupport::TempUserDir dir;
  // The unnamed stream closes at the end of this statement, so the text is on disk before the file
  // is opened.
  std::ofstream(dir.file("header.sav"), std::ios::binary) << text;
  auto file = engine::FileAccess::open("user://header.sav", engine::FileAccess::Mode::kRead);
  EXPECT_TRUE(file);
  if (!file) return {};
  SaveReader reader(*file);
  Read r;
  r.header = SolitaireSaveHeader::read(reader);
  r.ok = reader.ok();
  r.error = reader.error();
  return r;
}

TEST(SolitaireSaveHeaderTest, GoodFilesReadAndWriteBack) {
  const Read good = read_text(testsupport::fixture_file("solitaire/good.sav"));
  ASSERT_TRUE(good.ok) << good.error;
  EXPECT_EQ(good.header, (SolitaireSaveHeader{1, 450, 123.5}));
  EXPECT_EQ(good.header.to_text(), testsupport::fixture_file("solitaire/good.sav"));
  // Any integer is a difficulty (it reads as moderate later); the score may be negative.
  const Read other = read_text(testsupport::fixture_file("solitaire/other_difficulty.sav"));
  ASSERT_TRUE(other.ok) << other.error;
  EXPECT_EQ(other.header, (SolitaireSaveHeader{7, -12, 0}));
  // Times that are not short decimals come back exactly.
  const SolitaireSaveHeader odd{2, -1000000000, 1.0 / 3.0};
  const Read back = read_text(odd.to_text());
  ASSERT_TRUE(back.ok) << back.error;
  EXPECT_EQ(back.header, odd);
}

TEST(SolitaireSaveHeaderTest, DamagedHeadersAreRejected) {
  for (const char* name :
       {"nan_time.sav", "inf_time.sav", "huge_time.sav", "huge_score.sav", "score_out_of_range.sav",
        "empty_line.sav", "missing_line.sav", "negative_time.sav"}) {
    SCOPED_TRACE(name);
    const std::string text = testsupport::fixture_file(std::string("solitaire/") + name);
    // A missing fixture would read as empty text, which is rejected too, and the test would pass
    // for the wrong reason.
    ASSERT_FALSE(text.empty());
    const Read r = read_text(text);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.empty());
    // No half-read values may remain.
    EXPECT_EQ(r.header, SolitaireSaveHeader{});
  }
  EXPECT_FALSE(read_text("").ok);
  // The explicit length keeps the zero bytes after the 3, where the string would otherwise end.
  EXPECT_FALSE(read_text(std::string("1\n2\n3\0", 7)).ok);
}

}  // namespace
}  // namespace app
