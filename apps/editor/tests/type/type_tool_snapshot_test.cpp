// Type on the canvas end to end: windowless runs on a white 200 × 100 picture at zoom 1
// with the DejaVu fonts from their fixed folder, driven by type tool clicks, typed
// keys and the type commands; the state snapshot and the exported picture read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <string>
#include <vector>

#include "base/json/json_record.h"
#include "base/json/json_tree.h"
#include "io/flat/image_decode.h"
#include "peer_required.h"
#include "support/frame_pixels.h"
#include "support/calibrated_page_runs.h"
#include "support/path_anchor_counts.h"
#include "support/snapshot_shot.h"

namespace orvane {
namespace {

using test::text_at;

// The active type layer's text ("text" of the snapshot), "<none>" without one.
std::string layer_text(const JsonValue& state) {
    const JsonValue* v = state.kind() == JsonValue::Kind::Object ? state.find("text") : nullptr;
    const JsonValue* t = v && v->kind() == JsonValue::Kind::Object ? v->find("text") : nullptr;
    return t && t->kind() == JsonValue::Kind::String ? t->as_string() : std::string("<none>");
}

using test::pointer_at;

class TypeToolSnapshot : public test::CalibratedPageRuns {
protected:
    void SetUp() override { open_white_page("type-runs", 200, 100); }

    // The exported picture's darkest red sample inside a document rectangle, and how
    // many of its pixels are not white.
    std::pair<int, size_t> ink_in(const std::filesystem::path& png, int x0, int y0, int x1, int y1) const {
        auto decoded = decode_image_file(png);
        if (!decoded || !layout_is_8bit(decoded->layout)) return {-1, 0};
        const uint32_t ch = layout_channels(decoded->layout);
        int darkest = 255;
        size_t inked = 0;
        for (int y = std::max(y0, 0); y < std::min<int>(y1, int(decoded->height)); ++y)
            for (int x = std::max(x0, 0); x < std::min<int>(x1, int(decoded->width)); ++x) {
                const int r = decoded->u8[(size_t(y) * decoded->width + size_t(x)) * ch];
                darkest = std::min(darkest, r);
                inked += r != 255;
            }
        return {darkest, inked};
    }

    // Every run draws with the DejaVu fonts alone, the same on every machine.
    test::ScopedEnv fonts{"ORVANE_FONT_DIR", std::string("/usr/share/fonts/truetype/dejavu")};
};

TEST_F(TypeToolSnapshot, AClickTypedKeysAndCtrlEnterAddOneTypeLayer) {
    const auto out = dir / "typed.png";
    const auto r = run({"--then-tool", "type", "--click", at(20, 70), "--type", "Hi", "--key", "Enter,c", "--export",
                        out.string()});
    ASSERT_EQ(r.run.exit_code, 0) << r.run.err;
    EXPECT_EQ(test::strings_at(r.state, "undo"), std::vector<std::string>{"Add Hi"});
    EXPECT_EQ(text_at(r.state, "active"), "Hi");
    EXPECT_EQ(layer_text(r.state), "Hi");
    EXPECT_EQ(text_at(r.state, "type_edit"), "<null>");
    EXPECT_EQ(text_at(r.state, "type_font"), "DejaVu Sans");
    // 36 pt black text on its baseline at y = 70: ink above the baseline right of x = 20,
    // none below it nor left of the click.
    const auto [darkest, inked] = ink_in(out, 20, 30, 80, 70);
    EXPECT_EQ(darkest, 0);
    EXPECT_GT(inked, 200u);
    EXPECT_EQ(ink_in(out, 0, 0, 200, 30).second, 0u);
    EXPECT_EQ(ink_in(out, 0, 71, 200, 100).second, 0u);
    EXPECT_EQ(ink_in(out, 0, 0, 19, 100).second, 0u);
    // The same run exports the same bytes.
    const auto again = dir / "again.png";
    ASSERT_EQ(run({"--then-tool", "type", "--click", at(20, 70), "--type", "Hi", "--key", "Enter,c", "--export",
                   again.string()})
                  .run.exit_code,
              0);
    EXPECT_EQ(test::differing_pixels(out, again), "0");
}

TEST_F(TypeToolSnapshot, WhileTypingNothingIsRenderedAndTheSnapshotShowsTheText) {
    const auto out = dir / "open.png";
    const auto r = run({"--then-tool", "type", "--click", at(20, 70), "--type", "Hi", "--export", out.string()});
    ASSERT_EQ(r.run.exit_code, 0) << r.run.err;
    EXPECT_EQ(text_at(r.state, "type_edit"), "Hi");
    EXPECT_EQ(test::strings_at(r.state, "undo"), std::vector<std::string>{});
    EXPECT_EQ(ink_in(out, 0, 0, 200, 100).second, 0u);
}

// The field on the canvas shows the whole line being typed, also a line typed faster
// than the field grows (a whole word in one frame), not only its last letters.
TEST_F(TypeToolSnapshot, TheFieldShowsTheWholeLineBeingTyped) {
    const auto wide = dir / "wide.png";
    ASSERT_EQ(test::run_tool({"convert", "-size", "900x200", "xc:white", "PNG24:" + wide.string()}).exit_code, 0);
    const std::vector<std::string> env = {"-u ORVANE_TEST_INPUT", "-u ORVANE_SETTINGS_DIR"};
    const auto probe_png = dir / "probe.png";
    const auto probe = test::run_program(env, {wide.string(), "--hover", point(kProbeX, kProbeY), "--snapshot",
                                               probe_png.string()});
    ASSERT_EQ(probe.exit_code, 0) << probe.err;
    const auto p = pointer_at(*parse_json<JsonValue>(probe.out));
    const int ox = kProbeX - p[0], oy = kProbeY - p[1];
    const auto frame = dir / "frame.png";
    const auto typed = test::run_program(env, {wide.string(), "--lang", "en", "--then-tool", "type", "--click",
                                               point(ox + 20, oy + 120), "--type", "Hello Orvane", "--snapshot",
                                               frame.string()});
    ASSERT_EQ(typed.exit_code, 0) << typed.err;
    auto decoded = decode_image_file(frame);
    ASSERT_TRUE(decoded && layout_is_8bit(decoded->layout));
    const uint32_t ch = layout_channels(decoded->layout);
    int left = INT32_MAX, right = -1;
    for (int y = oy + 70; y < oy + 125; ++y)
        for (int x = ox + 5; x < ox + 895; ++x)
            if (decoded->u8[(size_t(y) * decoded->width + size_t(x)) * ch] < 128) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    // Twelve letters at 36 points: far wider than the three a scrolled field keeps.
    EXPECT_GT(right - left, 200) << "ink from " << left << " to " << right;
    EXPECT_LT(left, ox + 40);  // from the click on
}

TEST_F(TypeToolSnapshot, ClickingTheLayerAgainEditsItAsOneEditTypeStep) {
    const auto r = run({"--then-tool", "type", "--click", at(20, 70), "--type", "Hi", "--key", "Enter,c", "--click",
                        at(30, 55), "--type", "!", "--key", "Esc"});
    ASSERT_EQ(r.run.exit_code, 0) << r.run.err;
    EXPECT_EQ(test::strings_at(r.state, "undo"), (std::vector<std::string>{"Add Hi", "Edit Type"}));
    EXPECT_EQ(text_at(r.state, "active"), "Hi!");
    EXPECT_EQ(layer_text(r.state), "Hi!");
    EXPECT_EQ(r.state.find("layers")->as_number().as_f64(), 2.0);
}

// The Type menu's commands on a whole type layer, chosen while a text is being typed,
// take the typed text with them: the edit is committed first and the command acts on
// its layer (it once warped the background under a new text, and an edited layer's
// conversion was undone by the commit that followed).
TEST_F(TypeToolSnapshot, WholeLayerTypeCommandsWhileTypingActOnTheTypedText) {
    struct Case {
        const char* command;
        std::vector<std::string> then;
        std::vector<std::string> undo;
        const char* active;
    };
    const std::vector<std::string> new_text = {"--then-tool", "type", "--click", at(20, 70), "--type", "Hi"};
    const std::vector<std::string> edited = {"--then-tool", "type",  "--click", at(20, 70), "--type", "Hi",
                                             "--key",       "Enter,c", "--click", at(30, 55), "--key",  "End",
                                             "--type",      " there"};
    const std::vector<std::pair<std::vector<std::string>, Case>> cases = {
        {new_text, {"type.warp", {"--key", "Enter"}, {"Add Hi", "Warp Text"}, "Hi"}},
        {new_text, {"type.convert_to_shape", {}, {"Add Hi", "Convert to Shape"}, "Shape 2"}},
        {new_text, {"type.create_work_path", {}, {"Add Hi", "Create Work Path"}, "Hi"}},
        {edited, {"type.convert_paragraph", {}, {"Add Hi", "Edit Type", "Edit Type"}, "Hi there"}},
    };
    for (const auto& [typed, c] : cases) {
        SCOPED_TRACE(c.command);
        std::vector<std::string> steps = typed;
        steps.insert(steps.end(), {"--then-action", c.command});
        steps.insert(steps.end(), c.then.begin(), c.then.end());
        const auto r = run(steps);
        ASSERT_EQ(r.run.exit_code, 0) << r.run.err;
        EXPECT_EQ(text_at(r.state, "type_edit"), "<null>");
        EXPECT_EQ(test::strings_at(r.state, "undo"), c.undo);
        EXPECT_EQ(text_at(r.state, "active"), c.active);
        if (std::string_view(c.command) == "type.convert_paragraph") {
            EXPECT_EQ(layer_text(r.state), "Hi there");
            const JsonValue* text = r.state.find("text");
            ASSERT_TRUE(text && text->find("box_width"));
            EXPECT_GT(text->find("box_width")->as_number().as_f64(), 0.0);
        }
        if (std::string_view(c.command) == "type.warp") {
            const JsonValue* text = r.state.find("text");
            ASSERT_TRUE(text && text->kind() == JsonValue::Kind::Object);
            EXPECT_NE(text->find("warp"), nullptr);
        }
    }
}

// Type > Convert to Paragraph Text turns point text into a box that holds it as drawn:
// the exported picture is the same, also for centred text (a box of the rendered
// picture's size alone was shorter than a line and drew nothing).
TEST_F(TypeToolSnapshot, ConvertToParagraphTextKeepsThePointTextsPicture) {
    for (const char* align : {"0", "1"}) {
        SCOPED_TRACE(std::string("align ") + align);
        const std::vector<std::string> typed = {"--then-action", std::string("type.field.align=") + align,
                                                "--then-tool",   "type",
                                                "--click",       at(100, 70),
                                                "--type",        "Hi",
                                                "--key",         "Enter,c"};
        const auto point_png = dir / (std::string("point") + align + ".png");
        const auto box_png = dir / (std::string("box") + align + ".png");
        std::vector<std::string> steps = typed;
        steps.insert(steps.end(), {"--export", point_png.string()});
        ASSERT_EQ(run(steps).run.exit_code, 0);
        steps = typed;
        steps.insert(steps.end(), {"--then-action", "type.convert_paragraph", "--export", box_png.string()});
        const auto r = run(steps);
        ASSERT_EQ(r.run.exit_code, 0) << r.run.err;
        EXPECT_EQ(test::strings_at(r.state, "undo"), (std::vector<std::string>{"Add Hi", "Edit Type"}));
        const JsonValue* text = r.state.find("text");
        ASSERT_TRUE(text && text->find("box_width") && text->find("box_height"));
        EXPECT_GT(text->find("box_width")->as_number().as_f64(), 0.0);
        ASSERT_GT(ink_in(point_png, 0, 0, 200, 100).second, 200u);
        EXPECT_EQ(test::differing_pixels(point_png, box_png), "0");
    }
}

TEST_F(TypeToolSnapshot, ASecondClickCommitsAndWhiteSpaceAloneAddsNothing) {
    const auto r = run({"--then-tool", "type", "--click", at(20, 70), "--type", "   ", "--click", at(150, 20)});
    ASSERT_EQ(r.run.exit_code, 0) << r.run.err;
    EXPECT_EQ(test::strings_at(r.state, "undo"), std::vector<std::string>{});
    EXPECT_EQ(text_at(r.state, "type_edit"), "<null>");
    EXPECT_EQ(r.state.find("layers")->as_number().as_f64(), 1.0);
}

TEST_F(TypeToolSnapshot, TheTypeCommandsBeginCommitAndCancel) {
    struct Case {
        const char* what;
        std::vector<std::string> steps;
        std::vector<std::string> undo;
        std::string type_edit;
    };
    const std::vector<Case> cases = {
        {"begin at the canvas centre, then commit", {"--then-action", "type.begin", "--type", "Mid", "--then-action", "type.commit"},
         {"Add Mid"}, "<null>"},
        {"cancel drops the text", {"--then-action", "type.begin", "--type", "Gone", "--then-action", "type.cancel"}, {}, "<null>"},
        {"a view command keeps the edit", {"--then-action", "type.begin", "--type", "Kept", "--then-action", "view.zoom_in"},
         {}, "Kept"},
        {"another command commits first", {"--then-action", "type.begin", "--type", "Done", "--then-action", "layer.new.layer"},
         {"Add Done", "Add Layer 3"}, "<null>"},
        {"the placeholder sentence is appended", {"--then-action", "type.begin", "--type", "A ", "--then-action", "type.lorem_ipsum"},
         {}, "A Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod tempor incididunt ut labore et dolore magna aliqua."},
        {"another tool commits", {"--then-action", "type.begin", "--type", "T", "--then-tool", "move"}, {"Add T"}, "<null>"},
        {"the vertical type tool keeps the edit", {"--then-action", "type.begin", "--type", "V", "--then-tool", "type_vertical"}, {}, "V"},
    };
    for (const Case& c : cases) {
        const auto r = run(c.steps);
        ASSERT_EQ(r.run.exit_code, 0) << c.what << r.run.err;
        EXPECT_EQ(test::strings_at(r.state, "undo"), c.undo) << c.what;
        EXPECT_EQ(text_at(r.state, "type_edit"), c.type_edit) << c.what;
    }
}

// The options bar's Cancel drops a new text and puts an edited layer back as it was; OK
// commits. Pressing either must not end the edit before its own command runs.
TEST_F(TypeToolSnapshot, TheOptionsBarsCancelAndOkEndTheEditTheirWay) {
    const std::vector<std::string> typing = {"--then-tool", "type", "--click", at(20, 70), "--type", "Hi"};
    const auto open = run(typing);
    ASSERT_EQ(open.run.exit_code, 0) << open.run.err;
    const std::string cancel = test::control_point(open.state, "cancel"), ok = test::control_point(open.state, "ok");
    ASSERT_NE(cancel, "<missing>");
    ASSERT_NE(ok, "<missing>");
    const std::vector<std::string> again = {"--key", "Enter,c", "--click", at(30, 55), "--type", "!"};
    struct Case {
        const char* what;
        std::vector<std::string> steps;
        std::vector<std::string> undo;
        std::string active;
        double layers;
    };
    const Case cases[] = {
        {"Cancel on a new text", {"--click", cancel}, {}, "Background", 1.0},
        {"OK on a new text", {"--click", ok}, {"Add Hi"}, "Hi", 2.0},
        {"Cancel while editing a layer", {again[0], again[1], again[2], again[3], again[4], again[5], "--click", cancel},
         {"Add Hi"}, "Hi", 2.0},
        {"OK while editing a layer", {again[0], again[1], again[2], again[3], again[4], again[5], "--click", ok},
         {"Add Hi", "Edit Type"}, "Hi!", 2.0},
    };
    for (const Case& c : cases) {
        std::vector<std::string> steps = typing;
        steps.insert(steps.end(), c.steps.begin(), c.steps.end());
        const auto r = run(steps);
        ASSERT_EQ(r.run.exit_code, 0) << c.what << r.run.err;
        EXPECT_EQ(test::strings_at(r.state, "undo"), c.undo) << c.what;
        EXPECT_EQ(text_at(r.state, "type_edit"), "<null>") << c.what;
        EXPECT_EQ(text_at(r.state, "active"), c.active) << c.what;
        EXPECT_EQ(r.state.find("layers")->as_number().as_f64(), c.layers) << c.what;
    }
}

// Type > Warp Text… opens its dialog on a type layer; OK bends the rendered text as one
// "Warp Text" step and keeps the warp in the layer's text.
TEST_F(TypeToolSnapshot, WarpTextOpensItsDialogAndOkBendsTheText) {
    const std::vector<std::string> typed = {"--then-tool", "type", "--click", at(20, 70), "--type", "Hello", "--key",
                                            "Enter,c"};
    auto with = [&](std::vector<std::string> more) {
        std::vector<std::string> steps = typed;
        steps.insert(steps.end(), more.begin(), more.end());
        return run(steps);
    };
    const auto open = with({"--then-action", "type.warp"});
    ASSERT_EQ(open.run.exit_code, 0) << open.run.err;
    EXPECT_EQ(text_at(open.state, "dialog"), "type.warp");
    EXPECT_EQ(text_at(open.state, "status"), "");

    const auto flat = dir / "flat.png", bent = dir / "bent.png";
    ASSERT_EQ(with({"--export", flat.string()}).run.exit_code, 0);
    const auto done = with({"--then-action", "type.warp", "--key", "Enter", "--export", bent.string()});
    ASSERT_EQ(done.run.exit_code, 0) << done.run.err;
    EXPECT_EQ(test::strings_at(done.state, "undo"), (std::vector<std::string>{"Add Hello", "Warp Text"}));
    EXPECT_EQ(text_at(done.state, "dialog"), "<null>");
    const JsonValue* text = done.state.find("text");
    ASSERT_TRUE(text && text->kind() == JsonValue::Kind::Object);
    EXPECT_NE(text->find("warp"), nullptr);
    // The default Arc bends the line: the picture changes, and ink still lands.
    EXPECT_NE(test::differing_pixels(flat, bent), "0");
    EXPECT_GT(ink_in(bent, 0, 0, 200, 100).second, 200u);
}

TEST_F(TypeToolSnapshot, CheckSpellingShowsTheWordAndEnterChangesIt) {
    const std::vector<std::string> typed = {"--then-tool", "type", "--click", at(10, 70), "--type", "teh", "--key", "Enter,c",
                                            "--then-action", "edit.check_spelling"};
    const auto open = run(typed);
    ASSERT_EQ(open.run.exit_code, 0) << open.run.err;
    EXPECT_EQ(text_at(open.state, "dialog"), "check_spelling");
    const JsonValue* spelling = open.state.find("spelling");
    ASSERT_TRUE(spelling && spelling->kind() == JsonValue::Kind::Object);
    const JsonValue* word = spelling->find("word");
    ASSERT_TRUE(word && word->kind() == JsonValue::Kind::Object);
    EXPECT_EQ(text_at(*word, "word"), "teh");
    EXPECT_EQ(text_at(*word, "layer"), "teh");
    std::vector<std::string> steps = typed;
    steps.insert(steps.end(), {"--key", "Enter"});
    const auto changed = run(steps);
    ASSERT_EQ(changed.run.exit_code, 0) << changed.run.err;
    EXPECT_EQ(layer_text(changed.state), "the");
    EXPECT_EQ(test::strings_at(changed.state, "undo"), (std::vector<std::string>{"Add teh", "Edit Type"}));
    EXPECT_TRUE(changed.state.find("spelling")->is_null());
}

// A drag of 10 points both ways makes box text that wraps inside the box; a drag
// narrower than that in one direction makes point text at the release.
TEST_F(TypeToolSnapshot, ADraggedBoxWrapsTheTextAndAThinDragMakesPointText) {
    const auto number = [](const JsonValue& state, const char* key) {
        const JsonValue* text = state.find("text");
        const JsonValue* v = text && text->kind() == JsonValue::Kind::Object ? text->find(key) : nullptr;
        return v && v->kind() == JsonValue::Kind::Number ? v->as_number().as_f64() : -1.0;
    };
    const auto out = dir / "box.png";
    const auto box = run({"--then-tool", "type", "--drag", at(120, 80) + "," + at(20, 10), "--type", "one two three",
                          "--key", "Enter,c", "--export", out.string()});
    ASSERT_EQ(box.run.exit_code, 0) << box.run.err;
    EXPECT_EQ(layer_text(box.state), "one two three");
    EXPECT_EQ(number(box.state, "box_width"), 100.0);
    EXPECT_EQ(number(box.state, "x"), 20.0);
    // At 36 pt only "one" fits the 100 px line, its baseline one ascent below the box's
    // top: the first line has ink and nothing runs on to the right of the box.
    EXPECT_GT(ink_in(out, 20, 10, 120, 60).second, 50u);
    EXPECT_EQ(ink_in(out, 0, 0, 200, 15).second, 0u);
    EXPECT_EQ(ink_in(out, 122, 0, 200, 100).second, 0u);

    const auto thin = run({"--then-tool", "type", "--drag", at(20, 70) + "," + at(120, 75), "--type", "p", "--key",
                           "Enter,c"});
    ASSERT_EQ(thin.run.exit_code, 0) << thin.run.err;
    EXPECT_EQ(layer_text(thin.state), "p");
    EXPECT_EQ(number(thin.state, "box_width"), 0.0);
    EXPECT_EQ(number(thin.state, "x"), 120.0);
}

TEST_F(TypeToolSnapshot, LigaturesJoinTheTypedGlyphsUntilTurnedOff) {
    // DejaVu Sans sets "fl" as one ligature glyph of one contour; without standard
    // ligatures f and l are two.
    const std::vector<std::string> typed = {"--then-tool", "type", "--click", at(20, 70), "--type", "fl", "--key",
                                            "Enter,c", "--then-action", "type.create_work_path"};
    const auto joined = run(typed);
    ASSERT_EQ(joined.run.exit_code, 0) << joined.run.err;
    EXPECT_EQ(test::subpath_counts(joined.state), std::vector<size_t>{1});
    std::vector<std::string> apart_steps = typed;
    apart_steps.insert(apart_steps.end(), {"--then-action", "type.opentype.ligatures", "--then-action",
                                           "type.create_work_path"});
    const auto apart = run(apart_steps);
    ASSERT_EQ(apart.run.exit_code, 0) << apart.run.err;
    EXPECT_EQ(test::subpath_counts(apart.state), std::vector<size_t>{2});
    const JsonValue* text = apart.state.kind() == JsonValue::Kind::Object ? apart.state.find("text") : nullptr;
    const JsonValue* ot = text && text->kind() == JsonValue::Kind::Object ? text->find("ot") : nullptr;
    EXPECT_EQ(ot ? json_tree_text(*ot, JsonStyle::Compact) : "<missing>", "[\"-liga\"]");
}

}  // namespace
}  // namespace orvane

namespace orvane {
namespace {

// While a paragraph box with a height is typed into, the field shows only inside the box
// grown by 2 points: lines typed past its bottom are not drawn over the picture below.
TEST_F(TypeToolSnapshot, TheFieldOfABoxWithAHeightIsClippedToTheBox) {
    const auto shot = run({"--then-tool", "type", "--drag", at(20, 10) + "," + at(180, 50), "--type", "Hm", "--key",
                           "Enter", "--type", "Hm", "--key", "Enter", "--type", "Hm"});
    ASSERT_EQ(shot.run.exit_code, 0) << shot.run.err;
    EXPECT_EQ(text_at(shot.state, "type_edit"), "Hm\nHm\nHm");
    const test::FramePixels f = test::read_frame_pixels(shot.picture);
    const auto dark = [&](int x0, int y0, int x1, int y1) {
        size_t n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += (f.at(uint32_t(origin[0] + x), uint32_t(origin[1] + y)) & 0xFF) < 128;
        return n;
    };
    // The first line is drawn inside the box; nothing dark below its grown edge (left of
    // the overflow mark on the box's corner).
    EXPECT_GT(dark(22, 12, 178, 48), 30u);
    EXPECT_EQ(dark(10, 54, 170, 100), 0u);
}

// Check Spelling's column: at least 320 px wide, the word's line, 6 px, the "Change To"
// row with its 200-px box, 8 px, the buttons (the toolkit's 4-px spacing between rows).
TEST_F(TypeToolSnapshot, CheckSpellingsColumnKeepsItsSizesAndGaps) {
    const auto open = run({"--then-tool", "type", "--click", at(10, 70), "--type", "teh", "--key", "Enter,c",
                           "--then-action", "edit.check_spelling"});
    ASSERT_EQ(open.run.exit_code, 0) << open.run.err;
    ASSERT_EQ(text_at(open.state, "dialog"), "check_spelling");
    const std::array<int, 4> word = test::noted_rect(open.state, "spelling.word");
    const std::array<int, 4> box = test::noted_rect(open.state, "spelling.change_to");
    ASSERT_NE(word[0], -1);
    ASSERT_NE(box[0], -1);
    EXPECT_EQ(box[2] - box[0], 200) << "the Change To box";
    EXPECT_EQ(box[1] - word[3], 4 + 6 + 4) << "6 px between the word's line and the Change To row";
    const test::FramePixels p = test::read_frame_pixels(open.picture);
    uint32_t band_left = p.width, band_right = 0;
    for (uint32_t y = 0; y < p.height && band_right == 0; ++y)
        if (p.count(0xD6D6D6, 0, y, p.width, y + 1) >= 60)
            for (uint32_t x = 0; x < p.width; ++x)
                if (p.at(x, y + 10) == 0xD6D6D6) band_left = std::min(band_left, x), band_right = std::max(band_right, x);
    EXPECT_GE(int(band_right - band_left + 1), 320 + 2 * 14) << "the column at least 320 px wide inside the inset";
}

}  // namespace
}  // namespace orvane
