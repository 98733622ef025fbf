#pragma once
// The cube test scene: a cube, the song's player on the "Zivazid" bus and a chart, under any
// parent. Each frame pumps the mixer by the virtual clock, then steps the tree, and records
// what the cube did: every note it lit (with the frame and whether a countdown ran) and every
// judgement it reported. `play_async` runs a game's start: reset, countdown, then the music.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_server.h"
#include "engine/audio/audio_stream_player.h"
#include "engine/core/task.h"
#include "game/g_zivazid/zivazid_cube.h"
#include "game/g_zivazid/zivazid_script.h"
#include "global/gui/texture_group.h"

namespace app::testing {

class CubeScene {
 public:
  struct Lit {
    ZivazidCell::Id cell;
    double time;  // the note's
    int frame;
    double clock;  // the playhead when lit (frozen during a countdown)
    bool counting;
  };
  struct Report {
    ZivazidCell::Id cell;
    ZivazidCell::Accuracy accuracy;
    double playhead;
  };
  static constexpr double kFrame = 1.0 / 60.0;

  // `step` runs one frame of the tree (or of the whole app).
  // `audio` must outlive the scene's nodes.
  CubeScene(engine::AudioServer& audio, engine::Node* parent, std::function<void()> step)
      : audio(audio), _step(std::move(step)) {
    auto p = std::make_unique<engine::AudioStreamPlayer>("Song");
    p->set_bus("Zivazid");
    p->set_process_mode(engine::ProcessMode::kPausable);
    player = parent->add_child(std::move(p));
    cube = parent->add_new_child<ZivazidCube>();
    cube->set_process_mode(engine::ProcessMode::kPausable);
    cube->set_player(player);
    cube->cell_pressed.connect(cube, [this](ZivazidCell::Id c, ZivazidCell::Accuracy a) {
      reports.push_back({c, a, cube->playhead()});
    });
    cube->counting_down.connect(cube, [this](double left) {
      if (left == 0) countdown_ends.push_back(frame);
    });
    cube->completed.connect(cube, [this] { ++completions; });
    _shown.assign(ZivazidCell::kCount, 0);
  }

  // The reset, countdown and music of a game's start; `started` turns true with the music.
  void start(const engine::Ref<ZivazidScript>& script, const engine::Ref<TextureGroup>& notes) {
    cube->reset(script, notes);
    _run_start().detach();
  }
  engine::Task<> _run_start() {
    co_await cube->start_async();
    player->set_stream(cube->get_script()->music_info->stream);
    player->play();
    started = true;
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      audio.pump(kFrame);
      ++frame;
      _step();
      _record();
      if (each_frame) each_frame();
    }
  }
  // Frames until `done` holds; false after `limit` seconds.
  bool until(const std::function<bool()>& done, double limit = 200) {
    for (int i = 0; i < int(limit / kFrame); ++i) {
      if (done()) return true;
      frames(1);
    }
    return done();
  }
  // Frames to the end of the music (and the two overheads that let the last notes expire).
  bool play_out() {
    if (!until([this] { return completions > 0; })) return false;
    frames(int(2 * cube->get_overhead() / kFrame) + 2);
    return true;
  }

  engine::AudioServer& audio;
  engine::AudioStreamPlayer* player = nullptr;
  ZivazidCube* cube = nullptr;
  std::vector<Lit> lit;
  std::vector<Report> reports;
  std::vector<int> countdown_ends;  // frames whose countdown sent 0
  int completions = 0;
  int doubled = 0;
  // Runs after every frame (a player's presses).
  std::function<void()> each_frame;  // times a cell was shown more than one note in a frame
  int frame = 0;
  bool started = false;

 private:
  // A cell whose shown count rose lit a note this frame (counted in `doubled` when it rose by
  // more than one).
  void _record() {
    for (int id = 1; id <= ZivazidCell::kCount; ++id) {
      ZivazidCell* c = cube->get_cell(id);
      const int64_t shown = c->get_shown_count();
      if (shown == _shown[size_t(id - 1)]) continue;
      if (shown > _shown[size_t(id - 1)] + 1) ++doubled;
      _shown[size_t(id - 1)] = shown;
      if (shown > 0)
        lit.push_back(
            {c->id, c->get_pending_time(), frame, cube->playhead(),
             cube->is_counting_down() || countdown_ends.empty() || countdown_ends.back() == frame});
    }
  }

  std::function<void()> _step;
  std::vector<int64_t> _shown;
};

}  // namespace app::testing
