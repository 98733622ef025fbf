/*
 * Checks the shared value objects for difficulty, mode and tags, then how a GameInfo is built from
 * a dictionary. Numbers read from saves are turned into one of a fixed set of instances, with a
 * fallback for unknown numbers, so code may compare references instead of values.
 */
#include <gtest/gtest.h>

#include "game/game_info.h"
#include "game/mode.h"
#include "game/tag.h"

namespace app {
namespace {

TEST(GameValuesTest, FromValueHandsOutOnlySharedInstances) {
  struct DCase {
    long long v;
    const engine::Ref<Difficulty>* want;
  } d[] = {{0, &Difficulty::EASY},
           {1, &Difficulty::MODERATE},
           {2, &Difficulty::HARD},
           {7, &Difficulty::MODERATE},
           {-1, &Difficulty::MODERATE}};
  // Unknown numbers on either side of the range, such as 7 and -1, give MODERATE; for modes, 9
  // gives NORMAL.
  for (auto& c : d) EXPECT_EQ(Difficulty::from_value(c.v), *c.want) << c.v;
  struct MCase {
    long long v;
    const engine::Ref<Mode>* want;
  } m[] = {{0, &Mode::NORMAL}, {1, &Mode::ENDLESS}, {2, &Mode::CHALLENGE},
           {3, &Mode::PVP},    {4, &Mode::PVE},     {9, &Mode::NORMAL}};
  for (auto& c : m) EXPECT_EQ(Mode::from_value(c.v), *c.want) << c.v;
  // A difficulty restored from a saved number is the slider's very instance.
  EXPECT_EQ(Difficulty::from_value(Difficulty::HARD->value).get(), Difficulty::HARD.get());
  EXPECT_EQ(Difficulty::EASY->name, ":EASY");
}

TEST(GameValuesTest, TagsInFilterOrderAndAllCoversEveryBit) {
  uint32_t bits = 0;
  uint32_t prev = 0;
  for (auto& t : Tag::tags()) {
    // Starting from 0 and rising strictly, the values can be neither zero nor repeated.
    EXPECT_GT(t->value, prev);
    prev = t->value;
    bits |= t->value;
  }
  EXPECT_EQ(Tag::tags().size(), 9u);
  // Nine tags with one bit each add up to 1 + 2 + ... + 256 = 511.
  EXPECT_EQ(bits, 511u);
  EXPECT_EQ(Tag::ALL->value & bits, bits);
  // All 32 bits are set, so ALL would also match a tag added later.
  EXPECT_EQ(Tag::ALL->value, 4294967295u);
}

TEST(GameInfoTest, NameComesFromTheFileAndLayersFollowTheirOrder) {
  engine::Dictionary d{{"title", ":SNAKE"},
                       {"thumbnail_layer_order", engine::Array{7, 1, 2}},
                       {"thumbnail_layer_1", "res://one.svg"},
                       {"thumbnail_layer_2", "res://two.svg"},
                       {"thumbnail_layer_4", "res://four.svg"},
                       {"thumbnail_icon_layer", "res://icon.svg"},
                       {"thumbnail_background_layer", "res://bg.svg"},
                       {"tags", "oops"}};
  auto info = GameInfo::from_data(d, "res://game/g_snake/g_snake.json");
  EXPECT_EQ(info->get_name(), "g_snake");
  EXPECT_EQ(info->tags, 0u);  // wrong kind: default kept
  std::vector<int> order;
  for (auto& [layer, path] : info->get_thumbnail_layers()) order.push_back(layer);
  // The listed 7, 1, 2 come first and the unlisted 4 and 6 follow; 3 and 5 have no picture and are
  // left out. The icon and background keys supply 6 and 7 between them.
  EXPECT_EQ(order, (std::vector<int>{7, 1, 2, 4, 6}));
}

}  // namespace
}  // namespace app
