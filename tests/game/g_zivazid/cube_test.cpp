// Cells and the cube on a bare tree: judging presses, expiring and dropped notes, resets,
// flashes, the offset and the touches that reach the cells.
#include "game/g_zivazid/zivazid_cube.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/audio_server.h"
#include "engine/input/input_event.h"
#include "engine/scene2d/canvas_drawer.h"
#include "engine/ui/control.h"
#include "global/services/skins/skin_loader.h"
#include "support/app_test.h"
#include "support/counted_allocations.h"
#include "tests/game/g_zivazid/cube_scene.h"
#include "tests/game/g_zivazid/cube_world.h"

namespace app::testing {
namespace {

using Cell = ZivazidCell;

// Drives cells and the cube by direct calls, by touches or by a running chart, and reads back what
// the scene recorded. Judgements arrive in the scene's report list, which keeps growing through a
// test, so tests that judge several times clear it in between. Chart tests start the scene and
// step frames of 1/60 s until the playhead reaches a moment; the others pass made-up times
// straight to a cell. Expected times and alphas rest on an overhead of one second, which SetUp
// asserts. A second fixture draws through the whole app to count drawn frames.
class ZivazidCubeTest : public ::testing::Test {
 protected:
  // Notes light one overhead before their time and expire one overhead after it, so a changed
  // overhead should stop the tests here and not in scattered numbers. Vibrations are kept by the
  // shared engine::os(), so what came before is cleared.
  void SetUp() override {
    w.cube->reset(w.chart({}), CubeWorld::skin());
    ASSERT_DOUBLE_EQ(w.cube->get_overhead(), 1.0);
    w.scene->frames(1);
    engine::os().clear_vibrations();
  }
  std::vector<CubeScene::Report>& reports() { return w.scene->reports; }
  // The bursts on screen.
  int bursts() { return int(w.cube->get_node<engine::Node>("Bursts")->get_child_count()); }
  // A touch going down at a point of the input area (origin at its centre).
  void touch(engine::Vector2 at) {
    // Cell positions count from the centre of the area and event positions from its corner, so
    // half the size is added: in an area 600 wide, x = 0 becomes 300. The event goes straight to
    // the control's signal and skips the app's input routing.
    engine::Control* area = w.cube->get_input_area();
    engine::InputEventScreenTouch event(0, at + area->get_size() / 2, true);
    area->gui_input.emit(&event);
  }

  CubeWorld w;
};

TEST_F(ZivazidCubeTest, APressIsJudgedAgainstThePendingNoteAndClearsTheCell) {
  struct Case {
    double distance;
    Cell::Accuracy expected;
  };
  // The pairs bracket the limits: perfect ends between 0.14 and 0.16 s, good between 0.49 and 0.51
  // s.
  const Case cases[] = {
      {0.14, Cell::PERFECT}, {0.16, Cell::GOOD}, {0.49, Cell::GOOD}, {0.51, Cell::MISSED}};
  Cell* cell = w.cube->get_cell(Cell::R_TL);
  for (const Case& c : cases)
    for (double side : {-1.0, 1.0}) {
      reports().clear();
      cell->play(10.0);
      ASSERT_TRUE(cell->is_pending());
      // Early and late count alike: for the note at 10.0, presses at 9.84 and 10.16 are both good.
      cell->handle_press(10.0 + side * c.distance);
      ASSERT_EQ(reports().size(), 1u);
      EXPECT_EQ(reports()[0].cell, Cell::R_TL);
      EXPECT_EQ(reports()[0].accuracy, c.expected) << side * c.distance;
      // No frame has run since the press, so the cell must clear within the call itself.
      EXPECT_FALSE(cell->is_pending());
      EXPECT_EQ(cell->get_alpha(), 0);
      EXPECT_FALSE(cell->is_animating());
    }
  // Four distances on two sides make eight presses, and those judged missed vibrate too.
  EXPECT_EQ(engine::os().vibrations().size(), 8u);
  w.scene->frames(1);
  EXPECT_EQ(bursts(), 8) << "one burst per judgement";
}

TEST_F(ZivazidCubeTest, APressOnAnIdleCellOrAFlashGivesNoFeedback) {
  w.cube->handle_cell(Cell::L_T);
  touch(w.cube->get_cell(Cell::M_B)->get_position());
  // A flash lights the cell without a pending note, so the press that follows has nothing to
  // judge.
  w.cube->trigger_cell(Cell::M_T);
  w.cube->handle_cell(Cell::M_T);
  w.scene->frames(1);
  EXPECT_TRUE(reports().empty());
  EXPECT_TRUE(engine::os().vibrations().empty());
  EXPECT_EQ(bursts(), 0);
}

TEST_F(ZivazidCubeTest, AnUnpressedNoteExpiresMissedOneOverheadAfterItsTime) {
  w.scene->start(w.chart({{Cell::L_BR, 3.0}}), CubeWorld::skin());
  ASSERT_TRUE(w.scene->until([&] { return !reports().empty(); }, 10));
  ASSERT_EQ(reports().size(), 1u);
  EXPECT_EQ(reports()[0].accuracy, Cell::MISSED);
  // The note's 3.0 plus the overhead of 1.0 gives 4.0; expiry is noticed on a frame, hence two
  // frames of slack.
  EXPECT_NEAR(reports()[0].playhead, 4.0, 2 * CubeScene::kFrame);
  ASSERT_EQ(engine::os().vibrations().size(), 1u);
  EXPECT_EQ(engine::os().vibrations()[0].duration_ms, VibrationManager::LIGHT_DURATION_MS);
  ASSERT_EQ(bursts(), 1);
  auto* burst = w.cube->get_node<engine::Node>("Bursts")->get_child(0);
  // The burst's class depends on the judgement, so the cast tells a missed burst from the others.
  EXPECT_NE(dynamic_cast<ZivazidBurst<ZivazidTiming::MISSED>*>(burst), nullptr);
  EXPECT_EQ(dynamic_cast<engine::Node2D*>(burst)->get_position(),
            w.cube->get_cell(Cell::L_BR)->get_position());
  // The sweep completed on the note's time: lit one overhead before it.
  ASSERT_EQ(w.scene->lit.size(), 1u);
  EXPECT_NEAR(w.scene->lit[0].clock, 2.0, 2 * CubeScene::kFrame);
}

TEST_F(ZivazidCubeTest, ASameCellNoteOneBeatLaterDropsTheFirstUnreported) {
  w.scene->start(w.chart({{Cell::L_BL, 3.0}, {Cell::L_BL, 3.5}}), CubeWorld::skin());
  // The notes light at 2.0 and 2.5. The second takes the cell over before the first could expire
  // at 4.0, so the sole report comes at 3.5 + 1.0 = 4.5. Running on past 6 would reveal a late
  // extra one.
  ASSERT_TRUE(w.scene->until([&] { return w.cube->playhead() > 6; }, 12));
  EXPECT_EQ(w.scene->lit.size(), 2u);
  ASSERT_EQ(reports().size(), 1u);
  EXPECT_EQ(reports()[0].accuracy, Cell::MISSED);
  EXPECT_NEAR(reports()[0].playhead, 4.5, 2 * CubeScene::kFrame);
}

TEST_F(ZivazidCubeTest, ResettingLitCellsReportsThemMissedAndAFlashEndsMissed) {
  w.cube->get_cell(Cell::R_BR)->play(5.0);
  w.cube->get_cell(Cell::R_T)->play(5.0);
  w.cube->reset(w.chart({}), CubeWorld::skin());
  ASSERT_EQ(reports().size(), 2u);
  for (const auto& r : reports()) EXPECT_EQ(r.accuracy, Cell::MISSED);
  EXPECT_FALSE(w.cube->get_cell(Cell::R_BR)->is_pending());
  w.cube->reset(w.chart({}), CubeWorld::skin());
  EXPECT_EQ(reports().size(), 2u) << "idle cells report nothing";
  // A flash shows fully lit and fades out over one overhead.
  Cell* cell = w.cube->get_cell(Cell::L_TR);
  w.cube->trigger_cell(Cell::L_TR);
  EXPECT_EQ(cell->get_sweep(), 1);
  // 30 frames are half the overhead, so alpha is about half. The 31 that follow make 61, one more
  // than the fade needs, so that rounding cannot leave it unfinished.
  w.scene->frames(30);
  EXPECT_NEAR(cell->get_alpha(), 0.5, 0.02);
  w.scene->frames(31);
  // A flash that runs out is reported, unlike a press on one.
  ASSERT_EQ(reports().size(), 3u);
  EXPECT_EQ(reports()[2].cell, Cell::L_TR);
}

TEST_F(ZivazidCubeTest, ANoteSweepsFromTheRimThenFadesOnEveryLayer) {
  Cell* cell = w.cube->get_cell(Cell::L_TL);
  ASSERT_EQ(cell->layer_materials().size(), 2u);
  cell->play(10.0);
  // The sweep runs on frames since play, not on the note's time of 10.0: half a second fills half
  // of it while alpha stays 1.
  w.scene->frames(30);
  for (const auto& m : cell->layer_materials()) {
    EXPECT_NEAR(m->get_float("sweep"), 0.5, 0.02);
    EXPECT_EQ(m->get_float("alpha"), 1);
  }
  // 90 frames in total: the sweep was full at 60, and the fade is now halfway.
  w.scene->frames(60);
  for (const auto& m : cell->layer_materials()) {
    EXPECT_EQ(m->get_float("sweep"), 1);
    EXPECT_NEAR(m->get_float("alpha"), 0.5, 0.02);
  }
  // Layers are tinted from the palette slot (white without a palette service).
  EXPECT_EQ(cell->layer_materials()[1]->get_color("modulate"), engine::colors::kWhite);
  // The same skin again keeps the layers; another one replaces them.
  const auto kept = cell->layer_materials()[0];
  // Pointer equality shows that the materials were kept, not rebuilt with equal values.
  cell->set_texture(cell->get_texture());
  EXPECT_EQ(cell->layer_materials()[0], kept);
  cell->set_texture(nullptr);
  EXPECT_TRUE(cell->layer_materials().empty());
}

TEST_F(ZivazidCubeTest, AtAnOffsetOf100MsNotesLightAndAreJudgedAgainstTheCorrectedClock) {
  w.set_offset(100);
  for (bool by_touch : {false, true}) {
    SCOPED_TRACE(by_touch ? "touch" : "key");
    auto script = w.chart({{Cell::M_B, 10.0}});
    w.scene->start(script, CubeWorld::skin());
    // The playhead is the audio position less the offset, so it begins 0.1 s below zero.
    EXPECT_DOUBLE_EQ(w.cube->playhead(), -0.1);
    // Only an exact hit is perfect now.
    for (int id = 1; id <= Cell::kCount; ++id) w.cube->get_cell(id)->perfect_margin = 0;
    Cell* cell = w.cube->get_cell(Cell::M_B);
    // The started flag keeps the player's position out of it until the countdown is over and this
    // pass's music plays.
    auto audio_at = [&](double s) {
      return w.scene->started && w.cube->get_player()->get_playback_position() >= s - 1e-9;
    };
    // The note at 10.0 lights at playhead 9.0, which is audio 9.1. Stopping one frame short shows
    // the cell still dark; the next frame must light it.
    ASSERT_TRUE(w.scene->until([&] { return audio_at(9.1 - 1 / 60.0); }, 14));
    EXPECT_FALSE(cell->is_pending());
    w.scene->frames(1);
    // Exact equality can hold because 9.1 s is 546 whole frames, as 10.1 s is 606.
    EXPECT_EQ(w.cube->get_player()->get_playback_position(), 9.1);
    EXPECT_TRUE(cell->is_pending());
    ASSERT_TRUE(w.scene->until([&] { return audio_at(10.1); }, 2));
    EXPECT_EQ(w.cube->get_player()->get_playback_position(), 10.1);
    EXPECT_EQ(w.cube->playhead(), 10.0);
    if (by_touch)
      touch(cell->get_position());
    else
      w.cube->handle_cell(Cell::M_B);
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_EQ(reports()[0].accuracy, Cell::PERFECT);
    // The second pass needs a clean start: a flag left true would let audio_at trust the old
    // position, and an old report would break the count of one.
    w.cube->get_player()->stop();
    reports().clear();
    w.scene->started = false;
  }
}

TEST_F(ZivazidCubeTest, TouchesReachTheCellUnderThemAndBordersGoToTheLowerNumber) {
  for (int id = 1; id <= Cell::kCount; ++id) {
    Cell* cell = w.cube->get_cell(id);
    EXPECT_EQ(w.cube->cell_at(cell->get_position()), cell) << Cell::get_name(Cell::Id(id));
  }
  struct Border {
    Cell::Id a, b;  // a < b
  };
  const Border borders[] = {{Cell::L_BL, Cell::L_BR}, {Cell::L_TR, Cell::R_TL},
                            {Cell::L_T, Cell::M_B},   {Cell::R_T, Cell::M_T},
                            {Cell::R_TR, Cell::R_T},  {Cell::L_TR, Cell::M_B}};
  for (const Border& b : borders) {
    // The middle of the edge the two outlines share.
    const auto& va = w.cube->get_cell(b.a)->get_vertices();
    const auto& vb = w.cube->get_cell(b.b)->get_vertices();
    std::vector<engine::Vector2> shared;
    // Neighbouring outlines have the two ends of their common edge as corners, so matching corners
    // within 0.01 finds that edge.
    for (const auto& p : va)
      for (const auto& q : vb)
        if ((p - q).length() < 0.01f) shared.push_back(p);
    ASSERT_EQ(shared.size(), 2u) << Cell::get_name(b.a) << "/" << Cell::get_name(b.b);
    const engine::Vector2 mid = (shared[0] + shared[1]) / 2;
    EXPECT_EQ(w.cube->cell_at(mid), w.cube->get_cell(b.a)) << Cell::get_name(b.a);
    w.cube->get_cell(b.a)->play(0);
    w.cube->get_cell(b.b)->play(0);
    // Cleared after both cells are lit, so that the list holds the touch's report alone. M_B, for
    // one, is still lit from the third border when the last one plays it again.
    reports().clear();
    touch(mid);
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_EQ(reports()[0].cell, b.a);
    EXPECT_TRUE(w.cube->get_cell(b.b)->is_pending());
  }
  const float r = ZivazidCube::kRadius;
  // The point is about 1.27 radii from the centre, in a corner of the square around the cube.
  EXPECT_EQ(w.cube->cell_at({r * 0.9f, -r * 0.9f}), nullptr) << "outside the hexagon";
}

TEST_F(ZivazidCubeTest, CellsLitAtAStopKeepFadingAndStillReportMissed) {
  w.scene->start(w.chart({{Cell::R_BL, 3.0}, {Cell::R_BR, 5.0}}), CubeWorld::skin());
  // Just past 2.5 the first note has been lit since 2.0, and the second is not due to light until
  // 4.0.
  ASSERT_TRUE(w.scene->until([&] { return w.cube->playhead() > 2.5; }, 10));
  w.cube->stop();
  EXPECT_FALSE(w.cube->is_running());
  const double held = w.cube->playhead();
  EXPECT_TRUE(w.cube->get_cell(Cell::R_BL)->is_pending()) << "a stop clears nothing";
  // Two seconds outlast the first note's expiry and would also have taken a running playhead past
  // 4.0, where the second note lights.
  w.scene->frames(120);
  ASSERT_EQ(reports().size(), 1u);
  EXPECT_EQ(reports()[0].cell, Cell::R_BL);
  EXPECT_EQ(reports()[0].accuracy, Cell::MISSED);
  EXPECT_EQ(w.cube->playhead(), held);
  EXPECT_FALSE(w.cube->get_cell(Cell::R_BR)->is_pending()) << "nothing more lights";
}

TEST_F(ZivazidCubeTest, FramesThatOnlyFadeAndScanAllocateNothing) {
  std::vector<std::pair<Cell::Id, double>> notes;
  // Times of 5.01 to 5.12 light the twelve cells between 4.01 and 4.12, well before the counted
  // frames. A note lit during them would make the scene's own list grow and could count as an
  // allocation.
  for (int id = 1; id <= Cell::kCount; ++id) notes.push_back({Cell::Id(id), 5.0 + 0.01 * id});
  // These notes start at 20 s, so they stay dark and merely make the chart long to scan.
  for (int k = 0; k < 400; ++k) notes.push_back({Cell::Id(k % 12 + 1), 20.0 + k});  // a long chart
  w.scene->start(w.chart(notes), CubeWorld::skin());
  ASSERT_TRUE(w.scene->until([&] { return w.cube->playhead() > 4.5; }, 10));
  ASSERT_TRUE(w.cube->get_cell(Cell::M_T)->is_pending());
  testsupport::count_allocations(true);
  // 20 frames bring the playhead to about 4.85, still short of the first note's time.
  w.scene->frames(20);  // every cell sweeping, nothing due
  EXPECT_EQ(testsupport::count_allocations(false), 0);
  EXPECT_EQ(w.scene->lit.size(), 12u);
  EXPECT_TRUE(w.scene->reports.empty());
}

// The cube drawn by the whole app.
class ZivazidCubeDrawnTest : public testsupport::AppTest {
 protected:
  bool draw_frames() const override { return true; }
};

TEST_F(ZivazidCubeDrawnTest, ALitNoteRedrawsEveryFrameWithoutAllocatingAndAnIdleCubeNone) {
  engine::AudioServer audio;
  auto* stage = root()->add_new_child<engine::Node2D>("Stage");
  stage->set_position({360, 640});
  CubeScene scene(audio, stage, [this] { frames(1); });
  auto skin = SkinLoader::load("res://resources/skins/g_zivazid/4_note_light_blue.json");
  ASSERT_TRUE(skin);
  scene.cube->reset(nullptr, std::dynamic_pointer_cast<TextureGroup>(skin->resource));
  engine::CanvasDrawer* drawer = engine::CanvasDrawer::of(&tree());
  scene.frames(3);
  // The first frames may draw the new scene; from here the count must stand still.
  const uint64_t idle = drawer->get_frames_drawn();
  scene.frames(10);
  EXPECT_EQ(drawer->get_frames_drawn(), idle);
  // The sweep and the fade change only the layers' materials; each such frame is drawn, the
  // sweeping note as its stack and the fading flash layer by layer, allocating nothing.
  scene.cube->get_cell(ZivazidCell::M_B)->play(0.5);
  scene.cube->get_cell(ZivazidCell::L_TL)->trigger();
  scene.frames(2);
  const uint64_t lit = drawer->get_frames_drawn();
  testsupport::count_allocations(true);
  scene.frames(20);
  EXPECT_EQ(testsupport::count_allocations(false), 0);
  // One drawn frame for each of the 20 stepped, so none was skipped although only materials
  // changed.
  EXPECT_EQ(drawer->get_frames_drawn(), lit + 20);
  // Once the press's burst is over, nothing is drawn again.
  scene.cube->get_cell(ZivazidCell::M_B)->handle_press(0.5);
  // 1.5 s gives the burst and the flash time to end before the count is taken.
  scene.frames(90);
  const uint64_t done = drawer->get_frames_drawn();
  scene.frames(10);
  EXPECT_EQ(drawer->get_frames_drawn(), done);
  // The audio server is a local that must outlive the scene's nodes, so the stage holding them
  // leaves the tree before the function returns.
  root()->remove_child(stage);
}

}  // namespace
}  // namespace app::testing
