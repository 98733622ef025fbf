// The column's arithmetic, switcher colours, the camera, the reward, the level reader with its
// refusals, and the shipped levels: each reads, and each obstacle offers all four colours.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "game/g_color_switch/cs_level_data.h"
#include "game/g_color_switch/cs_level_generator.h"
#include "game/g_color_switch/cs_rules.h"
#include "support/temp_user_dir.h"

namespace app {
namespace {

// A text that does not parse is replaced by a null Variant, so a mistyped test text is not
// reported here but goes on to the reader as whatever dictionary that gives.
engine::Dictionary parse(const std::string& text) {
  return engine::parse_json(text).value_or(engine::Variant()).as_dictionary();
}

// Up is negative y and level_y is the level's centre. With the switcher at -360 the centre lies at
// -360 - 360 - 200 = -920, and the next origin at -920 - 200 - 360 = -1480.
TEST(CsRulesTest, PairsStackSeparationApartUpwards) {
  // A level 400 high above a switcher at -360: its lower edge 360 above the switcher, the next
  // switcher 360 above its upper edge.
  const cs_rules::PairLayout p = cs_rules::layout_pair(-360, 400);
  EXPECT_EQ(p.switcher_y, -360);
  EXPECT_EQ(p.level_y + 200, p.switcher_y - 360);
  EXPECT_EQ(p.next_origin, p.level_y - 200 - 360);
}

TEST(CsRulesTest, DrawnColoursDifferFromTheLastAndCoverAllFour) {
  engine::Random random(42);
  // The first draw may not be 0, but 0 has to turn up later for the set to reach four colours. The
  // fixed seed keeps the run repeatable.
  int last = 0;
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    const int c = cs_rules::draw_color(random, last);
    ASSERT_NE(c, last);
    ASSERT_GE(c, 0);
    ASSERT_LT(c, 4);
    seen.insert(c);
    last = c;
  }
  EXPECT_EQ(seen.size(), 4u);
}

// The arguments are the camera, the highest point so far and the ball, and smaller y is higher. An
// empty result means that the camera stays put, so the value may be read only when the ball is
// above the highest point.
TEST(CsRulesTest, TheCameraClosesOneHundredthAndNeverSinks) {
  // Ball above the highest point: 0.01 of the way up.
  EXPECT_FLOAT_EQ(*cs_rules::camera_step(0, 0, -100), -1);
  // Ball below the highest point, or level with it: the camera stays.
  EXPECT_FALSE(cs_rules::camera_step(-50, -50, 100));
  EXPECT_FALSE(cs_rules::camera_step(-50, -50, -50));
  // Never down, even when the height recorded lies above the camera.
  EXPECT_FLOAT_EQ(*cs_rules::camera_step(-100, 0, -10), -100);
  // The first argument is the ball; it has fallen out once its y is greater than the limit's.
  EXPECT_TRUE(cs_rules::fell_out(10, 0));
  EXPECT_FALSE(cs_rules::fell_out(-10, 0));
}

// Cards count whole hundreds, so 99 points give none and 250 give two. A negative score pays
// nothing rather than taking coins away.
TEST(CsRulesTest, RewardIsThreeCoinsAPointAndACardPerHundred) {
  const struct {
    int64_t score, coin, tcg;
  } cases[] = {{0, 0, 0}, {57, 171, 0}, {99, 297, 0}, {100, 300, 1}, {250, 750, 2}, {-3, 0, 0}};
  for (const auto& c : cases) {
    const cs_rules::Reward r = cs_rules::reward_for(c.score);
    EXPECT_EQ(r.coin, c.coin) << c.score;
    EXPECT_EQ(r.tcg, c.tcg) << c.score;
  }
}

TEST(CsRulesTest, OneTapLiftsTheBallAboutItsJumpHeight) {
  const double g = cs_rules::GRAVITY_SCALE * engine::PhysicsWorld::kGravity;
  // Impulse over mass is the take-off speed, and v * v / (2 * g) is the height at which gravity
  // has used it up. A change to the gravity scale, the impulse or the ball's mass therefore moves
  // the jump height away from 150.
  const double v = cs_rules::IMPULSE / cs_rules::ball_mass();
  EXPECT_NEAR(v * v / (2 * g), 150, 0.5);
}

// One level holds every node kind and shape, nested as deep as a sensor on a path's follower, so
// the checks below also cover how children are read. The speed curve is given out of order on
// purpose to test the sorting.
TEST(CsLevelDataTest, EveryKindOfNodeReads) {
  const auto level = CsLevelData::read(parse(R"({"type": "CsLevel", "height": 400, "children": [
    {"spinner": {"speed": -2, "position": [10, 20], "children": [
      {"sensor": {"color": 3, "arc": {"radius": 100, "thickness": 20, "from_deg": 0, "to_deg": 90}}},
      {"sensor": {"color": 1, "rotation": 90, "rect": {"size": [50, 10]}}}]}},
    {"path": {"loop": false, "speed_multiplier": 2,
      "curve": {"points": [{"position": [0, 0]}, {"position": [300, 0]}]},
      "speed_curve": [[1, 0.5], [0, 0.25]],
      "followers": [{"ratio": 0.5, "children": [
        {"sensor": {"color": 2, "polygon": {"points": [[0, 0], [20, 0], [0, 20]]}}}]}]}},
    {"switcher": {"position": [0, -50]}}]})"),
                                       "ok.json");
  ASSERT_TRUE(level);
  EXPECT_EQ(level->height, 400);
  ASSERT_EQ(level->children.size(), 3u);
  const CsNodeData& spinner = level->children[0];
  EXPECT_EQ(spinner.kind, CsNodeData::Kind::SPINNER);
  EXPECT_EQ(spinner.speed, -2);
  EXPECT_EQ(spinner.position, engine::Vector2(10, 20));
  // A quarter arc: outer and inner edges of 7 points each, of 19 when drawn in 5-degree steps.
  EXPECT_EQ(spinner.children[0].shape.points.size(), 14u);
  // A 90-degree arc in 5-degree steps has 90 / 5 + 1 = 19 points on an edge and 38 on both. The
  // stored shape has 7 on an edge, which is a step of 15 degrees.
  EXPECT_EQ(spinner.children[0].shape.outline(5).size(), 38u);
  // The outline runs along the outer edge and comes back along the inner one, so it starts at
  // radius 100 and ends at 100 - 20 = 80, both at angle 0.
  EXPECT_NEAR(spinner.children[0].shape.points.front().x, 100, 1e-3);
  EXPECT_NEAR(spinner.children[0].shape.points.back().x, 80, 1e-3);
  EXPECT_EQ(spinner.children[1].shape.points.size(), 4u);
  EXPECT_EQ(spinner.children[1].rotation_deg, 90);
  const CsNodeData& path = level->children[1];
  EXPECT_FALSE(path.loop);
  EXPECT_EQ(path.speed_multiplier, 2);
  // Sorted by ratio.
  EXPECT_EQ(path.speed_curve.front(), engine::Vector2(0, 0.25f));
  ASSERT_EQ(path.followers.size(), 1u);
  EXPECT_EQ(path.followers[0].ratio, 0.5f);
  EXPECT_EQ(level->children[2].kind, CsNodeData::Kind::SWITCHER);
  // Colours are gathered in reading order through spinners and followers: 3 and 1 from the
  // spinner, then 2 from the path. The switcher adds none.
  EXPECT_EQ(level->sensor_colors(), (std::vector<int>{3, 1, 2}));
}

TEST(CsLevelDataTest, BrokenLevelsAreRefusedWithOneError) {
  // Wraps a node in a level whose type and height are good, so a refusal comes from the node.
  auto with = [](const std::string& child) {
    return R"({"type": "CsLevel", "height": 300, "children": [)" + child + "]}";
  };
  // A good curve shared by the path cases, so that they fail on the part they leave out or get
  // wrong.
  const std::string curve = R"("curve": {"points": [{"position": [0, 0]}, {"position": [9, 0]}]})";
  const std::string deep = [] {
    std::string s = R"({"sensor": {"color": 0, "rect": {"size": [1, 1]}}})";
    // Each pass puts one more spinner around the text, which leaves the sensor inside eight of
    // them.
    for (int i = 0; i < 8; ++i) s = R"({"spinner": {"children": [)" + s + "]}}";
    return s;
  }();
  const std::pair<const char*, std::string> cases[] = {
      {"not a level", R"({"type": "ZumaMap", "height": 300})"},
      {"no height", R"({"type": "CsLevel", "children": []})"},
      {"height too small", R"({"type": "CsLevel", "height": 2})"},
      {"children not a list", R"({"type": "CsLevel", "height": 300, "children": 5})"},
      {"unknown node", with(R"({"wall": {}})")},
      {"colour 4", with(R"({"sensor": {"color": 4, "rect": {"size": [1, 1]}}})")},
      {"colour -1", with(R"({"sensor": {"color": -1, "rect": {"size": [1, 1]}}})")},
      {"colour a decimal", with(R"({"sensor": {"color": 1.5, "rect": {"size": [1, 1]}}})")},
      {"no shape", with(R"({"sensor": {"color": 0}})")},
      {"flat rect", with(R"({"sensor": {"color": 0, "rect": {"size": [0, 1]}}})")},
      {"arc thicker than wide",
       with(
           R"({"sensor": {"color": 0, "arc": {"radius": 5, "thickness": 9, "from_deg": 0, "to_deg": 9}}})")},
      {"arc backwards",
       with(
           R"({"sensor": {"color": 0, "arc": {"radius": 9, "thickness": 2, "from_deg": 9, "to_deg": 0}}})")},
      {"polygon of two",
       with(R"({"sensor": {"color": 0, "polygon": {"points": [[0, 0], [1, 1]]}}})")},
      {"position far away",
       with(R"({"sensor": {"color": 0, "position": [1e9, 0], "rect": {"size": [1, 1]}}})")},
      {"spinner speed a word", with(R"({"spinner": {"speed": "fast"}})")},
      {"too deep", with(deep)},
      {"path without curve", with(R"({"path": {"speed_curve": [[0, 1]], "followers": [{}]}})")},
      {"path without speed curve", with(R"({"path": {)" + curve + R"(, "followers": [{}]}})")},
      {"path without followers", with(R"({"path": {)" + curve + R"(, "speed_curve": [[0, 1]]}})")},
      {"speed ratio beyond 1",
       with(R"({"path": {)" + curve + R"(, "speed_curve": [[2, 1]], "followers": [{}]}})")},
      {"follower ratio beyond 1",
       with(R"({"path": {)" + curve +
            R"(, "speed_curve": [[0, 1]], "followers": [{"ratio": 3}]}})")},
      {"loop a number", with(R"({"path": {)" + curve +
                             R"(, "loop": 1, "speed_curve": [[0, 1]], "followers": [{}]}})")},
  };
  for (const auto& [what, text] : cases) {
    engine::LogCapture cap;
    EXPECT_FALSE(CsLevelData::read(parse(text), "bad.json")) << what;
    // A fault deep in the tree must be reported once, not again by each node around it. The
    // assertion also guards the errors()[0] below.
    ASSERT_EQ(cap.errors().size(), 1u) << what;
    EXPECT_NE(cap.errors()[0].find("bad.json"), std::string::npos) << what;
  }
}

TEST(CsLevelGeneratorTest, UnreadableFilesAreSkippedAndAnEmptyListPlacesNothing) {
  testsupport::TempUserDir dir;
  const std::pair<const char*, const char*> files[] = {
      {"a.json", R"({"type": "CsLevel", "height": 100, "children": []})"},
      {"b.json", "{ not json"},
      {"c.json", R"({"type": "CsLevel", "height": 100, "children": [{"sensor": {"color": 7}}]})"},
      {"d.txt", "ignored"},
      {"e.json", R"({"type": "CsLevel", "height": 200})"}};
  // The stream is a temporary that closes at the end of each statement, so the files are complete
  // before load_levels reads them.
  for (const auto& [name, text] : files) std::ofstream(dir.file(name)) << text;
  {
    engine::LogCapture cap;
    const std::vector<CsLevelData> levels = CsLevelGenerator::load_levels(dir.path());
    // Only a.json and e.json load; a level may leave out its children. The errors are for b.json
    // and c.json, while d.txt is passed over silently.
    ASSERT_EQ(levels.size(), 2u);
    // The levels must come in file name order, although a directory listing promises none.
    EXPECT_EQ(levels[1].height, 200);
    EXPECT_EQ(cap.errors().size(), 2u);
  }
  CsLevelGenerator column;
  // The first capture ended with its block, so this one counts only what set_levels logs.
  engine::LogCapture cap;
  column.set_levels({});
  EXPECT_EQ(cap.errors().size(), 1u);
  // With no levels to choose from, reset must leave the column empty and still return.
  column.reset();
  EXPECT_TRUE(column.children().empty());
  EXPECT_TRUE(column.get_live_levels().empty());
  EXPECT_EQ(column.get_next_level(), nullptr);
}

TEST(CsLevelDataTest, ShippedLevelsReadAndEachObstacleOffersAllFourColours) {
  engine::LogCapture cap;
  const std::vector<CsLevelData> levels =
      CsLevelGenerator::load_levels(CsLevelGenerator::LEVEL_DIR);
  EXPECT_TRUE(cap.errors().empty());
  ASSERT_GE(levels.size(), 5u);
  int with_switchers = 0;
  for (size_t i = 0; i < levels.size(); ++i) {
    bool inner = false;
    for (const CsNodeData& n : levels[i].children) {
      if (n.kind == CsNodeData::Kind::SWITCHER) {
        inner = true;
        continue;
      }
      // A level holding just this node makes sensor_colors report on one obstacle; asked of the
      // whole level, one obstacle could hide a colour missing from another.
      CsLevelData one;
      one.children = {n};
      const std::vector<int> colors = one.sensor_colors();
      EXPECT_EQ(std::set<int>(colors.begin(), colors.end()), (std::set<int>{0, 1, 2, 3}))
          << "level " << i;
      // A sensor placed directly in the level has no spinner or path to move it.
      EXPECT_NE(n.kind, CsNodeData::Kind::SENSOR) << "a still piece in level " << i;
    }
    with_switchers += inner;
    // Built without a scene, as the column builds it.
    const auto built = CsLevel::build(levels[i], nullptr);
    EXPECT_EQ(built->get_notifier()->get_rect().size.y, levels[i].height) << "level " << i;
    EXPECT_EQ(built->get_sensors().size(), levels[i].sensor_colors().size()) << "level " << i;
    // Comparing with inner as a number also holds a shipped level to at most one switcher of its
    // own.
    EXPECT_EQ(int(built->get_switchers().size()), int(inner)) << "level " << i;
  }
  EXPECT_GE(with_switchers, 2);
}

}  // namespace
}  // namespace app
