/*
 * Runs the card-pull page: the pulls left, the draw buttons, the buy pop-up, the album and the
 * full-screen draw layer. TcgManager holds the pulls, prices and cooldowns, and CoinManager the
 * wallet; their updated signals make render_draw_buttons() and render_buy_panel() read the state
 * afresh. A draw is a coroutine that reveals the cards one after another, driven by taps on a
 * mask, with _drawing keeping a second one out. Card pictures are read ahead on worker threads and
 * handed to the texture cache on the main loop.
 */
#include "client/pages/home/g_tcg/g_tcg_page.h"

#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/io/paths.h"
#include "engine/render/texture.h"
#include "engine/ui/box_container.h"
#include "engine/ui/center_container.h"
#include "engine/ui/panel.h"
#include "global/gui/gui_style.h"
#include "global/services/acquirables/coin_manager.h"
#include "global/services/game_info_manager.h"
#include "global/services/palettes/palette.h"
#include "global/services/sfx/sfx_library.h"
#include "global/services/sfx/sfx_manager.h"
#include "global/services/tcg/tcg_manager.h"
#include "global/services/vibration/vibration_manager.h"
#include "global/services/vibration/vibration_strength.h"

namespace app {

using engine::LayoutPreset;
using engine::Vector2;

namespace {

constexpr float kColumnWidth = 600;
constexpr float kButtonHeight = 104;

// Prefers the info held by the manager and falls back to a lookup by name when there is no manager
// or it holds none.
engine::Ref<GameInfo> tcg_game_info() {
  if (TcgManager* tcg = TcgManager::instance())
    if (tcg->game_info) return tcg->game_info;
  return GamePage::find_game_info(GTcgPage::GAME_NAME);
}

engine::Button* make_button(engine::Node* parent, const char* name, const char* text, float width) {
  auto* b = parent->add_new_child<engine::Button>(name, text);
  b->set_custom_minimum_size({width, kButtonHeight});
  b->add_theme_font_size_override("font_size", gui_style::TEXT_FONT_SIZE);
  return b;
}

}  // namespace

GTcgPage::GTcgPage() : GamePage("GTcgPage", PATH) {
  game_info = tcg_game_info();
  _game = _add_game<GTcg>();

  // Default colours fill the styles until apply_palette() runs. The page keeps both styles,
  // because later palette changes edit them in place.
  const Palette defaults;
  _panel_style = gui_style::rounded(defaults.color_4);
  _popup_style = gui_style::rounded(defaults.color_4);

  auto* column = add_new_child<engine::VBoxContainer>("Column");
  column->set_anchors_and_offsets_preset(LayoutPreset::kCenter);
  // The offsets count from the screen's centre: -300 to 300 across and -360 to 360 down give a
  // column of 600 by 720.
  column->set_offset(engine::kSideLeft, -kColumnWidth / 2);
  column->set_offset(engine::kSideRight, kColumnWidth / 2);
  column->set_offset(engine::kSideTop, -360);
  column->set_offset(engine::kSideBottom, 360);
  column->set_separation(32);
  column->set_alignment(engine::BoxAlignment::kCenter);
  column->set_mouse_filter(engine::Control::kMouseFilterIgnore);

  auto* machine = column->add_new_child<engine::PanelContainer>("PullsPanel");
  machine->add_theme_stylebox_override("panel", _panel_style);
  machine->set_custom_minimum_size({kColumnWidth, 360});
  machine->set_mouse_filter(engine::Control::kMouseFilterIgnore);
  // Collected so that apply_palette() can redraw the panels after editing their shared styles.
  _panels.push_back(machine);
  // The machine beside the pulls left.
  auto* inside = machine->add_new_child<engine::HBoxContainer>("Row");
  inside->set_alignment(engine::BoxAlignment::kCenter);
  inside->set_separation(24);
  inside->set_mouse_filter(engine::Control::kMouseFilterIgnore);
  _capsule_machine = inside->add_new_child<CapsuleMachine>();
  _capsule_machine->set_custom_minimum_size({300, 300});
  _capsule_machine->set_v_size_flags(engine::kSizeShrinkCenter);
  auto* pulls = inside->add_new_child<engine::VBoxContainer>("Column");
  pulls->set_alignment(engine::BoxAlignment::kCenter);
  pulls->set_custom_minimum_size({220, 0});
  pulls->set_mouse_filter(engine::Control::kMouseFilterIgnore);
  auto* caption = pulls->add_new_child<engine::Label>("PullsCaption", ":TCG_PULLS");
  caption->set_horizontal_alignment(engine::HorizontalAlignment::kCenter);
  caption->add_theme_font_size_override("font_size", gui_style::TITLE_FONT_SIZE);
  _icon_labels.push_back(caption);
  _pulls_label = pulls->add_new_child<engine::Label>("PullsLabel", "0");
  _pulls_label->set_horizontal_alignment(engine::HorizontalAlignment::kCenter);
  _pulls_label->add_theme_font_size_override("font_size", 120);
  _icon_labels.push_back(_pulls_label);

  // Captures column by reference and is called only inside this constructor. Two buttons of 290
  // with the separation of 20 make 600, exactly kColumnWidth, so widening one part overflows the
  // column.
  auto row = [&](const char* name) {
    auto* r = column->add_new_child<engine::HBoxContainer>(name);
    r->set_separation(20);
    r->set_alignment(engine::BoxAlignment::kCenter);
    r->set_mouse_filter(engine::Control::kMouseFilterIgnore);
    return r;
  };
  auto* draws = row("DrawButtons");
  _draw_s_button = make_button(draws, "DrawSButton", ":TCG_DRAW_ONE", 290);
  _draw_l_button = make_button(draws, "DrawLButton", ":TCG_DRAW_TEN", 290);
  auto* more = row("MoreButtons");
  _collection_button = make_button(more, "CollectionButton", ":TCG_COLLECTION", 290);
  _buy_button = make_button(more, "BuyButton", ":TCG_BUY", 290);

  // The buy panel: the two claims, then the three offers.
  _buy_panel = add_new_child<engine::PopupPanel>("BuyPanel");
  _buy_panel->set_dim_color(gui_style::DIM_COLOR);
  _buy_panel->get_panel()->add_theme_stylebox_override("panel", _popup_style);
  _panels.push_back(_buy_panel->get_panel());
  auto* offers = _buy_panel->add_content(std::make_unique<engine::VBoxContainer>("Column"));
  offers->set_separation(20);
  // Every row in the same three columns: what it is, how many pulls, the button.
  auto offer = [&](const std::string& name, const char* caption_text, engine::Label** amount,
                   Badge** badge) {
    // The fixed widths line the rows up: 200 for the caption, 100 for the amount and 240 for the
    // button, with two gaps of 20, come to 580. The amount label and the badge are written back
    // through the pointers given; a null badge pointer means the row has none.
    auto* r = offers->add_new_child<engine::HBoxContainer>(name + "Row");
    r->set_separation(20);
    auto* c = r->add_new_child<engine::Label>(name + "Caption", caption_text);
    c->set_custom_minimum_size({200, 0});
    c->add_theme_font_size_override("font_size", gui_style::TEXT_FONT_SIZE);
    _icon_labels.push_back(c);
    *amount = r->add_new_child<engine::Label>(name + "AmountLabel");
    (*amount)->set_custom_minimum_size({100, 0});
    (*amount)->add_theme_font_size_override("font_size", gui_style::TITLE_FONT_SIZE);
    _icon_labels.push_back(*amount);
    for (engine::Label* l : {c, *amount})
      l->set_vertical_alignment(engine::VerticalAlignment::kCenter);
    // The temporary name string lives until make_button() returns, so its c_str() stays valid for
    // the call.
    engine::Button* b = make_button(r, (name + "Button").c_str(), ":ACQUIRE", 240);
    if (badge) {
      *badge = b->add_new_child<Badge>(name + "Badge");
      (*badge)->set_anchors_and_offsets_preset(LayoutPreset::kTopRight);
    }
    return b;
  };
  _free_button = offer("Free", ":TCG_FREE", &_free_amount_label, &_free_badge);
  _video_button = offer("Video", ":TCG_VIDEO", &_video_amount_label, &_video_badge);
  // Names count from 1 while the arrays count from 0: i = 0 makes "Buy1Button" in _buy_buttons[0].
  // Rows two and three have an empty caption, whose minimum width still holds the column.
  for (int i = 0; i < 3; ++i)
    _buy_buttons[i] = offer("Buy" + std::to_string(i + 1), i == 0 ? ":TCG_BUY" : "",
                            &_buy_amount_labels[i], nullptr);

  // The album.
  _collection_panel = add_new_child<engine::PopupPanel>("CollectionPanel");
  _collection_panel->set_dim_color(gui_style::DIM_COLOR);
  _collection_panel->get_panel()->add_theme_stylebox_override("panel", _popup_style);
  // The panel takes ownership through the unique_ptr; the member is a plain pointer to the same
  // view.
  _collection_view = _collection_panel->add_content(std::make_unique<TcgCollectionView>());

  // The draw layer, over everything of the page but its pop-ups.
  _draw_layer = add_new_child<engine::Control>("DrawLayer");
  _draw_layer->set_anchors_and_offsets_preset(LayoutPreset::kFullRect);
  _draw_layer->set_visible(false);
  auto* dim = _draw_layer->add_new_child<engine::ColorRect>("Dim");
  dim->set_anchors_and_offsets_preset(LayoutPreset::kFullRect);
  // Darker than a pop-up's dim: the page's texts must not read through between the cards.
  dim->set_color({0, 0, 0, 0.88f});
  // Catches the taps that _draw_async() waits for. The containers and the hint added after it lie
  // above it, so they ignore the mouse and let taps through.
  _draw_mask = _draw_layer->add_new_child<engine::Button>("DrawMask");
  _draw_mask->set_anchors_and_offsets_preset(LayoutPreset::kFullRect);
  _draw_mask->set_flat(true);
  auto* centre = _draw_layer->add_new_child<engine::CenterContainer>("Center");
  centre->set_anchors_and_offsets_preset(LayoutPreset::kFullRect);
  centre->set_mouse_filter(engine::Control::kMouseFilterIgnore);
  _draw_grid = centre->add_new_child<engine::GridContainer>("DrawGrid");
  _draw_grid->add_theme_constant_override("h_separation", 16);
  _draw_grid->add_theme_constant_override("v_separation", 16);
  _draw_grid->set_mouse_filter(engine::Control::kMouseFilterIgnore);
  auto* hint = _draw_layer->add_new_child<engine::Label>("HintLabel", ":TCG_TAP_ON");
  hint->set_anchors_and_offsets_preset(LayoutPreset::kBottomWide);
  hint->set_offset(engine::kSideTop, -160);
  hint->set_offset(engine::kSideBottom, -100);
  hint->set_horizontal_alignment(engine::HorizontalAlignment::kCenter);
  hint->add_theme_font_size_override("font_size", gui_style::TEXT_FONT_SIZE);
  hint->set_mouse_filter(engine::Control::kMouseFilterIgnore);

  _endgame_overlay = add_new_child<GTcgEndGameOverlay>();
}

GTcgPage::~GTcgPage() {
  // A draw under way ends before its displays go.
  cancel_tasks();
  // Cancelling asks a job to stop; a worker that has not begun to load sees the token and returns
  // an empty result.
  for (const engine::WorkerJob& job : _reads) job.cancel();
}

void GTcgPage::_ready() {
  GamePage::_ready();
  if (!is_set_up()) return;
  if (TcgManager* tcg = TcgManager::instance()) {
    // A change in pulls can alter both the draw buttons and the offers, so both are rendered.
    tcg->updated.connect(this, [this] {
      render_draw_buttons();
      render_buy_panel();
    });
    _free_amount_label->set_text(engine::format("x%d", tcg->free_reward));
    _video_amount_label->set_text(engine::format("x%d", tcg->ad_reward));
    for (int i = 0; i < 3; ++i) {
      // An offer needs an amount and a price. With three amounts and two prices, i = 2 fails the
      // test and its row is hidden, which also keeps the indexing below in range.
      const bool offered = i < int(tcg->buy_amounts.size()) && i < int(tcg->buy_prices.size());
      // Hides the whole row, caption and button included, through the label's parent.
      if (auto* r = dynamic_cast<engine::Control*>(_buy_amount_labels[i]->get_parent()))
        r->set_visible(offered);
      if (!offered) continue;
      _buy_amount_labels[i]->set_text(engine::format("x%d", tcg->buy_amounts[i]));
      _buy_buttons[i]->set_text(std::to_string(tcg->buy_prices[i]));
    }
  }
  if (CoinManager* coins = CoinManager::instance())
    coins->updated.connect(this, [this] {
      render_draw_buttons();
      render_buy_panel();
    });
  // Keeps the pivot at the middle as cards change the grid's size, so the scale set for a draw
  // shrinks it about its centre and not towards a corner.
  _draw_grid->resized.connect(this,
                              [this] { _draw_grid->set_pivot_offset(_draw_grid->get_size() / 2); });

  _collection_button->pressed.connect(this, [this] { _collection_panel->popup_centered(); });
  _buy_button->pressed.connect(this, [this] {
    // Renders before the pop-up opens, because the countdowns have stood still while it was
    // closed.
    render_buy_panel();
    set_process(true);
    _buy_panel->popup_centered();
  });
  // The countdowns tick only while they show.
  _buy_panel->popup_hide.connect(this, [this] { set_process(false); });
  _free_button->pressed.connect(this, [this] { _game->claim_free(); });
  _video_button->pressed.connect(this, [this] { _game->claim_ad_async().detach(); });
  for (int i = 0; i < 3; ++i) _buy_buttons[i]->pressed.connect(this, [this, i] { _game->buy(i); });
  _draw_s_button->pressed.connect(this, [this] { draw(0); });
  _draw_l_button->pressed.connect(this, [this] { draw(1); });
  // Processing starts switched off, and opening the buy panel turns it on.
  set_process(false);
  render_draw_buttons();
  render_buy_panel();
  _read_pictures_ahead();
}

// Starts a background read for each card picture that the cache still holds as deferred, so that
// opening a card need not wait for it. Null cards, cards without a texture path and pictures
// already loaded are skipped.
void GTcgPage::_read_pictures_ahead() {
  _reads.clear();  // handles only: reads under way finish
  TcgManager* tcg = TcgManager::instance();
  if (!tcg) return;
  for (const engine::Ref<Tcg>& card : tcg->get_cards()) {
    if (!card || card->texture.empty()) continue;
    std::string key = engine::globalize_path(card->texture);
    const engine::Ref<engine::Texture> picture = engine::TextureCache::get(key);
    if (!picture || !picture->is_deferred()) continue;
    // The worker sees only the file's path; the picture is looked up again on the main loop.
    // It measures the opaque inside too: a card that hides what lies under it saves drawing that.
    struct Read {
      engine::Image image;
      SDL_Rect opaque{};
    };
    // The first function runs on a worker and the second receives its result on the main loop.
    // Only copies of the path and key are captured, so neither touches the page's members; the
    // page is passed as the job's owner.
    _reads.push_back(engine::WorkerPool::shared().run(
        [path = picture->get_deferred_path()](const engine::CancelToken& token) {
          Read read;
          if (token.is_cancelled()) return read;
          read.image = engine::Image::load_svg(path, 0, 0);
          engine::Texture measured(read.image);  // no device: pixels only
          measured.mark_opaque_rect();
          read.opaque = measured.get_opaque_rect();
          return read;
        },
        [key = std::move(key)](Read read) {
          // The cache may have dropped the picture or had it filled in the meantime. The opaque
          // area is stored only if this read supplied the pixels, so the two stay matched.
          if (const engine::Ref<engine::Texture> t = engine::TextureCache::get(key))
            if (t->fill_deferred(std::move(read.image))) t->set_opaque_rect(read.opaque);
        },
        this));
  }
}

// Reads the pulls from the manager and enables a draw button once they cover its cost. Without a
// manager the count shows as 0 and both buttons are disabled.
void GTcgPage::render_draw_buttons() {
  TcgManager* tcg = TcgManager::instance();
  const int64_t pulls = tcg ? tcg->count : 0;
  _pulls_label->set_text(std::to_string(pulls));
  // A missing amount counts as INT64_MAX, which disables its button for any lower count. With
  // amounts of 1 and 10 and 7 pulls left, the first button works and the second does not.
  auto needed = [tcg](int i) {
    return tcg && i < int(tcg->draw_amounts.size()) ? tcg->draw_amounts[i] : INT64_MAX;
  };
  _draw_s_button->set_disabled(pulls < needed(0));
  _draw_l_button->set_disabled(pulls < needed(1));
}

// Rebuilds the panel's whole state from the managers, so it may be called at any time and in any
// order with the signals.
void GTcgPage::render_buy_panel() {
  TcgManager* tcg = TcgManager::instance();
  CoinManager* coins = CoinManager::instance();
  const double free_left = tcg ? double(tcg->get_free_cooldown()) : 0;
  // With no ads left the cooldown is not asked for, and video_left = 0 does not mean ready: the
  // button is disabled by ads_left itself and reads ":LIMIT_REACHED".
  const bool ads_left = tcg && tcg->available_ad_count > 0;
  const double video_left = ads_left ? double(tcg->get_ad_cooldown()) : 0;
  _free_button->set_disabled(!tcg || free_left > 0);
  _video_button->set_disabled(!ads_left || video_left > 0);
  // Emptied first, since this method runs again on each update and would otherwise add the same
  // buttons repeatedly.
  _countdown.clear();
  _countdown.add(_free_button, ClaimCountdown::Format::kHours, free_left);
  if (ads_left) _countdown.add(_video_button, ClaimCountdown::Format::kMinutes, video_left);
  _free_button->set_text(
      free_left > 0 ? ClaimCountdown::format_left(ClaimCountdown::Format::kHours, free_left)
                    : ":ACQUIRE");
  if (!ads_left)
    _video_button->set_text(":LIMIT_REACHED");
  else
    _video_button->set_text(
        video_left > 0 ? ClaimCountdown::format_left(ClaimCountdown::Format::kMinutes, video_left)
                       : ":ACQUIRE");
  // The badges mirror the disabled state, so they must be set after the buttons.
  _free_badge->set_visible(!_free_button->is_disabled());
  _video_badge->set_visible(!_video_button->is_disabled());
  // A missing CoinManager counts as an empty wallet. The price is indexed only after the manager
  // and range checks; a price of 500 is refused at 499 coins and accepted at 500.
  const int64_t wallet = coins ? coins->count : 0;
  for (int i = 0; i < 3; ++i)
    _buy_buttons[i]->set_disabled(!tcg || i >= int(tcg->buy_prices.size()) ||
                                  wallet < tcg->buy_prices[i]);
}

// Called only while processing is on, that is, while the buy panel is open. The base's processing
// stops along with it.
void GTcgPage::_process(double delta) {
  GamePage::_process(delta);
  // A claim that comes free renders the panel again.
  if (_countdown.tick(delta)) render_buy_panel();
}

// Accepts index 0 or 1, which select the entries of GRID_COLUMNS, GRID_SCALE and CELL_SIZE, and
// ignores a request while a draw is under way.
void GTcgPage::draw(int index) {
  if (_drawing || index < 0 || index > 1) return;
  _draw_async(index).detach();
}

// Waits for one tap per card and a last one to close: one card takes two taps, ten cards take
// eleven. With no cards the layer stays up until a single tap. The coroutine uses the page across
// its waits, so the destructor cancels it.
engine::Task<> GTcgPage::_draw_async(int index) {
  _drawing = true;
  _draw_grid->set_columns(GTcg::GRID_COLUMNS[index]);
  _draw_grid->set_scale({GTcg::GRID_SCALE[index], GTcg::GRID_SCALE[index]});
  _draw_layer->set_visible(true);
  TcgManager* tcg = TcgManager::instance();
  // The cards are drawn once, before the reveal, and the vector lives in the coroutine's frame, so
  // its references last through the waits. How quickly the player taps has no effect on the
  // result.
  const std::vector<engine::Ref<Tcg>> cards =
      tcg ? tcg->draw_cards(index) : std::vector<engine::Ref<Tcg>>{};
  for (const engine::Ref<Tcg>& card : cards) {
    if (SfxManager* sfx = SfxManager::instance()) sfx->play(SfxLibrary::WON);
    if (VibrationManager* v = VibrationManager::instance()) v->vibrate(VibrationStrength::LIGHT);
    // Read again for each card, because the layer may have been resized during the wait.
    const Vector2 centre = _draw_layer->get_size() / 2;
    _popping = _draw_layer->add_new_child<TcgDisplay>(card);
    // The card starts with no size at the centre. Size and position are tweened with the same
    // duration and curve, so halfway it has half of POP_SIZE and sits a quarter of it up and left
    // of the centre, which keeps it centred throughout.
    _popping->set_position(centre);
    _popping->set_size({0, 0});
    _pop_tween = create_tween();
    _pop_tween
        ->tween_property(_popping, &engine::Control::get_size, &engine::Control::set_size,
                         GTcg::POP_SIZE, GTcg::TWEEN_DURATION)
        .set_trans(engine::Transition::kBack)
        .set_ease(engine::EaseType::kOut);
    _pop_tween->parallel()
        ->tween_property(_popping, &engine::CanvasItem::get_position,
                         &engine::Control::set_position, centre - GTcg::POP_SIZE / 2,
                         GTcg::TWEEN_DURATION)
        .set_trans(engine::Transition::kBack)
        .set_ease(engine::EaseType::kOut);
    co_await _draw_mask->pressed;
    // A tap may come in the middle of the pop. The tween has to stop before the card moves, or it
    // would go on writing size and position against the grid's layout.
    if (_pop_tween && _pop_tween->is_running()) _pop_tween->kill();
    _pop_tween = nullptr;
    // Holds the ownership between the two parents, so _popping stays valid while its minimum size
    // is set. The size is set before the grid takes the card, so the grid lays it out as a cell
    // from the start.
    std::unique_ptr<engine::Node> moved = _draw_layer->remove_child(_popping);
    _popping->set_custom_minimum_size({CELL_SIZE[index], CELL_SIZE[index]});
    _draw_grid->add_child(std::move(moved));
    _popping = nullptr;
  }
  // The last card is already in the grid here, so the full result stays on view until this tap.
  co_await _draw_mask->pressed;
  _draw_layer->set_visible(false);
  // Counts down, so the remaining indices stay right whether or not a child leaves the list at
  // once.
  for (int i = _draw_grid->get_child_count(); i-- > 0;) _draw_grid->get_child(i)->queue_free();
  // Cleared last: a new draw can begin only when the layer is hidden and the old cards are queued
  // for release.
  _drawing = false;
}

void GTcgPage::apply_palette(const engine::Ref<Palette>& palette) {
  GamePage::apply_palette(palette);
  if (!palette) return;
  // The panels share these style objects, so changing the colour reaches them without a new
  // override, but they must be told to redraw.
  _panel_style->set_bg_color(palette->color_4);
  _popup_style->set_bg_color(palette->color_4);
  for (engine::Control* p : _panels) p->queue_redraw();
  for (engine::Label* l : _icon_labels)
    l->add_theme_color_override("font_color", palette->icon_color);
  _capsule_machine->apply_palette(*palette);
}

}  // namespace app
