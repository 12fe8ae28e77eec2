// Copy and Paste end to end in windowless runs: the program's clipboard through the
// command ids, the simulated system clipboard after a copy, and a picture copied from
// another program pasted as a layer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/json/json_record.h"
#include "base/json/json_value.h"
#include "peer_required.h"
#include "support/snapshot_shot.h"
#include "support/test_support.h"
#include "support/program_paths.h"

namespace orvane {
namespace {

// Null stands for both an absent key and a state that is not an object, so callers check the
// pointer before reading through it.
const JsonValue* key(const JsonValue& state, std::string_view name) {
    return state.kind() == JsonValue::Kind::Object ? state.find(name) : nullptr;
}

// An absent list comes back as one marker entry, so it can't be taken for a list that is there but
// empty. An entry that is not a string becomes "?", which keeps the count and the positions right.
std::vector<std::string> strings_of(const JsonValue& state, std::string_view name) {
    std::vector<std::string> out;
    const JsonValue* v = key(state, name);
    if (!v || v->kind() != JsonValue::Kind::Array) return {"<missing>"};
    for (const JsonValue& e : v->as_array()) out.push_back(e.kind() == JsonValue::Kind::String ? e.as_string() : "?");
    return out;
}

// A parsed number is held in one of three members according to its kind, so the kind is looked at
// before reading. The result is a double, exact for small counts such as layers, and -1 marks a
// missing value because no count is negative.
double number_of(const JsonValue& state, std::string_view name) {
    const JsonValue* v = key(state, name);
    if (!v || v->kind() != JsonValue::Kind::Number) return -1.0;
    const JsonNumber& n = v->as_number();
    return n.kind == JsonNumber::Kind::Unsigned ? double(n.u) : n.kind == JsonNumber::Kind::Signed ? double(n.i) : n.f;
}

using test::differing_pixels;

// The colour is an ImageMagick source such as "xc:rgb(20,60,140)", which fills the 64x48 canvas
// before the rectangle is drawn over it. The check is an EXPECT because an ASSERT can't be used in
// a function that returns a value.
std::filesystem::path picture(const std::filesystem::path& dir, const char* name, const char* colour) {
    const auto png = dir / name;
    EXPECT_EQ(test::run_tool({"convert", "-size", "64x48", colour, "-fill", "rgb(200,40,10)", "-draw",
                              "rectangle 8,8 40,30", "-depth", "8", "PNG32:" + png.string()})
                  .exit_code,
              0);
    return png;
}

TEST(ClipboardSnapshot, CopyThenPasteAddsOneLayerAndPublishesTheCopy) {
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    const auto dir = test::scratch_folder("clipboard_copy");
    const auto png = picture(dir, "photo.png", "xc:rgb(20,60,140)");
    const auto script = dir / "select.json", package = dir / "selected.orvane";
    // The core driver makes the selection and saves it in a package, so the editor opens the
    // document with 20x10 pixels already selected and the copy has something smaller than the
    // whole picture to take.
    test::write_text(script, R"([{"call": "rect", "x": 4, "y": 6, "w": 20, "h": 10}])");
    const test::ToolRun saved =
        test::run_tool({test::core_driver_program(), png.string(), "--script", script.string(), "--save", package.string()});
    ASSERT_EQ(saved.exit_code, 0) << saved.out;

    // This run without any action gives the layer count to compare with, so the test does not
    // depend on how many layers the saved package holds.
    const test::SnapshotShot before = test::snapshot_run_in(dir, {package.string(), "--lang", "en"});
    const test::SnapshotShot run =
        test::snapshot_run_in(dir, {package.string(), "--lang", "en", "--action", "edit.copy", "--action", "edit.paste"});
    ASSERT_EQ(run.run.exit_code, 0) << run.run.err;
    EXPECT_EQ(number_of(run.state, "layers"), number_of(before.state, "layers") + 1);
    EXPECT_EQ(strings_of(run.state, "undo").back(), "Paste");
    // The key must be present before its kind is read on the next line. A null value there means
    // that no selection is left after the paste.
    ASSERT_TRUE(key(run.state, "selection"));
    EXPECT_EQ(key(run.state, "selection")->kind(), JsonValue::Kind::Null);
    // The published picture has the size of the selection, 20 by 10, and not the 64 by 48 of the
    // document. It is looked for in the program's raw output, so the spelling without spaces
    // matters.
    EXPECT_NE(run.run.out.find("\"system_clipboard\":[20,10]"), std::string::npos) << run.run.out;
}

TEST(ClipboardSnapshot, PastingAnEmptyClipboardSaysSo) {
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    const auto dir = test::scratch_folder("clipboard_empty");
    const auto png = picture(dir, "photo.png", "xc:rgb(20,60,140)");
    // Nothing was copied in this run, inside or outside, so the paste has no source and the
    // message is the only result to look for.
    const test::SnapshotShot run = test::snapshot_run_in(dir, {png.string(), "--lang", "en", "--action", "edit.paste"});
    ASSERT_EQ(run.run.exit_code, 0) << run.run.err;
    EXPECT_NE(run.run.out.find("Clipboard is empty"), std::string::npos) << run.run.out;
}

// Startup actions run before the scripted steps, so the paste follows the outside copy
// as a step of its own.
TEST(ClipboardSnapshot, APictureCopiedOutsidePastesAsItIs) {
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    const auto dir = test::scratch_folder("clipboard_outside");
    const auto png = picture(dir, "photo.png", "xc:rgb(20,60,140)");
    const auto outside = picture(dir, "outside.png", "xc:rgb(250,250,0)");
    const auto out = dir / "pasted.png";
    const test::SnapshotShot run = test::snapshot_run_in(
        dir, {png.string(), "--lang", "en", "--copy-outside", outside.string(), "--then-action", "edit.paste",
              "--export", out.string()});
    ASSERT_EQ(run.run.exit_code, 0) << run.run.err;
    EXPECT_EQ(strings_of(run.state, "undo").back(), "Paste");
    // Both pictures are opaque and 64x48, so a pasted layer that lies exactly over the photo hides
    // it completely and the export equals the outside picture. Their backgrounds differ, so a
    // paste that did nothing or landed a pixel off would be counted.
    EXPECT_EQ(differing_pixels(out, outside), "0");
}

// Every paste command looks outside first, not Paste alone.
TEST(ClipboardSnapshot, PasteInPlaceAlsoTakesTheOutsidePicture) {
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    const auto dir = test::scratch_folder("clipboard_outside_in_place");
    const auto png = picture(dir, "photo.png", "xc:rgb(20,60,140)");
    const auto outside = picture(dir, "outside.png", "xc:rgb(250,250,0)");
    const auto out = dir / "pasted.png";
    const test::SnapshotShot run = test::snapshot_run_in(
        dir, {png.string(), "--lang", "en", "--copy-outside", outside.string(), "--then-action", "edit.paste_in_place",
              "--export", out.string()});
    ASSERT_EQ(run.run.exit_code, 0) << run.run.err;
    // Nothing was copied inside the program, so its own clipboard can't supply the picture: the
    // paste succeeds only by taking the one from outside.
    EXPECT_EQ(run.run.out.find("Clipboard is empty"), std::string::npos) << run.run.out;
    // The opened photo is one layer and the pasted picture the second.
    EXPECT_EQ(number_of(run.state, "layers"), 2.0);
    EXPECT_EQ(differing_pixels(out, outside), "0");
}

// An outside copy given first was on the clipboard before the program started: the
// start-up action pastes it.
TEST(ClipboardSnapshot, APictureCopiedBeforeTheStartPastesThroughAStartUpAction) {
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    const auto dir = test::scratch_folder("clipboard_outside_first");
    const auto png = picture(dir, "photo.png", "xc:rgb(20,60,140)");
    const auto outside = picture(dir, "outside.png", "xc:rgb(250,250,0)");
    const auto out = dir / "pasted.png";
    // The place of the outside copy in the arguments is what counts: it stands before the action
    // here, whereas the tests above use a later step for the paste.
    const test::SnapshotShot run = test::snapshot_run_in(dir, {png.string(), "--lang", "en", "--copy-outside", outside.string(),
                                               "--action", "edit.paste", "--export", out.string()});
    ASSERT_EQ(run.run.exit_code, 0) << run.run.err;
    // The whole list is compared, so a second paste or any other recorded step would fail.
    EXPECT_EQ(strings_of(run.state, "undo"), std::vector<std::string>{"Paste"});
    EXPECT_EQ(number_of(run.state, "layers"), 2.0);
    EXPECT_EQ(differing_pixels(out, outside), "0");
}

// Shift+Insert pastes as Ctrl+V does; each caught press pastes once.
TEST(ClipboardSnapshot, ShiftInsertPastesLikeCtrlV) {
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    const auto dir = test::scratch_folder("clipboard_paste_keys");
    const auto png = picture(dir, "photo.png", "xc:rgb(20,60,140)");
    const auto outside = picture(dir, "outside.png", "xc:rgb(250,250,0)");
    struct Case {
        const char* keys;
        std::vector<std::string> undo;
    };
    // The letters after the comma are the modifiers held: "V,c" is Ctrl+V and "Insert,s" is
    // Shift+Insert. The last two cases hold other modifiers and must leave the history empty,
    // which shows that the shortcut is matched exactly.
    for (const Case& c : {Case{"V,c", {"Paste"}}, Case{"Insert,s", {"Paste"}}, Case{"Insert,cs", {}}, Case{"V,a", {}}}) {
        // Each round writes over the same export, which is safe to compare because the exit code
        // is checked first and a failure there ends the test.
        const auto out = dir / "pasted.png";
        const test::SnapshotShot run = test::snapshot_run_in(dir, {png.string(), "--lang", "en", "--copy-outside", outside.string(),
                                                   "--key", c.keys, "--export", out.string()});
        ASSERT_EQ(run.run.exit_code, 0) << run.run.err;
        EXPECT_EQ(strings_of(run.state, "undo"), c.undo) << c.keys;
        if (!c.undo.empty()) {
            // Only the cases that paste are compared, since the others export the photo as it was
            // opened.
            EXPECT_EQ(differing_pixels(out, outside), "0") << c.keys;
        }
    }
}

}  // namespace
}  // namespace orvane
