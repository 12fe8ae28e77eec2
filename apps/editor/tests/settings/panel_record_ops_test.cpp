// The operations the panels call on the saved records: text styles, brush presets and the
// recent brushes, tool presets, document notes and the published custom shapes.
#include <gtest/gtest.h>

#include <thread>

#include "settings/brush_presets.h"
#include "settings/custom_shapes.h"
#include "settings/document_notes.h"
#include "settings/text_styles.h"
#include "support/test_support.h"

namespace orvane {
namespace {

TEST(TextStyles, MadeFromTheTextListedAndApplied) {
    // Three styles exist already, so the new one is numbered 4, its place in the list counted from
    // 1.
    std::vector<TextStyle> paragraphs(3);
    TextMeta text;
    text.font = "Serif";
    text.size = 11.6f;
    text.tracking = 20.f;
    text.leading = 14.f;
    // An alignment outside the known values is stored as it is. The row text shows 7 as right
    // alignment.
    text.align = 7;
    append_text_style(paragraphs, TextStyleKind::Paragraph, text);
    ASSERT_EQ(paragraphs.size(), 4u);
    EXPECT_EQ(paragraphs[3], (TextStyle{"Paragraph Style 4", "Serif", 11.6f, 20.f, 14.f, 7}));
    EXPECT_EQ(text_style_row(paragraphs[3], TextStyleKind::Paragraph), "Paragraph Style 4   Right align text");
    // The row rounds the size to whole points, 11.6 to 12, while the style keeps 11.6.
    EXPECT_EQ(text_style_row(paragraphs[3], TextStyleKind::Character), "Paragraph Style 4   Serif 12 pt");
    remove_last_text_style(paragraphs);
    EXPECT_EQ(paragraphs.size(), 3u);

    TextMeta target;
    target.justify = 2;
    // A character style leaves paragraph settings alone: its alignment of 2 is not copied, so the
    // target stays at 0.
    apply_text_style(target, TextStyle{"c", "Sans", 0.f, 5.f, 6.f, 2}, TextStyleKind::Character);
    EXPECT_EQ(target.font, "Sans");
    EXPECT_EQ(target.size, 1.f);  // at least 1
    EXPECT_EQ(target.tracking, 5.f);
    EXPECT_EQ(target.align, 0);
    // A paragraph style sets the alignment and ends justification, so the 2 set above becomes 0.
    // Its empty font does not reach the text.
    apply_text_style(target, TextStyle{"p", "", 0.f, 0.f, 0.f, 1}, TextStyleKind::Paragraph);
    EXPECT_EQ(target.align, 1);
    EXPECT_EQ(target.justify, 0);
    EXPECT_EQ(target.font, "Sans");
    // A character style without a font keeps the text's, and gives the rest.
    apply_text_style(target, TextStyle{"e", "", 30.f, 7.f, 8.f, 0}, TextStyleKind::Character);
    EXPECT_EQ(target.font, "Sans");
    EXPECT_EQ(target.size, 30.f);
    EXPECT_EQ(target.leading, 8.f);
    // The first entries: "None" clears tracking and leading only, "Basic Paragraph" aligns
    // left and ends justification.
    target.align = 2;
    target.justify = 3;
    reset_text_style(target, TextStyleKind::Character);
    EXPECT_EQ(target.tracking, 0.f);
    EXPECT_EQ(target.leading, 0.f);
    EXPECT_EQ(target.size, 30.f);
    EXPECT_EQ(target.align, 2);
    reset_text_style(target, TextStyleKind::Paragraph);
    EXPECT_EQ(target.align, 0);
    EXPECT_EQ(target.justify, 0);
}

// The remaining fields keep their defaults, so two presets made with the same name and tip compare
// equal. The duplicate and rename checks rest on that.
BrushPreset named(std::string name, std::optional<std::string> tip = std::nullopt) {
    BrushPreset p;
    p.name = std::move(name);
    p.tip = std::move(tip);
    return p;
}

BrushPreset sized(float size) {
    BrushPreset p;
    p.size = size;
    return p;
}

TEST(BrushPresets, RecentBrushesKeepEightNewestFirstWithoutDuplicates) {
    std::vector<BrushPreset> recent;
    // Nine brushes, b0 to b8, go into a list of eight: each is put in front, so b0 drops off the
    // end and b1 becomes the last.
    for (int i = 0; i < 9; ++i) note_recent_brush(recent, named("b" + std::to_string(i)));
    ASSERT_EQ(recent.size(), 8u);
    EXPECT_EQ(recent.front().name, "b8");
    EXPECT_EQ(recent.back().name, "b1");
    // b4 is in the list already, so it moves to the front and nothing is pushed out.
    note_recent_brush(recent, named("b4"));
    EXPECT_EQ(recent.size(), 8u);
    EXPECT_EQ(recent.front().name, "b4");
    EXPECT_EQ(std::count(recent.begin(), recent.end(), named("b4")), 1);

    std::vector<BrushPreset> saved = {named("b4"), named("b4", "Tip")};
    // The preset to rename is passed as saved[0], an entry the call itself changes. The recent
    // list must still be matched against the old name, "b4" without a tip.
    rename_brush_preset(saved, recent, saved[0], "Soft");
    EXPECT_EQ(saved[0].name, "Soft");
    EXPECT_EQ(saved[1].name, "b4");  // another tip: another preset
    EXPECT_EQ(recent.front().name, "Soft");

    // Sizes are held between 1 and 5000. A preset without a size gives back the current one, here
    // 10.
    EXPECT_EQ(brush_preset_size(sized(9000.f), 10.f), 5000.f);
    EXPECT_EQ(brush_preset_size(sized(0.25f), 10.f), 1.f);
    EXPECT_EQ(brush_preset_size(BrushPreset{}, 10.f), 10.f);
    EXPECT_EQ(tool_preset_row(ToolPreset{"Soft", "brush", 29.5f, 0.f, 0.f, 0.f}, "Brush Tool"), "Soft  \xC2\xB7  Brush Tool 30 px");
}

TEST(DocumentNotes, StoredByPathAndRemovedWhenEmpty) {
    Settings s = default_settings();
    store_document_notes(s, "/a/x.png", {Note{1.f, 2.f, "one"}});
    // A note with empty text is still a note and is stored. Only an empty list removes the path's
    // entry.
    store_document_notes(s, "/b/x.png", {Note{3.f, 4.f, ""}});
    EXPECT_EQ(s.notes.size(), 2u);
    EXPECT_EQ(stored_document_notes(s, "/a/x.png"), (std::vector<Note>{Note{1.f, 2.f, "one"}}));
    store_document_notes(s, "/a/x.png", {});
    EXPECT_EQ(s.notes.count("/a/x.png"), 0u);
    EXPECT_TRUE(stored_document_notes(s, "/a/x.png").empty());
    // A path that is not UTF-8 is kept under its lossy text, so that it can be saved.
    store_document_notes(s, "/c/\xFF.png", {Note{}});
    // The byte 0xFF cannot occur in UTF-8. It is replaced by U+FFFD, whose UTF-8 bytes are EF BF
    // BD, and the entry's key is that text.
    EXPECT_EQ(s.notes.count("/c/\xEF\xBF\xBD.png"), 1u);
}

TEST(CustomShapes, PublishedListIsReadUnderItsLockAndNamed) {
    // Published before the readers start, so that they can find one shape or two but not an empty
    // list.
    publish_custom_shapes({VecPath{"Tri", {}}});
    std::vector<std::thread> readers;
    // Sized up front and not resized afterwards: each thread writes its own element, and the main
    // thread reads them only after joining.
    std::vector<size_t> seen(4);
    for (size_t i = 0; i < seen.size(); ++i)
        readers.emplace_back([&, i] {
            for (int k = 0; k < 200; ++k) seen[i] = published_custom_shapes().size();
        });
    // The list is replaced over and over while the readers run, so a size other than 1 or 2 would
    // mean that a half-changed list was seen.
    for (int k = 0; k < 200; ++k) publish_custom_shapes({VecPath{"Tri", {}}, VecPath{"Star", {}}});
    for (auto& t : readers) t.join();
    EXPECT_EQ(published_custom_shapes().size(), 2u);
    for (size_t n : seen) EXPECT_TRUE(n == 1 || n == 2);
    publish_custom_shapes({});
    EXPECT_EQ(custom_shape_name("  Arrow \n", 3), "Arrow");
    // A name of blanks alone falls back to a numbered one. The index counts from 0, so 3 gives
    // "Shape 4".
    EXPECT_EQ(custom_shape_name(" \t", 3), "Shape 4");
}

}  // namespace
}  // namespace orvane
