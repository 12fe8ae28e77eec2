// The type field's soft line breaks for box text, with every character 10 px wide: where
// the lines wrap, and the text recovered from a field the user edited across them.
#include "type/field_soft_wrap.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

float ten(char32_t) { return 10.f; }

TEST(FieldSoftWrap, LinesWrapAsTheBoxWrapsThem) {
    struct Case {
        const char* what;
        std::string text;
        float first_limit, limit;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {"a line that fits", "abc def", 70.f, 70.f, "abc def"},
        {"after the last space, which stays on its line", "abc def ghi", 70.f, 70.f, "abc def \nghi"},
        {"a word longer than the line breaks before the letter that passes", "abcdefgh", 50.f, 50.f, "abcde\nfgh"},
        {"spaces never pass the limit", "abc      def", 30.f, 30.f, "abc      \ndef"},
        {"a hard line break starts a paragraph", "ab cd\nef gh", 40.f, 40.f, "ab \ncd\nef \ngh"},
        {"the first line of a paragraph has its own limit", "ab cd ef", 30.f, 60.f, "ab \ncd ef"},
        {"letters of two and three bytes count as one", "ệệ ệệ", 30.f, 30.f, "ệệ \nệệ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SoftWrappedText w = soft_wrap(c.text, c.first_limit, c.limit, ten);
        EXPECT_EQ(w.shown, c.shown);
        // Taking the breaks out gives the text back.
        std::string back;
        for (size_t i = 0, k = 0; i < w.shown.size(); ++i) {
            if (k < w.breaks.size() && w.breaks[k] == i) {
                ++k;
                continue;
            }
            back.push_back(w.shown[i]);
        }
        EXPECT_EQ(back, c.text);
    }
}

TEST(FieldSoftWrap, EditsAcrossSoftBreaksChangeTheTextOnly) {
    // "abc def ghi" shown as "abc def \nghi" (the break at 8).
    const SoftWrappedText w = soft_wrap("abc def ghi", 70.f, 70.f, ten);
    ASSERT_EQ(w.breaks, std::vector<size_t>{8});
    struct Case {
        const char* what;
        std::string after;
        bool backwards;
        std::string text;
        std::optional<size_t> caret;
    };
    const std::vector<Case> cases = {
        {"a letter typed on the second line", "abc def \ngXhi", false, "abc def gXhi", std::nullopt},
        {"a letter typed on the first line", "abXc def \nghi", false, "abXc def ghi", std::nullopt},
        {"Backspace at the wrapped line's start takes the space before", "abc def ghi", true, "abc defghi", 7u},
        {"Delete at the first line's end takes the letter after", "abc def ghi", false, "abc def hi", 8u},
        {"a selection over the break replaced", "abc dZhi", false, "abc dZhi", std::nullopt},
        {"a hard line break typed before the break", "abc\n def \nghi", false, "abc\n def ghi", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const UnwrappedEdit e = unwrap_edit(w.shown, w.breaks, c.after, c.backwards);
        EXPECT_EQ(e.text, c.text);
        EXPECT_EQ(e.caret, c.caret);
    }
    // Places in the edited buffer map to places in the text past the breaks left standing.
    const UnwrappedEdit typed = unwrap_edit(w.shown, w.breaks, "abc def \ngXhi", false);
    EXPECT_EQ(typed.breaks, std::vector<size_t>{8});
    EXPECT_EQ(typed.real_offset(11), 10u);
    EXPECT_EQ(shown_offset(w.breaks, 8), 9u) << "a place at a break lies after it";
    EXPECT_EQ(shown_offset(w.breaks, 3), 3u);
}

}  // namespace
}  // namespace orvane
