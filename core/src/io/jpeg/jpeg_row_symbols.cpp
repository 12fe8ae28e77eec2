#include "io/jpeg/jpeg_row_symbols.h"

#include <array>
#include <bit>
#include <cstdlib>

#include "io/jpeg/jpeg_markers.h"
#include "io/jpeg/jpeg_zigzag_masks.h"

namespace orvane {

namespace {

inline int dc_slot(const JpegComponent& c) { return int(c.table); }
inline int ac_slot(const JpegComponent& c) { return 2 + int(c.table); }

inline JpegSymbol symbol_of(int slot, uint32_t symbol, int32_t v, int size) {
    const uint32_t bits = size > 0 ? uint32_t(v < 0 ? v - 1 : v) & ((1u << size) - 1u) : 0u;
    return symbol | uint32_t(slot) << 8 | uint32_t(size) << 12 | bits << 16;
}

inline int magnitude_bits(int32_t v) { return int(std::bit_width(uint32_t(std::abs(v)))); }

// At most 1 DC, 63 AC, 3 sixteen-zero runs and an end of block per block.
constexpr size_t kMaxSymbolsPerBlock = 68;

// The symbols of one block after its DC predictor, as encode_dc and encode_sequential_ac
// of the scan writer emit them; returns the count written to `out`.
size_t block_symbols(const std::array<int16_t, 64>& b, int32_t& predictor, int dc, int ac, JpegSymbol* out,
                     HuffmanSlots& counts) {
    size_t n = 0;
    auto put = [&](int slot, uint32_t symbol, int32_t v, int size) {
        out[n++] = symbol_of(slot, symbol, v, size);
        ++counts[size_t(slot)].counts[symbol];
    };
    const int32_t d = int32_t(b[0]) - predictor;
    predictor = b[0];
    const int ds = magnitude_bits(d);
    put(dc, uint32_t(ds), d, ds);
    uint64_t nonzero = zigzag_nonzero_mask(b) & ~uint64_t(1);
    int last = 0;
    while (nonzero != 0) {
        const int k = std::countr_zero(nonzero);
        nonzero &= nonzero - 1;
        int run = k - last - 1;
        while (run > 15) {
            put(ac, 0xF0, 0, 0);
            run -= 16;
        }
        const int32_t c = b[kJpegZigzag[size_t(k)]];
        const int s = magnitude_bits(c);
        put(ac, uint32_t(run * 16 + s), c, s);
        last = k;
    }
    if (last < 63) put(ac, 0x00, 0, 0);
    return n;
}

inline bool has_ff_byte(uint32_t w) { return ((~w - 0x01010101u) & w & 0x80808080u) != 0; }

}  // namespace

void make_sequential_row_symbols(std::span<const JpegComponent> comps, uint32_t my, JpegMcuGrid grid,
                                 std::vector<JpegSymbol>& out, HuffmanSlots& counts) {
    int32_t predictors[3] = {0, 0, 0};
    JpegSymbol block[kMaxSymbolsPerBlock];
    for_each_sequential_block(comps, my, grid, [&](size_t ci, const std::array<int16_t, 64>& b) {
        const JpegComponent& c = comps[ci];
        const size_t n = block_symbols(b, predictors[ci], dc_slot(c), ac_slot(c), block, counts);
        out.insert(out.end(), block, block + n);
    });
}

bool code_row_symbols(const HuffmanSlots& slots, std::span<const JpegSymbol> symbols, std::vector<uint8_t>& out) {
    // Per slot and symbol: code << 5 | length (0: no code).
    std::array<uint32_t, 6 * 256> codes{};
    for (size_t i = 0; i < slots.size(); ++i) {
        if (!slots[i].table) continue;
        const HuffmanCodeTable& t = *slots[i].table;
        for (size_t sym = 0; sym < 256; ++sym) codes[i * 256 + sym] = uint32_t(t.code[sym]) << 5 | t.code_size[sym];
    }
    // A symbol adds at most 27 bits, so each flushes at most one word of four bytes, each
    // byte followed by a stuffed zero at worst.
    thread_local std::vector<uint8_t> scratch;
    if (scratch.size() < symbols.size() * 8 + 16) scratch.resize(symbols.size() * 8 + 16);
    uint8_t* p = scratch.data();
    auto put_byte = [&p](uint8_t b) {
        *p++ = b;
        if (b == 0xFF) *p++ = 0x00;
    };
    uint64_t acc = 0;
    int held = 0;
    bool ok = true;
    for (const JpegSymbol s : symbols) {
        const uint32_t code = codes[s & 0x7FF];
        const int length = int(code & 31);
        if (length == 0) {
            ok = false;
            continue;
        }
        const int extra = int((s >> 12) & 15);
        acc = (acc << (length + extra)) | (uint64_t(code >> 5) << extra) | (s >> 16);
        held += length + extra;
        if (held >= 32) {
            held -= 32;
            const auto word = uint32_t(acc >> held);
            if (!has_ff_byte(word)) {
                p[0] = uint8_t(word >> 24);
                p[1] = uint8_t(word >> 16);
                p[2] = uint8_t(word >> 8);
                p[3] = uint8_t(word);
                p += 4;
            } else {
                for (int shift = 24; shift >= 0; shift -= 8) put_byte(uint8_t(word >> shift));
            }
        }
    }
    // Padded with 1-bits to a whole byte.
    if (held % 8 != 0) {
        const int pad = 8 - held % 8;
        acc = (acc << pad) | ((uint64_t(1) << pad) - 1u);
        held += pad;
    }
    while (held >= 8) {
        held -= 8;
        put_byte(uint8_t(acc >> held));
    }
    out.insert(out.end(), scratch.data(), p);
    return ok;
}

}  // namespace orvane
