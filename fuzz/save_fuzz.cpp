// Saved games: the serializers of 2048, Liquid Sort, Sudoku, Arrow, Sliding Puzzle, Klotski,
// Klondike, FreeCell, Spider, Zuziver Erarev, Zuma, Tetris and Ludo, the Switch and Zivazid
// records and the solitaires' header, SaveReader's checked reads on their own (integers, then
// decimals), and the line and CSV readers of FileAccess. The first byte picks the reader ('0'
// 2048, '1' reader, '2' lines, '3' CSV, '4' Liquid Sort, '5' decimals, '6' Sudoku, '7' Arrow, '8'
// solitaire header, '9' Sliding Puzzle, ':' Klotski, ';' Klondike, '<' FreeCell, '=' Spider, '>'
// Zuziver Erarev, '?' Zuma, '@' Tetris, 'A' Ludo, 'B' the Switch record, 'C' the Zivazid record;
// a new reader goes at the end), the rest is the file. Besides "no crash, no sanitizer report": a
// saved game that loads writes back to a file that loads the same, SaveReader keeps its promises
// (values finite and in range, taken from whole lines that hold no NUL byte, defaults after the
// first failure), the line reader splits exactly at line ends, and CSV records written back read
// the same.
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "client/pages/home/g_free_cell_solitaire/fcs_serializer.h"
#include "client/pages/home/g_klondike_solitaire/ks_serializer.h"
#include "client/pages/home/g_ludo/ludo_serializer.h"
#include "client/pages/home/g_spider_solitaire/ss_serializer.h"
#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/io/file_access.h"
#include "fuzz/fuzz_support.h"
#include "game/card/solitaire_save_header.h"
#include "game/g_2048/g_2048_serializer.h"
#include "game/g_2048/g_2048_snapshot.h"
#include "game/g_arrow/arrow_serializer.h"
#include "game/g_arrow/arrow_snapshot.h"
#include "game/g_klotski/klotski_serializer.h"
#include "game/g_klotski/klotski_snapshot.h"
#include "game/g_liquid_sort/liquid_serializer.h"
#include "game/g_liquid_sort/liquid_snapshot.h"
#include "game/g_ludo/ludo_rules.h"
#include "game/g_ludo/ludo_snapshot.h"
#include "game/g_sliding_puzzle/sp_serializer.h"
#include "game/g_sliding_puzzle/sp_snapshot.h"
#include "game/g_sudoku/sudoku_serializer.h"
#include "game/g_sudoku/sudoku_snapshot.h"
#include "game/g_switch/switch_counter.h"
#include "game/g_tetris/g_tetris_serializer.h"
#include "game/g_tetris/g_tetris_snapshot.h"
#include "game/g_zivazid/zivazid_score.h"
#include "game/g_zuma/g_zuma_serializer.h"
#include "game/g_zuma/g_zuma_snapshot.h"
#include "game/g_zuziver_erarev/sf_rules.h"
#include "game/g_zuziver_erarev/sf_serializer.h"
#include "game/g_zuziver_erarev/sf_snapshot.h"
#include "game/mode.h"
#include "global/services/save_game_serializer.h"

namespace {

using engine::FileAccess;
using fuzz::check;

constexpr const char* kName = "saves/fuzz.sav";
constexpr const char* kPath = "user://saves/fuzz.sav";

std::unique_ptr<FileAccess> reopen(std::string_view bytes) {
  fuzz::put_user_file(kName, bytes);
  auto file = FileAccess::open(kPath, FileAccess::Mode::kRead);
  check(file != nullptr);
  return file;
}

engine::Ref<app::G2048Snapshot> read_2048(std::string_view bytes) {
  auto file = reopen(bytes);
  app::G2048Serializer serializer;
  auto snapshot = std::dynamic_pointer_cast<app::G2048Snapshot>(serializer.deserialize(*file));
  check((snapshot != nullptr) == serializer.last_error().empty());
  return snapshot;
}

void fuzz_2048(std::string_view bytes) {
  auto snapshot = read_2048(bytes);
  if (!snapshot) return;
  check(snapshot->score >= 0 && snapshot->score <= app::G2048Serializer::MAX_SCORE);
  for (int index : snapshot->indices) check(index >= 0 && index <= app::G2048Rules::MAX_INDEX);
  const std::string written = app::G2048Serializer::to_text(*snapshot);
  auto again = read_2048(written);
  check(again && again->same_as(*snapshot));
}

engine::Ref<app::LiquidSnapshot> read_liquid(std::string_view bytes) {
  auto file = reopen(bytes);
  app::LiquidSerializer serializer;
  auto snapshot = std::dynamic_pointer_cast<app::LiquidSnapshot>(serializer.deserialize(*file));
  check((snapshot != nullptr) == serializer.last_error().empty());
  return snapshot;
}

// Whatever loads is a board the game can play: the difficulty's capacity, 1 to 15 tubes none
// overfull, colours a deal can hold, and an undo history of the same tube count.
void check_playable(const app::LiquidModel& model, const app::LiquidSnapshot& snapshot,
                    size_t tubes) {
  check(model.difficulty == snapshot.difficulty);
  check(model.capacity == app::LiquidModel::table_capacity(snapshot.difficulty));
  check(model.tubes.size() == tubes);
  for (const auto& tube : model.tubes) {
    check(int(tube.size()) <= model.capacity);
    for (int color : tube)
      check(color >= app::LiquidModel::EMPTY && color < app::LiquidModel::MAX_COLORS);
  }
}

void fuzz_liquid(std::string_view bytes) {
  auto snapshot = read_liquid(bytes);
  if (!snapshot) return;
  check(snapshot->difficulty == app::Difficulty::EASY ||
        snapshot->difficulty == app::Difficulty::MODERATE ||
        snapshot->difficulty == app::Difficulty::HARD);
  check(snapshot->moves >= 0 && snapshot->model);
  const size_t tubes = snapshot->model->tubes.size();
  check(tubes >= 1 && int(tubes) <= app::LiquidModel::MAX_TUBES);
  check_playable(*snapshot->model, *snapshot, tubes);
  for (const auto& state : snapshot->previous_states) check_playable(state, *snapshot, tubes);
  // Written back, it reads the same, and writes the same text again.
  const std::string written = app::LiquidSerializer::to_text(*snapshot);
  auto again = read_liquid(written);
  check(again && again->same_as(*snapshot));
  check(app::LiquidSerializer::to_text(*again) == written);
}

engine::Ref<app::ArrowSnapshot> read_arrow(std::string_view bytes) {
  auto file = reopen(bytes);
  app::ArrowSerializer serializer;
  auto snapshot = std::dynamic_pointer_cast<app::ArrowSnapshot>(serializer.deserialize(*file));
  check((snapshot != nullptr) == serializer.last_error().empty());
  return snapshot;
}

// Whatever loads is a puzzle the board can hold: the difficulty's grid, pieces of at least one
// cell, no cell outside it or in two pieces, unit-step directions, nothing negative.
void fuzz_arrow(std::string_view bytes) {
  auto snapshot = read_arrow(bytes);
  if (!snapshot) return;
  check(snapshot->difficulty == app::Difficulty::EASY ||
        snapshot->difficulty == app::Difficulty::MODERATE ||
        snapshot->difficulty == app::Difficulty::HARD);
  check(std::isfinite(snapshot->time) && snapshot->time >= 0 && snapshot->moves >= 0);
  const app::ArrowSnapshot::Cell size = app::ArrowSnapshot::dimensions_for(snapshot->difficulty);
  std::vector<bool> taken(size_t(size.x * size.y), false);
  for (const auto& piece : snapshot->pieces) {
    check(!piece.path.empty());
    check(std::abs(piece.direction.x) + std::abs(piece.direction.y) == 1);
    for (const auto& c : piece.path) {
      check(c.x >= 0 && c.y >= 0 && c.x < size.x && c.y < size.y);
      check(!taken[size_t(c.y * size.x + c.x)]);
      taken[size_t(c.y * size.x + c.x)] = true;
    }
  }
  // Written back, it reads the same, and writes the same text again.
  const std::string written = app::ArrowSerializer::to_text(*snapshot);
  auto again = read_arrow(written);
  check(again && again->same_as(*snapshot));
  check(app::ArrowSerializer::to_text(*again) == written);
}

// The values comma-separated, each in its shortest exact form.
template <typename T>
std::string join(const std::vector<T>& values) {
  std::string text;
  char buf[64];
  for (size_t i = 0; i < values.size(); ++i) {
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, values[i]);
    check(ec == std::errc());
    text += (i ? "," : "") + std::string(buf, end);
  }
  return text;
}

// The file's lines as the line reader cuts them.
std::vector<std::string_view> lines_of(std::string_view bytes) {
  std::vector<std::string_view> lines;
  while (!bytes.empty()) {
    const size_t end = bytes.find('\n');
    lines.push_back(bytes.substr(0, end));
    if (end == std::string_view::npos) break;
    bytes.remove_prefix(end + 1);
  }
  return lines;
}

// A number read from line `index` (0 the first) came from a line with no NUL byte in it.
void check_clean_line(std::string_view bytes, size_t index) {
  const auto lines = lines_of(bytes);
  check(index < lines.size());
  check(lines[index].find('\0') == std::string_view::npos);
}

// The reads a game's reader makes: a free line, a bounded number, a list of any length and a
// list of exactly four digits.
struct Reads {
  std::string line;
  int64_t number = 0;
  std::vector<int64_t> any, four;
  bool end = false;
  bool ok = false;
};

Reads read_mix(std::string_view bytes) {
  auto file = reopen(bytes);
  app::SaveReader reader(*file);
  Reads r;
  r.line = reader.line();
  r.number = reader.int_line(-1000, 1000);
  r.any =
      reader.int_csv(-1, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max());
  r.four = reader.int_csv(4, 0, 9);
  r.end = reader.at_end();
  r.ok = reader.ok();
  check(r.ok == reader.error().empty());
  if (!r.ok) {
    // After the first failure every read gives its default.
    check(reader.line().empty());
    check(reader.int_line(5, 9) == 5);
    check(reader.int_csv(2, 0, 1).empty());
    check(!reader.ok());
  }
  return r;
}

void fuzz_reader(std::string_view bytes) {
  Reads r = read_mix(bytes);
  if (!r.ok) return;
  for (size_t i = 1; i <= 3; ++i) check_clean_line(bytes, i);
  check(r.number >= -1000 && r.number <= 1000);
  check(r.four.size() == 4);
  for (int64_t v : r.four) check(v >= 0 && v <= 9);
  check(r.line.find('\n') == std::string::npos);
  // What was read, written back, reads the same.
  std::string written =
      r.line + "\n" + std::to_string(r.number) + "\n" + join(r.any) + "\n" + join(r.four) + "\n";
  if (!r.line.empty() && r.line.back() == '\r') return;  // a "\r" is taken as part of the line end
  Reads again = read_mix(written);
  check(again.ok && again.end);
  check(again.line == r.line && again.number == r.number && again.any == r.any &&
        again.four == r.four);
}

// The decimal reads: one bounded number, a list of any length over every finite value and a list
// of exactly three fractions.
struct Decimals {
  double number = 0;
  std::vector<double> any, three;
  bool end = false;
  bool ok = false;
};

Decimals read_decimals(std::string_view bytes) {
  auto file = reopen(bytes);
  app::SaveReader reader(*file);
  Decimals d;
  d.number = reader.decimal_line(-1e6, 1e6);
  d.any = reader.decimal_csv(-1, -std::numeric_limits<double>::max(),
                             std::numeric_limits<double>::max());
  d.three = reader.decimal_csv(3, 0, 1);
  d.end = reader.at_end();
  d.ok = reader.ok();
  check(d.ok == reader.error().empty());
  if (!d.ok) {
    check(reader.decimal_line(2, 3) == 2);
    check(reader.decimal_csv(1, 0, 1).empty());
  }
  return d;
}

void fuzz_decimals(std::string_view bytes) {
  Decimals d = read_decimals(bytes);
  if (!d.ok) return;
  for (size_t i = 0; i < 3; ++i) check_clean_line(bytes, i);
  check(std::isfinite(d.number) && d.number >= -1e6 && d.number <= 1e6);
  for (double v : d.any) check(std::isfinite(v));
  check(d.three.size() == 3);
  for (double v : d.three) check(v >= 0 && v <= 1);
  const std::string written =
      join(std::vector<double>{d.number}) + "\n" + join(d.any) + "\n" + join(d.three) + "\n";
  Decimals again = read_decimals(written);
  check(again.ok && again.end);
  check(again.number == d.number && again.any == d.any && again.three == d.three);
}

engine::Ref<app::SudokuSnapshot> read_sudoku(std::string_view bytes) {
  auto file = reopen(bytes);
  app::SudokuSerializer serializer;
  auto snapshot = std::dynamic_pointer_cast<app::SudokuSnapshot>(serializer.deserialize(*file));
  check((snapshot != nullptr) == serializer.last_error().empty());
  return snapshot;
}

// Whatever loads holds a difficulty, a clock and digits the board can show, and written back it
// reads the same and writes the same text again.
void fuzz_sudoku(std::string_view bytes) {
  auto snapshot = read_sudoku(bytes);
  if (!snapshot) return;
  check(snapshot->difficulty >= 0 && snapshot->difficulty <= 2);
  check(std::isfinite(snapshot->time) && snapshot->time >= 0 &&
        snapshot->time <= app::SudokuSerializer::MAX_TIME);
  for (int r = 0; r < 9; ++r)
    for (int c = 0; c < 9; ++c) {
      check(snapshot->solution[r][c] >= 1 && snapshot->solution[r][c] <= 9);
      check(snapshot->fixed[r][c] >= 0 && snapshot->fixed[r][c] <= 9);
      check(snapshot->filled[r][c] >= 0 && snapshot->filled[r][c] <= 9);
      check(snapshot->notes[r][c] >= 0 && snapshot->notes[r][c] <= 511);
    }
  const std::string written = app::SudokuSerializer::to_text(*snapshot);
  auto again = read_sudoku(written);
  check(again && again->same_as(*snapshot));
  check(app::SudokuSerializer::to_text(*again) == written);
}

engine::Ref<app::KlotskiSnapshot> read_klotski(std::string_view bytes) {
  auto file = reopen(bytes);
  app::KlotskiSerializer serializer;
  auto snapshot = std::dynamic_pointer_cast<app::KlotskiSnapshot>(serializer.deserialize(*file));
  check((snapshot != nullptr) == serializer.last_error().empty());
  return snapshot;
}

// Whatever loads is a board of 3 to 9 with every tile once and a finite score >= 0, and written
// back it reads the same and writes the same text again.
void fuzz_klotski(std::string_view bytes) {
  auto snapshot = read_klotski(bytes);
  if (!snapshot) return;
  check(std::isfinite(snapshot->score) && snapshot->score >= 0);
  app::KlotskiRules::Grid grid;
  check(app::KlotskiRules::from_rows(snapshot->tiles, grid));
  const std::string written = app::KlotskiSerializer::to_text(*snapshot);
  auto again = read_klotski(written);
  check(again && again->same_as(*snapshot));
  check(app::KlotskiSerializer::to_text(*again) == written);
}

void fuzz_lines(std::string_view bytes) {
  fuzz::put_user_file(kName, bytes);
  auto lines = engine::read_lines(kPath);
  check(lines.has_value());
  size_t breaks = 0;
  for (char c : bytes) breaks += c == '\n';
  const bool open_last = !bytes.empty() && bytes.back() != '\n';
  check(lines->size() == breaks + (open_last ? 1 : 0));
  std::string rebuilt;
  bool round_trips = true;
  for (const std::string& line : *lines) {
    check(line.find('\n') == std::string::npos);
    round_trips = round_trips && (line.empty() || line.back() != '\r');
    rebuilt += line + "\n";
  }
  if (!round_trips) return;
  fuzz::put_user_file(kName, rebuilt);
  check(engine::read_lines(kPath) == lines);
}

std::vector<std::vector<std::string>> read_records(std::string_view bytes, char delim) {
  auto file = reopen(bytes);
  std::vector<std::vector<std::string>> records;
  while (!file->eof_reached()) {
    const size_t before = file->get_position();
    records.push_back(file->get_csv_line(delim));
    check(file->get_position() > before);  // every record moves on
  }
  return records;
}

void fuzz_csv(std::string_view bytes) {
  static constexpr char kDelims[] = {',', ';', '\t'};
  if (bytes.empty()) return;
  const char delim = kDelims[uint8_t(bytes[0]) % 3];
  auto records = read_records(bytes.substr(1), delim);
  {
    auto file = FileAccess::open(kPath, FileAccess::Mode::kWrite);
    check(file != nullptr);
    for (const auto& record : records) file->store_csv_line(record, delim);
    check(file->close() == engine::Error::kOk);
  }
  auto text = engine::read_file(kPath);
  check(text.has_value());
  check(read_records(*text, delim) == records);
}

// The solitaires' header: what reads is in range and writes back to the same three lines.
void fuzz_solitaire(std::string_view bytes) {
  auto file = reopen(bytes);
  app::SaveReader reader(*file);
  const app::SolitaireSaveHeader header = app::SolitaireSaveHeader::read(reader);
  if (!reader.ok()) {
    check(header == app::SolitaireSaveHeader{});
    return;
  }
  check(std::abs(header.score) <= app::SolitaireSaveHeader::MAX_SCORE);
  check(std::isfinite(header.time) && header.time >= 0);
  auto again = reopen(header.to_text());
  app::SaveReader second(*again);
  check(app::SolitaireSaveHeader::read(second) == header && second.ok() && second.at_end());
}

engine::Ref<app::KSSnapshot> read_klondike(std::string_view bytes) {
  auto file = reopen(bytes);
  app::KSSerializer serializer;
  auto snapshot = std::dynamic_pointer_cast<app::KSSnapshot>(serializer.deserialize(*file));
  check((snapshot != nullptr) == serializer.last_error().empty());
  return snapshot;
}

// Klondike's saved game: ranks within 0 … 13, and what loads writes back to a file that loads
// the same and writes the same text.
void fuzz_klondike(std::string_view bytes) {
  auto snapshot = read_klondike(bytes);
  if (!snapshot) return;
  for (int rank : snapshot->piles) check(rank >= 0 && rank <= 13);
  const std::string written = app::KSSerializer::to_text(*snapshot);
  auto again = read_klondike(written);
  check(again != nullptr);
  check(app::KSSerializer::to_text(*again) == written);
  check(again->header == snapshot->header && again->decks == snapshot->decks &&
        again->piles == snapshot->piles && again->stock_main == snapshot->stock_main &&
        again->stock_side == snapshot->stock_side);
}

engine::Ref<app::FCSSnapshot> read_free_cell(std::string_view bytes) {
  auto file = reopen(bytes);
  app::FCSSerializer serializer;
  auto snapshot = std::dynamic_pointer_cast<app::FCSSnapshot>(serializer.deserialize(*file));
  check((snapshot != nullptr) == serializer.last_error().empty());
  return snapshot;
}

// FreeCell's saved game: card values within 1 … 52 (cells 0 … 52), ranks within 0 … 13, and what
// loads writes back to a file that loads the same and writes the same text.
void fuzz_free_cell(std::string_view bytes) {
  auto snapshot = read_free_cell(bytes);
  if (!snapshot) return;
  for (const auto& deck : snapshot->decks)
    for (int v : deck) check(v >= 1 && v <= 52);
  for (int rank : snapshot->piles) check(rank >= 0 && rank <= 13);
  for (int v : snapshot->cells) check(v >= 0 && v <= 52);
  const std::string written = app::FCSSerializer::to_text(*snapshot);
  auto again = read_free_cell(written);
  check(again != nullptr);
  check(app::FCSSerializer::to_text(*again) == written);
  check(again->header == snapshot->header && again->decks == snapshot->decks &&
        again->piles == snapshot->piles && again->cells == snapshot->cells);
}

engine::Ref<app::SSSnapshot> read_spider(std::string_view bytes) {
  auto file = reopen(bytes);
  app::SSSerializer serializer;
  auto snapshot = std::dynamic_pointer_cast<app::SSSnapshot>(serializer.deserialize(*file));
  check((snapshot != nullptr) == serializer.last_error().empty());
  return snapshot;
}

// Spider's saved game (picker byte '='): only card values (the stock face down), at most eight pile
// suits within 0 … 4, and what loads writes back to a file that loads the same and writes the same
// text.
void fuzz_spider(std::string_view bytes) {
  auto snapshot = read_spider(bytes);
  if (!snapshot) return;
  for (int v : snapshot->stock) check(v >= -52 && v <= -1);
  for (const auto& deck : snapshot->decks)
    for (int v : deck) check(v != 0 && v >= -52 && v <= 52);
  check(snapshot->pile_suits.size() <= 8);
  for (int s : snapshot->pile_suits) check(s >= 0 && s <= 4);
  const std::string written = app::SSSerializer::to_text(*snapshot);
  auto again = read_spider(written);
  check(again != nullptr);
  check(app::SSSerializer::to_text(*again) == written);
  check(again->header == snapshot->header && again->stock == snapshot->stock &&
        again->decks == snapshot->decks && again->pile_suits == snapshot->pile_suits);
}

engine::Ref<app::SpSnapshot> read_sliding_puzzle(std::string_view bytes) {
  auto file = reopen(bytes);
  app::SpSerializer serializer;
  auto snapshot = std::dynamic_pointer_cast<app::SpSnapshot>(serializer.deserialize(*file));
  check((snapshot != nullptr) == serializer.last_error().empty());
  return snapshot;
}

// What loads is a game the page can resume: a held countdown, an enemy in range with hit points
// capped at its maximum, a field of elements; written back it loads the same.
void fuzz_sliding_puzzle(std::string_view bytes) {
  auto snapshot = read_sliding_puzzle(bytes);
  if (!snapshot) return;
  check(snapshot->score >= 0);
  check(snapshot->countdown >= 0 && snapshot->countdown <= app::SpSerializer::MAX_COUNTDOWN);
  check(snapshot->enemy_num >= 0 && snapshot->enemy_num <= app::SpSerializer::MAX_ENEMY_NUM);
  check(app::SpRules::is_element(int(snapshot->enemy_element)));
  check(snapshot->enemy_hp <= app::SpRules::enemy_max_hp(snapshot->enemy_num + 1));
  for (int8_t e : snapshot->board) check(app::SpRules::is_element(e));
  auto again = read_sliding_puzzle(app::SpSerializer::to_text(*snapshot));
  check(again && again->same_as(*snapshot));
}

engine::Ref<app::SfSnapshot> read_zuziver(std::string_view bytes) {
  auto file = reopen(bytes);
  app::SfSerializer serializer;
  auto snapshot = std::dynamic_pointer_cast<app::SfSnapshot>(serializer.deserialize(*file));
  check((snapshot != nullptr) == serializer.last_error().empty());
  return snapshot;
}

// Whatever loads fits its difficulty's board: one entry per slot, kinds in play or empty.
// The Switch record (records/g_switch.json): whatever it holds reads as a clean counter whose
// text has no leading zero group, and what is written back reads the same, undamaged.
void fuzz_switch(std::string_view bytes) {
  const engine::Dictionary record = engine::parse_json_object(bytes);
  const app::switch_toy::Counter counter = app::switch_toy::read(record.get("highscore"));
  check(!counter.empty());
  for (int group : counter) check(group >= 0 && group <= 999);
  check(counter.size() == 1 || counter.back() != 0);
  const std::string shown = app::switch_toy::text(counter);
  check(shown == "0" || shown[0] != '0');
  const std::string written =
      engine::to_json_text(engine::Dictionary{{"highscore", app::switch_toy::to_array(counter)}});
  bool damaged = true;
  const app::switch_toy::Counter again =
      app::switch_toy::read(engine::parse_json_object(written).get("highscore"), &damaged);
  check(again == counter && !damaged);
}

// The Zivazid record (records/g_zivazid.json): every member reads as three bests, each -1 or
// more, whose grades are "_" or a grade name; written back, the record reads the same.
void fuzz_zivazid(std::string_view bytes) {
  const engine::Dictionary record = engine::parse_json_object(bytes);
  engine::Dictionary written;
  for (const auto& key : record.keys()) {
    if (!key.is_string()) continue;
    const std::string id = key.as_string();
    const app::zivazid_record::Bests bests = app::zivazid_record::read(record, id);
    for (int64_t b : bests) check(b >= -1);
    const std::string grades = app::zivazid_record::grades_text(record, id);
    check(grades.size() >= 9 && grades.find("NONE") == std::string::npos);
    app::zivazid_record::write(written, id, bests);
  }
  const engine::Dictionary again = engine::parse_json_object(engine::to_json_text(written));
  for (const auto& key : written.keys())
    check(app::zivazid_record::read(again, key.as_string()) ==
          app::zivazid_record::read(written, key.as_string()));
}

void fuzz_zuziver(std::string_view bytes) {
  auto snapshot = read_zuziver(bytes);
  if (!snapshot) return;
  check(snapshot->score >= 0);
  const int d = snapshot->difficulty->value;
  check(d >= 0 && d <= 2);
  for (const auto* list : {&snapshot->front_item_kinds, &snapshot->back_item_kinds}) {
    check(int(list->size()) == app::SfRules::slot_count(d));
    for (int k : *list) check(k >= app::SfRules::EMPTY && k < app::SfRules::kind_count(d));
  }
  const std::string written = app::SfSerializer::to_text(*snapshot);
  auto again = read_zuziver(written);
  check(again && again->same_as(*snapshot));
  check(app::SfSerializer::to_text(*again) == written);
}

engine::Ref<app::ZumaSnapshot> read_zuma(std::string_view bytes) {
  auto file = reopen(bytes);
  app::ZumaSerializer serializer;
  auto snapshot = std::dynamic_pointer_cast<app::ZumaSnapshot>(serializer.deserialize(*file));
  check((snapshot != nullptr) == serializer.last_error().empty());
  return snapshot;
}

// Whatever loads is a chain the board can place: colours in play, ratios on the track, one
// non-empty colour list per ratio.
void fuzz_zuma(std::string_view bytes) {
  auto snapshot = read_zuma(bytes);
  if (!snapshot) return;
  check(snapshot->score >= 0 && snapshot->score <= app::ZumaSerializer::MAX_SCORE);
  check(snapshot->color_count >= app::ZumaSerializer::MIN_COLORS &&
        snapshot->color_count <= app::ZumaSerializer::MAX_COLORS);
  check(snapshot->speed_option >= 0 &&
        snapshot->speed_option <= app::ZumaSerializer::MAX_SPEED_OPTION);
  check(snapshot->snake_head_positions.size() == snapshot->snake_body_colors.size());
  for (double r : snapshot->snake_head_positions) check(std::isfinite(r) && r >= 0 && r <= 1);
  for (const auto& colors : snapshot->snake_body_colors) {
    check(!colors.empty());
    for (int c : colors) check(c >= 0 && c < snapshot->color_count);
  }
  const std::string written = app::ZumaSerializer::to_text(*snapshot);
  auto again = read_zuma(written);
  check(again && again->same_as(*snapshot));
  check(app::ZumaSerializer::to_text(*again) == written);
}

engine::Ref<app::TetrisSnapshot> read_tetris(std::string_view bytes) {
  auto file = reopen(bytes);
  app::TetrisSerializer serializer;
  auto snapshot = std::dynamic_pointer_cast<app::TetrisSnapshot>(serializer.deserialize(*file));
  check((snapshot != nullptr) == serializer.last_error().empty());
  return snapshot;
}

// Whatever loads is a well of piece types or empty cells, a score in range and a mode value.
void fuzz_tetris(std::string_view bytes) {
  auto snapshot = read_tetris(bytes);
  if (!snapshot) return;
  check(snapshot->score >= 0 && snapshot->score <= app::TetrisSerializer::MAX_SCORE);
  for (const auto& row : snapshot->board)
    for (int v : row) check(v >= app::TetrisRules::EMPTY && v < app::TetrisRules::TYPE_COUNT);
  check(app::Mode::from_value(snapshot->mode)->value == snapshot->mode);
  const std::string written = app::TetrisSerializer::to_text(*snapshot);
  auto again = read_tetris(written);
  check(again && again->same_as(*snapshot));
  check(app::TetrisSerializer::to_text(*again) == written);
}

// 'A' Ludo reads two files: the rules file (the bytes before the first NUL; without one, the
// default rules) and the lines file (the rest).
engine::Ref<app::LudoSnapshot> read_ludo(std::string_view rules, std::string_view lines) {
  fuzz::put_user_file(app::LudoSerializer::settings_path(kName), rules);
  auto file = reopen(lines);
  app::LudoSerializer serializer;
  auto snapshot = std::dynamic_pointer_cast<app::LudoSnapshot>(serializer.deserialize(*file));
  check((snapshot != nullptr) == serializer.last_error().empty());
  return snapshot;
}

// Whatever loads has a person, starting values 1 to 6, seats for the turn and the finished, and
// codes of cells of each piece's own seat; written back, it reads the same.
void fuzz_ludo(std::string_view bytes) {
  const size_t nul = bytes.find('\0');
  const std::string defaults = engine::make_ref<app::LudoSettings>()->to_json();
  const std::string_view rules = nul == std::string_view::npos ? defaults : bytes.substr(0, nul);
  const std::string_view lines = nul == std::string_view::npos ? bytes : bytes.substr(nul + 1);
  auto snapshot = read_ludo(rules, lines);
  if (!snapshot) return;
  const app::LudoSettings& s = *snapshot->settings;
  check(!s.human_players.empty() && !s.starting_dice_values.empty());
  for (int v : s.starting_dice_values) check(v >= 1 && v <= 6);
  for (int p : s.human_players) check(app::ludo::seat_index(p) >= 0);
  check(app::ludo::seat_index(snapshot->current_player) >= 0);
  check(snapshot->completed_players.size() < 4 && snapshot->pieces.size() == 16);
  const app::LudoLayout& layout = app::LudoLayout::shipped();
  for (int i = 0; i < 16; ++i) check(layout.cell_of_code(i / 4, snapshot->pieces[size_t(i)]) >= 0);
  const std::string written = app::LudoSerializer::to_text(*snapshot);
  const std::string written_rules = s.to_json();
  auto again = read_ludo(written_rules, written);
  check(again && app::LudoSerializer::to_text(*again) == written &&
        again->settings->to_json() == written_rules);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::set_log_to_stderr(false);
  fuzz::scratch_user_dir();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::run_picked(data, size, {fuzz_2048,      fuzz_reader,         fuzz_lines,   fuzz_csv,
                                fuzz_liquid,    fuzz_decimals,       fuzz_sudoku,  fuzz_arrow,
                                fuzz_solitaire, fuzz_sliding_puzzle, fuzz_klotski, fuzz_klondike,
                                fuzz_free_cell, fuzz_spider,         fuzz_zuziver, fuzz_zuma,
                                fuzz_tetris,    fuzz_ludo,           fuzz_switch,  fuzz_zivazid});
  return 0;
}
