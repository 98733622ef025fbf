#pragma once
// One game of the rhythm game: the chosen chart read at the start, the countdown, the song on
// the "Zivazid" bus, keys mapped to cells, every judgement counted, and the end with the music.
//
// Start data: "song" (ZivazidSong), "difficulty" (Difficulty), "note_texture" (TextureGroup).
// Result data: "script", "max_combo", "score" and "highscore" (the best before this game).
// A song whose chart, description or audio is missing at the start skips the countdown and
// stops as soon as it has started, with score 0 and no reward; its result also carries "song"
// and "broken".
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/audio_stream_player.h"
#include "engine/core/signal.h"
#include "engine/render/curve.h"
#include "game/g_zivazid/zivazid_cube.h"
#include "game/g_zivazid/zivazid_score.h"
#include "game/g_zivazid/zivazid_song.h"
#include "game/game.h"
#include "game/mode.h"

namespace app {

class GZivazid : public Game {
 public:
  using Rating = ZivazidScoreRater::Rating;
  static constexpr const char* BUS = "Zivazid";

  GZivazid();
  ~GZivazid() override;

  // --- exported ---
  double _base_coins = 50;
  engine::Ref<engine::Curve> _coins_curve;
  std::array<double, 3> _difficulty_multipliers{1.0, 2.0, 4.0};

  // --- components ---
  ZivazidCube* _cube = nullptr;
  engine::AudioStreamPlayer* _audio_player = nullptr;

  engine::Signal<double> counting_down;
  engine::Signal<int64_t> combo_updated;
  engine::Signal<int64_t> score_updated;
  engine::Signal<int64_t> highscore_updated;

  // The song's position in seconds, without the offset.
  double playhead() const;
  int64_t score() const { return _score_manager ? _score_manager->score : 0; }
  int64_t combo() const { return _score_manager ? _score_manager->combo : 0; }
  int64_t highscore() const { return _highscore; }
  const engine::Ref<ZivazidScript>& get_script() const { return _script; }
  const ZivazidScoreManager* score_manager() const { return _score_manager.get(); }

  // A key press (repeats included): true when it pressed a cell.
  bool handle_key(int32_t keycode);

  void _ready() override;
  void _exit_tree() override;

 protected:
  engine::Dictionary _get_default_record() override { return {}; }
  engine::Dictionary _get_reward(const engine::Dictionary& data) override;
  engine::Task<> _do_start_async(engine::Dictionary data) override;
  engine::Task<> _do_stop_async(engine::Dictionary data) override;
  engine::Task<> _do_restart_async(engine::Dictionary data) override;

 private:
  void _set_highscore(int64_t highscore);
  void _on_state_changed(State from, State to);
  engine::Task<> _resume_async();
  engine::Dictionary _build_result() const;
  void _halt();

  engine::Ref<ZivazidSong> _song;
  engine::Ref<ZivazidScript> _script;
  engine::Ref<Difficulty> _difficulty;
  std::string _song_id;
  std::unique_ptr<ZivazidScoreManager> _score_manager;
  int64_t _highscore = 0;
  bool _broken = false;
  bool _result_taken = false;
};

}  // namespace app
