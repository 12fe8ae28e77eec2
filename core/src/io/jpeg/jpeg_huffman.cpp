/*
 * Makes the encoder's Huffman tables either from symbol counts or from constants; both ways end in
 * huffman_code_table, which numbers the codes from a count per length and an ordered symbol list.
 * The optimal way merges the rarest symbols to find code lengths, caps them at 16 bits and lists
 * the symbols by length. The fixed way takes its lengths from constants and, for AC, orders the
 * symbols by a cost formula.
 */
#include "io/jpeg/jpeg_huffman.h"

#include <algorithm>
#include <cassert>

namespace orvane {

HuffmanCodeTable huffman_code_table(const std::array<uint8_t, 16>& bits, std::span<const uint8_t> values) {
    HuffmanCodeTable t;
    t.bits = bits;
    t.values.assign(values.begin(), values.end());
    uint32_t code = 0;
    size_t k = 0;
    for (int len = 1; len <= 16; ++len) {
        // With counts 0, 3, 1 for lengths 1 to 3, the first three symbols get 00, 01 and 10; the
        // next code, 3, is doubled to 6, so the fourth symbol gets 110. Symbols that are not
        // listed keep code_size 0.
        for (int i = 0; i < bits[size_t(len - 1)] && k < values.size(); ++i, ++k) {
            t.code[values[k]] = uint16_t(code);
            t.code_size[values[k]] = uint8_t(len);
            ++code;
        }
        code <<= 1;
    }
    return t;
}

std::vector<uint8_t> huffman_values_by_length(std::span<const int> code_sizes) {
    int longest = 0;
    for (int s : code_sizes) longest = std::max(longest, s);
    std::vector<uint8_t> values;
    // Entry 256 is the reserved symbol of build_optimal_huffman_table and would not fit in a byte.
    const size_t symbols = std::min<size_t>(code_sizes.size(), 256);
    for (int len = 1; len <= longest; ++len)
        for (size_t j = 0; j < symbols; ++j)
            if (code_sizes[j] == len) values.push_back(uint8_t(j));
    return values;
}

// Counts of 5 for symbol 0 and 2 for symbol 1, with the reserved symbol at 1, give lengths 1, 2
// and 2. Dropping one 2-bit code leaves 0 for symbol 0 and 10 for symbol 1, and 11 stays unused.
HuffmanCodeTable build_optimal_huffman_table(const std::array<uint32_t, 256>& counts) {
    // Figure K.1, with 64-bit frequencies (the counts of one slot may sum beyond 32 bits).
    std::array<uint64_t, 257> freq{};
    std::array<int, 257> code_size{};
    std::array<int, 257> others;
    others.fill(-1);
    bool any = false;
    for (size_t i = 0; i < 256; ++i) {
        freq[i] = counts[i];
        any = any || counts[i] != 0;
    }
    // Without any counts symbol 0 still gets a 1-bit code, so the table is never empty.
    if (!any) freq[0] = 1;
    freq[256] = 1;  // reserved, so that no code is all 1-bits
    for (;;) {
        int c1 = -1;
        uint64_t v = UINT64_MAX;
        // `<=` lets the highest index win a tie, so the reserved symbol 256 takes part in the
        // first merge.
        for (int i = 0; i <= 256; ++i)
            if (freq[size_t(i)] != 0 && freq[size_t(i)] <= v) {
                v = freq[size_t(i)];
                c1 = i;
            }
        int c2 = -1;
        v = UINT64_MAX;
        for (int i = 0; i <= 256; ++i)
            if (freq[size_t(i)] != 0 && freq[size_t(i)] <= v && i != c1) {
                v = freq[size_t(i)];
                c2 = i;
            }
        // A single remaining tree means that all symbols are joined.
        if (c2 < 0) break;
        freq[size_t(c1)] += freq[size_t(c2)];
        freq[size_t(c2)] = 0;
        // `others` chains the members of a tree. A merge puts every member of both trees one level
        // deeper, so both chains are walked, and c2's chain is hung on the end of c1's between the
        // two walks.
        ++code_size[size_t(c1)];
        while (others[size_t(c1)] >= 0) {
            c1 = others[size_t(c1)];
            ++code_size[size_t(c1)];
        }
        others[size_t(c1)] = c2;
        ++code_size[size_t(c2)];
        while (others[size_t(c2)] >= 0) {
            c2 = others[size_t(c2)];
            ++code_size[size_t(c2)];
        }
    }
    // Figure K.2: code lengths can reach 256 in theory, so the count array covers them all.
    std::array<int, 258> bits{};
    int longest = 0;
    for (int s : code_size)
        if (s > 0) {
            ++bits[size_t(s)];
            longest = std::max(longest, s);
        }
    // Figure K.3: limit to 16 bits.
    for (int i = longest; i > 16; --i) {
        // Two of the longest codes go at a time: one moves up to their common prefix, the other
        // joins a shorter code of length j, which splits into two of length j + 1. For i = 17 and
        // j = 15, two 17-bit codes and one 15-bit code become three 16-bit codes, so the number of
        // codes and the code space used stay the same.
        while (bits[size_t(i)] > 0) {
            int j = i - 2;
            while (bits[size_t(j)] == 0) --j;
            bits[size_t(i)] -= 2;
            bits[size_t(i - 1)] += 1;
            bits[size_t(j + 1)] += 2;
            bits[size_t(j)] -= 1;
        }
    }
    int i = 16;
    while (i > 0 && bits[size_t(i)] == 0) --i;
    // The code taken away is the last of the longest length, which in a full tree is the one made
    // of 1-bits.
    if (i > 0) bits[size_t(i)] -= 1;  // drop the reserved code
    std::array<uint8_t, 16> out_bits{};
    for (int len = 1; len <= 16; ++len) out_bits[size_t(len - 1)] = uint8_t(bits[size_t(len)]);
    // Figure K.4 on the unlimited sizes; symbol 256 is left out.
    const std::vector<uint8_t> values = huffman_values_by_length(std::span<const int>(code_size.data(), 257));
    // Only the order of `values` matters here: the capped lengths are dealt out along it, so a
    // symbol that had 18 bits now gets at most 16.
    return huffman_code_table(out_bits, values);
}

int jpeg_fixed_huffman_band(int quality) {
    if (quality <= 2) return 0;
    if (quality <= 5) return 1;
    if (quality <= 10) return 2;
    if (quality == 11) return 3;
    return 4;
}

namespace {

// `values` holds the sizes 0 to 11 once each, and the counts in `bits` add up to these twelve.
struct FixedDc {
    std::array<uint8_t, 16> bits;
    std::array<uint8_t, 12> values;
};

// Per band 0 … 3 (band 4 shares band 3's DC tables): luma, chroma.
constexpr FixedDc kFixedDc[4][2] = {
    {{{0, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0}, {1, 0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
     {{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}}},
    {{{0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0}, {3, 0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11}},
     {{0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0}, {1, 0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}}},
    {{{0, 0, 7, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0}, {4, 5, 3, 2, 6, 1, 0, 7, 8, 9, 10, 11}},
     {{0, 2, 2, 3, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0}, {1, 0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}}},
    {{{0, 0, 6, 2, 3, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {7, 8, 6, 5, 4, 9, 3, 10, 2, 1, 0, 11}},
     {{0, 0, 6, 3, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {6, 5, 4, 3, 7, 2, 8, 1, 9, 0, 10, 11}}},
};

// AC BITS per band 0 … 4: luma, chroma.
constexpr std::array<uint8_t, 16> kFixedAcBits[5][2] = {
    {{0, 2, 2, 1, 3, 2, 3, 4, 7, 6, 3, 3, 6, 2, 1, 53}, {0, 2, 2, 0, 5, 1, 6, 6, 1, 3, 1, 3, 5, 3, 6, 47}},
    {{0, 1, 4, 1, 3, 2, 4, 2, 5, 7, 6, 8, 5, 3, 12, 51}, {0, 2, 2, 1, 2, 4, 4, 3, 4, 5, 6, 7, 7, 6, 5, 53}},
    {{0, 2, 1, 3, 3, 2, 4, 2, 6, 7, 3, 4, 2, 6, 2, 115}, {0, 2, 2, 1, 2, 3, 5, 5, 4, 5, 6, 4, 8, 3, 3, 109}},
    {{0, 2, 1, 2, 5, 2, 3, 4, 6, 6, 5, 5, 1, 3, 6, 111}, {0, 1, 3, 2, 3, 4, 7, 6, 3, 4, 3, 6, 7, 7, 1, 105}},
    {{0, 2, 1, 3, 4, 1, 3, 3, 2, 3, 3, 3, 2, 6, 9, 117}, {0, 2, 1, 3, 2, 4, 4, 3, 5, 4, 4, 4, 6, 6, 5, 109}},
};

// The symbols a fixed AC table covers: EOB, ZRL and run/size pairs up to `max_size`,
// where the largest size reaches only runs up to `last_size_max_run`.
struct AcCoverage {
    int max_size;
    int last_size_max_run;
};
// The number of symbols must equal the sum of the matching kFixedAcBits row, or codes and symbols
// no longer pair up. For {6, 8} that is 5 × 16 + 9 pairs plus EOB and ZRL, 91 in all.
constexpr AcCoverage kFixedAcCoverage[5][2] = {
    {{6, 15}, {6, 8}}, {{7, 15}, {7, 12}}, {{10, 15}, {10, 15}}, {{10, 15}, {10, 15}}, {{10, 15}, {10, 15}},
};

// Symbols ordered from the most to the least likely: short values with short runs first,
// the end of block early, sixteen-zero runs late.
std::vector<uint8_t> fixed_ac_values(AcCoverage cov) {
    struct Ranked {
        int cost;
        uint8_t symbol;
    };
    std::vector<Ranked> ranked;
    ranked.push_back({3, 0x00});
    ranked.push_back({24, 0xF0});
    for (int run = 0; run < 16; ++run)
        for (int size = 1; size <= cov.max_size; ++size) {
            if (size == cov.max_size && run > cov.last_size_max_run) continue;
            // A lower cost means a shorter or equal code. Run 0 size 1 costs 2 and comes before
            // EOB at 3, then run 0 size 2 at 4 and run 1 size 1 at 5.
            ranked.push_back({2 * size + 3 * run, uint8_t(run * 16 + size)});
        }
    // Ties go to the smaller symbol, as with 0x04 before 0x21 at cost 8, which fixes the order
    // completely; any change to it changes the fixed tables.
    std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
        return a.cost != b.cost ? a.cost < b.cost : a.symbol < b.symbol;
    });
    std::vector<uint8_t> values;
    for (const Ranked& r : ranked) values.push_back(r.symbol);
    return values;
}

}  // namespace

HuffmanCodeTable jpeg_fixed_huffman_table(int band, int slot) {
    band = std::clamp(band, 0, 4);
    assert(slot >= 0 && slot < 4);
    const int chroma = slot & 1;
    if (slot < 2) {
        // The AC constants have a row of their own for band 4, so only the DC lookup lowers the
        // band to 3.
        const FixedDc& dc = kFixedDc[std::min(band, 3)][chroma];
        return huffman_code_table(dc.bits, dc.values);
    }
    const std::vector<uint8_t> values = fixed_ac_values(kFixedAcCoverage[band][chroma]);
    return huffman_code_table(kFixedAcBits[band][chroma], values);
}

}  // namespace orvane
