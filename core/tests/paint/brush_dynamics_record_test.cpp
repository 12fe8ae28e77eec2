/*
 * Checks how BrushDynamics is turned into a JSON tree and read back, mostly by parsing short texts
 * and comparing the record or the exact error message. Missing keys take defaults, while a present
 * value of the wrong type or range fails the read as a whole. The record can be read from an
 * object by key or from an array by position, so the order of its fields is part of the format.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "base/json/json_tree.h"
#include "paint/brush_dynamics_record.h"

namespace orvane {
namespace {

// Takes well-formed JSON only: value() is called without a check, so a typo in a test's text is
// not reported as a read error.
JsonValue tree_of(std::string_view text) { return parse_json<JsonValue>(text).value(); }

// If the record reads after all, the failure is noted and an empty string returned, so error() is
// not called on a good result and the remaining cases still run.
std::string read_error(std::string_view text) {
    auto r = deserialize_brush_dynamics(tree_of(text));
    EXPECT_FALSE(r.ok()) << text;
    return r.ok() ? std::string() : r.error().text();
}

TEST(BrushDynamicsRecord, DefaultsOfAFreshStartAndOfMissingKeys) {
    for (std::string_view text : {"{}", "[]", R"({"unknown":{"nested":[1,{}]}})"}) {
        auto d = deserialize_brush_dynamics(tree_of(text));
        ASSERT_TRUE(d.ok()) << text;
        EXPECT_EQ(to_json_tree_text(*d), to_json_tree_text(BrushDynamics{})) << text;
    }
    // The loop above compares against BrushDynamics{} itself, so a changed default would pass it.
    // These literals pin the values.
    const BrushDynamics d;
    EXPECT_EQ(d.roundness, 1.f);
    EXPECT_EQ(d.min_roundness, 0.25f);
    EXPECT_EQ(d.count, 1u);
    EXPECT_EQ(d.dual_size, 25.f);
    EXPECT_EQ(d.dual_count, 1u);
    EXPECT_EQ(d.texture_scale, 1.f);
    EXPECT_EQ(d.texture_depth, 1.f);
    EXPECT_EQ(d.texture_index, -1);
    EXPECT_EQ(d.dual_tip_index, -1);
    EXPECT_EQ(d.background, (std::array<float, 3>{1.f, 1.f, 1.f}));
    EXPECT_EQ(d.fade_steps, 25u);
    EXPECT_TRUE(d.per_tip);

    auto shape = deserialize_brush_dynamics(tree_of(R"({"shape":true,"scatter":3})"));
    ASSERT_TRUE(shape.ok());
    EXPECT_TRUE(shape->shape);
    EXPECT_EQ(shape->scatter, 3.f);
    EXPECT_EQ(shape->roundness, 1.f);
}

TEST(BrushDynamicsRecord, WrittenSortedAndWidened) {
    BrushDynamics d;
    // A float is written as the double it widens to, hence 0.10000000149011612. Narrowing that
    // gives exactly 0.1f again, which the comparison at the end relies on.
    d.angle = 0.1f;
    d.size_control = DynamicsControl::PenPressure;
    d.texture_index = -1;
    const std::string text = json_tree_text(serialize_brush_dynamics(d), JsonStyle::Compact);
    EXPECT_EQ(text.find(R"({"angle":0.10000000149011612,"angle_control":0,"angle_jitter":0.0,)"
                        R"("background":[1.0,1.0,1.0],"both_axes":false,)"),
              0u)
        << text;
    EXPECT_NE(text.find(R"("flip_x":false,"flip_x_jitter":false,"flip_y":false,"flip_y_jitter":false,)"),
              std::string::npos);
    EXPECT_NE(text.find(R"("scatter":0.0,"scatter_control":0,"scattering":false,)"), std::string::npos);
    EXPECT_NE(text.find(R"("size_control":2,)"), std::string::npos);
    EXPECT_NE(text.find(R"("texture_index":-1,)"), std::string::npos);
    EXPECT_NE(text.find(R"("transfer":false,"wet_edges":false})"), std::string::npos);
    EXPECT_EQ(serialize_brush_dynamics(d).as_object().size(), 52u);
    auto back = deserialize_brush_dynamics(tree_of(text));
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(back->angle, 0.1f);
    EXPECT_EQ(back->size_control, DynamicsControl::PenPressure);
}

TEST(BrushDynamicsRecord, ArrayFormInFieldOrder) {
    auto d = deserialize_brush_dynamics(tree_of("[45, 0.5, true]"));
    ASSERT_TRUE(d.ok());
    EXPECT_EQ(d->angle, 45.f);
    EXPECT_EQ(d->roundness, 0.5f);
    EXPECT_TRUE(d->flip_x);
    EXPECT_EQ(d->fade_steps, 25u);
    // 52 values in field order read; one more fails.
    auto fields = to_json_text(BrushDynamics{}, JsonStyle::Compact).value();
    auto object = parse_json<JsonValue>(fields).value();
    JsonValue::Array values;
    // This walk must yield field order. In sorted order the third value would be angle_jitter,
    // landing in the place of flip_x.
    for (auto& [k, v] : object.as_object()) values.push_back(v);
    ASSERT_EQ(values.size(), 52u);
    EXPECT_TRUE(deserialize_brush_dynamics(JsonValue::array(values)).ok());
    values.push_back(JsonValue());
    EXPECT_FALSE(deserialize_brush_dynamics(JsonValue::array(values)).ok());
}

TEST(BrushDynamicsRecord, WrongValuesFailTheWholeRecord) {
    EXPECT_EQ(read_error(R"({"size_control":2.5})"), "invalid type: floating point `2.5`, expected u8");
    EXPECT_EQ(read_error(R"({"angle_control":-1})"), "invalid value: integer `-1`, expected u8");
    // 2147483648 is one past the largest i32, 2147483647.
    EXPECT_EQ(read_error(R"({"texture_index":2147483648})"), "invalid value: integer `2147483648`, expected i32");
    EXPECT_EQ(read_error(R"({"background":[1,1]})"), "invalid length 2, expected an array of length 3");
    // An explicit null is an error, unlike a missing key.
    EXPECT_EQ(read_error(R"({"angle":null})"), "invalid type: null, expected f32");
    EXPECT_EQ(read_error(R"({"angle":"x"})"), "invalid type: string \"x\", expected f32");
    EXPECT_EQ(read_error("true"), "invalid type: boolean `true`, expected struct BrushDynamics");
}

// The null case above would fail to read, so a non-finite number must not be saved as null.
// Roundness comes back as 1, and scatter shows that finite fields keep their values.
TEST(BrushDynamicsRecord, NonFiniteNumbersAreSavedAsTheirDefaults) {
    BrushDynamics d;
    d.roundness = std::numeric_limits<float>::quiet_NaN();
    d.background[1] = std::numeric_limits<float>::infinity();
    d.scatter = 2.f;
    auto back = deserialize_brush_dynamics(serialize_brush_dynamics(d));
    ASSERT_TRUE(back.ok()) << back.error().text();
    EXPECT_EQ(back->roundness, 1.f);
    EXPECT_EQ(back->background, (std::array<float, 3>{1.f, 1.f, 1.f}));
    EXPECT_EQ(back->scatter, 2.f);
}

}  // namespace
}  // namespace orvane
