// Readers of shipped economy data: skin files (SkinLoader, with every field and an inline
// resource of a registered kind) and trading cards (Tcg). Besides "no crash, no sanitizer
// report", a skin that loads must give back its author text from its authors, and a card that
// loads must have a rarity in range.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/io/json_file.h"
#include "global/services/skins/skin_loader.h"
#include "global/services/tcg/tcg.h"

namespace {

void check(bool ok) {
  if (!ok) __builtin_trap();
}

void fuzz_skin(const engine::Dictionary& data) {
  app::SkinLoader::Result result = app::SkinLoader::Result::kNotASkin;
  engine::Ref<app::ASkin> skin = app::SkinLoader::build(data, "fuzz://skin.json", &result);
  check((skin != nullptr) == (result == app::SkinLoader::Result::kSkin));
  if (!skin) return;
  std::string joined;
  const auto authors = skin->get_authors();
  for (size_t i = 0; i < authors.size(); ++i) joined += (i ? "," : "") + authors[i];
  check(joined == skin->author);
  check(skin->unlock_cost >= 0);
  (void)skin->get_key();
}

void fuzz_card(const engine::Dictionary& data) {
  engine::Ref<app::Tcg> card = app::Tcg::from_data(data, "fuzz://tcg_1.json");
  if (!card) return;
  check(card->rarity >= app::Tcg::COMMON && card->rarity <= app::Tcg::LEGENDARY);
  engine::Dictionary back;
  check(card->to_data(back));
  engine::Ref<app::Tcg> again = app::Tcg::from_data(back, "fuzz://tcg_1.json");
  check(again && again->rarity == card->rarity && again->texture == card->texture);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  static const bool once = [] {
    engine::set_log_to_stderr(false);
    // An inline kind, so the resource branch runs without files.
    app::SkinLoader::register_resource_kind(
        "FuzzKind",
        [](const engine::Dictionary& d, const std::string&) -> engine::Ref<engine::Resource> {
          if (d.size() > 3) return nullptr;
          return engine::make_ref<engine::Resource>();
        });
    return true;
  }();
  (void)once;
  const std::string_view text(reinterpret_cast<const char*>(bytes), size);
  engine::Dictionary data = engine::parse_json_object_logged(text, "fuzz input");
  fuzz_skin(data);
  fuzz_card(data);
  return 0;
}
