// Arrow inside the whole app: the board's taps, bumps, slides and hint on hand-made puzzles, the
// saves and their resumption, the hint bought with a rewarded video, the end panel, and a picture
// of a hard puzzle mid-game with the hint shown (GARROW_SCREENSHOT_DIR names its folder; docs/
// for the README's shot), in each shipped locale.
#include "client/pages/home/g_arrow/g_arrow_page.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "client/pages/templates/page.h"
#include "engine/i18n/translation_server.h"
#include "engine/io/file_writer.h"
#include "engine/render/render_device.h"
#include "engine/testing/scenario_runner.h"
#include "game/g_arrow/arrow_generator.h"
#include "game/g_arrow/arrow_piece.h"
#include "game/g_arrow/arrow_score.h"
#include "game/g_arrow/arrow_serializer.h"
#include "game/g_arrow/arrow_solver.h"
#include "global/gui/toast.h"
#include "global/services/ad/ad_manager.h"
#include "global/services/palettes/palette.h"
#include "global/services/record_manager.h"
#include "support/app_test.h"

namespace app {
namespace {

using State = Game::State;
using Cell = ArrowPuzzle::Cell;
using Path = std::vector<Cell>;
constexpr Cell kUp{0, -1}, kDown{0, 1}, kLeft{-1, 0}, kRight{1, 0};

std::string read_text(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::stringstream ss(text);
  for (std::string line; std::getline(ss, line);) out.push_back(line);
  return out;
}

std::shared_ptr<ArrowPieceData> piece(Path path, Cell direction) {
  return std::make_shared<ArrowPieceData>(std::move(path), direction);
}

class GArrowPageTest : public testsupport::AppTest {
 protected:
  void open() {
    page = dynamic_cast<GArrowPage*>(Page::open_first_page(tree(), "/home/g_arrow"));
    ASSERT_NE(page, nullptr);
    frames(3);
    page->_info_overlay->hide();
    frames(2);
  }
  GArrow* game() { return page->_game; }
  ArrowBoard* board() { return page->_board; }
  bool wait_for(State s, double limit = 5) {
    for (int i = 0; i < int(limit / kFrame) && game()->state() != s; ++i) frames(1);
    return game()->state() == s;
  }
  void start(const engine::Ref<Difficulty>& d) {
    page->_arrow_config_overlay->_difficulty_slider->set_difficulty(d);
    page->_arrow_config_overlay->_start_button->press();
    ASSERT_TRUE(wait_for(State::STARTED));
    frames(1);
  }
  // Swaps the started game's puzzle for a hand-made one.
  void use(int columns, int rows, std::vector<ArrowPuzzle::PiecePtr> pieces) {
    board()->reset(ArrowPuzzle(columns, rows, std::move(pieces)));
    frames(2);
  }
  ArrowPiece* control(int i) { return board()->piece_control(i); }
  // A tap on the piece's head cell, then a frame.
  void tap_piece(int i) {
    auto r = engine::testing::ScenarioRunner::rect_of(control(i));
    ASSERT_TRUE(r);
    input().tap(r->get_center());
    frames(1);
  }
  // The disk, once the queued saves have landed.
  std::string save_path() const {
    engine::flush_file_writes();
    return dir.file("saves/g_arrow.sav");
  }
  bool has_save() const { return std::filesystem::exists(save_path()); }
  std::vector<std::string> save_lines() const { return lines_of(read_text(save_path())); }

  GArrowPage* page = nullptr;
};

TEST_F(GArrowPageTest, TheDifficultyGivesTheGridAndANewPuzzleIsSavedAtTheEndOfItsFrame) {
  open();
  EXPECT_TRUE(page->_arrow_config_overlay->_load_button->is_disabled());
  EXPECT_TRUE(page->_hint_button->is_disabled());
  start(Difficulty::HARD);
  EXPECT_EQ(board()->columns, 12);
  EXPECT_EQ(board()->rows, 20);
  ASSERT_TRUE(has_save());
  const auto lines = save_lines();
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[0], "2");
  EXPECT_EQ(lines[2], "0");
  EXPECT_EQ(lines[3], std::to_string(board()->puzzle()->pieces().size()));
  EXPECT_FALSE(page->_hint_button->is_disabled());
  // The board lies between the information bar and the hint button, within the screen.
  const engine::Rect2 b = board()->get_global_rect();
  EXPECT_GE(b.position.y, page->_info_bar->get_global_rect().end().y);
  EXPECT_LE(b.end().y, page->_hint_button->get_global_rect().position.y);
  EXPECT_GE(b.position.x, 0);
  EXPECT_LE(b.end().x, 720);
}

TEST_F(GArrowPageTest, TapsBumpSlideAndSolveAndEveryTakenTapIsAMoveAndASave) {
  open();
  start(Difficulty::EASY);
  // The long piece is blocked by the single, which is free; a third piece far away ends it.
  use(8, 14, {piece({{1, 1}, {1, 2}}, kRight), piece({{3, 1}}, kUp), piece({{5, 5}, {5, 6}}, kUp)});
  std::vector<std::string> events;
  board()->move_completed.connect(page, [&] { events.push_back("move"); });
  board()->solved.connect(page, [&] { events.push_back("solved"); });

  // Blocked: a bump, one move, saved; a second tap during the bump starts it again from rest.
  tap_piece(0);
  EXPECT_TRUE(control(0)->is_bumping());
  EXPECT_TRUE(control(0)->piece_data->active);
  EXPECT_EQ(game()->moves, 1);
  EXPECT_EQ(page->_moves_label->get_text(), "1");
  EXPECT_EQ(save_lines()[2], "1");
  tap_piece(0);
  EXPECT_EQ(game()->moves, 2);
  seconds(0.3);
  EXPECT_FALSE(control(0)->is_bumping());
  EXPECT_EQ(control(0)->get_position(), control(0)->rest_position());

  // A press on a cell's corner, outside its disc, is no tap.
  const engine::Rect2 head = *engine::testing::ScenarioRunner::rect_of(control(1));
  input().tap(head.position + engine::Vector2(2, 2));
  frames(1);
  EXPECT_EQ(game()->moves, 2);

  // The single leaves; the long piece it blocked may leave at once, while it still slides.
  tap_piece(1);
  EXPECT_TRUE(control(1)->is_escaping());
  EXPECT_FALSE(control(1)->piece_data->active);
  tap_piece(0);
  EXPECT_TRUE(control(0)->is_escaping());
  EXPECT_EQ(game()->moves, 4);
  // A tap on a sliding piece is ignored.
  tap_piece(1);
  EXPECT_EQ(game()->moves, 4);
  const auto saved = save_lines();
  EXPECT_EQ(saved[2], "4");
  EXPECT_EQ(saved[7], "1,0,0");  // the long piece has left

  // The last piece: its move, then solved, once.
  tap_piece(2);
  EXPECT_EQ(events, (std::vector<std::string>{"move", "move", "move", "move", "move", "solved"}));
  ASSERT_TRUE(wait_for(State::STOPPED));
  EXPECT_FALSE(has_save());
  seconds(1.5);
  EXPECT_FALSE(control(1)->is_visible());
  EXPECT_TRUE(page->_hint_button->is_disabled());
  page->request_hint();  // stopped: nothing
  EXPECT_FALSE(page->is_hint_pending());

  // A first best: the same number twice, and in the record.
  ArrowEndGameOverlay* end = page->_arrow_endgame_overlay;
  EXPECT_EQ(end->get_title(), ":VICTORY");
  EXPECT_FALSE(end->_revive_button->is_visible());
  const int score = ArrowScore::calculate(Difficulty::EASY, 5, game()->time);
  EXPECT_EQ(end->_score_label->get_text(), std::to_string(score));
  EXPECT_EQ(end->_best_label->get_text(), std::to_string(score));
  EXPECT_EQ(game()->highscore(), score);
  EXPECT_EQ(end->get_reward().get("coin", -1).as_int(-1),
            ArrowScore::reward_coins(score, Difficulty::EASY));
}

TEST_F(GArrowPageTest, TheHintHighlightsTheFirstFreePieceUntilATapOrItsTimeIsUp) {
  open();
  start(Difficulty::EASY);
  int shown = 0;
  board()->hint_highlighted.connect(page, [&] { ++shown; });
  // Every piece blocked: nothing.
  use(8, 14, {piece({{0, 0}}, kRight), piece({{1, 0}}, kLeft)});
  board()->highlight_hint();
  EXPECT_EQ(shown, 0);
  EXPECT_EQ(board()->highlighted(), nullptr);

  use(8, 14,
      {piece({{0, 0}}, kRight), piece({{1, 0}}, kLeft), piece({{4, 4}}, kDown),
       piece({{6, 6}}, kUp)});
  board()->highlight_hint();
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(board()->highlighted(), control(2));
  EXPECT_TRUE(control(2)->is_highlighted());
  seconds(1.5);
  EXPECT_EQ(board()->highlighted(), nullptr);
  EXPECT_FALSE(control(2)->is_highlighted());

  board()->highlight_hint();
  tap_piece(0);  // a blocked tap is taken, and clears it
  EXPECT_EQ(board()->highlighted(), nullptr);
  EXPECT_FALSE(control(2)->is_highlighted());

  // Locked (stopped or restarting), the board takes neither taps nor hints.
  board()->unlocked = false;
  board()->highlight_hint();
  tap_piece(3);
  EXPECT_EQ(shown, 2);
  EXPECT_EQ(game()->moves, 1);
}

TEST_F(GArrowPageTest, SnapshotsRestoreTheirGridKeepTheOrderAndHideWhatLeft) {
  open();
  start(Difficulty::EASY);
  const std::pair<engine::Ref<Difficulty>, Cell> cases[] = {
      {Difficulty::EASY, {8, 14}}, {Difficulty::MODERATE, {10, 17}}, {Difficulty::HARD, {12, 20}}};
  for (const auto& [d, size] : cases) {
    SCOPED_TRACE(d->name);
    ArrowSnapshot snap;
    snap.difficulty = d;
    snap.pieces = {
        {{{2, 2}, {2, 3}}, kUp, false}, {{{0, 0}}, kLeft, true}, {{{5, 5}}, kDown, true}};
    board()->load_snapshot(snap);
    frames(1);
    EXPECT_EQ(board()->columns, size.x);
    EXPECT_EQ(board()->rows, size.y);
    EXPECT_FALSE(control(0)->is_visible());
    EXPECT_TRUE(control(1)->is_visible());
    EXPECT_EQ(board()->puzzle()->active_piece_count(), 2);
    EXPECT_EQ(board()->puzzle()->get_piece_at({2, 2}), nullptr);
    auto back = board()->create_snapshot(d, 3.5, 7);
    EXPECT_EQ(back->pieces, snap.pieces);
    EXPECT_EQ(back->time, 3.5);
    EXPECT_EQ(back->moves, 7);
  }
}

TEST_F(GArrowPageTest, AutosavesEveryFiveSecondsAndAResumedGameGoesOnFromItsLastSave) {
  open();
  start(Difficulty::MODERATE);
  tap_piece(0);
  const std::string after_tap = read_text(save_path());
  seconds(2);
  EXPECT_EQ(read_text(save_path()), after_tap);  // the tap did not reset the counter
  seconds(3.2);
  const auto lines = save_lines();
  const double saved_time = std::stod(lines[1]);
  EXPECT_GE(saved_time, 5.0);
  EXPECT_LT(saved_time, 5.6);
  EXPECT_EQ(lines[2], "1");
  const std::string text = read_text(save_path());

  // Left and opened again: Load resumes the time and the moves of the last save.
  open();
  ArrowConfigOverlay* config = page->_arrow_config_overlay;
  ASSERT_FALSE(config->_load_button->is_disabled());
  config->_load_button->press();
  ASSERT_TRUE(wait_for(State::STARTED));
  EXPECT_EQ(game()->difficulty, Difficulty::MODERATE);
  EXPECT_EQ(game()->moves, 1);
  EXPECT_EQ(page->_moves_label->get_text(), "1");
  EXPECT_GE(game()->time, saved_time);
  EXPECT_LT(game()->time, saved_time + 0.5);
  EXPECT_EQ(board()->columns, 10);
  // The same pieces, those that had left still gone.
  EXPECT_EQ(
      ArrowSerializer::to_text(*board()->create_snapshot(Difficulty::MODERATE, saved_time, 1)),
      text);

  // Restart from the pause panel: the save goes and Load stays disabled.
  page->pause_game(true);
  frames(2);
  game()->restart_async().detach();
  ASSERT_TRUE(wait_for(State::CONFIGURING));
  frames(2);
  EXPECT_FALSE(has_save());
  EXPECT_TRUE(config->_load_button->is_disabled());
}

TEST_F(GArrowPageTest, AHintCostsOneVerifiedVideoAndIsRefusedWhilePausedOrPending) {
  open();
  start(Difficulty::EASY);
  use(8, 14, {piece({{0, 0}}, kRight), piece({{1, 0}}, kLeft), piece({{4, 4}}, kDown)});
  // Paused: nothing.
  page->pause_game(true);
  frames(2);
  page->request_hint();
  EXPECT_FALSE(page->is_hint_pending());
  page->pause_game(false);
  frames(2);
  ASSERT_EQ(game()->state(), State::STARTED);

  page->request_hint();
  EXPECT_TRUE(page->is_hint_pending());
  EXPECT_TRUE(page->_hint_button->is_disabled());
  page->request_hint();  // refused while the video runs
  seconds(0.5);
  EXPECT_EQ(board()->highlighted(), nullptr);
  seconds(0.7);
  EXPECT_FALSE(page->is_hint_pending());
  EXPECT_FALSE(page->_hint_button->is_disabled());
  EXPECT_EQ(board()->highlighted(), control(2));
  seconds(1.5);

  // A video that is not verified (here: no ad service to show one): the toast and no hint.
  root()->remove_child(AdManager::instance()).reset();
  page->request_hint();
  frames(3);
  EXPECT_FALSE(page->is_hint_pending());
  EXPECT_EQ(board()->highlighted(), nullptr);
  bool toast = false;
  for (const auto& child : toasts->children())
    if (auto* t = dynamic_cast<Toast*>(child.get()); t && t->_label)
      toast = toast || t->_label->get_displayed_text() == engine::tr(":AD_FAILED");
  EXPECT_TRUE(toast);
}

TEST_F(GArrowPageTest, PiecesKeepTheirColourIndexThroughAPaletteChange) {
  open();
  start(Difficulty::EASY);
  auto palette = engine::make_ref<Palette>();
  palette->color_1 = engine::Color(0.1f, 0.2f, 0.3f);
  palette->color_2 = engine::Color(0.4f, 0.5f, 0.6f);
  palette->color_3 = engine::Color(0.7f, 0.8f, 0.9f);
  palette->color_4 = engine::Color(0.9f, 0.1f, 0.5f);
  palette->icon_color = engine::Color(0.3f, 0.3f, 0.3f);
  const engine::Color colors[4] = {palette->color_1, palette->color_2, palette->color_3,
                                   palette->color_4};
  for (int i = 0; i < board()->piece_control_count(); ++i) {
    ArrowPiece* c = control(i);
    const int index = c->color_index;
    ASSERT_GE(index, 0);
    ASSERT_LE(index, 3);
    c->apply_palette(palette);
    EXPECT_EQ(c->color_index, index);
    EXPECT_EQ(c->body_color(), colors[index]);
    EXPECT_EQ(c->head_color(), palette->icon_color);
  }
  // An index outside 0 to 3 is drawn anew.
  engine::Random random(4);
  control(0)->set_color_index(9, &random);
  EXPECT_GE(control(0)->color_index, 0);
  EXPECT_LE(control(0)->color_index, 3);
}

class GArrowScreenshotTest : public GArrowPageTest,
                             public ::testing::WithParamInterface<const char*> {
 protected:
  testsupport::HeadlessAppOptions app_options() const override {
    return {.draw = true, .locale = GetParam()};
  }
  void SetUp() override {
    GArrowPageTest::SetUp();
    // The settings service applies its stored language when it loads.
    engine::TranslationServer::get().set_locale(GetParam());
  }
  void TearDown() override {
    GArrowPageTest::TearDown();
    engine::TranslationServer::get().set_locale("en");
  }
  void save(const std::string& name) {
    frames(2);
    engine::Image image = driver->device()->screenshot();
    const char* out = std::getenv("GARROW_SCREENSHOT_DIR");
    const std::string suffix = std::string(GetParam()) == "en" ? "" : std::string("_") + GetParam();
    const std::string path = std::string(out ? out : ".") + "/" + name + suffix + ".png";
    EXPECT_TRUE(image.save_png(path)) << path;
  }
};

TEST_P(GArrowScreenshotTest, AHardPuzzleMidGameWithTheHintShown) {
  open();
  start(Difficulty::HARD);
  // A few pieces gone: the first hints, one after another.
  for (int k = 0; k < 6; ++k) {
    ArrowPieceData* free = ArrowSolver::find_safe_piece(*board()->puzzle());
    ASSERT_NE(free, nullptr);
    tap_piece(board()->puzzle()->index_of(*free));
    seconds(0.2);
  }
  seconds(2.5);
  board()->highlight_hint();
  ASSERT_NE(board()->highlighted(), nullptr);
  save("g_arrow");
}

TEST_P(GArrowScreenshotTest, TheConfigurationPanelWithASavedGameAndTheEndPanel) {
  std::filesystem::create_directories(dir.file("saves"));
  std::ofstream(save_path()) << "1\n42.5\n9\n1\n1\n0,0\n0,-1,1\n";
  open();
  seconds(0.5);
  EXPECT_FALSE(page->_arrow_config_overlay->_load_button->is_disabled());
  save("g_arrow_config");
  start(Difficulty::EASY);
  use(8, 14, {piece({{3, 6}, {3, 7}, {4, 7}}, kUp)});
  tap_piece(0);
  ASSERT_TRUE(wait_for(State::STOPPED));
  seconds(1.5);
  save("g_arrow_end");
}

INSTANTIATE_TEST_SUITE_P(Locales, GArrowScreenshotTest, ::testing::Values("en", "zh_CN", "zh_HK"));

}  // namespace
}  // namespace app
