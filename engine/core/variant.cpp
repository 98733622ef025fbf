/*
 * Implements a dynamically typed value and its Array and Dictionary containers: comparison,
 * hashing, text, copying and conversion. Containers are handles to shared data and may contain
 * themselves, so the recursive helpers carry a depth that the public methods start at 0. A
 * Dictionary keeps its entries in insertion order and, beyond a small size, adds an
 * open-addressing table of positions into them, which has to be updated whenever positions change.
 * Equality and hashing must agree, because that table finds a key by its hash and confirms it with
 * ==.
 */
#include "engine/core/variant.h"

#include <fmt/format.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <functional>
#include <ostream>

#include "engine/core/log.h"

namespace engine {
namespace {

// Beyond this nesting, comparisons give up (false) and texts are cut: it bounds the stack on
// self-containing values, which sharing by reference makes possible.
constexpr int kMaxDepth = 256;
// Containers hash only their first levels; equal values still hash alike.
constexpr int kHashDepth = 3;
// Dictionaries up to this size are searched linearly.
constexpr size_t kIndexThreshold = 8;

constexpr double kTwo63 = 9223372036854775808.0;  // 2^63, exactly representable

size_t mix(size_t h, size_t v) {
  // boost::hash_combine with a 64-bit constant
  return h ^ (v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2));
}

size_t hash_float(float f) {
  // The two zeros compare equal but differ in the sign bit, so without this step equal vectors
  // could hash apart.
  if (f == 0.0f) f = 0.0f;  // -0 == 0
  return std::hash<uint32_t>{}(std::bit_cast<uint32_t>(f));
}

// A double that holds an integer in the int64 range reads as that integer.
bool double_as_exact_int(double d, int64_t& out) {
  // The upper bound is exclusive because INT64_MAX has no exact double and would round up to 2^63,
  // while -2^63 is a valid int64. Casting a value outside this range is undefined.
  if (!(d >= -kTwo63 && d < kTwo63)) return false;  // also rejects NaN
  // 3.0 passes and reads as 3; 2.5 truncates to 2, differs and is rejected.
  if (std::trunc(d) != d) return false;
  out = static_cast<int64_t>(d);
  return true;
}

// Both range tests are false for NaN, which would then reach the cast, so the caller has to filter
// it out first, as as_int does.
int64_t double_to_int_clamped(double d) {
  if (d >= kTwo63) return INT64_MAX;
  if (d < -kTwo63) return INT64_MIN;
  return static_cast<int64_t>(d);  // truncates toward zero
}

bool equal(const Variant& a, const Variant& b, int depth);
size_t hash_of(const Variant& v, int depth);
void append_text(std::string& out, const Variant& v, bool quote_strings, int depth);

bool arrays_equal(const Array& a, const Array& b, int depth) {
  // Identity settles the case before the items are looked at. An array that contains itself thus
  // equals itself at once, and so does one holding NaN, although NaN != NaN.
  if (a.is_same(b)) return true;
  if (a.size() != b.size()) return false;
  // Two separate arrays that each contain only themselves never reach a difference; this limit
  // ends the descent with false.
  if (depth > kMaxDepth) return false;
  const auto& x = a.values();
  const auto& y = b.values();
  for (size_t i = 0; i < x.size(); ++i)
    if (!equal(x[i], y[i], depth + 1)) return false;
  return true;
}

bool dictionaries_equal(const Dictionary& a, const Dictionary& b, int depth) {
  if (a.is_same(b)) return true;
  if (a.size() != b.size()) return false;
  if (depth > kMaxDepth) return false;
  // Looks each key up instead of walking both in step, so insertion order plays no part: {a: 1, b:
  // 2} equals {b: 2, a: 1}.
  for (const auto& [key, value] : a) {
    const Variant* other = b.find(key);
    if (!other || !equal(value, *other, depth + 1)) return false;
  }
  return true;
}

bool equal(const Variant& a, const Variant& b, int depth) {
  using T = Variant::Type;
  T ta = a.type(), tb = b.type();
  if (ta != tb) {
    if (ta == T::kInt && tb == T::kFloat) {
      int64_t i;
      // Compares as integers, since converting the int to double could round. 9007199254740993
      // against 9007199254740992.0 is false here, though as doubles both would be 2^53.
      return double_as_exact_int(*b.get_if<double>(), i) && i == *a.get_if<int64_t>();
    }
    // Swaps the operands so that the branch above serves both orders.
    if (ta == T::kFloat && tb == T::kInt) return equal(b, a, depth);
    return false;
  }
  switch (ta) {
    case T::kNull:
      return true;
    case T::kBool:
      return *a.get_if<bool>() == *b.get_if<bool>();
    case T::kInt:
      return *a.get_if<int64_t>() == *b.get_if<int64_t>();
    case T::kFloat:
      return *a.get_if<double>() == *b.get_if<double>();
    case T::kString:
      return *a.get_if<std::string>() == *b.get_if<std::string>();
    case T::kVector2:
      return *a.get_if<Vector2>() == *b.get_if<Vector2>();
    case T::kVector2i:
      return *a.get_if<Vector2i>() == *b.get_if<Vector2i>();
    case T::kRect2:
      return *a.get_if<Rect2>() == *b.get_if<Rect2>();
    case T::kColor:
      return *a.get_if<Color>() == *b.get_if<Color>();
    case T::kArray:
      return arrays_equal(*a.get_if<Array>(), *b.get_if<Array>(), depth);
    case T::kDictionary:
      return dictionaries_equal(*a.get_if<Dictionary>(), *b.get_if<Dictionary>(), depth);
    case T::kObject:
      return *a.get_if<Ref<RefCounted>>() == *b.get_if<Ref<RefCounted>>();
  }
  return false;
}

size_t hash_array(const Array& a, int depth) {
  size_t h = mix(0x41, a.size());
  // Contents are hashed at depths 0 to 3; a container at depth 4 adds only its size. Values that
  // differ further down share a hash, and equality tells them apart.
  if (depth > kHashDepth) return h;
  for (const auto& v : a) h = mix(h, hash_of(v, depth + 1));
  return h;
}

size_t hash_dictionary(const Dictionary& d, int depth) {
  size_t h = mix(0x44, d.size());
  if (depth > kHashDepth) return h;
  // Order-independent, as equality is.
  size_t sum = 0;
  // Addition makes the order of entries irrelevant. Key and value are mixed into one number first,
  // so that swapping values between two keys normally changes the sum.
  for (const auto& [key, value] : d) sum += mix(hash_of(key, depth + 1), hash_of(value, depth + 1));
  return mix(h, sum);
}

size_t hash_of(const Variant& v, int depth) {
  using T = Variant::Type;
  switch (v.type()) {
    case T::kNull:
      return 0x6e756c6c;
    case T::kBool:
      return *v.get_if<bool>() ? 0x74727565 : 0x66616c73;
    case T::kInt:
      return std::hash<int64_t>{}(*v.get_if<int64_t>());
    case T::kFloat: {
      double d = *v.get_if<double>();
      int64_t i;
      // Needed because equal() treats 1 and 1.0 as the same key, so both must start at the same
      // slot. -0.0 also takes this path and hashes as integer 0.
      if (double_as_exact_int(d, i)) return std::hash<int64_t>{}(i);  // 1.0 hashes as 1
      return std::hash<uint64_t>{}(std::bit_cast<uint64_t>(d));
    }
    case T::kString:
      return std::hash<std::string>{}(*v.get_if<std::string>());
    case T::kVector2: {
      auto p = *v.get_if<Vector2>();
      return mix(mix(0x56, hash_float(p.x)), hash_float(p.y));
    }
    case T::kVector2i: {
      auto p = *v.get_if<Vector2i>();
      return mix(mix(0x49, std::hash<int>{}(p.x)), std::hash<int>{}(p.y));
    }
    case T::kRect2: {
      const auto& r = *v.get_if<Rect2>();
      size_t h = mix(0x52, hash_float(r.position.x));
      h = mix(h, hash_float(r.position.y));
      h = mix(h, hash_float(r.size.x));
      return mix(h, hash_float(r.size.y));
    }
    case T::kColor: {
      const auto& c = *v.get_if<Color>();
      size_t h = mix(0x43, hash_float(c.r));
      h = mix(h, hash_float(c.g));
      h = mix(h, hash_float(c.b));
      return mix(h, hash_float(c.a));
    }
    case T::kArray:
      return hash_array(*v.get_if<Array>(), depth);
    case T::kDictionary:
      return hash_dictionary(*v.get_if<Dictionary>(), depth);
    case T::kObject:
      // Hashes the address, not the contents, so changing the object leaves its hash as it was.
      return std::hash<const void*>{}(v.get_if<Ref<RefCounted>>()->get());
  }
  return 0;
}

void append_quoted(std::string& out, const std::string& s) {
  out += '"';
  for (char c : s) {
    // Escapes just the quote and the backslash; a newline or other control character is written as
    // it is.
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  out += '"';
}

void append_text(std::string& out, const Variant& v, bool quote_strings, int depth) {
  using T = Variant::Type;
  switch (v.type()) {
    case T::kNull:
      out += "<null>";
      return;
    case T::kBool:
      out += *v.get_if<bool>() ? "true" : "false";
      return;
    case T::kInt:
      out += fmt::format("{}", *v.get_if<int64_t>());
      return;
    case T::kFloat:
      out += fmt::format("{}", *v.get_if<double>());
      return;
    case T::kString:
      if (quote_strings)
        append_quoted(out, *v.get_if<std::string>());
      else
        out += *v.get_if<std::string>();
      return;
    case T::kVector2: {
      auto p = *v.get_if<Vector2>();
      out += fmt::format("({}, {})", p.x, p.y);
      return;
    }
    case T::kVector2i: {
      auto p = *v.get_if<Vector2i>();
      out += fmt::format("({}, {})", p.x, p.y);
      return;
    }
    case T::kRect2: {
      const auto& r = *v.get_if<Rect2>();
      out +=
          fmt::format("[P: ({}, {}), S: ({}, {})]", r.position.x, r.position.y, r.size.x, r.size.y);
      return;
    }
    case T::kColor: {
      const auto& c = *v.get_if<Color>();
      out += fmt::format("({}, {}, {}, {})", c.r, c.g, c.b, c.a);
      return;
    }
    case T::kArray: {
      const auto& a = *v.get_if<Array>();
      // Cuts the text here, so a container that holds itself still yields a finite string.
      if (depth > kMaxDepth) {
        out += "[...]";
        return;
      }
      out += '[';
      bool first = true;
      for (const auto& item : a) {
        if (!first) out += ", ";
        first = false;
        // Strings inside containers are always quoted, so that ["1"] and [1] print differently.
        append_text(out, item, true, depth + 1);
      }
      out += ']';
      return;
    }
    case T::kDictionary: {
      const auto& d = *v.get_if<Dictionary>();
      if (depth > kMaxDepth) {
        out += "{...}";
        return;
      }
      if (d.empty()) {
        out += "{}";
        return;
      }
      out += "{ ";
      bool first = true;
      for (const auto& [key, value] : d) {
        if (!first) out += ", ";
        first = false;
        append_text(out, key, true, depth + 1);
        out += ": ";
        append_text(out, value, true, depth + 1);
      }
      out += " }";
      return;
    }
    case T::kObject:
      out +=
          fmt::format("<Object#{}>", static_cast<const void*>(v.get_if<Ref<RefCounted>>()->get()));
      return;
  }
}

Variant duplicate_value(const Variant& v, bool deep, int depth);

Array duplicate_array(const Array& a, bool deep, int depth) {
  Array copy;
  copy.reserve(a.size());
  // A shallow copy puts the same nested containers into a new outer array, so a change inside one
  // shows in both. A deep copy goes through duplicate_value for each item.
  for (const auto& item : a) copy.push_back(deep ? duplicate_value(item, deep, depth + 1) : item);
  return copy;
}

Dictionary duplicate_dictionary(const Dictionary& d, bool deep, int depth) {
  Dictionary copy;
  // Keys are passed on as they are even in a deep copy; only values are duplicated.
  for (const auto& [key, value] : d)
    copy.set(key, deep ? duplicate_value(value, deep, depth + 1) : value);
  return copy;
}

Variant duplicate_value(const Variant& v, bool deep, int depth) {
  if (!v.is_array() && !v.is_dictionary()) return v;
  if (depth > kMaxDepth) {
    log_error("Variant duplicate: nesting deeper than %d (a value that contains itself?)",
              kMaxDepth);
    // Hands back the original container, so a copy of a self-containing value ends, past the
    // limit, in data still shared with its source.
    return v;
  }
  if (auto* a = v.get_if<Array>()) return duplicate_array(*a, deep, depth);
  if (auto* d = v.get_if<Dictionary>()) return duplicate_dictionary(*d, deep, depth);
  return v;
}

// A place for writes to a bad index to land. It is reset on each call, so nothing written earlier
// is read back, and two references obtained on one thread are the same object.
Variant& scratch_value() {
  static thread_local Variant scratch;
  scratch = Variant();
  return scratch;
}

// The counterpart for const access: it cannot be written through, so one shared instance needs no
// reset.
const Variant& null_value() {
  static const Variant null;
  return null;
}

// --- dictionary index -------------------------------------------------------------------------

size_t slot_count_for(size_t entries) {
  // The size is a power of two so that `hash & mask` can pick a slot, and at least twice the
  // entries so that probing meets a free one. For 9 entries, 16 is below 18, which gives 32.
  size_t n = 16;
  while (n < entries * 2) n <<= 1;
  return n;
}

// Probes linearly from the key's home slot, wrapping from the last slot to 0. It does not look for
// an equal key and needs a free slot, so callers search first and size the table beforehand.
void index_insert(detail::DictionaryData& d, size_t entry) {
  size_t mask = d.slots.size() - 1;
  size_t i = d.entries[entry].first.hash() & mask;
  while (d.slots[i] >= 0) i = (i + 1) & mask;
  d.slots[i] = static_cast<int32_t>(entry);
}

void rebuild_index(detail::DictionaryData& d) {
  // An empty table is the sign for find_entry to scan the entries instead, so small dictionaries
  // must not keep old slots.
  if (d.entries.size() <= kIndexThreshold) {
    d.slots.clear();
    return;
  }
  d.slots.assign(slot_count_for(d.entries.size()), -1);
  for (size_t i = 0; i < d.entries.size(); ++i) index_insert(d, i);
}

int64_t find_entry(const detail::DictionaryData& d, const Variant& key) {
  // Without a table the entries are compared one by one, which needs no hashing.
  if (d.slots.empty()) {
    for (size_t i = 0; i < d.entries.size(); ++i)
      if (d.entries[i].first == key) return static_cast<int64_t>(i);
    return -1;
  }
  size_t mask = d.slots.size() - 1;
  for (size_t i = key.hash() & mask;; i = (i + 1) & mask) {
    int32_t e = d.slots[i];
    // A free slot proves the key absent, because insertion would have used it. This holds as long
    // as slots are not freed singly, which is why erase rebuilds the whole table.
    if (e < 0) return -1;
    if (d.entries[e].first == key) return e;
  }
}

// Expects that the key is not present yet; callers check with find_entry. Growing the entries may
// move them, so references to values obtained earlier can become invalid.
size_t add_entry(detail::DictionaryData& d, const Variant& key, Variant value) {
  d.entries.emplace_back(key, std::move(value));
  size_t pos = d.entries.size() - 1;
  if (d.entries.size() > kIndexThreshold) {
    // The 9th entry finds no table and builds one of 32 slots, covering the earlier 8 as well.
    // Entries up to the 16th are inserted singly; the 17th needs 34 slots, so the table is rebuilt
    // with 64.
    if (d.slots.size() < d.entries.size() * 2)
      rebuild_index(d);
    else
      index_insert(d, pos);
  }
  return pos;
}

}  // namespace

// --- Array ------------------------------------------------------------------------------------

Array::Array() : _data(std::make_shared<detail::ArrayData>()) {}
Array::Array(std::initializer_list<Variant> values) : Array() {
  _data->items.assign(values);
}

// A bad index is logged and yields a throwaway null, so an assignment through it has no effect on
// the array. The array does not grow.
Variant& Array::operator[](size_t index) {
  if (index < _data->items.size()) return _data->items[index];
  log_error("Array index %d out of range (size %d)", index, _data->items.size());
  return scratch_value();
}

const Variant& Array::operator[](size_t index) const {
  if (index < _data->items.size()) return _data->items[index];
  log_error("Array index %d out of range (size %d)", index, _data->items.size());
  return null_value();
}

// Unlike operator[], a bad index is not logged here, and the result is a value, not a reference
// into the array.
Variant Array::get(size_t index, const Variant& fallback) const {
  return index < _data->items.size() ? _data->items[index] : fallback;
}

Variant& Array::front() {
  return (*this)[0];
}
Variant& Array::back() {
  // For an empty array, size() - 1 would wrap around to a huge index; 0 takes the normal
  // out-of-range path instead.
  return (*this)[empty() ? 0 : size() - 1];
}
const Variant& Array::front() const {
  return (*this)[0];
}
const Variant& Array::back() const {
  return (*this)[empty() ? 0 : size() - 1];
}

void Array::append_array(const Array& other) {
  if (other.is_same(*this)) {
    // Inserting a vector's own range into itself is not allowed, as growth can invalidate the
    // source iterators, so the items are copied first.
    auto copy = other._data->items;
    _data->items.insert(_data->items.end(), copy.begin(), copy.end());
    return;
  }
  _data->items.insert(_data->items.end(), other.begin(), other.end());
}

void Array::pop_back() {
  if (!_data->items.empty()) _data->items.pop_back();
}

void Array::insert(size_t index, Variant value) {
  // An index equal to the size is accepted and appends.
  if (index > _data->items.size()) {
    log_error("Array insert at %d out of range (size %d)", index, _data->items.size());
    return;
  }
  _data->items.insert(_data->items.begin() + index, std::move(value));
}

void Array::remove_at(size_t index) {
  if (index >= _data->items.size()) {
    log_error("Array remove_at %d out of range (size %d)", index, _data->items.size());
    return;
  }
  _data->items.erase(_data->items.begin() + index);
}

bool Array::erase(const Variant& value) {
  int64_t i = find(value);
  if (i < 0) return false;
  _data->items.erase(_data->items.begin() + i);
  return true;
}

void Array::resize(size_t size) {
  _data->items.resize(size);
}
void Array::reserve(size_t size) {
  _data->items.reserve(size);
}
void Array::clear() {
  _data->items.clear();
}

bool Array::has(const Variant& value) const {
  return find(value) >= 0;
}

// A start beyond the end gives -1. NaN is not found even when present, since it does not equal
// itself.
int64_t Array::find(const Variant& value, size_t from) const {
  const auto& items = _data->items;
  for (size_t i = from; i < items.size(); ++i)
    if (items[i] == value) return static_cast<int64_t>(i);
  return -1;
}

int64_t Array::count(const Variant& value) const {
  int64_t n = 0;
  for (const auto& item : _data->items) n += item == value;
  return n;
}

Array Array::duplicate(bool deep) const {
  return duplicate_array(*this, deep, 0);
}

bool Array::operator==(const Array& other) const {
  return arrays_equal(*this, other, 0);
}
size_t Array::hash() const {
  return hash_array(*this, 0);
}

// --- Dictionary -------------------------------------------------------------------------------

Dictionary::Dictionary() : _data(std::make_shared<detail::DictionaryData>()) {}
Dictionary::Dictionary(std::initializer_list<Entry> entries) : Dictionary() {
  // Goes through set(), so when a key is repeated the last value wins, at the position of the
  // first.
  for (const auto& [key, value] : entries) set(key, value);
}

Variant& Dictionary::operator[](const Variant& key) {
  int64_t i = find_entry(*_data, key);
  // Reading a missing key this way inserts it with null; find() and get() leave the dictionary
  // unchanged.
  if (i < 0) i = static_cast<int64_t>(add_entry(*_data, key, Variant()));
  return _data->entries[i].second;
}

Variant Dictionary::get(const Variant& key, const Variant& fallback) const {
  const Variant* v = find(key);
  return v ? *v : fallback;
}

Variant Dictionary::get(const Variant& key) const {
  return get(key, Variant());
}

// The pointer leads into the entry itself, so it holds only until entries are added or removed. A
// stored null gives a valid pointer, which tells it apart from a missing key.
const Variant* Dictionary::find(const Variant& key) const {
  int64_t i = find_entry(*_data, key);
  return i < 0 ? nullptr : &_data->entries[i].second;
}

Variant* Dictionary::find(const Variant& key) {
  int64_t i = find_entry(*_data, key);
  return i < 0 ? nullptr : &_data->entries[i].second;
}

void Dictionary::set(const Variant& key, Variant value) {
  // When an equal key exists, only its value is replaced. After setting 1 and then 1.0, the key is
  // still the int 1 in its old position.
  int64_t i = find_entry(*_data, key);
  if (i < 0)
    add_entry(*_data, key, std::move(value));
  else
    _data->entries[i].second = std::move(value);
}

bool Dictionary::erase(const Variant& key) {
  int64_t i = find_entry(*_data, key);
  if (i < 0) return false;
  _data->entries.erase(_data->entries.begin() + i);
  // Removal moves later entries down by one, so their stored positions would be wrong. With 8
  // entries or fewer left, the rebuild drops the table.
  if (!_data->slots.empty()) rebuild_index(*_data);
  return true;
}

void Dictionary::clear() {
  _data->entries.clear();
  // Old slots would point at entries that no longer exist.
  _data->slots.clear();
}

Array Dictionary::keys() const {
  Array out;
  out.reserve(size());
  for (const auto& e : _data->entries) out.push_back(e.first);
  return out;
}

Array Dictionary::values() const {
  Array out;
  out.reserve(size());
  for (const auto& e : _data->entries) out.push_back(e.second);
  return out;
}

const Variant& Dictionary::key_at(size_t index) const {
  if (index < _data->entries.size()) return _data->entries[index].first;
  log_error("Dictionary entry %d out of range (size %d)", index, _data->entries.size());
  return null_value();
}

Variant& Dictionary::value_at(size_t index) {
  if (index < _data->entries.size()) return _data->entries[index].second;
  log_error("Dictionary entry %d out of range (size %d)", index, _data->entries.size());
  return scratch_value();
}

const Variant& Dictionary::value_at(size_t index) const {
  if (index < _data->entries.size()) return _data->entries[index].second;
  log_error("Dictionary entry %d out of range (size %d)", index, _data->entries.size());
  return null_value();
}

void Dictionary::merge(const Dictionary& other, bool overwrite) {
  // Merging with itself could change nothing, and it would walk the same entries it writes to.
  if (other.is_same(*this)) return;
  for (const auto& [key, value] : other) {
    // New keys are appended in the order of the other dictionary; `overwrite` matters only for
    // keys present in both. Nested containers stay shared with the source.
    int64_t i = find_entry(*_data, key);
    if (i < 0)
      add_entry(*_data, key, value);
    else if (overwrite)
      _data->entries[i].second = value;
  }
}

Dictionary Dictionary::duplicate(bool deep) const {
  return duplicate_dictionary(*this, deep, 0);
}

bool Dictionary::operator==(const Dictionary& other) const {
  return dictionaries_equal(*this, other, 0);
}
size_t Dictionary::hash() const {
  return hash_dictionary(*this, 0);
}

// --- Variant ----------------------------------------------------------------------------------

const char* Variant::type_name(Type type) {
  switch (type) {
    case Type::kNull:
      return "null";
    case Type::kBool:
      return "bool";
    case Type::kInt:
      return "int";
    case Type::kFloat:
      return "float";
    case Type::kString:
      return "String";
    case Type::kVector2:
      return "Vector2";
    case Type::kVector2i:
      return "Vector2i";
    case Type::kRect2:
      return "Rect2";
    case Type::kColor:
      return "Color";
    case Type::kArray:
      return "Array";
    case Type::kDictionary:
      return "Dictionary";
    case Type::kObject:
      return "Object";
  }
  return "?";
}

// Numbers count as true unless zero, which includes NaN. Strings are not parsed, so "false" gives
// the fallback.
bool Variant::as_bool(bool fallback) const {
  if (auto* b = get_if<bool>()) return *b;
  if (auto* i = get_if<int64_t>()) return *i != 0;
  if (auto* d = get_if<double>()) return *d != 0.0;
  return fallback;
}

int64_t Variant::as_int(int64_t fallback) const {
  if (auto* i = get_if<int64_t>()) return *i;
  // Truncates toward zero and clamps: 2.9 gives 2, -2.9 gives -2 and 1e300 gives INT64_MAX. NaN
  // has no sensible integer, so it gives the fallback.
  if (auto* d = get_if<double>()) return std::isnan(*d) ? fallback : double_to_int_clamped(*d);
  return fallback;
}

double Variant::as_float(double fallback) const {
  if (auto* d = get_if<double>()) return *d;
  // Integers beyond 2^53 in magnitude may be rounded.
  if (auto* i = get_if<int64_t>()) return static_cast<double>(*i);
  return fallback;
}

// Does not convert: a Variant holding 5 gives the fallback, while to_string() gives "5".
std::string Variant::as_string(const std::string& fallback) const {
  if (auto* s = get_if<std::string>()) return *s;
  return fallback;
}

// Avoids the copy that as_string makes. The reference is good only while this Variant keeps its
// string; for other types it refers to a shared empty one.
const std::string& Variant::as_string_ref() const {
  static const std::string empty;
  if (auto* s = get_if<std::string>()) return *s;
  return empty;
}

namespace {
// [x, y, ...] of numbers, as JSON writes vectors and rectangles.
bool read_numbers(const Variant& v, size_t count, double* out) {
  const Array* a = v.get_if<Array>();
  // The length must match exactly, so three numbers are not accepted as a vector of two.
  if (!a || a->size() != count) return false;
  for (size_t i = 0; i < count; ++i) {
    const Variant& item = a->values()[i];
    // Earlier numbers are already in `out` at this point, so callers must not use it after a false
    // result.
    if (!item.is_number()) return false;
    out[i] = item.as_float();
  }
  return true;
}

int clamp_to_int(double d) {
  // Clamping does not remove NaN, and casting it to int is undefined, so it becomes 0. Both int
  // limits are exact as doubles, which makes the clamped cast valid.
  if (std::isnan(d)) return 0;
  return static_cast<int>(std::clamp(d, double(INT32_MIN), double(INT32_MAX)));
}
}  // namespace

Vector2 Variant::as_vector2(Vector2 fallback) const {
  if (auto* v = get_if<Vector2>()) return *v;
  if (auto* v = get_if<Vector2i>()) return Vector2(*v);
  double n[2];
  // An array such as [3, 4.5] reads as (3, 4.5), with each number narrowed to float.
  if (read_numbers(*this, 2, n)) return {float(n[0]), float(n[1])};
  return fallback;
}

Vector2i Variant::as_vector2i(Vector2i fallback) const {
  if (auto* v = get_if<Vector2i>()) return *v;
  // Fractions are cut toward zero, not rounded: (2.9, -2.9) gives (2, -2).
  if (auto* v = get_if<Vector2>()) return {clamp_to_int(v->x), clamp_to_int(v->y)};
  double n[2];
  if (read_numbers(*this, 2, n)) return {clamp_to_int(n[0]), clamp_to_int(n[1])};
  return fallback;
}

Rect2 Variant::as_rect2(const Rect2& fallback) const {
  if (auto* r = get_if<Rect2>()) return *r;
  double n[4];
  if (read_numbers(*this, 4, n)) return {float(n[0]), float(n[1]), float(n[2]), float(n[3])};
  return fallback;
}

Color Variant::as_color(const Color& fallback) const {
  if (auto* c = get_if<Color>()) return *c;
  // Text that cannot be read as a colour gives the fallback, and so does an array of numbers,
  // unlike for vectors and rectangles.
  if (auto* s = get_if<std::string>()) return Color::from_html(*s).value_or(fallback);
  return fallback;
}

Array Variant::as_array() const {
  // The result shares its data with this value, so changes made through it show up here. For other
  // types a new array is returned, and changes to it stay with the caller.
  if (auto* a = get_if<Array>()) return *a;
  return Array();
}

Dictionary Variant::as_dictionary() const {
  // Shared in the same way as the result of as_array.
  if (auto* d = get_if<Dictionary>()) return *d;
  return Dictionary();
}

Ref<RefCounted> Variant::as_object() const {
  if (auto* o = get_if<Ref<RefCounted>>()) return *o;
  return nullptr;
}

bool Variant::operator==(const Variant& other) const {
  return equal(*this, other, 0);
}
size_t Variant::hash() const {
  return hash_of(*this, 0);
}

std::string Variant::to_string() const {
  std::string out;
  // A string at the top level is written without quotes or escapes; the same string inside a
  // container gets both.
  append_text(out, *this, false, 0);
  return out;
}

std::ostream& operator<<(std::ostream& out, const Variant& value) {
  return out << value.to_string();
}

}  // namespace engine
