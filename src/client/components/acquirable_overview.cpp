/*
 * Builds the wallet strip and keeps its three counts in step with the ticket, coin and pull
 * managers. The constructor creates the nodes, _ready connects each manager's updated signal and
 * takes the first counts, and _exit_tree undoes the connections. An update runs through
 * _on_updated, which works out the change, then _render, which writes the texts, then _pop, which
 * animates the change label. The Kind value indexes every per-kind array, so the tables here must
 * keep the order ticket, coin, pull.
 */
#include "client/components/acquirable_overview.h"

#include <string>

#include "engine/core/log.h"
#include "engine/input/input_event.h"
#include "engine/render/canvas.h"
#include "engine/render/style_box.h"
#include "engine/ui/box_container.h"
#include "engine/util/tween.h"
#include "global/services/acquirables/coin_manager.h"
#include "global/services/acquirables/ticket_manager.h"
#include "global/services/palettes/palette.h"
#include "global/services/sfx/sfx_manager.h"
#include "global/services/tcg/tcg_manager.h"

namespace app {

namespace {
constexpr float kIconSize = 52;
constexpr int kCountFontSize = 32;
constexpr int kChangeFontSize = 28;
// Indexed by Kind. The names also become the node names of the row's cells, so a rename changes
// node paths as well as the log text.
const char* const kKindNames[] = {"Ticket", "Coin", "Pull"};

// Makes a new style box on each call, so changing one user's box cannot alter another's.
engine::Ref<engine::StyleBoxFlat> rounded(engine::Color fill, float radius, float margin) {
  auto s = engine::make_ref<engine::StyleBoxFlat>();
  s->set_bg_color(fill);
  s->set_corner_radius_all(radius);
  s->set_content_margin_all(margin);
  s->set_anti_aliased(true);
  return s;
}
}  // namespace

// --- icon -----------------------------------------------------------------------------------

AcquirableIcon::AcquirableIcon(Kind k, std::string name) : Control(std::move(name)), kind(k) {
  set_mouse_filter(kMouseFilterIgnore);
  set_custom_minimum_size({kIconSize, kIconSize});
}

// The preset writes offsets as well as anchors, so the four explicit offsets must come after it or
// they would be overwritten.
AcquirableIcon* add_coin_price_icon(engine::Control* button) {
  auto* icon = button->add_new_child<AcquirableIcon>(AcquirableIcon::Kind::kCoin);
  icon->set_mouse_filter(engine::Control::kMouseFilterIgnore);
  icon->set_anchors_and_offsets_preset(engine::LayoutPreset::kCenterLeft);
  icon->set_offset(engine::kSideLeft, 12);
  icon->set_offset(engine::kSideRight, 48);
  icon->set_offset(engine::kSideTop, -18);
  icon->set_offset(engine::kSideBottom, 18);
  // A default-constructed Palette supplies this tint, not the palette in use; a caller that
  // follows palette changes must tint the returned icon again.
  icon->set_self_modulate(Palette().color_2);
  return icon;
}

// Everything is measured from the centre and from half the shorter side, so the shape scales with
// the control: at 52 by 52, r is 26. The holes are translucent black, which stays black when the
// self-modulate tint multiplies it, while the white parts take the tint.
void AcquirableIcon::_draw(engine::Canvas& canvas) {
  const engine::Vector2 s = get_size();
  const engine::Vector2 c = s * 0.5f;
  const float r = std::min(s.x, s.y) * 0.5f;
  const engine::Color white = engine::colors::kWhite;
  const engine::Color hole{0, 0, 0, 0.35f};
  switch (kind) {
    case Kind::kTicket: {
      // A ticket: a wide rounded stub with two notches and a perforation.
      engine::Rect2 body(c.x - r, c.y - r * 0.62f, r * 2, r * 1.24f);
      auto style = rounded(white, r * 0.18f, 0);
      canvas.draw_style_box(*style, body);
      canvas.draw_circle({body.position.x, c.y}, r * 0.22f, hole);
      canvas.draw_circle({body.position.x + body.size.x, c.y}, r * 0.22f, hole);
      // Four dashes, each a tenth of the body high, start at 0.16, 0.36, 0.56 and 0.76 of its
      // height, so the last ends at 0.86.
      for (int i = 0; i < 4; ++i) {
        float y = body.position.y + body.size.y * (0.16f + 0.2f * float(i));
        canvas.draw_rect(engine::Rect2(c.x + r * 0.3f, y, r * 0.08f, body.size.y * 0.1f), hole);
      }
      break;
    }
    case Kind::kCoin:
      canvas.draw_circle(c, r * 0.92f, white);
      canvas.draw_circle(c, r * 0.62f, hole, false, r * 0.1f);
      canvas.draw_rect(engine::Rect2(c.x - r * 0.1f, c.y - r * 0.36f, r * 0.2f, r * 0.72f), hole);
      break;
    case Kind::kPull: {
      // Two stacked cards.
      auto back = rounded(engine::Color(1, 1, 1, 0.55f), r * 0.14f, 0);
      auto front = rounded(white, r * 0.14f, 0);
      // The back card goes first so that the front one covers it. The two are offset evenly about
      // the centre: the back spans -0.38r to 0.82r across, the front -0.82r to 0.38r.
      canvas.draw_style_box(*back,
                            engine::Rect2(c.x - r * 0.38f, c.y - r * 0.95f, r * 1.2f, r * 1.6f));
      canvas.draw_style_box(*front,
                            engine::Rect2(c.x - r * 0.82f, c.y - r * 0.65f, r * 1.2f, r * 1.6f));
      // The offsets -0.22r and 0.15r are the middle of the front card, so they must move with its
      // rectangle.
      canvas.draw_circle({c.x - r * 0.22f, c.y + r * 0.15f}, r * 0.26f, hole);
      break;
    }
  }
}

// --- strip ----------------------------------------------------------------------------------

AcquirableOverview::AcquirableOverview(std::string name) : PanelContainer(std::move(name)) {
  // The strip takes the touches itself; its row and cells ignore them so that a tap there still
  // reaches _gui_input.
  set_mouse_filter(kMouseFilterStop);
  add_theme_stylebox_override("panel", rounded(engine::Color(0, 0, 0, 0.25f), 36, 0));
  auto* row = add_new_child<engine::HBoxContainer>("Row");
  row->set_mouse_filter(kMouseFilterIgnore);
  row->set_separation(8);
  const AcquirableIcon::Kind kinds[] = {AcquirableIcon::Kind::kTicket, AcquirableIcon::Kind::kCoin,
                                        AcquirableIcon::Kind::kPull};
  for (int k = 0; k < KIND_COUNT; ++k) {
    auto* cell = row->add_new_child<engine::HBoxContainer>(std::string(kKindNames[k]));
    cell->set_mouse_filter(kMouseFilterIgnore);
    cell->set_h_size_flags(engine::kSizeExpandFill);
    cell->set_alignment(engine::BoxAlignment::kCenter);
    cell->set_separation(6);
    icons[size_t(k)] = cell->add_new_child<AcquirableIcon>(kinds[k], "Icon");
    auto* count = cell->add_new_child<engine::Label>("CountLabel", "0");
    count->add_theme_font_size_override("font_size", kCountFontSize);
    count->set_vertical_alignment(engine::VerticalAlignment::kCenter);
    count_labels[size_t(k)] = count;
    // The change pops in to the right of the count, over the cell's free room: it takes no
    // room of the row's own, so the strip fits a zoomed screen.
    auto* change = count->add_new_child<engine::Label>("ChangeLabel", "");
    change->add_theme_font_size_override("font_size", kChangeFontSize);
    change->set_vertical_alignment(engine::VerticalAlignment::kCenter);
    // Both side anchors sit on the count's right edge, so the label follows as the number grows
    // wider; the offsets give it the span from 6 to 70 past that edge.
    change->set_anchor(engine::kSideLeft, 1.0f);
    change->set_anchor(engine::kSideRight, 1.0f);
    change->set_anchor(engine::kSideBottom, 1.0f);
    change->set_offset(engine::kSideLeft, 6);
    change->set_offset(engine::kSideRight, 70);
    change->set_mouse_filter(kMouseFilterIgnore);
    // Zero width hides the label until the first _pop.
    change->set_scale({0, 1});
    change_labels[size_t(k)] = change;
  }
}

AcquirableManager* AcquirableOverview::_store(int kind) {
  switch (kind) {
    case TICKET:
      return TicketManager::instance();
    case COIN:
      return CoinManager::instance();
    case PULL:
      return TcgManager::instance();
    default:
      return nullptr;
  }
}

// Seeding _counts from the store makes the first update report only the difference: a store at 30
// that goes to 35 shows "+5", not "+35". A missing store is logged and skipped; its label keeps
// the "0" from the constructor.
void AcquirableOverview::_ready() {
  PanelContainer::_ready();
  for (int k = 0; k < KIND_COUNT; ++k) {
    AcquirableManager* store = _store(k);
    if (!store) {
      engine::log_error("AcquirableOverview: the %s store is missing.", kKindNames[k]);
      continue;
    }
    // Must be set before _render, which reads the store from this array and returns early without
    // it.
    _stores[size_t(k)] = store;
    _counts[size_t(k)] = store->count;
    _connections[size_t(k)] = store->updated.connect(this, [this, k] { _on_updated(k); });
    _render(k, 0);
  }
}

// The stores are held weakly, so a manager that is already gone yields null and needs no
// disconnect. A connection id of 0 means not connected.
void AcquirableOverview::_exit_tree() {
  for (int k = 0; k < KIND_COUNT; ++k) {
    if (AcquirableManager* store = _stores[size_t(k)].get(); store && _connections[size_t(k)])
      store->updated.disconnect(_connections[size_t(k)]);
    _connections[size_t(k)] = 0;
    _stores[size_t(k)] = nullptr;
  }
  PanelContainer::_exit_tree();
}

void AcquirableOverview::_gui_input(engine::InputEvent& event) {
  // This check is what makes the static_cast below valid.
  if (event.get_type() != engine::InputEventType::kScreenTouch) return;
  auto& touch = static_cast<engine::InputEventScreenTouch&>(event);
  if (touch.index != 0 || touch.pressed || touch.canceled) return;
  event.accept();
  // Without a sound manager the click is skipped, but the signal still goes out.
  if (SfxManager* sfx = SfxManager::instance()) sfx->play("click");
  pressed.emit();
}

// The change is measured against the count shown last, so 100 falling to 50 gives -50. A signal
// that leaves the count as it was gives 0: the text, including the capacity, is refreshed without
// a pop.
void AcquirableOverview::_on_updated(int kind) {
  AcquirableManager* store = _stores[size_t(kind)].get();
  if (!store) return;
  const int64_t change = store->count - _counts[size_t(kind)];
  _counts[size_t(kind)] = store->count;
  _render(kind, change);
}

void AcquirableOverview::_render(int kind, int64_t change) {
  AcquirableManager* store = _stores[size_t(kind)].get();
  if (!store) return;
  // Tickets show their stored count even while they are unlimited.
  if (render_capacity && kind != PULL)
    count_labels[size_t(kind)]->set_text(engine::format("%d/%d", store->count, store->capacity));
  else
    count_labels[size_t(kind)]->set_text(engine::format("%d", store->count));
  if (change == 0) return;
  // A negative number brings its own minus sign; only the plus has to be added.
  change_labels[size_t(kind)]->set_text(change > 0 ? engine::format("+%d", change)
                                                   : engine::format("%d", change));
  _pop(kind);
}

void AcquirableOverview::_pop(int kind) {
  engine::Label* label = change_labels[size_t(kind)];
  // Pivoting on the left edge at half height makes the text grow away from the count instead of
  // from its own middle.
  label->set_pivot_offset({0, label->get_size().y * 0.5f});
  label->set_scale({0, 1});
  // Each change has its own tween, so an earlier change's shrink still runs at its own time.
  auto tween = label->create_tween();
  // With the default times a pop lasts 0.2 + 2.0 + 0.2 = 2.4 seconds. If a second change comes one
  // second in, the first tween still shrinks the shared label between 2.2 and 2.4 seconds.
  tween
      ->tween_property(label, &engine::Label::get_scale, &engine::Label::set_scale,
                       engine::Vector2(1, 1), update_anim_time)
      .set_trans(engine::Transition::kCubic)
      .set_ease(engine::EaseType::kOut);
  tween->tween_interval(update_hold_time);
  tween
      ->tween_property(label, &engine::Label::get_scale, &engine::Label::set_scale,
                       engine::Vector2(0, 1), update_anim_time)
      .set_trans(engine::Transition::kCubic)
      .set_ease(engine::EaseType::kIn);
}

// A null palette leaves the current colours alone. The new panel box replaces the constructor's,
// so its radius of 36 and margin of 0 must match there to keep the strip's shape.
void AcquirableOverview::apply_palette(const engine::Ref<Palette>& palette) {
  if (!palette) return;
  // A shade off the background: dark on a dark palette, a deeper cream on a light one.
  add_theme_stylebox_override(
      "panel",
      rounded(Palette::modulate_against(palette->background_color, 0.12f).with_alpha(0.75f), 36,
              0));
  icons[TICKET]->set_self_modulate(palette->color_1);
  icons[COIN]->set_self_modulate(palette->color_2);
  icons[PULL]->set_self_modulate(palette->text_color);
  for (int k = 0; k < KIND_COUNT; ++k) {
    count_labels[size_t(k)]->add_theme_color_override("font_color", palette->text_color);
    change_labels[size_t(k)]->add_theme_color_override("font_color", palette->get_color(k));
  }
}

}  // namespace app
