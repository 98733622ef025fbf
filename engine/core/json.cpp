/*
 * Converts Variants to and from JSON by two routes. Text output, and code that holds nlohmann
 * values, use a recursive walk over a JSON tree; text input goes from the SAX parser's events into
 * Builder, which assembles Variants directly. Both routes stop at kJsonMaxDepth, but the tree
 * walks put null in place of the deep part and log once, while parsing fails as a whole with a
 * message.
 */
#include "engine/core/json.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/core/json_value.h"
#include "engine/core/log.h"

namespace engine {
namespace {

using Json = nlohmann::ordered_json;

// A float member of a vector or colour is written with its own shortest digits (0.1f as 0.1,
// not 0.10000000149011612).
double float_for_json(float f) {
  // strtod also reads back "inf" and "nan", so those stay non-finite and dump writes them as null.
  std::string text = fmt::format("{}", f);
  return std::strtod(text.c_str(), nullptr);
}

// depth counts the containers around v, so a nest of 512 levels passes and the next level becomes
// null. too_deep is set but not cleared here, which lets siblings finish and the caller log once.
// The limit is also what ends the walk through a container that holds itself.
Json to_json_at(const Variant& v, int depth, bool& too_deep) {
  using T = Variant::Type;
  switch (v.type()) {
    case T::kNull:
      return nullptr;
    case T::kBool:
      return *v.get_if<bool>();
    case T::kInt:
      return *v.get_if<int64_t>();
    case T::kFloat:
      return *v.get_if<double>();
    case T::kString:
      return *v.get_if<std::string>();
    case T::kVector2: {
      auto p = *v.get_if<Vector2>();
      return Json::array({float_for_json(p.x), float_for_json(p.y)});
    }
    case T::kVector2i: {
      auto p = *v.get_if<Vector2i>();
      return Json::array({p.x, p.y});
    }
    case T::kRect2: {
      const auto& r = *v.get_if<Rect2>();
      return Json::array({float_for_json(r.position.x), float_for_json(r.position.y),
                          float_for_json(r.size.x), float_for_json(r.size.y)});
    }
    case T::kColor:
      return v.get_if<Color>()->to_html(true);
    case T::kArray: {
      Json out = Json::array();
      if (depth >= kJsonMaxDepth) {
        too_deep = true;
        return nullptr;
      }
      for (const auto& item : *v.get_if<Array>())
        out.push_back(to_json_at(item, depth + 1, too_deep));
      return out;
    }
    case T::kDictionary: {
      Json out = Json::object();
      if (depth >= kJsonMaxDepth) {
        too_deep = true;
        return nullptr;
      }
      for (const auto& [key, value] : *v.get_if<Dictionary>()) {
        // Keys that give the same text share one member, and the later value wins.
        const std::string* name = key.get_if<std::string>();
        out[name ? *name : key.to_string()] = to_json_at(value, depth + 1, too_deep);
      }
      return out;
    }
    case T::kObject:
      return nullptr;
  }
  return nullptr;
}

// Restores structure, not the original kinds: [1, 2] comes back as an Array rather than a Vector2,
// and a colour as a string.
Variant from_json_at(const Json& j, int depth, bool& too_deep) {
  switch (j.type()) {
    case Json::value_t::null:
      return Variant();
    case Json::value_t::boolean:
      return j.get<bool>();
    case Json::value_t::number_integer:
      return j.get<int64_t>();
    case Json::value_t::number_unsigned:
      // nlohmann's parser types non-negative integers as unsigned, so a plain 5 arrives here too.
      return j.get<uint64_t>();  // beyond int64: a float
    case Json::value_t::number_float:
      return j.get<double>();
    case Json::value_t::string:
      return j.get_ref<const std::string&>();
    case Json::value_t::array: {
      if (depth >= kJsonMaxDepth) {
        too_deep = true;
        return Variant();
      }
      Array out;
      out.reserve(j.size());
      for (const auto& item : j) out.push_back(from_json_at(item, depth + 1, too_deep));
      return out;
    }
    case Json::value_t::object: {
      if (depth >= kJsonMaxDepth) {
        too_deep = true;
        return Variant();
      }
      Dictionary out;
      for (const auto& [key, value] : j.items())
        out.set(key, from_json_at(value, depth + 1, too_deep));
      return out;
    }
    case Json::value_t::binary:
    case Json::value_t::discarded:
      return Variant();
  }
  return Variant();
}

// Builds the Variant directly from the parser's events: no intermediate JSON tree, and the
// parser reports errors here instead of throwing.
class Builder {
 public:
  // Set as soon as the outermost value starts, so it may hold partial content when parsing fails;
  // parse_json therefore checks the parser's verdict as well.
  std::optional<Variant> result;
  std::string error;

  bool null() { return add(Variant()); }
  bool boolean(bool v) { return add(v); }
  bool number_integer(Json::number_integer_t v) { return add(static_cast<int64_t>(v)); }
  bool number_unsigned(Json::number_unsigned_t v) { return add(static_cast<uint64_t>(v)); }
  bool number_float(Json::number_float_t v, const std::string&) { return add(v); }
  bool string(std::string& v) { return add(std::move(v)); }
  bool binary(Json::binary_t&) { return add(Variant()); }
  bool start_object(std::size_t) { return open(Dictionary()); }
  // Kept until the value's event, where add() uses it. A nested object may overwrite it, since
  // open() has already stored that object under the outer key.
  bool key(std::string& k) {
    _key = std::move(k);
    return true;
  }
  bool end_object() { return close(); }
  bool start_array(std::size_t) { return open(Array()); }
  bool end_array() { return close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) {
    error = ex.what();
    // Drop nlohmann's "[json.exception.parse_error.101] " prefix.
    if (auto pos = error.find("] "); !error.empty() && error[0] == '[' && pos != std::string::npos)
      error.erase(0, pos + 2);
    return false;
  }

 private:
  // Puts a value into the innermost open container, or into result when none is open. The stack
  // holds only Arrays and Dictionaries, so the second get_if cannot be null.
  bool add(Variant v) {
    if (_stack.empty()) {
      result = std::move(v);
      return true;
    }
    Variant& top = _stack.back();
    if (auto* a = top.get_if<Array>())
      a->push_back(std::move(v));
    else
      top.get_if<Dictionary>()->set(_key, std::move(v));
    return true;
  }
  // For [[1], 2] the outer array becomes result, the inner one is appended to it and pushed, 1
  // goes into the inner, close() pops it, and 2 goes into the outer. Returning false stops the
  // parser, and the message set here is the one parse_json reports.
  bool open(Variant container) {
    // The size is the depth before opening: with 512 containers open, the next is refused.
    if (_stack.size() >= static_cast<size_t>(kJsonMaxDepth)) {
      error = fmt::format("nesting deeper than {} levels", kJsonMaxDepth);
      return false;
    }
    add(container);  // shares the content with the copy kept on the stack
    _stack.push_back(std::move(container));
    return true;
  }
  // Only pops: open() has already placed the container in its parent.
  bool close() {
    _stack.pop_back();
    return true;
  }

  std::vector<Variant> _stack;
  std::string _key;
};

}  // namespace

nlohmann::ordered_json to_json_value(const Variant& value) {
  bool too_deep = false;
  Json out = to_json_at(value, 0, too_deep);
  if (too_deep)
    log_error("JSON output: value nested deeper than %d levels (does it contain itself?)",
              kJsonMaxDepth);
  return out;
}

Variant from_json_value(const nlohmann::ordered_json& value) {
  bool too_deep = false;
  Variant out = from_json_at(value, 0, too_deep);
  if (too_deep) log_error("JSON input: value nested deeper than %d levels", kJsonMaxDepth);
  return out;
}

std::string to_json_text(const Variant& value, bool pretty) {
  // An indent of -1 gives a single line, false leaves non-ASCII characters as UTF-8, and replace
  // keeps dump from throwing on invalid UTF-8.
  return to_json_value(value).dump(pretty ? 2 : -1, ' ', false, Json::error_handler_t::replace);
}

std::optional<Variant> parse_json(std::string_view text, std::string* error) {
  Builder builder;
  // true demands that nothing but whitespace follows the value; false makes comments an error.
  bool ok = Json::sax_parse(text.data(), text.data() + text.size(), &builder,
                            nlohmann::detail::input_format_t::json, true, false);
  if (!ok || !builder.result) {
    if (error) *error = builder.error.empty() ? "invalid JSON" : builder.error;
    return std::nullopt;
  }
  if (error) error->clear();
  return std::move(builder.result);
}

// The text {} also gives an empty Dictionary, so only an empty error tells it from a failure.
Dictionary parse_json_object(std::string_view text, std::string* error) {
  std::string message;
  auto value = parse_json(text, &message);
  if (!value) {
    if (error) *error = message;
    return Dictionary();
  }
  if (auto* d = value->get_if<Dictionary>()) {
    if (error) error->clear();
    return *d;
  }
  if (error) *error = fmt::format("expected a JSON object, got {}", value->type_name());
  return Dictionary();
}

}  // namespace engine
