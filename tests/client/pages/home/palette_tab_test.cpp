// The palette tab on the real home page: the editor's lock over every editing button, its
// purchase, paste as outside input, live colour edits through the picker, saving for coins, the
// unlock panel of a locked palette with its try-out, and deleting.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "client/pages/home/home_page.h"
#include "client/pages/home/palette_create_overlay.h"
#include "client/pages/home/palette_unlock_overlays.h"
#include "client/pages/templates/game_page.h"
#include "engine/io/file_access.h"
#include "engine/os/os.h"
#include "engine/render/style_box.h"
#include "engine/ui/line_edit.h"
#include "global/gui/toast.h"
#include "global/services/acquirables/coin_manager.h"
#include "global/services/acquirables/reward_video.h"
#include "global/services/palettes/palette_manager.h"
#include "home_fixture.h"

namespace app::home_test {
namespace {

// Drives the palette tab through taps, typed keys and direct calls, then reads the result from the
// palette service, the coin count, the toasts, the clipboard and the stored files. The fixture
// opens the home page, switches to the tab and replaces the reward video with a scripted one whose
// verdict a test sets beforehand. Overlays are looked up among the tab's children after a frame or
// two, since some of their work happens a frame after the call. Tests that edit colours unlock the
// editor first, because otherwise the tab answers with its purchase offer.
struct ScriptedVideo {
  int calls = 0;
  bool verdict = true;
};
// One static instance lets the hook read the verdict without capturing the fixture. It outlives
// each test, so SetUp resets it.
ScriptedVideo& video() {
  static ScriptedVideo v;
  return v;
}

class PaletteTabTest : public HomeTest {
 protected:
  void SetUp() override {
    HomeTest::SetUp();
    // A fatal failure in the base SetUp returns from that function alone, so it has to be checked
    // here before the page is touched.
    if (HasFatalFailure()) return;
    video() = {};
    // The lambda is a coroutine and captures nothing on purpose of lifetime: captures would live
    // in the closure object, not in the coroutine frame, and could be gone when it resumes.
    set_reward_video([]() -> engine::Task<bool> {
      ++video().calls;
      co_return video().verdict;
    });
    palettes = PaletteManager::instance();
    coins = CoinManager::instance();
    ASSERT_TRUE(palettes && coins);
    // The clipboard is emptied so that text from an earlier test cannot be taken for this one's.
    engine::os().set_clipboard("");
    Page::open_first_page(tree(), "/home");
    home = dynamic_cast<HomePage*>(current());
    ASSERT_NE(home, nullptr);
    seconds(1.0);
    tab = home->_palette_tab;
    ASSERT_NE(tab, nullptr);
    home->_tab_container->set_current_tab(tab->get_index());
    seconds(0.6);
  }
  void TearDown() override {
    // The hook is global, so it is cleared before the base fixture ends and does not reach the
    // next test.
    set_reward_video({});
    HomeTest::TearDown();
  }
  // Sets the balance directly, past any earning or spending rule. The signal has to be sent by
  // hand, as open overlays enable or disable their confirm button by it.
  void set_coins(int64_t n) {
    coins->count = n;
    coins->updated.emit();
  }
  // Collects the tab's direct children of type T. A closed overlay can remain a child until its
  // deletion is carried out, so those already queued are left out.
  template <typename T>
  std::vector<T*> overlays() {
    std::vector<T*> out;
    for (const auto& c : tab->children())
      if (auto* o = dynamic_cast<T*>(c.get()); o && !o->is_queued_for_deletion()) out.push_back(o);
    return out;
  }
  // Returns null both for no overlay and for more than one, so a test that needs the pointer also
  // fails when an overlay was opened twice.
  template <typename T>
  T* overlay() {
    auto all = overlays<T>();
    return all.size() == 1 ? all[0] : nullptr;
  }
  void unlock_editor() { palettes->unlock_feature(PaletteManager::Feature::EDITOR); }
  engine::Ref<Palette> find(const std::string& name) { return palettes->find_palette(name); }
  // An unreadable file gives an empty string, which makes the searches for a colour or name fail
  // instead of crashing.
  std::string current_file() {
    return engine::read_file(PaletteManager::CURRENT_PALETTE_PATH).value_or("");
  }
  engine::Color current_color(int index) {
    return palettes->get_current_palette()->get_color(index);
  }

  PaletteManager* palettes = nullptr;
  CoinManager* coins = nullptr;
  HomePage* home = nullptr;
  PaletteTab* tab = nullptr;
};

// Each button must lead to exactly one offer and leave the picker, clipboard, current palette,
// list and toasts as they were.
TEST_F(PaletteTabTest, WithoutTheEditorEveryEditingButtonOffersItAndDoesNothingElse) {
  std::vector<engine::Button*> buttons(tab->_color_buttons.begin(), tab->_color_buttons.end());
  for (engine::Button* b :
       {tab->_share_button, tab->_copy_button, tab->_paste_button, tab->_save_button})
    buttons.push_back(b);
  // A valid palette on the clipboard gives paste something it could accept, so a paste that
  // slipped past the lock would raise a toast.
  engine::os().set_clipboard(Palette().to_json());
  const std::string before = palettes->get_current_palette()->to_json();
  const size_t listed = palettes->get_palettes().size();
  EXPECT_TRUE(tab->_editor_locked_icon->is_visible());
  for (engine::Button* b : buttons) {
    tap(b);
    frames(1);
    auto offered = overlays<PaletteEditorUnlockOverlay>();
    ASSERT_EQ(offered.size(), 1u) << b->get_name();
    EXPECT_TRUE(!tab->_color_picker_overlay || !tab->_color_picker_overlay->is_visible())
        << b->get_name();
    // -1 stands for no colour being edited.
    EXPECT_EQ(tab->get_editing_color(), -1) << b->get_name();
    EXPECT_TRUE(overlays<PaletteCreateOverlay>().empty()) << b->get_name();
    EXPECT_EQ(engine::os().get_clipboard(), Palette().to_json()) << b->get_name();
    EXPECT_EQ(palettes->get_current_palette()->to_json(), before) << b->get_name();
    EXPECT_EQ(palettes->get_palettes().size(), listed) << b->get_name();
    EXPECT_TRUE(toast_texts().empty()) << b->get_name();
    // The offer is closed before the next button, or the count of one would fail on the leftover.
    offered[0]->cancel();
    frames(1);
  }
}

TEST_F(PaletteTabTest, EditorUnlockCostsItsPrice) {
  // One coin below the price of 2000, the nearest balance that must be refused.
  set_coins(1999);
  tab->copy();
  frames(1);
  auto* offer = overlay<PaletteEditorUnlockOverlay>();
  ASSERT_NE(offer, nullptr);
  EXPECT_EQ(offer->_confirm_button->get_text(), "2000");
  EXPECT_TRUE(offer->_confirm_button->is_disabled());
  // Calling confirm directly bypasses the disabled button, so this proves that the method checks
  // the balance itself.
  offer->confirm();  // as the keyboard could
  EXPECT_TRUE(toasted(":INSUFFICIENT_COINS"));
  EXPECT_EQ(coins->count, 1999);
  EXPECT_FALSE(palettes->is_editor_unlocked());
  // The offer is still open: its button has to follow the balance without being made again. The
  // purchase then leaves 2500 - 2000 = 500.
  set_coins(2500);
  EXPECT_FALSE(offer->_confirm_button->is_disabled());
  tap(offer->_confirm_button);
  frames(1);
  EXPECT_TRUE(toasted(":EDITOR_UNLOCKED"));
  EXPECT_TRUE(palettes->is_editor_unlocked());
  EXPECT_EQ(coins->count, 500);
  EXPECT_EQ(overlay<PaletteEditorUnlockOverlay>(), nullptr) << "closed";
  EXPECT_FALSE(tab->_editor_locked_icon->is_visible());
}

TEST_F(PaletteTabTest, PasteTakesOnlyAWholePaletteAndNeverListsIt) {
  unlock_editor();
  Palette good;
  good.name = "Pasted";
  good.color_1 = engine::Color::from_rgba8(1, 2, 3);
  std::string no_background = good.to_json();
  // The key is exactly 16 characters long, so the whole key is renamed and the text stays
  // well-formed JSON that merely lacks a required colour.
  no_background.replace(no_background.find("background_color"), 16, "backdrop");
  std::string bad_colour = good.to_json();
  // Z is no hex digit, while the length still matches a colour's.
  bad_colour.replace(bad_colour.find("#010203"), 7, "#01020Z");
  std::string oversized = good.to_json();
  // The padding goes in before the last character and is plain whitespace, so the size limit is
  // the one reason to refuse this text.
  oversized.insert(oversized.size() - 1, std::string(Palette::MAX_PASTED_BYTES, ' '));
  const std::string before = palettes->get_current_palette()->to_json();
  const size_t listed = palettes->get_palettes().size();
  for (const std::string& text : {no_background, bad_colour, oversized, std::string("[]")}) {
    engine::os().set_clipboard(text);
    tab->paste();
    EXPECT_TRUE(toasted(":PALETTE_PARSE_FAILED")) << text.substr(0, 200);
    EXPECT_EQ(palettes->get_current_palette()->to_json(), before);
    seconds(2);  // the toast has gone
  }
  engine::os().set_clipboard(good.to_json());
  tab->paste();
  EXPECT_TRUE(toasted(":PALETTE_PASTED"));
  EXPECT_EQ(palettes->get_current_palette()->name, "Pasted");
  EXPECT_EQ(current_color(Palette::COLOR_1).r8(), 1);
  // A pasted palette becomes the current one and is written to the file within the call, yet the
  // list neither grows nor finds its name.
  EXPECT_EQ(palettes->get_palettes().size(), listed);
  EXPECT_EQ(find("Pasted"), nullptr);
  EXPECT_NE(current_file().find("\"#010203\""), std::string::npos);
}

TEST_F(PaletteTabTest, PickerEditsRecolourAtOnceAndAreStored) {
  unlock_editor();
  tap(tab->_color_buttons[Palette::COLOR_3]);
  frames(1);
  ColorPickerOverlay* picker = tab->_color_picker_overlay;
  ASSERT_TRUE(picker->is_visible());
  EXPECT_EQ(tab->get_editing_color(), Palette::COLOR_3);
  EXPECT_EQ(picker->get_title(), ":COLOR_3");
  EXPECT_EQ(picker->get_color().to_html(), current_color(Palette::COLOR_3).to_html());
  // A slider change (as a drag sends) reaches the service and every painted widget in the call.
  engine::HSlider* red = picker->_picker->get_sliders()[0];
  // No frame runs between this and the checks below, so service, button fill and file must all be
  // updated synchronously.
  red->set_value(200);
  EXPECT_EQ(current_color(Palette::COLOR_3).r8(), 200);
  auto* fill = dynamic_cast<engine::StyleBoxFlat*>(
      tab->_color_buttons[Palette::COLOR_3]->get_theme_stylebox("normal"));
  ASSERT_NE(fill, nullptr);
  EXPECT_EQ(fill->get_bg_color().r8(), 200) << "the tab's button took it in the same call";
  EXPECT_EQ(palettes->get_palette_in_force()->color_3.r8(), 200);
  const std::string stored = current_file();
  EXPECT_NE(stored.find(Palette::color_to_text(current_color(Palette::COLOR_3))), std::string::npos)
      << stored;
  // Later edits of the drag wait a moment; the finger lifting stores the last one.
  red->set_value(150);
  red->set_value(180);
  // Setting the value does not stand for lifting the finger, so the signal is sent by hand. The
  // file must then hold 180, not the skipped 150.
  red->drag_ended.emit(true);
  EXPECT_NE(current_file().find(Palette::color_to_text(current_color(Palette::COLOR_3))),
            std::string::npos);
  red->set_value(200);
  // The list's palette is untouched until saved.
  EXPECT_NE(palettes->get_palettes().front()->color_3.r8(), 200);
  // Grabbers sit at value / range x width - half their width.
  frames(1);
  for (size_t i = 0; i < 3; ++i) {
    engine::HSlider* s = picker->_picker->get_sliders()[i];
    ColorPickerGrabber* g = picker->_grabbers[i];
    // Half the range on a slider 300 wide with a grabber 20 wide gives 0.5 * 300 - 10 = 140. The
    // formula leaves out the minimum, so it suits sliders that start at 0.
    const float want = float(s->get_value() / (s->get_max() - s->get_min())) * s->get_size().x -
                       g->get_size().x / 2;
    EXPECT_NEAR(g->get_position().x, want, 0.01) << i;
    EXPECT_GT(s->get_size().x, 100) << i;
  }
  // A typed hex sets the colour.
  engine::LineEdit* hex = picker->_picker->get_hex_edit();
  tap(hex);
  // Selecting everything makes the typed text replace the old hex value instead of joining it.
  hex->select_all();
  input().text("#102030");
  input().key_tap("Return");
  frames(1);
  EXPECT_EQ(current_color(Palette::COLOR_3).to_html(), "#102030");
  EXPECT_FALSE(hex->has_focus());
  picker->confirm();
  frames(1);
  EXPECT_FALSE(picker->is_visible());
  EXPECT_EQ(tab->get_editing_color(), -1);
}

// Follows the balance through three confirms: 99 is refused and kept, 250 drops to 150 although
// the empty name is refused, and the accepted name takes it to 50.
TEST_F(PaletteTabTest, SavingCostsItsPriceEvenWhenTheNameIsRefused) {
  unlock_editor();
  set_coins(99);
  tab->save();
  frames(2);
  auto* create = overlay<PaletteCreateOverlay>();
  ASSERT_NE(create, nullptr);
  EXPECT_EQ(create->_confirm_button->get_text(), "100");
  EXPECT_TRUE(create->_confirm_button->is_disabled());
  EXPECT_TRUE(create->_name_edit->has_focus());
  input().key_tap("Return");  // the field's enter runs confirm anyway
  frames(1);
  EXPECT_TRUE(toasted(":INSUFFICIENT_COINS"));
  EXPECT_EQ(coins->count, 99);
  set_coins(250);
  create->confirm();  // no name
  EXPECT_TRUE(toasted(":PALETTE_NAME_EMPTY"));
  EXPECT_EQ(coins->count, 150) << "the price of a refused name is spent";
  ASSERT_EQ(overlay<PaletteCreateOverlay>(), create) << "stays open";
  // The field kept its focus through the refusal, so the keys reach it without another tap.
  input().text("Mine");
  input().key_tap("Return");
  frames(1);
  EXPECT_TRUE(toasted("Palette saved: Mine"));
  EXPECT_EQ(coins->count, 50);
  EXPECT_EQ(overlay<PaletteCreateOverlay>(), nullptr);
  // A saved palette is appended to the list, and the copy below shows that it also became the
  // current one.
  ASSERT_EQ(palettes->get_palettes().back()->name, "Mine");
  EXPECT_NE(tab->get_button(palettes->get_palettes().back()), nullptr);
  tab->copy();
  EXPECT_NE(engine::os().get_clipboard().find("\"name\": \"Mine\""), std::string::npos);
}

// The try-out is a temporary palette laid over the current one. Cancelling removes it, and the
// current palette must come out unchanged.
TEST_F(PaletteTabTest, UnlockPanelTriesThePaletteOutAFrameLater) {
  const engine::Ref<Palette> sakura = find(":PALETTE_SAKURA");
  ASSERT_TRUE(sakura && !sakura->unlocked);
  const std::string before = palettes->get_current_palette()->to_json();
  tab->press_palette(sakura);
  auto* offer = overlay<PaletteUnlockOverlay>();
  ASSERT_NE(offer, nullptr);
  EXPECT_EQ(palettes->get_temp_palette(), nullptr) << "not yet";
  frames(2);
  EXPECT_EQ(palettes->get_palette_in_force(), sakura);
  EXPECT_EQ(offer->_confirm_button->get_text(), "100");
  tap(offer->_cancel_button);
  frames(1);
  EXPECT_EQ(palettes->get_temp_palette(), nullptr);
  EXPECT_EQ(palettes->get_palette_in_force()->to_json(), before);
}

// A refused video leaves both offer and try-out in place for another attempt. A verified one
// closes the offer but keeps the palette in force without unlocking it.
TEST_F(PaletteTabTest, UnlockPanelVideoKeepsTheTryOutOnlyWhenVerified) {
  const engine::Ref<Palette> sakura = find(":PALETTE_SAKURA");
  tab->press_palette(sakura);
  frames(2);
  auto* offer = overlay<PaletteUnlockOverlay>();
  ASSERT_NE(offer, nullptr);
  video().verdict = false;
  tap(offer->_try_out_button);
  frames(1);
  EXPECT_TRUE(toasted(":PALETTE_NOT_APPLIED"));
  EXPECT_EQ(overlay<PaletteUnlockOverlay>(), offer) << "stays open";
  EXPECT_EQ(palettes->get_palette_in_force(), sakura);
  video().verdict = true;
  tap(offer->_try_out_button);
  frames(1);
  EXPECT_TRUE(toasted(":PALETTE_APPLIED"));
  EXPECT_EQ(overlay<PaletteUnlockOverlay>(), nullptr);
  EXPECT_EQ(palettes->get_palette_in_force(), sakura) << "closed without restoring";
  EXPECT_FALSE(sakura->unlocked);
}

TEST_F(PaletteTabTest, BuyingUnlocksAndAppliesAsTheToggleSays) {
  struct Case {
    bool apply;
  };
  for (const Case c : {Case{true}, Case{false}}) {
    // Each round needs a palette that is still locked, and the first round unlocks its own.
    const std::string name = c.apply ? ":PALETTE_SAKURA" : ":PALETTE_CYBER";
    const engine::Ref<Palette> offered = find(name);
    ASSERT_TRUE(offered && !offered->unlocked) << name;
    // Read anew each round, since the first round changes the current palette to Sakura.
    const std::string before = palettes->get_current_palette()->name;
    // Too few coins: the button is disabled and a confirm takes nothing.
    set_coins(offered->price - 1);
    tab->press_palette(offered);
    frames(2);
    auto* offer = overlay<PaletteUnlockOverlay>();
    ASSERT_NE(offer, nullptr);
    EXPECT_TRUE(offer->_confirm_button->is_disabled());
    offer->confirm();
    EXPECT_TRUE(toasted(":INSUFFICIENT_COINS"));
    EXPECT_EQ(coins->count, offered->price - 1);
    // Price plus 5 leaves 5 after the purchase, whatever the palette costs.
    set_coins(offered->price + 5);
    offer->_apply_toggle->set_pressed(c.apply);
    tap(offer->_confirm_button);
    seconds(1.0);  // through the loading cover
    EXPECT_EQ(coins->count, 5) << name;
    EXPECT_TRUE(offered->unlocked);
    EXPECT_EQ(overlay<PaletteUnlockOverlay>(), nullptr);
    // The tile is looked up after the purchase because the grid was rebuilt, and a pointer taken
    // earlier could be stale.
    PaletteButton* tile = tab->get_button(offered);
    ASSERT_NE(tile, nullptr);
    EXPECT_FALSE(tile->_locked_panel->is_visible()) << "the grid was made again";
    const std::string features = engine::read_file(PaletteManager::FEATURES_PATH).value_or("");
    EXPECT_NE(features.find(name), std::string::npos) << features;
    if (c.apply) {
      EXPECT_TRUE(toasted("Palette applied: Sakura"));
      EXPECT_EQ(palettes->get_current_palette()->name, name);
      EXPECT_NE(current_file().find(name), std::string::npos) << "kept for the next start";
    } else {
      EXPECT_TRUE(toasted("Palette unlocked: Cyber"));
      EXPECT_EQ(palettes->get_current_palette()->name, before);
      EXPECT_EQ(palettes->get_palette_in_force(), offered) << "the try-out stays";
    }
    // Ends a try-out left by the round, and the wait lets its toasts go before anything else looks
    // for one.
    palettes->restore_palette();
    seconds(2);
  }
}

TEST_F(PaletteTabTest, DeletingTheCustomPaletteInForceKeepsTheColours) {
  unlock_editor();
  Palette mine;
  mine.name = "Mine";
  mine.background_color = engine::Color::from_rgba8(40, 50, 60);
  // An empty string means success. The list gets its own clone, so the test looks up the listed
  // object before asking for its tile.
  ASSERT_EQ(palettes->add_palette(mine.clone()), "");
  const engine::Ref<Palette> listed = find("Mine");
  ASSERT_TRUE(listed);
  PaletteButton* tile = tab->get_button(listed);
  ASSERT_NE(tile, nullptr);
  EXPECT_TRUE(tile->_delete_button->is_visible());
  EXPECT_FALSE(tab->get_button(palettes->get_palettes().front())->_delete_button->is_visible());
  tab->press_palette(listed);
  seconds(1.0);
  EXPECT_EQ(palettes->get_current_palette()->name, "Mine");
  tile->_delete_button->pressed.emit();
  EXPECT_TRUE(toasted("Palette deleted: Mine"));
  EXPECT_EQ(find("Mine"), nullptr);
  frames(1);
  EXPECT_EQ(tab->get_button(listed), nullptr);
  // Deleting removes the entry but not the colours in use: 40, 50, 60 is 28, 32, 3c in hex.
  EXPECT_EQ(palettes->get_current_palette()->background_color.to_html(), "#28323c");
}

TEST_F(PaletteTabTest, ShareCropsThePreviewOutOfTheScreen) {
  // The screen picture may be larger than the design (window pixels): the rect scales with it.
  const engine::Rect2 visible{0, 0, 720, 1280};
  const engine::Rect2 preview{64, 160, 592, 296};
  // At factor 2 the screen is 1440 by 2560 and the crop 1184 by 592.
  for (int factor : {1, 2}) {
    const engine::Image screen(720 * factor, 1280 * factor, engine::colors::kWhite);
    const engine::Image shot = PaletteTab::crop_to_rect(screen, preview, visible);
    EXPECT_EQ(shot.get_width(), 592 * factor);
    EXPECT_EQ(shot.get_height(), 296 * factor);
  }
  EXPECT_TRUE(PaletteTab::crop_to_rect(engine::Image(), preview, visible).is_empty());
  // Headless without drawing the hook gives nothing; share still runs.
  unlock_editor();
  GamePage::capture_screen = [] { return engine::Image(); };
  tab->share();
  // The hook is static and would otherwise stay replaced for later tests.
  GamePage::capture_screen = {};
  frames(1);
}

}  // namespace
}  // namespace app::home_test
