// Text records turned into vector outlines with the DejaVu fonts from their fixed folder:
// contours closed without a repeated anchor, placed where the rendered pixels are.
#include "typeset/type_outlines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "typeset/text_layout.h"
#include "typeset/type_render.h"
#include "support/dejavu_fonts.h"

namespace orvane {
namespace {

using test::dejavu;

TextMeta text(std::string s, float size = 72.f) {
    TextMeta m;
    m.text = std::move(s);
    m.font = "DejaVu Sans";
    m.size = size;
    m.x = 100.f;
    m.y = 200.f;
    return m;
}

std::array<float, 4> anchor_bounds(const std::vector<SubPath>& paths) {
    std::array<float, 4> b{1e30f, 1e30f, -1e30f, -1e30f};
    for (const SubPath& sp : paths)
        for (const Anchor& a : sp.anchors) {
            b[0] = std::min(b[0], a.p.x);
            b[1] = std::min(b[1], a.p.y);
            b[2] = std::max(b[2], a.p.x);
            b[3] = std::max(b[3], a.p.y);
        }
    return b;
}

TEST(TypeOutlines, SpacesAndMissingFontsGiveNothing) {
    EXPECT_TRUE(type_glyph_outlines(dejavu(), text("   ")).empty());
    FontRegistry none;
    EXPECT_TRUE(type_glyph_outlines(none, text("A")).empty());
}

TEST(TypeOutlines, TheLetterOIsTwoClosedContoursWithoutARepeatedAnchor) {
    const std::vector<SubPath> o = type_glyph_outlines(dejavu(), text("O"));
    ASSERT_EQ(o.size(), 2u);
    for (const SubPath& sp : o) {
        EXPECT_TRUE(sp.closed);
        ASSERT_GE(sp.anchors.size(), 3u);
        EXPECT_NE(sp.anchors.front().p, sp.anchors.back().p);
    }
}

// Anchors sit at pen + outline × size × 96 / 72 / upem (y flipped), and quadratic
// handles two thirds of the way to their control point.
TEST(TypeOutlines, AnchorsFollowThePenAndTheFontUnits) {
    const TextMeta m = text("O");
    const std::optional<TextLayout> layout = layout_text_lines(dejavu(), m, true);
    ASSERT_TRUE(layout && layout->glyphs.size() == 1);
    const PositionedGlyph& g = layout->glyphs[0];
    const GlyphOutline outline = g.face->outline(g.glyph);
    const float s = 96.f / float(g.face->units_per_em());
    const std::vector<SubPath> o = type_glyph_outlines(dejavu(), m);
    ASSERT_FALSE(o.empty());
    // Every on-curve point of the font is an anchor of the result.
    size_t found = 0, on = 0;
    for (size_t k = 0; k < outline.xs.size(); ++k) {
        if (outline.tags[k] != GlyphOutline::Tag::On) continue;
        ++on;
        const float x = g.x + outline.xs[k] * s, y = g.y - outline.ys[k] * s;
        for (const SubPath& sp : o)
            for (const Anchor& a : sp.anchors)
                if (std::fabs(a.p.x - x) < 1e-3f && std::fabs(a.p.y - y) < 1e-3f) {
                    ++found;
                    goto next;
                }
    next:;
    }
    EXPECT_GT(on, 0u);
    EXPECT_EQ(found, on);
    // A quadratic's two handles: p + 2/3 (c - p) and e + 2/3 (c - e) meet at one control c.
    size_t curves = 0;
    for (const SubPath& sp : o)
        for (size_t k = 0; k < sp.anchors.size(); ++k) {
            const Anchor& a = sp.anchors[k];
            const Anchor& b = sp.anchors[(k + 1) % sp.anchors.size()];
            if (a.o == a.p) continue;
            ++curves;
            const float cx = a.p.x + 1.5f * (a.o.x - a.p.x), cy = a.p.y + 1.5f * (a.o.y - a.p.y);
            const float dx = b.p.x + 1.5f * (b.i.x - b.p.x), dy = b.p.y + 1.5f * (b.i.y - b.p.y);
            EXPECT_NEAR(cx, dx, 1e-2f);
            EXPECT_NEAR(cy, dy, 1e-2f);
        }
    EXPECT_GT(curves, 4u);
}

TEST(TypeOutlines, FauxItalicLeansPointsAboveTheBaseline) {
    // The folder's one family without an italic face: italic is slanted by the program.
    TextMeta slanted = text("l");
    slanted.italic = true;
    slanted.font = "DejaVu Math TeX Gyre";
    const std::optional<TextLayout> layout = layout_text_lines(dejavu(), slanted, true);
    ASSERT_TRUE(layout && !layout->glyphs.empty());
    const std::vector<SubPath> lean = type_glyph_outlines(dejavu(), slanted);
    TextMeta plain = slanted;
    plain.italic = false;
    const std::optional<TextLayout> plain_layout = layout_text_lines(dejavu(), plain, true);
    ASSERT_TRUE(plain_layout && !plain_layout->glyphs.empty());
    ASSERT_TRUE(layout->glyphs[0].faux_italic);
    ASSERT_EQ(layout->glyphs[0].face, plain_layout->glyphs[0].face);
    const std::vector<SubPath> flat = type_glyph_outlines(dejavu(), plain);
    ASSERT_EQ(lean.size(), flat.size());
    for (size_t i = 0; i < lean.size(); ++i)
        for (size_t k = 0; k < lean[i].anchors.size(); ++k) {
            const Point2f a = lean[i].anchors[k].p, b = flat[i].anchors[k].p;
            EXPECT_FLOAT_EQ(a.y, b.y);
            EXPECT_NEAR(a.x - b.x, (slanted.y - b.y) * 0.2f, 1e-3f);
        }
}

// Turned, scaled and underlined text lands where its pixels are.
TEST(TypeOutlines, TheOutlinesCoverTheRenderedInk) {
    TextMeta m = text("Hog", 40.f);
    m.angle = 30.f;
    m.hscale = 1.5f;
    m.underline = true;
    const std::vector<SubPath> o = type_glyph_outlines(dejavu(), m);
    ASSERT_FALSE(o.empty());
    TextMeta plain = m;
    plain.underline = false;
    const Result<TypeBitmap> pic = render_text_meta(dejavu(), plain);
    ASSERT_TRUE(pic.ok());
    std::array<int32_t, 4> ink{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (uint32_t y = 0; y < pic->height; ++y)
        for (uint32_t x = 0; x < pic->width; ++x)
            if (pic->rgba[(size_t(y) * pic->width + x) * 4 + 3] > 128) {
                ink[0] = std::min(ink[0], pic->left + int32_t(x));
                ink[1] = std::min(ink[1], pic->top + int32_t(y));
                ink[2] = std::max(ink[2], pic->left + int32_t(x) + 1);
                ink[3] = std::max(ink[3], pic->top + int32_t(y) + 1);
            }
    const auto b = anchor_bounds(o);
    // Anchors lie on the outline, so the curves' extremes may reach slightly past them.
    EXPECT_NEAR(b[0], float(ink[0]), 3.f);
    EXPECT_NEAR(b[1], float(ink[1]), 3.f);
    EXPECT_NEAR(b[2], float(ink[2]), 3.f);
    EXPECT_NEAR(b[3], float(ink[3]), 3.f);
    // The underline gives no sub-path of its own.
    EXPECT_EQ(o.size(), type_glyph_outlines(dejavu(), plain).size());
}

}  // namespace
}  // namespace orvane
