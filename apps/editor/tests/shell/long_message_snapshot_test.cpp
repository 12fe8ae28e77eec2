// A message far longer than the screen (a 50,000-character address, or as many words)
// through the frames a person sees: its text scrolls inside a box that stays inside the
// window, whatever the window's height, and its OK button is on screen and dismisses it.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "peer_required.h"
#include "python_peer.h"
#include "shell/snapshot_run.h"
#include "support/app_fixture.h"
#include "support/dialog_frame_probe.h"
#include "support/test_support.h"

namespace orvane {
namespace {

struct LongMessageCase {
    const char* what;
    std::string text;
    float height;  // the window's
};

TEST(LongMessageSnapshot, TheTextScrollsInABoxInsideTheWindowAndOkDismissesIt) {
    ORVANE_REQUIRE_PEER(test::numpy_pil_and_scipy());
    const std::string address = "https://updates.example.com/" + std::string(50000, 'a') + ".json";
    std::string words;
    while (words.size() < 50000) words += "could not check ";
    const std::vector<LongMessageCase> cases = {
        {"an address, 800 px", address, 800.f},
        {"an address, 400 px", address, 400.f},
        {"words, 800 px", words, 800.f},
        {"words, 240 px", words, 240.f},
    };
    const auto shot = test::scratch_folder("long-message") / "s.png";
    for (const LongMessageCase& c : cases) {
        SCOPED_TRACE(c.what);
        App app = test::windowed_app();
        app.queue_message(c.text);
        ASSERT_FALSE(run_windowless(app, {1280.f, c.height}, {}, shot));
        const test::Frame frame = test::probe_frame(shot);
        ASSERT_TRUE(frame.found());
        EXPECT_GE(frame.band(2), 0.0);
        EXPECT_GT(frame.keys.at("bottom")[0], frame.band(3));
        EXPECT_LT(frame.keys.at("bottom")[0], double(c.height)) << "the box ends inside the window";
        ASSERT_EQ(frame.pills.size(), 1u) << "OK on screen";
        EXPECT_LT(frame.pills[0][3], double(c.height));
        auto click = parse_test_step("click", test::pill_centre(frame, 0));
        ASSERT_TRUE(click);
        ASSERT_FALSE(run_windowless(app, {1280.f, c.height}, {*click}, shot));
        EXPECT_TRUE(app.messages.alerts.empty());
    }
}

}  // namespace
}  // namespace orvane
