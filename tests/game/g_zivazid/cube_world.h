#pragma once
// The cube scene on a bare scene tree with the services the cube reads (settings, vibration),
// in a fresh user folder holding a silent song of 14 s at 120 beats a minute (overhead 1 s).
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/os/os.h"
#include "engine/render/image.h"
#include "engine/render/texture.h"
#include "engine/testing/headless_tree.h"
#include "game/g_zivazid/zivazid_song.h"
#include "global/services/app_settings_manager.h"
#include "global/services/vibration/vibration_manager.h"
#include "support/silent_wav.h"
#include "support/temp_user_dir.h"
#include "tests/game/g_zivazid/cube_scene.h"

namespace app::testing {

struct CubeWorld {
  testsupport::TempUserDir dir;
  engine::AudioServer audio;
  std::unique_ptr<CubeScene> scene;  // dropped after the tree's nodes
  engine::testing::HeadlessTree ht;
  ZivazidCube* cube = nullptr;
  engine::Ref<MusicInfo> music;

  CubeWorld() {
    engine::os().reset_for_tests();
    ht.root()->add_child(std::make_unique<AppSettingsManager>(dir.file("settings.cfg")));
    ht.root()->add_new_child<VibrationManager>();
    scene = std::make_unique<CubeScene>(audio, ht.root(), [this] { ht.advance_frames(1); });
    cube = scene->cube;
    if (!engine::ResourceLoader::has_type(MusicInfo::TYPE)) MusicInfo::register_type();
    testsupport::write_silent_wav(dir.file("song.wav"), 14, 44100);
    std::ofstream(dir.file("song.json")) << R"({"type": "MusicInfo", "id": "demo",
        "stream": "user://song.wav", "title": "Demo", "bpm": 120, "bpb": 4})";
    music = ZivazidSong::load_music_info("user://song.json");
  }
  ~CubeWorld() { engine::os().reset_for_tests(); }

  void set_offset(int64_t ms) {
    AppSettingsManager::instance()->get_setting("g_zivazid", "offset")->set_value(ms);
  }
  engine::Ref<ZivazidScript> chart(const std::vector<std::pair<ZivazidCell::Id, double>>& notes) {
    auto script = engine::make_ref<ZivazidScript>();
    script->music_info = music;
    for (const auto& [cell, time] : notes)
      script->notes.push_back(engine::make_ref<ZivazidNoteData>(cell, time));
    return script;
  }
  // A note skin of two plain layers.
  static engine::Ref<TextureGroup> skin() {
    auto group = engine::make_ref<TextureGroup>();
    for (int tint : {TextureLayer::CYAN, TextureLayer::DEFAULT}) {
      engine::Image image(8, 8);
      image.fill(engine::colors::kWhite);
      group->layers.push_back(
          engine::make_ref<TextureLayer>(engine::Texture::create(std::move(image)), tint));
    }
    return group;
  }
};

}  // namespace app::testing
