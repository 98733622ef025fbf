#pragma once
// One skin of a game (or of a type such as ":CARD"), in a category. Shipped as a JSON file below
// res://resources/skins/<folder>/ and built by SkinLoader:
//
//   { "type": "ASkin",                         the skin's class (subclasses register theirs)
//     "game": "res://game/g_zuma/g_zuma.json", the game it belongs to, or
//     "skin_type": ":CARD",                    the key of a skin that belongs to no game
//     "category": ":SHOOTER", "name": "...", "author": "a, b", "source": "...",
//     "thumbnail": "res://...", "texture": "res://...",
//     "resource": "res://..." or { "type": KIND, ... },  skin data of a registered kind
//     "need_unlock": true, "can_unlock": true, "unlock_cost": 100 }
//
// ("type" names the class in every data file, so the skin's own type is written "skin_type".)
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/variant.h"
#include "engine/io/resource_loader.h"
#include "game/game_info.h"

namespace app {

class ASkin : public engine::Resource {
 public:
  static constexpr const char* TYPE = "ASkin";

  ~ASkin() override = default;

  std::string type;                        // the key of a skin without a game (":CARD")
  engine::Ref<GameInfo> game;              // the game the skin belongs to, or null
  std::string category;                    // the group within the key ("" allowed)
  std::string name;                        // shown on the tile; the skin's identity within its key
  std::string author;                      // authors, separated by commas
  std::string source;                      // credits, several lines
  std::string thumbnail;                   // res:// picture of the tile
  std::string texture;                     // res:// picture the game uses
  engine::Ref<engine::Resource> resource;  // skin data the game reads, or null
  bool need_unlock = true;                 // false for free skins
  bool can_unlock = true;                  // false for skins that cannot be bought (card skins)
  int64_t unlock_cost = 100;               // coins; 0 means a rewarded video
  bool is_unlocked = false;                // set by SkinManager

  // The game's name, else `type`.
  virtual std::string get_key() const;
  virtual std::string get_skin_name() const { return name; }
  // `author` split at every comma, blanks kept; empty for an empty field.
  virtual std::vector<std::string> get_authors() const { return split_authors(author); }
  virtual std::string get_source() const { return source; }
  virtual std::string get_thumbnail() const { return thumbnail; }

  std::string get_resource_type() const override { return TYPE; }

  // A list of names split at every comma, blanks kept; empty for an empty text.
  static std::vector<std::string> split_authors(const std::string& text);

  // Reads the plain fields of a skin file (not "type", "game" or "resource", which SkinLoader
  // resolves); false (logged) when a field has the wrong kind. Subclasses that add fields
  // override it and call this first.
  virtual bool read_fields(const engine::Dictionary& data, const std::string& path);
};

}  // namespace app
