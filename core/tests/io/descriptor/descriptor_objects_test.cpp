// Gradient, pattern and contour objects: what the writers put in, and contours read back.
#include <gtest/gtest.h>

#include "composite/contours.h"
#include "io/descriptor/descriptor_bytes.h"
#include "io/descriptor/descriptor_lookup.h"
#include "io/descriptor/descriptor_objects.h"
#include "io/descriptor/descriptor_reader.h"
#include "io/descriptor/descriptor_stops.h"

namespace orvane {
namespace {

using test::DescBytes;

// Writes one item with `fill` into a "null" descriptor and reads it back.
template <class F>
Descriptor written(F fill) {
    // A fresh writer for each call, so the descriptor holds just what `fill` adds between begin
    // and end. The bytes then go through the real reader, which means these tests cover the writer
    // and the reader together.
    DescriptorWriter w;
    w.begin_descriptor("null");
    fill(w);
    w.end_descriptor();
    ByteReader in(w.bytes());
    auto d = read_descriptor(in);
    EXPECT_TRUE(d.ok());
    // After a failed read the test carries on with an empty descriptor. The lookup that follows
    // then finds nothing, and a caller that ASSERTs on it stops there.
    return d.ok() ? *d : Descriptor{};
}

TEST(GradientObject, ItemsStopsAndRounding) {
    Gradient g;
    g.name = "Ramp";
    g.smoothness = 1.f;
    // The stops are deliberately not in position order, because the checks below index the written
    // list in this same order. The first has kind 0 and carries its own colour; the second has
    // kind 1 and takes the foreground colour.
    g.stops = {GradientStop{0.5f, 0.5f, 0, Rgb{1.f, 0.f, 0.f}}, GradientStop{0.0001f, 0.5f, 1, Rgb{}}};
    Descriptor d = written([&](DescriptorWriter& w) { write_gradient_object(w, "Grad", "Grdn", g); });
    const Descriptor* grad = descriptor_object_at(d.items, "Grad");
    ASSERT_TRUE(grad);
    EXPECT_EQ(grad->class_id, "Grdn");
    EXPECT_EQ(*descriptor_text_at(grad->items, "Nm  "), "Ramp");
    EXPECT_EQ(*descriptor_enum_at(grad->items, "GrdF"), "CstS");
    // Smoothness is stored on a scale of 4096, so 1.0 becomes 4096.
    EXPECT_EQ(*descriptor_number(grad->items, "Intr"), 4096.f);
    const auto* stops = descriptor_list_at(grad->items, "Clrs");
    ASSERT_TRUE(stops && stops->size() == 2);
    const Descriptor* user = (*stops)[0].as_object();
    // Positions use the 4096 scale too: 0.5 gives 2048, while 0.0001 gives 0.4096, which rounds to
    // the 0 expected of the second stop. The midpoint is a percentage, so 0.5 gives 50.
    EXPECT_EQ(*descriptor_number(user->items, "Lctn"), 2048.f);
    EXPECT_EQ(*descriptor_number(user->items, "Mdpn"), 50.f);
    EXPECT_EQ(*descriptor_color(user->items, "Clr "), (Rgb{1.f, 0.f, 0.f}));
    // A foreground stop has no colour of its own: three items.
    const Descriptor* fg = (*stops)[1].as_object();
    ASSERT_EQ(fg->items.size(), 3u);
    EXPECT_EQ(*descriptor_enum_at(fg->items, "Type"), "FrgC");
    EXPECT_EQ(*descriptor_number(fg->items, "Lctn"), 0.f);
    // The gradient was given no opacity stops. The list must still be present and empty, as
    // opposed to being left out.
    const auto* trns = descriptor_list_at(grad->items, "Trns");
    ASSERT_TRUE(trns);
    EXPECT_TRUE(trns->empty());
}

TEST(PatternObjects, IdsFromTheNameOrTheList) {
    // Without a pattern list the id is derived from the name, so the same name must give the same
    // id each time. A changed derivation would break this fixed value.
    EXPECT_EQ(pattern_id_for_name("abc", 0), "1a47e90b-0000-11d5-838b-ff55e75fb875");
    // An empty name still yields an id. The check covers just the first eight hex digits.
    EXPECT_EQ(pattern_id_for_name("", 0).substr(0, 8), "811c9dc5");
    Descriptor d = written([](DescriptorWriter& w) { write_pattern_object(w, "Ptrn", "Ptrn", "abc"); });
    const Descriptor* p = descriptor_object_at(d.items, "Ptrn");
    ASSERT_TRUE(p);
    EXPECT_EQ(*descriptor_text_at(p->items, "Idnt"), "1a47e90b-0000-11d5-838b-ff55e75fb875");

    // The id in the list is plainly not of the derived form, so finding "id-1" shows that the list
    // entry was used and not the name.
    std::vector<PatternRecord> list = {PatternRecord{Pattern{"Dots", 1, 1, {}}, "id-1"}};
    Descriptor found = written([&](DescriptorWriter& w) { write_pattern_ref(w, "Dots", list); });
    EXPECT_EQ(*descriptor_text_at(descriptor_object_at(found.items, "Ptrn")->items, "Idnt"), "id-1");
    DescriptorWriter w;
    // This writer has no enclosing descriptor, since the check looks at the raw tail of the bytes
    // and does not read them back.
    write_pattern_ref(w, "Missing", list);
    // The missing id is the empty Unicode string: one NUL unit.
    const std::vector<uint8_t>& b = w.bytes();
    // Four big-endian bytes give the length 1, then one 16-bit unit holds the NUL. This works
    // because the id is the last thing the reference writes.
    EXPECT_EQ(std::vector<uint8_t>(b.end() - 6, b.end()), (std::vector<uint8_t>{0, 0, 0, 1, 0, 0}));
}

TEST(ContourObjects, WrittenPresetsReadBack) {
    // 200 lies outside the twelve presets looped over below, yet it must still write a complete
    // contour with a name and a curve.
    Descriptor d = written([](DescriptorWriter& w) { write_contour(w, "TrnS", 200); });
    const Descriptor* shape = descriptor_object_at(d.items, "TrnS");
    ASSERT_TRUE(shape);
    EXPECT_EQ(*descriptor_text_at(shape->items, "Nm  "), "Sawtooth 1");
    const auto* curve = descriptor_list_at(shape->items, "Crv ");
    ASSERT_EQ(curve->size(), 5u);
    int corners = 0;
    // has_value() counts the points that carry the item at all, whatever its flag says. Three of
    // the five points do.
    for (const DescValue& p : *curve) corners += descriptor_bool_at(p.as_object()->items, "Cnty").has_value();
    EXPECT_EQ(corners, 3);
    for (uint8_t i = 0; i < 12; ++i)
        EXPECT_EQ(descriptor_contour(written([&](DescriptorWriter& w) { write_contour(w, "MpgS", i); }).items, "MpgS"), i);
}

TEST(ContourObjects, NamesWinThenCurvesDecide) {
    // "Ring" with the Cone curve is Ring; "Custom" with the Cone curve is Cone.
    auto shape = [](std::string_view name) {
        // The bytes are built by hand, so the reader is tested without the writer. The counts must
        // match what follows: one outer item, two items in the shape, three points in the curve
        // and two coordinates in each point.
        DescBytes b;
        b.head("null", 1).key("TrnS", "Objc").head("ShpC", 2).text("Nm  ", name).key("Crv ", "VlLs").u32(3);
        // The explicit std::pair fixes the element type for the two braced pairs after it.
        for (auto [x, y] : {std::pair{0, 0}, {129, 255}, {255, 0}})
            b.raw("Objc").head("CrPt", 2).doub("Hrzn", x).doub("Vrtc", y);
        ByteReader in(b.b);
        return *read_descriptor(in);
    };
    EXPECT_EQ(descriptor_contour(shape("Ring").items, "TrnS"), 7);
    // "Custom" names no preset, so the curve decides and its three points match preset 1.
    EXPECT_EQ(descriptor_contour(shape("Custom").items, "TrnS"), 1);
    // The shape was stored under "TrnS", so a lookup under "MpgS" finds nothing and gives 0.
    EXPECT_EQ(descriptor_contour(shape("Custom").items, "MpgS"), 0);
}

}  // namespace
}  // namespace orvane

namespace orvane {
namespace {

TEST(GradientStopLists, ConvertersChooseTheStops) {
    // The text element sits between the two numbers so that a rejected element in the middle is
    // covered.
    const DescValue::List elements = {DescValue::number(0.25), DescValue::text("x"), DescValue::number(0.75)};
    const auto colour = [](const DescValue& v) -> std::optional<GradientStop> {
        if (const double* d = std::get_if<double>(&v.value)) return GradientStop{float(*d), 0.5f, 0, Rgb{}};
        return std::nullopt;
    };
    // Elements for which the converter returns nullopt are dropped without leaving a gap: 0.75 was
    // the third element and becomes the second stop.
    const auto stops = grd_collect_color_stops(elements, colour);
    ASSERT_EQ(stops.size(), 2u);
    EXPECT_EQ(stops[1].pos, 0.75f);
    // When the converter rejects every element the result is an empty list.
    const auto none = [](const DescValue&) -> std::optional<AlphaStop> { return std::nullopt; };
    EXPECT_TRUE(grd_collect_opacity_stops(elements, none).empty());
}

}  // namespace
}  // namespace orvane
