/*
 * Builds the end-of-game panel, pays the reward held in the stop data and can pay it once more
 * after a rewarded video. The constructor lays out hidden controls and _ready wires the buttons;
 * revive and restart merely emit signals, so acting on them is left to whoever listens. render
 * stores the reward in _reward and calls _pay_reward, and double_reward_async later calls the same
 * method on the same stored value. _doubled and _doubling carry the state between the two
 * payments, and render clears _doubled for each new result.
 */
#include "client/components/end_game_overlay.h"

#include <cmath>

#include "engine/scene2d/viewport.h"
#include "global/gui/gui_style.h"
#include "global/gui/modal_panel.h"
#include "global/services/acquirables/coin_manager.h"
#include "global/services/acquirables/reward_video.h"
#include "global/services/palettes/palette.h"
#include "global/services/tcg/tcg_manager.h"

namespace app {

namespace {
// Rounds down, so 12.7 gives 12 and -0.5 gives -1. A missing entry or one that is not a number
// counts as 0.
int64_t whole(const engine::Variant& v) {
  return v.is_number() ? int64_t(std::floor(v.as_float())) : 0;
}
}  // namespace

EndGameOverlay::EndGameOverlay(std::string name, int layer)
    : TransitionOverlay(std::move(name), layer) {
  const Palette defaults;
  auto* column =
      build_modal_panel(this, Palette::modulate_towards(defaults.background_color, modulate_factor),
                        32, _dim_rect, _panel, _panel_style);
  _title_label = column->add_new_child<engine::Label>("TitleLabel");
  _title_label->set_horizontal_alignment(engine::HorizontalAlignment::kCenter);
  _title_label->add_theme_font_size_override("font_size", gui_style::TITLE_FONT_SIZE);
  _title_label->set_visible(false);
  _content = column->add_new_child<engine::VBoxContainer>("Content");
  _content->set_separation(16);

  _double_reward_button =
      column->add_new_child<engine::Button>("DoubleRewardButton", ":DOUBLE_REWARD");
  _double_reward_button->set_custom_minimum_size({0, 88});
  _double_reward_button->set_visible(false);
  auto* buttons = column->add_new_child<engine::HBoxContainer>("Buttons");
  buttons->set_separation(24);
  buttons->set_alignment(engine::BoxAlignment::kCenter);
  _revive_button = buttons->add_new_child<engine::Button>("ReviveButton", ":REVIVE");
  _revive_button->set_custom_minimum_size({240, 88});
  _restart_button = buttons->add_new_child<engine::Button>("RestartButton", ":RESTART");
  _restart_button->set_custom_minimum_size({240, 88});

  _coin_particles = add_new_child<BoomParticles>("CoinParticles");
  _coin_particles->set_modulate(defaults.color_2);
  // Hidden until the game ends.
  hide();
}

std::string EndGameOverlay::get_title() const {
  return _title_label ? _title_label->get_text() : std::string();
}

void EndGameOverlay::set_title(const std::string& title) {
  if (!_title_label) return;
  _title_label->set_text(title);
  // An empty title takes no room.
  _title_label->set_visible(!title.empty());
}

void EndGameOverlay::_ready() {
  // Not the slide set-up's hide_on_ready: the overlay is hidden from the start.
  const bool keep = hide_on_ready;
  hide_on_ready = false;
  TransitionOverlay::_ready();
  hide_on_ready = keep;
  // Read once here, because render hides the button after a revive and its visibility would then
  // no longer tell whether the layout has one.
  _has_revive_button = _revive_button && _revive_button->is_visible();
  if (_revive_button) _revive_button->pressed.connect(this, [this] { revive_requested.emit(); });
  if (_restart_button) _restart_button->pressed.connect(this, [this] { restart_requested.emit(); });
  if (_double_reward_button)
    _double_reward_button->pressed.connect(this, [this] { double_reward_async().detach(); });
}

void EndGameOverlay::render(const engine::Dictionary& data) {
  // A game that is gone counts as not revived, so the button shows.
  if (_has_revive_button && _revive_button) {
    Game* g = game.get();
    _revive_button->set_visible(!(g && g->has_revived));
  }
  // Anything but a dictionary becomes an empty reward, from which both amounts come out as 0.
  const engine::Variant reward = data.get("reward");
  _reward = reward.is_dictionary() ? reward.as_dictionary() : engine::Dictionary();
  // Must be cleared before _pay_reward, which reads it to decide whether to offer the video.
  _doubled = false;
  _pay_reward();
}

engine::Task<> EndGameOverlay::double_reward_async() {
  // _doubling covers the time the video runs, so a second press cannot start another one; _doubled
  // covers the time after the payment.
  if (_doubled || _doubling) co_return;
  _doubling = true;
  // The stores' rewarded video: the ad service's, scripted in tests.
  const bool verified = co_await show_reward_video();
  // Cleared before the result is looked at, so an unverified video leaves the offer open for
  // another try.
  _doubling = false;
  if (!verified || _doubled) co_return;
  // Set before paying: _pay_reward works out the button's visibility again and would otherwise
  // bring the offer back.
  _doubled = true;
  if (_double_reward_button) _double_reward_button->set_visible(false);
  _pay_reward();
}

void EndGameOverlay::_pay_reward() {
  if (CoinManager* coins = CoinManager::instance()) {
    const int64_t amount = whole(_reward.get("coin"));
    // The burst and the video offer both depend on the wallet accepting the coins. A reward of
    // 12.7 pays 12 coins and throws 12 sparks.
    if (coins->acquire(amount)) {
      if (_coin_particles) {
        // The design size stands in when there is no viewport to ask; either way the burst starts
        // at the middle.
        engine::Vector2 size = engine::Viewport::kDesignSize;
        if (engine::Viewport* vp = engine::Viewport::of(get_tree())) size = vp->get_visible_size();
        _coin_particles->set_position(size * 0.5f);
        _coin_particles->set_amount(int(amount));
        _coin_particles->restart();
      }
      // The video is offered only for a payment the wallet can still take.
      if (_double_reward_button)
        _double_reward_button->set_visible(!_doubled && coins->available_ad_count > 0 &&
                                           coins->get_ad_cooldown() <= 0 && !coins->is_full());
    }
  }
  // Outside the coin branch, so pulls are paid even when the wallet refuses the coins.
  if (TcgManager* pulls = TcgManager::instance()) pulls->acquire(whole(_reward.get("tcg")));
}

void EndGameOverlay::apply_palette(const engine::Ref<Palette>& palette) {
  if (!palette) return;
  _dim_rect->set_color(Palette::modulate_towards(palette->background_color, modulate_factor));
  _panel_style->set_bg_color(palette->background_color);
  // The style box is changed in place, so the panel is asked to draw again.
  _panel->queue_redraw();
  if (_coin_particles) _coin_particles->set_modulate(palette->color_2);
}

}  // namespace app
