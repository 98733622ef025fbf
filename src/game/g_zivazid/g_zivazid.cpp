/*
 * Runs one song from start to result. A start loads the chart, makes a fresh score manager, looks
 * up the best score, then waits for the cube's countdown before the audio plays. Cell presses
 * reported by the cube feed the score manager, and the cube's completion stops the game with the
 * result built at that moment. The stop halts cube and audio and saves a better score. A start
 * without a playable chart sets a flag that the state handler turns into an immediate stop.
 */
#include "game/g_zivazid/g_zivazid.h"

#include <algorithm>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "global/gui/texture_group.h"
#include "global/services/sfx/sfx_manager.h"
#include "global/services/vibration/vibration_manager.h"

namespace app {

using engine::Dictionary;
using engine::Task;

GZivazid::GZivazid() {
  set_name("GZivazid");
  _coins_curve = zivazid_reward::default_coins_curve();
  _audio_player = add_new_child<engine::AudioStreamPlayer>("AudioPlayer");
  _audio_player->set_bus(BUS);
  // The song holds still while the tree is paused, which _resume_async relies on during its
  // countdown.
  _audio_player->set_process_mode(engine::ProcessMode::kPausable);
  _cube = add_new_child<ZivazidCube>();
  _cube->set_process_mode(engine::ProcessMode::kPausable);
  _cube->set_player(_audio_player);
}

GZivazid::~GZivazid() {
  // The start and resume coroutines use members after their waits, so they must not outlive the
  // object.
  cancel_tasks();
}

void GZivazid::_ready() {
  Game::_ready();
  state_changed.connect(this, [this](State from, State to) { _on_state_changed(from, to); });
  _cube->counting_down.connect(this, [this](double s) { counting_down.emit(s); });
  _cube->cell_pressed.connect(this, [this](ZivazidCell::Id, ZivazidCell::Accuracy accuracy) {
    if (_score_manager) _score_manager->process_hit(accuracy);
  });
  _cube->completed.connect(this, [this] {
    // A completion that arrives in any other state, such as after a stop, must not begin another
    // stop.
    if (state() != State::STARTED && state() != State::PAUSED) return;
    stop_async(_build_result()).detach();
  });
}

void GZivazid::_exit_tree() {
  // Leaving mid-song ends it without a result.
  _halt();
  Game::_exit_tree();
}

double GZivazid::playhead() const {
  return _audio_player->get_playback_position();
}

bool GZivazid::handle_key(int32_t keycode) {
  const ZivazidCell::Id id = ZivazidCell::from_keycode(keycode);
  if (id == ZivazidCell::UNDEFINED) return false;
  _cube->handle_cell(id);
  return true;
}

void GZivazid::_set_highscore(int64_t highscore) {
  _highscore = highscore;
  highscore_updated.emit(highscore);
}

// Built before _do_stop_async runs, so "highscore" is still the old best even when "score" beats
// it.
Dictionary GZivazid::_build_result() const {
  return Dictionary{{"script", engine::Variant(_script)},
                    {"max_combo", _score_manager ? _score_manager->max_combo : 0},
                    {"score", score()},
                    {"highscore", _highscore}};
}

void GZivazid::_halt() {
  _cube->stop();
  _audio_player->stop();
}

Dictionary GZivazid::_get_reward(const Dictionary& data) {
  if (data.get("broken", false).as_bool()) return Dictionary{{"coin", 0}, {"tcg", 0}};
  // The difficulty picks the multiplier, 1, 2 or 4 by default, and a missing one counts as 0.
  // Without a curve there are no coins, but "tcg" is still 1.
  const int value = _difficulty ? std::clamp(_difficulty->value, 0, 2) : 0;
  const int64_t coin =
      _coins_curve ? zivazid_reward::coins(data.get("score", 0).as_int(), _base_coins,
                                           *_coins_curve, _difficulty_multipliers[size_t(value)])
                   : 0;
  return Dictionary{{"coin", coin}, {"tcg", 1}};
}

Task<> GZivazid::_do_start_async(Dictionary data) {
  _difficulty = Difficulty::from_value(0);
  if (auto d = std::dynamic_pointer_cast<Difficulty>(data.get("difficulty").as_object()))
    _difficulty = d;
  auto song = std::dynamic_pointer_cast<ZivazidSong>(data.get("song").as_object());
  _song = song;
  auto notes = std::dynamic_pointer_cast<TextureGroup>(data.get("note_texture").as_object());
  _broken = false;
  _result_taken = false;

  // 1. The chart of the difficulty.
  _script.reset();
  // Kept within the three record slots, so a value of 5 reads chart 2. A song with too few charts
  // leaves _script null and ends up in the broken branch below.
  const size_t index = size_t(std::clamp(_difficulty->value, 0, 2));
  if (song && index < song->scripts.size()) _script = ZivazidScript::load(song->scripts[index]);
  // 2. A fresh count.
  _score_manager = std::make_unique<ZivazidScoreManager>(_script.get());
  _score_manager->combo_updated.connect(this, [this](int64_t c) { combo_updated.emit(c); });
  _score_manager->score_updated.connect(this, [this](int64_t s) { score_updated.emit(s); });
  score_updated.emit(0);
  combo_updated.emit(0);

  // 3. The best of this song and difficulty; a first start creates its member.
  _song_id.clear();
  // The chart's own id comes first. The song's id is the fallback, so a song whose chart failed to
  // load can still be named in the log.
  if (_script && _script->music_info)
    _song_id = _script->music_info->id;
  else if (song && song->music_info)
    _song_id = song->music_info->id;
  int64_t best = 0;
  if (!_song_id.empty()) {
    if (zivazid_record::has_member(record, _song_id)) {
      best = zivazid_record::read(record, _song_id)[index];
    } else {
      // All three difficulties start at -1 in the record, while this first game is played against
      // a best of 0.
      zivazid_record::write(record, _song_id, {-1, -1, -1});
      _save_record();
    }
  }
  _set_highscore(best);

  // 4. The audio and the cube.
  const bool playable = _script && _script->music_info && _script->music_info->stream;
  if (!playable) {
    engine::log_error("Zivazid: the song %s has no playable chart for difficulty %d",
                      _song_id.empty() ? "(none)" : _song_id.c_str(), int(index));
    _broken = true;
    _audio_player->set_stream(nullptr);
    co_return;
  }
  _audio_player->set_stream(_script->music_info->stream);
  _cube->reset(_script, notes);

  // 5. The countdown; 6. the music from its start.
  auto countdown = _cube->start_async();
  co_await countdown;
  // The game may have left the tree during the countdown, and the music must not start then.
  if (!is_inside_tree() || is_queued_for_deletion()) co_return;
  _audio_player->play(0.0);
}

void GZivazid::_on_state_changed(State from, State to) {
  if (to == State::STARTED && _broken) {
    // Once the machine has settled in STARTED (this runs inside its transition).
    if (engine::SceneTree* tree = get_tree())
      tree->call_deferred(
          [this] {
            // Checked again because the deferred call runs later, when the game may already have
            // left STARTED.
            if (state() != State::STARTED) return;
            stop_async(Dictionary{{"script", engine::Variant(_script)},
                                  {"max_combo", 0},
                                  {"score", 0},
                                  {"highscore", _highscore},
                                  {"song", engine::Variant(_song)},
                                  {"broken", true}})
                .detach();
          },
          this);
    return;
  }
  if (to == State::PAUSED) {
    // Only a return from PAUSED runs the resume countdown. A first start also arrives in STARTED,
    // but has had its countdown in _do_start_async.
    _cube->pause();
  } else if (to == State::STARTED && from == State::PAUSED) {
    _resume_async().detach();
  }
}

Task<> GZivazid::_resume_async() {
  engine::SceneTree* tree = get_tree();
  if (!tree) co_return;
  // Holds the tree still until the countdown ends. The tree is fetched again after the wait, and
  // stays paused if the game is no longer STARTED, for example when it was paused again meanwhile.
  tree->set_paused(true);
  auto countdown = _cube->resume_async();
  co_await countdown;
  if (engine::SceneTree* t = get_tree(); t && state() == State::STARTED) t->set_paused(false);
}

Task<> GZivazid::_do_stop_async(Dictionary data) {
  const int64_t final_score = data.get("score", 0).as_int();
  if (SfxManager* sfx = SfxManager::instance())
    sfx->play(ZivazidScoreRater::rate(final_score) == ZivazidScoreRater::F ? "lost" : "won");
  if (VibrationManager* v = VibrationManager::instance()) v->vibrate(VibrationStrength::MEDIUM);
  _halt();
  // Only a strictly higher score is saved. The other difficulties are read and written back
  // unchanged: with bests of {-1, 1200, -1}, a 1500 on difficulty 1 gives {-1, 1500, -1}.
  if (!_broken && !_song_id.empty() && final_score > _highscore) {
    const size_t index = size_t(std::clamp(_difficulty ? _difficulty->value : 0, 0, 2));
    zivazid_record::Bests bests = zivazid_record::read(record, _song_id);
    bests[index] = final_score;
    zivazid_record::write(record, _song_id, bests);
    _save_record();
    _set_highscore(final_score);
  }
  co_return;
}

// Silences cube and audio only. Chart, counts and best stay as they are until _do_start_async
// replaces them.
Task<> GZivazid::_do_restart_async(Dictionary) {
  _halt();
  co_return;
}

}  // namespace app
