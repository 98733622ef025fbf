// Sound effects, the music player and vibration.
#include "global/services/sfx/sfx_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_server.h"
#include "engine/audio/audio_stream_player.h"
#include "engine/audio/audio_stream_wav.h"
#include "engine/core/log.h"
#include "engine/os/os.h"
#include "engine/testing/headless_tree.h"
#include "engine/ui/button.h"
#include "engine/ui/check_box.h"
#include "global/services/music/bgm_player.h"
#include "global/services/vibration/vibration_manager.h"

namespace app {
namespace {

using engine::AudioStreamPlayer;
using engine::Ref;

// A tree whose mixer is pumped by the frame clock, as the headless app does.
class AudioTreeTest : public ::testing::Test {
 protected:
  // The mixer moves on by one frame's time before that frame runs, so both clocks stay together.
  // Stepping the tree alone would leave the sounds standing still and their players busy.
  void advance(int frames) {
    for (int i = 0; i < frames; ++i) {
      _audio.pump(_tree.frame_time());
      _tree.advance_frames(1);
    }
  }
  // A constant level in one channel; 0.05 s is 2205 samples, or three frames of 1/60 s.
  static Ref<engine::AudioStream> beep(double seconds) {
    return engine::make_ref<engine::AudioStreamWAV>(
        std::vector<float>(size_t(seconds * 44100), 0.25f), 1, 44100);
  }
  // Looks at direct children only and skips those that are not players.
  std::vector<AudioStreamPlayer*> players(engine::Node* parent) {
    std::vector<AudioStreamPlayer*> out;
    for (const auto& c : parent->children())
      if (auto* p = dynamic_cast<AudioStreamPlayer*>(c.get())) out.push_back(p);
    return out;
  }

  // Declared before the tree, so it outlives the nodes that play through it.
  engine::AudioServer _audio;
  engine::testing::HeadlessTree _tree;
};

TEST_F(AudioTreeTest, EveryShippedEffectIsLoadedByName) {
  auto* sfx = _tree.root()->add_new_child<SfxManager>();
  for (const char* name :
       {SfxLibrary::CLICK, SfxLibrary::CARD, SfxLibrary::CRUNCH, SfxLibrary::FILL,
        SfxLibrary::GUNSHOT, SfxLibrary::POP, SfxLibrary::SHATTER, SfxLibrary::SLIDE_UP,
        SfxLibrary::SLIDE_DOWN, SfxLibrary::WHOOSH, SfxLibrary::WON, SfxLibrary::LOST,
        SfxLibrary::TIED}) {
    Ref<engine::AudioStream> s = sfx->get_sfx(name);
    ASSERT_NE(s, nullptr) << name;
    EXPECT_GT(s->get_length(), 0.0) << name;
  }
  // Looking up effects by name takes no player: the five made in advance are all still idle.
  EXPECT_EQ(sfx->get_idle_count(), 5);
  for (AudioStreamPlayer* p : players(sfx)) EXPECT_EQ(p->get_bus(), "Sfx");
}

TEST_F(AudioTreeTest, SixEffectsAtOnceLeaveFiveIdlePlayersAndFreeTheSixth) {
  auto* sfx = _tree.root()->add_new_child<SfxManager>();
  Ref<engine::AudioStream> sound = beep(0.05);
  // Rising pitches from 1.0 to 1.5 tell the six sounds apart, so the check below shows that no
  // player was given two of them.
  for (int i = 0; i < 6; ++i) sfx->play_audio(sound, 1.0f + 0.1f * float(i));
  EXPECT_EQ(sfx->get_playing_count(), 6);
  EXPECT_EQ(sfx->get_idle_count(), 0);
  std::vector<AudioStreamPlayer*> all = players(sfx);
  ASSERT_EQ(all.size(), 6u);
  std::vector<float> pitches;
  for (AudioStreamPlayer* p : all) {
    EXPECT_TRUE(p->is_playing());
    pitches.push_back(p->get_pitch_scale());
  }
  // Sorted because the order of the children need not be the order of play.
  std::sort(pitches.begin(), pitches.end());
  for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(pitches[size_t(i)], 1.0f + 0.1f * float(i));
  // Ten frames are about 0.17 s, well past the 0.05 s of the slowest beep.
  advance(10);
  EXPECT_EQ(sfx->get_playing_count(), 0);
  EXPECT_EQ(sfx->get_idle_count(), 5);
  // Idle players stay children of the manager, so five remain here; the extra one made for the
  // sixth sound is gone.
  EXPECT_EQ(players(sfx).size(), 5u);

  // The idle players are reused: no new player for the next sounds.
  sfx->play(SfxLibrary::POP, 0.5f);
  EXPECT_EQ(players(sfx).size(), 5u);
  EXPECT_EQ(sfx->get_idle_count(), 4);
}

TEST_F(AudioTreeTest, AnUnknownNameIsLoggedAndSoundsNothing) {
  auto* sfx = _tree.root()->add_new_child<SfxManager>();
  engine::LogCapture log;
  sfx->play("no_such_effect");
  EXPECT_TRUE(log.contains("Sfx no_such_effect not found"));
  EXPECT_EQ(sfx->get_playing_count(), 0);
  EXPECT_EQ(sfx->get_idle_count(), 5);
  // A null stream is refused without taking a player.
  sfx->play_audio(nullptr);
  EXPECT_EQ(sfx->get_playing_count(), 0);
}

TEST_F(AudioTreeTest, PlayedReportsEverySoundThatStartsAndNoRefusedOne) {
  auto* sfx = _tree.root()->add_new_child<SfxManager>();
  std::vector<engine::AudioStream*> heard;
  sfx->played.connect(sfx, [&](engine::AudioStream* s) { heard.push_back(s); });
  Ref<engine::AudioStream> own = beep(0.05);
  sfx->play(SfxLibrary::WON);
  sfx->play_audio(own);
  sfx->play("no_such_effect");
  sfx->play_audio(nullptr);
  ASSERT_EQ(heard.size(), 2u);
  // The signal passes the very stream that get_sfx returns, so listeners can compare pointers to
  // tell effects apart.
  EXPECT_EQ(heard[0], sfx->get_sfx(SfxLibrary::WON).get());
  EXPECT_EQ(heard[1], own.get());
}

TEST_F(AudioTreeTest, EffectsAndMusicPlayOnWhileTheTreeIsPaused) {
  auto* sfx = _tree.root()->add_new_child<SfxManager>();
  auto* bgm = _tree.root()->add_new_child<BgmPlayer>();
  ASSERT_NE(bgm->get_stream(), nullptr);
  EXPECT_TRUE(bgm->get_stream()->has_loop());
  EXPECT_EQ(bgm->get_bus(), "Bgm");
  bgm->play();
  advance(2);
  _tree.tree().set_paused(true);
  const double before = bgm->get_playback_position();
  sfx->play_audio(beep(0.05));
  advance(30);
  // 30 frames are 0.5 s of playback; asking for more than 0.4 leaves some slack.
  EXPECT_GT(bgm->get_playback_position(), before + 0.4);
  EXPECT_EQ(sfx->get_playing_count(), 0);  // the effect ran to its end

  // A fade reaches its volume while paused too.
  bgm->fade_volume_db(-10, 0.5);
  // The fade takes 30 frames; one more leaves room for its last step.
  advance(31);
  EXPECT_FLOAT_EQ(bgm->get_volume_db(), -10.0f);
  bgm->fade_volume_db(0, 1.0);
  advance(30);
  bgm->fade_volume_db(-3, 0.1);  // ends the half-done fade
  // One second is past the end of both fades. Had the first one lived on, it would have brought
  // the volume back to 0 by now.
  advance(60);
  EXPECT_FLOAT_EQ(bgm->get_volume_db(), -3.0f);
}

TEST(BgmPlayerTest, AMissingTrackIsLogged) {
  engine::AudioServer audio;
  engine::testing::HeadlessTree ht;
  auto bgm = std::make_unique<BgmPlayer>();
  // Set before the player joins the tree, as the track is loaded on joining. The log capture has
  // to be open by then too.
  bgm->track_path = "res://no/such/track.ogg";
  engine::LogCapture log;
  BgmPlayer* p = ht.root()->add_child(std::move(bgm));
  EXPECT_EQ(p->get_stream(), nullptr);
  EXPECT_TRUE(log.contains("res://no/such/track.ogg"));
  p->play();  // nothing to play: no crash
  ht.advance_frames(2);
  EXPECT_FALSE(p->is_playing());
}

TEST(VibrationManagerTest, StrengthsDurationsAndTheOffSwitch) {
  engine::OS::get().reset_for_tests();
  engine::testing::HeadlessTree ht;
  auto* vm = ht.root()->add_new_child<VibrationManager>();
  struct Case {
    int strength;
    int duration_ms;  // 0: no vibration
  };
  // 3 and -1 match no strength and must be ignored, not moved to the nearest one.
  for (Case c : {Case{VibrationStrength::LIGHT, 50}, Case{VibrationStrength::MEDIUM, 100},
                 Case{VibrationStrength::STRONG, 200}, Case{3, 0}, Case{-1, 0}}) {
    for (bool disabled : {false, true}) {
      // The OS keeps a list of requests, so it is emptied before each try to make the size check
      // count this one alone.
      engine::os().clear_vibrations();
      vm->disabled = disabled;
      vm->vibrate(c.strength);
      const auto& v = engine::os().vibrations();
      if (disabled || c.duration_ms == 0) {
        EXPECT_TRUE(v.empty()) << c.strength << (disabled ? " disabled" : "");
        continue;
      }
      ASSERT_EQ(v.size(), 1u) << c.strength;
      EXPECT_EQ(v[0].duration_ms, c.duration_ms);
      // The amplitude is the same for all strengths; only the duration tells them apart.
      EXPECT_DOUBLE_EQ(v[0].amplitude, 0.6);
    }
  }
  engine::OS::get().reset_for_tests();
}

TEST_F(AudioTreeTest, EveryButtonClicksAndVibratesUnlessItsFlagIsOff) {
  engine::OS::get().reset_for_tests();
  auto* sfx = _tree.root()->add_new_child<SfxManager>();
  auto* vm = _tree.root()->add_new_child<VibrationManager>();
  auto* plain = _tree.root()->add_new_child<engine::Button>();
  auto* quiet = _tree.root()->add_new_child<engine::Button>();
  // Despite its name, this flag also turns off the vibration, as the row for this button expects
  // neither.
  quiet->play_click = false;
  auto* box = _tree.root()->add_new_child<engine::CheckBox>();
  struct Case {
    engine::BaseButton* button;
    bool disabled_vibration;
    bool clicks, vibrates;
  };
  // The last row reuses the plain button with vibration disabled: the click must still sound, so
  // the two services work independently.
  for (Case c : {Case{plain, false, true, true}, Case{quiet, false, false, false},
                 Case{box, false, true, true}, Case{plain, true, true, false}}) {
    engine::os().clear_vibrations();
    vm->disabled = c.disabled_vibration;
    const int idle = sfx->get_idle_count();
    c.button->press();
    EXPECT_EQ(sfx->get_playing_count(), c.clicks ? 1 : 0);
    EXPECT_EQ(sfx->get_idle_count(), idle - (c.clicks ? 1 : 0));
    ASSERT_EQ(engine::os().vibrations().size(), c.vibrates ? 1u : 0u);
    if (c.vibrates) {
      // 50 ms is the duration of the LIGHT strength.
      EXPECT_EQ(engine::os().vibrations()[0].duration_ms, 50);
    }
    advance(60);  // the click ends
  }
  // Out of the tree the services stop listening.
  auto held_sfx = _tree.root()->remove_child(sfx);
  auto held_vm = _tree.root()->remove_child(vm);
  engine::os().clear_vibrations();
  plain->press();
  EXPECT_TRUE(engine::os().vibrations().empty());
  engine::OS::get().reset_for_tests();
}

}  // namespace
}  // namespace app
