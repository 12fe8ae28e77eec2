// The members' CRC-32 against the bit-by-bit definition: every length around the
// folding's 16- and 64-byte steps, at every alignment, and a tile entry's size.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <span>
#include <string_view>
#include <vector>

#include "io/native/zip_archive.h"

namespace orvane {
namespace {

uint32_t bitwise_crc32(std::span<const uint8_t> data) {
    uint32_t c = 0xFFFFFFFFu;
    for (uint8_t byte : data) {
        c ^= byte;
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return ~c;
}

TEST(ZipCrc32, MatchesTheDefinitionAtEveryLengthAndAlignment) {
    std::mt19937 random(51);
    std::vector<uint8_t> bytes((size_t(1) << 20) + 200);
    for (uint8_t& b : bytes) b = uint8_t(random());
    for (size_t offset = 0; offset < 4; ++offset)
        for (size_t length = 0; length <= 600; ++length) {
            const std::span<const uint8_t> data(bytes.data() + offset, length);
            ASSERT_EQ(zip_crc32(data), bitwise_crc32(data)) << "offset " << offset << " length " << length;
        }
    for (size_t length : {size_t(1) << 20, (size_t(1) << 20) + 77, size_t(299999)}) {
        const std::span<const uint8_t> data(bytes.data() + 3, length);
        EXPECT_EQ(zip_crc32(data), bitwise_crc32(data)) << length;
    }
    // Runs of equal bytes, as compressed tiles of flat areas hold.
    const std::vector<uint8_t> zeros(4096, 0), ones(4096, 0xFF);
    EXPECT_EQ(zip_crc32(zeros), bitwise_crc32(zeros));
    EXPECT_EQ(zip_crc32(ones), bitwise_crc32(ones));
    const std::string_view check = "123456789";
    EXPECT_EQ(zip_crc32(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(check.data()), check.size())),
              0xCBF43926u);
}

}  // namespace
}  // namespace orvane
