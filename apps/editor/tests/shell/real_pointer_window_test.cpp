// A real mouse in the window under Xvfb, driven by xdotool: a menu title lights up under
// the pointer, and a brush stroke made of one long move between a press and a release
// paints what the scripted drag of the same points paints, with XInput2 on and off. The
// test starts itself again under xvfb-run; the child starts the program and moves the
// X server's pointer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "peer_required.h"
#include "support/test_support.h"
#include "support/windowed_run.h"
#include "support/xvfb_rerun.h"

namespace orvane {
namespace {

constexpr const char* kTest = "RealPointer.HoversAndPaintsTheWholeStrokeUnderXvfb";
constexpr const char* kChildVariable = "ORVANE_REAL_POINTER_TEST_DIR";
// Screen points of the stroke inside the canvas of a 1440 × 900 window: 600 px along
// the diagonal.
constexpr int kFromX = 450, kFromY = 200, kToX = 874, kToY = 624;

using test::pause_ms;
using test::xdotool;

// The screen's pixels of a rectangle, as ImageMagick's text listing.
std::string screen_area(const std::filesystem::path& dir, const std::string& geometry) {
    const auto shot = dir / "screen.png";
    EXPECT_TRUE(test::screen_shot(shot));
    return test::run_tool({"convert", shot.string(), "-crop", geometry, "+repage", "txt:-"}).out;
}

// The greatest difference of one channel between two pictures, from 0 to 1.
double peak_difference(const std::filesystem::path& a, const std::filesystem::path& b) {
    test::ToolOptions merged;
    merged.merge_err = true;
    const std::string out = test::run_tool({"compare", "-channel", "RGBA", "-metric", "PAE", a.string(), b.string(), "null:"}, merged).out;
    const size_t open = out.find('(');
    return open == std::string::npos ? 1.0 : std::atof(out.c_str() + open + 1);
}

// The scripted drag of the stroke's points, saved as a copy.
std::filesystem::path scripted_stroke(const std::filesystem::path& dir, const std::filesystem::path& page) {
    const auto out = dir / "scripted.png";
    const auto r = test::windowed_run_to_end({.dir = dir,
                                              .script = "wait 5000\nthen-tool brush\nwait 500\ndrag " +
                                                        std::to_string(kFromX) + "," + std::to_string(kFromY) + "," +
                                                        std::to_string(kToX) + "," + std::to_string(kToY) +
                                                        "\nwait 2000\nthen-action file.save_copy\nwait 1500\nquit\n",
                                              .args = {page.string(), "--lang", "en"},
                                              .env = {"ORVANE_SAVE_PATH=" + out.string()},
                                              .script_name = "scripted.txt"});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    return out;
}

// One run of the program moved by xdotool: the hover, then the stroke; saved as a copy.
void real_stroke(const std::filesystem::path& dir, const std::filesystem::path& page, const std::string& xinput2,
                 const std::filesystem::path& reference) {
    SCOPED_TRACE("XInput2 " + xinput2);
    const auto ready = dir / ("ready" + xinput2 + ".json");
    const auto out = dir / ("real" + xinput2 + ".png");
    // The copy is saved well after the test's pointer moves, even on a loaded machine.
    test::WindowedRun run({.dir = dir,
                           .script = "wait 5000\nthen-tool brush\nwait 200\nstate " + ready.string() +
                                     "\nwait 15000\nthen-action file.save_copy\nwait 1500\nquit\n",
                           .args = {page.string(), "--lang", "en"},
                           .env = {"ORVANE_SAVE_PATH=" + out.string(), "SDL_VIDEO_X11_XINPUT2=" + xinput2},
                           .script_name = "real" + xinput2 + ".txt"});
    run.wait_for(ready, 600, 0);
    const std::string state = test::read_text(ready);
    EXPECT_NE(state.find("\"document\":\"page\""), std::string::npos) << state.substr(0, 400);
    pause_ms(300);

    // The "Orvane" menu title, away from the pointer and under it.
    xdotool({"mousemove", "1300", "450"});
    pause_ms(400);
    const std::string away = screen_area(dir, "40x14+8+3");
    xdotool({"mousemove", "40", "12"});
    std::string over = away;
    for (int i = 0; i < 25 && over == away; ++i) {  // a loaded machine draws the next frame late
        pause_ms(200);
        over = screen_area(dir, "40x14+8+3");
    }
    EXPECT_NE(away, over) << "the menu title does not light up under the pointer:\n" << over;

    // Press, one long move, release: all three may reach the program in one frame.
    xdotool({"mousemove", std::to_string(kFromX), std::to_string(kFromY)});
    pause_ms(300);
    xdotool({"mousedown", "1", "mousemove", std::to_string(kToX), std::to_string(kToY), "mouseup", "1"});
    const test::ProgramRun& program = run.stop();
    EXPECT_EQ(program.exit_code, 0) << program.err;
    ASSERT_TRUE(std::filesystem::exists(out));
    // The drag's twelve short segments and the one long one place their dabs at float
    // positions that may round one level apart.
    EXPECT_LE(peak_difference(out, reference), 1.0 / 255.0 + 1e-6);
}

void pointer_runs(const std::filesystem::path& dir) {
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    const auto page = dir / "page.png";
    ASSERT_EQ(test::run_tool({"convert", "-size", "1000x1000", "xc:none", "PNG32:" + page.string()}).exit_code, 0);
    const auto reference = scripted_stroke(dir, page);
    ASSERT_TRUE(std::filesystem::exists(reference));
    // The stroke painted: the reference is no blank page.
    EXPECT_GT(peak_difference(reference, page), 0.5);
    real_stroke(dir, page, "1", reference);
    real_stroke(dir, page, "0", reference);
}

TEST(RealPointer, HoversAndPaintsTheWholeStrokeUnderXvfb) {
    if (const char* child_dir = std::getenv(kChildVariable)) {
        pointer_runs(child_dir);
        return;
    }
    ORVANE_REQUIRE_PEER(test::tool_present("xvfb-run", "xvfb"));
    ORVANE_REQUIRE_PEER(test::tool_present("xdotool", "xdotool"));
    ORVANE_REQUIRE_PEER(test::tool_present("import", "imagemagick"));
    test::expect_child_passes_under_xvfb(kTest, kChildVariable, "real-pointer");
}

}  // namespace
}  // namespace orvane
