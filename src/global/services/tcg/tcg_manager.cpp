/*
 * Loads the shipped cards, keeps the number of copies owned, and draws cards against the pulls of
 * the acquirable store. Cards are held twice, in one list and by rarity, because a draw rolls the
 * rarity first and then picks from that rarity's list. Draws and sales follow the same path:
 * change _owned, save it, then emit `updated`, whose listeners read the new counts. If the
 * collection file could be neither read nor moved away, nothing is saved for the run, while draws
 * go on in memory.
 */
#include "global/services/tcg/tcg_manager.h"

#include <algorithm>
#include <cctype>

#include "engine/core/log.h"
#include "engine/io/config_file.h"
#include "engine/io/file_access.h"
#include "engine/io/file_writer.h"
#include "engine/io/paths.h"
#include "engine/io/user_file.h"
#include "global/services/game_info_manager.h"
#include "global/services/random_manager.h"

namespace app {

using engine::Error;
using engine::Ref;

namespace {

constexpr const char* kSection = "card";
constexpr const char* kPrefix = "tcg_";
constexpr const char* kExtension = ".json";
constexpr const char* kRemap = ".remap";

// The id of "tcg_<digits>.json" (or that name with ".remap"); -1 for any other name.
int64_t card_id(std::string file) {
  const std::string remap = kRemap;
  // tcg_007.json.remap becomes tcg_007.json here, and the digits left between prefix and extension
  // then give 7.
  if (file.size() > remap.size() &&
      file.compare(file.size() - remap.size(), remap.size(), remap) == 0)
    file.resize(file.size() - remap.size());
  const std::string prefix = kPrefix, ext = kExtension;
  if (file.size() <= prefix.size() + ext.size()) return -1;
  if (file.compare(0, prefix.size(), prefix) != 0) return -1;
  if (file.compare(file.size() - ext.size(), ext.size(), ext) != 0) return -1;
  const std::string digits = file.substr(prefix.size(), file.size() - prefix.size() - ext.size());
  // At most nine digits, so stoll below stays within range and cannot throw.
  if (digits.empty() || digits.size() > 9) return -1;
  for (char c : digits)
    if (!std::isdigit(static_cast<unsigned char>(c))) return -1;
  return std::stoll(digits);
}

// A whole decimal number and nothing else.
bool parse_id(const std::string& key, int64_t& out) {
  // Any number of 18 digits fits in int64_t, so stoll cannot overflow on a key edited by hand.
  if (key.empty() || key.size() > 18) return false;
  for (char c : key)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  out = std::stoll(key);
  return true;
}

}  // namespace

TcgManager::TcgManager() : AcquirableManager("TcgManager", TYPE) {
  // The shop shows pulls without a capacity and never as full: this only bounds the count.
  capacity = 999;
  RandomManager* random = RandomManager::instance();
  _rng.seed(random ? random->seed_for(GAME_NAME) : RandomManager::system_seed());
}

std::string TcgManager::get_game_name() const {
  return game_info ? game_info->get_name() : std::string(GAME_NAME);
}

void TcgManager::_start() {
  AcquirableManager::_start();
  // A description set before the start is kept.
  if (!game_info)
    if (GameInfoManager* catalogue = GameInfoManager::instance())
      game_info = catalogue->get_info(GAME_NAME);
  _load_cards();
  _load_collection();
}

// --- cards ----------------------------------------------------------------------------------

void TcgManager::_load_cards() {
  _cards.clear();
  for (auto& list : _by_rarity) list.clear();
  // The loader has to know the card type before the first load below; the check leaves an existing
  // registration alone.
  if (!engine::ResourceLoader::has_type(Tcg::TYPE)) Tcg::register_type();
  std::vector<std::string> seen;
  for (const std::string& file : engine::list_files(card_dir)) {
    const int64_t id = card_id(file);
    if (id < 0) continue;
    std::string name = file;
    const size_t remap = std::string(kRemap).size();
    if (name.size() > remap && name.compare(name.size() - remap, remap, kRemap) == 0)
      name.resize(name.size() - remap);
    // A file listed both as itself and as its ".remap" stand-in counts once.
    if (std::find(seen.begin(), seen.end(), name) != seen.end()) continue;
    seen.push_back(name);
    const std::string path = engine::path_join(card_dir, name);
    auto loaded = std::dynamic_pointer_cast<Tcg>(engine::ResourceLoader::load(path));
    if (!loaded) continue;  // no card (logged by the loader when broken)
    // The card's data carries no id, yet draws, counts and card skins all go by it, so it is set
    // before the card is listed.
    loaded->id = id;
    _cards.push_back(loaded);
    _by_rarity[loaded->rarity].push_back(loaded);
  }
  if (_cards.empty()) engine::log_error("No cards found in %s", card_dir);
}

// --- collection -----------------------------------------------------------------------------

void TcgManager::_load_collection() {
  _owned.clear();
  _collection_writable = true;
  engine::ConfigFile cfg;
  const engine::UserFileState state =
      engine::load_user_config(cfg, TCG_PATH, "Failed to load tcg config file");
  if (state == engine::UserFileState::kMissing) {
    // A first start writes the file at once, with a zero count for id 0 as its only entry.
    _owned[0] = 0;
    _save_collection();
    return;
  }
  if (state != engine::UserFileState::kLoaded) {
    // The unread collection was set aside (or stays, unwritten) before anything is written.
    _collection_writable = engine::user_file_writable(state);
    return;
  }
  for (const std::string& key : cfg.get_section_keys(kSection)) {
    int64_t id = 0;
    const engine::Variant v = cfg.get_value(kSection, key);
    // A bad entry is dropped by itself and the rest still loads. Ids are not checked against the
    // shipped cards, so the count of a card that is not loaded survives the next save.
    if (!parse_id(key, id) || !v.is_int() || v.as_int() < 0) {
      engine::log_error("Invalid tcg config entry: %s", key);
      continue;
    }
    _owned[id] = v.as_int();
  }
}

bool TcgManager::_save_collection() {
  if (!_collection_writable) {
    engine::log_error("The card collection is not saved to %s", TCG_PATH);
    return false;
  }
  engine::ConfigFile cfg;
  // The counts are turned into text before the write is handed over, so a later change to _owned
  // cannot reach a write in progress.
  for (const auto& [id, n] : _owned) cfg.set_value(kSection, std::to_string(id), n);
  // With no counts to store, a zero entry keeps the file from being empty.
  if (cfg.empty()) cfg.set_value(kSection, "0", int64_t(0));
  // Off the main loop: a draw must not cost its frame a file write.
  Error err =
      engine::write_file_async(TCG_PATH, cfg.encode_to_text(),
                               engine::format("Failed to save tcg config file at %s", TCG_PATH));
  if (err != Error::kOk) {
    engine::log_error("Failed to save tcg config file at %s: %s", TCG_PATH,
                      engine::error_string(err));
    return false;
  }
  return true;
}

int64_t TcgManager::get_acquired_count(int64_t id) const {
  auto it = _owned.find(id);
  return it == _owned.end() ? 0 : it->second;
}

// --- drawing --------------------------------------------------------------------------------

double TcgManager::random_unit() {
  return _rng.unit();
}

Tcg::Rarity TcgManager::rarity_for_roll(double roll, Tcg::Rarity floor) {
  if (roll <= PROBABILITIES[floor]) return floor;
  // With the floor COMMON, a roll of 0.9 is above 0.58 and gets here; the sums run 0.58, 0.88,
  // 0.98, and the third is the first to reach it, so the result is EPIC.
  double sum = 0;
  for (int r = 0; r < Tcg::RARITY_COUNT; ++r) {
    sum += PROBABILITIES[r];
    if (sum >= roll) return Tcg::Rarity(r);
  }
  return Tcg::COMMON;
}

Ref<Tcg> TcgManager::_draw_card(Tcg::Rarity floor) {
  const Tcg::Rarity rarity = draw_rarity(floor);
  const auto& pool = _by_rarity[rarity];
  if (pool.empty()) {
    engine::log_error("No card found for rarity: %s", std::to_string(int(rarity)));
    return nullptr;
  }
  Ref<Tcg> card = pool[_rng.below(pool.size())];
  // An id without an entry starts at 0, so the first copy gives 1.
  _owned[card->id] += 1;
  return card;
}

std::vector<Ref<Tcg>> TcgManager::draw_cards(int index) {
  // Both tables limit the index: with the default two draw amounts, index 2 is refused although
  // MIN_RARITY has a third entry.
  if (index < 0 || index >= int(draw_amounts.size()) || index >= int(MIN_RARITY.size())) {
    engine::log_error("Invalid draw index: %d", index);
    return {};
  }
  const int64_t amount = draw_amounts[index];
  // consume is tested last, so a refused index or amount costs no pulls.
  if (amount <= 0 || !consume(amount)) return {};
  std::vector<Ref<Tcg>> drawn;
  drawn.reserve(size_t(amount));
  // For ten cards the loop draws nine with the floor COMMON and the line after it draws the tenth
  // with MIN_RARITY[index]; for one card the loop does not run.
  for (int64_t i = 0; i + 1 < amount; ++i) drawn.push_back(_draw_card(Tcg::COMMON));
  drawn.push_back(_draw_card(MIN_RARITY[index]));
  _save_collection();  // once for the whole draw
  updated.emit();
  return drawn;
}

void TcgManager::sell_redundant_cards() {
  // The surplus cannot be read back afterwards, so a caller that pays for it has to count it
  // first.
  for (auto& [id, n] : _owned)
    if (n > 1) n = 1;
  _save_collection();
  updated.emit();
}

}  // namespace app
