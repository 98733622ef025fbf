/*
 * Runs one tile puzzle game around its board. A start loads a snapshot or resets the board; the
 * score then grows with the clock in normal mode or follows the steps in challenge mode, until the
 * board's solved signal stops the game. The stop compares the score with the best read at the
 * start and stores a lower one by mode, face and size. Lower is better, and MAX means no best yet.
 * Whether _texture is set decides the face (picture or numbers) for both record and reward, so it
 * has to be settled before the best is read.
 */
#include "game/g_klotski/g_klotski.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/io/paths.h"
#include "engine/util/time_text.h"
#include "global/services/game_info_manager.h"
#include "global/services/save_game_manager.h"
#include "global/services/sfx/sfx_manager.h"
#include "global/services/skins/skin_manager.h"
#include "global/services/vibration/vibration_manager.h"

namespace app {

using engine::Dictionary;
using engine::Ref;
using engine::Task;

namespace {

constexpr const char* kNumber = "number";
constexpr const char* kTexture = "texture";

Dictionary sizes() {
  Dictionary d;
  // Keys are the sizes as text, the same form record_best and the stop use to find them.
  for (int n = KlotskiRules::MIN_SIZE; n <= KlotskiRules::MAX_SIZE; ++n)
    d[std::to_string(n)] = GKlotski::MAX;
  return d;
}

}  // namespace

GKlotski::GKlotski() {
  set_name("GKlotski");
}

GKlotski::~GKlotski() {
  // The destructor's body runs while the members still exist, so the tasks are cancelled before
  // what they use is gone.
  cancel_tasks();
}

void GKlotski::_ready() {
  Game::_ready();
  // The clock stays off until a start in normal mode turns it on.
  set_process(false);
  KlotskiBoard* b = board.get();
  if (!b) {
    engine::log_error("GKlotski is not set up.");
    return;
  }
  b->solved.connect(this, [this] { _on_solved(); });
  b->steps_updated.connect(this, [this](int steps) {
    // In normal mode the score is time, so a step must not overwrite it.
    if (mode == Mode::CHALLENGE) set_score(steps);
  });
}

void GKlotski::set_score(double score) {
  _score = score;
  score_updated.emit(score);
}

void GKlotski::_process(double delta) {
  // Delta is in seconds, and time spent in other states is not counted.
  if (state() == State::STARTED) set_score(_score + delta);
}

std::string GKlotski::score_text(const Ref<Mode>& mode, double score) {
  if (is_no_best(score)) return "-";
  if (mode == Mode::CHALLENGE) return std::to_string(int64_t(std::floor(score)));
  return engine::format_time_mm_ss_sss(score);
}

std::string GKlotski::texture_id_of(const ASkin* skin) {
  if (!skin || skin->texture.empty()) return {};
  const size_t slash = skin->texture.find_last_of('/');
  // A path such as "a/b/cat.svg" gives "cat.svg"; a path without a slash is returned whole.
  return slash == std::string::npos ? skin->texture : skin->texture.substr(slash + 1);
}

Ref<ASkin> GKlotski::find_skin(const std::string& texture_id) {
  SkinManager* skins = SkinManager::instance();
  if (!skins || texture_id.empty()) return nullptr;
  // Skins without need_unlock are passed over, so their ids give null, as an unknown id does.
  for (const auto& skin : skins->get_skins_by_type("g_klotski"))
    if (skin && skin->need_unlock && texture_id_of(skin.get()) == texture_id) return skin;
  return nullptr;
}

Dictionary GKlotski::_get_default_record() {
  // Dictionaries share their contents when copied: each level is made anew.
  auto faces = [] { return Dictionary{{kNumber, sizes()}, {kTexture, sizes()}}; };
  return Dictionary{{Mode::NORMAL->name, faces()}, {Mode::CHALLENGE->name, faces()}};
}

// Looks down the record one level at a time and gives MAX as soon as a level is missing or of the
// wrong kind, so the next finished game can count as a best.
double GKlotski::record_best(const Ref<Mode>& m, bool texture, int size) const {
  const engine::Variant faces = record.get(m->name, engine::Variant());
  if (!faces.is_dictionary()) return MAX;
  const engine::Variant sizes =
      faces.as_dictionary().get(texture ? kTexture : kNumber, engine::Variant());
  if (!sizes.is_dictionary()) return MAX;
  const engine::Variant v = sizes.as_dictionary().get(std::to_string(size), engine::Variant());
  if (!v.is_number()) return MAX;
  const double d = v.as_float(MAX);
  // A stored NaN would make "score < best" false for good, and no later game could replace it.
  return std::isfinite(d) ? d : MAX;
}

Dictionary GKlotski::_get_reward(const Dictionary& data) {
  KlotskiBoard* b = board.get();
  const int n = b ? b->grid_size() : KlotskiRules::MIN_SIZE;
  const double score = data.get("score", 0).as_float(0);
  // Size 3 gives 0, size 6 gives 0.5 and size 9 gives 1. The score part runs the other way: 1 at
  // min_score or below, 0 at max_score or above.
  const double n_size = std::clamp((n - 3) / 6.0, 0.0, 1.0);
  const double n_score = std::clamp((max_score - score) / (max_score - min_score), 0.0, 1.0);
  double coins = min_coins + (w_size * n_size + w_score * n_score) * (max_coins - min_coins);
  if (_texture) coins *= texture_multiplier;
  return Dictionary{{"coin", coins}, {"tcg", 1}};
}

void GKlotski::_use_skin(Ref<ASkin> skin) {
  _skin = std::move(skin);
  // Dropped first, so that a start without a skin plays, pays and records as numbers and not with
  // the last game's picture.
  _texture = nullptr;
  KlotskiBoard* b = board.get();
  if (!_skin || !b) return;
  // Drawn at the board's own pixel size, so the pieces stay sharp.
  const int px = std::max(1, int(std::lround(b->viewport_width * b->width_ratio)));
  _texture = engine::Texture::load_svg(engine::globalize_path(_skin->texture), px, px);
  if (!_texture) {
    engine::log_error("GKlotski: picture %s not found; playing numbers", _skin->texture);
    // Cleared along with the missing picture, or a snapshot would name a skin that the game is not
    // showing.
    _skin = nullptr;
  }
}

Task<> GKlotski::_do_start_async(Dictionary data) {
  KlotskiBoard* b = board.get();
  if (!b) co_return;
  // Comes first because both load and reset below are handed _texture.
  _use_skin(data.get("texture").as_object<ASkin>());
  if (auto snap = data.get("snapshot").as_object<KlotskiSnapshot>()) {
    KlotskiRules::Grid grid;
    // Rows that do not make a grid are replaced by a solved one of size 3, so the board still gets
    // something to show.
    if (!KlotskiRules::from_rows(snap->tiles, grid)) grid = KlotskiRules::solved_grid(3);
    // Set before the board is loaded: the steps_updated handler reads the mode, and should the
    // board send steps while loading, it must find the new one.
    mode = Mode::from_value(snap->mode);
    set_score(snap->score);
    // Capped at the largest 32-bit int, since converting a larger double to int is undefined.
    b->load(grid, int(std::floor(std::min(snap->score, 2147483647.0))), _texture);
  } else {
    const auto m = data.get("mode").as_object<Mode>();
    // A missing or different mode falls back to normal.
    mode = m == Mode::CHALLENGE ? Mode::CHALLENGE : Mode::NORMAL;
    set_score(0);
    b->reset(int(data.get("size", 4).as_int(4)), _texture);
  }
  // Read last, because the lookup needs the mode, the face and the size the board has taken on.
  highscore = record_best(mode, _texture != nullptr, b->grid_size());
  // In challenge mode a running clock would add seconds to the step count.
  set_process(mode == Mode::NORMAL);
  co_return;
}

void GKlotski::_on_solved() {
  if (state() != State::STARTED) return;
  // Score and best are put into the data now, so the stop works with the values at the moment of
  // solving.
  stop_async(
      Dictionary{{"mode", engine::Variant(mode)}, {"score", _score}, {"highscore", highscore}})
      .detach();
}

Task<> GKlotski::_do_stop_async(Dictionary data) {
  set_process(false);
  if (SfxManager* sfx = SfxManager::instance()) sfx->play("won");
  if (VibrationManager* v = VibrationManager::instance()) v->vibrate(VibrationStrength::MEDIUM);
  const double score = data.get("score", 0).as_float(0);
  const double best = data.get("highscore", MAX).as_float(MAX);
  KlotskiBoard* b = board.get();
  // An equal score is not a new best and writes nothing.
  if (b && score < best) {
    // Missing levels are made here, so a damaged record heals with its next best.
    Dictionary faces = record.get(mode->name, engine::Variant()).is_dictionary()
                           ? record.get(mode->name).as_dictionary()
                           : Dictionary{};
    const char* face = _texture ? kTexture : kNumber;
    Dictionary by_size = faces.get(face, engine::Variant()).is_dictionary()
                             ? faces.get(face).as_dictionary()
                             : Dictionary{};
    by_size[std::to_string(b->grid_size())] = score;
    // Each level is put back into the one above it, because a level made just now is not yet part
    // of the record.
    faces[face] = by_size;
    record[mode->name] = faces;
    _save_record();
  }
  co_return;
}

Task<> GKlotski::_do_restart_async(Dictionary) {
  set_process(false);
  co_return;
}

Ref<KlotskiSnapshot> GKlotski::create_snapshot() const {
  KlotskiBoard* b = board.get();
  if (!b) return nullptr;
  // The skin is kept by its file name, which find_skin can turn back into a skin; a game with
  // numbers stores an empty id.
  return engine::make_ref<KlotskiSnapshot>(mode->value, texture_id_of(_skin.get()), _score,
                                           b->create_snapshot());
}

Ref<KlotskiSnapshot> GKlotski::load_saved_game() {
  SaveGameManager* m = SaveGameManager::instance();
  if (!m || !game_info) return nullptr;
  // The cast gives null when nothing was loaded or the save holds another type, so callers have
  // one case to check.
  return std::dynamic_pointer_cast<KlotskiSnapshot>(m->load(*game_info, _serializer));
}

void GKlotski::save_game() {
  SaveGameManager* m = SaveGameManager::instance();
  // Limited to a started game, so a stopped one is not written as a game to resume.
  if (!m || !game_info || state() != State::STARTED) return;
  if (auto snap = create_snapshot()) m->save(*game_info, _serializer, engine::Variant(snap));
}

void GKlotski::delete_saved_game() {
  SaveGameManager* m = SaveGameManager::instance();
  if (m && game_info) m->delete_save(*game_info);
}

}  // namespace app
