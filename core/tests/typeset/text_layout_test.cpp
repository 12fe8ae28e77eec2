// Line layout's placement rules on the DejaVu faces, and where the OpenType substitutions
// enter it: standard ligatures by default, "-liga", and fractions shaped alone.
#include "typeset/text_layout.h"

#include <gtest/gtest.h>

#include "support/dejavu_fonts.h"
#include "support/peer_required.h"
#include "support/temp_folder.h"
#include "typeset/fea_font_fixture.h"

namespace orvane {
namespace {

using test::dejavu;

TextMeta meta(std::string s, float size = 24.f) {
    TextMeta m;
    m.text = std::move(s);
    m.font = "DejaVu Sans";
    m.size = size;
    m.x = 100.f;
    m.y = 200.f;
    return m;
}

TextLayout laid_out(FontRegistry& registry, const TextMeta& m) {
    std::optional<TextLayout> l = layout_text_lines(registry, m, true);
    EXPECT_TRUE(l);
    return l ? std::move(*l) : TextLayout{};
}

std::vector<uint16_t> glyph_ids(const TextLayout& l) {
    std::vector<uint16_t> ids;
    for (const PositionedGlyph& g : l.glyphs) ids.push_back(g.glyph);
    return ids;
}

TEST(TextLayout, RunsMatchPositionsCountedInUtf16Units) {
    // a 0, é 1, U+1F600 2 (and 3), b 4: a run at 4 styles the b alone.
    TextMeta m = meta("a\u00e9\U0001F600b");
    for (uint32_t start : {0u, 1u, 2u, 4u}) {
        TextRun run;
        run.start = start;
        run.len = start == 2 ? 2u : 1u;
        run.size = 10.f + float(start);
        m.runs.push_back(run);
    }
    const TextLayout l = laid_out(dejavu(), m);
    ASSERT_EQ(l.glyphs.size(), 4u);
    EXPECT_EQ(l.glyphs[0].size, 10.f);
    EXPECT_EQ(l.glyphs[1].size, 11.f);
    EXPECT_EQ(l.glyphs[2].size, 12.f);
    EXPECT_EQ(l.glyphs[3].size, 14.f);
}

TEST(TextLayout, ScriptAndMinimumSizes) {
    struct Case {
        float size;
        int8_t script;
        float glyph_size;
        float baseline_shift;  // of the first baseline from y, pixels
    };
    for (const Case& c : {Case{30.f, 1, 17.49f, -9.99f}, Case{30.f, 2, 17.49f, 9.99f}, Case{0.2f, 0, 0.5f, 0.f},
                          Case{24.f, 0, 24.f, 0.f}}) {
        TextMeta m = meta("H", c.size);
        m.script = c.script;
        const TextLayout l = laid_out(dejavu(), m);
        ASSERT_EQ(l.glyphs.size(), 1u);
        EXPECT_NEAR(l.glyphs[0].size, c.glyph_size, 1e-4) << c.size << " script " << int(c.script);
        EXPECT_NEAR(l.glyphs[0].y - m.y, c.baseline_shift, 1e-3) << c.size << " script " << int(c.script);
    }
}

TEST(TextLayout, VerticalColumnsRunLeftByTheStep) {
    TextMeta m = meta("ab\ncd");
    m.vertical = true;
    m.leading = 40.f;
    const TextLayout l = laid_out(dejavu(), m);
    ASSERT_EQ(l.glyphs.size(), 4u);
    // The second column's glyphs are centred on x − step, one cell below the other.
    EXPECT_LT(l.glyphs[2].x, m.x - 40.f);
    EXPECT_GT(l.glyphs[2].x, m.x - 40.f - 20.f);
    EXPECT_FLOAT_EQ(l.glyphs[3].y - l.glyphs[2].y, 40.f);
    EXPECT_FLOAT_EQ(l.glyphs[0].y, l.glyphs[2].y);
}

TEST(TextLayout, StandardLigaturesUnlessTurnedOff) {
    // DejaVu Sans joins f and i; the second record is removed, the width shrinks.
    TextMeta m = meta("fi");
    const TextLayout joined = laid_out(dejavu(), m);
    m.ot = {"-liga"};
    const TextLayout apart = laid_out(dejavu(), m);
    ASSERT_EQ(joined.glyphs.size(), 1u);
    ASSERT_EQ(apart.glyphs.size(), 2u);
    EXPECT_NE(joined.glyphs[0].glyph, apart.glyphs[0].glyph);
    // Vertical text is never substituted.
    m.ot = {};
    m.vertical = true;
    EXPECT_EQ(laid_out(dejavu(), m).glyphs.size(), 2u);
}

TEST(TextLayout, FractionsAreShapedAloneBeforeTheOtherFeatures) {
    ORVANE_REQUIRE_PEER(test::fonttools_present());
    test::TempDir dir("orvane-frac");
    // 'frac' turns the digits and slash of a fraction into their fraction forms; 'liga'
    // joins slash and two, which only a slash left unshaped by 'frac' can do.
    const test::FeaFont font = test::build_fea_font(
        dir.file("frac.ttf"), "one@31,two@32,slash@2F,a@61,space@20,one.numr,two.dnom,fraction,slash_two",
        "feature liga { sub slash two by slash_two; } liga;\n"
        "feature frac { sub one by one.numr; sub two by two.dnom; sub slash by fraction; } frac;\n");
    ASSERT_TRUE(font.face);
    FontRegistry registry = scan_font_folders({dir.path()});
    TextMeta m = meta("1/2 a/2");
    m.font = "Gsub Fixture";
    EXPECT_EQ(glyph_ids(laid_out(registry, m)), font.glyphs({"one", "slash_two", "a", "slash_two"}));
    m.ot = {"frac"};
    EXPECT_EQ(glyph_ids(laid_out(registry, m)), font.glyphs({"one.numr", "fraction", "two.dnom", "a", "slash_two"}));
    m.ot = {"frac", "-liga"};
    EXPECT_EQ(glyph_ids(laid_out(registry, m)), font.glyphs({"one.numr", "fraction", "two.dnom", "a", "slash", "two"}));
    // A slash that opens the paragraph, or one without digits on both sides, is no fraction.
    m.text = "/2 1/ 1/a";
    EXPECT_EQ(glyph_ids(laid_out(registry, m)),
              font.glyphs({"slash", "two", "one", "slash", "one", "slash", "a"}));
}

}  // namespace
}  // namespace orvane
