// The text field in the real window under Xvfb: the type font is added to the atlas
// between frames and the window's renderer makes its font texture again, so the word
// being typed shows in DejaVu Serif where the committed layer then draws it, and the
// interface's own text stays readable. The test starts itself again under xvfb-run; the
// child runs the program from a script and reads the screen with `import`.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "peer_required.h"
#include "support/dark_ink.h"
#include "support/test_support.h"
#include "support/windowed_run.h"
#include "support/xvfb_rerun.h"

namespace orvane {
namespace {

constexpr const char* kTest = "TypeFieldWindow.TheFieldShowsTheTextInItsFontInTheWindow";
constexpr const char* kChildVariable = "ORVANE_TYPE_FIELD_WINDOW_DIR";

using test::Ink;
using test::ink_of;

// The program typing "Hamburg" in DejaVu Serif 48 pt at the window's centre (then
// committing it when `commit`), the screen taken once the state says it is done.
std::filesystem::path typed_screen(const std::filesystem::path& dir, const std::filesystem::path& page, bool commit) {
    const std::string name = commit ? "committed" : "typing";
    const auto ready = dir / (name + ".json");
    const auto shot = dir / (name + ".png");
    test::WindowedRun run({.dir = dir,
                           .script = "wait 4000\nthen-action type.field.font=DejaVu Serif\nthen-action "
                                     "type.field.size=48\nthen-tool type\nwait 300\nclick 330,470\nwait 300\ntype "
                                     "Hamburg\nwait 300\n" +
                                     std::string(commit ? "key Enter,c\nwait 300\n" : "") + "hover 20,20\nwait 1500\nstate " +
                                     ready.string() + "\nwait 4000\nquit\n",
                           .args = {page.string(), "--lang", "en"},
                           .env = {"ORVANE_FONT_DIR=/usr/share/fonts/truetype/dejavu"},
                           .script_name = name + ".txt"});
    run.wait_for(ready, 900, 500);
    EXPECT_TRUE(run.screenshot(shot));
    const test::ProgramRun& program = run.stop();
    EXPECT_EQ(program.exit_code, 0) << program.err;
    return shot;
}

void window_runs(const std::filesystem::path& dir) {
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    const auto page = dir / "white.png";
    ASSERT_EQ(test::run_tool({"convert", "-size", "600x200", "xc:white", "PNG24:" + page.string()}).exit_code, 0);
    const auto typing = typed_screen(dir, page, false);
    const auto committed = typed_screen(dir, page, true);
    // The white page sits in the canvas's middle (x 294 … 894, y 376 … 576); its text right of the click.
    const Ink layer = ink_of(committed, 300, 380, 890, 575);
    ASSERT_GT(layer.count, 1500u) << "48 pt letters";
    const Ink field = ink_of(typing, 300, 380, layer.right + 1, 575);
    const Ink layer_part = ink_of(committed, 300, 380, layer.right + 1, 575);
    EXPECT_NEAR(field.left, layer.left, 2);
    EXPECT_NEAR(field.top, layer.top, 2);
    EXPECT_NEAR(field.bottom, layer.bottom, 2);
    EXPECT_GE(test::intersection_over_union(field, layer_part), 0.8)
        << "field " << field.count << ", layer " << layer_part.count;
    // The menu bar's titles are still drawn from the rebuilt atlas: light letters there.
    const Ink menu_dark = ink_of(typing, 8, 3, 300, 17);
    EXPECT_LT(menu_dark.count, size_t(292 * 14)) << "the menu bar is not all dark";
}

TEST(TypeFieldWindow, TheFieldShowsTheTextInItsFontInTheWindow) {
    if (const char* child_dir = std::getenv(kChildVariable)) {
        window_runs(child_dir);
        return;
    }
    ORVANE_REQUIRE_PEER(test::tool_present("xvfb-run", "xvfb"));
    ORVANE_REQUIRE_PEER(test::tool_present("import", "imagemagick"));
    test::expect_child_passes_under_xvfb(kTest, kChildVariable, "type-field-window");
}

}  // namespace
}  // namespace orvane
