/*
 * Runs two coin purchase panels on a shared priced base. The base redraws its confirm button
 * whenever the coin count changes, and takes the coins through _pay. Both panels check that the
 * palette manager exists, pay, unlock, and then run the inherited _confirm. The palette panel also
 * tries its palette out one frame after opening. From there cancel restores the current palette, a
 * verified video closes with the try-out kept, and a purchase unlocks it. _busy keeps the video
 * and the purchase from overlapping, and _closed stops a try-out that has not begun.
 */
#include "client/pages/home/palette_unlock_overlays.h"

#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/i18n/translation_server.h"
#include "engine/ui/label.h"
#include "global/gui/gui_style.h"
#include "global/gui/loading_overlay.h"
#include "global/services/acquirables/coin_manager.h"
#include "global/services/acquirables/reward_video.h"
#include "global/services/palettes/palette_manager.h"
#include "global/services/toast_manager.h"

namespace app {

namespace {
void toast(const std::string& text) {
  if (ToastManager* t = ToastManager::instance()) t->make_toast(text);
}
}  // namespace

// --- priced panel ---------------------------------------------------------------------------

PricedConfirmOverlay::PricedConfirmOverlay(std::string name, int64_t price)
    : ConfirmOverlay(std::move(name)), _price(price) {
  free_on_exit = true;
  _coin_icon = add_coin_price_icon(_confirm_button);
}

// Redraws at once, so it works before or after the panel is ready: the confirm button already
// exists when the constructor runs.
void PricedConfirmOverlay::set_price(int64_t price) {
  _price = price;
  _render();
}

void PricedConfirmOverlay::_ready() {
  ConfirmOverlay::_ready();
  // The coin count can change while the panel is open, so the button follows the signal and not
  // just the count at opening. Without a coin manager the connection id stays 0.
  if (CoinManager* coins = CoinManager::instance())
    _coins_connection = coins->updated.connect(this, [this] { _render(); });
  _render();
}

void PricedConfirmOverlay::_exit_tree() {
  // The manager is looked up again here, not kept from _ready, so one that is gone by now is
  // skipped. An id of 0 means nothing was connected.
  if (CoinManager* coins = CoinManager::instance(); coins && _coins_connection)
    coins->updated.disconnect(_coins_connection);
  _coins_connection = 0;
  ConfirmOverlay::_exit_tree();
}

void PricedConfirmOverlay::_render() {
  CoinManager* coins = CoinManager::instance();
  _confirm_button->set_text(std::to_string(_price));
  // A price equal to the count is affordable: at a price of 2000, 2000 coins enable the button and
  // 1999 disable it. Without a coin manager it is disabled at every price, 0 included.
  _confirm_button->set_disabled(!coins || coins->count < _price);
}

bool PricedConfirmOverlay::_pay() {
  CoinManager* coins = CoinManager::instance();
  // The result of consume decides, not the button state, which only shows the count at the last
  // redraw. A missing manager is answered like too few coins.
  if (!coins || !coins->consume(_price)) {
    toast(":INSUFFICIENT_COINS");
    return false;
  }
  return true;
}

void PricedConfirmOverlay::apply_palette(const engine::Ref<Palette>& palette) {
  ConfirmOverlay::apply_palette(palette);
  if (palette) _coin_icon->set_self_modulate(palette->color_2);
}

// --- editor ---------------------------------------------------------------------------------

PaletteEditorUnlockOverlay::PaletteEditorUnlockOverlay(std::string name)
    : PricedConfirmOverlay(std::move(name)) {
  set_title(":UNLOCK_EDITOR");
  auto* text = _content->add_new_child<engine::Label>("DescriptionLabel", ":UNLOCK_EDITOR_INFO");
  text->set_autowrap(true);
  text->set_custom_minimum_size({480, 0});
  text->set_horizontal_alignment(engine::HorizontalAlignment::kCenter);
  text->add_theme_font_size_override("font_size", gui_style::TEXT_FONT_SIZE);
}

void PaletteEditorUnlockOverlay::_ready() {
  PaletteManager* palettes = PaletteManager::instance();
  // The fallback of 2000 is only ever shown: without a palette manager _confirm returns before it
  // takes any coins.
  set_price(palettes ? palettes->editor_price : 2000);
  PricedConfirmOverlay::_ready();
}

void PaletteEditorUnlockOverlay::_confirm() {
  PaletteManager* palettes = PaletteManager::instance();
  // The manager is checked before _pay, so no coins are taken when there is nothing to unlock
  // with.
  if (!palettes || !_pay()) return;
  palettes->unlock_feature(PaletteManager::Feature::EDITOR);
  toast(":EDITOR_UNLOCKED");
  PricedConfirmOverlay::_confirm();
}

// --- palette --------------------------------------------------------------------------------

PaletteUnlockOverlay::PaletteUnlockOverlay(std::string name)
    : PricedConfirmOverlay(std::move(name)) {
  auto* row = _content->add_new_child<engine::HBoxContainer>("OptionRow");
  row->set_separation(24);
  row->set_alignment(engine::BoxAlignment::kCenter);
  _apply_toggle = row->add_new_child<engine::Button>("ApplyToggle", ":APPLY_AFTER_UNLOCK");
  _apply_toggle->set_toggle_mode(true);
  // Starts pressed, so a purchase applies the palette unless the player turns this off.
  _apply_toggle->set_pressed_no_signal(true);
  _apply_toggle->set_custom_minimum_size({0, 72});
  _apply_toggle->add_theme_font_size_override("font_size", gui_style::CAPTION_FONT_SIZE);
  _try_out_button = row->add_new_child<engine::Button>("TryOutButton", ":TRY_OUT_FOR_VIDEO");
  _try_out_button->set_custom_minimum_size({0, 72});
  _try_out_button->add_theme_font_size_override("font_size", gui_style::CAPTION_FONT_SIZE);
}

void PaletteUnlockOverlay::_ready() {
  // Without a palette the panel still becomes ready, but no try-out starts, the video button stays
  // unconnected and _confirm does nothing.
  if (!palette) {
    engine::log_error("PaletteUnlockOverlay is not set up.");
    PricedConfirmOverlay::_ready();
    return;
  }
  set_title(palette->name);
  set_price(palette->price);
  PricedConfirmOverlay::_ready();
  _try_out_button->pressed.connect(this, [this] { _try_out_for_video_async().detach(); });
  // Held in a member, while the video and purchase tasks are detached and therefore check a weak
  // pointer after their waits.
  _try_out = _try_out_next_frame_async();
}

engine::Task<> PaletteUnlockOverlay::_try_out_next_frame_async() {
  // A frame after the panel is up, so the whole app, the panel included, shows the palette.
  if (engine::SceneTree* tree = get_tree()) co_await tree->process_frame;
  // A cancel during the awaited frame has already restored the palette. Trying it out now would
  // leave it on with no panel left to undo it.
  if (_closed) co_return;
  if (PaletteManager* palettes = PaletteManager::instance()) palettes->try_out_palette(palette);
}

engine::Task<> PaletteUnlockOverlay::_try_out_for_video_async() {
  if (_busy) co_return;
  _busy = true;
  // Taken before the wait, since the panel may be freed while the video plays. No member is
  // touched afterwards until the pointer is checked.
  engine::Weak<PaletteUnlockOverlay> self(this);
  const bool verified = co_await show_reward_video();
  if (!self.get()) co_return;
  // Cleared on failure too, so after an unverified video the player can try again or buy.
  _busy = false;
  if (!verified) {
    toast(":PALETTE_NOT_APPLIED");
    co_return;
  }
  // The try-out stays in force: close without restoring.
  toast(":PALETTE_APPLIED");
  _close();
}

void PaletteUnlockOverlay::_confirm() {
  // Refuses while a video or an earlier purchase is running; a second press during the loading
  // cover would otherwise pay twice.
  if (!palette || _busy) return;
  _buy_async().detach();
}

engine::Task<> PaletteUnlockOverlay::_buy_async() {
  PaletteManager* palettes = PaletteManager::instance();
  if (!palettes || !_pay()) co_return;
  _busy = true;
  engine::Weak<PaletteUnlockOverlay> self(this);
  const engine::Ref<Palette> bought = palette;
  // Nothing is awaited between the payment and this call, so coins taken are followed by the
  // unlock even if the panel is freed later on.
  palettes->unlock_feature(PaletteManager::Feature::PALETTE, engine::Variant(bought->name));
  const std::string name = engine::tr(bought->name);
  if (_apply_toggle->is_pressed()) {
    // The cover goes whatever happens, the panel freed during the wait included.
    engine::ScopeGuard hide([] {
      // Captures nothing and looks the overlay up anew, so it can run after the panel is gone.
      if (LoadingOverlay* loading = LoadingOverlay::instance()) loading->hide();
    });
    if (LoadingOverlay* loading = LoadingOverlay::instance()) co_await loading->show_async();
    // If the panel was freed during the wait, the palette is bought but not applied, and no toast
    // is shown.
    if (!self.get()) co_return;
    if (PaletteManager* p = PaletteManager::instance()) p->apply_palette(bought);
    toast(engine::format("%s: %s", engine::tr(":PALETTE_APPLIED"), name));
  } else {
    // The try-out stays in force over the unchanged current palette.
    toast(engine::format("%s: %s", engine::tr(":PALETTE_UNLOCKED"), name));
  }
  _busy = false;
  PricedConfirmOverlay::_confirm();
}

void PaletteUnlockOverlay::_cancel() {
  _closed = true;
  // Runs whether or not the try-out has begun; _closed, set just before, keeps a pending one from
  // undoing this.
  if (PaletteManager* palettes = PaletteManager::instance()) palettes->restore_palette();
  PricedConfirmOverlay::_cancel();
}

}  // namespace app
