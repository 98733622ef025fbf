/*
 * Turns a Spider position into lines of text and back. Both directions share one order: header,
 * stock, ten columns, pile suits; a change to one needs the same change in the other.
 */
#include "client/pages/home/g_spider_solitaire/ss_serializer.h"

namespace app {

namespace {

// A column or stock line: every value a card, face down only when `stock`.
std::vector<int> read_cards(SaveReader& reader, bool stock, const char* what) {
  std::vector<int> out;
  for (int64_t v : reader.int_csv(-1, -SSSerializer::MAX_VALUE, SSSerializer::MAX_VALUE)) {
    if (v == 0 || (stock && v > 0)) {
      reader.fail(std::string(what) + ": not a card value: " + std::to_string(v));
      return {};
    }
    out.push_back(int(v));
  }
  return out;
}

}  // namespace

std::string SSSerializer::to_text(const SSSnapshot& s) {
  std::string text = s.header.to_text();
  text += join_values(s.stock) + '\n';
  for (const auto& deck : s.decks) text += join_values(deck) + '\n';
  text += join_values(s.pile_suits) + '\n';
  return text;
}

void SSSerializer::serialize(engine::FileAccess& file, const engine::Variant& data) {
  auto snapshot = data.as_object<SSSnapshot>();
  if (snapshot) file.store_string(to_text(*snapshot));
}

engine::Ref<engine::RefCounted> SSSerializer::deserialize(engine::FileAccess& file) {
  _error.clear();
  SaveReader reader(file);
  auto s = engine::make_ref<SSSnapshot>();
  s->header = SolitaireSaveHeader::read(reader);
  s->stock = read_cards(reader, true, "stock");
  for (auto& deck : s->decks) deck = read_cards(reader, false, "column");
  const std::vector<int64_t> suits = reader.int_csv(-1, 0, 4);
  // The reader is asked for its verdict after the last line, so a failure anywhere drops the
  // partly filled snapshot and leaves its message in _error.
  if (reader.ok() && suits.size() > size_t(PILE_COUNT)) reader.fail("piles: more than eight suits");
  for (int64_t v : suits) s->pile_suits.push_back(int(v));
  if (!reader.ok()) {
    _error = reader.error();
    return nullptr;
  }
  return s;
}

}  // namespace app
