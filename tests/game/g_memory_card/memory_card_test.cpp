// Memory Card: the faces, the grids, the shuffle, the final score and the reward, the faces
// drawn in colour, and the game's turns on a grid (what a press does in each state, the score,
// the end and its record).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "engine/io/file_writer.h"
#include "engine/render/font.h"
#include "engine/render/render_device.h"
#include "engine/render/text_layout.h"
#include "engine/testing/headless_tree.h"
#include "engine/ui/grid_container.h"
#include "game/g_memory_card/g_memory_card.h"
#include "game/g_memory_card/memory_card_rules.h"
#include "global/services/record_manager.h"
#include "support/temp_user_dir.h"

namespace app {
namespace {

using engine::Dictionary;
using State = Game::State;
using Sub = GMemoryCard::SubState;
namespace mc = memory_card;

TEST(MemoryCardRulesTest, TheTablesOfEachDifficulty) {
  struct Case {
    int level, grid, font;
    double max, min, mult;
    int64_t full;
  } cases[] = {{0, 6, 80, 300, 60, 1.0, 1800},
               {1, 8, 64, 600, 120, 1.5, 4800},
               {2, 10, 48, 900, 180, 2.0, 10000}};
  for (const Case& c : cases) {
    EXPECT_EQ(mc::grid_size(c.level), c.grid);
    EXPECT_EQ(mc::font_size(c.level), c.font);
    EXPECT_DOUBLE_EQ(mc::max_time(c.level), c.max);
    EXPECT_DOUBLE_EQ(mc::min_time(c.level), c.min);
    EXPECT_DOUBLE_EQ(mc::diff_multiplier(c.level), c.mult);
    const int pairs = c.grid * c.grid / 2;
    // Within MIN_TIME the full score; at or past MAX_TIME nothing.
    EXPECT_EQ(mc::final_score(pairs, c.level, 1.0), c.full);
    EXPECT_EQ(mc::final_score(pairs, c.level, c.min), c.full);
    EXPECT_EQ(mc::final_score(pairs, c.level, c.max), 0);
    EXPECT_EQ(mc::final_score(pairs, c.level, c.max + 50), 0);
  }
  EXPECT_EQ(mc::final_score(18, 0, 180.0), 900);
}

TEST(MemoryCardRulesTest, ThePoolAndTheFacesOfPairNumbers) {
  EXPECT_EQ(mc::EMOJI_POOL.size(), 50u);
  std::vector<std::string_view> sorted(mc::EMOJI_POOL.begin(), mc::EMOJI_POOL.end());
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
  int selectors = 0;
  for (std::string_view e : mc::EMOJI_POOL) selectors += e.ends_with("\uFE0F");
  EXPECT_EQ(selectors, 3);
  EXPECT_EQ(mc::EMOJI_POOL[22], "☀\uFE0F");
  EXPECT_EQ(mc::EMOJI_POOL[27], "❄\uFE0F");
  EXPECT_EQ(mc::EMOJI_POOL[39], "🕹\uFE0F");
  EXPECT_EQ(mc::emoji_for(0), "🍎");
  EXPECT_EQ(mc::emoji_for(49), "🦊");
  EXPECT_EQ(mc::emoji_for(50), "🍎");
  EXPECT_EQ(mc::emoji_for(53), mc::EMOJI_POOL[3]);
}

TEST(MemoryCardRulesTest, EveryPairNumberAppearsTwice) {
  for (int n : {6, 8, 10}) {
    for (uint64_t seed = 1; seed <= 50; ++seed) {
      engine::Random random(seed);
      const std::vector<int> pairs = mc::shuffled_pairs(n, random);
      ASSERT_EQ(pairs.size(), size_t(n * n));
      std::map<int, int> count;
      for (int p : pairs) ++count[p];
      ASSERT_EQ(count.size(), size_t(n * n / 2));
      for (const auto& [p, k] : count) ASSERT_EQ(k, 2) << p;
      EXPECT_EQ(count.rbegin()->first, n * n / 2 - 1);
    }
  }
}

TEST(MemoryCardRulesTest, TheRunningScoreAndTheReward) {
  EXPECT_EQ(mc::after_attempt(0, false), 0);
  EXPECT_EQ(mc::after_attempt(5, false), 4);
  EXPECT_EQ(mc::after_attempt(0, true), 100);
  EXPECT_EQ(mc::after_attempt(100, true), 199);
  struct Case {
    int64_t score;
    int level;
    int64_t coins, pulls;
  } cases[] = {{0, 0, 0, 0},     {0, 2, 0, 1},       {1799, 0, 17, 0},
               {4800, 1, 48, 0}, {10000, 2, 100, 1}, {25000, 2, 100, 1}};
  for (const Case& c : cases) {
    const mc::Reward r = mc::reward(c.score, c.level);
    EXPECT_EQ(r.coins, c.coins) << c.score;
    EXPECT_EQ(r.pulls, c.pulls) << c.score;
  }
}

// Every face at the three card sizes draws as one colour glyph.
TEST(MemoryCardEmojiTest, EveryFaceRendersInColourAsOneGlyph) {
  if (!engine::FontLocator::locate_emoji()) GTEST_SKIP() << "no colour emoji font";
  engine::Ref<engine::Font> font = engine::Font::get_system_font("en");
  ASSERT_TRUE(font && font->is_valid());
  for (int size : {80, 64, 48}) {
    for (size_t i = 0; i < mc::EMOJI_POOL.size(); ++i) {
      auto dev = engine::RenderDevice::create_software(128, 128);
      dev->begin_frame(engine::Color{0.5f, 0.5f, 0.5f, 1});
      engine::TextLayout l;
      l.set_font(font, size);
      l.set_text(mc::EMOJI_POOL[i]);
      l.draw(dev->canvas(), {8, 8}, engine::colors::kWhite);
      dev->end_frame();
      const engine::Image img = dev->screenshot();
      int coloured = 0, inked = 0;
      for (int y = 0; y < img.get_height(); ++y)
        for (int x = 0; x < img.get_width(); ++x) {
          const uint8_t* p = img.pixel_ptr(x, y);
          const int hi = std::max({p[0], p[1], p[2]}), lo = std::min({p[0], p[1], p[2]});
          coloured += hi - lo > 40;
          inked += std::abs(p[0] - 128) + std::abs(p[1] - 128) + std::abs(p[2] - 128) > 60;
        }
      // Drawn, and not grey (the die and the game pad are mostly white and grey).
      EXPECT_GT(inked, size * size / 8) << "face " << i << " at " << size;
      EXPECT_GT(coloured, size * size / 60) << "face " << i << " at " << size;
      int drawn = 0;
      for (const auto& g : l.get_glyphs()) drawn += g.advance > 0;
      EXPECT_EQ(drawn, 1) << "face " << i << " at " << size;
    }
  }
}

// The game on a grid in a tree with the record service, in a fresh user folder.
struct Fixture {
  testsupport::TempUserDir dir;
  engine::testing::HeadlessTree ht;
  engine::Random random{9};
  engine::GridContainer* grid = nullptr;
  GMemoryCard* game = nullptr;
  std::vector<Dictionary> stopped;
  std::vector<int64_t> bests;

  Fixture() {
    ht.root()->add_new_child<RecordManager>();
    grid = ht.root()->add_new_child<engine::GridContainer>("Grid");
    auto g = std::make_unique<GMemoryCard>();
    g->game_info = engine::make_ref<GameInfo>();
    g->game_info->set_name("g_memory_card");
    g->_card_container = grid;
    g->set_random(&random);
    g->on_stopping = [this](Dictionary d) { stopped.push_back(d); };
    game = ht.root()->add_child(std::move(g));
    game->highscore_updated.connect([this](int64_t b) { bests.push_back(b); });
  }
  void start(const engine::Ref<Difficulty>& d) {
    game->start_async(Dictionary{{"difficulty", engine::Variant(d)}}).detach();
    ASSERT_TRUE(ht.advance_until([this] { return game->state() == State::STARTED; }));
  }
  MCard* card(int i) { return game->cards()[size_t(i)]; }
  void press(int i) { card(i)->card_clicked.emit(i); }
  // Another card of the same pair, and one of another pair.
  int mate(int i) {
    for (MCard* c : game->cards())
      if (c->card_index != i && c->card_type == card(i)->card_type) return c->card_index;
    return -1;
  }
  int stranger(int i) {
    for (MCard* c : game->cards())
      if (c->card_type != card(i)->card_type && c->state == MCard::State::HIDDEN)
        return c->card_index;
    return -1;
  }
  void settle() { ht.advance_seconds(1.2); }
  // Finds every pair still hidden, `seconds` of play after the start.
  void solve() {
    for (MCard* c : game->cards()) {
      if (c->state != MCard::State::HIDDEN) continue;
      press(c->card_index);
      press(mate(c->card_index));
      ht.advance_seconds(0.3);
    }
  }
};

TEST(GMemoryCardTest, TheGridsHoldEveryPairTwiceColouredAlongTheGrid) {
  struct Case {
    engine::Ref<Difficulty> d;
    int n;
  } cases[] = {{Difficulty::EASY, 6}, {Difficulty::MODERATE, 8}, {Difficulty::HARD, 10}};
  for (const Case& c : cases) {
    Fixture f;
    f.start(c.d);
    ASSERT_EQ(f.game->cards().size(), size_t(c.n * c.n));
    EXPECT_EQ(f.grid->get_columns(), c.n);
    EXPECT_EQ(f.grid->get_child_count(), c.n * c.n);
    EXPECT_EQ(f.game->total_pairs(), c.n * c.n / 2);
    std::map<int, int> count;
    for (MCard* card : f.game->cards()) {
      ++count[card->card_type];
      EXPECT_EQ(card->label->get_text(), mc::emoji_for(card->card_type));
      EXPECT_FALSE(card->label->is_visible());
      EXPECT_EQ(card->label->get_theme_font_size("font_size"), mc::font_size(c.d->value));
      EXPECT_DOUBLE_EQ(card->_flip_duration, 0.25);
    }
    for (const auto& [type, k] : count) EXPECT_EQ(k, 2);
    EXPECT_EQ(count.rbegin()->first, c.n * c.n / 2 - 1);  // easy: the first 18 faces
  }
}

// The faces' emoji are rendered over the frames after the deal, a few cards a frame (at least
// one), and no frame renders them all.
TEST(GMemoryCardTest, FacesAreRenderedAFewCardsAFrameAfterTheDeal) {
  if (!engine::FontLocator::locate_emoji()) GTEST_SKIP() << "no colour emoji font";
  Fixture f;
  f.start(Difficulty::HARD);
  ASSERT_EQ(f.game->cards().size(), 100u);
  engine::Ref<engine::Font> font = f.card(0)->label->get_theme_font("font");
  ASSERT_TRUE(font && font->is_valid());
  font->clear_emoji_glyphs();
  auto ready = [&] {
    int n = 0;
    for (MCard* c : f.game->cards()) {
      std::u32string cps;
      engine::utf8_decode(c->label->get_text(), cps);
      n += font->get_instance(mc::font_size(Difficulty::HARD->value)).get_glyph(cps[0]).rasterized;
    }
    return n;
  };
  EXPECT_EQ(ready(), 0);
  f.ht.advance_frames(1);
  EXPECT_GT(ready(), 0);
  EXPECT_LT(ready(), 100);
  // Within a time budget a frame, at least one face a frame (a slow build, a sanitizer, takes
  // more frames than a phone).
  for (int i = 0; i < 100 && ready() < 100; ++i) f.ht.advance_frames(1);
  EXPECT_EQ(ready(), 100);
}

TEST(GMemoryCardTest, PressesThatDoNothing) {
  Fixture f;
  f.start(Difficulty::EASY);
  const int a = 0, b = f.stranger(0);
  f.press(a);
  EXPECT_EQ(f.game->sub_state(), Sub::FIRST_CARD);
  f.press(a);  // face up: nothing
  EXPECT_EQ(f.game->sub_state(), Sub::FIRST_CARD);
  f.press(b);
  EXPECT_EQ(f.game->sub_state(), Sub::CHECKING);
  const int third = f.stranger(0) == b ? f.mate(b) : f.stranger(0);
  f.press(third);  // while two are judged
  EXPECT_EQ(f.card(third)->state, MCard::State::HIDDEN);
  f.ht.advance_seconds(0.3);
  EXPECT_TRUE(f.game->is_busy());  // the mismatch turns back
  f.press(third);
  EXPECT_EQ(f.card(third)->state, MCard::State::HIDDEN);
  EXPECT_EQ(f.game->get_score(), 0);  // never below 0
  f.settle();
  EXPECT_FALSE(f.game->is_busy());
  EXPECT_EQ(f.game->sub_state(), Sub::IDLE);
  EXPECT_EQ(f.card(a)->state, MCard::State::HIDDEN);
  EXPECT_EQ(f.card(b)->state, MCard::State::HIDDEN);
  EXPECT_FALSE(f.card(a)->label->is_visible());
  // A match: 100 after the attempt's point (at 0 it costs nothing), and found cards take no
  // press.
  f.press(a);
  f.press(f.mate(a));
  f.settle();
  EXPECT_EQ(f.game->get_score(), 100);
  EXPECT_EQ(f.game->pairs_found(), 1);
  EXPECT_EQ(f.card(a)->state, MCard::State::MATCHED);
  EXPECT_TRUE(f.card(a)->label->is_visible());
  f.press(a);
  EXPECT_EQ(f.game->sub_state(), Sub::IDLE);
}

TEST(GMemoryCardTest, AFastGameScoresFullAndStoresTheBest) {
  Fixture f;
  f.start(Difficulty::EASY);
  f.solve();
  EXPECT_EQ(f.game->sub_state(), Sub::COMPLETED);
  EXPECT_EQ(f.game->get_score(), 1800);
  ASSERT_TRUE(f.ht.advance_until([&] { return f.game->state() == State::STOPPED; }));
  engine::flush_file_writes();
  ASSERT_EQ(f.stopped.size(), 1u);
  EXPECT_EQ(f.stopped[0].get("score").as_int(-1), 1800);
  EXPECT_EQ(f.stopped[0].get("highscore").as_int(-1), 0);
  const Dictionary reward = f.stopped[0].get("reward").as_dictionary();
  EXPECT_EQ(reward.get("coin").as_int(-1), 18);
  EXPECT_EQ(reward.get("tcg").as_int(-1), 0);
  EXPECT_EQ(f.game->record.get(":EASY").as_int(-1), 1800);
  EXPECT_EQ(f.bests.back(), 1800);  // the page's best shows the new one
}

TEST(GMemoryCardTest, ThePausedTimeCountsAndAPauseDelaysTheEnd) {
  Fixture f;
  f.start(Difficulty::HARD);
  f.game->pause();
  f.ht.advance_seconds(900);  // paused, yet the final score's clock runs
  f.game->unpause();
  EXPECT_LT(f.game->elapsed_time, 0.5);  // the shown time stood still
  f.solve();
  ASSERT_EQ(f.game->sub_state(), Sub::COMPLETED);
  EXPECT_EQ(f.game->get_score(), 0);
  f.game->pause();
  f.ht.advance_seconds(3);
  EXPECT_EQ(f.game->state(), State::PAUSED);
  EXPECT_TRUE(f.stopped.empty());
  f.game->unpause();
  ASSERT_TRUE(f.ht.advance_until([&] { return f.game->state() == State::STOPPED; }));
  const Dictionary reward = f.stopped[0].get("reward").as_dictionary();
  EXPECT_EQ(reward.get("coin").as_int(-1), 0);
  EXPECT_EQ(reward.get("tcg").as_int(-1), 1);
}

}  // namespace
}  // namespace app
