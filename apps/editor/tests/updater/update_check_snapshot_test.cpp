// Help › Updates in windowless runs at 1280 × 800: a test manifest through
// ORVANE_UPDATE_MANIFEST offers a build, says the program is up to date or fails; without
// it test runs never check; the offer's dialog answers Escape and Install and Restart.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "base/json/json_tree.h"
#include "base/json/json_value.h"
#include "peer_required.h"
#include "support/dialog_frame_probe.h"
#include "support/frame_pixels.h"
#include "support/snapshot_shot.h"
#include "support/snapshot_state.h"
#include "support/test_support.h"
#include "test_manifest.h"
#include "update/update_manifest.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

using test::key_text;
using test::manifest_of;

std::string update_key(const JsonValue& state, const char* key) {
    const JsonValue* update = state.kind() == JsonValue::Kind::Object ? state.find("update") : nullptr;
    const JsonValue* v = update && update->kind() == JsonValue::Kind::Object ? update->find(key) : nullptr;
    return v ? json_tree_text(*v, JsonStyle::Compact) : "<missing>";
}

class UpdateCheckSnapshot : public ::testing::Test {
protected:
    void SetUp() override {
        ORVANE_REQUIRE_PEER(test::tool_present("/usr/bin/convert", "imagemagick"));
        dir = test::scratch_folder("update-check");
        in = dir / "in.png";
        ASSERT_EQ(test::run_tool({"/usr/bin/convert", "-size", "400x300", "xc:#808080", "PNG24:" + in.string()}).exit_code, 0);
        test::write_text(dir / "891.json", manifest_of(891));
        test::write_text(dir / "890.json", manifest_of(890));
    }

    JsonValue state_of(const std::string& manifest, std::vector<std::string> steps) {
        std::vector<std::string> args{in.string(), "--lang", "en", "--size", "1280x800", "--then-action", "help.updates"};
        args.insert(args.end(), steps.begin(), steps.end());
        args.insert(args.end(), {"--snapshot", shot().string()});
        std::vector<std::string> env = {"-u ORVANE_TEST_INPUT", "-u ORVANE_SETTINGS_DIR"};
        env.push_back(manifest.empty() ? std::string("-u ORVANE_UPDATE_MANIFEST") : "ORVANE_UPDATE_MANIFEST=" + manifest);
        const test::ProgramRun r = test::run_program(env, args);
        EXPECT_EQ(r.exit_code, 0) << r.err;
        auto tree = parse_json<JsonValue>(r.out);
        return tree ? *tree : JsonValue();
    }
    fs::path shot() const { return dir / "s.png"; }

    fs::path dir, in;
};

TEST_F(UpdateCheckSnapshot, ANewerBuildIsOfferedInItsDialogAndEscapeDropsIt) {
    const JsonValue offered = state_of((dir / "891.json").string(), {});
    EXPECT_EQ(update_key(offered, "last"), "\"build 891 available\"");
    EXPECT_EQ(update_key(offered, "offer"), "891");
    EXPECT_EQ(key_text(offered, "dialog"), "\"update\"");
    EXPECT_EQ(key_text(offered, "alerts"), "[]");
    const test::Frame frame = test::probe_frame(shot());
    ASSERT_EQ(frame.pills.size(), 2u) << "Install and Restart, Later";

    const JsonValue escaped = state_of((dir / "891.json").string(), {"--key", "Escape"});
    EXPECT_EQ(update_key(escaped, "offer"), "null");
    EXPECT_EQ(update_key(escaped, "last"), "\"build 891 available\"");
    EXPECT_EQ(key_text(escaped, "dialog"), "null");

    // Enter is no answer: the offer stays.
    EXPECT_EQ(update_key(state_of((dir / "891.json").string(), {"--key", "Enter"}), "offer"), "891");
    // Later drops it as Escape does.
    EXPECT_EQ(update_key(state_of((dir / "891.json").string(), {"--click", test::pill_centre(frame, 1)}), "offer"),
              "null");
}

TEST_F(UpdateCheckSnapshot, InstallAndRestartIsRefusedWithUnsavedWorkAndNotInstalledInATestRun) {
    const test::Frame frame = [&] {
        (void)state_of((dir / "891.json").string(), {});
        return test::probe_frame(shot());
    }();
    ASSERT_EQ(frame.pills.size(), 2u);
    const std::string install = test::pill_centre(frame, 0);
    const JsonValue installed = state_of((dir / "891.json").string(), {"--click", install});
    EXPECT_EQ(update_key(installed, "last"), "\"test run: not installed\"");
    EXPECT_EQ(update_key(installed, "offer"), "null");
    EXPECT_EQ(key_text(installed, "dialog"), "null");

    const JsonValue refused = state_of((dir / "891.json").string(), {"--then-action", "layer.new.layer", "--click", install});
    EXPECT_EQ(update_key(refused, "offer"), "891");
    EXPECT_EQ(key_text(refused, "alerts"),
              "[\"Save or close the documents with changes first, then install the update.\"]");
}

// The dialog sizes itself to its content: its notes must not take the window's room, which
// would widen the window frame after frame and move its buttons.
TEST_F(UpdateCheckSnapshot, TheDialogKeepsItsWidthFrameAfterFrame) {
    const JsonValue first = state_of((dir / "891.json").string(), {});
    std::vector<std::string> hovers;
    for (int i = 0; i < 150; ++i) hovers.insert(hovers.end(), {"--hover", i % 2 ? "20,700" : "24,700"});
    const JsonValue later = state_of((dir / "891.json").string(), hovers);
    ASSERT_EQ(key_text(later, "dialog"), "\"update\"");
    const std::array<int, 4> window = test::noted_rect(first, "updates.window");
    ASSERT_NE(window[0], -1) << "the dialog noted no window";
    EXPECT_EQ(test::noted_rect(later, "updates.window"), window);
    EXPECT_EQ(test::noted_rect(later, "updates.install"), test::noted_rect(first, "updates.install"));
    EXPECT_EQ(test::noted_rect(later, "updates.later"), test::noted_rect(first, "updates.later"));
    EXPECT_LT(window[2] - window[0], 520) << "about the dialog's own width";
}

// A run that names its own update server still never reaches the network when it is
// windowless (nothing listens on the discard port; a request would fail, not answer).
TEST_F(UpdateCheckSnapshot, AWindowlessRunThatNamesAServerStaysATestRun) {
    const test::ProgramRun r = test::run_program(
        {"-u ORVANE_TEST_INPUT", "-u ORVANE_SETTINGS_DIR", "-u ORVANE_UPDATE_MANIFEST",
         "ORVANE_UPDATE_SERVER=https://127.0.0.1:9/none"},
        {in.string(), "--lang", "en", "--then-action", "help.updates", "--snapshot", shot().string()});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const auto state = parse_json<JsonValue>(r.out);
    ASSERT_TRUE(state);
    EXPECT_EQ(update_key(*state, "last"), "\"test run: not checked\"");
    EXPECT_EQ(key_text(*state, "alerts"), "[\"Updates are not checked in test runs.\"]");
}

TEST_F(UpdateCheckSnapshot, UpToDateMissingFileAndNoManifestEachAnswer) {
    const JsonValue current = state_of((dir / "890.json").string(), {});
    EXPECT_EQ(update_key(current, "last"), "\"up to date\"");
    EXPECT_EQ(update_key(current, "offer"), "null");
    EXPECT_EQ(key_text(current, "alerts"), "[\"Orvane is up to date\\n\\nVersion 0.1.0 (build 890)\"]");

    const JsonValue missing = state_of((dir / "none.json").string(), {});
    EXPECT_EQ(update_key(missing, "last"), "\"check failed: No such file or directory\"");
    EXPECT_EQ(key_text(missing, "alerts"), "[\"Could not check for updates.\\n\\nNo such file or directory\"]");

    const JsonValue unchecked = state_of("", {});
    EXPECT_EQ(update_key(unchecked, "last"), "\"test run: not checked\"");
    EXPECT_EQ(key_text(unchecked, "alerts"), "[\"Updates are not checked in test runs.\"]");
}

// A release note of 17,000 characters needs more than 65,536 vertices in the notes' list:
// the dialog draws it (32-bit draw indices) instead of ending on the toolkit's assertion.
TEST_F(UpdateCheckSnapshot, ASeventeenThousandCharacterReleaseNoteIsDrawnWithoutAnAbort) {
    test::write_text(dir / "long.json", manifest_of(891, test::long_release_note()));
    const JsonValue offered = state_of((dir / "long.json").string(), {});
    EXPECT_EQ(update_key(offered, "offer"), "891");
    EXPECT_EQ(key_text(offered, "dialog"), "\"update\"");
    const test::Frame frame = test::probe_frame(shot());
    EXPECT_EQ(frame.pills.size(), 2u) << "Install and Restart, Later";
}

// A manifest past the updater's limit is refused as a failed check, as the network's
// answer would be; one of megabytes under it is offered and its note shown.
TEST_F(UpdateCheckSnapshot, AManifestPastTheLimitIsRefusedAsAFailedCheck) {
    test::write_text(dir / "huge.json", manifest_of(891, std::string(kMaxUpdateManifestBytes, 'x')));
    const JsonValue refused = state_of((dir / "huge.json").string(), {});
    EXPECT_EQ(update_key(refused, "last"), "\"check failed: the download is too large\"");
    EXPECT_EQ(key_text(refused, "alerts"), "[\"Could not check for updates.\\n\\nthe download is too large\"]");
    EXPECT_EQ(update_key(refused, "offer"), "null");
    EXPECT_EQ(key_text(refused, "dialog"), "null");
}

// A note of three megabytes: short lines, then a last paragraph of capitals that fills
// whole lines. The dialog shows its first lines, and the last ones once its scroll bar
// is dragged to the end: the whole note was laid out in the windowless run's picture.
TEST_F(UpdateCheckSnapshot, ANoteOfMegabytesIsShownFromItsFirstLineToItsLast) {
    std::string note;
    while (note.size() < (size_t(3) << 20)) note += "Faster brushes.\\n";
    note += std::string(300, 'M');
    ASSERT_LT(manifest_of(891, note).size(), kMaxUpdateManifestBytes);
    test::write_text(dir / "long.json", manifest_of(891, note));
    const JsonValue first = state_of((dir / "long.json").string(), {});
    ASSERT_EQ(update_key(first, "offer"), "891");
    ASSERT_EQ(key_text(first, "dialog"), "\"update\"");
    const std::array<int, 4> notes = test::noted_rect(first, "updates.notes");
    ASSERT_GT(notes[3] - notes[1], 100) << "the notes' view";
    ASSERT_GT(notes[2] - notes[0], 400);

    // Light letters in a band of the view: its left part, and its right part, which only
    // the lines of capitals reach.
    const int mid = notes[0] + 200, right = notes[2] - 20;
    struct Ink {
        size_t left, right;
    };
    const auto ink = [&](const test::FramePixels& frame, int y0, int y1) {
        return Ink{frame.count_brighter(128, uint32_t(notes[0]), uint32_t(y0), uint32_t(mid), uint32_t(y1)),
                   frame.count_brighter(128, uint32_t(mid), uint32_t(y0), uint32_t(right), uint32_t(y1))};
    };
    const test::FramePixels top = test::read_frame_pixels(shot());
    // The view's first line, and lines a little above its bottom (the whole lines of
    // capitals once scrolled to the end, before the short last one).
    const int low0 = notes[3] - 48, low1 = notes[3] - 20;
    const Ink top_first = ink(top, notes[1], notes[1] + 14), top_last = ink(top, low0, low1);
    EXPECT_GT(top_first.left, 20u) << "the first line is drawn; see " << shot();
    EXPECT_EQ(top_first.right, 0u);
    EXPECT_EQ(top_last.right, 0u) << "no capitals before the end";

    const std::string bar_top = std::to_string(notes[2] - 4) + "," + std::to_string(notes[1] + 4);
    const std::string below = std::to_string(notes[2] - 4) + "," + std::to_string(notes[3] + 300);
    const JsonValue scrolled = state_of((dir / "long.json").string(), {"--drag", bar_top + "," + below});
    ASSERT_EQ(test::noted_rect(scrolled, "updates.notes"), notes);
    const test::FramePixels end = test::read_frame_pixels(shot());
    const Ink end_last = ink(end, low0, low1);
    EXPECT_GT(end_last.left, 100u) << "the last lines are drawn; see " << shot();
    EXPECT_GT(end_last.right, 100u);
}

}  // namespace
}  // namespace orvane
