/*
 * Drives AudioStreamPlayer nodes through an AudioServer and a SceneTree on virtual time, checking
 * when playback starts, holds, ends and reports back. Each test adds players under the root,
 * advances frames, then reads the player's own state, its finished signal, or samples pulled
 * directly from server.mix. Since a frame is a fixed 1/60 s by default, expected positions follow
 * from counting frames.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio_server.h"
#include "engine/audio/audio_stream_player.h"
#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/util/tween.h"
#include "tests/engine/audio/audio_test_util.h"

namespace engine {
namespace {

// A headless frame: the virtual clock pumps the mixer, then the tree runs.
class PlayerTest : public ::testing::Test {
 protected:
  // Declared before the tree and so destroyed after it: players still in the tree go while the
  // server exists.
  AudioServer server;
  SceneTree tree;

  void frames(int n, double dt = 1.0 / 60) {
    for (int i = 0; i < n; ++i) {
      // Pumping first lets a stream that ends in this frame be reported by the tree step right
      // after it. The other order would move finished one frame later than the 30 frames a 0.5 s
      // tone takes.
      server.pump(dt);
      tree.step(dt);
    }
  }
  // The tree owns the player; the returned pointer is borrowed and dies with the node.
  AudioStreamPlayer* add_player(double seconds, ProcessMode mode = ProcessMode::kInherit) {
    auto* p = tree.get_root()->add_new_child<AudioStreamPlayer>();
    p->set_stream(test::make_tone(seconds, 440));
    p->set_process_mode(mode);
    return p;
  }
};

TEST_F(PlayerTest, FinishedArrivesOnceOnTheMainLoop) {
  auto* p = add_player(0.5);
  int count = 0;
  p->finished.connect([&] { ++count; });
  p->play();
  EXPECT_TRUE(p->is_playing());
  frames(29);  // 0.483 s
  EXPECT_EQ(count, 0);
  frames(1);  // 0.5 s: the mixer reaches the end and this frame reports it
  EXPECT_EQ(count, 1);
  EXPECT_FALSE(p->is_playing());
  frames(60);
  EXPECT_EQ(count, 1);
}

TEST_F(PlayerTest, PausingTheTreeHoldsPausablePlayersOnly) {
  auto* pausable = add_player(5.0, ProcessMode::kPausable);
  auto* always = add_player(5.0, ProcessMode::kAlways);
  pausable->play();
  always->play();
  frames(30);
  EXPECT_NEAR(pausable->get_playback_position(), 0.5, 0.001);
  tree.set_paused(true);
  frames(1);  // the players see the pause at the end of this frame
  // Read one frame after the pause because that frame's pump still moved the sound on: 31 frames,
  // about 0.517 s, not 0.5 s.
  double held_at = pausable->get_playback_position();
  frames(60);
  EXPECT_EQ(pausable->get_playback_position(), held_at);
  EXPECT_TRUE(pausable->is_playing()) << "held, not stopped";
  // This player ran through all 30 + 1 + 60 frames, hence 1.5 s plus one frame.
  EXPECT_NEAR(always->get_playback_position(), 1.5 + 1.0 / 60, 0.001);
  tree.set_paused(false);
  // The pump of this frame runs before the player sees the tree resume, so only the next 30 frames
  // add to held_at.
  frames(1);
  frames(30);
  EXPECT_NEAR(pausable->get_playback_position(), held_at + 0.5, 0.001);
  // A player started during the pause waits for the tree, unless it runs always.
  tree.set_paused(true);
  auto* late = add_player(5.0);
  late->play();
  frames(10);
  EXPECT_EQ(late->get_playback_position(), 0.0);
}

TEST_F(PlayerTest, FinishedMayRestartOrFreeThePlayer) {
  auto* again = add_player(0.25);
  int restarts = 0;
  again->finished.connect([&] {
    // Restarts from inside the signal's own handler. Three runs of 0.25 s end by 0.75 s, within
    // the 60 frames, and the third finish does not play again.
    if (++restarts < 3) again->play();
  });
  auto* once = add_player(0.25);
  Weak<AudioStreamPlayer> weak(once);
  once->finished.connect([&] { once->queue_free(); });
  again->play();
  once->play();
  frames(60);
  EXPECT_EQ(restarts, 3);
  EXPECT_FALSE(weak.is_valid());
}

TEST_F(PlayerTest, BusVolumeAndLengthReachTheMixer) {
  auto* p = add_player(2.0);
  EXPECT_DOUBLE_EQ(p->get_stream_length(), 2.0);
  p->set_bus("Sfx");
  // A gain of one half, as 20 * log10(0.5) is about -6.0206.
  p->set_volume_db(-6.0206f);
  p->set_pitch_scale(2.0f);
  p->play(0.5);
  frames(30);
  EXPECT_NEAR(p->get_playback_position(), 1.5, 0.001) << "pitch 2 from 0.5 s";
  server.set_bus_mute(server.get_bus_index("Sfx"), true);
  std::vector<float> out(2048);
  server.mix(out.data(), 1024);
  EXPECT_EQ(out[2000], 0.0f) << "plays on the muted bus";
  LogCapture log;
  // An unknown bus name logs an error and the sound goes to Master. Sfx is still muted here, so
  // the peak measured below can't come from there.
  p->set_bus("Nowhere");
  EXPECT_TRUE(log.contains("Audio bus Nowhere not found"));
  std::vector<float> master(2048);
  server.mix(master.data(), 1024);
  float peak = 0;
  for (float s : master) peak = std::max(peak, std::abs(s));
  // The tone peaks at 0.5, and 0.5 * 0.5 gives 0.25.
  EXPECT_NEAR(peak, 0.25f, 0.01f) << "on Master at -6 dB";
}

TEST_F(PlayerTest, PlaysOnlyInsideTheTree) {
  LogCapture log;
  AudioStreamPlayer loose;
  loose.set_stream(test::make_tone(1.0, 440));
  loose.play();
  EXPECT_FALSE(loose.is_playing());
  EXPECT_TRUE(log.contains("playback can only happen inside the tree"));

  auto* p = add_player(5.0);
  p->play();
  frames(5);
  // Removal hands ownership back, which keeps the player alive for the check.
  auto removed = tree.get_root()->remove_child(p);
  EXPECT_FALSE(static_cast<AudioStreamPlayer*>(removed.get())->is_playing())
      << "leaving the tree stops it";

  auto autoplay = std::make_unique<AudioStreamPlayer>();
  autoplay->set_stream(test::make_tone(1.0, 440));
  autoplay->set_autoplay(true);
  auto* a = tree.get_root()->add_child(std::move(autoplay));
  EXPECT_TRUE(a->is_playing());
}

TEST_F(PlayerTest, StreamPauseSeekAndStop) {
  auto* p = add_player(5.0);
  int finished = 0;
  p->finished.connect([&] { ++finished; });
  p->play();
  frames(30);
  p->set_stream_paused(true);
  // Unlike a tree pause, which leaves is_playing true, a stream pause makes it false.
  EXPECT_FALSE(p->is_playing());
  frames(30);
  EXPECT_NEAR(p->get_playback_position(), 0.5, 0.001);
  // A seek during the pause is kept: 30 frames after resuming, the position is 4.0 + 0.5.
  p->seek(4.0);
  p->set_stream_paused(false);
  frames(30);
  EXPECT_NEAR(p->get_playback_position(), 4.5, 0.001);
  p->stop();
  frames(60);
  EXPECT_EQ(finished, 0) << "stopping does not finish";
  EXPECT_EQ(p->get_playback_position(), 0.0);
}

// The game page dims the music with a tween on volume_db and brings it back.
TEST_F(PlayerTest, VolumeIsTweenable) {
  auto* p = add_player(10.0, ProcessMode::kAlways);
  p->play();
  auto tw = p->create_tween();
  tw->tween_property(p, &AudioStreamPlayer::get_volume_db, &AudioStreamPlayer::set_volume_db,
                     -10.0f, 0.5);
  // Halfway through the 0.5 s tween. The 20 frames after the range checks bring the total to 0.583
  // s, past its end.
  frames(15);
  EXPECT_LT(p->get_volume_db(), -1.0f);
  EXPECT_GT(p->get_volume_db(), -9.0f);
  frames(20);
  EXPECT_FLOAT_EQ(p->get_volume_db(), -10.0f);
  std::vector<float> out(4096);
  server.mix(out.data(), 2048);
  float peak = 0;
  for (float s : out) peak = std::max(peak, std::abs(s));
  EXPECT_NEAR(peak, 0.5f * db_to_linear(-10.0f), 0.005f);
}

}  // namespace
}  // namespace engine
