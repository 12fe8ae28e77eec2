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

inline int magnitude_bits(int32_t v) { return int(std::bit_width(uint32_t(std::abs(v)))); }

// At most 1 DC, 63 AC, 3 sixteen-zero runs and an end of block per block, each at most
// 8 + 16 bits packed.
constexpr size_t kMaxSymbolsPerBlock = 68;
constexpr size_t kMaxPackedBytesPerBlock = kMaxSymbolsPerBlock * 3;

// Bits appended most significant first, four bytes at a time.
class PackedBitWriter {
public:
    explicit PackedBitWriter(uint8_t* at) : at_(at) {}
    // At most 24 bits.
    void put(uint32_t value, int length) {
        acc_ = (acc_ << length) | value;
        held_ += length;
        if (held_ >= 32) {
            held_ -= 32;
            const auto word = uint32_t(acc_ >> held_);
            at_[0] = uint8_t(word >> 24);
            at_[1] = uint8_t(word >> 16);
            at_[2] = uint8_t(word >> 8);
            at_[3] = uint8_t(word);
            at_ += 4;
        }
    }
    // The bits left, the last byte filled with zeros; the end of what was written.
    uint8_t* finish() {
        while (held_ >= 8) {
            held_ -= 8;
            *at_++ = uint8_t(acc_ >> held_);
        }
        if (held_ > 0) *at_++ = uint8_t(acc_ << (8 - held_));
        held_ = 0;
        return at_;
    }

private:
    uint8_t* at_;
    uint64_t acc_ = 0;
    int held_ = 0;
};

// Reads what PackedBitWriter wrote, a symbol and its extra bits at a time; past the end it
// reads zeros.
class PackedSymbolReader {
public:
    explicit PackedSymbolReader(std::span<const uint8_t> bytes)
        : at_(bytes.data()), end_(bytes.data() + bytes.size()) {}
    // The next symbol; its extra bits (as many as its low four bits say) into `bits`.
    [[gnu::always_inline]] uint32_t next(uint32_t& bits) {
        if (held_ < 23) refill();  // a symbol and its bits are at most 8 + 15
        const auto symbol = uint32_t(acc_ >> (held_ - 8)) & 0xFFu;
        const int extra = int(symbol & 15);
        held_ -= 8 + extra;
        bits = uint32_t(acc_ >> held_) & ((1u << extra) - 1u);
        return symbol;
    }

private:
    // From fewer than 23 bits held to at least 40: five bytes at once where eight are left.
    void refill() {
        if (end_ - at_ >= 8) {
            uint64_t word = 0;
            for (int i = 0; i < 8; ++i) word = (word << 8) | at_[i];
            acc_ = (acc_ << 40) | (word >> 24);
            at_ += 5;
            held_ += 40;
            return;
        }
        while (held_ <= 48) {
            acc_ = (acc_ << 8) | (at_ < end_ ? *at_++ : 0u);
            held_ += 8;
        }
    }

    const uint8_t* at_;
    const uint8_t* end_;
    uint64_t acc_ = 0;
    int held_ = 0;
};

// The symbols of one block after its DC predictor, as encode_dc and encode_sequential_ac
// of the scan writer emit them, packed.
void block_symbols(const std::array<int16_t, 64>& b, int32_t& predictor, int dc, int ac, PackedBitWriter& out,
                   HuffmanSlots& counts) {
    auto put = [&](int slot, uint32_t symbol, int32_t v, int size) {
        const uint32_t bits = size > 0 ? uint32_t(v < 0 ? v - 1 : v) & ((1u << size) - 1u) : 0u;
        out.put(symbol << size | bits, 8 + size);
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
}

inline bool has_ff_byte(uint32_t w) { return ((~w - 0x01010101u) & w & 0x80808080u) != 0; }

}  // namespace

JpegMcuSlots jpeg_mcu_slots(std::span<const JpegComponent> comps) {
    JpegMcuSlots slots;
    for (const JpegComponent& c : comps)
        for (uint32_t i = 0; i < c.sampling * c.sampling; ++i) slots.push_back({uint8_t(dc_slot(c)), uint8_t(ac_slot(c))});
    return slots;
}

size_t make_sequential_row_symbols(std::span<const JpegComponent> comps, uint32_t my, JpegMcuGrid grid,
                                   std::vector<uint8_t>& scratch, HuffmanSlots& counts) {
    size_t blocks_per_mcu = 0;
    for (const JpegComponent& c : comps) blocks_per_mcu += size_t(c.sampling) * c.sampling;
    const size_t most = size_t(grid.mcus_per_row) * blocks_per_mcu * kMaxPackedBytesPerBlock + 8;
    if (scratch.size() < most) scratch.resize(most);
    int32_t predictors[3] = {0, 0, 0};
    PackedBitWriter out(scratch.data());
    for_each_sequential_block(comps, my, grid, [&](size_t ci, const std::array<int16_t, 64>& b) {
        const JpegComponent& c = comps[ci];
        block_symbols(b, predictors[ci], dc_slot(c), ac_slot(c), out, counts);
    });
    return size_t(out.finish() - scratch.data());
}

bool code_row_symbols(const HuffmanSlots& slots, const JpegMcuSlots& mcu, uint32_t mcus,
                      std::span<const uint8_t> symbols, std::vector<uint8_t>& out) {
    // Per slot and symbol: code << 5 | length (0: no code).
    std::array<uint32_t, 6 * 256> codes{};
    for (size_t i = 0; i < slots.size(); ++i) {
        if (!slots[i].table) continue;
        const HuffmanCodeTable& t = *slots[i].table;
        for (size_t sym = 0; sym < 256; ++sym) codes[i * 256 + sym] = uint32_t(t.code[sym]) << 5 | t.code_size[sym];
    }
    // A symbol adds at most 27 bits, so each flushes at most one word of four bytes, each
    // byte followed by a stuffed zero at worst; each symbol takes at least a byte packed.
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
    PackedSymbolReader in(symbols);
    auto code = [&](size_t slot) __attribute__((always_inline)) {
        uint32_t bits = 0;
        const uint32_t symbol = in.next(bits);  // a DC symbol is its size, at most 15
        const int extra = int(symbol & 15);
        const uint32_t c = codes[slot * 256 + symbol];
        const int length = int(c & 31);
        if (length == 0) {
            ok = false;
            return symbol;
        }
        acc = (acc << (length + extra)) | (uint64_t(c >> 5) << extra) | bits;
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
        return symbol;
    };
    for (uint32_t mx = 0; mx < mcus; ++mx)
        for (const auto& [dc, ac] : mcu) {
            code(dc);
            // AC symbols up to the end of block (0x00) or the last coefficient; a run of
            // sixteen zeros (0xF0) moves on sixteen places.
            for (int k = 1; k < 64;) {
                const uint32_t symbol = code(ac);
                if (symbol == 0x00) break;
                k += int(symbol >> 4) + 1;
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
