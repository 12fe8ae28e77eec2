// The title of the real window under Xvfb, read back by the X tools: "Orvane — {name}"
// for the active document, "Orvane" without one. The test starts itself again under
// xvfb-run; the child starts the program with a script and watches the window's title.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "peer_required.h"
#include "support/test_support.h"
#include "support/windowed_run.h"
#include "support/xvfb_rerun.h"

namespace orvane {
namespace {

constexpr const char* kTest = "WindowTitle.NamesTheActiveDocumentUnderXvfb";
constexpr const char* kChildVariable = "ORVANE_TITLE_TEST_DIR";

// The program's window among the top windows: its id, or empty while it has none.
std::string program_window() {
    const test::ToolRun tree = test::run_tool({"xwininfo", "-root", "-children"});
    std::istringstream lines(tree.out);
    for (std::string line; std::getline(lines, line);)
        if (line.find("(\"orvane\" \"orvane\")") != std::string::npos) {
            std::istringstream words(line);
            std::string id;
            words >> id;
            return id;
        }
    return {};
}

// The window's _NET_WM_NAME as UTF-8 text, empty when it cannot be read.
std::string title_of(const std::string& window) {
    test::ToolOptions utf8;
    utf8.environment = test::environment_with({"LC_ALL", "LANG"}, {"LC_ALL=C.UTF-8"});
    const test::ToolRun r = test::run_tool({"xprop", "-id", window, "-notype", "_NET_WM_NAME"}, utf8);
    const std::string prefix = "_NET_WM_NAME = \"";
    if (r.exit_code != 0 || !r.out.starts_with(prefix) || !r.out.ends_with("\"\n")) return {};
    return r.out.substr(prefix.size(), r.out.size() - prefix.size() - 2);
}

void watch_the_title(const std::filesystem::path& dir) {
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    const auto png = dir / "photo.png";
    ASSERT_EQ(test::run_tool({"convert", "-size", "64x48", "xc:red", png.string()}).exit_code, 0);
    // The document stays open about 2.5 s, then closes; the program quits 2.5 s later.
    test::WindowedRun run({.dir = dir,
                           .script = "wait 2500\nthen-action file.close\nwait 2500\nquit\n",
                           .args = {png.string(), "--lang", "en"},
                           .prefix = "timeout 60"});
    // Every title the window shows, each change once.
    std::vector<std::string> titles;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (std::string window; std::chrono::steady_clock::now() < end;) {
        if (window.empty()) window = program_window();
        const std::string title = window.empty() ? std::string() : title_of(window);
        if (!title.empty() && (titles.empty() || titles.back() != title)) titles.push_back(title);
        if (titles.size() >= 2 && titles.back() == "Orvane" && titles[titles.size() - 2] != "Orvane") break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    const test::ProgramRun& program = run.stop();
    EXPECT_EQ(program.exit_code, 0) << program.err;
    ASSERT_GE(titles.size(), 2u) << "the window's title could not be read";
    EXPECT_EQ(titles[titles.size() - 2], "Orvane \u2014 photo");
    EXPECT_EQ(titles.back(), "Orvane");
}

TEST(WindowTitle, NamesTheActiveDocumentUnderXvfb) {
    if (const char* child_dir = std::getenv(kChildVariable)) {
        watch_the_title(child_dir);
        return;
    }
    ORVANE_REQUIRE_PEER(test::tool_present("xvfb-run", "xvfb"));
    ORVANE_REQUIRE_PEER(test::tool_present("xprop", "x11-utils"));
    ORVANE_REQUIRE_PEER(test::tool_present("xwininfo", "x11-utils"));
    test::expect_child_passes_under_xvfb(kTest, kChildVariable, "title");
}

}  // namespace
}  // namespace orvane
