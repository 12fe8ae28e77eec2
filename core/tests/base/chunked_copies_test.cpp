#include "base/chunked_copies.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <vector>

#include "base/parallel.h"

namespace orvane {
namespace {

// Row r holds r + 1 values, each r * 1000 + its index.
std::vector<uint32_t> row_of(size_t r) {
    std::vector<uint32_t> row(r + 1);
    std::iota(row.begin(), row.end(), uint32_t(r * 1000));
    return row;
}

TEST(ChunkedCopies, RowsKeptFromManyThreadsStayWholeAcrossChunks) {
    // Chunks of 64 values: most rows start a new chunk or share one with a few others, and
    // rows over 64 values get a chunk of their own.
    ChunkedCopies<uint32_t> store(64);
    constexpr size_t kRows = 300;
    std::vector<std::span<const uint32_t>> kept(kRows);
    parallel_for_index(kRows, [&](size_t r) {
        const std::vector<uint32_t> row = row_of(r);
        kept[r] = store.keep(row);
    });
    for (size_t r = 0; r < kRows; ++r) {
        const std::vector<uint32_t> want = row_of(r);
        ASSERT_EQ(kept[r].size(), want.size()) << r;
        EXPECT_TRUE(std::equal(want.begin(), want.end(), kept[r].begin())) << r;
    }
}

TEST(ChunkedCopies, AnEmptyRowIsEmptyAndTheStoreIsReusableAfterClear) {
    ChunkedCopies<uint8_t> store(4);
    EXPECT_TRUE(store.keep({}).empty());
    const std::vector<uint8_t> a{1, 2, 3};
    store.keep(a);
    store.clear();
    const std::vector<uint8_t> b{9, 8, 7, 6, 5};  // longer than a chunk
    const std::span<const uint8_t> second = store.keep(b);
    EXPECT_TRUE(std::equal(b.begin(), b.end(), second.begin(), second.end()));
}

TEST(ChunkedCopies, ADroppedChunkLeavesTheOthersWholeAndTakesNoMoreCopies) {
    // Dropped as it is, and with its pages given back first: there the chunks span whole
    // pages, so that their release really happens beside the chunks still read.
    for (const bool pages : {false, true}) {
        SCOPED_TRACE(pages);
        const size_t unit = pages ? 2048 : 1;  // values per step of a row's length
        const auto row = [&](size_t r) {
            std::vector<uint32_t> values((r + 1) * unit);
            std::iota(values.begin(), values.end(), uint32_t(r * 100000));
            return values;
        };
        ChunkedCopies<uint32_t> store(8 * unit);
        std::vector<ChunkedCopies<uint32_t>::Kept> kept;
        for (size_t r = 0; r < 6; ++r) kept.push_back(store.keep_in_chunk(row(r)));  // 1 … 6 units
        EXPECT_EQ(store.keep_in_chunk({}).chunk, ChunkedCopies<uint32_t>::kNoChunk);
        ASSERT_GE(store.chunks(), 3u);
        // The first chunk and the newest, which a further copy would otherwise go on filling.
        const size_t first = kept.front().chunk, newest = kept.back().chunk;
        for (const size_t chunk : {first, newest})
            pages ? store.drop_chunk_and_pages(chunk) : store.drop_chunk(chunk);
        const auto after = store.keep_in_chunk(row(0));
        EXPECT_GT(after.chunk, newest);
        for (size_t r = 0; r < kept.size(); ++r) {
            if (kept[r].chunk == first || kept[r].chunk == newest) continue;
            const std::vector<uint32_t> want = row(r);
            EXPECT_TRUE(std::equal(want.begin(), want.end(), kept[r].items.begin(), kept[r].items.end())) << r;
        }
        const std::vector<uint32_t> want = row(0);
        EXPECT_TRUE(std::equal(want.begin(), want.end(), after.items.begin(), after.items.end()));
    }
}

}  // namespace
}  // namespace orvane
