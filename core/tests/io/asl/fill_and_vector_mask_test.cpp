// The fill-layer blocks of PSD layers both ways, and the vector-mask path records.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../descriptor/descriptor_bytes.h"
#include "base/byte_reader.h"
#include "io/asl/fill_layer_descriptor.h"
#include "io/asl/vector_mask_records.h"
#include "io/descriptor/descriptor_lookup.h"
#include "io/descriptor/descriptor_reader.h"
#include "model/gradient_library.h"

namespace orvane {
namespace {

using test::DescBytes;

// Skips the 4 bytes of the version number and checks that the descriptor uses up the rest, so any
// fill or stray byte after it would fail here.
Descriptor block_descriptor(const PsdBlock& b) {
    EXPECT_GE(b.data.size(), 4u);
    ByteReader in(std::span<const uint8_t>(b.data).subspan(4));
    auto d = read_descriptor(in);
    EXPECT_TRUE(d.ok());
    EXPECT_EQ(in.remaining(), 0u);
    return d ? *d : Descriptor{};
}

// Several values are out of their usual form so that the writer has to correct them: style 1.9 is
// cut to 1, angle 270 becomes -90 and method 5 is held to 3. The foreground and background colours
// are blue and red to tell the two stops apart.
FillSource gradient_fill() {
    FillSource f;
    f.kind = "gradient";
    f.gradient = default_gradient_library()[0];  // foreground to background
    f.foreground = Rgb{0, 0, 1};
    f.background = Rgb{1, 0, 0};
    f.params = {{"style", 1.9f}, {"angle", 270}, {"scale", 80}, {"reverse", 1}, {"dither", 0}, {"method", 5}};
    return f;
}

TEST(FillLayerBlocks, GradientFillWritesItsItemsAndReadsBack) {
    const auto block = encode_gradient_fill_descriptor(gradient_fill());
    ASSERT_TRUE(block.has_value());
    EXPECT_EQ(block->key, "GdFl");
    // The number 16 is the descriptor version, highest byte first.
    EXPECT_EQ((std::vector<uint8_t>(block->data.begin(), block->data.begin() + 4)), (std::vector<uint8_t>{0, 0, 0, 16}));
    const Descriptor d = block_descriptor(*block);
    ASSERT_EQ(d.items.size(), 8u);
    EXPECT_EQ(*descriptor_enum_at(d.items, "Type"), "Rdl ");
    EXPECT_EQ(*descriptor_enum_at(d.items, "gradientsInterpolationMethod"), "Smoo");
    EXPECT_EQ(*descriptor_number_at(d.items, "Angl"), -90.f);

    const auto back = read_fill_layer_descriptor("GdFl", block->data);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->kind, "gradient");
    EXPECT_EQ(back->params, (ParamMap{{"style", 1}, {"angle", -90}, {"scale", 80}, {"reverse", 1}, {"dither", 0},
                                      {"method", 3}}));
    ASSERT_TRUE(back->gradient.has_value());
    // The background stop was written in the fill's background colour, red.
    EXPECT_EQ(back->gradient->stops[1].color, (Rgb{1, 0, 0}));
    EXPECT_EQ(back->gradient->stops[0].color, (Rgb{0, 0, 1}));

    // Style numbers beyond either end go to the nearest end: 7 gives the last kind and -3 the
    // first.
    for (auto [style, name] : {std::pair{7.f, "Dmnd"}, {-3.f, "Lnr "}}) {
        FillSource f = gradient_fill();
        f.params["style"] = style;
        EXPECT_EQ(*descriptor_enum_at(block_descriptor(*encode_gradient_fill_descriptor(f)).items, "Type"), name);
    }
    FillSource none = gradient_fill();
    none.gradient.reset();
    // Without a gradient there is nothing to write, and the caller gets no block instead of an
    // empty one.
    EXPECT_FALSE(encode_gradient_fill_descriptor(none).has_value());
}

TEST(FillLayerBlocks, SolidAndPatternRoundTripWithDefaults) {
    const PsdBlock solid = encode_solid_fill_descriptor(Rgb{0.2f, 0.4f, 1.f});
    EXPECT_EQ(solid.key, "SoCo");
    const auto s = read_fill_layer_descriptor("SoCo", solid.data);
    ASSERT_TRUE(s.has_value());
    EXPECT_EQ(s->kind, "solid");
    EXPECT_NEAR(s->color.r, 0.2f, 1e-6f);
    EXPECT_NEAR(s->color.b, 1.f, 1e-6f);
    // The block carries one colour, so the background comes back as white.
    EXPECT_EQ(s->background, (Rgb{1, 1, 1}));

    FillSource p;
    p.kind = "pattern";
    p.params = {{"scale", 50}, {"angle", 30}};
    // The pattern's name goes in as an argument of its own: the fill source here has none set, yet
    // the name is read back into it.
    const PsdBlock pattern = encode_pattern_fill_descriptor(p, "Stone");
    EXPECT_EQ(pattern.key, "PtFl");
    EXPECT_EQ(block_descriptor(pattern).items.size(), 4u);
    const auto r = read_fill_layer_descriptor("PtFl", pattern.data);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->pattern, "Stone");
    // The whole map is compared, so a parameter added by the reader would fail as well.
    EXPECT_EQ(r->params, (ParamMap{{"scale", 50}, {"angle", 30}}));

    // Without "Scl " and "Angl": scale 100 and angle 0 for patterns, 90 for gradients.
    DescBytes bare;
    bare.u32(16).head("null", 1).key("Ptrn", "Objc").head("Ptrn", 1).text("Nm  ", "Tile");
    EXPECT_EQ(read_fill_layer_descriptor("PtFl", bare.b)->params, (ParamMap{{"scale", 100}, {"angle", 0}}));
}

TEST(FillLayerBlocks, WhatGivesNoFill) {
    DescBytes noise;
    // A noise gradient gives no fill at all. The next block differs from it in the last id alone
    // and is read, though it has no stops.
    noise.u32(16).head("null", 1).key("Grad", "Objc").head("Grdn", 1).key("GrdF", "enum").id("GrdF").id("ClNs");
    DescBytes plain_gradient;
    plain_gradient.u32(16).head("null", 1).key("Grad", "Objc").head("Grdn", 1).key("GrdF", "enum").id("GrdF").id("CstS");
    const auto g = read_fill_layer_descriptor("GdFl", plain_gradient.b);
    ASSERT_TRUE(g.has_value());
    // The block holds none of these three values, so they are the reader's defaults for gradients.
    EXPECT_EQ(g->params.at("angle"), 90.f);
    EXPECT_EQ(g->params.at("method"), 2.f);
    EXPECT_EQ(g->params.at("style"), 0.f);

    std::vector<uint8_t> version15 = encode_solid_fill_descriptor(Rgb{}).data;
    // The version is stored highest byte first, so byte 3 holds all of the 16. The rest of the
    // block stays valid, and the version alone causes the refusal.
    version15[3] = 15;
    DescBytes no_colour;
    // A valid descriptor without items, used below under all three fill keys: each lacks the one
    // item it cannot do without.
    no_colour.u32(16).head("null", 0);
    // The two short entries end at different places: three bytes are less than the version number,
    // and six hold the version but a cut descriptor. The last entry is a valid solid fill under a
    // key that is not a fill layer.
    const std::vector<std::pair<std::string, std::vector<uint8_t>>> cases = {
        {"GdFl", noise.b},
        {"SoCo", version15},
        {"SoCo", no_colour.b},
        {"SoCo", {0, 0, 0}},
        {"SoCo", {0, 0, 0, 16, 0, 0}},
        {"PtFl", no_colour.b},
        {"GdFl", no_colour.b},
        {"Lvls", encode_solid_fill_descriptor(Rgb{}).data},
    };
    for (const auto& [key, data] : cases) EXPECT_FALSE(read_fill_layer_descriptor(key, data).has_value()) << key;
}

// Makes a record of 26 bytes: the selector and three points of 8 bytes each, vertical value first.
// All three points are the same, so the tests can check any one of them. The cast keeps the bits
// of negative values.
DescBytes knot(uint16_t selector, int32_t v, int32_t h) {
    DescBytes d;
    d.u16(selector);
    for (int i = 0; i < 3; ++i) d.u32(uint32_t(v)).u32(uint32_t(h));
    return d;
}

DescBytes length_record(uint16_t selector, uint16_t count) {
    DescBytes d;
    d.u16(selector).u16(count);
    // The 22 zeros bring this record to the same 26 bytes as a knot, since the reader steps
    // through records of one size.
    for (int i = 0; i < 22; ++i) d.u8(0);
    return d;
}

std::vector<uint8_t> vmsk(uint32_t flags, const std::vector<DescBytes>& records, size_t trailing = 0) {
    DescBytes d;
    d.u32(3).u32(flags);
    // The view is given its length because the records contain zero bytes, which would end a plain
    // C string.
    for (const DescBytes& r : records) d.raw(std::string_view(reinterpret_cast<const char*>(r.b.data()), r.b.size()));
    for (size_t i = 0; i < trailing; ++i) d.u8(0xAB);
    return d.b;
}

TEST(VectorMaskRecords, FlagsKnotsAndCounts) {
    // Seven bytes are one short of the version and flags.
    EXPECT_FALSE(parse_psd_path_records(std::vector<uint8_t>(7, 0), 400, 300).has_value());
    // Flags 5 is 1 for inverted plus 4 for switched off. A mask without records is still a mask,
    // with an empty path.
    const auto empty = parse_psd_path_records(vmsk(5, {}), 400, 300);
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->inverted);
    EXPECT_FALSE(empty->enabled);
    EXPECT_TRUE(empty->path.subpaths.empty());

    // Path coordinates are fixed point with 24 bits after the point, so this is 1.0, the full
    // width or height of the document.
    const int32_t one = 1 << 24;
    // The first knot has no length record before it and is skipped. The record with selector 6
    // stands between two knots and neither ends the subpath nor uses up its count of 2. Selector 3
    // then starts an open subpath of one knot.
    const auto m = parse_psd_path_records(
        vmsk(0, {knot(1, one, one), length_record(0, 2), knot(1, one, one), DescBytes(length_record(6, 0)),
                 knot(2, -one, -one), knot(1, one, 0), length_record(3, 1), knot(4, one / 2, one / 4)},
             10),
        400, 300);
    ASSERT_TRUE(m.has_value());
    EXPECT_FALSE(m->inverted);
    EXPECT_TRUE(m->enabled);
    ASSERT_EQ(m->path.subpaths.size(), 2u);
    const SubPath& closed = m->path.subpaths[0];
    EXPECT_TRUE(closed.closed);
    ASSERT_EQ(closed.anchors.size(), 2u);  // the third knot is beyond the count
    // The vertical value comes first in the file but second in the point: 1.0 of width 400 and 1.0
    // of height 300. Values outside the document, such as -1.0, are kept and not held to its
    // edges.
    EXPECT_EQ(closed.anchors[0].p, (Point2f{400, 300}));
    EXPECT_EQ(closed.anchors[1].i, (Point2f{-400, -300}));
    const SubPath& open = m->path.subpaths[1];
    EXPECT_FALSE(open.closed);
    ASSERT_EQ(open.anchors.size(), 1u);
    // A quarter of the width 400 is 100 and half of the height 300 is 150.
    EXPECT_EQ(open.anchors[0].o, (Point2f{100, 150}));

    // Two records and 10 trailing bytes: the trailing bytes are ignored.
    const auto two = parse_psd_path_records(vmsk(0, {length_record(0, 1), knot(1, 0, one)}, 10), 400, 300);
    ASSERT_EQ(two->path.subpaths.size(), 1u);
    // With vertical 0 and horizontal 1.0 the point is (400, 0), which would come out as (0, 300)
    // if the two were swapped.
    EXPECT_EQ(two->path.subpaths[0].anchors[0].p, (Point2f{400, 0}));
}

}  // namespace
}  // namespace orvane
