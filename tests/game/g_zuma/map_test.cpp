/*
 * Checks how ZumaMap::from_data turns parsed JSON into a map. The fixture map must give known
 * values and log nothing, while each broken variant must give no map and exactly one logged error.
 * Text goes through parse first, and a LogCapture is alive around the reads whose errors are
 * counted.
 */
#include "game/g_zuma/g_zuma_map.h"

#include <gtest/gtest.h>

#include "engine/core/json.h"
#include "engine/core/log.h"
#include "support/save_game_fixture.h"

namespace app {
namespace {

// Text that is not valid JSON becomes an empty Variant instead of failing here, so a typo in a
// case below would still reach from_data and could be refused for the wrong reason.
engine::Dictionary parse(const std::string& text) {
  return engine::parse_json(text).value_or(engine::Variant()).as_dictionary();
}

TEST(ZumaMapTest, TheFixtureMapReads) {
  const engine::Dictionary d = parse(testsupport::fixture_file("g_zuma/map.json"));
  engine::LogCapture cap;
  auto map = ZumaMap::from_data(d, "map.json");
  ASSERT_TRUE(map);
  EXPECT_TRUE(cap.errors().empty());
  EXPECT_EQ(map->id, 7);
  EXPECT_EQ(map->starting_balls, 12);
  EXPECT_EQ(map->shooter_position, engine::Vector2(0, 300));
  ASSERT_EQ(map->curve->get_point_count(), 6);
  EXPECT_EQ(map->curve->get_point_out(1), engine::Vector2(0, 200));
  // A lower bound only, because the baked length is measured along sampled points and shifts
  // slightly with the bake interval.
  EXPECT_GT(map->curve->get_baked_length(), 2500);
  EXPECT_EQ(map->curve->sample_baked(0), engine::Vector2(-300, -560));
}

TEST(ZumaMapTest, BrokenMapsAreRefusedWithOneError) {
  const char* points = R"("points": [{"position": [0, 0]}, {"position": [100, 0]}])";
  // Joins the top-level fields and the curve's fields into one map, so a case can break one half
  // and keep the other valid.
  auto with = [&](const std::string& fields, const std::string& curve) {
    return "{\"type\": \"ZumaMap\", " + fields + ", \"curve\": {" + curve + "}}";
  };
  const std::string good = R"("id": 1, "starting_balls": 3, "shooter_position": [0, 0])";
  // Each case departs from a readable map in one respect; "too long", for instance, sets two
  // otherwise valid points 180000 apart.
  const std::pair<const char*, std::string> cases[] = {
      {"no id", with(R"("starting_balls": 3, "shooter_position": [0, 0])", points)},
      {"id a decimal",
       with(R"("id": 1.5, "starting_balls": 3, "shooter_position": [0, 0])", points)},
      {"negative balls",
       with(R"("id": 1, "starting_balls": -1, "shooter_position": [0, 0])", points)},
      {"shooter not a point",
       with(R"("id": 1, "starting_balls": 3, "shooter_position": [0])", points)},
      {"one point", with(good, R"("points": [{"position": [0, 0]}])")},
      {"no points", with(good, R"("bake_interval": 5)")},
      {"zero interval", with(good, std::string(R"("bake_interval": 0, )") + points)},
      {"tiny interval", with(good, std::string(R"("bake_interval": 0.01, )") + points)},
      {"handle far off", with(good, R"("points": [{"position": [0, 0], "out": [1e30, 0]},
                                                  {"position": [1, 0]}])")},
      {"bad handle", with(good, R"("points": [{"position": [0, 0], "in": "x"},
                                              {"position": [1, 0]}])")},
      {"too long", with(good, R"("points": [{"position": [-90000, 0]},
                                            {"position": [90000, 0]}])")},
      {"point not an object", with(good, R"("points": [3, {"position": [1, 0]}])")},
  };
  for (const auto& [name, text] : cases) {
    SCOPED_TRACE(name);
    engine::LogCapture cap;
    EXPECT_FALSE(ZumaMap::from_data(parse(text), "bad.json"));
    EXPECT_EQ(cap.errors().size(), 1u);
  }
  // The control: the unbroken halves together do read, so the refusals above come from what each
  // case changed.
  EXPECT_TRUE(ZumaMap::from_data(parse(with(good, points)), "good.json"));
}

}  // namespace
}  // namespace app
