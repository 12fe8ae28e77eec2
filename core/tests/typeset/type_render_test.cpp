// Laying out and drawing text records with the DejaVu fonts from their fixed folder:
// what each setting does to the picture, and that the picture is the same every time.
#include "typeset/type_render.h"

#include <gtest/gtest.h>

#include <tbb/global_control.h>

#include <thread>

#include "support/byte_hash.h"
#include "support/dejavu_fonts.h"

namespace orvane {
namespace {

using test::dejavu;

TextMeta text(std::string s, float size = 24.f) {
    TextMeta m;
    m.text = std::move(s);
    m.font = "DejaVu Sans";
    m.size = size;
    m.x = 20.f;
    m.y = 50.f;
    return m;
}

TypeBitmap render(const TextMeta& m) {
    Result<TypeBitmap> r = render_text_meta(dejavu(), m);
    EXPECT_TRUE(r.ok()) << (r.ok() ? "" : r.error().text());
    return r.ok() ? std::move(r).value() : TypeBitmap{};
}

uint8_t alpha_at(const TypeBitmap& b, int32_t x, int32_t y) {
    if (x < b.left || y < b.top || x >= b.left + int32_t(b.width) || y >= b.top + int32_t(b.height)) return 0;
    return b.rgba[(size_t(y - b.top) * b.width + size_t(x - b.left)) * 4 + 3];
}

// The document rectangle of the pixels with alpha above 0: left, top, right, bottom (exclusive).
std::array<int32_t, 4> ink(const TypeBitmap& b) {
    std::array<int32_t, 4> r{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (uint32_t y = 0; y < b.height; ++y)
        for (uint32_t x = 0; x < b.width; ++x)
            if (b.rgba[(size_t(y) * b.width + x) * 4 + 3]) {
                r[0] = std::min(r[0], b.left + int32_t(x));
                r[1] = std::min(r[1], b.top + int32_t(y));
                r[2] = std::max(r[2], b.left + int32_t(x) + 1);
                r[3] = std::max(r[3], b.top + int32_t(y) + 1);
            }
    return r;
}

TEST(TypeRender, PointTextSitsOnItsBaselineInItsColour) {
    TextMeta m = text("Hx");
    m.color = {1.f, 0.f, 0.f};
    const TypeBitmap b = render(m);
    const auto r = ink(b);
    // 24 pt is 32 px: the capital H rises about 23 px above the baseline at y = 50 and
    // the text starts at x = 20.
    EXPECT_NEAR(r[0], 22, 2);
    EXPECT_EQ(r[3], 50);
    EXPECT_NEAR(r[1], 50 - 23, 2);
    // The stem of the H is fully covered and pure red.
    const size_t at = (size_t(40 - b.top) * b.width + size_t(r[0] + 1 - b.left)) * 4;
    EXPECT_EQ(b.rgba[at + 3], 255);
    EXPECT_EQ(b.rgba[at + 0], 255);
    EXPECT_EQ(b.rgba[at + 1], 0);
}

TEST(TypeRender, TheSameRecordGivesTheSameBytesOnEveryThread) {
    TextMeta m = text("Type, kerned: AVAWAY fi 1/2 — ça");
    m.antialias = 4;
    m.angle = 12.5f;
    const TypeBitmap first = render(m);
    uint64_t other = 0;
    std::thread t([&] {
        const TypeBitmap b = render(m);
        other = test::fnv1a(b.rgba.data(), b.rgba.size());
    });
    t.join();
    EXPECT_EQ(test::fnv1a(first.rgba.data(), first.rgba.size()), other);
    EXPECT_GT(first.width, 100u);
}

TEST(TypeRender, SubstitutedTextIsTheSameAtEveryPoolSize) {
    TextMeta m = text("office fluffy 1/2 3/4 waffle");
    m.ot = {"dlig", "frac"};
    uint64_t one_thread = 0;
    {
        tbb::global_control single(tbb::global_control::max_allowed_parallelism, 1);
        const TypeBitmap b = render(m);
        one_thread = test::fnv1a(b.rgba.data(), b.rgba.size());
    }
    const TypeBitmap all = render(m);
    EXPECT_EQ(test::fnv1a(all.rgba.data(), all.rgba.size()), one_thread);
    // The ligatures are in the picture: without them the ink differs.
    m.ot = {"-liga"};
    const TypeBitmap apart = render(m);
    EXPECT_NE(test::fnv1a(apart.rgba.data(), apart.rgba.size()), one_thread);
}

TEST(TypeRender, AntiAliasingNoneGivesOnlyOpaqueOrClearPixels) {
    TextMeta m = text("Round o's & curves");
    m.antialias = 0;
    const TypeBitmap b = render(m);
    size_t opaque = 0;
    for (size_t i = 3; i < b.rgba.size(); i += 4) {
        EXPECT_TRUE(b.rgba[i] == 0 || b.rgba[i] == 255);
        opaque += b.rgba[i] == 255;
    }
    EXPECT_GT(opaque, 100u);
    m.antialias = 4;
    const TypeBitmap smooth = render(m);
    bool partial = false;
    for (size_t i = 3; i < smooth.rgba.size(); i += 4) partial |= smooth.rgba[i] > 0 && smooth.rgba[i] < 255;
    EXPECT_TRUE(partial);
}

TEST(TypeRender, CrispAndSmoothMatchAndStrongEmboldens) {
    TextMeta m = text("Ink");
    m.antialias = 2;
    const TypeBitmap crisp = render(m);
    m.antialias = 4;
    const TypeBitmap smooth = render(m);
    EXPECT_EQ(crisp.rgba, smooth.rgba);
    m.antialias = 3;
    const TypeBitmap strong = render(m);
    size_t a = 0, b = 0;
    for (size_t i = 3; i < smooth.rgba.size(); i += 4) a += smooth.rgba[i];
    for (size_t i = 3; i < strong.rgba.size(); i += 4) b += strong.rgba[i];
    EXPECT_GT(b, a + a / 20);
}

TEST(TypeRender, FauxBoldAndItalicWidenTheInk) {
    // A made-up registry with only the regular face of DejaVu Sans makes both faux; its
    // capital I is a plain upright bar.
    FontRegistry only_regular;
    only_regular.families["Sans"] = {{"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0, false, false}};
    TextMeta m = text("III");
    m.font = "Sans";
    const auto plain = render_text_meta(only_regular, m);
    m.bold = true;
    const auto bold = render_text_meta(only_regular, m);
    m.bold = false;
    m.italic = true;
    const auto italic = render_text_meta(only_regular, m);
    ASSERT_TRUE(plain.ok() && bold.ok() && italic.ok());
    const auto p = ink(*plain), b = ink(*bold), i = ink(*italic);
    EXPECT_EQ(b[2] - b[0], p[2] - p[0] + 1);  // 24 × 0.03 = 0.72 px: one more column
    // The top row leans right by a fifth of its height above the baseline; the bottom
    // row, on the baseline, stays.
    EXPECT_EQ(i[0], p[0]);
    EXPECT_NEAR(i[2] - p[2], 0.2 * (p[3] - p[1]), 1.0);
}

TEST(TypeRender, UnderlineAndStrikeArePlainOpaqueBars) {
    TextMeta m = text("   ");
    const TypeBitmap blank = render(m);
    EXPECT_EQ(blank.width, 1u);
    EXPECT_EQ(blank.height, 1u);
    EXPECT_EQ(blank.left, 20);
    EXPECT_EQ(blank.top, 50);
    EXPECT_EQ(blank.rgba, std::vector<uint8_t>(4, 0));
    m.underline = true;
    m.color = {0.f, 0.f, 1.f};
    const TypeBitmap bar = render(m);
    // Thickness max(24 / 15, 1) = 1.6 → 2 rows at round(50 + 2.4) = 52.
    const auto r = ink(bar);
    EXPECT_EQ(r[1], 52);
    EXPECT_EQ(r[3], 54);
    EXPECT_EQ(alpha_at(bar, 30, 52), 255);
}

TEST(TypeRender, BoxTextWrapsAtSpacesAndPointTextAligns) {
    TextMeta m = text("one two three");
    const TypeBitmap line = render(m);
    m.box_width = 90.f;
    const TypeBitmap box = render(m);
    const auto l = ink(line), b = ink(box);
    EXPECT_GT(b[3] - b[1], 2 * (l[3] - l[1]));  // three lines
    EXPECT_LE(b[2], 20 + 90 + 1);
    // Centre-aligned point text spreads to both sides of x; right-aligned ends at x.
    TextMeta c = text("centre");
    c.align = 1;
    const auto centred = ink(render(c));
    EXPECT_NEAR((centred[0] + centred[2]) / 2.0, 20.0, 3.0);
    c.align = 7;  // above 2 counts as right
    const auto right = ink(render(c));
    EXPECT_NEAR(right[2], 20, 2);
}

TEST(TypeRender, ABoxWithAHeightCutsTheLinesThatDoNotFit) {
    TextMeta m = text("one\ntwo\nthree\nfour");
    m.box_width = 200.f;
    m.box_height = 60.f;
    const auto layout = layout_text_lines(dejavu(), m, true);
    ASSERT_TRUE(layout);
    EXPECT_TRUE(layout->overflow);
    EXPECT_TRUE(text_overflows_box(dejavu(), m));
    float lowest = 0.f;
    for (const auto& g : layout->glyphs) lowest = std::max(lowest, g.y);
    EXPECT_LT(lowest, 50.f + 60.f);
    m.box_height = 0.f;
    EXPECT_FALSE(text_overflows_box(dejavu(), m));
}

TEST(TypeRender, AQuarterTurnRunsTheLineDownwards) {
    TextMeta m = text("wide line of text");
    const auto flat = ink(render(m));
    m.angle = 90.f;
    const auto turned = ink(render(m));
    EXPECT_GT(turned[3] - turned[1], 3 * (turned[2] - turned[0]));
    EXPECT_NEAR(turned[3] - turned[1], flat[2] - flat[0], 4);
    // Just off 1 the scale is not applied; clearly off it is.
    m.angle = 0.f;
    m.hscale = 1.00005f;
    EXPECT_EQ(render(m).rgba, render(text("wide line of text")).rgba);
    m.hscale = 2.f;
    const auto wide = ink(render(m));
    EXPECT_NEAR(wide[2] - wide[0], 2 * (flat[2] - flat[0]), 4);
}

TEST(TypeRender, MissingFontsAndHugeSizesAreErrors) {
    FontRegistry empty;
    const auto none = render_text_meta(empty, text("x"));
    ASSERT_FALSE(none.ok());
    EXPECT_EQ(none.error().text(), kNoFontForTypeText);
    const auto huge = render_text_meta(dejavu(), text("M", 1e7f));
    ASSERT_FALSE(huge.ok());
    EXPECT_EQ(huge.error().text(), "the area is too large to process");
}

TEST(TypeRender, AllCapsAndSmallSizesAndMissingGlyphs) {
    TextMeta m = text("straße");
    m.caps = 1;
    const auto layout = layout_text_lines(dejavu(), m, true);
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->glyphs.size(), 7u);  // STRASSE
    // A character no face has keeps glyph 0 (the face's missing-glyph box) and is drawn.
    const auto missing = layout_text_lines(dejavu(), text("\xEE\x80\x80"), true);
    ASSERT_TRUE(missing);
    ASSERT_EQ(missing->glyphs.size(), 1u);
    EXPECT_EQ(missing->glyphs[0].glyph, 0);
    const auto width = text_advance_width(dejavu(), "DejaVu Sans", false, false, 24.f, "");
    ASSERT_TRUE(width);
    EXPECT_EQ(*width, 0.f);
}

}  // namespace
}  // namespace orvane
