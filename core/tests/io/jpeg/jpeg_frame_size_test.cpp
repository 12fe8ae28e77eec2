// The picture size read from a JPEG's frame header before decoding it (the opener maps the
// document's tiles from it while the file decodes).
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "io/jpeg/image_decode_jpeg.h"
#include "io/jpeg/jpeg_encode.h"

namespace orvane {
namespace {

// Every sample is 90, since only the segments before the scan matter to the tests. A failed encode
// is reported here and comes back as an empty vector.
std::vector<uint8_t> encoded(uint32_t w, uint32_t h, uint8_t format, bool with_profile) {
    const std::vector<uint8_t> pixels(size_t(w) * h * 3, 90);
    const std::vector<uint8_t> profile(300, 7);  // an APP2 segment before the frame
    auto file = encode_jpeg(pixels, w, h, 8, format, 3,
                            with_profile ? std::optional<std::span<const uint8_t>>(profile) : std::nullopt, false,
                            false);
    EXPECT_TRUE(file.ok());
    return file.ok() ? *file : std::vector<uint8_t>{};
}

TEST(JpegFrameSize, WidthAndHeightOfTheFrameHeader) {
    struct Case {
        const char* name;
        uint32_t w, h;
        uint8_t format;
        bool profile;
    };
    // Covers both frame markers, C0 for baseline and C2 for progressive. Width and height differ
    // in each row, so a swapped pair shows.
    const Case cases[] = {{"baseline", 37, 21, 0, false},
                          {"optimised tables after a profile", 300, 2, 1, true},
                          {"progressive", 1, 640, 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto size = jpeg_frame_size(encoded(c.w, c.h, c.format, c.profile));
        ASSERT_TRUE(size.has_value());
        EXPECT_EQ((*size)[0], c.w);
        EXPECT_EQ((*size)[1], c.h);
    }
}

TEST(JpegFrameSize, NoneWhereTheSegmentsBeforeTheFrameAreBroken) {
    const std::vector<uint8_t> good = encoded(16, 8, 0, false);
    // Zero stands for not found: the search starts at 2, behind the two bytes of SOI, so a hit is
    // never 0.
    size_t sof = 0;
    for (size_t i = 2; i + 1 < good.size(); ++i)
        if (good[i] == 0xFF && good[i + 1] == 0xC0) {
            sof = i;
            break;
        }
    ASSERT_GT(sof, 0u);
    std::vector<uint8_t> zero_width = good;
    // Counted from the marker: length at 2 and 3, precision at 4, height at 5 and 6, width at 7
    // and 8.
    zero_width[sof + 7] = zero_width[sof + 8] = 0;
    std::vector<uint8_t> short_frame = good;
    // A length of 5 covers its own two bytes, the precision and the height, so the segment ends
    // before the width.
    short_frame[sof + 2] = 0, short_frame[sof + 3] = 5;
    std::vector<uint8_t> past_end = good;
    past_end[4] = 0xFF, past_end[5] = 0xFF;  // the first segment's length runs past the file
    // The last byte kept is sof + 5, the high byte of the height.
    const std::vector<uint8_t> cut(good.begin(), good.begin() + long(sof) + 6);
    const std::vector<uint8_t> not_jpeg(good.begin() + 2, good.end());
    for (const auto& bytes : {zero_width, short_frame, past_end, cut, not_jpeg})
        EXPECT_FALSE(jpeg_frame_size(bytes).has_value());
}

}  // namespace
}  // namespace orvane
