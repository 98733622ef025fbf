/*
 * Builds one suit from the ace upwards, with every card lying on the same spot. The panel and the
 * suit's mark are children made in the constructor and show where the pile is while it is empty.
 * can_accept_cards holds the rule and changes nothing; accept_cards checks it again before taking
 * the card, so a caller need not ask first.
 */
#include "game/card/solitaire_pile.h"

#include "engine/render/canvas.h"
#include "game/card/card_skin_preset.h"
#include "global/services/palettes/palette.h"
#include "global/services/skins/skin_selection_manager.h"

namespace app {

namespace {

// The empty pile's mark: each layer of the suit's ace design stretched over the pile.
class PileMark : public engine::Control {
 public:
  // Ignores the mouse, as the panel does, so neither takes presses meant for cards.
  PileMark() : Control("Mark") { set_mouse_filter(kMouseFilterIgnore); }
  engine::Ref<TextureGroup> group;
  void _draw(engine::Canvas& canvas) override {
    if (!group) return;
    for (const auto& layer : group->layers)
      if (layer && layer->get_texture())
        canvas.draw_texture_rect(layer->get_texture().get(), engine::Rect2({}, get_size()));
  }
};

}  // namespace

SolitairePile::SolitairePile(std::string name) : CardHolder(std::move(name)) {
  _style = std::make_shared<engine::StyleBoxFlat>();
  _style->set_corner_radius_all(8);
  _style->set_bg_color({1, 1, 1, 0.08f});
  _style->set_border_width_all(3);
  _style->set_border_color({1, 1, 1, 0.35f});
  _background = add_new_child<engine::Panel>("Background");
  _background->add_theme_stylebox_override("panel", _style);
  _background->set_mouse_filter(kMouseFilterIgnore);
  _background->set_size(Card::DEFAULT_SIZE * card_scale);
  _mark = add_new_child<PileMark>();
  _mark->set_size(Card::DEFAULT_SIZE * card_scale);
  _mark->set_modulate({1, 1, 1, 0.4f});
}

void SolitairePile::_ready() {
  Control::_ready();
  // Sized again because card_scale may have been changed since the constructor used its default.
  _background->set_size(Card::DEFAULT_SIZE * card_scale);
  _mark->set_size(Card::DEFAULT_SIZE * card_scale);
  engine::Ref<ASkin> skin;
  if (SkinSelectionManager* selection = SkinSelectionManager::instance())
    skin = selection->get_skin(":CARD", "");
  const auto* preset = skin ? dynamic_cast<const CardSkinPreset*>(skin->resource.get()) : nullptr;
  // The cast holds because the constructor makes _mark as a PileMark. Without a preset `group`
  // stays null and the mark draws nothing.
  if (preset)
    static_cast<PileMark*>(_mark)->group = preset->get_texture_group(suit, card::Rank::ACE, true);
  _mark->queue_redraw();
}

bool SolitairePile::can_accept_cards(const std::vector<Card*>& cards) const {
  if (cards.size() != 1 || !cards[0] || cards[0]->suit != suit) return false;
  const Card* top = tail();
  const int rank = int(cards[0]->rank);
  // On a top card of rank value 5 only a 6 of the suit fits, and has_face must hold for it too; an
  // empty pile takes only the ace.
  return top ? rank == int(top->rank) + 1 && card::has_face(cards[0]->rank)
             : cards[0]->rank == card::Rank::ACE;
}

bool SolitairePile::accept_cards(const std::vector<Card*>& cards) {
  if (!can_accept_cards(cards)) return false;
  take_card(cards[0]);
  sort_cards();
  return true;
}

engine::Rect2 SolitairePile::get_drop_rect(bool) const {
  // The background stays put, so the target is the same whether the pile is empty, full or the
  // source.
  return _background->get_global_rect();
}

void SolitairePile::sort_cards() {
  for (Card* c : get_cards()) {
    c->set_position({});
    c->set_scale({card_scale, card_scale});
    c->set_z_index(0);
    c->set_disabled(false);
  }
}

void SolitairePile::apply_palette(const engine::Ref<Palette>& palette) {
  if (!palette) return;
  _background->set_self_modulate(palette->text_color);
  // Self-modulate is separate from the modulate set in the constructor, so the mark keeps its 0.4
  // alpha under any palette colour.
  _mark->set_self_modulate(palette->text_color);
}

}  // namespace app
