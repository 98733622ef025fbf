/*
 * Fills a skin's plain fields from parsed JSON and derives its key and author list. Both read
 * helpers take a missing or null entry as "keep the default" and log an entry of the wrong kind.
 */
#include "global/services/skins/a_skin.h"

#include "engine/core/log.h"

namespace app {

namespace {

bool read_text(const engine::Dictionary& d, const char* key, std::string& out,
               const std::string& path) {
  const engine::Variant* v = d.find(key);
  if (!v || v->is_null()) return true;
  if (!v->is_string()) {
    engine::log_error("Skin %s: \"%s\" is not a text", path, key);
    return false;
  }
  // Reached only with a value of the right kind, so a failed read leaves the field as it was.
  out = v->as_string();
  return true;
}

bool read_bool(const engine::Dictionary& d, const char* key, bool& out, const std::string& path) {
  const engine::Variant* v = d.find(key);
  if (!v || v->is_null()) return true;
  if (!v->is_bool()) {
    engine::log_error("Skin %s: \"%s\" is not true or false", path, key);
    return false;
  }
  out = v->as_bool();
  return true;
}

}  // namespace

std::string ASkin::get_key() const {
  return game ? game->get_name() : type;
}

// "a, b" gives "a" and " b", and "a," gives "a" and an empty name, since the text after the last
// comma is always added.
std::vector<std::string> ASkin::split_authors(const std::string& author) {
  std::vector<std::string> out;
  if (author.empty()) return out;
  size_t start = 0;
  for (;;) {
    size_t comma = author.find(',', start);
    if (comma == std::string::npos) {
      out.push_back(author.substr(start));
      return out;
    }
    out.push_back(author.substr(start, comma - start));
    start = comma + 1;
  }
}

bool ASkin::read_fields(const engine::Dictionary& d, const std::string& path) {
  bool ok = read_text(d, "skin_type", type, path);
  // The read stands left of && so that it runs even after an earlier failure; one pass then logs
  // every wrong field instead of only the first.
  ok = read_text(d, "category", category, path) && ok;
  ok = read_text(d, "name", name, path) && ok;
  ok = read_text(d, "author", author, path) && ok;
  ok = read_text(d, "source", source, path) && ok;
  ok = read_text(d, "thumbnail", thumbnail, path) && ok;
  ok = read_text(d, "texture", texture, path) && ok;
  ok = read_bool(d, "need_unlock", need_unlock, path) && ok;
  ok = read_bool(d, "can_unlock", can_unlock, path) && ok;
  if (const engine::Variant* v = d.find("unlock_cost"); v && !v->is_null()) {
    // Zero is accepted; -5 or a text is logged and leaves the default cost in place. The fields
    // read before stay set even though the result is false.
    if (v->is_int() && v->as_int() >= 0) {
      unlock_cost = v->as_int();
    } else {
      engine::log_error("Skin %s: \"unlock_cost\" is not a whole number of coins", path);
      ok = false;
    }
  }
  return ok;
}

}  // namespace app
