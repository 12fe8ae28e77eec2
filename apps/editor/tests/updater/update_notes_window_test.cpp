// A release note of 17,000 characters in a real window under Xvfb: Help › Updates reads the
// test manifest and the offer's dialog draws the note through the OpenGL backend with 32-bit
// draw indices, without the toolkit's abort; the screen shows the dialog with its two
// buttons. The test starts itself again under xvfb-run and reads the screen there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "peer_required.h"
#include "support/dialog_frame_probe.h"
#include "support/frame_pixels.h"
#include "support/test_support.h"
#include "support/windowed_run.h"
#include "support/xvfb_rerun.h"
#include "test_manifest.h"

namespace orvane {
namespace {

constexpr const char* kTest = "UpdateNotesWindow.ASeventeenThousandCharacterNoteIsDrawnWithoutAnAbort";
constexpr const char* kChildVariable = "ORVANE_UPDATE_NOTES_TEST_DIR";

void window_run(const std::filesystem::path& dir) {
    ORVANE_REQUIRE_PEER(test::tool_present("import", "imagemagick"));
    const auto manifest = dir / "long.json";
    test::write_text(manifest, test::manifest_of(891, test::long_release_note()));
    const auto page = dir / "page.png";
    ASSERT_TRUE(test::write_solid_png(page, 400, 300, 0x808080));
    const auto ready = dir / "ready.json";
    test::WindowedRun run({.dir = dir,
                           .script = "wait 3000\nthen-action help.updates\nwait 1500\nstate " + ready.string() +
                                     "\nwait 3000\nquit\n",
                           .args = {page.string(), "--lang", "en"},
                           .env = {"ORVANE_UPDATE_MANIFEST=" + manifest.string()}});
    ASSERT_TRUE(run.wait_for(ready));
    const auto screen = dir / "screen.png";
    ASSERT_TRUE(run.screenshot(screen));
    const test::ProgramRun& program = run.stop();
    EXPECT_EQ(program.exit_code, 0) << program.err;
    EXPECT_EQ(program.err.find("Too many vertices"), std::string::npos) << program.err;
    const std::string state = test::read_text(ready);
    EXPECT_NE(state.find("\"dialog\":\"update\""), std::string::npos) << state;
    const test::Frame frame = test::probe_frame(screen);
    EXPECT_EQ(frame.pills.size(), 2u) << "Install and Restart, Later; see " << screen;
}

TEST(UpdateNotesWindow, ASeventeenThousandCharacterNoteIsDrawnWithoutAnAbort) {
    if (const char* child_dir = std::getenv(kChildVariable)) {
        window_run(child_dir);
        return;
    }
    ORVANE_REQUIRE_PEER(test::tool_present("xvfb-run", "xvfb"));
    test::expect_child_passes_under_xvfb(kTest, kChildVariable, "update-notes-window");
}

}  // namespace
}  // namespace orvane
