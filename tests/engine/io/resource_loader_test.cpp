#include "engine/io/resource_loader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/io/file_access.h"
#include "engine/io/io_test_support.h"
#include "engine/io/paths.h"

namespace engine {
namespace {

struct Swatch : Resource {
  std::string name;
  Color color;
  Ref<Swatch> next;
  std::string get_resource_type() const override { return "Swatch"; }
  // The next resource is stored as its path, not its content, so load_swatch must resolve it
  // through the loader. A null next leaves the key out.
  bool to_data(Dictionary& data) const override {
    data.set("name", name);
    data.set("color", color.to_html(true));
    if (next) data.set("next", next->get_path());
    return true;
  }
};

Ref<Resource> load_swatch(const Dictionary& data, const std::string& path) {
  auto s = make_ref<Swatch>();
  const Variant* name = data.find("name");
  // This refusal is what turns bad.json into kInvalidData in the bad-file test.
  if (!name || !name->is_string()) {
    log_error("Swatch %s has no name", path);
    return nullptr;
  }
  s->name = name->as_string();
  s->color = data.get("color").as_color();
  // A nested load: b.json passes through the same cache, so loading its path later gives this very
  // object.
  if (const Variant* next = data.find("next"))
    s->next = ResourceLoader::load_as<Swatch>(next->as_string());
  return s;
}

class ResourceLoaderTest : public testing_io::UserDirTest {
 protected:
  void SetUp() override {
    ResourceLoader::reset();
    ResourceLoader::register_type("Swatch", load_swatch);
    res = user.path() + "/res";
    std::filesystem::create_directories(res);
    set_res_dir(res);
  }
  // The loader and the res folder are reached through static and free functions, so their state
  // would outlive the fixture.
  void TearDown() override {
    ResourceLoader::reset();
    set_res_dir("");
  }
  void put(const std::string& rel, const std::string& text) {
    std::ofstream(res + "/" + rel) << text;
  }
  std::string res;
};

TEST_F(ResourceLoaderTest, LoadsByTypeFollowsReferencesAndCachesShippedFiles) {
  put("b.json", R"({"type":"Swatch","name":"b","color":"#00ff00"})");
  put("a.json", R"({"type":"Swatch","name":"a","color":"#ff0000","next":"res://b.json"})");
  auto a = ResourceLoader::load_as<Swatch>("res://a.json");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->name, "a");
  EXPECT_EQ(a->get_path(), "res://a.json");
  ASSERT_TRUE(a->next);
  EXPECT_EQ(a->next->name, "b");
  EXPECT_EQ(ResourceLoader::load("res://a.json"), a);
  // b.json was never loaded directly before this; its cache entry comes from following a's
  // reference.
  EXPECT_EQ(ResourceLoader::load("res://b.json"), a->next);
  EXPECT_EQ(ResourceLoader::peek_type("res://a.json"), "Swatch");
}

TEST_F(ResourceLoaderTest, BadFilesGiveNullAndAnError) {
  put("unknown.json", R"({"type":"Nope"})");
  put("untyped.json", R"({"name":"x"})");
  put("array.json", R"([1])");
  put("bad.json", R"({"type":"Swatch"})");  // the loader refuses it
  struct Case {
    const char* path;
    Error error;
  } cases[] = {
      {"res://unknown.json", Error::kUnavailable},  {"res://untyped.json", Error::kInvalidData},
      {"res://array.json", Error::kInvalidData},    {"res://bad.json", Error::kInvalidData},
      {"res://missing.json", Error::kFileNotFound},
  };
  for (const auto& c : cases) {
    // A fresh capture for each case, so an earlier error can't satisfy a later check.
    LogCapture log;
    Error err = Error::kOk;
    EXPECT_EQ(ResourceLoader::load(c.path, &err), nullptr) << c.path;
    EXPECT_EQ(err, c.error) << c.path;
    EXPECT_FALSE(log.errors().empty()) << c.path;
  }
}

TEST_F(ResourceLoaderTest, SavedResourcesLoadBackAndUserFilesAreReadAfresh) {
  auto s = make_ref<Swatch>();
  s->name = "custom";
  s->color = Color{0, 0, 1, 1};
  ASSERT_EQ(ResourceLoader::save(s, "user://custom.json"), Error::kOk);
  EXPECT_EQ(s->get_path(), "user://custom.json");
  auto first = ResourceLoader::load_as<Swatch>("user://custom.json");
  ASSERT_TRUE(first);
  EXPECT_EQ(first->name, "custom");
  EXPECT_EQ(first->color.to_html(true), s->color.to_html(true));
  // The comparison is of pointers, and first is still held, so a new object can't share its
  // address.
  EXPECT_NE(ResourceLoader::load("user://custom.json"), first);  // a user file may change
  // Plain doesn't override to_data, so save has nothing to write and must leave no file.
  struct Plain : Resource {};
  EXPECT_EQ(ResourceLoader::save(make_ref<Plain>(), "user://plain.json"), Error::kInvalidData);
  EXPECT_FALSE(file_exists("user://plain.json"));
}

}  // namespace
}  // namespace engine
