#pragma once
// A saved-game store over a fresh user folder, for the tests of a game's serializer: write a
// file by hand, load it through the store as the game does, save a snapshot.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/core/log.h"
#include "engine/io/file_writer.h"
#include "engine/testing/headless_tree.h"
#include "game/game_info.h"
#include "global/services/save_game_manager.h"
#include "support/temp_user_dir.h"

namespace testsupport {

// What the disk holds, once the saves queued for the background writer have landed.
inline std::string read_file(const std::string& path) {
  engine::flush_file_writes();
  std::ifstream f(path, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// A file under tests/fixtures/.
inline std::string fixture_file(const std::string& rel) {
  return read_file(std::string(APP_SOURCE_DIR) + "/tests/fixtures/" + rel);
}

template <typename Serializer, typename Snapshot>
struct SaveGameFixture {
  TempUserDir dir;
  engine::testing::HeadlessTree ht;
  app::SaveGameManager* saves;
  engine::Ref<app::GameInfo> info = engine::make_ref<app::GameInfo>();
  Serializer serializer;

  explicit SaveGameFixture(const std::string& game) {
    saves = ht.root()->add_new_child<app::SaveGameManager>();
    info->set_name(game);
  }
  std::string path() const { return dir.file("saves/" + info->get_name() + ".sav"); }
  void write(const std::string& text) {
    engine::flush_file_writes();  // no queued save may land over it
    std::ofstream(path(), std::ios::binary) << text;
  }
  engine::Ref<Snapshot> load() {
    return std::dynamic_pointer_cast<Snapshot>(saves->load(*info, serializer));
  }
  void save(const engine::Ref<Snapshot>& snapshot) {
    saves->save(*info, serializer, engine::Variant(snapshot));
  }
  // The text reads as no saved game with one error line, and the file is kept aside as it was:
  // the next save starts afresh without writing over it.
  void expect_damaged(const std::string& text) {
    write(text);
    engine::LogCapture cap;
    EXPECT_FALSE(load());
    const auto errors = cap.errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Failed to load game at"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("moved to " + app::SaveGameManager::path_of(*info) + ".bad"),
              std::string::npos)
        << errors[0];
    EXPECT_EQ(read_file(path() + ".bad"), text);
    EXPECT_FALSE(saves->has_save(*info));
    std::filesystem::remove(path() + ".bad");
  }
};

}  // namespace testsupport
