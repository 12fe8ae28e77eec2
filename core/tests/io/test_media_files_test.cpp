// The test video and test DNG writers: their exact layout.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <map>
#include <string>

#include "io/avi/test_video_avi.h"
#include "io/raw/test_dng.h"

namespace orvane {
namespace {

// Puts the value together from its bytes, lowest first, so the result does not depend on the
// machine's byte order. Nothing checks the range, so the tests assert the file's size before they
// read.
uint32_t u32_at(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}
uint16_t u16_at(const std::vector<uint8_t>& b, size_t at) { return uint16_t(b[at] | b[at + 1] << 8); }
std::string code_at(const std::vector<uint8_t>& b, size_t at) { return std::string(b.begin() + at, b.begin() + at + 4); }

TEST(TestVideoAvi, TenFramesHaveTheListedLayout) {
    const std::vector<uint8_t> avi = test_video_avi_bytes(10);
    // The sum is 12 bytes of RIFF head, 200 of header lists, 92252 of "movi" and 168 of index.
    // "movi" is a 12-byte list head plus ten frames of 9224, each an 8-byte chunk head and 64 × 48
    // × 3 bytes of pixels.
    ASSERT_EQ(avi.size(), 92632u);
    EXPECT_EQ(code_at(avi, 0), "RIFF");
    EXPECT_EQ(u32_at(avi, 4), 92632u - 8);
    EXPECT_EQ(code_at(avi, 8), "AVI ");
    EXPECT_EQ(code_at(avi, 12), "LIST");
    EXPECT_EQ(u32_at(avi, 16) + 8, 200u);  // the header lists
    EXPECT_EQ(code_at(avi, 212), "LIST");
    EXPECT_EQ(u32_at(avi, 216) + 8, 92252u);  // "movi"
    EXPECT_EQ(code_at(avi, 220), "movi");
    const size_t index = 212 + 92252;
    EXPECT_EQ(code_at(avi, index), "idx1");
    // Ten entries of 16 bytes; an entry's offset is its third field, 8 bytes in.
    EXPECT_EQ(u32_at(avi, index + 4), 160u);
    // Each entry's offset counts from the "movi" code.
    EXPECT_EQ(u32_at(avi, index + 8 + 8), 4u);
    EXPECT_EQ(u32_at(avi, index + 8 + 16 + 8), 4u + 9224u);
    EXPECT_EQ(code_at(avi, 220 + 4), "00db");
}

TEST(TestVideoAvi, TheBarMovesSixPixelsAFrameOverARisingGrey) {
    const std::vector<uint8_t> avi = test_video_avi_bytes(10);
    // The last frame's data, stored bottom-up: image row y is stored row 47 - y.
    const size_t last = 220 + 4 + 9 * 9224 + 8;
    // A row of 64 pixels takes 192 bytes, already a multiple of 4, so no padding enters the row
    // step.
    const auto bgr = [&](int x, int y) {
        const size_t at = last + size_t(47 - y) * 64 * 3 + size_t(x) * 3;
        return std::array<int, 3>{avi[at], avi[at + 1], avi[at + 2]};
    };
    // The last frame is number 9, so the bar starts at 9 × 6 = 54. It covers columns 54 to 61 and
    // rows 16 to 31: two opposite corners areas are probed inside it, then one pixel beyond each
    // side.
    EXPECT_EQ(bgr(54, 20), (std::array<int, 3>{0, 0, 255}));
    EXPECT_EQ(bgr(61, 31), (std::array<int, 3>{0, 0, 255}));
    EXPECT_EQ(bgr(53, 20), (std::array<int, 3>{180, 180, 180}));
    EXPECT_EQ(bgr(62, 20), (std::array<int, 3>{180, 180, 180}));
    EXPECT_EQ(bgr(54, 15), (std::array<int, 3>{180, 180, 180}));
    EXPECT_EQ(bgr(54, 32), (std::array<int, 3>{180, 180, 180}));
}

TEST(TestDng, HoldsTwentyTwoTagsWithTheValuesWhereTheyBelong) {
    const std::vector<uint8_t> dng = test_dng_bytes();
    ASSERT_EQ(dng.size(), 4496u);
    EXPECT_EQ(code_at(dng, 0).substr(0, 2), "II");
    EXPECT_EQ(u16_at(dng, 2), 42);
    EXPECT_EQ(u32_at(dng, 4), 8u);
    ASSERT_EQ(u16_at(dng, 8), 22);
    uint16_t previous = 0;
    std::map<uint16_t, uint32_t> value_of;
    for (int i = 0; i < 22; ++i) {
        // The directory starts at 8 with its 16-bit count, so the entries start at 10, 12 bytes
        // apart, with the value or its offset in the last four.
        const size_t at = 10 + size_t(i) * 12;
        const uint16_t tag = u16_at(dng, at);
        // TIFF wants the tags in ascending order; the strict comparison rules out duplicates too.
        EXPECT_GT(tag, previous);
        previous = tag;
        value_of[tag] = u32_at(dng, at + 8);
    }
    // The zero after the entries says that no further directory follows. It ends at 10 + 264 + 4 =
    // 278, just where the first outside value begins.
    EXPECT_EQ(u32_at(dng, 10 + 22 * 12), 0u);
    EXPECT_EQ(value_of[271], 278u);
    EXPECT_EQ(value_of[272], 286u);
    EXPECT_EQ(value_of[50708], 292u);
    EXPECT_EQ(value_of[50721], 304u);
    EXPECT_EQ(value_of[50728], 376u);
    EXPECT_EQ(value_of[273], 400u);
    EXPECT_EQ(std::string(dng.begin() + 278, dng.begin() + 284), "Orvane");
    // Red at (0, 0) on the left, blue at (63, 1) on the right.
    EXPECT_EQ(u16_at(dng, 400), 50000);
    // Sample (63, 1): one row of 64 two-byte samples, then 63 more.
    EXPECT_EQ(u16_at(dng, 400 + 2 * 64 + 2 * 63), 50000);
    EXPECT_EQ(u16_at(dng, 400 + 2 * 64 + 2 * 1), 2000);
}

}  // namespace
}  // namespace orvane
