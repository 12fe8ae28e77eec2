// Adjustment layers as PSD layer blocks: what each writable adjustment writes reads back
// as the same adjustment, the fixed layouts, and what the decoder refuses.
#include "io/asl/adjustment_blocks.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "io/psd_adjust/psd_lab.h"

namespace orvane {
namespace {

using Bytes = std::vector<uint8_t>;

// Flattens a converted adjustment into a map for lookup by key. emplace reports false for a key
// already present, so a value the decoder returns twice fails the test instead of being hidden.
// Any other kind of result is reported and gives an empty map.
std::map<std::string, float> values_of(const AdjustmentBlockRead& r, const std::string& op) {
    const auto* c = std::get_if<ConvertedAdjustment>(&r);
    EXPECT_NE(c, nullptr) << op;
    if (!c) return {};
    EXPECT_EQ(c->op_id, op);
    std::map<std::string, float> m;
    for (const NamedValue& v : c->params) EXPECT_TRUE(m.emplace(v.key, v.value).second) << op << " twice " << v.key;
    return m;
}

// Passes fixed colours, red then blue, so that blocks which depend on them come out the same each
// time. A refused adjustment is reported and gives an empty list, which the round trip checks
// before it takes an element.
std::vector<PsdBlock> blocks(const std::string& op, ParamMap params = {}) {
    auto b = encode_psd_adjustment_block(Adjustment{op, std::move(params), Rgb{1, 0, 0}, Rgb{0, 0, 1}});
    EXPECT_TRUE(b.has_value()) << op;
    return b ? *b : std::vector<PsdBlock>{};
}

struct RoundTrip {
    const char* op;
    ParamMap params;
    std::map<std::string, float> expect;  // a few of the values read back
};

TEST(AdjustmentBlocks, EveryWritableAdjustmentReadsBack) {
    const std::vector<RoundTrip> cases = {
        {"image.adjust.levels", {{"in_black", 10}, {"gamma", 1.5f}}, {{"in_black", 10}, {"gamma", 1.5f}}},
        {"image.adjust.curves", {{"n", 3}, {"x0", 0}, {"y0", 0}, {"x1", 100}, {"y1", 140}, {"x2", 255}, {"y2", 255}},
         {{"n", 3}, {"x1", 100}, {"y1", 140}, {"rn", 0}}},
        {"image.adjust.invert", {}, {}},
        {"image.adjust.exposure", {{"exposure", 1.25f}}, {{"exposure", 1.25f}, {"gamma", 1}}},
        {"image.adjust.vibrance", {{"vibrance", 30.4f}, {"saturation", -12.6f}}, {{"vibrance", 30}, {"saturation", -13}}},
        {"image.adjust.posterize", {{"levels", 6}}, {{"levels", 6}}},
        {"image.adjust.threshold", {{"level", 90}}, {{"level", 90}}},
        {"image.adjust.black_white", {{"reds", 55}}, {{"reds", 55}, {"tint", 0}}},
        {"image.adjust.photo_filter", {{"color", 6}, {"density", 40}, {"preserve", 0}},
         {{"color", 20}, {"density", 40}, {"preserve", 0}}},
        {"image.adjust.gradient_map", {{"gradient", 1}, {"reverse", 1}},
         {{"gm_n", 2}, {"gm_1_r", 1}, {"gradient", 2}, {"method", 2}, {"reverse", 1}, {"dither", 0}}},
        {"image.adjust.channel_mixer", {{"output", 2}, {"rr", 80}, {"gg", 100}}, {{"rr", 80}, {"gg", 100}}},
        {"image.adjust.color_balance", {{"tone", 0}, {"cyan_red", 20}, {"midtones_yellow_blue", -30}},
         {{"shadows_cyan_red", 20}, {"yellow_blue", -30}, {"tone", 1}, {"preserve", 1}}},
        {"image.adjust.hue_saturation", {{"hue", 15}, {"saturation", 30}}, {{"master_hue", 15}, {"saturation", 30}}},
        {"image.adjust.selective_color", {{"method", 1}, {"cyan", 10}, {"blacks_black", -5}},
         {{"method", 1}, {"reds_cyan", 10}, {"blacks_black", -5}}},
        {"layer.adjust.brightness_contrast", {{"brightness", 20.5f}, {"contrast", -20.5f}},
         {{"brightness", 21}, {"contrast", -21}, {"use_legacy", 0}}},
    };
    for (const RoundTrip& c : cases) {
        // Keeps what follows "adjust." and puts the image prefix before it, since the decoder
        // reports its ids in that form. "layer.adjust.brightness_contrast" becomes
        // "image.adjust.brightness_contrast"; ids that already begin with image stay as they are.
        const std::string op = std::string("image.adjust.") + (std::string(c.op).substr(std::string(c.op).find("adjust.") + 7));
        const auto written = blocks(c.op, c.params);
        ASSERT_FALSE(written.empty()) << c.op;
        // Brightness/Contrast writes two blocks, the first a "brit" of zeros, so the values have
        // to be read from the last one.
        const PsdBlock& b = written.back();
        const auto read = values_of(decode_psd_adjustment_block(b.key, b.data), op);
        for (const auto& [key, value] : c.expect) {
            // at() on the next line throws for an absent key; this stops the test first and names
            // the adjustment and the key.
            ASSERT_TRUE(read.count(key)) << c.op << " " << key;
            EXPECT_NEAR(read.at(key), value, 1e-4f) << c.op << " " << key;
        }
    }
    const auto bc = blocks("image.adjust.brightness_contrast");
    ASSERT_EQ(bc.size(), 2u);
    EXPECT_EQ(bc[0], (PsdBlock{"brit", Bytes(8, 0)}));
    // Refusal to encode is an empty optional, here for an operation without a block and for a
    // gradient map whose parameters hold only method 0.
    EXPECT_FALSE(encode_psd_adjustment_block(Adjustment{"image.adjust.equalize", {}, {}, {}}).has_value());
    EXPECT_FALSE(
        encode_psd_adjustment_block(Adjustment{"image.adjust.gradient_map", {{"method", 0}}, {}, {}}).has_value());
    // A 16-bit stop count never wraps: the gradient reader holds a count of 65,536 to 1024
    // stops before the block is written.
    EXPECT_TRUE(encode_psd_adjustment_block(
                    Adjustment{"image.adjust.gradient_map", {{"gradient", 2}, {"gm_n", 65536}}, {}, {}})
                    .has_value());
    // 65,535 is the largest count that fits 16 bits, so the two cases stand on either side of the
    // limit.
    EXPECT_TRUE(encode_psd_adjustment_block(
                    Adjustment{"image.adjust.gradient_map", {{"gradient", 2}, {"gm_n", 65535}}, {}, {}})
                    .has_value());
}

TEST(AdjustmentBlocks, FixedLayouts) {
    // Defaults show in the bytes: a threshold of 128 and 4 levels, each a 16-bit number with the
    // high byte first, followed by two zero bytes.
    EXPECT_EQ(blocks("image.adjust.threshold")[0], (PsdBlock{"thrs", {0x00, 0x80, 0x00, 0x00}}));
    EXPECT_EQ(blocks("image.adjust.posterize")[0], (PsdBlock{"post", {0x00, 0x04, 0x00, 0x00}}));
    const Bytes phfl = blocks("image.adjust.photo_filter", {{"color", 0}, {"color_r", 0.1f}})[0].data;
    ASSERT_EQ(phfl.size(), 20u);
    // The three 16-bit numbers are 6706, 3200 and 12000, a hundred times the Lab values 67.06, 32
    // and 120 that the warming filter test below converts. The color_r given alongside colour 0
    // has no effect on them.
    EXPECT_EQ(Bytes(phfl.begin() + 4, phfl.begin() + 10), (Bytes{0x1A, 0x32, 0x0C, 0x80, 0x2E, 0xE0}));
    EXPECT_EQ(phfl[15], 25);  // density absent
    EXPECT_EQ(phfl[16], 1);   // preserve absent
    const auto warming = values_of(decode_psd_adjustment_block("phfl", phfl), "image.adjust.photo_filter");
    EXPECT_EQ(warming.at("color"), 0.f);
    const Bytes custom = blocks("image.adjust.photo_filter", {{"color", 25}, {"color_r", 0.2f}, {"color_g", 0.5f},
                                                               {"color_b", 0.8f}, {"density", -3}})[0].data;
    // A density of −3 is held at 0 and does not wrap into a large unsigned number.
    EXPECT_EQ(custom[15], 0);
    const auto back = values_of(decode_psd_adjustment_block("phfl", custom), "image.adjust.photo_filter");
    // The tolerance is needed because the colour is stored in another colour space as rounded
    // integers and converted back.
    EXPECT_NEAR(back.at("color_r"), 0.2f, 0.01f);
    EXPECT_NEAR(back.at("color_g"), 0.5f, 0.01f);
    EXPECT_NEAR(back.at("color_b"), 0.8f, 0.01f);
    EXPECT_EQ(blocks("image.adjust.levels")[0].data.size(), 292u);
    EXPECT_EQ(blocks("image.adjust.selective_color")[0].data.size(), 84u);
    EXPECT_EQ(blocks("image.adjust.color_balance")[0].data.size(), 20u);
    // A stop at 1 writes location 4096, at −0.1 location 0.
    const Bytes grdm = blocks("image.adjust.gradient_map",
                              {{"gradient", 2}, {"gm_n", 2}, {"gm_0_pos", -0.1f}, {"gm_1_pos", 1}, {"gm_1_kind", 2}})[0]
                           .data;
    // The stops begin at byte 14 and take 20 bytes each, so the second begins at 34. With the 63
    // bytes that follow, the block has 14 + 40 + 63 = 117.
    EXPECT_EQ(grdm.size(), 14u + 2 * 20 + 63);
    EXPECT_EQ(Bytes(grdm.begin() + 14, grdm.begin() + 18), (Bytes{0, 0, 0, 0}));
    EXPECT_EQ(Bytes(grdm.begin() + 34, grdm.begin() + 38), (Bytes{0, 0, 0x10, 0}));
    // Byte 48 is 14 bytes into the second stop, where its blue component lies. Kind 2 makes that
    // stop take the background colour, which the blocks helper sets to blue, hence the full
    // 0xFFFF.
    EXPECT_EQ(Bytes(grdm.begin() + 48, grdm.begin() + 50), (Bytes{0xFF, 0xFF}));  // background blue
}

// The two kinds of refusal are kept apart: NotAdjustment for keys the decoder does not take as
// adjustments and for some blocks that are too short, Unconverted for a block it recognises but
// cannot turn into values.
TEST(AdjustmentBlocks, WhatTheDecoderRefuses) {
    auto is_not = [](const AdjustmentBlockRead& r) { return std::holds_alternative<NotAdjustment>(r); };
    auto is_unconverted = [](const AdjustmentBlockRead& r) { return std::holds_alternative<Unconverted>(r); };
    EXPECT_TRUE(is_not(decode_psd_adjustment_block("CgEd", {})));
    // An empty block and a cut-off one differ: no bytes at all is not an adjustment, while one to
    // three bytes are unconverted.
    for (size_t n = 1; n <= 3; ++n) EXPECT_TRUE(is_unconverted(decode_psd_adjustment_block("CgEd", Bytes(n, 0)))) << n;
    EXPECT_TRUE(is_not(decode_psd_adjustment_block("thrs", Bytes(1, 0))));
    EXPECT_TRUE(is_not(decode_psd_adjustment_block("post", Bytes(1, 0))));
    EXPECT_TRUE(is_not(decode_psd_adjustment_block("brit", Bytes(3, 0))));
    EXPECT_TRUE(is_not(decode_psd_adjustment_block("lfx2", Bytes(8, 0))));
    // Keys are matched with their case, so a capital T is a different key even though the data is
    // long enough.
    EXPECT_TRUE(is_not(decode_psd_adjustment_block("Thrs", Bytes(8, 0))));
    EXPECT_TRUE(is_unconverted(decode_psd_adjustment_block("vibA", {})));
    // The data is a valid vibrance block, but the key decides how it is read, so it is refused
    // under another one.
    EXPECT_TRUE(is_unconverted(decode_psd_adjustment_block("clrL", blocks("image.adjust.vibrance")[0].data)));
    // One byte short of the 84 that the encoder writes; the full length of zeros on the next line
    // is accepted.
    EXPECT_TRUE(is_unconverted(decode_psd_adjustment_block("selc", Bytes(83, 0))));
    const auto selc = values_of(decode_psd_adjustment_block("selc", Bytes(84, 0)), "image.adjust.selective_color");
    EXPECT_EQ(selc.size(), 42u);
    Bytes phfl3 = blocks("image.adjust.photo_filter")[0].data;
    // Changes a single byte of a block that otherwise decodes, so the refusal can only come from
    // that byte.
    phfl3[1] = 3;
    EXPECT_TRUE(is_unconverted(decode_psd_adjustment_block("phfl", phfl3)));
    // Curves: no bits gives four identity curves; a set bit 5 whose count lies beyond the end is refused.
    const auto identity = values_of(decode_psd_adjustment_block("curv", Bytes{0, 0, 1, 0, 0, 0, 0}), "image.adjust.curves");
    EXPECT_EQ(identity.at("n"), 2.f);
    EXPECT_EQ(identity.at("bn"), 0.f);
    EXPECT_TRUE(is_unconverted(decode_psd_adjustment_block("curv", Bytes{0, 0, 1, 0, 0, 0, 0x20})));
    // A gradient map of no stops: one black stop at 0 and 1.
    const Bytes grdm0 = {0, 3, 0, 0, 'G', 'c', 'l', 's', 0, 0, 0, 0, 0, 0};
    const auto g0 = values_of(decode_psd_adjustment_block("grdm", grdm0), "image.adjust.gradient_map");
    // The empty gradient is filled up to two stops, so whoever uses the result has both ends of
    // the range.
    EXPECT_EQ(g0.at("gm_n"), 2.f);
    EXPECT_EQ(g0.at("gm_1_pos"), 1.f);
    EXPECT_EQ(g0.at("gm_1_r"), 0.f);
    EXPECT_TRUE(is_unconverted(decode_psd_adjustment_block("grdm", Bytes{0, 3, 0, 0, 'P', 'e', 'r', 'c', 0, 0})));
}

TEST(PsdLab, WhiteBlackAndTheWarmingFilter) {
    // The arguments are the D50 white point, which has to land on sRGB white for neutral colours
    // to stay neutral.
    const Rgb white = xyz_d50_to_srgb(0.9642f, 1.f, 0.8249f);
    EXPECT_NEAR(white.r, 1.f, 1e-3f);
    EXPECT_NEAR(white.g, 1.f, 1e-3f);
    EXPECT_NEAR(white.b, 1.f, 1e-3f);
    // Negative input is clamped to exact black and does not reach the transfer curve as a negative
    // base.
    EXPECT_EQ(xyz_d50_to_srgb(-1, -1, -1), (Rgb{0, 0, 0}));
    const Rgb warm = lab_to_srgb(67.06f, 32.f, 120.f);
    EXPECT_NEAR(warm.r, 236.f / 255.f, 0.03f);
    EXPECT_NEAR(warm.g, 138.f / 255.f, 0.03f);
}

// The reader returns brightness, contrast and the legacy flag in that order, whatever the order of
// the items, and fills in 0 for an absent one. A value of the wrong type counts as absent: the
// text "9" gives brightness 0, and an integer 1 does not set the flag.
TEST(BrightnessContrastDescriptor, NumbersOfEitherKindAndMissingKeysZero) {
    using V = std::vector<NamedValue>;
    struct Case {
        const char* name;
        std::vector<DescItem> items;
        V values;
    };
    const Case cases[] = {
        {"only an integer Brgh", {{"Brgh", DescValue::integer(20)}}, V{{"brightness", 20.f}, {"contrast", 0.f}, {"use_legacy", 0.f}}},
        {"unit float, double, flag",
         {{"useLegacy", DescValue::boolean(true)}, {"Cntr", DescValue::unit_float(-12.5)}, {"Brgh", DescValue::number(3.0)}},
         V{{"brightness", 3.f}, {"contrast", -12.5f}, {"use_legacy", 1.f}}},
        {"mistyped values", {{"Brgh", DescValue::text("9")}, {"useLegacy", DescValue::integer(1)}},
         V{{"brightness", 0.f}, {"contrast", 0.f}, {"use_legacy", 0.f}}},
    };
    for (const Case& c : cases) {
        // The loop shares one expectation among the cases, so the trace is what tells which of
        // them failed.
        SCOPED_TRACE(c.name);
        // Compares whole vectors, so a missing, extra or reordered value fails as well as a wrong
        // number.
        EXPECT_EQ(read_brightness_contrast_descriptor(c.items), c.values);
    }
}

}  // namespace
}  // namespace orvane
