// The text field on the canvas, through the drawn frame: while a text is typed it shows
// in the text's own font at its size on screen, where the committed layer then draws it.
// Windowless runs at 1280 × 800 on a white picture at 100 % with the DejaVu fonts.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <string>
#include <vector>

#include "base/json/json_tree.h"
#include "peer_required.h"
#include "support/dark_ink.h"
#include "support/snapshot_shot.h"

namespace orvane {
namespace {

using test::Ink;
using test::ink_of;
using test::intersection_over_union;

using test::number_at;

class TypeFieldFont : public ::testing::Test {
protected:
    static constexpr int kProbeX = 640, kProbeY = 450;

    void SetUp() override {
        ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
        dir = test::scratch_folder("type-field-font");
        in = dir / "white.png";
        ASSERT_EQ(test::run_tool({"convert", "-size", "600x200", "xc:white", "PNG24:" + in.string()}).exit_code, 0);
        const test::SnapshotShot probe = test::snapshot_with_steps(in, "1280x800", {"--hover", point(kProbeX, kProbeY)});
        ASSERT_EQ(number_at(probe.state, "zoom"), 1.0);
        const auto p = test::pointer_at(probe.state);
        origin = {kProbeX - p[0], kProbeY - p[1]};
    }
    static std::string point(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }

    // "Hamburg" typed with the type tool at document (30, 140) in `family` at `size` pt,
    // then the steps.
    test::SnapshotShot typed(const std::string& family, const std::string& size, std::vector<std::string> then) {
        std::vector<std::string> steps{"--then-action", "type.field.font=" + family, "--then-action", "type.field.size=" + size,
                                       "--then-tool",   "type",
                                       "--click",       point(origin[0] + 30, origin[1] + 140),
                                       "--type",        "Hamburg"};
        steps.insert(steps.end(), then.begin(), then.end());
        return test::snapshot_with_steps(in, "1280x800", steps);
    }
    // The document's part of the frame.
    Ink ink_in_document(const std::filesystem::path& png) const {
        return ink_of(png, origin[0], origin[1], origin[0] + 600, origin[1] + 200);
    }

    test::ScopedEnv fonts{"ORVANE_FONT_DIR", std::string("/usr/share/fonts/truetype/dejavu")};
    std::filesystem::path dir, in;
    std::array<int, 2> origin{0, 0};
};

// The field draws the letters the layer will have: in DejaVu Serif 48 pt at 100 % its
// ink lies within 2 px of the committed layer's and covers the same pixels. The field's
// caret is left out: only the letters' columns are compared.
TEST_F(TypeFieldFont, TheFieldShowsTheTextInItsOwnFontWhereTheLayerDrawsIt) {
    const test::SnapshotShot typing = typed("DejaVu Serif", "48", {"--hover", point(20, 20)});
    const test::SnapshotShot committed = typed("DejaVu Serif", "48", {"--key", "Enter,c", "--hover", point(20, 20)});
    ASSERT_EQ(test::strings_at(committed.state, "undo"), std::vector<std::string>{"Add Hamburg"});
    const Ink layer = ink_in_document(committed.picture);
    ASSERT_GT(layer.count, 1500u) << "48 pt letters";
    // The caret stands right of the last letter: compare up to the layer's right edge.
    const Ink field = ink_of(typing.picture, origin[0], origin[1], layer.right + 1, origin[1] + 200);
    const Ink layer_part = ink_of(committed.picture, origin[0], origin[1], layer.right + 1, origin[1] + 200);
    EXPECT_NEAR(field.left, layer.left, 2);
    EXPECT_NEAR(field.top, layer.top, 2);
    EXPECT_NEAR(field.bottom, layer.bottom, 2);
    const Ink field_all = ink_in_document(typing.picture);
    EXPECT_LE(field_all.right, layer.right + 4) << "the field ends where the layer's letters end";
    EXPECT_GE(intersection_over_union(field, layer_part), 0.8)
        << "field ink " << field.count << " px, layer ink " << layer_part.count << " px";
}

// Before its font is in the atlas the field draws in the interface font scaled to the
// text's width; from the next frame on in its own. A serif and a sans text thus ink
// differently while typed, as they will when committed.
TEST_F(TypeFieldFont, TwoFamiliesShowDifferentLettersWhileTyped) {
    const Ink serif = ink_in_document(typed("DejaVu Serif", "48", {"--hover", point(20, 20)}).picture);
    const Ink sans = ink_in_document(typed("DejaVu Sans", "48", {"--hover", point(20, 20)}).picture);
    ASSERT_GT(serif.count, 1000u);
    ASSERT_GT(sans.count, 1000u);
    EXPECT_LT(intersection_over_union(serif, sans), 0.8);
}

// Box text shows in the field wrapped as the box will wrap it: while "The quick brown
// fox" is typed into a 260-px box, its ink stands on the two lines the committed layer
// draws, from the box's left edge (it ran on one line, scrolled, its start out of sight).
TEST_F(TypeFieldFont, BoxTextIsShownWrappedInItsBox) {
    const auto shot = [&](bool commit) {
        std::vector<std::string> steps{"--then-tool", "type", "--drag",
                                       point(origin[0] + 20, origin[1] + 10) + "," + point(origin[0] + 280, origin[1] + 190),
                                       "--type", "The quick brown fox"};
        if (commit) steps.insert(steps.end(), {"--key", "Enter,c"});
        steps.insert(steps.end(), {"--hover", point(20, 20)});
        return test::snapshot_with_steps(in, "1280x800", steps);
    };
    const test::SnapshotShot typing = shot(false), committed = shot(true);
    ASSERT_EQ(typing.run.exit_code, 0) << typing.run.err;
    ASSERT_EQ(test::text_at(typing.state, "type_edit"), "The quick brown fox");
    const Ink layer_all = ink_in_document(committed.picture);
    ASSERT_GT(layer_all.count, 1500u) << "two lines of 36 pt letters";
    // The caret stands right of the last letter: compare up to the layer's right edge.
    const Ink field = ink_of(typing.picture, origin[0], origin[1], layer_all.right + 1, origin[1] + 200);
    const Ink layer = ink_of(committed.picture, origin[0], origin[1], layer_all.right + 1, origin[1] + 200);
    EXPECT_NEAR(field.left, layer.left, 3);
    EXPECT_NEAR(field.top, layer.top, 3);
    EXPECT_NEAR(field.bottom, layer.bottom, 3) << "the second line is shown";
    EXPECT_LE(ink_in_document(typing.picture).right, layer.right + 6) << "nothing but the caret past the letters";
    EXPECT_GE(intersection_over_union(field, layer), 0.7)
        << "field ink " << field.count << " px, layer ink " << layer.count << " px";
}

// Up and Shift+Up in the field from the very end of a two-line text, where the caret
// just stands after typing: the caret goes to the line above at the column it left, as
// from anywhere else in the line (the field once took it to the start of its own line).
// "aaaaaa" over "aaa": every letter has one width, so the column is the third.
TEST_F(TypeFieldFont, UpFromTheEndOfTheTextGoesToTheLineAbove) {
    struct Case {
        const char* what;
        std::vector<std::string> keys;
        const char* edit;
    };
    const std::vector<Case> cases = {
        {"Up at the end", {"--key", "Up"}, "aaaZaaa\naaa"},
        {"Up one letter before the end", {"--key", "Left", "--key", "Up"}, "aaZaaaa\naaa"},
        {"Shift+Up selects back to the column above", {"--key", "Up,s"}, "aaaZ"},
        {"Up on the first line stays there", {"--key", "Up", "--key", "Up"}, "aaaZaaa\naaa"},
        {"Up at the end of a text ending in a line break", {"--key", "Enter", "--key", "Up"}, "aaaaaa\nZaaa\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> steps{"--then-tool", "type",    "--click", point(origin[0] + 30, origin[1] + 80),
                                       "--type",      "aaaaaa",  "--key",   "Enter",
                                       "--type",      "aaa"};
        steps.insert(steps.end(), c.keys.begin(), c.keys.end());
        steps.insert(steps.end(), {"--type", "Z"});
        const test::SnapshotShot shot = test::snapshot_with_steps(in, "1280x800", steps);
        ASSERT_EQ(shot.run.exit_code, 0) << shot.run.err;
        EXPECT_EQ(test::text_at(shot.state, "type_edit"), c.edit);
    }
}

}  // namespace
}  // namespace orvane
