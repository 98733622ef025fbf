// Whole plays on a bare tree, the virtual clock pumping the mixer: a shipped chart and a chart
// with notes in its first two beats, pressed on time or not at all, through a pause, at several
// offsets. Every note lights exactly once, the first two beats during the countdown.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/game/g_zivazid/cube_world.h"

namespace app::testing {
namespace {

using Cell = ZivazidCell;
using Note = std::pair<Cell::Id, double>;

class ZivazidPlayTest : public ::testing::Test {
 protected:
  // Two beats' worth of notes at the start (overhead 1 s), one just on the two-beat mark, then
  // a note every half second round the cells.
  engine::Ref<ZivazidScript> opening_chart() { return w().chart(opening_notes()); }
  static std::vector<Note> opening_notes() {
    std::vector<Note> notes{{Cell::L_BL, 0.0},
                            {Cell::R_T, 0.25},
                            {Cell::M_B, 0.5},
                            {Cell::M_T, 0.98},
                            {Cell::L_T, 1.0}};
    for (int k = 0; k < 20; ++k) notes.push_back({Cell::Id((k + 5) % 12 + 1), 2.0 + 0.5 * k});
    return notes;
  }
  static engine::Ref<ZivazidScript> shipped_chart() {
    return ZivazidScript::load("res://game/g_zivazid/scripts/lantern_run_hard.json");
  }
  static std::vector<Note> notes_of(const ZivazidScript& script) {
    std::vector<Note> out;
    for (const auto& n : script.notes) out.push_back({n->cell, n->timestamp});
    std::sort(out.begin(), out.end(),
              [](const Note& a, const Note& b) { return a.second < b.second; });
    return out;
  }
  // Presses each note's cell on the first frame whose playhead has reached its time.
  void press_on_time(const ZivazidScript& script) {
    _due = notes_of(script);
    _next = 0;
    w().scene->each_frame = [this] {
      while (_next < _due.size()) {
        const auto& [cell, time] = _due[_next];
        ZivazidCell* c = w().cube->get_cell(cell);
        if (w().cube->playhead() < time || !c->is_pending() || c->get_pending_time() != time) break;
        w().cube->handle_cell(cell);
        ++_next;
      }
    };
  }
  // Each note of the chart lit exactly once.
  void expect_lit_once(const ZivazidScript& script) {
    std::map<Note, int> want, got;
    for (const Note& n : notes_of(script)) ++want[n];
    for (const auto& l : w().scene->lit) ++got[{l.cell, l.time}];
    EXPECT_EQ(got, want);
    EXPECT_EQ(w().scene->doubled, 0);
  }
  // The notes before the two-beat mark lit while the countdown ran.
  void expect_opening_lit_in_countdown() {
    int early = 0;
    for (const auto& l : w().scene->lit)
      if (l.time < w().cube->get_overhead() - CubeScene::kFrame) {
        ++early;
        EXPECT_TRUE(l.counting) << l.time;
      }
    EXPECT_EQ(early, 4);
  }
  // Notes replaced on their cell before they expired (never reported).
  int dropped(const ZivazidScript& script) {
    std::map<Cell::Id, std::vector<double>> by_cell;
    for (const Note& n : notes_of(script)) by_cell[n.first].push_back(n.second);
    int n = 0;
    for (const auto& [cell, times] : by_cell)
      for (size_t i = 1; i < times.size(); ++i) {
        const double gap = times[i] - times[i - 1], limit = 2 * w().cube->get_overhead();
        // A gap of exactly four beats races the expiry against the next light: a frame settles
        // it, so count what the cube did on that cell.
        if (gap < limit - 0.05) ++n;
        if (std::abs(gap - limit) <= 0.05) n += _replaced(cell, times[i - 1]);
      }
    return n;
  }
  int _replaced(Cell::Id cell, double time) {
    for (const auto& r : w().scene->reports)
      if (r.cell == cell && std::abs(r.playhead - (time + w().cube->get_overhead())) < 0.05)
        return 0;
    return 1;
  }

  std::unique_ptr<CubeWorld> world;
  CubeWorld& w() { return *world; }
  // A new world for each round (one at a time: they share the services' singletons).
  void fresh() {
    world.reset();
    world = std::make_unique<CubeWorld>();
  }
  std::vector<Note> _due;
  size_t _next = 0;
};

TEST_F(ZivazidPlayTest, PressingEveryNoteOnTimeIsAllPerfectAndNothingIsAllMissed) {
  for (bool shipped : {false, true})
    for (bool press : {true, false}) {
      SCOPED_TRACE(std::string(shipped ? "shipped" : "opening") + (press ? " pressed" : " idle"));
      fresh();
      engine::Ref<ZivazidScript> script = shipped ? shipped_chart() : opening_chart();
      ASSERT_TRUE(script && script->music_info);
      if (press) press_on_time(*script);
      w().scene->start(script, CubeWorld::skin());
      ASSERT_TRUE(w().scene->play_out());
      EXPECT_EQ(w().scene->completions, 1);
      expect_lit_once(*script);
      if (!shipped) expect_opening_lit_in_countdown();
      std::map<Cell::Accuracy, int> counts;
      for (const auto& r : w().scene->reports) ++counts[r.accuracy];
      const int notes = int(script->notes.size());
      if (press) {
        EXPECT_EQ(counts, (std::map<Cell::Accuracy, int>{{Cell::PERFECT, notes}}));
      } else {
        EXPECT_EQ(counts,
                  (std::map<Cell::Accuracy, int>{{Cell::MISSED, notes - dropped(*script)}}));
      }
    }
}

TEST_F(ZivazidPlayTest, EveryShippedChartLightsEachNoteOnceAndCanBePlayedPerfectly) {
  for (const char* song : {"little_star", "joy_parade", "lantern_run"})
    for (const char* level : {"easy", "medium", "hard"}) {
      const std::string path =
          std::string("res://game/g_zivazid/scripts/") + song + "_" + level + ".json";
      SCOPED_TRACE(path);
      fresh();
      engine::Ref<ZivazidScript> script = ZivazidScript::load(path);
      ASSERT_TRUE(script && script->music_info);
      press_on_time(*script);
      w().scene->start(script, CubeWorld::skin());
      ASSERT_TRUE(w().scene->play_out());
      expect_lit_once(*script);
      int perfect = 0;
      for (const auto& r : w().scene->reports) perfect += r.accuracy == Cell::PERFECT;
      EXPECT_EQ(perfect, int(script->notes.size()));
      EXPECT_EQ(w().scene->reports.size(), script->notes.size());
    }
}

TEST_F(ZivazidPlayTest, APauseAndResumeMidSongLightsNothingExtra) {
  for (engine::ProcessMode mode : {engine::ProcessMode::kPausable, engine::ProcessMode::kAlways}) {
    SCOPED_TRACE(mode == engine::ProcessMode::kAlways ? "cube always" : "cube pausable");
    fresh();
    w().cube->set_process_mode(mode);
    engine::Ref<ZivazidScript> script = opening_chart();
    press_on_time(*script);
    w().scene->start(script, CubeWorld::skin());
    ASSERT_TRUE(w().scene->until([&] { return w().cube->playhead() > 5.1; }, 10));
    w().ht.tree().set_paused(true);  // the scene's tree
    w().cube->pause();
    const double held = w().cube->playhead();
    w().scene->frames(30);
    const size_t lit_before = w().scene->lit.size();
    w().cube->resume_async().detach();
    ASSERT_TRUE(w().scene->until([&] { return w().scene->countdown_ends.size() == 2; }, 4));
    EXPECT_EQ(w().scene->lit.size(), lit_before) << "the resume countdown lights nothing";
    EXPECT_EQ(w().cube->playhead(), held);
    w().ht.tree().set_paused(false);
    ASSERT_TRUE(w().scene->play_out());
    expect_lit_once(*script);
    for (const auto& r : w().scene->reports) EXPECT_EQ(r.accuracy, Cell::PERFECT) << r.playhead;
    EXPECT_EQ(int(w().scene->reports.size()), int(script->notes.size()));
  }
}

TEST_F(ZivazidPlayTest, EveryOffsetLightsEveryNoteOnce) {
  for (int64_t offset : {0, 15, 300}) {
    SCOPED_TRACE(offset);
    fresh();
    w().set_offset(offset);
    engine::Ref<ZivazidScript> script = opening_chart();
    press_on_time(*script);
    w().scene->start(script, CubeWorld::skin());
    ASSERT_TRUE(w().scene->play_out());
    expect_lit_once(*script);
    expect_opening_lit_in_countdown();
    EXPECT_EQ(int(w().scene->reports.size()), int(script->notes.size()));
  }
}

// The notes in no order (as an editor saves them) and the chart played again after its end:
// every play lights each note once; a time that is no number never lights.
TEST_F(ZivazidPlayTest, AChartInAnyOrderLightsEachNoteOnceOnEveryPlay) {
  fresh();
  std::vector<Note> notes = opening_notes();
  std::reverse(notes.begin(), notes.end());
  std::rotate(notes.begin(), notes.begin() + 7, notes.end());
  engine::Ref<ZivazidScript> clean = w().chart(notes);
  notes.insert(notes.begin() + 3, {Cell::M_T, std::nan("")});
  engine::Ref<ZivazidScript> script = w().chart(notes);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    CubeScene& scene = *w().scene;
    scene.lit.clear();
    scene.reports.clear();
    scene.completions = 0;
    press_on_time(*clean);
    scene.start(script, CubeWorld::skin());
    ASSERT_TRUE(scene.play_out());
    expect_lit_once(*clean);
    for (const auto& r : scene.reports) EXPECT_EQ(r.accuracy, Cell::PERFECT) << r.playhead;
    EXPECT_EQ(scene.reports.size(), clean->notes.size());
  }
}

}  // namespace
}  // namespace app::testing
