/*
 * Plays the 2048 game and its board on a headless tree and checks scores, positions, tiles on
 * screen and the save and record files. Most game tests build a Fixture, call add_game and then
 * start, and drive moves through play or through play_async when they must look inside a move. The
 * expected position comes from the rules and a second random source with the board's own seed, so
 * it is worked out apart from the board. Later tests render one frame to check colours, and replay
 * whole games on a bare board to compare seeds.
 */
#include "game/g_2048/g_2048.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"
#include "engine/io/file_writer.h"
#include "engine/render/image.h"
#include "engine/render/render_device.h"
#include "engine/scene2d/app_driver.h"
#include "engine/testing/headless_tree.h"
#include "game/g_2048/g_2048_tile.h"
#include "global/services/palettes/palette.h"
#include "global/services/random_manager.h"
#include "global/services/record_manager.h"
#include "global/services/save_game_manager.h"
#include "global/services/tween_manager.h"
#include "support/temp_user_dir.h"

namespace app {
namespace {

using engine::Dictionary;
using engine::Direction;
using engine::Ref;
using engine::Task;
using State = Game::State;
using MoveState = G2048::MoveState;
using Indices = G2048Rules::Indices;

// Seeds both the board and Fixture::spawns. The two must stay equal, or predict would name other
// spawn cells than the board picks.
constexpr uint64_t kSeed = 2048;

// What the disk holds, once the queued saves have landed.
std::string read_file(const std::string& path) {
  engine::flush_file_writes();
  std::ifstream f(path, std::ios::binary);
  std::stringstream ss;
  // A file that cannot be opened gives an empty string here, so a missing save shows up as a
  // failed text comparison.
  ss << f.rdbuf();
  return ss.str();
}

// Makes _get_reward callable from a test, so the reward table can be checked with no board, tree
// or played game.
class RewardProbe : public G2048 {
 public:
  using G2048::_get_reward;
};

// One user directory and one tree per test. The directory is declared first and so outlives the
// tree and the services in it. The game and board are owned by the tree, and the raw pointers here
// stay null until add_game runs.
struct Fixture {
  testsupport::TempUserDir dir;
  engine::testing::HeadlessTree ht;
  Ref<GameInfo> info = engine::make_ref<GameInfo>();
  G2048Board* board = nullptr;
  G2048* game = nullptr;
  std::vector<Dictionary> stopped;
  // Replays the board's spawns.
  G2048Rules::Random spawns{kSeed};

  // The game is not added here, so a test can still write a record file or add a TweenManager
  // before the game exists.
  Fixture() {
    ht.root()->add_new_child<RecordManager>();
    ht.root()->add_new_child<SaveGameManager>();
    info->set_name("g_2048");
  }
  // The board is seeded before it enters the tree and goes in ahead of the game, which needs its
  // pointer set before it is added itself.
  void add_game() {
    auto b = std::make_unique<G2048Board>();
    b->set_seed(kSeed);
    board = ht.root()->add_child(std::move(b));
    auto g = std::make_unique<G2048>();
    g->game_info = info;
    g->board = board;
    g->on_stopping = [this](Dictionary d) { stopped.push_back(d); };
    game = ht.root()->add_child(std::move(g));
  }
  // Without a snapshot the key is left out of the data and a new game begins. The assertion inside
  // returns only from this helper, so a test goes on even if the start never finishes.
  void start(Ref<G2048Snapshot> snap = nullptr) {
    Dictionary data;
    if (snap) data["snapshot"] = snap;
    game->start_async(data).detach();
    ASSERT_TRUE(ht.advance_until([&] { return game->state() == State::STARTED; }));
  }
  // Runs frames until the move is over and returns its score, or -1 with a recorded failure if it
  // never ends. It does not suit a move that ends the game, as that task stays open until the next
  // game.
  int64_t play(Direction d) {
    Task<int64_t> t = game->play_async(d);
    EXPECT_TRUE(ht.advance_until([&] { return t.done(); }));
    return t.done() ? t.result() : -1;
  }
  int64_t undo() {
    Task<int64_t> t = game->undo_async();
    EXPECT_TRUE(ht.advance_until([&] { return t.done(); }));
    return t.done() ? t.result() : -1;
  }
  // The position the rules give for a move and the board's next spawn.
  Ref<G2048Snapshot> predict(const G2048Snapshot& from, Direction d) {
    // Each call takes one draw from spawns, as the board does for a played move, so call it once
    // per move and in the same order. The callers start from a snapshot, which leaves the first
    // draw to the first move.
    auto m = G2048Rules::slide(from.indices, d);
    int cell = G2048Rules::choose_spawn_cell(m.after, spawns);
    // A full board gives -1 and gets no tile. Index 1 is the tile 2.
    if (cell >= 0) m.after[cell] = 1;
    return G2048Snapshot::make(from.score + m.gain, m.after);
  }
  std::string save_path() const { return dir.file("saves/g_2048.sav"); }
  bool has_save() const {
    // Deletions are checked through this as well as writes, so pending file work has to finish
    // before the disk is asked.
    engine::flush_file_writes();
    return std::filesystem::exists(save_path());
  }
};

Ref<G2048Snapshot> snap(int64_t score, const Indices& indices) {
  return G2048Snapshot::make(score, indices);
}

// Once a board is at rest its tiles stand exactly on its position.
void expect_tiles_at_rest(const G2048Board& board) {
  // Counts the tiles the position calls for. Comparing it with the board's own count at the end
  // catches leftovers, such as a merged tile that was never removed.
  int count = 0;
  for (int c = 0; c < G2048Rules::CELL_COUNT; ++c) {
    SCOPED_TRACE(testing::Message() << "cell " << c);
    const int index = board.snapshot()->indices[c];
    G2048Tile* tile = board.get_tile(c);
    if (index == 0) {
      EXPECT_EQ(tile, nullptr);
      continue;
    }
    ++count;
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->get_index(), index);
    EXPECT_EQ(tile->get_position(), G2048Board::cell_position(c));
    EXPECT_FLOAT_EQ(tile->get_scale().x, 1.0f);
    EXPECT_FLOAT_EQ(tile->get_modulate().a, 1.0f);
  }
  EXPECT_EQ(board.get_tile_count(), count);
  EXPECT_EQ(board.indices(), board.snapshot()->indices);
  EXPECT_EQ(board.score(), board.snapshot()->score);
  EXPECT_FALSE(board.is_busy());
}

// The second row reads _ 2 _ 4 and the rest is empty. Every direction moves something and none
// merges, so a first move from here is always legal and gains 0.
const Indices kSparse = {0, 0, 0, 0, 0, 1, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0};

TEST(G2048GameTest, NewGameHasOneTile2AndAResumedGameItsPosition) {
  Fixture f;
  f.add_game();
  f.start();
  int tiles = 0;
  for (int v : f.board->snapshot()->indices) {
    if (v) {
      EXPECT_EQ(v, 1);
    }
    tiles += v ? 1 : 0;
  }
  EXPECT_EQ(tiles, 1);
  EXPECT_EQ(f.game->score(), 0);
  EXPECT_FALSE(f.game->can_undo());
  expect_tiles_at_rest(*f.board);

  // A second fixture has its own directory and tree, so the check for a missing save cannot be
  // affected by the first game.
  Fixture r;
  r.add_game();
  // Indices are powers of two: 11 is 2048 and 17 is 131072. The gaps between tiles show that
  // resuming places them without sliding anything.
  const Indices mid = {0, 1, 0, 2, 0, 0, 3, 0, 11, 0, 0, 4, 5, 6, 0, 17};
  r.start(snap(2468, mid));
  EXPECT_EQ(r.board->snapshot()->indices, mid);
  EXPECT_EQ(r.game->score(), 2468);
  expect_tiles_at_rest(*r.board);
  EXPECT_EQ(r.board->get_tile(15)->get_label_text(), "131072");
  // Six digits get a smaller font than the four digits of 2048 in the next check.
  EXPECT_EQ(r.board->get_tile(15)->get_label_font_size(), 36);
  EXPECT_EQ(r.board->get_tile(8)->get_label_font_size(), 48);  // 2048
  EXPECT_FALSE(r.has_save());  // nothing is written before the first move
}

TEST(G2048GameTest, EveryMoveAndUndoIsSavedAndReadsBackExactly) {
  Fixture f;
  f.add_game();
  Ref<G2048Snapshot> start = snap(100, kSparse);
  f.start(start);
  Ref<G2048Snapshot> expected = start;
  for (Direction d : {Direction::LEFT, Direction::DOWN, Direction::RIGHT}) {
    SCOPED_TRACE(engine::direction_name(d));
    // The prediction continues from the previous prediction and not from the board, so an error in
    // one move also shows in the later ones.
    expected = f.predict(*expected, d);
    EXPECT_EQ(f.play(d), expected->score);
    EXPECT_TRUE(f.board->snapshot()->same_as(*expected));
    expect_tiles_at_rest(*f.board);
    EXPECT_EQ(read_file(f.save_path()), G2048Serializer::to_text(*expected));
    Ref<G2048Snapshot> back = f.game->load_saved_game();
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->same_as(*expected));
  }
  // The last history entry is the position before the latest move. It must be fetched now, because
  // the undo takes it off the history.
  Ref<G2048Snapshot> before_last = f.board->history().back();
  f.undo();
  EXPECT_TRUE(f.board->snapshot()->same_as(*before_last));
  expect_tiles_at_rest(*f.board);
  EXPECT_EQ(read_file(f.save_path()), G2048Serializer::to_text(*before_last));
}

TEST(G2048GameTest, AMoveSlidesThenSpawnsOverTwiceTheAnimationTime) {
  Fixture f;
  f.add_game();
  // 2 2 _ _ in the top row.
  f.start(snap(0, {1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  Task<int64_t> t = f.game->play_async(Direction::LEFT);
  // Two frames are enough to be inside the slide, while the merged tile has not yet grown back to
  // full size.
  f.ht.advance_frames(2);
  EXPECT_EQ(f.game->move_state(), MoveState::PLAY);
  G2048Tile* partner = f.board->get_tile(0);
  ASSERT_NE(partner, nullptr);
  EXPECT_EQ(partner->get_index(), 2);  // already the merged tile, jumping back from 0.8
  EXPECT_GT(partner->get_scale().x, 0.8f);
  EXPECT_LT(partner->get_scale().x, 1.0f);
  EXPECT_EQ(f.board->get_tile_count(), 2);  // the merging tile fades, still there
  // This and the next step bracket the length of the move: it is unfinished after two frames and
  // 0.2 seconds, and done 0.1 seconds later.
  f.ht.advance_seconds(0.2);
  EXPECT_FALSE(t.done());  // the new tile is still growing
  f.ht.advance_seconds(0.1);
  ASSERT_TRUE(t.done());
  // The score was 0 and merging 2 and 2 gains 4.
  EXPECT_EQ(t.result(), 4);
  expect_tiles_at_rest(*f.board);
  // Still two, but not the same two: the faded tile is gone and the spawned one has taken its
  // place in the count.
  EXPECT_EQ(f.board->get_tile_count(), 2);
}

TEST(G2048GameTest, WithAnimationOffAMoveEndsAtOnce) {
  Fixture f;
  TweenManager* tm = f.ht.root()->add_new_child<TweenManager>();
  // Switched off before the game and board are added and before any move starts.
  tm->enabled = false;
  f.add_game();
  f.start(snap(0, kSparse));
  Task<int64_t> t = f.game->play_async(Direction::UP);
  // Two frames stand in for the whole move, far less than the animated one in the test above
  // needs.
  f.ht.advance_frames(2);
  EXPECT_TRUE(t.done());
  expect_tiles_at_rest(*f.board);
}

TEST(G2048GameTest, MovesQueuedDuringAnAnimationPlayOneAfterAnother) {
  Fixture f;
  f.add_game();
  Ref<G2048Snapshot> start = snap(0, kSparse);
  f.start(start);
  Task<int64_t> first = f.game->play_async(Direction::LEFT);
  // Lets the first move reach PLAY, so the next two really have to wait. The queue count of 2
  // leaves out the move in play.
  f.ht.advance_frames(1);
  ASSERT_EQ(f.game->move_state(), MoveState::PLAY);
  Task<int64_t> second = f.game->play_async(Direction::RIGHT);
  Task<int64_t> third = f.game->play_async(Direction::DOWN);
  EXPECT_EQ(f.game->queued_move_count(), 2);
  ASSERT_TRUE(f.ht.advance_until([&] { return first.done() && second.done() && third.done(); }));

  Ref<G2048Snapshot> expected = start;
  for (Direction d : {Direction::LEFT, Direction::RIGHT, Direction::DOWN}) {
    // Guards the setup: a blocked move would drop the rest of the queue, and the test would no
    // longer be about order.
    ASSERT_TRUE(G2048Rules::can_play(expected->indices, d));
    expected = f.predict(*expected, d);
  }
  EXPECT_TRUE(f.board->snapshot()->same_as(*expected));
  EXPECT_EQ(f.board->history().size(), 3u);
  EXPECT_EQ(third.result(), expected->score);
  EXPECT_EQ(f.game->move_state(), MoveState::IDLE);
  EXPECT_EQ(f.game->queued_move_count(), 0);
  expect_tiles_at_rest(*f.board);
}

TEST(G2048GameTest, AQueuedMoveThatCannotPlayDropsTheRestOfTheQueue) {
  Fixture f;
  f.add_game();
  // Left is the only way the top row moves, and after it (the freed cell takes the new tile 2)
  // left is blocked while down still could play.
  const Indices board = {2, 3, 1, 1, 4, 5, 6, 7, 4, 6, 5, 8, 9, 10, 8, 7};
  f.start(snap(0, board));
  Task<int64_t> first = f.game->play_async(Direction::LEFT);
  Task<int64_t> blocked = f.game->play_async(Direction::LEFT);
  Task<int64_t> dropped = f.game->play_async(Direction::DOWN);
  ASSERT_TRUE(f.ht.advance_until([&] { return first.done() && blocked.done() && dropped.done(); }));
  // One entry means that only the first move was played, although all three tasks have ended.
  EXPECT_EQ(f.board->history().size(), 1u);
  EXPECT_EQ(f.board->snapshot()->indices,
            (Indices{2, 3, 2, 1, 4, 5, 6, 7, 4, 6, 5, 8, 9, 10, 8, 7}));
  // Cells 4 and 8 both hold index 4 and would merge downwards. The third move was therefore
  // dropped with the queue and was not itself blocked.
  EXPECT_TRUE(f.board->can_play(Direction::DOWN));
  EXPECT_EQ(f.game->queued_move_count(), 0);

  // A move that changes nothing, asked at rest, plays nothing and saves nothing new.
  const std::string saved = read_file(f.save_path());
  // The board is full and no row has equal neighbours, so right is blocked. The result 4 is the
  // unchanged score from the first merge.
  EXPECT_EQ(f.play(Direction::RIGHT), 4);
  EXPECT_EQ(f.board->history().size(), 1u);
  EXPECT_EQ(read_file(f.save_path()), saved);
}

TEST(G2048GameTest, UndoHistoryHoldsTenAndTenUndosReturnToAfterTheFirstMove) {
  Fixture f;
  f.add_game();
  f.start(snap(0, kSparse));
  std::vector<Ref<G2048Snapshot>> after;
  // Eleven moves are one more than the history holds, so the starting position falls out and the
  // position after move 0 becomes the oldest entry.
  for (int move = 0; move < 11; ++move) {
    Direction d = Direction::NONE;
    // Takes the first direction that can play. NONE left over would mean a stuck board, and the
    // assertion below stops the test there.
    for (Direction c : engine::kDirections)
      if (f.board->can_play(c)) {
        d = c;
        break;
      }
    ASSERT_NE(d, Direction::NONE);
    f.play(d);
    after.push_back(f.board->snapshot());
  }
  EXPECT_EQ(f.board->history().size(), 10u);
  EXPECT_TRUE(f.board->history().front()->same_as(*after[0]));
  for (int i = 0; i < 10; ++i) {
    ASSERT_TRUE(f.game->can_undo());
    f.undo();
    // The current position is after[10], so the first undo gives after[9] and the tenth gives
    // after[0].
    EXPECT_TRUE(f.board->snapshot()->same_as(*after[9 - i]));
  }
  EXPECT_FALSE(f.game->can_undo());
  EXPECT_EQ(f.game->score(), after[0]->score);
  expect_tiles_at_rest(*f.board);
  EXPECT_EQ(read_file(f.save_path()), G2048Serializer::to_text(*after[0]));
  // An undo with an empty history changes nothing.
  EXPECT_EQ(f.undo(), after[0]->score);
  EXPECT_TRUE(f.board->snapshot()->same_as(*after[0]));
}

TEST(G2048GameTest, RestartDeletesTheSaveAndANewGameStartsWithoutUndo) {
  Fixture f;
  f.add_game();
  f.start(snap(0, kSparse));
  f.play(Direction::LEFT);
  f.play(Direction::RIGHT);
  // Both are confirmed first, so that their absence after the restart means something.
  ASSERT_TRUE(f.game->can_undo());
  ASSERT_TRUE(f.has_save());
  f.game->pause();
  f.game->restart_async().detach();
  // The save must be gone already at this point, before the next game starts, so leaving now would
  // not bring the old position back.
  ASSERT_EQ(f.game->state(), State::CONFIGURING);
  EXPECT_FALSE(f.has_save());
  f.start();
  EXPECT_FALSE(f.game->can_undo());
  EXPECT_EQ(f.game->score(), 0);
  // A resumed game, too, starts with nothing to undo.
  f.play(Direction::LEFT);
  f.game->pause();
  f.game->restart_async().detach();
  f.start(snap(8, kSparse));
  EXPECT_FALSE(f.game->can_undo());
}

TEST(G2048GameTest, RewardIsTheWholeThousandsUpToAHundredCoinsAndOneCardPull) {
  RewardProbe probe;
  // Pairs of score and coins. 999 is short of the first thousand, 12300 drops its 300, 99999 stays
  // just below the cap, 250000 is held at 100, and a negative score earns nothing.
  const std::pair<int64_t, int64_t> cases[] = {
      {0, 0}, {999, 0}, {1000, 1}, {12300, 12}, {99999, 99}, {100000, 100}, {250000, 100}, {-5, 0}};
  for (auto [score, coin] : cases) {
    SCOPED_TRACE(score);
    Dictionary r = probe._get_reward(Dictionary{{"score", score}});
    EXPECT_EQ(r.get("coin").as_int(), coin);
    EXPECT_EQ(r.get("tcg").as_int(), 1);
  }
}

TEST(G2048GameTest, TheLastPossibleMoveEndsTheGameAtOnce) {
  Fixture f;
  std::filesystem::create_directories(f.dir.file("records"));
  // The old record is on disk before the game is added, so the game has 500 to beat.
  std::ofstream(f.dir.file("records/g_2048.json")) << R"({"highscore":500})";
  f.add_game();
  // The page resumes the saved position: 2 16 16 4 on top, nothing else can move, and left
  // leaves a full board without a pair.
  std::filesystem::create_directories(f.dir.file("saves"));
  std::filesystem::copy_file(std::string(APP_SOURCE_DIR) + "/tests/fixtures/g_2048/last_move.sav",
                             f.save_path());
  Ref<G2048Snapshot> saved = f.game->load_saved_game();
  ASSERT_TRUE(saved);
  f.start(saved);
  ASSERT_TRUE(f.board->can_play(Direction::LEFT));

  Task<int64_t> last = f.game->play_async(Direction::LEFT);
  // Waits for the state and not for the task: the deciding move stays open after the game has
  // stopped, and waiting for it would never succeed.
  ASSERT_TRUE(f.ht.advance_until([&] { return f.game->state() == State::STOPPED; }));
  EXPECT_FALSE(f.board->can_play(G2048Board::ALL));
  EXPECT_FALSE(f.has_save());
  ASSERT_EQ(f.stopped.size(), 1u);
  const Dictionary& data = f.stopped[0];
  EXPECT_EQ(data.get("score").as_int(), 12300);
  // The stop data carries the old best for comparison, while the game and the record file below
  // already hold the new one.
  EXPECT_EQ(data.get("highscore").as_int(), 500);  // the best before this game
  Dictionary reward = data.get("reward").as_dictionary();
  EXPECT_EQ(reward.get("coin").as_int(), 12);
  EXPECT_EQ(reward.get("tcg").as_int(), 1);
  EXPECT_EQ(f.game->highscore(), 12300);
  EXPECT_EQ(read_file(f.dir.file("records/g_2048.json")), R"({"highscore":12300})");
  // The move machine does not return to IDLE after the last move. It stays in PLAY until another
  // game starts.
  EXPECT_EQ(f.game->move_state(), MoveState::PLAY);

  // Moves are ignored until the next game; the waiting move ends only once that one runs.
  f.ht.advance_frames(5);
  EXPECT_FALSE(last.done());
  Task<int64_t> ignored = f.game->play_async(Direction::RIGHT);
  f.ht.advance_frames(5);
  // The late move is not put in the queue, so it cannot be played by the next game either.
  EXPECT_EQ(f.game->queued_move_count(), 0);
  EXPECT_EQ(f.board->score(), 12300);
  EXPECT_FALSE(f.has_save());
  f.game->restart_async().detach();
  f.start();
  ASSERT_TRUE(f.ht.advance_until([&] { return last.done() && ignored.done(); }));
  // The task reports the score when it ends, which by now is that of the new game. The 12300 is
  // found only in the stop data.
  EXPECT_EQ(last.result(), 0);
  EXPECT_FALSE(f.has_save());
  EXPECT_EQ(f.stopped.size(), 1u);
}

TEST(G2048GameTest, FreeingTheGameAndBoardDuringAMoveIsSafe) {
  Fixture f;
  f.add_game();
  f.start(snap(0, kSparse));
  Task<int64_t> t = f.game->play_async(Direction::LEFT);
  // Leaves one move in play and one waiting, so both kinds of suspended task exist when the nodes
  // are freed.
  Task<int64_t> queued = f.game->play_async(Direction::RIGHT);
  f.ht.advance_frames(3);
  f.game->queue_free();
  f.board->queue_free();
  // Frames go on well past the freeing, so anything that still tried to resume the move would run
  // here. The task never completes, as its game is gone.
  f.ht.advance_frames(30);
  EXPECT_FALSE(t.done());
}

TEST(G2048GameTest, WithoutABoardTheGameSaysSoAndDoesNothing) {
  Fixture f;
  // Must exist before the game is added, since the message is logged as the game enters the tree.
  engine::LogCapture cap;
  auto g = std::make_unique<G2048>();
  g->game_info = f.info;
  G2048* game = f.ht.root()->add_child(std::move(g));
  EXPECT_TRUE(cap.contains("G2048 is not set up."));
  game->start_async().detach();
  Task<int64_t> t = game->play_async(Direction::LEFT);
  f.ht.advance_frames(3);
  // The move ends by itself instead of waiting for a game that cannot start, so a caller awaiting
  // it is not left hanging.
  EXPECT_TRUE(t.done());
  EXPECT_EQ(game->score(), 0);
}

}  // namespace
}  // namespace app

namespace app {
namespace {

// Allows up to 5 steps of 255 in each channel, as 5/255 is just under 0.02. Alpha is not compared.
bool near(engine::Color a, engine::Color b) {
  return std::abs(a.r - b.r) < 0.02f && std::abs(a.g - b.g) < 0.02f && std::abs(a.b - b.b) < 0.02f;
}

TEST(G2048BoardDrawTest, TilesWearThePaletteGradientAndOutlinedLabels) {
  engine::AppOptions options;
  options.headless = true;
  options.window_size = {720, 1280};
  engine::AppDriver driver(options);
  ASSERT_TRUE(driver.init());
  auto palette = engine::make_ref<Palette>();
  palette->color_1 = engine::Color::from_rgba8(200, 30, 30);
  palette->color_2 = engine::Color::from_rgba8(30, 200, 30);
  palette->color_3 = engine::Color::from_rgba8(30, 30, 200);
  palette->icon_color = engine::Color::from_rgba8(250, 250, 250);
  palette->background_color = engine::Color::from_rgba8(20, 20, 20);
  auto b = std::make_unique<G2048Board>();
  b->set_position({360, 640});
  b->apply_palette(palette);
  G2048Board* board = driver.tree().get_root()->add_child(std::move(b));
  // The gradient runs from index 1 to 17, with its middle at (1 + 17) / 2 = 9. The three tiles
  // therefore land exactly on color_3, color_2 and color_1.
  Indices idx{};
  idx[0] = 1;    // the tile 2: the first stop
  idx[5] = 9;    // 512: halfway
  idx[15] = 17;  // 131072: the last stop
  board->reset_async(snap(0, idx)).detach();
  // The screenshot needs a rendered frame, and the tiles have to be in place for the getters
  // below.
  driver.step();

  EXPECT_EQ(board->get_tint(), Palette::modulate_against(palette->background_color));
  G2048Tile* first = board->get_tile(0);
  G2048Tile* last = board->get_tile(15);
  ASSERT_TRUE(first && last);
  EXPECT_TRUE(near(first->get_color(), palette->color_3));
  EXPECT_TRUE(near(board->get_tile(5)->get_color(), palette->color_2));
  EXPECT_TRUE(near(last->get_color(), palette->color_1));
  EXPECT_EQ(first->get_label_color(), palette->icon_color);
  EXPECT_EQ(first->get_label_outline_color(), Palette::modulate_against(first->get_color()));

  engine::Image shot = driver.device()->screenshot();
  // Reads the pixel at an offset from a cell's centre. Cell positions are relative to the board,
  // so its place in the window is added.
  auto at = [&](int cell, float dx, float dy) {
    engine::Vector2 p = engine::Vector2(360, 640) + G2048Board::cell_position(cell);
    return shot.get_pixel(int(p.x + dx), int(p.y + dy));
  };
  EXPECT_TRUE(near(at(0, -50, -50), palette->color_3)) << "inside the tile 2, off its label";
  EXPECT_TRUE(near(at(15, -50, -50), palette->color_1));
  // Half a pitch to the right of cell 0's centre lies midway between two cells, where no tile
  // covers the board.
  EXPECT_TRUE(near(at(0, G2048Board::PITCH / 2, 0), board->get_tint())) << "the gap: the board";
  // The label draws something other than the tile's colour across the tile's middle.
  int label_pixels = 0;
  for (int dx = -40; dx <= 40; ++dx)
    for (int dy = -20; dy <= 20; ++dy)
      label_pixels += near(at(15, dx, dy), last->get_color()) ? 0 : 1;
  // The scan takes 81 by 41 samples, 3321 in all. A modest share is enough to prove that text is
  // drawn, without tying the test to glyph shapes.
  EXPECT_GT(label_pixels, 50);
}

// The app's random source replays a game: the same seed gives the same spawns on a fresh board,
// and draws from other streams in between shift nothing.
TEST(G2048ReplayTest, TheSameAppSeedGivesTheSameGameAndOtherStreamsDoNotShiftIt) {
  // Plays one game and returns the position after the reset and after each move. The moves follow
  // a fixed rule, so the spawns are the only thing that can make two games differ.
  auto play = [](uint64_t seed, bool other_draws) {
    engine::testing::HeadlessTree ht;
    auto* random = ht.root()->add_new_child<RandomManager>(seed);
    auto* board = ht.root()->add_new_child<G2048Board>();
    // With no animation time the games finish quickly. Only the positions matter here.
    board->anim_time = 0;
    board->set_random(&random->stream("g_2048"));
    std::vector<Indices> positions;
    Task<> reset = board->reset_async();
    EXPECT_TRUE(ht.advance_until([&] { return reset.done(); }));
    positions.push_back(board->indices());
    // NONE asks whether any direction can play, so the loop ends at a stuck board or after 40
    // moves.
    for (int move = 0; move < 40 && board->can_play(Direction::NONE); ++move) {
      // Draws between the moves, where a generator shared by the streams would change the board's
      // next spawn.
      if (other_draws) {
        random->stream("g_tcg").next();
        random->stream("g_other").below(7);
      }
      for (Direction d : engine::kDirections) {
        if (!board->can_play(d)) continue;
        Task<> t = board->play_async(d);
        EXPECT_TRUE(ht.advance_until([&] { return t.done(); }));
        break;
      }
      positions.push_back(board->indices());
    }
    return positions;
  };
  const auto first = play(77, false);
  // Rules out a game that ended almost at once, for which the equalities below would prove little.
  EXPECT_GT(first.size(), 10u);
  EXPECT_EQ(play(77, false), first);
  EXPECT_EQ(play(77, true), first);
  // Shows that the seed really reaches the board. With a fixed seed inside it the checks above
  // would pass as well.
  EXPECT_NE(play(78, false), first);
}

}  // namespace
}  // namespace app
