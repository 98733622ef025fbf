#pragma once
// The trading-card service: the card-pull store (an acquirable store of kind "tcg") and the
// collection, how many copies of each shipped card the user owns.
//
// The cards are the files res://resources/tcg/tcg_<digits>.json (a listed ".remap" name stands
// for the file without it); the digits are the card's id. The collection is tcg.cfg (plain):
// section "card", key the id in decimal, value the copies owned. `updated` is sent after every
// change of the pull count, every draw and every sale.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/util/random.h"
#include "game/game_info.h"
#include "global/autoload.h"
#include "global/services/acquirables/acquirable_manager.h"
#include "global/services/tcg/tcg.h"

namespace app {

class TcgManager : public AcquirableManager, public Autoload<TcgManager> {
 public:
  static constexpr const char* TYPE = "tcg";
  static constexpr const char* CARD_DIR = "res://resources/tcg";
  static constexpr const char* TCG_PATH = "user://tcg.cfg";
  // The card game's folder: its description keys the card skins; its page is the pull screen.
  static constexpr const char* GAME_NAME = "g_tcg";

  static constexpr std::array<double, Tcg::RARITY_COUNT> PROBABILITIES{0.58, 0.3, 0.1, 0.02};
  static constexpr std::array<int64_t, Tcg::RARITY_COUNT> SELL_PRICES{10, 30, 100, 500};
  // The floor of the last card of a draw, by draw index.
  static constexpr std::array<Tcg::Rarity, 3> MIN_RARITY{Tcg::COMMON, Tcg::RARE, Tcg::EPIC};

  TcgManager();

  // --- tuning ---------------------------------------------------------------------------------
  std::vector<int64_t> draw_amounts{1, 10};
  std::vector<int64_t> buy_amounts{1, 5, 10};
  std::vector<int64_t> buy_prices{120, 550, 1000};
  // Read at start (tests point it at their own cards).
  std::string card_dir = CARD_DIR;

  // The card game's description (null when the catalogue does not list it).
  engine::Ref<GameInfo> game_info;
  // The key of the card skins: the card game's name.
  std::string get_game_name() const;

  // --- collection -----------------------------------------------------------------------------
  const std::vector<engine::Ref<Tcg>>& get_cards() const { return _cards; }
  int64_t get_acquired_count(int64_t id) const;
  // Spends draw_amounts[index] pulls and draws that many cards, the last with the floor
  // MIN_RARITY[index]; empty, with nothing spent, when the pulls are short. A rarity without
  // cards leaves a null entry (logged).
  std::vector<engine::Ref<Tcg>> draw_cards(int index);
  // Every card owned more than once is kept once; pays nothing (the sell panel pays).
  void sell_redundant_cards();

  // --- random source --------------------------------------------------------------------------
  // Uniform numbers in [0, 1), from the app random source's stream of the card game (the
  // system's when the source is not running) unless a seed is set.
  void set_seed(uint64_t seed) { _rng.seed(seed); }
  double random_unit();
  // The rarity for a roll with a floor: the floor when the roll is not above the floor's own
  // probability, else the first rarity whose running sum from common is not below the roll
  // (common past the last sum).
  static Tcg::Rarity rarity_for_roll(double roll, Tcg::Rarity floor);
  // A rarity rolled from the source.
  Tcg::Rarity draw_rarity(Tcg::Rarity floor) { return rarity_for_roll(random_unit(), floor); }

 protected:
  void _start() override;

 private:
  void _load_cards();
  void _load_collection();
  bool _save_collection();
  engine::Ref<Tcg> _draw_card(Tcg::Rarity floor);

  std::vector<engine::Ref<Tcg>> _cards;
  std::array<std::vector<engine::Ref<Tcg>>, Tcg::RARITY_COUNT> _by_rarity;
  std::map<int64_t, int64_t> _owned;
  bool _collection_writable = true;
  engine::Random _rng;
};

}  // namespace app
