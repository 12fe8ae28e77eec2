/*
 * Compares the sorted tree form of JSON records with the plain record writer, using two small
 * record types. Building a tree sorts the keys at each level, widens floats to double and replaces
 * numbers that are not finite; the tree can then be printed, or parsed back into a record. Most
 * cases compare exact text, so key order, digits and replacements are pinned together.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/json/json_record.h"
#include "base/json/json_tree.h"

namespace orvane {
namespace tree_test {

// z is declared before a, so declaration order and byte order differ and a missing sort would show
// in the text.
struct Inner {
    float z = 0.5f;
    float a = 0.f;
    friend bool operator==(const Inner&, const Inner&) = default;
};

struct Outer {
    float zeta = 2.f;
    std::array<float, 2> pair{1.f, 3.f};
    std::optional<Inner> inner;
    std::vector<Inner> list;
    std::map<std::string, float> params;
    uint8_t alpha = 7;
    std::string skipped = "x";
    friend bool operator==(const Outer&, const Outer&) = default;
};

}  // namespace tree_test

ORVANE_JSON_RECORD(tree_test::Inner, json::defaulted("z", &tree_test::Inner::z, 0.5f),
                   json::required("a", &tree_test::Inner::a));
// A field equal to its default is still written, as alpha is below; only skip_if_default() leaves
// one out, which is why "skipped" appears in no expected text.
ORVANE_JSON_RECORD(tree_test::Outer, json::defaulted("zeta", &tree_test::Outer::zeta, 2.f),
                   json::defaulted("pair", &tree_test::Outer::pair, std::array<float, 2>{1.f, 3.f}),
                   json::optional("inner", &tree_test::Outer::inner),
                   json::defaulted("list", &tree_test::Outer::list),
                   json::defaulted("params", &tree_test::Outer::params),
                   json::defaulted("alpha", &tree_test::Outer::alpha),
                   json::defaulted("skipped", &tree_test::Outer::skipped, std::string("x")).skip_if_default());

namespace {

using tree_test::Inner;
using tree_test::Outer;

TEST(JsonTree, KeysSortedByBytesAtEveryLevelAndFloatsWidened) {
    Outer o;
    o.zeta = 0.8f;
    o.inner = Inner{0.1f, 120.f};
    o.list = {Inner{0.75f, 1.f}};
    o.params = {{"b", 0.1f}, {"B", 1.f}};
    // 0.8f is not exactly 0.8, so its widened form needs the digits 0.800000011920929, while 0.75f
    // is exact and stays short. "B" (0x42) sorts before "b" (0x62).
    EXPECT_EQ(to_json_tree_text(o),
              R"({"alpha":7,"inner":{"a":120.0,"z":0.10000000149011612},"list":[{"a":1.0,"z":0.75}],)"
              R"("pair":[1.0,3.0],"params":{"B":1.0,"b":0.10000000149011612},"zeta":0.800000011920929})");
    // The record's own writer keeps field order and 32-bit digits.
    EXPECT_EQ(to_json_text(o, JsonStyle::Compact).value().substr(0, 11), R"({"zeta":0.8)");
}

TEST(JsonTree, ReadsBackToTheSameRecord) {
    Outer o;
    o.zeta = 0.1f;
    // The second value lies close to the lowest finite float; its widened digits must still narrow
    // to the same float.
    o.pair = {1e-7f, -3.4e38f};
    o.inner = Inner{0.3f, 1.f / 3.f};
    const JsonValue tree = to_json_tree(o);
    auto back = parse_json_value<Outer>(tree);
    ASSERT_TRUE(back.ok()) << back.error().text();
    EXPECT_EQ(*back, o);
    auto again = parse_json<Outer>(json_tree_text(tree, JsonStyle::Pretty));
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(*again, o);
}

TEST(JsonTree, SortIsStableAndByUnsignedBytes) {
    // The last key in byte order starts with 0xC3: unsigned that is 195, after "z" (122), but as a
    // signed char it would be negative and sort first. The two "z" entries carry 1 and 2 so that
    // swapping equal keys would show.
    JsonValue v = JsonValue::object({{"\xc3\xa9", JsonValue()},
                                     {"z", JsonValue::number(JsonNumber::from_u64(1))},
                                     {"a", JsonValue()},
                                     {"z", JsonValue::number(JsonNumber::from_u64(2))}});
    sort_json_keys(v);
    EXPECT_EQ(json_tree_text(v, JsonStyle::Compact), "{\"a\":null,\"z\":1,\"z\":2,\"\xc3\xa9\":null}");
}

// Inside a record a number that is not finite takes its field's default; outside, null.
TEST(JsonTree, NonFiniteNumbersTakeTheirDefaultsInsideRecords) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Outer o;
    o.zeta = nan;
    o.pair = {inf, 5.f};
    o.inner = Inner{-inf, nan};
    o.list = {Inner{nan, 2.f}};
    o.params = {{"keep", 1.f}, {"drop", nan}};
    EXPECT_EQ(to_json_text(o, JsonStyle::Compact, JsonUnwritable::Substitute).value(),
              R"({"zeta":null,"pair":[null,5.0],"inner":{"z":null,"a":null},"list":[{"z":null,"a":2.0}],)"
              R"("params":{"drop":null,"keep":1.0},"alpha":7})");
    // Replacement works element by element: pair keeps its 5 and only the first slot takes 1 from
    // the default. The map entry "drop" has no default, so it disappears.
    EXPECT_EQ(to_json_tree_text(o),
              R"({"alpha":7,"inner":{"a":0.0,"z":0.5},"list":[{"a":2.0,"z":0.5}],)"
              R"("pair":[1.0,5.0],"params":{"keep":1.0},"zeta":2.0})");
    EXPECT_EQ(to_json_tree_text(std::vector<float>{nan, 1.f}), "[null,1.0]");
    json_mend_non_finite(o);
    EXPECT_EQ(o.zeta, 2.f);
    EXPECT_EQ(o.pair, (std::array<float, 2>{1.f, 5.f}));
    EXPECT_EQ(o.params.size(), 1u);
}

}  // namespace
}  // namespace orvane
