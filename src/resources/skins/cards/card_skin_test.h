#pragma once
// A developer scene that lays out every card of one card skin: per suit a back, then ace to the
// red joker, in a grid filled column by column and centred on the scene. No page opens it; the
// start option --card-skins does. It stores the skin as the selection, like a player's choice.
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/control.h"
#include "global/services/skins/a_skin.h"

namespace app {

class Card;

class CardSkinTest : public engine::Control {
 public:
  static constexpr const char* PATH = "resources/skins/cards/card_skin_test";

  CardSkinTest();
  // The preview of the card skin whose file is <name>.json or whose name is `name` (the first
  // card skin when none matches, logged).
  static std::unique_ptr<CardSkinTest> make(const std::string& name);

  bool large = false;
  int row_count = 4;
  float separation = 20;
  engine::Ref<ASkin> skin;

  engine::Control* get_cards() const { return _cards; }
  int get_column_count() const;

  void _ready() override;

 private:
  engine::Control* _cards = nullptr;
};

}  // namespace app
