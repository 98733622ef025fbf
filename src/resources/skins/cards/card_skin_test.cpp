/*
 * Shows the cards of one skin in a grid. make() only finds the skin and stores it in the scene;
 * _ready does the rest. It selects the skin, then adds the cards, then places them, and this order
 * matters because the column count comes from the number of cards already added.
 */
#include "resources/skins/cards/card_skin_test.h"

#include "engine/core/log.h"
#include "engine/io/paths.h"
#include "engine/os/os.h"
#include "game/card/card.h"
#include "global/services/scale_manager.h"
#include "global/services/skins/skin_manager.h"
#include "global/services/skins/skin_selection_manager.h"

namespace app {

using card::Rank;
using card::Suit;

CardSkinTest::CardSkinTest() : Control("CardSkinTest") {
  set_anchors_and_offsets_preset(engine::LayoutPreset::kFullRect);
  set_mouse_filter(kMouseFilterIgnore);
  _cards = add_new_child<engine::Control>("Cards");
  _cards->set_anchors_and_offsets_preset(engine::LayoutPreset::kCenter);
  _cards->set_mouse_filter(kMouseFilterIgnore);
}

std::unique_ptr<CardSkinTest> CardSkinTest::make(const std::string& name) {
  auto scene = std::make_unique<CardSkinTest>();
  SkinManager* skins = SkinManager::instance();
  const SkinManager::SkinList list =
      skins ? skins->get_skins_by_type(":CARD") : SkinManager::SkinList{};
  for (const auto& s : list) {
    // The file name counts as well as the skin's own name: "bold" matches "bold.json". The loop
    // does not stop at a match, so the last of several is kept.
    const std::string file = engine::path_get_file(s->get_path());
    if (s->name == name || file == name + ".json") scene->skin = s;
  }
  if (!scene->skin) {
    engine::log_error("No card skin %s; showing the first one", name);
    // With no card skins at all the skin stays null, and _ready then leaves the selection alone.
    if (!list.empty()) scene->skin = list.front();
  }
  return scene;
}

int CardSkinTest::get_column_count() const {
  const int rows = row_count > 0 ? row_count : 1;
  const int count = _cards->get_child_count();
  // Rounds up, so a part-filled column counts: 8 cards in 4 rows give 2 columns, 9 give 3. A
  // row_count below 1 is taken as 1, which avoids dividing by zero.
  return (count + rows - 1) / rows;
}

void CardSkinTest::_ready() {
  if (skin)
    if (SkinSelectionManager* selection = SkinSelectionManager::instance())
      selection->set_skin(skin->get_key(), skin->category, skin);

  for (Suit s : {Suit::SPADES, Suit::HEARTS, Suit::CLUBS, Suit::DIAMONDS}) {
    for (int r = int(Rank::BACK); r <= int(Rank::JOKER_RED); ++r) {
      // A back belongs to no suit, so each of the four passes adds the same suitless back.
      const Suit suit = r == int(Rank::BACK) ? Suit::NONE : s;
      auto c = std::make_unique<Card>();
      c->suit = suit;
      c->rank = Rank(r);
      c->large = large;
      c->set_name(std::string(card::suit_name(suit)) + "_" + card::rank_name(Rank(r)));
      _cards->add_child(std::move(c));
    }
  }

  const int rows = row_count > 0 ? row_count : 1;
  const int columns = get_column_count();
  const engine::Vector2 step = Card::DEFAULT_SIZE + engine::Vector2(separation, separation);
  // The first card's centre, measured from the middle of the grid: 4 rows lie at -1.5, -0.5, 0.5
  // and 1.5 steps.
  const engine::Vector2 top_left(-0.5f * float(columns - 1) * step.x,
                                 -0.5f * float(rows - 1) * step.y);
  // Columns fill first: with 4 rows, card 6 goes to column 6 / 4 = 1, row 6 % 4 = 2.
  for (int i = 0; i < _cards->get_child_count(); ++i) {
    auto* c = static_cast<Card*>(_cards->get_child(i));
    // The grid places the cards' centres; a card's position is its top-left corner.
    c->set_position(top_left + engine::Vector2(step.x * float(i / rows), step.y * float(i % rows)) -
                    Card::DEFAULT_SIZE * 0.5f);
  }

  engine::os().maximize_window();
  ScaleManager::set_content_scale(get_tree(), 0.8);
}

}  // namespace app
