#pragma once
// Dynamic values: Variant, and the Array and Dictionary it can hold.
//
// Array and Dictionary are handles: copying one shares its content, as the scripting side expects
// of its arrays and dictionaries (a dictionary stored in two places is one dictionary). Use
// duplicate() for an independent copy. Numbers compare by value across kinds (1 == 1.0), so they
// also hash alike and are the same dictionary key. Reading a value of the wrong kind gives the
// caller's default; nothing here throws or crashes on bad data.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

class Variant;

namespace detail {
struct ArrayData;
struct DictionaryData;
}  // namespace detail

// Ordered list of values, shared by reference.
class Array {
 public:
  using iterator = std::vector<Variant>::iterator;
  using const_iterator = std::vector<Variant>::const_iterator;

  Array();
  // Note: `Array b{a}` makes an array holding a; copy with `Array b = a` or `Array b(a)`.
  Array(std::initializer_list<Variant> values);

  size_t size() const;
  bool empty() const;
  // Out-of-range access logs an error and gives a null value instead of crashing.
  Variant& operator[](size_t index);
  const Variant& operator[](size_t index) const;
  Variant get(size_t index, const Variant& fallback) const;
  Variant& front();
  Variant& back();
  const Variant& front() const;
  const Variant& back() const;

  void push_back(Variant value);
  void append_array(const Array& other);
  void pop_back();
  // Index may equal size() (appends); beyond that it logs and does nothing.
  void insert(size_t index, Variant value);
  void remove_at(size_t index);
  // Removes the first element equal to value; false when there was none.
  bool erase(const Variant& value);
  void resize(size_t size);  // new elements are null
  void reserve(size_t size);
  void clear();

  bool has(const Variant& value) const;
  // Index of the first element equal to value at or after from, or -1.
  int64_t find(const Variant& value, size_t from = 0) const;
  int64_t count(const Variant& value) const;

  // deep: nested arrays and dictionaries are copied too (objects stay shared).
  Array duplicate(bool deep = false) const;
  // Same content storage (not just equal content).
  bool is_same(const Array& other) const { return _data == other._data; }

  iterator begin();
  iterator end();
  const_iterator begin() const;
  const_iterator end() const;
  const std::vector<Variant>& values() const;

  // Element-wise equality.
  bool operator==(const Array& other) const;
  bool operator!=(const Array& other) const { return !(*this == other); }
  size_t hash() const;

 private:
  friend class Variant;
  std::shared_ptr<detail::ArrayData> _data;
};

// Key-value map in insertion order, shared by reference. Keys are Variants (mostly strings).
// Inserting while iterating invalidates the iterators; assigning to an existing key does not.
class Dictionary {
 public:
  using Entry = std::pair<Variant, Variant>;
  using const_iterator = std::vector<Entry>::const_iterator;

  Dictionary();
  Dictionary(std::initializer_list<Entry> entries);

  size_t size() const;
  bool empty() const;
  // Inserts a null value when the key is missing.
  Variant& operator[](const Variant& key);
  Variant get(const Variant& key, const Variant& fallback) const;
  Variant get(const Variant& key) const;  // null when missing
  // Pointer to the value, or nullptr; no copy, no insertion.
  const Variant* find(const Variant& key) const;
  Variant* find(const Variant& key);
  bool has(const Variant& key) const;
  void set(const Variant& key, Variant value);
  bool erase(const Variant& key);
  void clear();

  Array keys() const;
  Array values() const;
  // Entry by position in insertion order (no bounds check beyond a logged error).
  const Variant& key_at(size_t index) const;
  Variant& value_at(size_t index);
  const Variant& value_at(size_t index) const;

  // Adds the other's entries; existing keys keep their value unless overwrite.
  void merge(const Dictionary& other, bool overwrite = false);
  Dictionary duplicate(bool deep = false) const;
  bool is_same(const Dictionary& other) const { return _data == other._data; }

  // Iterates (key, value) pairs in insertion order: `for (const auto& [key, value] : dict)`.
  const_iterator begin() const;
  const_iterator end() const;

  // Same keys with equal values, in any order.
  bool operator==(const Dictionary& other) const;
  bool operator!=(const Dictionary& other) const { return !(*this == other); }
  size_t hash() const;

 private:
  friend class Variant;
  std::shared_ptr<detail::DictionaryData> _data;
};

class Variant {
 public:
  // Order matches the storage alternatives below.
  enum class Type : uint8_t {
    kNull,
    kBool,
    kInt,
    kFloat,
    kString,
    kVector2,
    kVector2i,
    kRect2,
    kColor,
    kArray,
    kDictionary,
    kObject,
  };

  Variant() = default;
  Variant(std::nullptr_t) {}  // NOLINT
  // Templates keep pointers and other scalars from silently turning into bool.
  template <typename T, std::enable_if_t<std::is_same_v<T, bool>, int> = 0>
  Variant(T value) : _v(std::in_place_type<bool>, value) {}  // NOLINT
  template <typename T,
            std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool> &&
                                 !std::is_same_v<T, char> && !std::is_same_v<T, char8_t>,
                             int> = 0>
  Variant(T value) {  // NOLINT
    // Unsigned values beyond int64 become floats (as JSON reading does) rather than wrap.
    if constexpr (std::is_unsigned_v<T> && sizeof(T) >= sizeof(int64_t)) {
      if (value > static_cast<T>(INT64_MAX)) {
        _v = static_cast<double>(value);
        return;
      }
    }
    _v = static_cast<int64_t>(value);
  }
  template <typename T, std::enable_if_t<std::is_enum_v<T>, int> = 0>
  Variant(T value) : _v(static_cast<int64_t>(value)) {}  // NOLINT
  template <typename T, std::enable_if_t<std::is_floating_point_v<T>, int> = 0>
  Variant(T value) : _v(static_cast<double>(value)) {}              // NOLINT
  Variant(const char* text) : _v(std::string(text ? text : "")) {}  // NOLINT
  Variant(char* text) : Variant(static_cast<const char*>(text)) {}  // NOLINT
  Variant(std::string text) : _v(std::move(text)) {}                // NOLINT
  Variant(std::string_view text) : _v(std::string(text)) {}         // NOLINT
  Variant(Vector2 v) : _v(v) {}                                     // NOLINT
  Variant(Vector2i v) : _v(v) {}                                    // NOLINT
  Variant(const Rect2& v) : _v(v) {}                                // NOLINT
  Variant(const Color& v) : _v(v) {}                                // NOLINT
  Variant(Array v) : _v(std::move(v)) {}                            // NOLINT
  Variant(Dictionary v) : _v(std::move(v)) {}                       // NOLINT
  // Any shared object deriving from RefCounted; a null reference is a null Variant.
  template <typename T, std::enable_if_t<std::is_base_of_v<RefCounted, T>, int> = 0>
  Variant(Ref<T> object)  // NOLINT
      : _v(std::in_place_type<std::monostate>) {
    if (object) _v = Ref<RefCounted>(std::move(object));
  }
  // Raw pointers would otherwise become bool, and a char would become a number.
  template <typename T>
  Variant(T*) = delete;
  Variant(char) = delete;
  Variant(char8_t) = delete;

  Type type() const { return static_cast<Type>(_v.index()); }
  static const char* type_name(Type type);
  const char* type_name() const { return type_name(type()); }

  bool is_null() const { return type() == Type::kNull; }
  bool is_bool() const { return type() == Type::kBool; }
  bool is_int() const { return type() == Type::kInt; }
  bool is_float() const { return type() == Type::kFloat; }
  bool is_number() const { return is_int() || is_float(); }
  bool is_string() const { return type() == Type::kString; }
  bool is_vector2() const { return type() == Type::kVector2; }
  bool is_vector2i() const { return type() == Type::kVector2i; }
  bool is_rect2() const { return type() == Type::kRect2; }
  bool is_color() const { return type() == Type::kColor; }
  bool is_array() const { return type() == Type::kArray; }
  bool is_dictionary() const { return type() == Type::kDictionary; }
  bool is_object() const { return type() == Type::kObject; }

  // Tolerant readers: a number reads as either number kind (a float truncates toward zero and
  // clamps to the int64 range; NaN gives the default). A bool is not a number, but a number reads
  // as a bool (non-zero is true). Any other kind gives the default.
  bool as_bool(bool fallback = false) const;
  int64_t as_int(int64_t fallback = 0) const;
  double as_float(double fallback = 0.0) const;
  std::string as_string(const std::string& fallback = {}) const;
  // Reference to the stored text, or to an empty string for other kinds.
  const std::string& as_string_ref() const;
  Vector2 as_vector2(Vector2 fallback = {}) const;     // also from Vector2i
  Vector2i as_vector2i(Vector2i fallback = {}) const;  // also from Vector2 (truncated)
  Rect2 as_rect2(const Rect2& fallback = {}) const;
  Color as_color(const Color& fallback = {}) const;  // also from "#rrggbb[aa]" text
  // The shared array or dictionary, or a fresh empty one (not stored) for other kinds.
  Array as_array() const;
  Dictionary as_dictionary() const;
  Ref<RefCounted> as_object() const;
  template <typename T>
  Ref<T> as_object() const {
    if (auto* o = std::get_if<Ref<RefCounted>>(&_v)) return std::dynamic_pointer_cast<T>(*o);
    return nullptr;
  }

  // Exact access: a pointer to the stored value when it is of type T, else nullptr.
  // T is one of bool, int64_t, double, std::string, Vector2, Vector2i, Rect2, Color, Array,
  // Dictionary, Ref<RefCounted>.
  template <typename T>
  T* get_if() {
    return std::get_if<T>(&_v);
  }
  template <typename T>
  const T* get_if() const {
    return std::get_if<T>(&_v);
  }

  // Deep equality; numbers by value (1 == 1.0), objects by identity, other kinds never equal.
  bool operator==(const Variant& other) const;
  bool operator!=(const Variant& other) const { return !(*this == other); }
  // Consistent with ==, so a Variant can key hash maps.
  size_t hash() const;

  // Readable text for logs: strings bare at top level and quoted inside containers.
  std::string to_string() const;

 private:
  std::variant<std::monostate, bool, int64_t, double, std::string, Vector2, Vector2i, Rect2, Color,
               Array, Dictionary, Ref<RefCounted>>
      _v;
};

namespace detail {
struct ArrayData {
  std::vector<Variant> items;
};
struct DictionaryData {
  std::vector<Dictionary::Entry> entries;
  // Open-addressing index of entry positions (-1 empty); built only once the map grows past a
  // few entries, since a linear scan is faster for the small dictionaries that dominate.
  std::vector<int32_t> slots;
};
}  // namespace detail

inline size_t Array::size() const {
  return _data->items.size();
}
inline bool Array::empty() const {
  return _data->items.empty();
}
inline Array::iterator Array::begin() {
  return _data->items.begin();
}
inline Array::iterator Array::end() {
  return _data->items.end();
}
inline Array::const_iterator Array::begin() const {
  return _data->items.begin();
}
inline Array::const_iterator Array::end() const {
  return _data->items.end();
}
inline const std::vector<Variant>& Array::values() const {
  return _data->items;
}
inline void Array::push_back(Variant value) {
  _data->items.push_back(std::move(value));
}

inline size_t Dictionary::size() const {
  return _data->entries.size();
}
inline bool Dictionary::empty() const {
  return _data->entries.empty();
}
inline Dictionary::const_iterator Dictionary::begin() const {
  return _data->entries.begin();
}
inline Dictionary::const_iterator Dictionary::end() const {
  return _data->entries.end();
}
inline bool Dictionary::has(const Variant& key) const {
  return find(key) != nullptr;
}

// Prints to_string() (test failure messages).
std::ostream& operator<<(std::ostream& out, const Variant& value);

}  // namespace engine

template <>
struct std::hash<engine::Variant> {
  size_t operator()(const engine::Variant& v) const { return v.hash(); }
};
template <>
struct std::hash<engine::Array> {
  size_t operator()(const engine::Array& v) const { return v.hash(); }
};
template <>
struct std::hash<engine::Dictionary> {
  size_t operator()(const engine::Dictionary& v) const { return v.hash(); }
};
