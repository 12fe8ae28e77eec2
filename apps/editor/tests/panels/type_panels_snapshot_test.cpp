// The Character, Paragraph and Glyphs panels, end to end: windowless runs with the DejaVu
// fonts from their fixed folder. Their flyouts list their controls in the snapshot's
// "type_controls"; their edits are the "type.field." and "type.insert_glyph." commands,
// run here as the panels run them, and read back from the text record and the undo list.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/json/json_tree.h"
#include "peer_required.h"
#include "support/frame_pixels.h"
#include "support/snapshot_shot.h"

namespace orvane {
namespace {

std::string field(const JsonValue& state, std::string_view key, std::string_view name) {
    const JsonValue* o = state.kind() == JsonValue::Kind::Object ? state.find(key) : nullptr;
    const JsonValue* v = o && o->kind() == JsonValue::Kind::Object ? o->find(name) : nullptr;
    return v ? json_tree_text(*v, JsonStyle::Compact) : "<missing>";
}

// The centre of a noted control as a step's point; "" without it.
std::string centre_of(const JsonValue& state, std::string_view name, int dx = 0) {
    const JsonValue* o = state.kind() == JsonValue::Kind::Object ? state.find("type_controls") : nullptr;
    const JsonValue* c = o && o->kind() == JsonValue::Kind::Object ? o->find("controls") : nullptr;
    const JsonValue* r = c && c->kind() == JsonValue::Kind::Object ? c->find(name) : nullptr;
    if (!r || r->kind() != JsonValue::Kind::Array || r->as_array().size() != 4) return "";
    const auto at = [&](size_t i) { return int(r->as_array()[i].as_number().as_f64()); };
    return std::to_string((at(0) + at(2)) / 2 + dx) + "," + std::to_string((at(1) + at(3)) / 2);
}

std::string top(const JsonValue& state, std::string_view key) {
    const JsonValue* v = state.kind() == JsonValue::Kind::Object ? state.find(key) : nullptr;
    return v ? json_tree_text(*v, JsonStyle::Compact) : "<missing>";
}

class TypePanelsSnapshot : public ::testing::Test {
protected:
    void SetUp() override {
        ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
        dir = test::scratch_folder("type-panel-runs");
        in = dir / "white.png";
        ASSERT_EQ(test::run_tool({"convert", "-size", "400x300", "xc:white", "PNG24:" + in.string()}).exit_code, 0);
    }
    // The type tool clicked on the canvas and "Hi" typed, then the steps.
    test::SnapshotShot typed(std::vector<std::string> then) {
        std::vector<std::string> args{in.string(), "--lang", "en", "--size", "1280x800", "--then-tool", "type",
                                      "--click", "640,450", "--type", "Hi"};
        args.insert(args.end(), then.begin(), then.end());
        return test::snapshot_run(args);
    }

    test::ScopedEnv fonts{"ORVANE_FONT_DIR", std::string("/usr/share/fonts/truetype/dejavu")};
    std::filesystem::path dir, in;
};

TEST_F(TypePanelsSnapshot, TheFlyoutsListTheirControls) {
    const struct {
        const char* command;
        std::vector<const char*> controls;
    } cases[] = {{"window.paragraph", {"paragraph.align.1", "paragraph.justify.4", "paragraph.indent_first"}},
                 {"window.character", {"character.family", "character.tracking", "character.toggle.4", "character.color"}},
                 {"window.glyphs", {"glyphs.0", "glyphs.142"}}};
    for (const auto& c : cases) {
        const auto r = typed({"--key", "Enter,c", "--then-action", c.command});
        ASSERT_EQ(r.run.exit_code, 0) << r.run.err;
        const JsonValue* controls = r.state.find("type_controls");
        ASSERT_TRUE(controls && controls->kind() == JsonValue::Kind::Object) << c.command;
        for (const char* name : c.controls) EXPECT_NE(field(*controls, "controls", name), "<missing>") << name;
        EXPECT_EQ(field(*controls, "controls", "glyphs.143"), "<missing>");
    }
}

// The controls' sizes and gaps as the frame lays them out: the style toggles 22 high, at
// least 26 wide (as wide as a longer label needs) and 3 px apart in one row;
// the colour swatch 40 × 18 without an outline, a separator (6 px, a 1 px line, 6 px)
// before the 80 px anti-aliasing box; the paragraph buttons 26 × 24, 2 px apart, 6 px
// between the alignment and the justification ones.
TEST_F(TypePanelsSnapshot, TheControlsTakeTheirSizesAndGaps) {
    const auto character = typed({"--key", "Enter,c", "--then-action", "window.character"});
    ASSERT_EQ(character.run.exit_code, 0) << character.run.err;
    const auto rect = [](const test::SnapshotShot& shot, const std::string& name) { return test::noted_rect(shot.state, name); };
    for (int i = 0; i < 8; ++i) {
        const auto a = rect(character, "character.toggle." + std::to_string(i));
        // At least 26 wide: "TT" needs two more for its label and the frame's padding.
        EXPECT_EQ(a[2] - a[0], i == 2 ? 28 : 26) << i;
        EXPECT_EQ(a[3] - a[1], 22) << i;
        if (i == 7) break;
        const auto b = rect(character, "character.toggle." + std::to_string(i + 1));
        EXPECT_EQ(b[0] - a[2], 3) << i;
        EXPECT_EQ(b[1], a[1]) << "toggle " << i + 1 << " shares the row";
    }
    const auto swatch = rect(character, "character.color"), combo = rect(character, "character.antialias");
    EXPECT_EQ(swatch[2] - swatch[0], 40);
    EXPECT_EQ(swatch[3] - swatch[1], 18);
    EXPECT_EQ(combo[2] - combo[0], 80);
    EXPECT_EQ(combo[0] - swatch[2], 13);
    const test::FramePixels f = test::read_frame_pixels(character.picture);
    // The separator's line in the outline grey halfway between them; no grey outline
    // (#8C8C8C) around the swatch.
    EXPECT_GT(f.count(0x333333, uint32_t(swatch[2] + 6), uint32_t(swatch[1]), uint32_t(swatch[2] + 7), uint32_t(swatch[3])),
              10u);
    EXPECT_EQ(f.count(0x8C8C8C, uint32_t(swatch[0] - 1), uint32_t(swatch[1] - 1), uint32_t(swatch[2] + 1),
                      uint32_t(swatch[3] + 1)),
              0u);

    const auto paragraph = typed({"--key", "Enter,c", "--then-action", "window.paragraph"});
    ASSERT_EQ(paragraph.run.exit_code, 0) << paragraph.run.err;
    const auto left = rect(paragraph, "paragraph.align.0"), centre = rect(paragraph, "paragraph.align.1");
    const auto right = rect(paragraph, "paragraph.align.2"), justify = rect(paragraph, "paragraph.justify.1");
    EXPECT_EQ(left[2] - left[0], 26);
    EXPECT_EQ(left[3] - left[1], 24);
    EXPECT_EQ(centre[0] - left[2], 2);
    EXPECT_EQ(justify[0] - right[2], 6);
}

// The number fields stand in grids with their labels beside them: Character in four
// columns (label, field, label, field) of three rows, Paragraph in two columns (label,
// field) of five rows, the cells 6 px apart.
TEST_F(TypePanelsSnapshot, TheNumberFieldsStandInGridsBesideTheirLabels) {
    const struct {
        const char* command;
        const char* first;  // the control whose left edge starts the panel's column
        std::vector<std::vector<const char*>> rows;
    } cases[] = {{"window.character",
                  "character.family",
                  {{"character.size", "character.leading"},
                   {"character.tracking", "character.baseline"},
                   {"character.vscale", "character.hscale"}}},
                 {"window.paragraph",
                  "paragraph.align.0",
                  {{"paragraph.indent_left"},
                   {"paragraph.indent_right"},
                   {"paragraph.indent_first"},
                   {"paragraph.space_before"},
                   {"paragraph.space_after"}}}};
    for (const auto& c : cases) {
        const auto r = typed({"--key", "Enter,c", "--then-action", c.command});
        ASSERT_EQ(r.run.exit_code, 0) << r.run.err;
        const test::FramePixels f = test::read_frame_pixels(r.picture);
        const std::array<int, 4> first = test::noted_rect(r.state, c.first);
        ASSERT_GE(first[0], 0) << c.command;
        int previous_bottom = -1;
        for (const auto& row : c.rows) {
            int label_left = first[0], top = -1;
            for (size_t k = 0; k < row.size(); ++k) {
                const std::array<int, 4> box = test::noted_rect(r.state, row[k]);
                ASSERT_GE(box[0], 0) << row[k];
                if (k == 0) top = box[1];
                EXPECT_EQ(box[1], top) << row[k] << " stands on its row";
                // The column's field starts where the same column's field starts in the first row.
                const std::array<int, 4> above = test::noted_rect(r.state, c.rows.front()[k]);
                EXPECT_EQ(box[0], above[0]) << row[k];
                // Its label's letters lie left of it on its row.
                ASSERT_GT(box[0], label_left + 6) << row[k];
                EXPECT_GT(f.count_brighter(120, uint32_t(label_left), uint32_t(box[1]), uint32_t(box[0] - 6), uint32_t(box[3])), 8u)
                    << row[k];
                label_left = box[2] + 6;
            }
            if (previous_bottom >= 0) {
                EXPECT_GE(top - previous_bottom, 6) << row.front();
            }
            previous_bottom = test::noted_rect(r.state, row.front())[3];
        }
    }
}

// The colour swatch names what it does when hovered.
TEST_F(TypePanelsSnapshot, TheColourSwatchHasItsTooltip) {
    const auto opened = typed({"--key", "Enter,c", "--then-action", "window.character"});
    const std::string centre = centre_of(opened.state, "character.color");
    ASSERT_FALSE(centre.empty());
    const auto hovered = typed({"--key", "Enter,c", "--then-action", "window.character", "--hover", centre});
    const auto rect = test::noted_rect(opened.state, "character.color");
    const test::FramePixels a = test::read_frame_pixels(opened.picture), b = test::read_frame_pixels(hovered.picture);
    // The tooltip opens beside and below the pointer, over the panel.
    size_t differing = 0;
    for (uint32_t y = uint32_t(rect[3]); y < uint32_t(rect[3] + 40); ++y)
        for (uint32_t x = uint32_t(rect[0]); x < uint32_t(rect[0] + 200); ++x) differing += a.at(x, y) != b.at(x, y);
    EXPECT_GT(differing, 30u);
}

// The Superscript and Subscript toggles draw "T¹" and "T₁": right of the T, the small
// one stands high in the first and low in the second (not the atlas's "?" for a glyph
// it lacks, which reaches the T's top).
TEST_F(TypePanelsSnapshot, TheScriptTogglesDrawTheirRaisedAndLoweredOne) {
    const auto r = typed({"--key", "Enter,c", "--then-action", "window.character"});
    ASSERT_EQ(r.run.exit_code, 0) << r.run.err;
    const test::FramePixels frame = test::read_frame_pixels(r.picture);
    // The label's ink rows, and the rows inked right of the T's bar.
    struct Ink {
        int top = INT32_MAX, bottom = -1, right_top = INT32_MAX, right_bottom = -1;
    };
    auto ink_of = [&](std::string_view control) {
        Ink ink;
        const JsonValue* rect = r.state.find("type_controls")->find("controls")->find(control);
        EXPECT_NE(rect, nullptr) << control;
        if (!rect) return ink;
        const auto at = [&](size_t i) { return int(rect->as_array()[i].as_number().as_f64()); };
        const auto inked = [&](int x, int y) {
            const uint32_t c = frame.at(uint32_t(x), uint32_t(y));
            return (c >> 16 & 0xFF) > 128 && (c >> 8 & 0xFF) > 128 && (c & 0xFF) > 128;
        };
        int left = INT32_MAX;
        for (int y = at(1); y < at(3); ++y)
            for (int x = at(0); x < at(2); ++x)
                if (inked(x, y)) left = std::min(left, x), ink.top = std::min(ink.top, y), ink.bottom = std::max(ink.bottom, y);
        // The T's bar is about 7 pixels wide at this size.
        for (int y = at(1); y < at(3); ++y)
            for (int x = left + 8; x < at(2); ++x)
                if (inked(x, y)) ink.right_top = std::min(ink.right_top, y), ink.right_bottom = std::max(ink.right_bottom, y);
        return ink;
    };
    const Ink sup = ink_of("character.toggle.4"), sub = ink_of("character.toggle.5");
    ASSERT_GE(sup.right_bottom, 0);
    ASSERT_GE(sub.right_bottom, 0);
    const int sup_middle = (sup.top + sup.bottom) / 2, sub_middle = (sub.top + sub.bottom) / 2;
    EXPECT_EQ(sup.right_top, sup.top);
    EXPECT_LE(sup.right_bottom, sup_middle);
    EXPECT_GT(sub.right_top, sub_middle - 1);
    EXPECT_EQ(sub.right_bottom, sub.bottom);
}

// The whole of the hint shows while nothing is typed: it wraps inside the flyout instead
// of running past its right edge, in both languages.
TEST_F(TypePanelsSnapshot, TheGlyphsHintWrapsInsideTheFlyout) {
    for (const char* lang : {"en", "vi"}) {
        const auto r = test::snapshot_run(
            {in.string(), "--lang", lang, "--size", "1280x800", "--then-action", "window.glyphs"});
        ASSERT_EQ(r.run.exit_code, 0) << r.run.err;
        const JsonValue* controls = r.state.find("type_controls");
        ASSERT_TRUE(controls && controls->kind() == JsonValue::Kind::Object) << r.run.out;
        const auto rect = [&](const char* name) {
            const JsonValue* v = controls->find("controls") ? controls->find("controls")->find(name) : nullptr;
            std::array<int, 4> out{-1, -1, -1, -1};
            if (v && v->kind() == JsonValue::Kind::Array && v->as_array().size() == 4)
                for (size_t i = 0; i < 4; ++i) out[i] = int(v->as_array()[i].as_number().as_f64());
            return out;
        };
        const std::array<int, 4> hint = rect("glyphs.hint"), cells = rect("glyphs.cells");
        ASSERT_GE(hint[0], 0) << lang;
        ASSERT_GE(cells[0], 0) << lang;
        EXPECT_LE(hint[2], cells[2]) << lang << ": the hint reaches past the flyout's right edge";
        const test::FramePixels frame = test::read_frame_pixels(r.picture);
        ASSERT_GT(frame.width, 0u);
        const auto x0 = uint32_t(hint[0]), y0 = uint32_t(hint[1]), y1 = uint32_t(hint[3]);
        const auto right = uint32_t(cells[2]), middle = (y0 + y1) / 2;
        // Its text goes on in a second line, and no letter is cut at the flyout's edge.
        EXPECT_GT(frame.count_brighter(60, x0, middle, right, y1), 20u) << lang;
        EXPECT_EQ(frame.count_brighter(60, right - 3, y0, right, y1), 0u) << lang;
    }
}

// The palette's glyphs are set at 16 px in the current text's family whether or not an
// edit runs: the disabled cells show each glyph with the same ink box, within its cell, as
// the cells of a running edit (only their colours differ).
TEST_F(TypePanelsSnapshot, TheGlyphsKeepTheirSizeAndFaceWhileThePaletteIsDisabled) {
    const auto idle = test::snapshot_run({in.string(), "--lang", "en", "--size", "1280x800", "--then-action", "window.glyphs"});
    const auto typing = typed({"--then-action", "window.glyphs"});
    ASSERT_EQ(idle.run.exit_code, 0) << idle.run.err;
    ASSERT_EQ(typing.run.exit_code, 0) << typing.run.err;
    const test::FramePixels a = test::read_frame_pixels(idle.picture), b = test::read_frame_pixels(typing.picture);
    // The box of the pixels that stand out from the cell's own fill, relative to the cell.
    const auto ink_box = [](const test::FramePixels& f, const std::array<int, 4>& cell) {
        const uint32_t fill = f.at(uint32_t(cell[0] + 2), uint32_t(cell[1] + 2));
        const auto level = [](uint32_t c) { return int(c >> 8 & 0xFF); };
        std::array<int, 4> box{INT32_MAX, INT32_MAX, -1, -1};
        for (int y = cell[1] + 1; y + 1 < cell[3]; ++y)
            for (int x = cell[0] + 1; x + 1 < cell[2]; ++x)
                if (std::abs(level(f.at(uint32_t(x), uint32_t(y))) - level(fill)) > 16)
                    box = {std::min(box[0], x - cell[0]), std::min(box[1], y - cell[1]), std::max(box[2], x - cell[0]),
                           std::max(box[3], y - cell[1])};
        return box;
    };
    for (const int index : {0, 16, 49, 67}) {
        const std::string name = "glyphs." + std::to_string(index);
        const std::array<int, 4> at_rest = test::noted_rect(idle.state, name), live = test::noted_rect(typing.state, name);
        ASSERT_GE(at_rest[0], 0) << name;
        ASSERT_GE(live[0], 0) << name;
        const std::array<int, 4> inked = ink_box(b, live);
        ASSERT_GE(inked[2], 0) << name;
        EXPECT_EQ(ink_box(a, at_rest), inked) << name;
    }
}

TEST_F(TypePanelsSnapshot, AFieldOfTheActiveTypeLayerIsOneEditTypeStep) {
    const auto r = typed({"--key", "Enter,c", "--then-action", "type.field.align=1", "--then-action",
                          "type.field.tracking=200"});
    ASSERT_EQ(r.run.exit_code, 0) << r.run.err;
    EXPECT_EQ(field(r.state, "text", "align"), "1");
    EXPECT_EQ(field(r.state, "text", "tracking"), "200.0");
    EXPECT_EQ(test::strings_at(r.state, "undo"), (std::vector<std::string>{"Add Hi", "Edit Type", "Edit Type"}));
    // Out of range is clamped; an unknown field or a value that is no number changes nothing.
    const auto clamped = typed({"--key", "Enter,c", "--then-action", "type.field.tracking=99999", "--then-action",
                                "type.field.nonsense=1", "--then-action", "type.field.size=big"});
    ASSERT_EQ(clamped.run.exit_code, 0) << clamped.run.err;
    EXPECT_EQ(field(clamped.state, "text", "tracking"), "10000.0");
    EXPECT_EQ(test::strings_at(clamped.state, "undo"), (std::vector<std::string>{"Add Hi", "Edit Type"}));
}

TEST_F(TypePanelsSnapshot, WhileTypingAFieldChangesTheEditAndRecordsNothingUntilTheCommit) {
    const auto during = typed({"--then-action", "type.field.leading=60", "--then-action", "type.field.script=1"});
    ASSERT_EQ(during.run.exit_code, 0) << during.run.err;
    EXPECT_EQ(test::strings_at(during.state, "undo"), std::vector<std::string>{});
    const auto after = typed({"--then-action", "type.field.leading=60", "--key", "Enter,c"});
    ASSERT_EQ(after.run.exit_code, 0) << after.run.err;
    EXPECT_EQ(field(after.state, "text", "leading"), "60.0");
    EXPECT_EQ(test::strings_at(after.state, "undo"), std::vector<std::string>{"Add Hi"});
}

TEST_F(TypePanelsSnapshot, AGlyphIsAppendedOnlyWhileTyping) {
    const auto r = typed({"--then-action", "window.glyphs", "--then-action", "type.insert_glyph.\u1eab"});
    ASSERT_EQ(r.run.exit_code, 0) << r.run.err;
    EXPECT_EQ(top(r.state, "type_edit"), "\"Hi\u1eab\"");
    const auto idle = typed({"--key", "Enter,c", "--then-action", "type.insert_glyph.x"});
    ASSERT_EQ(idle.run.exit_code, 0) << idle.run.err;
    EXPECT_EQ(top(idle.state, "type_edit"), "null");
    EXPECT_EQ(field(idle.state, "text", "text"), "\"Hi\"");
}

TEST_F(TypePanelsSnapshot, ClicksAndDragsInTheFlyoutsEditTheText) {
    // "Center text" in the Paragraph flyout: the layer's alignment, one "Edit Type".
    const auto open = typed({"--key", "Enter,c", "--then-action", "window.paragraph"});
    ASSERT_EQ(open.run.exit_code, 0) << open.run.err;
    const std::string centre = centre_of(open.state, "paragraph.align.1");
    ASSERT_FALSE(centre.empty()) << open.run.out;
    const auto centred = typed({"--key", "Enter,c", "--then-action", "window.paragraph", "--click", centre});
    ASSERT_EQ(centred.run.exit_code, 0) << centred.run.err;
    EXPECT_EQ(field(centred.state, "text", "align"), "1");
    EXPECT_EQ(test::strings_at(centred.state, "undo"), (std::vector<std::string>{"Add Hi", "Edit Type"}));

    // A Tracking drag in the Character flyout: applied once, at the release.
    const auto character = typed({"--key", "Enter,c", "--then-action", "window.character"});
    const std::string from = centre_of(character.state, "character.tracking"),
                      to = centre_of(character.state, "character.tracking", 200);
    ASSERT_FALSE(from.empty()) << character.run.out;
    const auto dragged = typed({"--key", "Enter,c", "--then-action", "window.character", "--drag", from + "," + to});
    ASSERT_EQ(dragged.run.exit_code, 0) << dragged.run.err;
    EXPECT_EQ(test::strings_at(dragged.state, "undo"), (std::vector<std::string>{"Add Hi", "Edit Type"}));
    const double tracking = std::stod(field(dragged.state, "text", "tracking"));
    EXPECT_GT(tracking, 150.0);
    EXPECT_LE(tracking, 200.0);

    // A glyph clicked while typing is appended to the text.
    const auto glyphs = typed({"--then-action", "window.glyphs"});
    const std::string first = centre_of(glyphs.state, "glyphs.0");
    ASSERT_FALSE(first.empty()) << glyphs.run.out;
    const auto picked = typed({"--then-action", "window.glyphs", "--click", first});
    ASSERT_EQ(picked.run.exit_code, 0) << picked.run.err;
    EXPECT_EQ(top(picked.state, "type_edit"), "\"Hi\u00e0\"");
}

}  // namespace
}  // namespace orvane

namespace orvane {
namespace {

// The Character Styles flyout: "+" saves the current text's font and size as "Character
// Style 1", its row gives them back to the layer as one "Edit Type", "None" clears
// tracking and leading; "Delete" is greyed while the list is empty.
TEST_F(TypePanelsSnapshot, TheCharacterStylesFlyoutSavesAndAppliesAStyle) {
    const auto empty = typed({"--key", "Enter,c", "--then-action", "window.character_styles"});
    ASSERT_EQ(empty.run.exit_code, 0) << empty.run.err;
    const std::string plus = centre_of(empty.state, "type.style.character.new");
    const std::string none = centre_of(empty.state, "type.style.character.reset");
    ASSERT_FALSE(plus.empty()) << empty.run.out;
    ASSERT_FALSE(none.empty());
    EXPECT_EQ(top(empty.state, "character_styles"), "0");
    const auto deleted = typed({"--key", "Enter,c", "--then-action", "window.character_styles", "--click",
                                centre_of(empty.state, "type.style.character.delete")});
    EXPECT_EQ(top(deleted.state, "character_styles"), "0");

    const auto saved = typed({"--key", "Enter,c", "--then-action", "window.character_styles", "--click", plus});
    ASSERT_EQ(saved.run.exit_code, 0) << saved.run.err;
    EXPECT_EQ(top(saved.state, "character_styles"), "1");
    EXPECT_EQ(test::strings_at(saved.state, "undo"), std::vector<std::string>{"Add Hi"}) << "the text is not changed";
    const std::string row = centre_of(saved.state, "type.style.character.0");
    ASSERT_FALSE(row.empty()) << saved.run.out;

    const auto applied = typed({"--key", "Enter,c", "--then-action", "window.character_styles", "--click", plus,
                                "--then-action", "type.field.size=20", "--then-action", "type.field.tracking=100",
                                "--click", row});
    ASSERT_EQ(applied.run.exit_code, 0) << applied.run.err;
    EXPECT_EQ(field(applied.state, "text", "size"), "36.0");
    EXPECT_EQ(field(applied.state, "text", "tracking"), "0.0");
    EXPECT_EQ(test::strings_at(applied.state, "undo"),
              (std::vector<std::string>{"Add Hi", "Edit Type", "Edit Type", "Edit Type"}));

    const auto reset = typed({"--key", "Enter,c", "--then-action", "window.character_styles", "--then-action",
                              "type.field.size=20", "--then-action", "type.field.tracking=100", "--click", none});
    ASSERT_EQ(reset.run.exit_code, 0) << reset.run.err;
    EXPECT_EQ(field(reset.state, "text", "tracking"), "0.0");
    EXPECT_EQ(field(reset.state, "text", "size"), "20.0");
}

// After "Justify all", an alignment button aligns and ends justification in one "Edit
// Type": the text is aligned, and only the alignment button is lit.
TEST_F(TypePanelsSnapshot, AnAlignmentAfterJustifyAllEndsTheJustification) {
    const auto open = typed({"--key", "Enter,c", "--then-action", "window.paragraph"});
    ASSERT_EQ(open.run.exit_code, 0) << open.run.err;
    const std::string justify_all = centre_of(open.state, "paragraph.justify.4");
    const std::string centre = centre_of(open.state, "paragraph.align.1");
    ASSERT_FALSE(justify_all.empty() || centre.empty()) << open.run.out;
    const auto justified = typed({"--key", "Enter,c", "--then-action", "window.paragraph", "--click", justify_all});
    ASSERT_EQ(justified.run.exit_code, 0) << justified.run.err;
    EXPECT_EQ(field(justified.state, "text", "justify"), "4");
    const auto r = typed({"--key", "Enter,c", "--then-action", "window.paragraph", "--click", justify_all, "--click",
                          centre});
    ASSERT_EQ(r.run.exit_code, 0) << r.run.err;
    EXPECT_EQ(field(r.state, "text", "align"), "1");
    EXPECT_EQ(field(r.state, "text", "justify"), "<missing>");
    EXPECT_EQ(test::strings_at(r.state, "undo"), (std::vector<std::string>{"Add Hi", "Edit Type", "Edit Type"}));
    // The lit button's #3D3D3D fill: behind "Center text", not behind "Justify all".
    const test::FramePixels f = test::read_frame_pixels(r.picture);
    const auto lit = [&](const char* name) {
        const auto b = test::noted_rect(r.state, name);
        return f.count(0x3D3D3D, uint32_t(b[0]), uint32_t(b[1]), uint32_t(b[2]), uint32_t(b[3]));
    };
    EXPECT_GT(lit("paragraph.align.1"), 100u);
    EXPECT_EQ(lit("paragraph.justify.4"), 0u);
}

// "Basic Paragraph" aligns left and turns justification off, as one "Edit Type".
TEST_F(TypePanelsSnapshot, BasicParagraphAlignsLeftWithoutJustification) {
    const auto open = typed({"--key", "Enter,c", "--then-action", "window.paragraph_styles"});
    ASSERT_EQ(open.run.exit_code, 0) << open.run.err;
    const std::string basic = centre_of(open.state, "type.style.paragraph.reset");
    ASSERT_FALSE(basic.empty()) << open.run.out;
    const auto r = typed({"--key", "Enter,c", "--then-action", "window.paragraph_styles", "--then-action",
                          "type.field.align=2", "--then-action", "type.field.justify=3", "--click", basic});
    ASSERT_EQ(r.run.exit_code, 0) << r.run.err;
    EXPECT_EQ(field(r.state, "text", "align"), "0");
    EXPECT_EQ(field(r.state, "text", "justify"), "<missing>");
    EXPECT_EQ(test::strings_at(r.state, "undo"),
              (std::vector<std::string>{"Add Hi", "Edit Type", "Edit Type", "Edit Type"}));
}

}  // namespace
}  // namespace orvane

namespace orvane {
namespace {

using test::noted_rect;

// The palette's 143 cells wrap into rows inside the 300-px flyout, every one of them in
// the window, none past its right edge.
TEST_F(TypePanelsSnapshot, TheGlyphCellsWrapInsideTheFlyout) {
    const auto r = typed({"--then-action", "window.glyphs"});
    ASSERT_EQ(r.run.exit_code, 0) << r.run.err;
    const std::array<int, 4> first = noted_rect(r.state, "glyphs.0");
    ASSERT_GE(first[0], 0) << r.run.out;
    int rows = 1, previous_top = first[1];
    for (int i = 0; i <= 142; ++i) {
        const std::array<int, 4> cell = noted_rect(r.state, "glyphs." + std::to_string(i));
        ASSERT_GE(cell[0], first[0]) << i;
        EXPECT_LE(cell[2], first[0] + 300) << "cell " << i << " lies past the flyout";
        EXPECT_LE(cell[3], 800) << "cell " << i << " lies below the frame";
        if (cell[1] > previous_top) ++rows;
        previous_top = cell[1];
    }
    EXPECT_GE(rows, 10) << "about ten cells a row";
}

}  // namespace
}  // namespace orvane

namespace orvane {
namespace {

// Numbers typed into the Character flyout's fields (a double click makes a field a text
// field): a size past the largest is held at 1296 pt, a horizontal scale in per cent is
// stored as a factor; each one "Edit Type".
TEST_F(TypePanelsSnapshot, NumbersTypedIntoTheCharacterFieldsAreHeldAndScaled) {
    const auto open = typed({"--key", "Enter,c", "--then-action", "window.character"});
    ASSERT_EQ(open.run.exit_code, 0) << open.run.err;
    const struct {
        const char* control;
        const char* typed;
        const char* field;
        const char* stored;
    } cases[] = {{"character.size", "2000", "size", "1296.0"}, {"character.hscale", "150", "hscale", "1.5"}};
    for (const auto& c : cases) {
        const std::string at = centre_of(open.state, c.control);
        ASSERT_FALSE(at.empty()) << c.control;
        const auto r = typed({"--key", "Enter,c", "--then-action", "window.character", "--double-click", at, "--type",
                              c.typed, "--key", "Enter"});
        ASSERT_EQ(r.run.exit_code, 0) << r.run.err;
        EXPECT_EQ(field(r.state, "text", c.field), c.stored) << c.control;
        EXPECT_EQ(test::strings_at(r.state, "undo"), (std::vector<std::string>{"Add Hi", "Edit Type"})) << c.control;
    }
}

}  // namespace
}  // namespace orvane
