// The palette model: its text form, colour indices, shades and its data-resource form.
#include "global/services/palettes/palette.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/io/file_access.h"
#include "engine/io/paths.h"
#include "engine/io/resource_loader.h"

namespace app {
namespace {

using engine::Color;
using engine::Ref;

// Compares two colours channel by channel within 1e-5, because shades computed in float need not
// match a written decimal bit for bit. EXPECT rather than ASSERT lets one call report each wrong
// channel, and the what text tells which table row failed.
void expect_color_near(const Color& got, const Color& want, const std::string& what) {
  EXPECT_NEAR(got.r, want.r, 1e-5) << what;
  EXPECT_NEAR(got.g, want.g, 1e-5) << what;
  EXPECT_NEAR(got.b, want.b, 1e-5) << what;
  EXPECT_NEAR(got.a, want.a, 1e-5) << what;
}

// Pins the key order, the two-space indent, the uppercase hex digits and the absence of a trailing
// newline, so changing a default colour or the layout breaks this test.
TEST(PaletteTest, ToJsonOfTheDefaultsIsByteExact) {
  Palette p;
  EXPECT_EQ(p.to_json(),
            "{\n"
            "  \"name\": \":NEW_PALETTE\",\n"
            "  \"color_1\": \"#E667A3\",\n"
            "  \"color_2\": \"#FDCD14\",\n"
            "  \"color_3\": \"#2CAEC0\",\n"
            "  \"color_4\": \"#186EB0\",\n"
            "  \"text_color\": \"#DFDFDF\",\n"
            "  \"icon_color\": \"#DFDFDF\",\n"
            "  \"background_color\": \"#171717\"\n"
            "}");
}

// Sends a palette through to_json and from_json. The quotes in the name show that string escaping
// survives both directions, and the 0.25 alpha of color_1 must be gone afterwards because the text
// holds only six hex digits per colour.
TEST(PaletteTest, ToJsonRoundsChannelsAndDropsAlpha) {
  Palette p;
  p.name = "Mine \"quoted\"";
  p.color_1 = Color(0.5f, 0.0f, 1.0f, 0.25f);  // 127.5 rounds up to 0x80
  Ref<Palette> parsed = Palette::from_json(p.to_json());
  ASSERT_NE(parsed, nullptr);
  const Palette& back = *parsed;
  EXPECT_EQ(back.name, p.name);
  EXPECT_EQ(back.color_1, Color::from_rgba8(0x80, 0x00, 0xff));
  // Starts at 1 because color_1 was checked above. The expected value is rebuilt from the 8-bit
  // channels, since the text form cannot hold anything finer.
  for (int i = 1; i < Palette::COLOR_COUNT; ++i)
    EXPECT_EQ(back.get_color(i),
              Color::from_rgba8(p.get_color(i).r8(), p.get_color(i).g8(), p.get_color(i).b8()))
        << i;
}

// Parsing is all or nothing: a single missing or bad entry makes from_json return null instead of
// a palette with some defaults filled in.
TEST(PaletteTest, FromJsonNeedsAnObjectWithEveryKey) {
  const std::string full = Palette().to_json();
  // The full text form with one key taken out (still valid JSON).
  auto without = [&](const std::string& key) {
    // Erasing through the parsed dictionary keeps the remaining text well formed, so a rejection
    // comes from the absent key and not from broken syntax. Erasing a key that is not there
    // changes nothing.
    engine::Dictionary d = engine::parse_json_object(full);
    d.erase(key);
    return engine::to_json_text(d, true);
  };
  struct Case {
    const char* what;
    std::string text;
  };
  // The rows go from missing keys, through text that is not an object at the top level, to objects
  // that have all eight keys but one bad value. The array row wraps a valid palette, so being
  // nested is enough to be refused.
  const Case cases[] = {
      {"no background_color", without("background_color")},
      {"no icon_color", without("icon_color")},
      {"no name", without("name")},
      {"not JSON", "name: red"},
      {"empty", ""},
      {"an array", "[" + full + "]"},
      {"a string", "\"#E667A3\""},
      {"name not a string",
       "{\"name\": 3, \"color_1\": \"#000000\", \"color_2\": \"#000000\", "
       "\"color_3\": \"#000000\", \"color_4\": \"#000000\", \"text_color\": "
       "\"#000000\", \"icon_color\": \"#000000\", \"background_color\": "
       "\"#000000\"}"},
      {"unreadable colour",
       "{\"name\": \"x\", \"color_1\": \"pink\", \"color_2\": \"#000000\", "
       "\"color_3\": \"#000000\", \"color_4\": \"#000000\", \"text_color\": "
       "\"#000000\", \"icon_color\": \"#000000\", \"background_color\": "
       "\"#000000\"}"},
  };
  for (const Case& c : cases) EXPECT_EQ(Palette::from_json(c.text), nullptr) << c.what;
  // to_json never writes a price, so this text still has all the required keys and must parse.
  EXPECT_NE(Palette::from_json(without("price")), nullptr);  // an absent extra key is fine
}

// The extra keys carry values that differ from the defaults, such as index 9 and price 5, so
// reading any of them by mistake would show in the checks below. Lowercase hex digits are accepted
// as well as uppercase.
TEST(PaletteTest, FromJsonTakesNameAndColoursAndIgnoresOtherKeys) {
  auto p = Palette::from_json(
      "{\"type\": \"Palette\", \"official\": true, \"index\": 9, \"price\": 5, "
      "\"name\": \"Sea\", \"color_1\": \"#010203\", \"color_2\": \"#aabbcc\", "
      "\"color_3\": \"#102030\", \"color_4\": \"#405060\", \"text_color\": \"#FFFFFF\", "
      "\"icon_color\": \"#eeeeee\", \"background_color\": \"#000000\"}");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->name, "Sea");
  EXPECT_EQ(p->color_1, Color::from_rgba8(1, 2, 3));
  EXPECT_EQ(p->color_2, Color::from_rgba8(0xaa, 0xbb, 0xcc));
  EXPECT_EQ(p->background_color, Color::from_rgba8(0, 0, 0));
  // The text says true, 9 and 5 here, yet the fields keep their defaults: text in this form cannot
  // make a palette official or set its price.
  EXPECT_FALSE(p->official);
  EXPECT_EQ(p->index, 0);
  EXPECT_EQ(p->price, Palette::DEFAULT_PRICE);
}

// Fixes the index order: the four numbered colours first, then text, icon and background, as 0 to
// 6.
TEST(PaletteTest, GetColorByIndexAndWhiteOutside) {
  Palette p;
  const Color fields[] = {p.color_1,    p.color_2,    p.color_3,         p.color_4,
                          p.text_color, p.icon_color, p.background_color};
  for (int i = 0; i < Palette::COLOR_COUNT; ++i) EXPECT_EQ(p.get_color(i), fields[i]) << i;
  // 7 is the first index past the end. The negative values guard against counting from the back,
  // where -1 would give the background and -7 would give color_1 instead of white.
  for (int i : {-1, 7, 100, -7}) EXPECT_EQ(p.get_color(i), engine::colors::kWhite) << i;
  EXPECT_EQ(p.get_color(Palette::TEXT_COLOR), p.text_color);
  // set_color reports by its result whether the index was valid, while get_color has only the
  // white fallback.
  EXPECT_FALSE(p.set_color(-1, Color(0, 0, 0)));
  EXPECT_TRUE(p.set_color(Palette::BACKGROUND_COLOR, Color(0, 0, 1)));
  EXPECT_EQ(p.background_color, Color(0, 0, 1));
  // colors() holds the numbered colours in order, so its positions 0 to 3 match color_1 to
  // color_4.
  auto accents = p.colors();
  EXPECT_EQ(accents[0], p.color_1);
  EXPECT_EQ(accents[3], p.color_4);
}

TEST(PaletteTest, ModulateLeansByTheMeanWithHalfCountingAsDark) {
  struct Case {
    const char* what;
    Color in;
    float factor;
    Color towards;
    Color against;
  };
  const Color light = Color::from_rgba8(0xdf, 0xdf, 0xdf);
  const Color dark = Color::from_rgba8(0x17, 0x17, 0x17);
  // The rows sit on and on both sides of the 0.5 limit. For 0.51, lightening gives 0.51 + 0.49 *
  // 0.2 = 0.608, while 0.49 is darkened to 0.49 * 0.8 = 0.392. The mixed row averages (0.25 + 0.5
  // + 0.75) / 3 = 0.5 and shows that alpha passes through unchanged.
  const Case cases[] = {
      {"grey 0.5 is dark", Color(0.5f, 0.5f, 0.5f), 0.2f, Color(0.4f, 0.4f, 0.4f),
       Color(0.6f, 0.6f, 0.6f)},
      {"mean exactly 0.5 from mixed channels", Color(0.25f, 0.5f, 0.75f, 0.3f), 0.5f,
       Color(0.125f, 0.25f, 0.375f, 0.3f), Color(0.625f, 0.75f, 0.875f, 0.3f)},
      {"just above 0.5 is light", Color(0.51f, 0.51f, 0.51f), 0.2f, Color(0.608f, 0.608f, 0.608f),
       Color(0.408f, 0.408f, 0.408f)},
      {"just below 0.5 is dark", Color(0.49f, 0.49f, 0.49f), 0.2f, Color(0.392f, 0.392f, 0.392f),
       Color(0.592f, 0.592f, 0.592f)},
      {"#dfdfdf against darkens to 80 %", light, 0.2f, light.lightened(0.2f),
       Color(light.r * 0.8f, light.g * 0.8f, light.b * 0.8f)},
      {"#171717 against lightens", dark, 0.2f, dark.darkened(0.2f), dark.lightened(0.2f)},
      {"factor 0 keeps the colour", Color(0.9f, 0.1f, 0.3f), 0.0f, Color(0.9f, 0.1f, 0.3f),
       Color(0.9f, 0.1f, 0.3f)},
  };
  for (const Case& c : cases) {
    expect_color_near(Palette::modulate_towards(c.in, c.factor), c.towards,
                      std::string(c.what) + " towards");
    expect_color_near(Palette::modulate_against(c.in, c.factor), c.against,
                      std::string(c.what) + " against");
  }
  // The default factor is 0.2.
  expect_color_near(Palette::modulate_against(light), light.darkened(0.2f), "default factor");
}

// readable_against returns its input when the contrast is already at least 4.5, otherwise a shade
// that reaches it. An optional third argument sets another target, and when no shade can meet it
// the result falls back to black or white.
TEST(PaletteTest, ReadableAgainstKeepsAReadableColourElsePushesItAway) {
  const Color white = engine::colors::kWhite, black = engine::colors::kBlack;
  // The ratio puts the lighter luminance on top whatever the argument order: (1 + 0.05) / (0 +
  // 0.05) = 21 for black and white, and 1 for two equal colours.
  EXPECT_NEAR(Palette::contrast_ratio(black, white), 21.0, 1e-6);
  EXPECT_NEAR(Palette::contrast_ratio(white, black), 21.0, 1e-6);
  EXPECT_NEAR(Palette::contrast_ratio(Color(0.3f, 0.6f, 0.2f), Color(0.3f, 0.6f, 0.2f)), 1.0, 1e-9);
  struct Case {
    const char* what;
    Color color, against;
  } cases[] = {
      {"already readable", Color::from_rgba8(0xdf, 0xdf, 0xdf),
       Color::from_rgba8(0x17, 0x17, 0x17)},
      {"dark blue on near black is lightened", Color::from_rgba8(0x18, 0x6e, 0xb0),
       Color::from_rgba8(0x17, 0x17, 0x17)},
      {"light grey on cyan goes dark", Color::from_rgba8(0xdf, 0xdf, 0xdf),
       Color::from_rgba8(0x2c, 0xae, 0xc0)},
      {"yellow on cream is darkened", Color::from_rgba8(0xed, 0xae, 0x49),
       Color::from_rgba8(0xf4, 0xf1, 0xea)},
      {"the colour itself", Color(0.5f, 0.5f, 0.5f), Color(0.5f, 0.5f, 0.5f)},
  };
  // The ratio is measured again on the result, so the rows do not fix which shade is chosen, only
  // that it can be read.
  for (const Case& c : cases) {
    const Color out = Palette::readable_against(c.color, c.against);
    EXPECT_GE(Palette::contrast_ratio(out, c.against), 4.5) << c.what;
    // A colour that passes already must come back exactly equal, not merely close, so readable
    // palettes are not altered.
    if (Palette::contrast_ratio(c.color, c.against) >= 4.5) {
      EXPECT_EQ(out, c.color) << c.what;
    }
  }
  // No shade of anything reaches 21:1 on mid grey: the better of black and white.
  EXPECT_EQ(Palette::readable_against(Color(0.5f, 0.5f, 0.5f), Color(0.5f, 0.5f, 0.5f), 21), black);
}

// Sets the bookkeeping fields to values other than their defaults to tell the two copies apart:
// clone resets them, duplicate carries them over.
TEST(PaletteTest, CloneKeepsOnlyNameAndColours) {
  Palette p;
  p.name = ":PALETTE_X";
  p.index = 4;
  p.official = true;
  p.community = true;
  p.price = 7;
  p.unlocked = true;
  p.name_en = "X";
  p.color_3 = Color(0.1f, 0.2f, 0.3f);
  auto c = p.clone();
  EXPECT_EQ(c->name, p.name);
  // Exact equality rules out a copy made through the text form: 0.1 in color_3 would become
  // 26/255, about 0.102, after rounding to 8 bits.
  for (int i = 0; i < Palette::COLOR_COUNT; ++i) EXPECT_EQ(c->get_color(i), p.get_color(i));
  EXPECT_EQ(c->index, 0);
  EXPECT_FALSE(c->official);
  EXPECT_FALSE(c->community);
  EXPECT_EQ(c->price, Palette::DEFAULT_PRICE);
  EXPECT_FALSE(c->unlocked);
  EXPECT_EQ(c->name_en, "");
  // duplicate keeps even unlocked, which the data file leaves out.
  auto d = p.duplicate();
  EXPECT_EQ(d->index, 4);
  EXPECT_TRUE(d->official && d->community && d->unlocked);
  EXPECT_EQ(d->name_en, "X");
}

class PaletteFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the six X characters in place, so it needs a writable buffer, and
    // afterwards tmpl holds the real path.
    std::string tmpl = (std::filesystem::temp_directory_path() / "palette_XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    _dir = tmpl;
    engine::set_user_dir(_dir);
    // Runs before each test, so registering the type must tolerate being repeated within one
    // process.
    Palette::register_type();
  }
  // Also runs when SetUp stops early; _dir is then empty and remove_all deletes nothing. The
  // error_code overload keeps a failed clean-up from throwing.
  void TearDown() override {
    engine::set_user_dir("");
    std::error_code ec;
    std::filesystem::remove_all(_dir, ec);
  }
  std::string _dir;
};

// Unlike to_json, the data file keeps alpha and the bookkeeping fields. unlocked is the exception:
// it is set to true here, must be absent from the text, and comes back false.
TEST_F(PaletteFileTest, DataFileRoundTripsEveryStoredField) {
  auto p = engine::make_ref<Palette>();
  p->name = "Mine";
  p->index = 3;
  p->color_2 = Color::from_rgba8(1, 2, 3, 128);  // a translucent colour survives the file
  p->community = true;
  p->price = 250;
  p->name_zh_hk = "我的";
  p->unlocked = true;
  ASSERT_EQ(engine::ResourceLoader::save(p, "user://p.json"), engine::Error::kOk);
  std::string text = *engine::read_file("user://p.json");
  EXPECT_EQ(text.find("unlocked"), std::string::npos);
  // rfind with position 0 matches only at the start of the text, so this checks that type comes
  // first and name second.
  EXPECT_EQ(text.rfind("{\n  \"type\": \"Palette\",\n  \"name\": \"Mine\"", 0), 0u) << text;
  auto back = engine::ResourceLoader::load_as<Palette>("user://p.json");
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->name, "Mine");
  EXPECT_EQ(back->index, 3);
  EXPECT_EQ(back->color_2, Color::from_rgba8(1, 2, 3, 128));
  EXPECT_EQ(back->color_1, p->color_1);
  EXPECT_TRUE(back->community);
  EXPECT_FALSE(back->official);
  EXPECT_EQ(back->price, 250);
  EXPECT_EQ(back->name_zh_hk, "我的");
  EXPECT_FALSE(back->unlocked);
}

TEST_F(PaletteFileTest, FieldsOfTheWrongKindKeepTheirDefaultsAndAreLogged) {
  ASSERT_EQ(engine::write_file_atomic("user://bad.json",
                                      "{\"type\": \"Palette\", \"name\": 5, \"index\": -2, "
                                      "\"color_1\": \"nope\", \"color_2\": \"#000000\", "
                                      "\"official\": \"yes\", \"price\": 1.5, \"extra\": 1}"),
            engine::Error::kOk);
  // Created before the load so that the messages logged during it are captured.
  engine::LogCapture log;
  auto p = engine::ResourceLoader::load_as<Palette>("user://bad.json");
  ASSERT_NE(p, nullptr);
  Palette defaults;
  EXPECT_EQ(p->name, defaults.name);
  EXPECT_EQ(p->index, 0);
  EXPECT_EQ(p->color_1, defaults.color_1);
  EXPECT_EQ(p->color_2, Color(0, 0, 0));
  EXPECT_FALSE(p->official);
  EXPECT_EQ(p->price, Palette::DEFAULT_PRICE);
  // The search includes the quotation marks, so a message must name the key itself and not just
  // contain the word.
  for (const char* key : {"\"name\"", "\"index\"", "\"color_1\"", "\"official\"", "\"price\""})
    EXPECT_TRUE(log.contains(key)) << key;
  // An unknown key is ignored silently, in contrast to a known key with a bad value.
  EXPECT_FALSE(log.contains("extra"));
}

}  // namespace
}  // namespace app
