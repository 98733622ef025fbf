// Ludo on the shipped layout: the layout's promises, the walk with its bounce, releases, jumps,
// crashes, finishing, turn passing, the bot's scores and the cell codes. Ring place r is code
// 200 + r; P1 starts at 0 (branch 48), P2 at 13, P3 at 26, P4 at 39; ring colours cycle P1..P4.
#include "game/g_ludo/ludo_rules.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

namespace app {
namespace {

// Players are single bits, so the same value serves as a seat's name in the finished list and as a
// cell's colour in the layout; seat numbers 0 to 3 are the separate form used to index arrays.
constexpr int P1 = 1, P2 = 2, P3 = 4, P4 = 8;

// Pieces are numbered through all seats, four to a seat: P3's piece 1 is 2 * 4 + 1 = 9. make()
// builds its codes in this same order.
int piece(int player, int j) {
  return ludo::seat_index(player) * 4 + j;
}

struct Fixture {
  // Pieces given by (player, index) -> code; the rest stay at home.
  std::map<std::pair<int, int>, int> at;
  // The move and score tables fill these fields by position, as in {pieces, true, true, false} for
  // safe zones off, so changing their order would silently change what the rows mean.
  bool can_jump = true, may_crash = true, has_safe_zones = true;
  std::vector<int> completed{};
};

// Turns a Fixture into loaded rules: it writes one code for each of the 16 pieces in piece order
// and hands them to reload() with P1 to move. A test that needs another seat to move sets
// current_player afterwards.
LudoRules make(const Fixture& f) {
  LudoRules rules;
  auto s = engine::make_ref<LudoSettings>();
  s->can_jump = f.can_jump;
  s->may_crash = f.may_crash;
  s->has_safe_zones = f.has_safe_zones;
  std::vector<int> codes;
  for (int i = 0; i < 16; ++i) {
    auto it = f.at.find({ludo::seat_bit(i / 4), i % 4});
    // A piece not listed gets the home cell of its own index, so no two pieces of a seat share
    // one: i = 5 is P2's piece 1 and gets 101.
    codes.push_back(it != f.at.end() ? it->second : 100 + i % 4);
  }
  EXPECT_TRUE(rules.reload(s, P1, f.completed, codes));
  return rules;
}

// Reads a piece's place back as a code, so expectations use the same numbers as the fixtures
// rather than the layout's internal cell indices.
int code(const LudoRules& r, int player, int j) {
  return r.layout().code_of(r.cell_of(piece(player, j)));
}

TEST(LudoLayoutTest, ShippedLayoutKeepsItsPromises) {
  const LudoLayout& l = LudoLayout::shipped();
  // Stops here if the layout is invalid, because the checks below index its lists.
  ASSERT_TRUE(l.valid());
  EXPECT_EQ(l.ring_size, 52);
  for (int s = 0; s < 4; ++s) {
    SCOPED_TRACE(s);
    const int bit = ludo::seat_bit(s);
    EXPECT_EQ(l.at(l.start[s]).color, bit);
    // Adding 52 keeps the difference from going negative where the walk wraps: P2 starts at 13 and
    // branches at 9, so 9 - 13 + 52 = 48.
    EXPECT_EQ((l.branch[s] - l.start[s] + 52) % 52, 48);
    EXPECT_EQ(l.runways[s].size(), 6u);
    EXPECT_EQ(l.kind(l.runways[s].back()), LudoKind::END);
    EXPECT_EQ(l.at(l.pending[s]).color, bit);
    int shortcuts = 0, safe = 0;
    // Every jump from a cell of the seat's walk ends at or before its BRANCH.
    for (int d = 0; d <= 48; ++d) {
      const int c = (l.start[s] + d) % 52;
      // Only cells of the seat's own colour make its pieces jump, so the others cannot carry it
      // past its BRANCH.
      if (l.at(c).color != bit) continue;
      const LudoKind k = l.kind(c);
      shortcuts += k == LudoKind::SHORTCUT;
      safe += k == LudoKind::SAFE_ZONE;
      const int jump = k == LudoKind::SHORTCUT                               ? 12
                       : (k == LudoKind::NORMAL || k == LudoKind::SAFE_ZONE) ? 4
                                                                             : 0;
      // A longer jump would carry a piece over the turn into its runway. P1's SHORTCUT at distance
      // 24 gives 24 + 12 = 36, while a NORMAL cell at distance 44 would just fit with 44 + 4 = 48.
      EXPECT_LE(d + jump, 48) << "cell " << c;
    }
    EXPECT_EQ(shortcuts, 1);
    EXPECT_EQ(safe, 1);
  }
}

TEST(LudoLayoutTest, BrokenLayoutsAreRefused) {
  const char* cases[] = {
      "",
      "[]",
      R"({"ring": []})",
      R"({"ring": [{"kind": "START", "color": 1, "position": [0, 0]},
                   {"kind": "IDLE", "color": 1, "position": [0, 0]}]})",
      R"({"ring": [{"kind": "START", "color": 1, "position": [0, 0]},
                   {"kind": "BRANCH", "color": 1, "position": [0, 0]}]})",  // other colours lack
  };
  for (const char* text : cases) {
    // A fresh string for each case, so a message left by an earlier one cannot satisfy the check
    // that parse() explains its refusal.
    std::string error;
    EXPECT_FALSE(LudoLayout::parse(text, &error)) << text;
    EXPECT_FALSE(error.empty());
  }
}

TEST(LudoLayoutTest, CellCodesRoundTrip) {
  const LudoLayout& l = LudoLayout::shipped();
  for (int s = 0; s < 4; ++s) {
    // Both ends of each code range: home 100 to 103, the pending cell 8, the ring 200 to 251 and
    // the runway 300 to 305.
    for (int code : {100, 103, 8, 200, 251, 300, 305}) {
      const int cell = l.cell_of_code(s, code);
      ASSERT_GE(cell, 0) << code;
      EXPECT_EQ(l.code_of(cell), code);
    }
    // Mostly the values just outside those ranges, where an off-by-one in the decoding would show.
    for (int code : {-1, 0, 7, 9, 99, 104, 199, 252, 299, 306, 1000})
      EXPECT_EQ(l.cell_of_code(s, code), -1);
  }
  EXPECT_EQ(l.cell_of_code(0, 8), l.pending[0]);
  // Home, pending and runway codes are relative to a seat, so 300 names a different cell for each
  // of these two seats and a code alone does not identify a cell.
  EXPECT_NE(l.cell_of_code(0, 300), l.cell_of_code(1, 300));
  EXPECT_EQ(l.ring_ahead(l.pending[0], 1), -1);  // logged: not a ring cell
  EXPECT_EQ(l.ring_ahead(0, 0), -1);             // logged: fewer than one step
  // The ring wraps: 50 + 3 = 53, which is place 1 of 52.
  EXPECT_EQ(l.ring_ahead(50, 3), 1);
}

// A small board: a ring of eight cells (each seat's START, then its BRANCH) and runways of one
// RUNWAY and the END.
std::string small_layout() {
  std::string ring, idle, pending, ways;
  auto cell = [](const char* kind, int color) {
    return std::string(R"({"kind": ")") + kind + R"(", "color": )" + std::to_string(color) +
           R"(, "position": [0, 0]})";
  };
  for (int s = 0; s < 4; ++s) {
    const int c = 1 << s;
    const std::string sep = s ? ", " : "";
    // Seat s gets START at ring place 2s and BRANCH at 2s + 1, so the order of these two pieces of
    // text sets the walk.
    ring += sep + cell("START", c) + ", " + cell("BRANCH", c);
    idle += sep + "[" + cell("IDLE", c) + ", " + cell("IDLE", c) + ", " + cell("IDLE", c) + ", " +
            cell("IDLE", c) + "]";
    pending += sep + cell("PENDING", c);
    // Runways, like home cells, are a list per seat, while the pending cells form one flat list
    // with a single entry for each seat.
    ways += sep + "[" + cell("RUNWAY", c) + ", " + cell("END", c) + "]";
  }
  return R"({"ring": [)" + ring + R"(], "idle": [)" + idle + R"(], "pending": [)" + pending +
         R"(], "runways": [)" + ways + "]}";
}

// The short runway is what makes this case reachable. On the shipped six-cell runway a value of 6
// from 304 takes one step to END and five back to 300, which is still on the runway.
TEST(LudoRulesTest, BouncingBackPastTheRunwayLeadsOntoTheOwnBranch) {
  std::string error;
  const std::optional<LudoLayout> layout = LudoLayout::parse(small_layout(), &error);
  ASSERT_TRUE(layout) << error;
  LudoRules rules(*layout);
  std::vector<int> codes;
  for (int i = 0; i < 16; ++i) codes.push_back(100 + i % 4);
  codes[0] = 300;  // P1 on its first runway cell
  ASSERT_TRUE(rules.reload(engine::make_ref<LudoSettings>(), P1, {}, codes));
  // The result holds the cells entered, one per step, without the cell the piece stands on, so a
  // value of 4 gives four entries.
  const std::vector<int> cells = rules.walk(0, 4);
  ASSERT_EQ(cells.size(), 4u);
  EXPECT_EQ(cells[0], layout->runways[0][1]);  // END
  EXPECT_EQ(cells[1], layout->runways[0][0]);  // turned back
  EXPECT_EQ(cells[2], layout->branch[0]);      // off the runway onto the own BRANCH
  EXPECT_EQ(cells[3], layout->runways[0][0]);  // and from there in again
  // Three steps end at the third entry of the walk, the own BRANCH.
  rules.make_move(0, 3, false);
  EXPECT_EQ(rules.cell_of(0), layout->branch[0]);
}

// One row of the move table. Only the pieces named in `after` are checked, and the last three
// fields have defaults that suit an ordinary move: the turn passes, the seat is not finished and
// nothing jumps.
struct MoveCase {
  const char* name;
  Fixture fixture;
  int player, j, value;
  bool repeat;
  // Expected code of every listed piece afterwards.
  std::map<std::pair<int, int>, int> after;
  bool passes = true;
  bool completed = false;
  int steps_of_kind_jump = 0;
};

TEST(LudoRulesTest, MovesOnTheBoard) {
  // Some rows traced: from the pending cell the first step is START, so 6 gives 200 and then 205.
  // From 303 a value of 5 goes 304, 305, 304, 303, 302. From 246 a value of 4 goes 247, 248, 300,
  // 301. From 212 a value of 4 reaches 216, P1's colour, and jumps to 220; that is P1's colour
  // too, but a second jump does not follow, and P2's piece on 216 stays because the move did not
  // end there.
  const MoveCase cases[] = {
      {"a release stops on the pending cell and keeps the turn",
       {},
       P1,
       0,
       6,
       true,
       {{{P1, 0}, 8}},
       false},
      {"a value that is not starting leaves home pieces", {}, P1, 0, 3, false, {{{P1, 0}, 100}}},
      {"pending value 1 lands on START and crashes there",
       {{{{P1, 0}, 8}, {{P2, 1}, 200}}},
       P1,
       0,
       1,
       false,
       {{{P1, 0}, 200}, {{P2, 1}, 101}}},
      {"pending value 6 crashes on START first and walks on five",
       {{{{P1, 0}, 8}, {{P2, 0}, 200}}},
       P1,
       0,
       6,
       false,
       {{{P1, 0}, 205}, {{P2, 0}, 100}}},
      {"a crash on another seat's START",
       {{{{P2, 0}, 211}, {{P1, 0}, 213}}},
       P2,
       0,
       2,
       false,
       {{{P2, 0}, 213}, {{P1, 0}, 100}}},
      {"two before END with 5 bounces to three before",
       {{{{P1, 0}, 303}}},
       P1,
       0,
       5,
       false,
       {{{P1, 0}, 302}}},
      {"own BRANCH leads onto the runway", {{{{P1, 0}, 246}}}, P1, 0, 4, false, {{{P1, 0}, 301}}},
      {"another seat's BRANCH is a ring cell",
       {{{{P1, 0}, 207}}},
       P1,
       0,
       3,
       false,
       {{{P1, 0}, 210}}},
      {"exactly on END finishes the piece",
       {{{{P1, 0}, 303}}},
       P1,
       0,
       2,
       false,
       {{{P1, 0}, 305}},
       true,
       false},
      {"the fourth piece on END finishes the seat",
       {{{{P1, 0}, 305}, {{P1, 1}, 305}, {{P1, 2}, 305}, {{P1, 3}, 304}}},
       P1,
       3,
       1,
       false,
       {{{P1, 3}, 305}},
       true,
       true},
      {"own NORMAL jumps 4 once, the crash only where it ends",
       {{{{P1, 0}, 212}, {{P2, 0}, 216}, {{P3, 0}, 220}}},
       P1,
       0,
       4,
       false,
       {{{P1, 0}, 220}, {{P2, 0}, 216}, {{P3, 0}, 100}},
       true,
       false,
       1},
      {"own SHORTCUT jumps 12",
       {{{{P1, 0}, 222}}},
       P1,
       0,
       2,
       false,
       {{{P1, 0}, 236}},
       true,
       false,
       1},
      {"jumps off: no jump", {{{{P1, 0}, 222}}, false}, P1, 0, 2, false, {{{P1, 0}, 224}}},
      {"two pieces of one seat go to the two free home cells",
       {{{{P1, 0}, 201}, {{P2, 2}, 203}, {{P2, 3}, 203}}},
       P1,
       0,
       2,
       false,
       {{{P1, 0}, 203}, {{P2, 2}, 102}, {{P2, 3}, 103}}},
      {"seats share a SAFE_ZONE with safe zones on",
       {{{{P1, 0}, 218}, {{P3, 0}, 221}}},
       P1,
       0,
       3,
       false,
       {{{P1, 0}, 221}, {{P3, 0}, 221}}},
      {"safe zones off: the same landing crashes",
       {{{{P1, 0}, 218}, {{P3, 0}, 221}}, true, true, false},
       P1,
       0,
       3,
       false,
       {{{P1, 0}, 221}, {{P3, 0}, 100}}},
      {"crashing off: seats share any cell",
       {{{{P1, 0}, 201}, {{P2, 0}, 203}}, true, false},
       P1,
       0,
       2,
       false,
       {{{P1, 0}, 203}, {{P2, 0}, 203}}},
  };
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(c.name);
    LudoRules rules = make(c.fixture);
    // The piece decides who moves: one row moves P2 although make() left the turn with P1, and it
    // is still accepted.
    const LudoMove move = rules.make_move(piece(c.player, c.j), c.value, c.repeat);
    EXPECT_TRUE(move.error.empty()) << move.error;
    for (const auto& [key, want] : c.after)
      EXPECT_EQ(code(rules, key.first, key.second), want) << key.first << "/" << key.second;
    EXPECT_EQ(move.passes, c.passes);
    EXPECT_EQ(move.player_completed, c.completed);
    int jumps = 0;
    // Counts jump steps rather than cells jumped, so a jump of 12 counts once, like a jump of 4.
    for (const LudoMove::Step& s : move.steps) jumps += s.kind == LudoMove::StepKind::JUMP;
    EXPECT_EQ(jumps, c.steps_of_kind_jump);
  }
}

TEST(LudoRulesTest, CrashesPlayAsOneStepOfAllVictims) {
  LudoRules rules = make({{{{P1, 0}, 201}, {{P2, 0}, 203}, {{P2, 1}, 203}, {{P4, 0}, 203}}});
  const LudoMove move = rules.make_move(piece(P1, 0), 2, false);
  // The two hops form a single step and the three victims another, so the number of steps does not
  // grow with the value or with the pieces hit.
  ASSERT_EQ(move.steps.size(), 2u);
  EXPECT_EQ(move.steps[0].cells.size(), 2u);  // one hop per cell
  ASSERT_EQ(move.steps[1].kind, LudoMove::StepKind::CRASH);
  ASSERT_EQ(move.steps[1].crashes.size(), 3u);
  EXPECT_EQ(move.steps[1].crashes[0].piece, piece(P2, 0));  // in the order they joined
  EXPECT_EQ(move.steps[1].crashes[2].piece, piece(P4, 0));
  // Every victim has left the landing cell, and only the mover remains on it.
  EXPECT_EQ(rules.pieces_on(rules.cell_of(piece(P1, 0))).size(), 1u);
}

TEST(LudoRulesTest, RefusedMovesChangeNothing) {
  LudoRules rules = make({{{{P1, 0}, 305}}});
  const std::vector<int> before = rules.codes();
  // -1 and 16 lie just outside the valid piece numbers 0 to 15.
  EXPECT_EQ(rules.make_move(-1, 3, false).error, "Piece is null");
  EXPECT_EQ(rules.make_move(16, 3, false).error, "Piece is null");
  EXPECT_EQ(rules.make_move(piece(P1, 0), 3, false).error, "Piece has already reached the end");
  // The whole board is compared, so a refusal that had already moved some piece would be noticed.
  EXPECT_EQ(rules.codes(), before);
  EXPECT_EQ(rules.current_player, P1);
}

TEST(LudoRulesTest, FourthSeatEndsTheGameWithoutPassing) {
  Fixture f{{{{P4, 0}, 305}, {{P4, 1}, 305}, {{P4, 2}, 305}, {{P4, 3}, 304}}};
  // The list is in order of finishing, not of seats; the move below must append P4 at its end and
  // leave the rest as it was.
  f.completed = {P2, P1, P3};
  for (int s : {0, 1, 2})
    for (int j = 0; j < 4; ++j) f.at[{ludo::seat_bit(s), j}] = 305;
  LudoRules rules = make(f);
  // make() gives the turn to P1, who is already finished here, so it is set by hand to the one
  // seat still playing.
  rules.current_player = P4;
  const LudoMove move = rules.make_move(piece(P4, 3), 1, false);
  EXPECT_TRUE(move.game_completed);
  EXPECT_FALSE(move.passes);
  EXPECT_EQ(rules.completed_players, (std::vector<int>{P2, P1, P3, P4}));
  std::string error;
  // With all four seats finished there is nobody to pass to, so the call fails with a message and
  // the turn stays where it was.
  EXPECT_FALSE(rules.pass_turn(&error));
  EXPECT_EQ(error, "Game is over");
  EXPECT_EQ(rules.current_player, P4);
}

TEST(LudoRulesTest, TurnPassingSkipsFinishedSeats) {
  struct Case {
    std::vector<int> completed{};
    std::vector<int> order;  // from P1
  } cases[] = {
      {{}, {P2, P3, P4, P1}},
      {{P2, P3}, {P4, P1, P4}},
      {{P2, P3, P1}, {P4, P4}},
  };
  for (const Case& c : cases) {
    // No board is loaded: passing needs just the current player and the finished list.
    LudoRules rules;
    rules.completed_players = c.completed;
    // The passes are chained, each starting from the seat reached before. With P2 and P3 finished
    // the turn goes P1, P4, P1, P4; when only P4 is left it gets the turn again each time.
    for (int want : c.order) {
      ASSERT_TRUE(rules.pass_turn());
      EXPECT_EQ(rules.current_player, want);
    }
  }
}

TEST(LudoRulesTest, PredictionAndMovablePieces) {
  // P1 has one piece in each situation: 0 on the pending cell, 1 on END, 2 on the ring and 3 at
  // home.
  LudoRules rules = make({{{{P1, 0}, 8}, {{P1, 1}, 305}, {{P1, 2}, 222}}});
  const LudoLayout& l = rules.layout();
  EXPECT_EQ(rules.predict_move(piece(P1, 3), 6), l.start[0]);  // skips the pending cell
  // A home piece with a value that does not release it is predicted to stay on its own cell, not
  // to fail with -1.
  EXPECT_EQ(rules.predict_move(piece(P1, 3), 3), rules.cell_of(piece(P1, 3)));
  EXPECT_EQ(rules.predict_move(piece(P1, 0), 1), l.start[0]);
  // One step to START and five more, hence ring place 5.
  EXPECT_EQ(rules.predict_move(piece(P1, 0), 6), 5);
  EXPECT_EQ(rules.predict_move(piece(P1, 2), 2), 24);  // the jump is not predicted
  EXPECT_EQ(rules.predict_move(-1, 2), -1);
  // The piece on END is left out, and the home piece joins only for a starting value: 3 is not
  // one, while 5 in the next check is.
  EXPECT_EQ(rules.movable_pieces(P1, 3), (std::vector<int>{0, 2}));
  EXPECT_EQ(rules.movable_pieces(P1, 5), (std::vector<int>{0, 2, 3}));
}

// The score goes by the cell where the walk ends and by the settings. From 201, a 3 reaches 204,
// P1's own colour, worth 50 for its jump but 10 with jumps off; from 218, a 3 reaches the
// SAFE_ZONE at 221, worth 20, or 10 with safe zones off.
TEST(LudoRulesTest, BotScores) {
  struct Case {
    const char* name;
    Fixture fixture;
    int j, value, score;
  } cases[] = {
      {"stays home", {}, 0, 3, 0},
      {"release to START", {}, 0, 6, 5},
      {"NORMAL with another seat's piece", {{{{P1, 0}, 201}, {{P3, 0}, 203}}}, 0, 2, 1000},
      {"... crashing off, own colour", {{{{P1, 0}, 201}, {{P3, 0}, 204}}, true, false}, 0, 3, 50},
      {"NORMAL of the own colour", {{{{P1, 0}, 201}}}, 0, 3, 50},
      {"... jumps off", {{{{P1, 0}, 201}}, false}, 0, 3, 10},
      {"plain NORMAL", {{{{P1, 0}, 201}}}, 0, 2, 10},
      {"SAFE_ZONE", {{{{P1, 0}, 218}}}, 0, 3, 20},
      {"... safe zones off", {{{{P1, 0}, 218}}, true, true, false}, 0, 3, 10},
      {"SHORTCUT of another colour", {{{{P1, 0}, 209}}}, 0, 2, 100},
      {"BRANCH", {{{{P1, 0}, 207}}}, 0, 2, 10},
      {"onto the runway", {{{{P1, 0}, 247}}}, 0, 2, 10},
      {"along the runway", {{{{P1, 0}, 300}}}, 0, 2, 2},
      {"END", {{{{P1, 0}, 302}}}, 0, 3, 500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(make(c.fixture).bot_score(piece(P1, c.j), c.value), c.score);
  }
  // The first piece of the strictly best score; pieces on END are never chosen.
  LudoRules rules = make({{{{P1, 0}, 305}, {{P1, 1}, 201}, {{P1, 2}, 202}, {{P1, 3}, 201}}});
  // Pieces 1 and 3 both reach 204 and score 50, and the tie goes to the lower number.
  EXPECT_EQ(rules.decide_move(P1, 3), piece(P1, 1));
  // Now piece 2 reaches 204 for 50, while pieces 1 and 3 reach 203 for 10, so a later piece wins
  // by a better score.
  EXPECT_EQ(rules.decide_move(P1, 2), piece(P1, 2));
}

}  // namespace
}  // namespace app
