// The palette service: the list, the current palette, the unlocks file and the broadcast.
#include "global/services/palettes/palette_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/i18n/translation_server.h"
#include "engine/io/app_config.h"
#include "engine/io/config_file.h"
#include "engine/io/file_access.h"
#include "engine/io/file_writer.h"
#include "engine/io/paths.h"
#include "engine/io/resource_loader.h"
#include "engine/os/os.h"
#include "engine/testing/headless_tree.h"
#include "global/services/palettes/palette_receiver.h"

namespace app {
namespace {

using engine::Color;
using engine::Ref;

// A node that records every palette it is handed, with what it could see at that moment.
class Painted : public engine::Node, public PaletteReceiver {
 public:
  struct Call {
    std::string palette;
    Color color_1;
    bool ready;
    bool children_inside;  // every child had joined the tree
  };
  explicit Painted(std::string name = "Painted") : Node(std::move(name)) {}
  // State is recorded at the moment of painting, because it cannot be recovered later: by the time
  // a test looks, the node is ready and its children have joined. A node without children records
  // `children_inside` as true.
  void apply_palette(const Ref<Palette>& palette) override {
    bool inside = true;
    for (const auto& c : children()) inside = inside && c->is_inside_tree();
    calls.push_back({palette->name, palette->color_1, is_node_ready(), inside});
  }
  std::vector<Call> calls;
};

// Every test gets a user folder and a tree of its own. The manager is owned by the tree, so a
// pointer from `start()` is good until the next `start()` or `stop()`.
class PaletteManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // `mkdtemp` replaces the six X characters in place, so it needs a writable buffer; the final
    // path is taken from that buffer afterwards.
    std::string tmpl = (std::filesystem::temp_directory_path() / "palettes_XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    _dir = tmpl;
    engine::set_user_dir(_dir);
    engine::OS::get().reset_for_tests();
    engine::AppConfig::set_data({});
  }
  void TearDown() override {
    // The manager must go while the user folder still points at the temporary directory: on
    // leaving it writes an edit that is still waiting. The folder is deleted last, with the error
    // code overload so that a failure does not throw.
    stop();
    engine::OS::get().reset_for_tests();
    engine::set_user_dir("");
    std::error_code ec;
    std::filesystem::remove_all(_dir, ec);
  }

  PaletteManager* start() {
    // Calling it again is the tests' way to restart the app: the old manager goes, and a new one
    // reads whatever files the old one left.
    stop();
    return _tree.root()->add_child(std::make_unique<PaletteManager>());
  }
  void stop() {
    // Does nothing when no manager is running. The removed node is not kept, so it is destroyed
    // here.
    if (PaletteManager* pm = PaletteManager::instance()) _tree.root()->remove_child(pm);
  }
  std::string features_text() {
    // A missing file reads as an empty text.
    return engine::read_file(PaletteManager::FEATURES_PATH).value_or("");
  }
  void set_release(bool release) {
    // The current flags are read first so that just `release` changes.
    engine::BuildFlags flags = engine::OS::get().build_flags();
    flags.release = release;
    engine::OS::get().set_build_flags(flags);
  }
  void set_key(const std::string& key) {
    // The key sits under "application" in the configuration. The whole configuration is replaced,
    // which is enough because these tests set nothing else in it.
    engine::Dictionary app;
    app.set("key", key);
    engine::Dictionary cfg;
    cfg.set("application", app);
    engine::AppConfig::set_data(cfg);
  }
  static std::vector<std::string> names(const PaletteManager& pm) {
    // Names are copied out, so a list taken earlier can be compared with the manager's list after
    // a change.
    std::vector<std::string> out;
    for (const auto& p : pm.get_palettes()) out.push_back(p->name);
    return out;
  }
  static Ref<Palette> custom(const std::string& name) {
    auto p = engine::make_ref<Palette>();
    p->name = name;
    return p;
  }

  std::string _dir;
  engine::testing::HeadlessTree _tree;
};

TEST_F(PaletteManagerTest, FirstStartListsBuiltinsCreatesTheUnlocksAndStoresTheFirstPalette) {
  PaletteManager* pm = start();
  const auto& list = pm->get_palettes();
  // At least 6 official and 4 community palettes, which are also counted separately below.
  ASSERT_GE(list.size(), 10u);
  // Official palettes by number, then community palettes by number.
  size_t i = 0;
  // The loop ends at the first palette that is not official, and `i` carries on from there. An
  // official palette further down would then fail the community check in the second loop.
  for (; i < list.size() && list[i]->official; ++i) {
    EXPECT_EQ(list[i]->index, int(i) + 1);
    EXPECT_TRUE(list[i]->unlocked) << list[i]->name;
  }
  EXPECT_GE(i, 6u);
  const size_t officials = i;
  for (; i < list.size(); ++i) {
    EXPECT_TRUE(list[i]->community) << list[i]->name;
    // Numbering starts again at 1 for the community group: with 6 officials, the palette at
    // position 6 must have index 6 - 6 + 1 = 1.
    EXPECT_EQ(list[i]->index, int(i - officials) + 1);
    EXPECT_FALSE(list[i]->unlocked) << list[i]->name;
  }
  EXPECT_GE(list.size() - officials, 4u);

  engine::ConfigFile cfg;
  ASSERT_EQ(cfg.load(PaletteManager::FEATURES_PATH), engine::Error::kOk);  // plain in debug
  // The fallback is true, so a missing key would not be mistaken for a stored false.
  EXPECT_EQ(cfg.get_value("feature", "editor", true), engine::Variant(false));
  EXPECT_FALSE(pm->is_editor_unlocked());

  ASSERT_NE(pm->get_current_palette(), nullptr);
  EXPECT_NE(pm->get_current_palette(), list[0]);  // a copy, not the listed palette
  EXPECT_EQ(pm->get_current_palette()->name, list[0]->name);
  auto stored = engine::ResourceLoader::load_as<Palette>(PaletteManager::CURRENT_PALETTE_PATH);
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->name, list[0]->name);
  EXPECT_EQ(stored->background_color, list[0]->background_color);
}

TEST_F(PaletteManagerTest, ReceiverIsPaintedOnJoinOnReadyAndOnEveryChange) {
  PaletteManager* pm = start();
  const auto& list = pm->get_palettes();
  const std::string first = pm->get_current_palette()->name;

  // The child is attached while the parent is still outside the tree, so a single `add_child`
  // brings both in and the order of joining and getting ready can be observed.
  auto outer = std::make_unique<Painted>("Outer");
  Painted* inner = outer->add_new_child<Painted>("Inner");
  Painted* o = _tree.root()->add_child(std::move(outer));

  // Joined (before its child joined, before ready), then ready.
  ASSERT_EQ(o->calls.size(), 2u);
  EXPECT_EQ(o->calls[0].palette, first);
  EXPECT_FALSE(o->calls[0].children_inside);
  EXPECT_FALSE(o->calls[0].ready);
  EXPECT_EQ(o->calls[1].palette, first);
  EXPECT_TRUE(o->calls[1].ready);
  ASSERT_EQ(inner->calls.size(), 2u);

  struct Step {
    const char* what;
    std::function<void()> run;
    std::string expect;
  };
  // Each step must paint both nodes exactly once. Trying out list[7] leaves list[2] current, so
  // the colour edit in the third step goes to list[2] and paints that; the restore then shows
  // list[2] again, with the red kept.
  const Step steps[] = {
      {"apply", [&] { pm->apply_palette(list[2]); }, list[2]->name},
      {"try out", [&] { pm->try_out_palette(list[7]); }, list[7]->name},
      {"colour edit during a try-out paints the current palette",
       [&] { pm->set_color_1(Color(1, 0, 0)); }, list[2]->name},
      {"restore", [&] { pm->restore_palette(); }, list[2]->name},
  };
  for (const Step& s : steps) {
    const size_t before_o = o->calls.size(), before_i = inner->calls.size();
    s.run();
    ASSERT_EQ(o->calls.size(), before_o + 1) << s.what;
    ASSERT_EQ(inner->calls.size(), before_i + 1) << s.what;
    EXPECT_EQ(o->calls.back().palette, s.expect) << s.what;
    EXPECT_EQ(inner->calls.back().palette, s.expect) << s.what;
  }
  EXPECT_EQ(o->calls.back().color_1, Color(1, 0, 0));  // the edited colour reached the node
  EXPECT_EQ(pm->get_temp_palette(), nullptr);

  // A node that has left the tree is no longer painted.
  std::unique_ptr<engine::Node> gone = _tree.root()->remove_child(o);
  const size_t before = o->calls.size();
  pm->apply_palette(list[1]);
  EXPECT_EQ(o->calls.size(), before);
}

TEST_F(PaletteManagerTest, NodeJoiningDuringATryOutIsPaintedWithTheTriedPalette) {
  PaletteManager* pm = start();
  const auto& list = pm->get_palettes();
  // On a first start the last palette is a community one and still locked. Trying it out works all
  // the same.
  Ref<Palette> tried = list.back();
  int applied = 0;
  std::string applied_name;
  pm->palette_applied.connect([&](const Ref<Palette>& p) {
    ++applied;
    applied_name = p->name;
  });
  pm->try_out_palette(tried);
  // The signal is sent for a try-out too, not just for a real change of the current palette.
  EXPECT_EQ(applied, 1);
  EXPECT_EQ(applied_name, tried->name);
  EXPECT_NE(pm->get_current_palette()->name, tried->name);  // current untouched

  Painted* n = _tree.root()->add_child(std::make_unique<Painted>());
  // Once on joining and once on becoming ready, both times with the tried palette and not the
  // current one.
  ASSERT_EQ(n->calls.size(), 2u);
  EXPECT_EQ(n->calls[0].palette, tried->name);
  EXPECT_EQ(n->calls[1].palette, tried->name);

  pm->restore_palette();
  EXPECT_EQ(n->calls.back().palette, list[0]->name);
  Painted* later = _tree.root()->add_child(std::make_unique<Painted>());
  EXPECT_EQ(later->calls[0].palette, list[0]->name);
}

// Receivers that free nodes or apply another palette while they are painted.
class Meddler : public Painted {
 public:
  std::function<void(Meddler*)> on_paint;
  void apply_palette(const Ref<Palette>& palette) override {
    // Recording comes before the callback, because the callback may destroy the node and its call
    // list with it.
    Painted::apply_palette(palette);
    if (on_paint) on_paint(this);  // may free this node: nothing may follow
  }
};

TEST_F(PaletteManagerTest, ReceiversMayFreeNodesOrApplyAnotherPaletteWhilePainted) {
  PaletteManager* pm = start();
  const auto& list = pm->get_palettes();
  engine::Node* holder = _tree.root()->add_child(std::make_unique<engine::Node>("Holder"));
  // The order of the children is part of the test: the victim comes after the node that frees it,
  // and `last` comes after the node that applies another palette. The callbacks are set after the
  // nodes have joined, so the paints on joining do not trigger them.
  Meddler* self_freeing = holder->add_child(std::make_unique<Meddler>());
  Meddler* sibling_freeing = holder->add_child(std::make_unique<Meddler>());
  Painted* victim = holder->add_child(std::make_unique<Painted>("Victim"));
  Meddler* reapplier = holder->add_child(std::make_unique<Meddler>());
  Painted* last = holder->add_child(std::make_unique<Painted>("Last"));
  // The raw pointer cannot tell whether the node was freed; the weak one turns empty, which also
  // keeps the callback from removing it twice.
  engine::Weak<engine::Node> victim_alive(victim);

  bool armed = true;
  self_freeing->on_paint = [&](Meddler* me) {
    if (armed) holder->remove_child(me);  // destroyed at once
  };
  sibling_freeing->on_paint = [&](Meddler*) {
    if (armed && victim_alive) holder->remove_child(victim_alive.get());
  };
  int applied = 0;
  std::string applied_name;
  pm->palette_applied.connect([&](const Ref<Palette>& p) {
    ++applied;
    applied_name = p->name;
  });
  reapplier->on_paint = [&](Meddler*) {
    if (!armed) return;
    // Cleared before the nested apply, otherwise painting this node again would start another
    // apply, and so on without end.
    armed = false;
    pm->apply_palette(list[5]);
  };

  // Traced: list[4] reaches the first node, which frees itself, then the second, which frees the
  // victim, then the reapplier, which applies list[5]. That broadcast paints the three nodes left
  // out of five, and the outer one does not go on to `last` with the older palette.
  pm->apply_palette(list[4]);
  EXPECT_EQ(holder->get_child_count(), 3);
  EXPECT_FALSE(victim_alive);
  EXPECT_EQ(last->calls.back().palette, list[5]->name);
  EXPECT_EQ(sibling_freeing->calls.back().palette, list[5]->name);
  EXPECT_EQ(reapplier->calls.back().palette, list[5]->name);
  // The outer broadcast stopped where the newer one took over: one signal, with the newer one.
  EXPECT_EQ(applied, 1);
  EXPECT_EQ(applied_name, list[5]->name);
}

// Every receiver in the tree is painted once per change, parents and earlier siblings first,
// however the tree changed since the last one.
TEST_F(PaletteManagerTest, EachChangePaintsTheTreesReceiversOnceInTreeOrder) {
  PaletteManager* pm = start();
  const auto& list = pm->get_palettes();
  std::vector<std::string> log;
  // Notes its name after each paint, so the shared log shows the order across the whole tree.
  class Logged : public Painted {
   public:
    Logged(std::string name, std::vector<std::string>& log) : Painted(std::move(name)), _log(log) {}
    void apply_palette(const Ref<Palette>& palette) override {
      Painted::apply_palette(palette);
      _log.push_back(get_name());
    }

   private:
    std::vector<std::string>& _log;
  };
  // The starting tree is Holder with A, Plain and C, where Plain is no receiver itself but holds
  // B.
  engine::Node* holder = _tree.root()->add_child(std::make_unique<engine::Node>("Holder"));
  auto* a = holder->add_child(std::make_unique<Logged>("A", log));
  engine::Node* plain = holder->add_child(std::make_unique<engine::Node>("Plain"));
  plain->add_child(std::make_unique<Logged>("B", log));
  auto* c = holder->add_child(std::make_unique<Logged>("C", log));

  // The edits build on each other: `order` is what the tree gives after this step and all those
  // before it.
  struct Step {
    const char* what;
    std::function<void()> edit;
    std::vector<std::string> order;
  };
  const Step steps[] = {
      {"as built", [] {}, {"A", "B", "C"}},
      {"a plain parent moved first", [&] { holder->move_child(plain, 0); }, {"B", "A", "C"}},
      {"a receiver moved under another parent",
       [&] { plain->add_child(holder->remove_child(c)); },
       {"B", "C", "A"}},
      {"a receiver freed", [&] { holder->remove_child(a); }, {"B", "C"}},
      {"a receiver added before the others",
       [&] { holder->move_child(holder->add_child(std::make_unique<Logged>("D", log)), 0); },
       {"D", "B", "C"}},
  };
  for (size_t i = 0; i < std::size(steps); ++i) {
    steps[i].edit();
    // Cleared after the edit and not before it, because a receiver that joins the tree during an
    // edit is painted by the joining and would add its name.
    log.clear();
    // Even steps apply list[2] and odd ones list[1], so neighbouring steps never apply the same
    // palette twice in a row.
    pm->apply_palette(list[i % 2 ? 1 : 2]);
    EXPECT_EQ(log, steps[i].order) << steps[i].what;
  }

  // One that joins while a change is painted ends with that change too.
  auto* adder = holder->add_child(std::make_unique<Meddler>());
  Painted* joined = nullptr;
  adder->on_paint = [&](Meddler* me) {
    // The guard adds the child once. Without it, each later paint of this node would add another.
    if (!joined) joined = me->add_child(std::make_unique<Painted>("Joined"));
  };
  pm->apply_palette(list[3]);
  ASSERT_NE(joined, nullptr);
  EXPECT_EQ(joined->calls.back().palette, list[3]->name);
  // A second change shows that the late node is now reached by ordinary broadcasts as well.
  pm->set_color_1(Color(0, 1, 0));
  EXPECT_EQ(joined->calls.back().color_1, Color(0, 1, 0));
}

TEST_F(PaletteManagerTest, ApplyPaletteRecursivePaintsOnlyTheSubtree) {
  PaletteManager* pm = start();
  // The holder stays outside the tree, so its receivers get no paint from joining and the single
  // call counted for each comes from the recursive apply.
  auto holder = std::make_unique<engine::Node>("Holder");
  Painted* a = holder->add_new_child<Painted>("A");
  engine::Node* plain = holder->add_new_child<engine::Node>("Plain");
  Painted* b = plain->add_new_child<Painted>("B");
  Painted* outside = _tree.root()->add_child(std::make_unique<Painted>("Outside"));
  const size_t outside_before = outside->calls.size();
  pm->apply_palette_recursive(holder.get(), pm->get_palettes()[3]);  // not in the tree
  ASSERT_EQ(a->calls.size(), 1u);
  ASSERT_EQ(b->calls.size(), 1u);
  EXPECT_EQ(b->calls[0].palette, pm->get_palettes()[3]->name);
  EXPECT_EQ(outside->calls.size(), outside_before);
}

TEST_F(PaletteManagerTest, BuiltinPalettesCannotBeRemoved) {
  PaletteManager* pm = start();
  const auto before = names(*pm);
  int updates = 0;
  pm->updated.connect([&] { ++updates; });
  // The front is an official palette and the back a community one, so both built-in kinds are
  // refused.
  for (const auto& p : {pm->get_palettes().front(), pm->get_palettes().back()}) {
    engine::LogCapture log;
    pm->remove_palette(p);
    EXPECT_TRUE(log.contains("Builtin palettes cannot be removed")) << p->name;
  }
  // A plain copy that names a built-in palette is refused too.
  engine::LogCapture log;
  // A clone is a different object with the same name, so the refusal cannot rest on comparing
  // pointers.
  pm->remove_palette(pm->get_palettes().front()->clone());
  EXPECT_TRUE(log.contains("Builtin palettes cannot be removed"));
  EXPECT_EQ(names(*pm), before);
  EXPECT_EQ(updates, 0);
}

TEST_F(PaletteManagerTest, CustomPalettesAreNumberedAfterTheLastOne) {
  struct Case {
    const char* what;
    const char* removed;  // of customs A(1), B(2), C(3)
    // A new palette gets the highest custom number plus one. Without C the highest is 2, so D
    // becomes 3; without B it is still 3, so D becomes 4 and the gap at 2 is not filled.
    int expected_index;
  };
  const Case cases[] = {{"remove the last", "C", 3}, {"remove a middle one", "B", 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Custom files from the case before would be loaded again and shift the numbers.
    std::filesystem::remove_all(_dir + "/palettes");
    PaletteManager* pm = start();
    // The handler refers to this local variable. The restart near the end of the loop destroys the
    // manager before the variable goes out of scope.
    int updates = 0;
    pm->updated.connect([&] { ++updates; });
    EXPECT_EQ(pm->add_palette(custom("A")), "");
    // Custom palettes have their own numbering from 1, independent of the built-in indices.
    EXPECT_EQ(pm->get_palettes().back()->index, 1);  // the first after the built-ins
    EXPECT_TRUE(pm->get_palettes().back()->unlocked);
    EXPECT_EQ(pm->add_palette(custom("B")), "");
    EXPECT_EQ(pm->add_palette(custom("C")), "");
    EXPECT_EQ(updates, 3);
    EXPECT_TRUE(engine::file_exists("user://palettes/custom_palette_3.json"));
    pm->remove_palette(pm->find_palette(c.removed));
    EXPECT_EQ(pm->find_palette(c.removed), nullptr);
    EXPECT_EQ(updates, 4);
    EXPECT_EQ(pm->add_palette(custom("D")), "");
    EXPECT_EQ(pm->find_palette("D")->index, c.expected_index);
    EXPECT_TRUE(engine::file_exists("user://palettes/custom_palette_" +
                                    std::to_string(c.expected_index) + ".json"));
    // The customs come back in number order after a restart.
    std::vector<std::string> customs;
    // Both ways D has the largest number of the three that remain, so it must come last.
    for (const auto& p : start()->get_palettes())
      if (!p->official && !p->community) customs.push_back(p->name);
    EXPECT_EQ(customs.size(), 3u);
    EXPECT_EQ(customs.back(), "D");
  }
}

TEST_F(PaletteManagerTest, AddPaletteRefusesEmptyAndTakenNames) {
  PaletteManager* pm = start();
  const auto before = names(*pm);
  // The two refusals differ in form: an empty name returns the bare translation key, a taken one
  // the translated text followed by the name. An empty return value means the palette was added.
  EXPECT_EQ(pm->add_palette(custom("")), ":PALETTE_NAME_EMPTY");
  const std::string taken = pm->get_palettes()[1]->name;
  EXPECT_EQ(pm->add_palette(custom(taken)), engine::tr(":PALETTE_EXISTS") + ": " + taken);
  EXPECT_EQ(names(*pm), before);
  EXPECT_TRUE(engine::list_files(PaletteManager::USER_DIR).size() == 2u);  // current + features
}

TEST_F(PaletteManagerTest, UnlocksSendUpdatedOnlyOnChange) {
  PaletteManager* pm = start();
  int updates = 0;
  pm->updated.connect([&] { ++updates; });
  // The listed palette itself, not a copy, so its `unlocked` flag can be watched changing in
  // place.
  Ref<Palette> community = pm->get_palettes().back();
  ASSERT_TRUE(community->community);

  {
    engine::LogCapture log;
    // A palette unlock needs a name. An empty one and an omitted one are each refused with an
    // error, and neither counts as a change.
    pm->unlock_feature(PaletteManager::Feature::PALETTE, "");
    pm->unlock_feature(PaletteManager::Feature::PALETTE);
    EXPECT_EQ(log.errors().size(), 2u);
    EXPECT_TRUE(log.contains("Invalid palette name: "));
  }
  EXPECT_EQ(updates, 0);
  pm->unlock_feature(PaletteManager::Feature::PALETTE, pm->get_palettes()[0]->name);  // official
  EXPECT_EQ(updates, 0);
  pm->unlock_feature(PaletteManager::Feature::PALETTE, community->name);
  EXPECT_TRUE(community->unlocked);
  EXPECT_EQ(updates, 1);
  // Unlocking the same palette again changes nothing, so listeners are not told. The count goes 0,
  // 1, 1 and then 2 with the editor.
  pm->unlock_feature(PaletteManager::Feature::PALETTE, community->name);
  EXPECT_EQ(updates, 1);
  pm->unlock_feature(PaletteManager::Feature::EDITOR);
  EXPECT_TRUE(pm->is_editor_unlocked());
  EXPECT_EQ(updates, 2);

  engine::ConfigFile cfg;
  ASSERT_EQ(cfg.load(PaletteManager::FEATURES_PATH), engine::Error::kOk);
  EXPECT_EQ(cfg.get_value("feature", "editor"), engine::Variant(true));
  EXPECT_EQ(cfg.get_value("palette", community->name), engine::Variant(true));
}

TEST_F(PaletteManagerTest, SecondStartRestoresTheCurrentPaletteAndTheUnlocks) {
  PaletteManager* pm = start();
  Ref<Palette> community = pm->get_palettes().back();
  pm->unlock_feature(PaletteManager::Feature::PALETTE, community->name);
  pm->unlock_feature(PaletteManager::Feature::EDITOR);
  pm->apply_palette(pm->get_palettes()[2]);
  // The edit goes to the current palette, which is a copy of list[2]. The expected JSON must be
  // taken before the restart, which destroys this manager.
  pm->set_background_color(Color::from_rgba8(0x12, 0x34, 0x56));
  const std::string expected_json = pm->get_current_palette()->to_json();
  // A name that is no longer shipped is dropped from the file at the next store.
  engine::ConfigFile cfg;
  ASSERT_EQ(cfg.load(PaletteManager::FEATURES_PATH), engine::Error::kOk);
  // Written into the file behind the manager's back, to stand for an unlock whose palette is not
  // in the list.
  cfg.set_value("palette", ":PALETTE_GONE", true);
  ASSERT_EQ(cfg.save(PaletteManager::FEATURES_PATH), engine::Error::kOk);

  pm = start();  // a new instance over the same user folder
  EXPECT_EQ(pm->get_current_palette()->to_json(), expected_json);
  EXPECT_TRUE(pm->is_editor_unlocked());
  EXPECT_TRUE(pm->find_palette(community->name)->unlocked);
  for (const auto& p : pm->get_palettes()) {
    if (p->community && p->name != community->name) {
      EXPECT_FALSE(p->unlocked) << p->name;
    }
  }

  // The last but one palette is another community palette, still locked, so unlocking it is a real
  // change and makes the manager store the file.
  pm->unlock_feature(PaletteManager::Feature::PALETTE,
                     pm->get_palettes()[pm->get_palettes().size() - 2]->name);
  ASSERT_EQ(cfg.load(PaletteManager::FEATURES_PATH), engine::Error::kOk);
  EXPECT_FALSE(cfg.has_section_key("palette", ":PALETTE_GONE"));
  EXPECT_TRUE(cfg.has_section_key("palette", community->name));
}

// A slider drag sends an edit per frame: the file is written once per short interval, never
// stays behind the last edit, and an edit made just before the service leaves still lands.
TEST_F(PaletteManagerTest, ColourEditsAreStoredOncePerIntervalAndTheLastEditAlwaysLands) {
  PaletteManager* pm = start();
  auto stored = [] {
    // Writes may still be queued, so they are flushed before the file is read. Name and colour are
    // joined into one text, so that one comparison covers both.
    engine::flush_file_writes();
    auto p = engine::ResourceLoader::load_as<Palette>(PaletteManager::CURRENT_PALETTE_PATH);
    return p ? p->name + " " + p->color_1.to_html() : std::string("none");
  };
  const std::string name = pm->get_current_palette()->name;
  const Color first = Color::from_rgba8(10, 20, 30), last = Color::from_rgba8(40, 50, 60);
  pm->set_color_1(first);
  EXPECT_EQ(stored(), name + " " + first.to_html()) << "the first edit is stored at once";
  pm->set_color_1(Color::from_rgba8(1, 2, 3));
  pm->set_color_1(last);
  // Two frames are shorter than the interval, so the file must still show the first edit. The half
  // second below is longer, and then the last edit lands; the colour between them is never seen in
  // the file.
  _tree.advance_frames(2);
  EXPECT_EQ(stored(), name + " " + first.to_html()) << "later edits wait for the interval";
  _tree.advance_seconds(0.5);
  EXPECT_EQ(stored(), name + " " + last.to_html());

  // An apply stores at once, and no edit from before it lands later.
  pm->set_color_1(first);
  const Ref<Palette> other = pm->get_palettes()[1];
  pm->apply_palette(other);
  _tree.advance_seconds(0.5);
  EXPECT_EQ(stored(), other->name + " " + other->color_1.to_html());

  // The end of a drag stores the waiting edit at once.
  pm->set_color_1(last);
  pm->set_color_1(first);
  pm->store_edits_now();
  EXPECT_EQ(stored(), other->name + " " + first.to_html());
  // Lets the interval run out, so that the next block begins with an edit that is stored at once.
  _tree.advance_seconds(0.5);

  // So does the app going to the background (a phone may end it there).
  pm->set_color_1(last);  // written at once
  pm->set_color_1(first);
  _tree.tree().leaving_foreground.emit();
  EXPECT_EQ(stored(), other->name + " " + first.to_html());
  _tree.advance_seconds(0.5);

  pm->set_color_1(first);  // written at once: the interval had ended
  pm->set_color_1(last);   // waiting
  // Removing the manager leaves no later frame in which the waiting edit could be written, so it
  // has to be stored on the way out.
  stop();
  EXPECT_EQ(stored(), other->name + " " + last.to_html());
}

TEST_F(PaletteManagerTest, UnreadableUnlocksAreMovedAsideAndStartLocked) {
  struct Case {
    const char* what;
    bool release;  // the build that reads the file
    std::string content;
  };
  // A plain file that a debug build wrote, read by a release build, and tampered text.
  engine::ConfigFile plain;
  // The content is well formed and grants the editor. Only the plain form makes it unreadable for
  // a release build, which expects the encrypted one.
  plain.set_value("feature", "editor", true);
  // The binary case gives its length because the text holds a zero byte, where an ordinary
  // conversion would stop: 4 letters, 3 control bytes and 7 letters make 14.
  const Case cases[] = {
      {"tampered", false, "[feature]\neditor=tru\"e\n[[[\n"},
      {"binary garbage", false, std::string("ZCE1\0\1\2garbage", 14)},
      {"debug file read by a release build", true, plain.encode_to_text()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(_dir + "/palettes");
    ASSERT_EQ(engine::make_dir_recursive(PaletteManager::USER_DIR), engine::Error::kOk);
    ASSERT_EQ(engine::write_file_atomic(PaletteManager::FEATURES_PATH, c.content),
              engine::Error::kOk);
    // Build kind and key must be set before the start, when the file is read.
    set_release(c.release);
    set_key(c.release ? "a key for tests" : "");

    engine::LogCapture log;
    PaletteManager* pm = start();
    EXPECT_TRUE(log.contains("Failed to load palette unlocked config: "));
    EXPECT_TRUE(log.contains("features.cfg.bad"));
    EXPECT_FALSE(pm->is_editor_unlocked());
    for (const auto& p : pm->get_palettes()) {
      if (p->community) {
        EXPECT_FALSE(p->unlocked) << p->name;
      }
    }
    EXPECT_EQ(engine::read_file(std::string(PaletteManager::FEATURES_PATH) + ".bad").value_or(""),
              c.content);
    // Unlike a first start, this one does not create a new file straight away; it appears with the
    // next store.
    EXPECT_FALSE(engine::file_exists(PaletteManager::FEATURES_PATH));

    // The next store writes a fresh file and leaves the bad one alone.
    pm->unlock_feature(PaletteManager::Feature::EDITOR);
    EXPECT_TRUE(engine::file_exists(PaletteManager::FEATURES_PATH));
    EXPECT_EQ(engine::read_file(std::string(PaletteManager::FEATURES_PATH) + ".bad").value_or(""),
              c.content);
    stop();
  }
}

TEST_F(PaletteManagerTest, AnEarlierBadFileIsNotOverwritten) {
  const std::string bad = std::string(PaletteManager::FEATURES_PATH) + ".bad";
  ASSERT_EQ(engine::make_dir_recursive(PaletteManager::USER_DIR), engine::Error::kOk);
  ASSERT_EQ(engine::write_file_atomic(bad, "first"), engine::Error::kOk);
  ASSERT_EQ(engine::write_file_atomic(PaletteManager::FEATURES_PATH, "[[second"),
            engine::Error::kOk);
  start();
  // The name ending in ".bad" is taken, so the newly found file goes to ".bad.2" and both contents
  // survive.
  EXPECT_EQ(engine::read_file(bad).value_or(""), "first");
  EXPECT_EQ(engine::read_file(bad + ".2").value_or(""), "[[second");
}

TEST_F(PaletteManagerTest, ReleaseBuildsEncryptTheUnlocksWithTheConfiguredKey) {
  set_release(true);
  set_key("a key for tests");
  PaletteManager* pm = start();
  pm->unlock_feature(PaletteManager::Feature::EDITOR);
  const std::string stored = features_text();
  EXPECT_FALSE(stored.empty());
  EXPECT_EQ(stored.find("editor"), std::string::npos);  // not plain text
  engine::ConfigFile cfg;
  EXPECT_EQ(cfg.load_encrypted_pass(PaletteManager::FEATURES_PATH, "a key for tests"),
            engine::Error::kOk);
  EXPECT_EQ(cfg.get_value("feature", "editor"), engine::Variant(true));
  // A restart with the same key must be able to read back what the first one wrote.
  EXPECT_TRUE(start()->is_editor_unlocked());
}

TEST_F(PaletteManagerTest, ReleaseBuildWithoutAKeyNeitherReadsNorWritesTheUnlocks) {
  set_release(true);
  set_key("a key for tests");
  start()->unlock_feature(PaletteManager::Feature::EDITOR);
  const std::string stored = features_text();
  // The manager with the key is stopped before the configuration changes, and the stored text is
  // kept for comparison.
  stop();

  set_key("");
  engine::LogCapture log;
  PaletteManager* pm = start();
  EXPECT_TRUE(log.contains("Failed to load palette unlocked config: "));
  EXPECT_FALSE(pm->is_editor_unlocked());
  pm->unlock_feature(PaletteManager::Feature::EDITOR);
  EXPECT_EQ(features_text(), stored);  // the bought unlocks survive
  // The file is not moved aside here, as unreadable ones are elsewhere: with no key there is no
  // telling whether its content is damaged, and a later build with the key can still read it.
  EXPECT_FALSE(engine::file_exists(std::string(PaletteManager::FEATURES_PATH) + ".bad"));

  // First start of such a build writes nothing either.
  std::filesystem::remove_all(_dir + "/palettes");
  start();
  EXPECT_FALSE(engine::file_exists(PaletteManager::FEATURES_PATH));
}

TEST_F(PaletteManagerTest, UnreadableCurrentPaletteFallsBackToTheFirstPalette) {
  ASSERT_EQ(engine::make_dir_recursive(PaletteManager::USER_DIR), engine::Error::kOk);
  ASSERT_EQ(engine::write_file_atomic(PaletteManager::CURRENT_PALETTE_PATH, "{not json"),
            engine::Error::kOk);
  engine::LogCapture log;
  PaletteManager* pm = start();
  EXPECT_FALSE(log.errors().empty());
  EXPECT_EQ(pm->get_current_palette()->name, pm->get_palettes()[0]->name);
  // The fallback is written to the file as well as shown, so the next start finds a palette it can
  // load.
  auto stored = engine::ResourceLoader::load_as<Palette>(PaletteManager::CURRENT_PALETTE_PATH);
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->name, pm->get_palettes()[0]->name);
}

TEST_F(PaletteManagerTest, CustomFilesKeepTheirFileNumberAndKind) {
  // A hand-made file that claims to be official and to have another number: the file decides.
  ASSERT_EQ(engine::make_dir_recursive(PaletteManager::USER_DIR), engine::Error::kOk);
  ASSERT_EQ(engine::write_file_atomic("user://palettes/custom_palette_7.json",
                                      "{\"type\": \"Palette\", \"name\": \"Seven\", "
                                      "\"index\": 2, \"official\": true}"),
            engine::Error::kOk);
  ASSERT_EQ(engine::write_file_atomic("user://palettes/custom_palette_x.json", "{}"),
            engine::Error::kOk);
  // Valid JSON, but a list instead of a palette. It is not loaded, yet its file goes on occupying
  // number 8.
  ASSERT_EQ(engine::write_file_atomic("user://palettes/custom_palette_8.json", "[1]"),
            engine::Error::kOk);
  PaletteManager* pm = start();
  Ref<Palette> seven = pm->find_palette("Seven");
  ASSERT_NE(seven, nullptr);
  // The 7 from the file name wins over the 2 in the content, and the claim to be official is
  // ignored. A custom palette is also unlocked without an entry in the unlocks file.
  EXPECT_EQ(seven->index, 7);
  EXPECT_FALSE(seven->official);
  EXPECT_TRUE(seven->unlocked);
  EXPECT_EQ(pm->get_palettes().back(), seven);
  pm->remove_palette(seven);
  EXPECT_FALSE(engine::file_exists("user://palettes/custom_palette_7.json"));
  EXPECT_TRUE(engine::file_exists("user://palettes/custom_palette_8.json"));  // not ours to delete
  // A number whose file still exists (the unreadable one) is skipped, never overwritten.
  EXPECT_EQ(pm->add_palette(custom("Next")), "");
  // With "Seven" removed no custom palette is loaded, so numbering starts again at 1. The
  // unreadable file 8 does not raise the number.
  EXPECT_EQ(pm->find_palette("Next")->index, 1);
  pm->remove_palette(pm->find_palette("Next"));
  ASSERT_EQ(engine::write_file_atomic("user://palettes/custom_palette_1.json", "[1]"),
            engine::Error::kOk);
  EXPECT_EQ(pm->add_palette(custom("Again")), "");
  // Number 1 would be next, but an unreadable file has that name now, so 2 is taken.
  EXPECT_EQ(pm->find_palette("Again")->index, 2);
}

// WCAG 2 relative luminance and contrast ratio.
double relative_luminance(const Color& c) {
  // Undoes the sRGB curve for one channel in the range 0 to 1; small values lie on its straight
  // part.
  auto lin = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  return 0.2126 * lin(c.r8() / 255.0) + 0.7152 * lin(c.g8() / 255.0) + 0.0722 * lin(c.b8() / 255.0);
}
double contrast_ratio(const Color& a, const Color& b) {
  double la = relative_luminance(a), lb = relative_luminance(b);
  // The lighter colour goes on top, so the order of the arguments does not matter and the ratio is
  // at least 1. White on black gives (1 + 0.05) / (0 + 0.05) = 21.
  if (la < lb) std::swap(la, lb);
  return (la + 0.05) / (lb + 0.05);
}

TEST_F(PaletteManagerTest, ShippedPalettesKeepTextReadableAndAreTranslated) {
  engine::TranslationServer& ts = engine::TranslationServer::get();
  // Leftovers from other tests are dropped first, so a translation found below comes from the
  // loaded files. The table is cleared again at the end for the tests that follow.
  ts.clear();
  ts.load_dir();
  PaletteManager* pm = start();
  int officials = 0, communities = 0;
  for (const auto& p : pm->get_palettes()) {
    SCOPED_TRACE(p->name);
    officials += p->official;
    communities += p->community;
    // 4.5 is the WCAG AA minimum for normal text, and 3.0 below is the one for graphics such as
    // icons.
    EXPECT_GE(contrast_ratio(p->text_color, p->background_color), 4.5);
    EXPECT_GE(contrast_ratio(p->icon_color, p->background_color), 3.0);  // icons on the screen
    // Searching backwards from position 0 can match only at the start, so this tests for the
    // prefix.
    EXPECT_EQ(p->name.rfind(":PALETTE_", 0), 0u);
    for (const char* locale : {"en", "zh_CN", "zh_HK"})
      EXPECT_TRUE(ts.has_translation(locale, p->name)) << locale;
  }
  EXPECT_GE(officials, 6);
  EXPECT_GE(communities, 4);
  // The first official palette is the default one.
  const std::string defaults = Palette().to_json();
  std::string first = pm->get_palettes()[0]->to_json();
  // The comparison begins at "color_1", because what stands before it, such as the name, differs
  // between the two. It relies on the colours being written after those fields.
  EXPECT_EQ(first.substr(first.find("\"color_1\"")), defaults.substr(defaults.find("\"color_1\"")));
  for (const char* key : {":NEW_PALETTE", ":PALETTE_NAME_EMPTY", ":PALETTE_EXISTS"})
    for (const char* locale : {"en", "zh_CN", "zh_HK"})
      EXPECT_TRUE(ts.has_translation(locale, key)) << key << " " << locale;
  ts.clear();
}

TEST_F(PaletteManagerTest, AnUnusableCurrentPaletteIsKeptAsideAndTheFirstIsShown) {
  const std::string path = PaletteManager::CURRENT_PALETTE_PATH;
  // Three ways to be unusable: JSON that breaks off, valid JSON that is not an object, and an
  // object of another type.
  const std::string cases[] = {"{\"type\": \"Palette\", \"name\": ", "[1, 2]",
                               R"({"type": "GameInfo", "name": "x"})"};
  for (const std::string& text : cases) {
    SCOPED_TRACE(text);
    ASSERT_EQ(engine::make_dir_recursive(engine::path_get_base_dir(path)), engine::Error::kOk);
    // From the second round on, the manager of the round before is still running here. It has no
    // edit waiting, so stopping it in `start()` does not write over this text.
    ASSERT_EQ(engine::write_file_atomic(path, text), engine::Error::kOk);
    engine::LogCapture log;
    PaletteManager* pm = start();
    ASSERT_EQ(log.errors().size(), 1u) << ::testing::PrintToString(log.errors());
    EXPECT_NE(log.errors()[0].find("Failed to load current palette: " + path), std::string::npos);
    EXPECT_EQ(engine::read_file(path + ".bad").value_or(""), text);
    EXPECT_EQ(pm->get_current_palette()->name, pm->get_palettes().front()->name);
    auto stored = engine::ResourceLoader::load_as<Palette>(path);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->name, pm->get_palettes().front()->name);
    // Frees the name, so the next round's bad file can be looked for under the same path.
    engine::remove_path(path + ".bad");
  }
}

}  // namespace
}  // namespace app
