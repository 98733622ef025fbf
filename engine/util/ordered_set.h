#pragma once
// A hash set that iterates in insertion order.
//
// Elements live in a list indexed by a hash map, so add, has and erase are O(1) on average and
// iteration visits elements in the order they were first added. Erasing an element other than the
// one an iteration is on, or adding one, leaves the iteration valid; erase(iterator) returns the
// next position for erasing while iterating.
#include <cstddef>
#include <functional>
#include <list>
#include <unordered_map>
#include <vector>

namespace engine {

template <typename T, typename Hash = std::hash<T>, typename Equal = std::equal_to<T>>
class OrderedSet {
 public:
  using const_iterator = typename std::list<T>::const_iterator;
  using iterator = const_iterator;  // elements are keys: never modified in place

  OrderedSet() = default;
  OrderedSet(std::initializer_list<T> values) {
    for (const auto& v : values) add(v);
  }
  OrderedSet(const OrderedSet& other) { *this = other; }
  OrderedSet& operator=(const OrderedSet& other) {
    if (this == &other) return *this;
    clear();
    for (const auto& v : other) add(v);
    return *this;
  }
  OrderedSet(OrderedSet&&) noexcept = default;
  OrderedSet& operator=(OrderedSet&&) noexcept = default;

  // True when the value was not there yet; an existing value keeps its place.
  bool add(const T& value) {
    if (_index.find(value) != _index.end()) return false;
    _items.push_back(value);
    _index.emplace(value, std::prev(_items.end()));
    return true;
  }
  bool has(const T& value) const { return _index.find(value) != _index.end(); }
  bool erase(const T& value) {
    auto it = _index.find(value);
    if (it == _index.end()) return false;
    _items.erase(it->second);
    _index.erase(it);
    return true;
  }
  const_iterator erase(const_iterator pos) {
    _index.erase(*pos);
    return _items.erase(pos);
  }
  void clear() {
    _index.clear();
    _items.clear();
  }

  size_t size() const { return _items.size(); }
  bool empty() const { return _items.empty(); }
  const T& front() const { return _items.front(); }
  const T& back() const { return _items.back(); }
  const_iterator begin() const { return _items.begin(); }
  const_iterator end() const { return _items.end(); }
  std::vector<T> to_vector() const { return {_items.begin(), _items.end()}; }

  // Same elements, in any order.
  bool operator==(const OrderedSet& other) const {
    if (size() != other.size()) return false;
    for (const auto& v : _items)
      if (!other.has(v)) return false;
    return true;
  }

 private:
  std::list<T> _items;
  std::unordered_map<T, const_iterator, Hash, Equal> _index;
};

}  // namespace engine
