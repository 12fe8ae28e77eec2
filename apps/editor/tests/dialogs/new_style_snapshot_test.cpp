// New Style over Layer Style in windowless runs: Enter saves "Style 1" and leaves Layer
// Style open; while New Style is open a click on Layer Style's OK does nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "peer_required.h"
#include "python_peer.h"
#include "support/dialog_frame_probe.h"
#include "support/dialog_run.h"
#include "support/frame_pixels.h"
#include "support/test_support.h"

namespace orvane {
namespace {

class NewStyleSnapshot : public ::testing::Test {
protected:
    void SetUp() override {
        ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
        ORVANE_REQUIRE_PEER(test::numpy_pil_and_scipy());
        dir = test::scratch_folder("new-style");
        in = dir / "in.png";
        ASSERT_EQ(test::run_tool({"convert", "-size", "200x100", "xc:gray", "PNG24:" + in.string()}).exit_code, 0);
        const test::DialogRun style = run(opened);
        ASSERT_EQ(style.key("dialog"), "\"layer_style\"");
        const test::Frame alone = test::probe_frame(style.picture);
        ASSERT_EQ(alone.pills.size(), 2u);  // OK and Cancel top down; New Style… a plain button under them
        size_t top = 0, lowest = 0;
        for (size_t i = 1; i < alone.pills.size(); ++i) {
            if (alone.pills[i][2] > alone.pills[lowest][2]) lowest = i;
            if (alone.pills[i][2] < alone.pills[top][2]) top = i;
        }
        // New Style… lies one row (29 px) under Cancel.
        const std::string cancel = test::pill_centre(alone, lowest);
        const size_t comma = cancel.find(',');
        new_style = "click:" + cancel.substr(0, comma) + "," + std::to_string(std::stoi(cancel.substr(comma + 1)) + 29);
        style_ok = "click:" + test::pill_centre(alone, top);
    }
    test::DialogRun run(std::vector<std::string> steps) {
        test::DialogRun r = test::dialog_run(dir, in, steps, {}, "1280x800");
        EXPECT_EQ(r.run.exit_code, 0) << r.run.err;
        return r;
    }
    std::vector<std::string> with(std::vector<std::string> more) const {
        std::vector<std::string> s = opened;
        s.insert(s.end(), more.begin(), more.end());
        return s;
    }
    const std::vector<std::string> opened = {"layer.new.layer", "layer.style.drop_shadow"};
    std::filesystem::path dir, in;
    std::string new_style, style_ok;
};

TEST_F(NewStyleSnapshot, EnterSavesTheStyleAndLayerStyleStaysOpen) {
    const test::DialogRun r = run(with({new_style, "key:Enter"}));
    EXPECT_EQ(r.key("dialog"), "\"layer_style\"");
    EXPECT_EQ(r.key("styles"), "[\"Style 1\"]");
}

TEST_F(NewStyleSnapshot, OnlyNewStyleTakesTheClicks) {
    const test::DialogRun r = run(with({new_style, style_ok}));
    EXPECT_EQ(r.key("dialog"), "\"new_style\"");
    EXPECT_EQ(r.key("styles"), "[]");
    // Escape closes New Style alone; Layer Style is still there to answer.
    EXPECT_EQ(run(with({new_style, style_ok, "key:Escape"})).key("dialog"), "\"layer_style\"");
}

// New Style's two switches are the toolkit's check boxes in the dialog look (a #454545
// well with the toolkit's tick), not the dialogs' own #D9D9D9 boxes: inside New Style's
// window, under its band (the lower of the two bands), no solid #D9D9D9 square.
TEST_F(NewStyleSnapshot, ItsSwitchesAreTheToolkitsCheckBoxes) {
    const test::DialogRun r = run(with({new_style}));
    ASSERT_EQ(r.key("dialog"), "\"new_style\"");
    const test::FramePixels p = test::read_frame_pixels(r.picture);
    ASSERT_GT(p.width, 0u);
    // The bands' rows: runs of rows with at least 60 #D6D6D6 pixels; New Style's is the last.
    std::vector<uint32_t> band_rows;
    for (uint32_t y = 0; y < p.height; ++y)
        if (p.count(0xD6D6D6, 0, y, p.width, y + 1) >= 60) band_rows.push_back(y);
    ASSERT_FALSE(band_rows.empty());
    uint32_t top = band_rows.back();
    while (std::find(band_rows.begin(), band_rows.end(), top - 1) != band_rows.end()) --top;
    uint32_t left = p.width, right = 0;
    for (uint32_t x = 0; x < p.width; ++x)
        if (p.at(x, top + 10) == 0xD6D6D6) left = std::min(left, x), right = std::max(right, x);
    ASSERT_LT(left, right);
    const uint32_t body_top = band_rows.back() + 1, body_bottom = body_top + 120;
    // A box of the dialogs' own is a solid #D9D9D9 square (the text's edges hold that grey
    // only here and there): count the pixels whose 3 × 3 block is all of it.
    size_t solid = 0;
    for (uint32_t y = body_top; y + 2 < body_bottom; ++y)
        for (uint32_t x = left; x + 2 <= right; ++x) solid += p.count(0xD9D9D9, x, y, x + 3, y + 3) == 9;
    EXPECT_EQ(solid, 0u) << "no box of the dialogs' own";
    EXPECT_GT(p.count(0x454545, left, body_top, right + 1, body_bottom), 2u * 100u) << "the field and two wells";
}

// Layer Style's "Preview" under "New Style…" is the toolkit's check box (a #454545 well),
// not a solid #D9D9D9 box of the dialogs' own.
TEST_F(NewStyleSnapshot, LayerStylesPreviewIsTheToolkitsCheckBox) {
    const test::DialogRun style = run(opened);
    const test::Frame frame = test::probe_frame(style.picture);
    ASSERT_EQ(frame.pills.size(), 2u);
    const auto& lowest = frame.pills[0][2] > frame.pills[1][2] ? frame.pills[0] : frame.pills[1];
    const test::FramePixels p = test::read_frame_pixels(style.picture);
    ASSERT_GT(p.width, 0u);
    const uint32_t left = uint32_t(lowest[0]), right = uint32_t(lowest[1]);
    const uint32_t top = uint32_t(lowest[3]) + 1, bottom = top + 90;  // New Style…, 8 px, Preview
    size_t solid = 0;
    for (uint32_t y = top; y + 2 < bottom; ++y)
        for (uint32_t x = left; x + 2 <= right; ++x) solid += p.count(0xD9D9D9, x, y, x + 3, y + 3) == 9;
    EXPECT_EQ(solid, 0u) << "no box of the dialogs' own";
    EXPECT_GT(p.count(0x454545, left, top, right + 1, bottom), 100u) << "the toolkit's well";
}

}  // namespace
}  // namespace orvane
