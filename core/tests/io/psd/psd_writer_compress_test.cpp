// Channel compression of the PSD writer: PackBits rows at 8 bits, row differences in
// one zlib stream at 16 bits, and what empty planes become.
#include <gtest/gtest.h>
#include <zlib.h>

#include <vector>

#include "io/psd/packbits.h"
#include "io/psd/psd_writer_compress.h"

namespace orvane {
namespace {

using Bytes = std::vector<uint8_t>;

TEST(PsdChannelCompression, PackBitsRowsAsPhotoshopStoresThem) {
    struct Case {
        const char* label;
        Bytes row;
        Bytes packed;
    };
    Bytes run200(200, 9);
    // A single header can repeat a byte at most 128 times, so 200 equal bytes need two runs.
    Bytes two_runs = {0x81, 9, 0xB9, 9};  // −127 (128 bytes), −71 (72 bytes)
    Bytes long_literal;
    for (int i = 0; i < 130; ++i) long_literal.push_back(uint8_t(i));
    // Header 127 announces 128 literal bytes; the remaining two, 128 and 129, follow under a
    // header of 1.
    Bytes long_literal_packed = {127};
    long_literal_packed.insert(long_literal_packed.end(), long_literal.begin(), long_literal.begin() + 128);
    long_literal_packed.insert(long_literal_packed.end(), {1, 128, 129});
    // A run of two is not worth breaking a literal for: {1, 2, 2, 3} takes 5 bytes as one literal,
    // but 6 as literal, run, literal.
    const Case cases[] = {
        {"200 equal bytes", run200, two_runs},
        {"runs of two stay literal", {1, 2, 2, 3}, {3, 1, 2, 2, 3}},
        {"literal then a run of three", {5, 6, 7, 7, 7}, {1, 5, 6, 0xFE, 7}},
        {"one byte", {42}, {0, 42}},
        {"literals stop at 128", long_literal, long_literal_packed},
    };
    for (const Case& c : cases) {
        // Each case is a plane of one row, so row_counts holds one entry, equal to the whole
        // packed size.
        const PsdChannelData d = compress_psd_channel(c.row, uint32_t(c.row.size()), 1);
        EXPECT_EQ(d.compression, kPsdPackBits) << c.label;
        EXPECT_EQ(d.data, c.packed) << c.label;
        EXPECT_EQ(d.row_counts, std::vector<uint32_t>{uint32_t(c.packed.size())}) << c.label;
        Result<Bytes> back = unpack_bits(d.data, c.row.size());
        ASSERT_TRUE(back) << c.label;
        EXPECT_EQ(*back, c.row) << c.label;
    }
}

TEST(PsdChannelCompression, RowsStandAloneAndEmptyPlanes) {
    const Bytes plane = {7, 7, 7, 7, 7, 7, 1, 2};  // two rows of four: the run stops at the row's end
    const PsdChannelData d = compress_psd_channel(plane, 4, 2);
    // Row one is a run of four in 2 bytes; row two is a header and four literals, 5 bytes. Packing
    // across the row end would merge the six sevens.
    EXPECT_EQ(d.row_counts, (std::vector<uint32_t>{2, 5}));
    EXPECT_EQ(d.data, (Bytes{0xFD, 7, 3, 7, 7, 1, 2}));

    const PsdChannelData empty8 = compress_psd_channel({}, 0, 0);
    EXPECT_EQ(empty8.compression, kPsdPackBits);
    EXPECT_TRUE(empty8.row_counts.empty());
    EXPECT_TRUE(empty8.data.empty());
    // There is one count per row even when the rows are empty, so three rows of no width give
    // three zeros.
    const PsdChannelData no_width = compress_psd_channel({}, 0, 3);
    EXPECT_EQ(no_width.row_counts, (std::vector<uint32_t>{0, 0, 0}));

    // The guard switches the writer to 16 bits until the end of its scope, so the 8-bit checks
    // have to come before it.
    const PsdDepthGuard sixteen(true);
    const PsdChannelData empty16 = compress_psd_channel({}, 0, 0);
    // An empty 16-bit plane is marked raw and has no bytes, not even an empty zlib stream.
    EXPECT_EQ(empty16.compression, kPsdRaw);
    EXPECT_TRUE(empty16.data.empty());
}

TEST(PsdChannelCompression, SixteenBitRowsAreDifferencesInOneZlibStream) {
    // Rows 1000 1003 999 and 5 5 5, big-endian.
    const Bytes plane = {0x03, 0xE8, 0x03, 0xEB, 0x03, 0xE7, 0, 5, 0, 5, 0, 5};
    // Declared outside the block so that the result outlives the guard, whose end must turn the
    // 16-bit setting off again.
    PsdChannelData d;
    {
        const PsdDepthGuard sixteen(true);
        EXPECT_TRUE(psd_write_16bit());
        // The width counts samples, not bytes: 3 samples by 2 rows by 2 bytes make the 12 bytes of
        // the plane.
        d = compress_psd_channel(plane, 3, 2);
    }
    EXPECT_FALSE(psd_write_16bit());
    EXPECT_EQ(d.compression, kPsdZipPredicted);
    EXPECT_TRUE(d.row_counts.empty());
    Bytes inflated(plane.size());
    // uncompress reads this as the room available and overwrites it with the length produced,
    // which is then checked against the plane.
    uLongf size = uLongf(inflated.size());
    ASSERT_EQ(uncompress(inflated.data(), &size, d.data.data(), uLong(d.data.size())), Z_OK);
    ASSERT_EQ(size, plane.size());
    // 1000, 3, 65532; the next row starts again from its own first sample.
    EXPECT_EQ(inflated, (Bytes{0x03, 0xE8, 0x00, 0x03, 0xFF, 0xFC, 0, 5, 0, 0, 0, 0}));
}

}  // namespace
}  // namespace orvane
