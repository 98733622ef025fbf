/*
 * Runs one game by tying the board and the shooter to the steps of the base Game. _ready joins the
 * signals: a score change first sets the chain's speed and then goes out to listeners, and a loss
 * starts the stop step. The start step fixes map, mode, speed option and colour count, from a
 * snapshot or from the caller's data. Those four values also form the path into the nested record,
 * which record_best reads and _do_stop_async writes.
 */
#include "game/g_zuma/g_zuma.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/io/paths.h"
#include "engine/render/texture.h"
#include "game/g_zuma/g_zuma_ball.h"
#include "global/services/random_manager.h"
#include "global/services/save_game_manager.h"
#include "global/services/sfx/sfx_manager.h"
#include "global/services/skins/skin_manager.h"
#include "global/services/skins/skin_selection_manager.h"
#include "global/services/vibration/vibration_manager.h"
#include "global/services/vibration/vibration_strength.h"

namespace app {

using engine::Dictionary;
using engine::Ref;
using engine::Task;
using engine::Variant;

GZuma::GZuma() : _own_random(RandomManager::system_seed()) {
  set_name("GZuma");
}

GZuma::~GZuma() {
  cancel_tasks();
}

// _ready passes the result on as a pointer that the shooter keeps, so the generator must outlive
// this call; _own_random, a member, serves when there is no manager.
engine::Random& GZuma::_random() {
  if (RandomManager* r = RandomManager::instance()) return r->stream("g_zuma");
  return _own_random;
}

void GZuma::_ready() {
  Game::_ready();
  ZumaBoard* b = board.get();
  ZumaShooter* s = shooter.get();
  if (!b || !s) {
    engine::log_error("GZuma is not set up.");
    return;
  }
  b->screenshot_mode = screenshot_mode;
  b->set_shooter(s, &_random());
  b->combo_updated.connect(this, [this](int combo) { combo_updated.emit(combo); });
  b->score_updated.connect(this, [this](int64_t score) { _on_score(score); });
  // _on_score never raises _highscore, so it is still the best from before this loss and the stop
  // step can detect a new record.
  b->lost.connect(this, [this] {
    stop_async(Dictionary{{"score", score()}, {"highscore", _highscore}}).detach();
  });
}

int64_t GZuma::score() const {
  ZumaBoard* b = board.get();
  return b ? b->score() : 0;
}

void GZuma::set_highscore(int64_t value) {
  _highscore = value;
  highscore_updated.emit(value);
}

void GZuma::_on_score(int64_t score) {
  _update_speed(score);
  score_updated.emit(score);
}

// Normal mode starts from speed_options[0], whatever the speed option, and adds one increment per
// full interval: with the defaults a score of 120 gives 120 / 50 = 2 steps and 40 + 2 * 10 = 60.
// Endless mode ignores the score, so option 1 stays at 80. An interval of zero or less means no
// increase.
void GZuma::_update_speed(int64_t score) {
  const int index = std::clamp(_speed_option, 0, 2);
  if (_mode == Mode::ENDLESS) {
    _speed = float(speed_options[size_t(index)]);
  } else {
    const int64_t steps = _speed_increase_interval > 0 ? score / _speed_increase_interval : 0;
    _speed = float(speed_options[0] + steps * _speed_increment);
  }
  if (ZumaBoard* b = board.get()) b->set_move_speed(_speed);
}

Ref<ZumaSnapshot> GZuma::create_snapshot() const {
  ZumaBoard* b = board.get();
  return b ? b->create_snapshot(_mode == Mode::ENDLESS, _speed_option) : nullptr;
}

void GZuma::clear_balls() {
  if (ZumaShooter* s = shooter.get()) s->free_balls_in_flight();
}

// --- record and reward -------------------------------------------------------------------------

int64_t GZuma::record_best(int64_t map_id, const Ref<Mode>& mode, int speed_option,
                           int color_count) const {
  Variant level = record.get(std::to_string(map_id), Variant());
  for (const std::string& key : {(mode ? mode : Mode::NORMAL)->name, std::to_string(speed_option),
                                 std::to_string(color_count)}) {
    if (!level.is_dictionary()) return 0;
    level = level.as_dictionary().get(key, Variant());
  }
  return level.is_number() ? level.as_int(0) : 0;
}

// Only full fifties count, as the division comes first: with the defaults a score of 1234 in
// normal mode gives 24 * 5 = 120 coins and 120 / 50 = 2 tcg. A score of 49 earns nothing, and a
// negative one counts as 0.
Dictionary GZuma::_get_reward(const Dictionary& data) {
  const int64_t s = std::max<int64_t>(0, data.get("score", 0).as_int(0));
  const int per_50 = _mode == Mode::ENDLESS
                         ? _endless_rewards_per_50_coin[size_t(std::clamp(_speed_option, 0, 2))]
                         : _normal_reward_per_50_coin;
  const int64_t coins = s / 50 * per_50;
  return Dictionary{{"coin", coins}, {"tcg", coins / 50}};
}

// --- maps --------------------------------------------------------------------------------------

Ref<ZumaMap> GZuma::find_map(int64_t id) const {
  SkinManager* skins = SkinManager::instance();
  if (!skins || !game_info) return nullptr;
  for (const Ref<ASkin>& skin : skins->get_skins_by_game(*game_info)) {
    if (!skin || skin->category != MAP_CATEGORY) continue;
    auto map = std::dynamic_pointer_cast<ZumaMap>(skin->resource);
    if (map && map->id == id) return map;
  }
  return nullptr;
}

// --- lifecycle steps ---------------------------------------------------------------------------

Task<> GZuma::_do_start_async(Dictionary data) {
  clear_balls();
  ZumaBoard* b = board.get();
  ZumaShooter* s = shooter.get();
  if (!b || !s) co_return;
  const auto snapshot = data.get("snapshot").as_object<ZumaSnapshot>();
  if (snapshot) {
    _map = find_map(snapshot->map_id);
    _mode = snapshot->endless_mode ? Mode::ENDLESS : Mode::NORMAL;
    _speed_option = int(std::clamp<int64_t>(snapshot->speed_option, 0, 2));
    _color_count = int(snapshot->color_count);
  } else {
    _map = data.get("map").as_object<ZumaMap>();
    // Anything but the endless mode, null included, becomes normal; _do_stop_async reads
    // _mode->name without a check.
    _mode = data.get("mode").as_object<Mode>() == Mode::ENDLESS ? Mode::ENDLESS : Mode::NORMAL;
    _speed_option = int(std::clamp<int64_t>(data.get("speed", 0).as_int(0), 0, 2));
    _color_count = int(data.get("color_count", 4).as_int(4));
  }
  _color_count =
      std::clamp(_color_count, int(ZumaSerializer::MIN_COLORS), int(ZumaSerializer::MAX_COLORS));
  if (!_map) engine::log_error("GZuma: no map to play");
  // Must be set before the board makes its balls, as each ball works out its tint from this shared
  // count when it gets its colour index. The chain keeps its own copy, and the two have to agree.
  ZumaBall::color_count = _color_count;
  b->chain().color_count = _color_count;
  _update_speed(0);
  set_highscore(_map ? record_best(_map->id, _mode, _speed_option, _color_count) : 0);
  if (_map) s->set_position(_map->shooter_position);
  Ref<engine::Texture> picture;
  if (SkinSelectionManager* sel = SkinSelectionManager::instance(); sel && game_info) {
    const Ref<ASkin> skin = sel->get_skin(game_info->get_name(), SHOOTER_CATEGORY);
    // At the size the markers are laid out for, whatever size the picture declares.
    if (skin && !skin->texture.empty())
      picture = engine::Texture::load_svg(engine::globalize_path(skin->texture),
                                          ZumaShooter::PICTURE_SIZE, ZumaShooter::PICTURE_SIZE);
  }
  s->set_texture(picture);
  s->line_disabled = !data.get("aim", false).as_bool(false);
  // A saved game is put back in one call, while a new one rolls its balls in over time; either way
  // the shooter is reset only after the board is done.
  if (snapshot) {
    b->reload(snapshot, _map);
  } else {
    co_await b->reset_async(_map);
  }
  co_await s->reset_async();
}

Task<> GZuma::_do_stop_async(Dictionary data) {
  if (ZumaBoard* b = board.get()) b->set_updating(false);
  if (ZumaShooter* s = shooter.get()) s->clear();
  clear_balls();
  if (SfxManager* sfx = SfxManager::instance()) sfx->play("lost");
  if (VibrationManager* v = VibrationManager::instance()) v->vibrate(VibrationStrength::MEDIUM);
  const int64_t s = data.get("score", 0).as_int(0);
  // Only a strictly higher score is written; a tie leaves the record alone.
  if (_map && s > data.get("highscore", 0).as_int(0)) {
    // Missing levels are made on the way, so a damaged record heals with its next best.
    const std::string keys[] = {std::to_string(_map->id), _mode->name,
                                std::to_string(_speed_option), std::to_string(_color_count)};
    // This walk needs a copied Dictionary to share its storage with the source, so that writes
    // through level land in record. The first three keys are entered or made as levels, and the
    // fourth, the colour count, holds the score itself.
    Dictionary level = record;
    for (size_t i = 0; i + 1 < std::size(keys); ++i) {
      Variant next = level.get(keys[i], Variant());
      if (!next.is_dictionary()) {
        next = Dictionary{};
        level[keys[i]] = next;
      }
      level = next.as_dictionary();
    }
    level[keys[std::size(keys) - 1]] = s;
    _save_record();
    // A second loss after a revive is measured against this one.
    set_highscore(s);
  }
  co_return;
}

Task<> GZuma::_do_revive_async(Dictionary) {
  clear_balls();
  ZumaBoard* b = board.get();
  ZumaShooter* s = shooter.get();
  if (!b || !s) co_return;
  // The shooter stands still while the board pops balls, and the board is set updating again only
  // once the shooter is reset.
  s->set_process(false);
  co_await b->revive_async();
  co_await s->reset_async();
  b->set_updating(true);
}

Task<> GZuma::_do_restart_async(Dictionary) {
  if (ZumaBoard* b = board.get()) b->clear();
  if (ZumaShooter* s = shooter.get()) s->clear();
  clear_balls();
  co_return;
}

// --- the saved game ----------------------------------------------------------------------------

Ref<ZumaSnapshot> GZuma::load_saved_game() {
  SaveGameManager* m = SaveGameManager::instance();
  if (!m || !game_info) return nullptr;
  auto snapshot = std::dynamic_pointer_cast<ZumaSnapshot>(m->load(*game_info, _serializer));
  // The map is checked here because _do_start_async looks it up again by the same id and would
  // otherwise begin without one.
  if (snapshot && !find_map(snapshot->map_id)) {
    engine::log_error("Failed to load game at %s: no map has the id %lld",
                      SaveGameManager::path_of(*game_info), (long long)snapshot->map_id);
    return nullptr;
  }
  return snapshot;
}

// Without a board there is no snapshot and nothing is written, so an earlier save is not replaced.
void GZuma::save_game() {
  SaveGameManager* m = SaveGameManager::instance();
  Ref<ZumaSnapshot> snapshot = create_snapshot();
  if (!m || !game_info || !snapshot) return;
  m->save(*game_info, _serializer, Variant(snapshot));
}

}  // namespace app
