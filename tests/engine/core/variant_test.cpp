/*
 * Pins down how Variant, Array and Dictionary behave as values: which kind a C++ value becomes,
 * what the readers return for a wrong kind, and how equality, hashing and text output treat nested
 * content. Most Variant tests walk a table of cases and name the failing row through its text
 * form. Array and Dictionary copies share one content until duplicate() separates them, and the
 * container tests build on that. Dictionary order and lookup are also compared with a plain vector
 * model over thousands of edits.
 */
#include "engine/core/variant.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <unordered_map>

#include "engine/core/log.h"

namespace engine {
namespace {

// A counted object with some state, for checking that a Variant hands back the same instance.
// OtherThing is an unrelated type that a typed read must reject.
struct Snapshot : RefCounted {
  int moves = 0;
};
struct OtherThing : RefCounted {};
enum class Level { kLow = 1, kHigh = 7 };

// Pointers and chars must not silently become bool or a number.
static_assert(!std::is_constructible_v<Variant, int*>);
// Objects go in through Ref, as the last assertion shows, so a raw pointer must not compile.
static_assert(!std::is_constructible_v<Variant, Object*>);
static_assert(!std::is_constructible_v<Variant, char>);
static_assert(std::is_constructible_v<Variant, const char*>);
static_assert(std::is_constructible_v<Variant, Ref<Snapshot>>);

// The kind follows the C++ type, with two exceptions that depend on the value: an unsigned number
// too big for int64 becomes a float, and an empty Ref becomes null.
TEST(VariantTest, ConstructorsPickTheExpectedKind) {
  using T = Variant::Type;
  struct Case {
    Variant value;
    T type;
  } cases[] = {
      {Variant(), T::kNull},
      {nullptr, T::kNull},
      {true, T::kBool},
      {0, T::kInt},
      {-5L, T::kInt},
      {7u, T::kInt},
      {size_t(4294967295u), T::kInt},
      {uint64_t(INT64_MAX), T::kInt},
      {std::numeric_limits<uint64_t>::max(), T::kFloat},  // beyond int64: no wrap to -1
      {Level::kHigh, T::kInt},
      {1.5f, T::kFloat},
      {2.0, T::kFloat},
      {"text", T::kString},
      {std::string("text"), T::kString},
      {std::string_view("text"), T::kString},
      {Vector2(1, 2), T::kVector2},
      {Vector2i(1, 2), T::kVector2i},
      {Rect2(1, 2, 3, 4), T::kRect2},
      {Color(1, 0, 0), T::kColor},
      {Array{1, 2}, T::kArray},
      {Dictionary{{"a", 1}}, T::kDictionary},
      {make_ref<Snapshot>(), T::kObject},
      {Ref<Snapshot>(), T::kNull},
  };
  for (const auto& c : cases) EXPECT_EQ(c.value.type(), c.type) << c.value.to_string();
  EXPECT_EQ(Variant(Level::kHigh).as_int(), 7);
  // The largest uint64 has no exact double. Both the stored value and the literal round to 2^64,
  // so they compare equal.
  EXPECT_DOUBLE_EQ(Variant(std::numeric_limits<uint64_t>::max()).as_float(),
                   18446744073709551615.0);
}

// The readers are given -1, false and "?" as defaults, so a row holding one of these mostly means
// that no conversion took place. Text is not parsed: "12" has no number value.
TEST(VariantTest, TolerantReadersConvertNumbersAndDefaultOtherwise) {
  const double nan = std::nan("");
  struct Case {
    Variant value;
    int64_t as_int;
    double as_float;
    bool as_bool;
    std::string as_string;
  } cases[] = {
      {42, 42, 42.0, true, "?"},
      {-2.7, -2, -2.7, true, "?"},  // truncates toward zero
      {2.7, 2, 2.7, true, "?"},
      {1e300, INT64_MAX, 1e300, true, "?"},  // clamps instead of undefined behaviour
      {-1e300, INT64_MIN, -1e300, true, "?"},
      {nan, -1, nan, true, "?"},  // NaN has no integer value
      {0, 0, 0.0, false, "?"},
      {true, -1, -1.0, true, "?"},  // a bool is not a number
      {"12", -1, -1.0, false, "12"},
      {Variant(), -1, -1.0, false, "?"},
      {Array{1}, -1, -1.0, false, "?"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value.to_string());
    EXPECT_EQ(c.value.as_int(-1), c.as_int);
    // NaN is unequal to itself, so it needs its own check.
    if (std::isnan(c.as_float)) {
      EXPECT_TRUE(std::isnan(c.value.as_float(-1)));
    } else {
      EXPECT_DOUBLE_EQ(c.value.as_float(-1), c.as_float);
    }
    EXPECT_EQ(c.value.as_bool(false), c.as_bool);
    EXPECT_EQ(c.value.as_string("?"), c.as_string);
  }
}

TEST(VariantTest, StructuredReadersAcceptTheirJsonForms) {
  EXPECT_EQ(Variant(Array{1, 2.5}).as_vector2(), Vector2(1, 2.5f));
  EXPECT_EQ(Variant(Vector2i(3, 4)).as_vector2(), Vector2(3, 4));
  // Each component is cut toward zero, so -3.9 becomes -3 and not -4.
  EXPECT_EQ(Variant(Vector2(3.9f, -3.9f)).as_vector2i(), Vector2i(3, -3));
  EXPECT_EQ(Variant(Array{1, 2, 3, 4}).as_rect2(), Rect2(1, 2, 3, 4));
  // The last two hex digits are alpha: 80 in hex is 128.
  EXPECT_EQ(Variant("#ff000080").as_color(), Color::from_rgba8(255, 0, 0, 128));
  // Wrong shapes give the default.
  EXPECT_EQ(Variant(Array{1, "x"}).as_vector2(Vector2(9, 9)), Vector2(9, 9));
  // The element count must match exactly; three numbers are not read as a vector with one left
  // over.
  EXPECT_EQ(Variant(Array{1, 2, 3}).as_vector2(Vector2(9, 9)), Vector2(9, 9));
  EXPECT_EQ(Variant("not a colour").as_color(colors::kBlack), colors::kBlack);
  // With no default to pass, a wrong kind reads as the empty string.
  EXPECT_EQ(Variant(5).as_string_ref(), "");
  // A wrong kind gives a fresh container, not connected to anything.
  Variant number = 5;
  number.as_dictionary()["x"] = 1;
  EXPECT_TRUE(number.is_int());
}

TEST(VariantTest, ExactAccessAndObjects) {
  Variant v = 3;
  // The literal 3 is stored as int64_t, and get_if asks for exactly the stored type. It does not
  // convert, so asking for double gives null.
  ASSERT_NE(v.get_if<int64_t>(), nullptr);
  *v.get_if<int64_t>() = 4;
  // The pointer leads into the variant itself, so the write through it is visible here.
  EXPECT_EQ(v.as_int(), 4);
  EXPECT_EQ(v.get_if<double>(), nullptr);
  EXPECT_EQ(v.get_if<std::string>(), nullptr);

  auto snap = make_ref<Snapshot>();
  snap->moves = 12;
  Variant held = snap;
  ASSERT_NE(held.as_object<Snapshot>(), nullptr);
  EXPECT_EQ(held.as_object<Snapshot>()->moves, 12);
  // The object's real type is checked, so an unrelated class gives null instead of a wrong cast.
  EXPECT_EQ(held.as_object<OtherThing>(), nullptr);
  EXPECT_EQ(Variant("x").as_object<Snapshot>(), nullptr);
  EXPECT_EQ(held, Variant(snap));                  // same object
  EXPECT_NE(held, Variant(make_ref<Snapshot>()));  // equal content is not identity
}

// Ints and floats compare by exact mathematical value. Converting 2^53 + 1 to double would round
// it to 2^53 and make the two look equal, so a comparison through double is not enough. Bools and
// text stay apart from numbers.
TEST(VariantTest, EqualityAndHashAgree) {
  struct Case {
    Variant a, b;
    bool equal;
  } cases[] = {
      {1, 1.0, true},
      {-0.0, 0, true},
      {0.5, 0, false},
      {int64_t(9007199254740993), 9007199254740992.0, false},  // 2^53 + 1 is not 2^53
      {INT64_MAX, 9223372036854775808.0, false},               // 2^63 is beyond int64
      {true, 1, false},
      {Variant(), false, false},
      {"1", 1, false},
      {Vector2(0, -0.0f), Vector2(0, 0), true},
      {Vector2(1, 2), Vector2i(1, 2), false},
      {Color(1, 0, 0), Color(1, 0, 0, 1), true},
      {Array{1, "a"}, Array{1.0, "a"}, true},
      {Array{1, 2}, Array{2, 1}, false},
      {Dictionary{{"a", 1}, {"b", 2}}, Dictionary{{"b", 2}, {"a", 1}}, true},
      {Dictionary{{"a", 1}}, Dictionary{{"a", 2}}, false},
      {Dictionary{{"a", Array{Dictionary{{"x", 1}}}}},
       Dictionary{{"a", Array{Dictionary{{"x", 1.0}}}}}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.a.to_string() + " vs " + c.b.to_string());
    EXPECT_EQ(c.a == c.b, c.equal);
    EXPECT_EQ(c.b == c.a, c.equal);
    // Only equal pairs need equal hashes; unequal values may collide.
    if (c.equal) {
      EXPECT_EQ(c.a.hash(), c.b.hash());
    }
  }
  Variant nan = std::nan("");
  EXPECT_NE(nan, nan);

  std::unordered_map<Variant, int> map;
  map[1] = 10;
  map["1"] = 20;
  map[Vector2i(2, 3)] = 30;
  // Finds the entry stored under the int 1. A missed lookup would insert a new entry, so the size
  // check below also proves that these reads hit.
  EXPECT_EQ(map[1.0], 10);
  EXPECT_EQ(map[std::string("1")], 20);
  EXPECT_EQ(map[Vector2i(2, 3)], 30);
  EXPECT_EQ(map.size(), 3u);
}

TEST(VariantTest, ToStringForLogs) {
  struct Case {
    Variant value;
    const char* text;
  } cases[] = {
      {Variant(), "<null>"},
      {true, "true"},
      {-12, "-12"},
      {1.5, "1.5"},
      {"bare", "bare"},
      {Vector2(1, 2.5f), "(1, 2.5)"},
      {Vector2i(-1, 2), "(-1, 2)"},
      {Array{1, "a", Array{}}, "[1, \"a\", []]"},
      {Dictionary{{"k", "v"}, {2, Dictionary{}}}, "{ \"k\": \"v\", 2: {} }"},
  };
  // Text is bare at the top level but quoted inside a container, where "1" and 1 would otherwise
  // look alike.
  for (const auto& c : cases) EXPECT_EQ(c.value.to_string(), c.text);
}

TEST(ArrayTest, CopiesShareContentAndDuplicateSeparates) {
  Array a{1, Dictionary{{"x", 1}}};
  Array b = a;
  Variant held = a;
  // Pushed through b, yet a and the variant see it too: 2 + 1 = 3 elements.
  b.push_back(3);
  EXPECT_EQ(a.size(), 3u);
  EXPECT_EQ(held.as_array().size(), 3u);
  EXPECT_TRUE(held.as_array().is_same(a));

  // A plain duplicate copies only the outer list. The dictionary at index 1 is still the one in a,
  // while the deep copy gets its own.
  Array shallow = a.duplicate();
  Array deep = a.duplicate(true);
  shallow.push_back(4);
  EXPECT_EQ(a.size(), 3u);
  a[1].as_dictionary()["x"] = 2;
  EXPECT_EQ(shallow[1].as_dictionary()["x"], 2);  // nested values still shared
  EXPECT_EQ(deep[1].as_dictionary()["x"], 1);     // deep copy separated them
}

TEST(ArrayTest, EditingOperations) {
  Array a{1, 2, 3, 2};
  EXPECT_EQ(a.find(2), 1);
  // The second argument is the index to start from, so the 2 at index 1 is skipped and the one at
  // index 3 is found.
  EXPECT_EQ(a.find(2, 2), 3);
  EXPECT_EQ(a.find(9), -1);
  EXPECT_EQ(a.count(2), 2);
  EXPECT_TRUE(a.has(3.0));
  EXPECT_TRUE(a.erase(2));  // first occurrence only
  EXPECT_EQ(a, (Array{1, 3, 2}));
  EXPECT_FALSE(a.erase(9));
  a.insert(0, "first");
  // An index equal to the size is allowed and appends.
  a.insert(a.size(), "last");
  // The list is now first, 1, 3, 2, last, so this drops the 1.
  a.remove_at(1);
  EXPECT_EQ(a, (Array{"first", 3, 2, "last"}));
  a.resize(6);
  EXPECT_TRUE(a[5].is_null());
  // The source grows while it is being read, so the count has to be fixed beforehand: 6 becomes
  // 12.
  a.append_array(a);  // appending itself doubles it once
  EXPECT_EQ(a.size(), 12u);
  a.clear();
  EXPECT_TRUE(a.empty());
}

TEST(ArrayTest, OutOfRangeLogsInsteadOfCrashing) {
  // Collects the errors logged during the test so that they can be counted at the end.
  LogCapture log;
  Array a{1};
  a[5] = 7;  // writes into a throwaway value
  EXPECT_EQ(a.size(), 1u);
  // A const reference selects the read-only operator[].
  const Array& ca = a;
  EXPECT_TRUE(ca[5].is_null());
  EXPECT_TRUE(a[5].is_null());  // the throwaway does not keep the 7
  a.remove_at(3);
  a.insert(3, 1);
  a.pop_back();
  a.pop_back();
  // The array is empty by now, so index 0 is out of range and the default comes back.
  EXPECT_EQ(a.get(0, "none"), "none");
  EXPECT_EQ(log.errors().size(), 5u);
}

TEST(DictionaryTest, StoredInTwoPlacesIsOneDictionary) {
  Dictionary shared{{"coins", 1}};
  Dictionary root{{"left", shared}, {"right", shared}};
  // Both entries refer to the same content as shared, so an edit through one shows in the other.
  root["left"].as_dictionary()["coins"] = 5;
  EXPECT_EQ(root["right"].as_dictionary()["coins"], 5);

  Dictionary deep = root.duplicate(true);
  // Neither the original nor the copy's other branch may see this 9.
  deep["left"].as_dictionary()["coins"] = 9;
  EXPECT_EQ(shared["coins"], 5);
  // A deep copy is a plain tree: the two branches no longer share either.
  EXPECT_EQ(deep["right"].as_dictionary()["coins"], 5);

  Dictionary shallow = root.duplicate();
  shallow["new"] = 1;
  EXPECT_FALSE(root.has("new"));
  EXPECT_TRUE(shallow["left"].as_dictionary().is_same(shared));
}

TEST(DictionaryTest, KeepsInsertionOrderThroughEdits) {
  Dictionary d;
  d["b"] = 1;
  d["a"] = 2;
  d["c"] = 3;
  d["a"] = 20;  // assignment keeps the place
  EXPECT_TRUE(d.erase("b"));
  EXPECT_FALSE(d.erase("b"));
  d["b"] = 4;  // re-added: goes to the end
  // "b" lost its first place when it was erased, and adding it again put it behind "c".
  EXPECT_EQ(d.keys(), (Array{"a", "c", "b"}));
  EXPECT_EQ(d.values(), (Array{20, 3, 4}));
  std::string order;
  for (const auto& [key, value] : d) order += key.as_string() + value.to_string();
  EXPECT_EQ(order, "a20c3b4");
  EXPECT_EQ(d.key_at(1), "c");
  // Gives a reference by position, so this changes the value of "c" without moving it.
  d.value_at(1) = 30;
  EXPECT_EQ(d["c"], 30);
}

TEST(DictionaryTest, LookupInsertAndMerge) {
  Dictionary d{{"a", 1}};
  EXPECT_EQ(d.get("missing", "fallback"), "fallback");
  EXPECT_TRUE(d.get("missing").is_null());
  EXPECT_FALSE(d.has("missing"));
  // Unlike operator[], has, get and find leave the dictionary as it was.
  EXPECT_EQ(d.find("missing"), nullptr);
  EXPECT_TRUE(d["missing"].is_null());  // operator[] inserts
  EXPECT_TRUE(d.has("missing"));
  d[1] = "int key";
  EXPECT_EQ(d[1.0], "int key");  // numbers are keys by value
  // The keys are "a", "missing" and 1; the read with 1.0 added none.
  EXPECT_EQ(d.size(), 3u);

  Dictionary other{{"a", 100}, {"z", 26}};
  Dictionary kept = d.duplicate();
  // Without the second argument, keys already present keep their values and only new ones are
  // added.
  kept.merge(other);
  EXPECT_EQ(kept["a"], 1);
  EXPECT_EQ(kept["z"], 26);
  Dictionary replaced = d.duplicate();
  replaced.merge(other, true);
  EXPECT_EQ(replaced["a"], 100);
  EXPECT_EQ(replaced.key_at(0), "a");  // overwriting keeps the place
  replaced.merge(replaced);            // merging itself changes nothing
  // Three keys from d plus "z".
  EXPECT_EQ(replaced.size(), 4u);
}

// Big dictionaries use a hash index; check it against a simple model through many edits.
TEST(DictionaryTest, IndexAgreesWithModelThroughRandomEdits) {
  // A fixed seed repeats the same edits on every run, so a failure can be reproduced.
  std::mt19937 rng(1234);
  // Mixed key kinds: even numbers as ints, odd ones as strings.
  auto key_of = [](int k) { return k % 2 ? Variant("k" + std::to_string(k)) : Variant(k); };
  Dictionary d;
  std::vector<std::pair<int, int>> model;  // insertion order
  for (int step = 0; step < 4000; ++step) {
    // Only 64 different keys, so the 4000 steps keep hitting present, erased and re-added ones.
    int key = static_cast<int>(rng() % 64);
    auto it = std::find_if(model.begin(), model.end(), [&](auto& e) { return e.first == key; });
    // About one step in three erases, and the rest write, so the dictionary stays well filled
    // while entries keep leaving its middle.
    if (rng() % 3 == 0) {
      EXPECT_EQ(d.erase(key_of(key)), it != model.end());
      if (it != model.end()) model.erase(it);
    } else {
      d[key_of(key)] = step;
      // The model follows the same order rule: an overwrite keeps the place, a new key goes to the
      // end.
      if (it != model.end())
        it->second = step;
      else
        model.emplace_back(key, step);
    }
    // Stops at the first difference. It also ensures that the positions read below exist in both.
    ASSERT_EQ(d.size(), model.size());
  }
  for (size_t i = 0; i < model.size(); ++i) {
    EXPECT_EQ(d.key_at(i), key_of(model[i].first));
    EXPECT_EQ(d.value_at(i), model[i].second);
    EXPECT_EQ(d.get(key_of(model[i].first), -1), model[i].second);
  }
  // Keys from 64 up were never written, so finding one would be a false match.
  for (int key = 64; key < 80; ++key) EXPECT_FALSE(d.has(key_of(key)));
}

TEST(ContainerTest, SelfContainingValuesDoNotHang) {
  LogCapture log;
  Array a{1};
  // The array now holds itself, so a plain recursive walk would never end.
  a.push_back(a);
  Dictionary d;
  d["self"] = d;
  EXPECT_EQ(Variant(a), Variant(a));
  (void)Variant(a).hash();
  (void)Variant(d).hash();
  // The inner reference is printed as a marker instead of being expanded again.
  EXPECT_NE(Variant(a).to_string().find("[...]"), std::string::npos);
  EXPECT_NE(Variant(d).to_string().find("{...}"), std::string::npos);
  Array copy = a.duplicate(true);
  EXPECT_FALSE(log.errors().empty());
  // Break the cycles so the test leaks nothing.
  a.clear();
  d.clear();
  copy.clear();
}

}  // namespace
}  // namespace engine
