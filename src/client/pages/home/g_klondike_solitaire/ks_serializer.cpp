/*
 * Writes a Klondike position as lines of text and reads it back in the same order: header,
 * columns, foundations, stock, waste. A reader error anywhere makes the whole load return null,
 * with the reason in _error.
 */
#include "client/pages/home/g_klondike_solitaire/ks_serializer.h"

#include <algorithm>

namespace app {

namespace {

// Reads a line of any length. Negative values are allowed because they mark face-down cards, and
// the limit of one million keeps the cast to int lossless.
std::vector<int> read_values(SaveReader& reader) {
  std::vector<int> out;
  for (int64_t v : reader.int_csv(-1, -KSSerializer::MAX_VALUE, KSSerializer::MAX_VALUE))
    out.push_back(int(v));
  return out;
}

}  // namespace

std::string KSSerializer::to_text(const KSSnapshot& s) {
  std::string text = s.header.to_text();
  for (const auto& deck : s.decks) text += join_values(deck) + '\n';
  text += join_values({s.piles.begin(), s.piles.end()}) + '\n';
  text += join_values(s.stock_main) + '\n';
  text += join_values(s.stock_side) + '\n';
  return text;
}

void KSSerializer::serialize(engine::FileAccess& file, const engine::Variant& data) {
  auto snapshot = data.as_object<KSSnapshot>();
  if (snapshot) file.store_string(to_text(*snapshot));
}

engine::Ref<engine::RefCounted> KSSerializer::deserialize(engine::FileAccess& file) {
  _error.clear();
  SaveReader reader(file);
  auto s = engine::make_ref<KSSnapshot>();
  s->header = SolitaireSaveHeader::read(reader);
  for (auto& deck : s->decks) deck = read_values(reader);
  const std::vector<int> ranks = read_values(reader);
  // A rank of 15 becomes 13 and -2 becomes 0. With only two ranks on the line, the last two
  // foundations stay 0.
  for (size_t i = 0; i < s->piles.size() && i < ranks.size(); ++i)
    s->piles[i] = std::clamp(ranks[i], 0, 13);
  s->stock_main = read_values(reader);
  s->stock_side = read_values(reader);
  if (!reader.ok()) {
    _error = reader.error();
    return nullptr;
  }
  return s;
}

}  // namespace app
