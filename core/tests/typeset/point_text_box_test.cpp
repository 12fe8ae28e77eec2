// A point text turned into box text keeps its picture: the box is widened until no line
// wraps anew, heightened until no line is cut, and moved so centred and right-aligned
// lines stay where they were. On the DejaVu faces.
#include "typeset/point_text_box.h"

#include <gtest/gtest.h>

#include "support/dejavu_fonts.h"
#include "typeset/text_layout.h"
#include "typeset/type_render.h"

namespace orvane {
namespace {

using test::dejavu;

TEST(PointTextBox, TheBoxTextDrawsWhatThePointTextDrew) {
    struct Case {
        const char* what;
        std::string text;
        uint8_t align = 0;
        float tracking = 0.f, leading = 0.f;
    };
    const std::vector<Case> cases = {
        {"one line, left", "Hello world"},
        {"one line, centred", "Hello world", 1},
        {"two lines of two widths, right", "Hello\nwide world", 2},
        {"tracking widens every line", "Tracked text", 0, 80.f},
        {"three lines at a set leading", "a b\nc d e\nf", 1, 0.f, 30.f},
        {"a line ending in spaces", "Hello   \nworld", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TextMeta point;
        point.text = c.text;
        point.font = "DejaVu Sans";
        point.size = 36.f;
        point.x = 300.f;
        point.y = 200.f;
        point.align = c.align;
        point.tracking = c.tracking;
        point.leading = c.leading;
        const Result<TypeBitmap> drawn = render_text_meta(dejavu(), point);
        ASSERT_TRUE(drawn.ok());
        // The rendered picture is the smallest box the text may have; its height alone is
        // less than a line's ascent and descent, which would cut every line off.
        const TextMeta box = point_text_in_box(dejavu(), point, float(drawn->width), float(drawn->height));
        EXPECT_GE(box.box_width, float(drawn->width));
        EXPECT_GE(box.box_height, float(drawn->height));
        EXPECT_FALSE(text_overflows_box(dejavu(), box));
        const Result<TypeBitmap> boxed = render_text_meta(dejavu(), box);
        ASSERT_TRUE(boxed.ok());
        EXPECT_EQ(boxed->left, drawn->left);
        EXPECT_EQ(boxed->top, drawn->top);
        EXPECT_EQ(boxed->width, drawn->width);
        EXPECT_EQ(boxed->height, drawn->height);
        EXPECT_TRUE(boxed->rgba == drawn->rgba) << "the box text's pixels differ from the point text's";
        // Not bigger than it needs: one pixel narrower wraps a line or one lower cuts one.
        if (box.box_width > float(drawn->width)) {
            TextMeta narrower = box;
            narrower.box_width -= 1.f;
            narrower.box_height = 0.f;
            TextMeta unbounded = box;
            unbounded.box_height = 0.f;
            const auto a = layout_text_lines(dejavu(), narrower, true), b = layout_text_lines(dejavu(), unbounded, true);
            ASSERT_TRUE(a && b);
            bool moved = false;
            for (size_t i = 0; i < std::min(a->glyphs.size(), b->glyphs.size()); ++i) moved |= a->glyphs[i].y != b->glyphs[i].y;
            EXPECT_TRUE(moved) << "a width of " << narrower.box_width << " would do";
        }
        TextMeta lower = box;
        lower.box_height -= 1.f;
        if (lower.box_height >= float(drawn->height)) {
            EXPECT_TRUE(text_overflows_box(dejavu(), lower));
        }
    }
}

TEST(PointTextBox, VerticalTextTakesThePicturesSize) {
    TextMeta vertical;
    vertical.text = "ABC";
    vertical.font = "DejaVu Sans";
    vertical.size = 36.f;
    vertical.vertical = true;
    vertical.x = 40.f;
    const TextMeta box = point_text_in_box(dejavu(), vertical, 50.f, 120.f);
    EXPECT_EQ(box.box_width, 50.f);
    EXPECT_EQ(box.box_height, 120.f);
    EXPECT_EQ(box.x, 40.f);
}

}  // namespace
}  // namespace orvane
