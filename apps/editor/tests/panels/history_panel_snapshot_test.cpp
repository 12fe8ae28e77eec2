// The History flyout over a picture inverted five times, as a 1280 × 800 windowless run
// draws it: six rows (the document, then each step), the current one highlighted; a
// click on a row undoes or redoes up to it, and the rows after the current one are dim.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "peer_required.h"
#include "support/frame_pixels.h"
#include "support/snapshot_shot.h"

namespace orvane {
namespace {

// The flyout (250 px) ends 1 px left of the dock's 270-px column: x 730 … 980, from y 52
// under the options bar; its 24-px header and 4 px of space put row r at y 80 + 24 r.
constexpr int kRowX = 800, kFirstRowY = 80, kRowHeight = 24;

std::string row_centre(int r) { return std::to_string(kRowX) + "," + std::to_string(kFirstRowY + kRowHeight * r + 12); }

class HistoryRuns : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(test::write_solid_png(picture, 100, 50, 0x4080C0)); }
    test::SnapshotShot run(const std::vector<std::string>& clicks, const std::filesystem::path& out = {}) {
        std::vector<std::string> args = {picture.string(), "--lang", "en", "--size", "1280x800"};
        for (int i = 0; i < 5; ++i) args.insert(args.end(), {"--then-action", "image.adjust.invert"});
        args.insert(args.end(), {"--then-action", "window.history"});
        for (const std::string& c : clicks) args.insert(args.end(), {"--click", c});
        if (!out.empty()) args.insert(args.end(), {"--export", out.string()});
        test::SnapshotShot shot = test::snapshot_run(args);
        EXPECT_EQ(shot.run.exit_code, 0) << shot.run.err;
        return shot;
    }
    std::filesystem::path picture = test::scratch_folder("history-runs") / "in.png";
};

// The brightest grey of the text in row r (left part of the row, past the 12-px inset),
// as the colour it is drawn in: the 12-px face's stems cover a pixel not quite whole.
uint32_t row_text_grey(const test::FramePixels& p, int r) {
    uint32_t most = 0;
    for (int y = kFirstRowY + kRowHeight * r + 2; y < kFirstRowY + kRowHeight * (r + 1) - 2; ++y)
        for (int x = 740; x < 850; ++x) most = std::max(most, p.at(uint32_t(x), uint32_t(y)) & 0xFF);
    for (uint32_t ink : {0x6Eu, 0xB8u, 0xD6u})
        if (most <= ink && most + 12 >= ink) return ink;
    return most;
}

TEST_F(HistoryRuns, SixRowsForFiveStepsAndTheCurrentOneHighlighted) {
    const test::SnapshotShot shot = run({});
    EXPECT_EQ(test::strings_at(shot.state, "undo").size(), 5u);
    const test::FramePixels p = test::read_frame_pixels(shot.picture);
    ASSERT_EQ(p.width, 1280u);
    // The last row (5) is the current one: filled #3D3D3D across the flyout.
    EXPECT_GT(p.count(0x3D3D3D, 731, kFirstRowY + kRowHeight * 5, 980, kFirstRowY + kRowHeight * 6), 240u * 20u);
    for (int r = 0; r < 5; ++r) EXPECT_EQ(p.count(0x3D3D3D, 731, kFirstRowY + kRowHeight * r, 980, kFirstRowY + kRowHeight * (r + 1)), 0u) << r;
    for (int r = 0; r < 5; ++r) EXPECT_EQ(row_text_grey(p, r), 0xB8u) << r;
    EXPECT_EQ(row_text_grey(p, 5), 0xD6u);
    // Nothing under the sixth row.
    EXPECT_EQ(row_text_grey(p, 6), 0x16u);
}

TEST_F(HistoryRuns, TheFirstRowUndoesEverythingAndTheLastRedoesIt) {
    const auto out = test::scratch_folder("history-export") / "out.png";
    const test::SnapshotShot first = run({row_centre(0)}, out);
    EXPECT_EQ(test::strings_at(first.state, "undo"), std::vector<std::string>{});
    // Back to the picture as it was opened.
    EXPECT_EQ(test::differing_pixels(out, picture), "0");
    const test::SnapshotShot last = run({row_centre(0), row_centre(5)});
    EXPECT_EQ(test::strings_at(last.state, "undo").size(), 5u);
    const test::SnapshotShot same = run({row_centre(5)});
    EXPECT_EQ(test::strings_at(same.state, "undo").size(), 5u);
}

TEST_F(HistoryRuns, AfterGoingBackTwoStepsTheirRowsAreDim) {
    const test::SnapshotShot shot = run({row_centre(3)});
    EXPECT_EQ(test::strings_at(shot.state, "undo").size(), 3u);
    const test::FramePixels p = test::read_frame_pixels(shot.picture);
    EXPECT_EQ(row_text_grey(p, 3), 0xD6u);
    EXPECT_EQ(row_text_grey(p, 4), 0x6Eu);
    EXPECT_EQ(row_text_grey(p, 5), 0x6Eu);
    EXPECT_EQ(row_text_grey(p, 2), 0xB8u);
}

// A Move of a copy of a 2000 × 1000 gradient taken back and forth through the flyout's rows:
// the row before it gives the picture as opened, the Move's row the moved picture again.
TEST(HistoryOverAMove, TheRowsTakeTheMoveBackAndForthToTheSamePixels) {
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    const auto dir = test::scratch_folder("history-move");
    const auto picture = dir / "in.png";
    ASSERT_EQ(test::run_tool({"convert", "-size", "2000x1000", "gradient:red-blue", "-rotate", "90", "-resize",
                              "2000x1000!", "PNG24:" + picture.string()})
                  .exit_code,
              0);
    auto run = [&](const std::vector<std::string>& clicks, const std::filesystem::path& out) {
        std::vector<std::string> args = {picture.string(), "--lang", "en", "--size", "1280x800", "--action",
                                         "layer.new.via_copy", "--then-tool", "move", "--drag", "500,400,560,430",
                                         "--then-action", "window.history"};
        for (const std::string& c : clicks) args.insert(args.end(), {"--click", c});
        args.insert(args.end(), {"--export", out.string()});
        const test::SnapshotShot shot = test::snapshot_run(args);
        EXPECT_EQ(shot.run.exit_code, 0) << shot.run.err;
        return shot;
    };
    const test::SnapshotShot moved = run({}, dir / "moved.png");
    ASSERT_EQ(test::strings_at(moved.state, "undo"), (std::vector<std::string>{"Layer Via Copy", "Move"}));
    EXPECT_NE(test::differing_pixels(dir / "moved.png", picture), "0") << "the copy moved over the gradient";
    const test::SnapshotShot back = run({row_centre(1)}, dir / "back.png");
    EXPECT_EQ(test::strings_at(back.state, "undo"), std::vector<std::string>{"Layer Via Copy"});
    EXPECT_EQ(test::differing_pixels(dir / "back.png", picture), "0");
    const test::SnapshotShot again = run({row_centre(1), row_centre(2)}, dir / "again.png");
    EXPECT_EQ(test::strings_at(again.state, "undo"), (std::vector<std::string>{"Layer Via Copy", "Move"}));
    EXPECT_EQ(test::differing_pixels(dir / "again.png", dir / "moved.png"), "0");
}

// The retouching steps are named in the language of the run: a Content-Aware Fill of a
// marquee and a Spot Healing click, drawn in English and in Vietnamese, differ in their rows.
TEST(HistoryRowsLanguage, RetouchingStepsAreNamedInTheRunsLanguage) {
    const auto picture = test::scratch_folder("history-language") / "in.png";
    ASSERT_TRUE(test::write_solid_png(picture, 100, 50, 0x4080C0));
    auto shot_in = [&](const std::string& lang) {
        return test::snapshot_run({picture.string(), "--lang", lang, "--size", "1280x800", "--then-tool", "marquee_rect",
                                   "--drag", "490,415,520,440", "--then-action", "edit.content_aware_fill",
                                   "--then-action", "select.deselect", "--then-tool", "spot_heal", "--hold", "540,420",
                                   "--then-action", "window.history"});
    };
    const test::SnapshotShot en = shot_in("en"), vi = shot_in("vi");
    ASSERT_EQ(en.run.exit_code, 0) << en.run.err;
    ASSERT_EQ(vi.run.exit_code, 0) << vi.run.err;
    const std::vector<std::string> steps{"Select", "Content-Aware Fill", "Deselect", "Spot Healing Brush"};
    EXPECT_EQ(test::strings_at(en.state, "undo"), steps);
    EXPECT_EQ(test::strings_at(vi.state, "undo"), steps);
    const test::FramePixels a = test::read_frame_pixels(en.picture), b = test::read_frame_pixels(vi.picture);
    auto differing_in_row = [&](int r) {
        size_t n = 0;
        for (int y = kFirstRowY + kRowHeight * r; y < kFirstRowY + kRowHeight * (r + 1); ++y)
            for (int x = 731; x < 980; ++x) n += a.at(uint32_t(x), uint32_t(y)) != b.at(uint32_t(x), uint32_t(y));
        return n;
    };
    EXPECT_GT(differing_in_row(2), 20u);  // "Tô theo nội dung"
    EXPECT_GT(differing_in_row(4), 20u);  // "Cọ chữa lành điểm"
}

}  // namespace
}  // namespace orvane
