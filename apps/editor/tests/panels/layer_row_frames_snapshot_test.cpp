// The frames round a layer row's thumbnails, read from the drawn frame: each a crisp
// 1 px line wholly outside its picture, the picture's own edge pixels left untouched.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/frame_pixels.h"
#include "support/snapshot_shot.h"

namespace orvane {
namespace {

constexpr uint32_t kPicture = 0x3366CC;  // the document: a 60 × 60 picture fits 30 × 30
constexpr uint32_t kSelectedRow = 0x3D3D3D, kRowSeparator = 0x1E1E1E;  // the row's last pixel row
constexpr uint32_t kThumbnailFrame = 0x464646, kTargetFrame = 0xD6D6D6;

struct FrameCase {
    const char* name;
    std::vector<std::string> steps;
    float slot_left;     // from the row's left edge
    uint32_t interior;   // the thumbnail's colour
    float gap;           // px between the picture and its frame
    uint32_t frame;
};

TEST(LayerRowFramesSnapshot, ThumbnailFramesLieWhollyOutsideOnWholePixels) {
    const auto dir = test::scratch_folder("layer-row-frames");
    const auto in = dir / "in.png";
    ASSERT_TRUE(test::write_solid_png(in, 60, 60, kPicture));
    const std::vector<FrameCase> cases = {
        {"layer thumbnail", {}, 36.f, kPicture, 0.f, kThumbnailFrame},
        {"layer thumbnail beside a mask", {"layer.mask.reveal_all"}, 36.f, kPicture, 0.f, kThumbnailFrame},
        // The active mask's light outline keeps 2 px off its picture.
        {"active mask", {"layer.mask.reveal_all"}, 78.f, 0xFFFFFF, 2.f, kTargetFrame},
    };
    for (const FrameCase& c : cases) {
        std::vector<std::string> args = {in.string(), "--lang", "en", "--size", "1440x900"};
        test::append_steps(args, c.steps);
        const auto shot = test::snapshot_run(args);
        ASSERT_EQ(shot.run.exit_code, 0) << c.name << shot.run.err;
        const test::FramePixels frame = test::read_frame_pixels(shot.picture);
        ASSERT_GT(frame.width, 0u) << c.name;
        // The selected row: its fill's first column and its band of rows above its line, found in the dock.
        uint32_t row_y = 0, left = 0;
        for (uint32_t y = frame.height / 2; y < frame.height && !row_y; ++y)
            for (uint32_t x = frame.width - 300; x < frame.width - 200; ++x)
                if (frame.at(x, y) == kSelectedRow && frame.at(x, y + 38) == kSelectedRow &&
                    frame.at(x, y - 1) != kSelectedRow && frame.at(x, y + 39) == kRowSeparator) {
                    row_y = y;
                    left = x;
                    while (left > 0 && frame.at(left - 1, y) == kSelectedRow) --left;
                    break;
                }
        ASSERT_GT(row_y, 0u) << c.name;
        const uint32_t x0 = left + uint32_t(c.slot_left), y0 = row_y + 5, x1 = x0 + 30, y1 = y0 + 30;
        const uint32_t g = uint32_t(c.gap);
        EXPECT_EQ(frame.count(c.interior, x0, y0, x1, y1), 900u) << c.name;
        // Every pixel of the ring, corners included, in the frame's colour.
        const uint32_t r0x = x0 - g - 1, r0y = y0 - g - 1, r1x = x1 + g, r1y = y1 + g;
        const uint32_t side = r1x - r0x + 1;
        EXPECT_EQ(frame.count(c.frame, r0x, r0y, r1x + 1, r0y + 1), side) << c.name << " top";
        EXPECT_EQ(frame.count(c.frame, r0x, r1y, r1x + 1, r1y + 1), side) << c.name << " bottom";
        EXPECT_EQ(frame.count(c.frame, r0x, r0y, r0x + 1, r1y + 1), side) << c.name << " left";
        EXPECT_EQ(frame.count(c.frame, r1x, r0y, r1x + 1, r1y + 1), side) << c.name << " right";
        if (g > 0) {
            EXPECT_EQ(frame.count(kSelectedRow, x0 - g, y0 + 10, x0, y0 + 20), size_t(g) * 10u) << c.name;
        }
    }
}

}  // namespace
}  // namespace orvane
