// The Photoshop preset files of the six preset adjustments: kinds and built-ins, the
// writer's defaults, the reader's clamps and errors, and round trips.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "presets/preset_kinds.h"
#include "presets/preset_reader.h"
#include "presets/preset_writer.h"
#include "support/language_guard.h"

namespace orvane {
namespace {

using Bytes = std::vector<uint8_t>;

std::map<std::string, float> as_map(const std::vector<NamedValue>& values) {
    std::map<std::string, float> m;
    for (const NamedValue& v : values) {
        // emplace keeps the first value of a repeated key, so a reader that emits a key twice
        // fails here instead of having the repeat hidden by the map.
        EXPECT_TRUE(m.emplace(v.key, v.value).second) << "twice: " << v.key;
    }
    return m;
}

// A refused write is recorded as a failure, but the test goes on with empty bytes, so later size
// or read checks may fail as a consequence of the first one.
Bytes written(std::string_view id, const ParamMap& params) {
    auto b = write_adjustment_preset(id, params);
    EXPECT_TRUE(b.ok());
    return b ? *b : Bytes{};
}

// The reader's error text goes into the failure message. An empty map is returned then, and a
// following at() throws for the missing key, so the first failure reported is the one to look at.
std::map<std::string, float> read_back(std::string_view id, const Bytes& bytes) {
    auto r = read_adjustment_preset(id, bytes);
    EXPECT_TRUE(r.ok()) << (r ? "" : r.error().text());
    return r ? as_map(*r) : std::map<std::string, float>{};
}

TEST(PresetKinds, IdFormsExtensionsAndBuiltIns) {
    // The menu, layer and bare forms of an id must lead to the same extension and the same eight
    // built-ins.
    for (const char* id : {"layer.adjust.hue_saturation", "adjust.hue_saturation", "image.adjust.hue_saturation"}) {
        EXPECT_EQ(preset_extension_for(id), "ahu") << id;
        EXPECT_EQ(preset_kind_for_adjustment(id).size(), 8u) << id;
    }
    // Only the leading prefix goes: the second "layer" in the id stays. A bare "layer." leaves an
    // empty id, and an id with another prefix passes through unchanged.
    EXPECT_EQ(normalize_adjustment_id("layer.new.layer"), "new.layer");
    EXPECT_EQ(normalize_adjustment_id("layer."), "");
    EXPECT_EQ(normalize_adjustment_id("filter.blur.box"), "filter.blur.box");
    // Matching is case-sensitive, in the prefix as well as in the name. An id without presets
    // gives no extension and an empty list, not an error.
    for (const char* id : {"image.adjust.brightness_contrast", "layer.", "image.adjust.Curves", "Image.adjust.curves"}) {
        EXPECT_FALSE(preset_extension_for(id).has_value()) << id;
        EXPECT_TRUE(preset_kind_for_adjustment(id).empty()) << id;
    }
    const std::vector<std::pair<const char*, size_t>> counts = {
        {"image.adjust.curves", 9},   {"image.adjust.levels", 8},        {"image.adjust.exposure", 4},
        {"image.adjust.black_white", 12}, {"image.adjust.channel_mixer", 6}, {"image.adjust.hue_saturation", 8}};
    for (auto [id, n] : counts) EXPECT_EQ(preset_kind_for_adjustment(id).size(), n) << id;
    EXPECT_EQ(preset_extension_for("adjust.channel_mixer"), "cha");
    // The position in the list is checked too, so reordering the built-ins breaks this even when
    // the count stays nine.
    EXPECT_EQ(preset_kind_for_adjustment("image.adjust.curves")[7].name, "Negative");
}

TEST(PresetWriter, EmptyMapsGiveTheFormatsDefaults) {
    const std::vector<std::pair<const char*, size_t>> sizes = {
        {"image.adjust.curves", 78},       {"image.adjust.levels", 630},      {"image.adjust.exposure", 14},
        {"image.adjust.channel_mixer", 44}, {"image.adjust.black_white", 294}, {"image.adjust.hue_saturation", 100}};
    // An empty map is a valid input: missing parameters take defaults and the file still has its
    // full length.
    for (auto [id, n] : sizes) EXPECT_EQ(written(id, {}).size(), n) << id;

    const Bytes curves = written("image.adjust.curves", {});
    // Big-endian words: version 4, five curves, and five points in the first curve.
    EXPECT_EQ(Bytes(curves.begin(), curves.begin() + 6), (Bytes{0, 4, 0, 5, 0, 5}));
    const Bytes mixer = written("image.adjust.channel_mixer", {});
    // After the version word 1 everything is zero, so missing mixer weights are written as 0 and
    // not as an identity mix.
    EXPECT_EQ(mixer, (Bytes{0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                            0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    const Bytes exposure = written("image.adjust.exposure", {});
    // The version word is followed by three big-endian floats, exposure, offset and gamma. Gamma
    // alone has a default other than zero: 3F 80 00 00 is 1.0.
    EXPECT_EQ(exposure, (Bytes{0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0x3F, 0x80, 0, 0}));
    const auto bw = read_back("image.adjust.black_white", written("image.adjust.black_white", {}));
    EXPECT_EQ(bw.at("reds"), 0.f);
    EXPECT_EQ(bw.at("tint"), 0.f);
    // The tint colour 225, 211, 179 in HSB.
    EXPECT_NEAR(bw.at("tint_hue"), 60.f * 32.f / 46.f, 1e-3f);
    // The largest component is 225 and the smallest 179, a spread of 46. That gives a hue of about
    // 41.74, a saturation of 20.44 and a brightness of 88.24; the division is why a tolerance is
    // needed.
    EXPECT_NEAR(bw.at("tint_saturation"), 46.f / 225.f * 100.f, 1e-3f);
    EXPECT_NEAR(bw.at("tint_brightness"), 225.f / 255.f * 100.f, 1e-3f);
    const auto hs = read_back("image.adjust.hue_saturation", written("image.adjust.hue_saturation", {}));
    // The reds range begins below 0 degrees and is given wrapped round the circle, as 315 and not
    // -45.
    EXPECT_EQ(hs.at("reds_r0"), 315.f);
    EXPECT_EQ(hs.at("magentas_r3"), 345.f);
    EXPECT_EQ(hs.at("master_saturation"), 0.f);
}

TEST(PresetWriter, CurvePointsAreSortedThinnedAndClamped) {
    const auto near = read_back("image.adjust.curves",
                                written("image.adjust.curves", {{"n", 3}, {"x0", 200}, {"y0", 210}, {"x1", 100},
                                                                {"y1", 90}, {"x2", 100.3f}, {"y2", 300}}));
    // Sorted by x the points are 100, 100.3 and 200. The middle one rounds to the same x as the
    // first and is dropped along with its y of 300, so 100 keeps its y of 90.
    EXPECT_EQ(near.at("n"), 2.f);
    EXPECT_EQ(near.at("x0"), 100.f);
    EXPECT_EQ(near.at("y0"), 90.f);
    EXPECT_EQ(near.at("x1"), 200.f);
    EXPECT_EQ(near.at("rn"), 0.f);  // an identity channel curve reads as no curve

    // Twenty points run from x = -5 to 223, all with y = 300. The reader refuses a count of 20, so
    // the writer has to cut the list down before writing; 14 points come back, with -5 raised to 0
    // and 300 lowered to 255.
    ParamMap many{{"n", 20}};
    for (int i = 0; i < 20; ++i) {
        many["x" + std::to_string(i)] = float(i * 12 - 5);
        many["y" + std::to_string(i)] = 300;
    }
    const auto clipped = read_back("image.adjust.curves", written("image.adjust.curves", many));
    EXPECT_EQ(clipped.at("n"), 14.f);
    EXPECT_EQ(clipped.at("x0"), 0.f);
    EXPECT_EQ(clipped.at("y13"), 255.f);
}

TEST(PresetRoundTrip, EachKindReadsBackWhatWasWritten) {
    // The plain keys belong to the selected channel, here 2, which is green. The composite channel
    // then needs its rgb_ keys to be set at all.
    const ParamMap levels{{"channel", 2}, {"in_black", 12}, {"gamma", 1.4f}, {"rgb_in_white", 240}, {"rgb_gamma", 0.05f}};
    const auto l = read_back("layer.adjust.levels", written("image.adjust.levels", levels));
    EXPECT_EQ(l.at("green_in_black"), 12.f);
    EXPECT_FLOAT_EQ(l.at("green_gamma"), 1.4f);
    // The reader selects channel 0, so what was written as rgb_in_white comes back under the plain
    // key.
    EXPECT_EQ(l.at("in_white"), 240.f);
    EXPECT_FLOAT_EQ(l.at("gamma"), 0.1f);
    EXPECT_EQ(l.at("channel"), 0.f);

    const ParamMap exposure{{"exposure", 1.5f}, {"offset", -0.1f}, {"gamma", 2.2f}};
    const auto e = read_back("adjust.exposure", written("image.adjust.exposure", exposure));
    // The whole map is compared exactly: the values are stored as 32-bit floats, so no rounding
    // happens on the way, and no further key may appear.
    EXPECT_EQ(e, (std::map<std::string, float>{{"exposure", 1.5f}, {"offset", -0.1f}, {"gamma", 2.2f}}));

    // Output 1 sends the plain red, green, blue and constant keys to the green row, while rr names
    // its own row and column directly. The result therefore has gg = 70 and rr = 100.
    const ParamMap mixer{{"output", 1}, {"red", 20}, {"green", 70}, {"blue", 10}, {"constant", 40000}, {"rr", 100}};
    const auto m = read_back("image.adjust.channel_mixer", written("image.adjust.channel_mixer", mixer));
    EXPECT_EQ(m.size(), 18u);
    EXPECT_EQ(m.at("gg"), 70.f);
    EXPECT_EQ(m.at("gc"), 200.f);  // 32767 written, 200 read
    EXPECT_EQ(m.at("rr"), 100.f);
    EXPECT_EQ(m.at("output"), 0.f);
    const auto mono = read_back("image.adjust.channel_mixer",
                                written("image.adjust.channel_mixer", {{"monochrome", 1}, {"output", 0}, {"mr", 40}}));
    EXPECT_EQ(mono.size(), 10u);
    EXPECT_EQ(mono.at("mr"), 40.f);
    // A monochrome file reads back with its own smaller key set, and output becomes 3 even though
    // 0 was written.
    EXPECT_EQ(mono.at("output"), 3.f);

    const ParamMap bw{{"reds", 12.5f}, {"yellows", -12.5f}, {"tint", 1}, {"tint_hue", 0}, {"tint_saturation", 100},
                      {"tint_brightness", 100}};
    const auto b = read_back("image.adjust.black_white", written("image.adjust.black_white", bw));
    // Halves round away from zero on both sides: 12.5 becomes 13 and -12.5 becomes -13.
    EXPECT_EQ(b.at("reds"), 13.f);
    EXPECT_EQ(b.at("yellows"), -13.f);
    EXPECT_EQ(b.at("tint"), 1.f);
    // Hue 0 at full saturation and brightness is pure red, whose RGB components are whole numbers,
    // so the conversion there and back is exact.
    EXPECT_EQ(b.at("tint_hue"), 0.f);
    EXPECT_EQ(b.at("tint_saturation"), 100.f);
    EXPECT_EQ(b.at("tint_brightness"), 100.f);

    // Edit 3 makes the plain hue, saturation and lightness those of the greens; the master values
    // need their own master_ keys.
    const ParamMap hs{{"edit", 3}, {"hue", 30}, {"saturation", -20}, {"lightness", 5}, {"master_hue", 10},
                      {"reds_r1", 340}};
    const auto h = read_back("image.adjust.hue_saturation", written("image.adjust.hue_saturation", hs));
    EXPECT_EQ(h.at("greens_hue"), 30.f);
    EXPECT_EQ(h.at("greens_saturation"), -20.f);
    EXPECT_EQ(h.at("master_hue"), 10.f);
    // The file is read with edit 0, so the plain hue now repeats the master's 10 and not the
    // greens' 30.
    EXPECT_EQ(h.at("hue"), 10.f);
    EXPECT_EQ(h.at("reds_r1"), 340.f);
    EXPECT_EQ(h.at("edit"), 0.f);
    const auto c = read_back("image.adjust.hue_saturation",
                             written("image.adjust.hue_saturation", {{"colorize", 1}, {"hue", 200}, {"master_hue", 7}}));
    EXPECT_EQ(c.at("colorize"), 1.f);
    // With colorize on, the plain hue of 200 wins over master_hue 7 and is what the file carries.
    EXPECT_EQ(c.at("master_hue"), 200.f);
}

// A Black & White file whose descriptor holds `inner` after the header.
Bytes bw_file(const Bytes& inner, uint32_t count) {
    Bytes b = {0, 0, 0, 16, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 'n', 'u', 'l', 'l'};
    // The item count goes in as four bytes, high byte first. It is not compared with inner, so a
    // caller can announce more items than it supplies.
    for (int s = 24; s >= 0; s -= 8) b.push_back(uint8_t(count >> s));
    b.insert(b.end(), inner.begin(), inner.end());
    return b;
}

TEST(PresetReader, ErrorTable) {
    Bytes deep = bw_file({}, 1);
    deep.resize(deep.size());
    Bytes nest;
    for (int i = 0; i < 70; ++i) {
        // Each 30-byte item is an object that announces one item of its own, so appending 70 of
        // them nests them 70 deep instead of placing them side by side.
        const Bytes item = {0, 0, 0, 0, 'o', 'b', 'j', '1', 'O', 'b', 'j', 'c', 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 'n', 'u', 'l', 'l', 0, 0, 0, 1};
        nest.insert(nest.end(), item.begin(), item.end());
    }
    // An item with an empty list: the type code alone must be refused, by name.
    const Bytes vlls = bw_file({0, 0, 0, 0, 'l', 'i', 's', 't', 'V', 'l', 'L', 's', 0, 0, 0, 0}, 1);
    Bytes levels41(41, 0);
    // Version 2 is followed by four records of 10 bytes, so 42 bytes is the shortest Levels file
    // accepted and 41 is one short.
    levels41[1] = 2;
    Bytes levels42(42, 0);
    levels42[1] = 2;
    Bytes hs99 = written("image.adjust.hue_saturation", {});
    hs99.pop_back();
    struct Case {
        const char* id;
        Bytes bytes;
        const char* text;
    };
    // The order of the reader's checks shows in the texts. Posterize is refused although its bytes
    // are a valid Curves file, so the id comes first. A curve of 1 or 20 points is refused by its
    // count before its points are looked for, while a count of 2 with too few bytes ends early.
    // The nested objects are refused for their depth, not for the item missing at the bottom.
    const std::vector<Case> cases = {
        {"image.adjust.posterize", written("image.adjust.curves", {}), "this adjustment has no preset files"},
        {"image.adjust.curves", {0}, "preset file ends early"},
        {"image.adjust.curves", {0, 2, 0, 0}, "not a Photoshop Curves preset file"},
        {"image.adjust.curves", {0, 1, 0, 1, 0, 1, 0, 0, 0, 0}, "not a Photoshop Curves preset file"},
        {"image.adjust.curves", {0, 1, 0, 1, 0, 20}, "not a Photoshop Curves preset file"},
        {"image.adjust.curves", {0, 1, 0, 1, 0, 2, 0, 0}, "preset file ends early"},
        {"image.adjust.levels", levels41, "preset file ends early"},
        {"image.adjust.exposure", {0, 1, 0, 0, 0, 0, 0, 0, 0, 0}, "preset file ends early"},
        {"image.adjust.exposure", {0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "not a Photoshop Exposure preset file"},
        {"image.adjust.channel_mixer", Bytes(33, 0), "not a Photoshop Channel Mixer preset file"},
        {"image.adjust.black_white", {0, 0, 0, 15}, "not a Photoshop Black & White preset file"},
        {"image.adjust.black_white", bw_file({}, 0), "not a Photoshop Black & White preset file"},
        {"image.adjust.black_white", vlls, "unsupported preset item type VlLs"},
        {"image.adjust.black_white", bw_file(nest, 1), "not a Photoshop Black & White preset file"},
        {"image.adjust.hue_saturation", hs99, "preset file ends early"},
        {"image.adjust.hue_saturation", {0, 1}, "not a Photoshop Hue/Saturation preset file"},
    };
    for (const Case& c : cases) {
        auto r = read_adjustment_preset(c.id, c.bytes);
        ASSERT_FALSE(r.ok()) << c.id << " " << c.text;
        EXPECT_EQ(r.error().kind(), CoreError::Kind::Message);
        // The full text is compared, so a change of wording in the reader has to be made here as
        // well.
        EXPECT_EQ(r.error().text(), c.text) << c.id;
    }
    // The same 33 bytes as in the table except for version 1: with the version accepted, the
    // length becomes the complaint.
    Bytes mixer33(33, 0);
    mixer33[1] = 1;
    auto m = read_adjustment_preset("image.adjust.channel_mixer", mixer33);
    ASSERT_FALSE(m.ok());
    EXPECT_EQ(m.error().text(), "preset file ends early");
    EXPECT_TRUE(read_adjustment_preset("image.adjust.levels", levels42).ok());
}

// What the preset row shows when a load fails: every reader text as a sentence in the
// interface language, the file's own word kept inside the Vietnamese one.
TEST(PresetReader, EveryFailureIsShownInTheInterfaceLanguage) {
    const Bytes vlls = bw_file({0, 0, 0, 0, 'l', 'i', 's', 't', 'V', 'l', 'L', 's', 0, 0, 0, 0}, 1);
    struct Case {
        const char* id;
        Bytes bytes;
        const char* english;
        const char* vietnamese;
    };
    // The two-byte files carry a wrong version, which is reported ahead of their being too short.
    // In the last case VlLs comes from the file and has to appear untranslated in both sentences.
    const std::vector<Case> cases = {
        {"image.adjust.posterize", {0, 1}, "This adjustment has no preset files", "Điều chỉnh này không có tệp mẫu"},
        {"image.adjust.curves", {0}, "Preset file ends early", "Tệp mẫu kết thúc sớm"},
        {"image.adjust.curves", {0, 2, 0, 0}, "Not a Photoshop Curves preset file",
         "Không phải tệp mẫu Đường cong của Photoshop"},
        {"image.adjust.levels", {0, 1}, "Not a Photoshop Levels preset file", "Không phải tệp mẫu Mức màu của Photoshop"},
        {"image.adjust.exposure", {0, 2}, "Not a Photoshop Exposure preset file",
         "Không phải tệp mẫu Phơi sáng của Photoshop"},
        {"image.adjust.channel_mixer", {0, 2}, "Not a Photoshop Channel Mixer preset file",
         "Không phải tệp mẫu Trộn kênh của Photoshop"},
        {"image.adjust.black_white", {0, 0, 0, 15}, "Not a Photoshop Black & White preset file",
         "Không phải tệp mẫu Đen trắng của Photoshop"},
        {"image.adjust.hue_saturation", {0, 1}, "Not a Photoshop Hue/Saturation preset file",
         "Không phải tệp mẫu Sắc màu/độ bão hòa của Photoshop"},
        {"image.adjust.black_white", vlls, "Unsupported preset item type VlLs",
         "Tệp mẫu có loại mục không được hỗ trợ: VlLs"},
    };
    for (const Case& c : cases) {
        auto r = read_adjustment_preset(c.id, c.bytes);
        ASSERT_FALSE(r.ok()) << c.english;
        {
            // The inner block ends the English guard before the Vietnamese one is made. One error
            // object serves both, so the language is picked when user_message() is called, not
            // when the file is read.
            LanguageGuard english(UiLanguage::English);
            EXPECT_EQ(r.error().user_message(), c.english);
        }
        LanguageGuard vietnamese(UiLanguage::Vietnamese);
        EXPECT_EQ(r.error().user_message(), c.vietnamese) << c.english;
    }
}

TEST(PresetReader, ClampsWhatItReads) {
    Bytes levels(42, 0);
    // Version word 2, then records of five words from byte 2 on. Gamma is the fifth word, at byte
    // 10 for the composite and at byte 20 for red, whose record starts at byte 12.
    levels[1] = 2;
    levels[2] = 0, levels[3] = 255;   // in black 255 → 253
    levels[4] = 0, levels[5] = 0;     // in white 0 → 2
    levels[10] = 0, levels[11] = 5;   // gamma word 5 → 0.1
    levels[20] = 0x04, levels[21] = 0xB0;  // red gamma 1200 → 9.99
    const auto l = read_back("image.adjust.levels", levels);
    EXPECT_EQ(l.at("in_black"), 253.f);
    EXPECT_EQ(l.at("in_white"), 2.f);
    EXPECT_FLOAT_EQ(l.at("gamma"), 0.1f);
    EXPECT_FLOAT_EQ(l.at("red_gamma"), 9.99f);
    const Bytes exposure = written("image.adjust.exposure", {{"exposure", 25}});
    EXPECT_EQ(read_back("image.adjust.exposure", exposure).at("exposure"), 20.f);
    // One curve of two points; 01 2C is 300, which is lowered to 255 on reading instead of making
    // the file invalid.
    const auto curve = read_back("image.adjust.curves", {0, 1, 0, 1, 0, 2, 0, 0, 0, 0, 1, 0x2C, 1, 0x2C});
    EXPECT_EQ(curve.at("x1"), 255.f);
    EXPECT_EQ(curve.at("n"), 2.f);
}

}  // namespace
}  // namespace orvane

#include "model/gradient_segments.h"
#include "presets/gradient_params.h"

namespace orvane {
namespace {

TEST(GradientParams, WritesCountSmoothnessAndSixKeysPerStop) {
    ParamMap empty;
    gradient_to_params(Gradient{}, empty);
    // A gradient without stops still writes its count and smoothness, so a reader finds a count of
    // 0 and not a missing key.
    EXPECT_EQ(empty, (ParamMap{{"gm_n", 0.f}, {"gm_smooth", 1.f}}));

    Gradient three;
    three.smoothness = 0.25f;
    three.stops = {GradientStop{0, 0.5f, 1, {}}, GradientStop{0.4f, 0.3f, 0, Rgb{0.1f, 0.2f, 0.3f}},
                   GradientStop{1, 0.5f, 2, {}}};
    ParamMap m;
    gradient_to_params(three, m);
    // Two shared keys and six for each of the three stops: 2 + 3 * 6 = 20.
    EXPECT_EQ(m.size(), 20u);
    EXPECT_EQ(gradient_stops_from_params(m, 0, 3), three.stops);  // what the Gradient Map reads back

    ParamMap longer;
    // The map starts out holding positions for five stops, as if a longer gradient had been
    // written to it before.
    for (int i = 0; i < 5; ++i) longer["gm_" + std::to_string(i) + "_pos"] = 9;
    longer["gm_n"] = 5;
    Gradient two = three;
    two.stops.pop_back();
    gradient_to_params(two, longer);
    EXPECT_EQ(longer.at("gm_n"), 2.f);
    // Writing two stops overwrites the keys of stops 0 and 1 and leaves the older ones in the map.
    // A reader must therefore go by gm_n and not by which keys exist.
    EXPECT_EQ(longer.at("gm_4_pos"), 9.f);
    EXPECT_EQ(longer.at("gm_1_pos"), 0.4f);
}

}  // namespace
}  // namespace orvane
