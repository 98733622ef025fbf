/*
 * Turns a FreeCell position into lines of text and back. Both directions go through header,
 * columns, foundations and cells in the same order, so a change to one needs the same change in
 * the other. Reader errors are checked once, after the last line.
 */
#include "client/pages/home/g_free_cell_solitaire/fcs_serializer.h"

namespace app {

namespace {

template <size_t N>
void read_fixed(SaveReader& reader, std::array<int, N>& out, int64_t hi) {
  const std::vector<int64_t> values = reader.int_csv(int(N), 0, hi);
  // Should the reader return fewer than N values, the remaining slots keep the zeros they were
  // initialised with.
  for (size_t i = 0; i < N && i < values.size(); ++i) out[i] = int(values[i]);
}

}  // namespace

std::string FCSSerializer::to_text(const FCSSnapshot& s) {
  std::string text = s.header.to_text();
  for (const auto& deck : s.decks) text += join_values(deck) + '\n';
  text += join_values({s.piles.begin(), s.piles.end()}) + '\n';
  text += join_values({s.cells.begin(), s.cells.end()}) + '\n';
  return text;
}

void FCSSerializer::serialize(engine::FileAccess& file, const engine::Variant& data) {
  auto snapshot = data.as_object<FCSSnapshot>();
  if (snapshot) file.store_string(to_text(*snapshot));
}

engine::Ref<engine::RefCounted> FCSSerializer::deserialize(engine::FileAccess& file) {
  _error.clear();
  SaveReader reader(file);
  auto s = engine::make_ref<FCSSnapshot>();
  s->header = SolitaireSaveHeader::read(reader);
  for (auto& deck : s->decks) {
    deck.clear();
    // A column has no set length, hence -1 where read_fixed passes N.
    for (int64_t v : reader.int_csv(-1, 1, 52)) deck.push_back(int(v));
  }
  read_fixed(reader, s->piles, 13);
  read_fixed(reader, s->cells, 52);
  if (!reader.ok()) {
    _error = reader.error();
    return nullptr;
  }
  return s;
}

}  // namespace app
