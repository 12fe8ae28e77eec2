#include "io/jpeg/jpeg_decode.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include "io/jpeg/jpeg_idct.h"
#include "io/jpeg/jpeg_markers.h"
#include "base/byte_reader.h"
#include "base/page_release.h"
#include "base/parallel.h"
#include "base/prefault_pages.h"
#include "base/recycled_memory.h"

namespace orvane {

namespace {

// Progressive scans held before they are decoded: enough for every usual scan script,
// bounded in memory (each holds copies of its tables) whatever a file holds.
constexpr size_t kHeldProgressiveScans = 16;

std::string frame_size_text(uint32_t w, uint32_t h) {
    return "JPEG frame of " + std::to_string(w) + " × " + std::to_string(h) + " pixels";
}

uint32_t ceil_div(uint64_t a, uint64_t b) { return uint32_t((a + b - 1) / b); }

inline int32_t wrap_add(int32_t a, int32_t b) { return int32_t(uint32_t(a) + uint32_t(b)); }
inline int16_t to_i16(int64_t v) { return int16_t(uint16_t(uint64_t(v) & 0xFFFF)); }

// An 11-bit look-up table over a decode table: entry p (the next 11 bits) holds code length
// × 256 + symbol of the code that decode_huffman_symbol would find in those bits, or 0 when
// it would look further (a longer code, or a fault it reports itself).
struct WideHuffmanLookup {
    static constexpr int kBits = 11;
    const HuffmanDecodeTable* table = nullptr;
    std::array<uint16_t, size_t(1) << kBits> entry{};

    explicit WideHuffmanLookup(const HuffmanDecodeTable* t = nullptr) : table(t) {
        if (!t) return;
        for (uint32_t p = 0; p < entry.size(); ++p) {
            const uint16_t short_code = t->fast[p >> (kBits - 8)];
            if (short_code != 0) {
                entry[p] = short_code;
                continue;
            }
            for (int n = 9; n <= kBits; ++n) {
                const int32_t code = int32_t(p >> (kBits - n));
                if (code <= t->max_code[size_t(n)]) {
                    const int64_t index = int64_t(code) + t->value_offset[size_t(n)];
                    if (index >= 0 && index < int64_t(t->symbols.size()))
                        entry[p] = uint16_t(n * 256 + t->symbols[size_t(index)]);
                    break;
                }
            }
        }
    }
};

// The codes whose value bits also lie within the 11 bits, each entry the whole step at
// once: bits to consume (0: not held here), zero run and the extended value. For DC
// tables every difference category; for AC tables the coefficients and the end of block
// (every size-0 symbol below ZRL ends a sequential block), ZRL being left to the symbol
// path.
struct ValueLookup {
    static constexpr uint8_t kEndOfBlock = 0xFF;  // `run` of the end-of-block entries
    struct Step {
        int16_t value = 0;
        uint8_t run = 0;
        uint8_t bits = 0;
    };
    std::array<Step, size_t(1) << WideHuffmanLookup::kBits> step{};

    ValueLookup() = default;
    ValueLookup(const WideHuffmanLookup& t, bool dc) {
        constexpr int kBits = WideHuffmanLookup::kBits;
        for (uint32_t p = 0; p < step.size(); ++p) {
            const uint16_t e = t.entry[p];
            if (e == 0) continue;
            const int length = e >> 8, symbol = e & 0xFF;
            if (dc && symbol > 15) continue;
            const int size = dc ? symbol : symbol & 15;
            if (!dc && size == 0) {
                if (symbol < 0xF0) step[p] = {0, kEndOfBlock, uint8_t(length)};
                continue;
            }
            if (length + size > kBits) continue;
            int32_t v = 0;
            if (size > 0) {
                v = int32_t((p >> (kBits - length - size)) & ((1u << size) - 1u));
                if (v < (1 << (size - 1))) v = v - (1 << size) + 1;
            }
            step[p] = {int16_t(v), uint8_t(dc ? 0 : symbol >> 4), uint8_t(length + size)};
        }
    }
};

// The next symbol; the reader holds at least 16 bits.
inline int wide_huffman_symbol(const WideHuffmanLookup& t, JpegBitReader& r) {
    const uint16_t e = t.entry[uint32_t(r.acc >> (r.bits - WideHuffmanLookup::kBits)) & ((1u << WideHuffmanLookup::kBits) - 1)];
    if (e == 0) return decode_huffman_symbol(*t.table, r);
    r.bits -= e >> 8;
    return e & 0xFF;
}

// The state of one progressive scan while its blocks are decoded, with the wide look-up
// tables of its components.
struct ScanState {
    explicit ScanState(JpegBitReader r) : reader(r) {}
    JpegBitReader reader;
    uint32_t ss = 0, se = 63, ah = 0, al = 0;
    int32_t eobrun = 0;
    std::array<WideHuffmanLookup, 3> dc, ac;  // per scan component
    std::array<int32_t, 3> predictors{};     // the DC predictors, per scan component
};

// The next symbol of a progressive scan: the reader is topped up (reading ahead changes
// nothing it reports, see HeldBits) so that the wide table serves.
inline int progressive_symbol(const WideHuffmanLookup& t, JpegBitReader& r) {
    if (r.bits < 16) top_up_jpeg_bits(r);
    return wide_huffman_symbol(t, r);
}

// The look-up tables of one component of a sequential scan.
struct SequentialTables {
    const WideHuffmanLookup* dc = nullptr;
    const WideHuffmanLookup* ac = nullptr;
    const ValueLookup* dc_steps = nullptr;
    const ValueLookup* ac_steps = nullptr;
};

// A sequential scan's reader with its bits in locals (registers) while the blocks of an
// MCU are decoded, written back to the reader around the rare calls that need the reader
// itself and at the end of the MCU. In the locals the held bits sit at the top of the word
// (the next bit is bit 63), so that each look-up takes the top bits by a fixed shift and
// each step shifts them away, the shortest chain from one code to the next. They are
// topped up with whole bytes whenever fewer than 32 are left, so that a symbol (at most 16
// bits) and its value bits (at most 15) are always held. Reading ahead of need changes
// nothing the decoder reports: bytes past a marker count as padding and as held bits
// alike, and the reader never passes a marker.
struct HeldBits {
    static constexpr int kLook = 64 - WideHuffmanLookup::kBits;
    JpegBitReader& r;
    const uint8_t* data;
    size_t size;
    uint64_t acc = 0;
    int bits = 0;
    size_t pos = 0;
    bool at_marker = false;

    explicit HeldBits(JpegBitReader& reader) : r(reader), data(reader.data.data()), size(reader.data.size()) {
        load();
    }
    // The reader keeps its bits at the low end of its word, the bits above them stale.
    void load() {
        bits = r.bits;
        acc = bits == 0 ? 0 : r.acc << (64 - bits);
        pos = r.pos;
        at_marker = r.marker_reached;
    }
    void store() const {
        r.acc = bits == 0 ? 0 : acc >> (64 - bits);
        r.bits = bits;
        r.pos = pos;
    }
    // refill_jpeg_bits on the locals: when the next whole bytes that fit hold no FF, they
    // come from one 64-bit load.
    void top_up() {
        if (bits >= 32) return;
        if (!at_marker && pos + 8 <= size) {
            uint64_t v;
            std::memcpy(&v, data + pos, sizeof v);
            if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap64(v);
            const int k = (64 - bits) >> 3;  // 4 … 8 bytes
            const uint64_t taken = ~uint64_t(0) << (64 - 8 * k);
            const uint64_t inverted = ~v;  // a zero byte where v holds FF
            if (((inverted - 0x0101010101010101ull) & ~inverted & 0x8080808080808080ull & taken) == 0) {
                acc |= (v & taken) >> bits;
                bits += 8 * k;
                pos += size_t(k);
                return;
            }
        }
        store();
        refill_jpeg_bits(r);
        load();
    }
    uint32_t look() const { return uint32_t(acc >> kLook); }
    void consume(int n) {
        acc <<= n;
        bits -= n;
    }
    // A code of the wide table is taken here; only longer ones (and faults) go to the reader.
    int symbol(const WideHuffmanLookup& table) {
        const uint16_t e = table.entry[look()];
        if (e != 0) {
            consume(e >> 8);
            return int(e & 0xFF);
        }
        store();
        const int sym = decode_huffman_symbol(*table.table, r);
        load();
        return sym;
    }
    int32_t extend(int n) {
        const int32_t v = int32_t(acc >> (64 - n));
        consume(n);
        return v < (1 << (n - 1)) ? v - (1 << n) + 1 : v;
    }
};

// The entropy-coded coefficients of one sequential block into `blk` (zeroed by the caller),
// written in natural order; zero runs only move the position. Inlined into the MCU loop,
// so that the held bits stay in registers from block to block.
[[gnu::always_inline]] inline bool decode_sequential_coefficients(const SequentialTables& t, HeldBits& h,
                                                                  int32_t& predictor, int16_t* blk) {
    h.top_up();
    const ValueLookup::Step& dc_step = t.dc_steps->step[h.look()];
    int32_t diff = dc_step.value;
    if (dc_step.bits != 0) {
        h.consume(dc_step.bits);
    } else {
        const int s = h.symbol(*t.dc);
        if (s < 0 || s > 15) return false;
        h.top_up();
        diff = s == 0 ? 0 : h.extend(s);
    }
    predictor = wrap_add(predictor, diff);
    blk[0] = to_i16(predictor);
    const ValueLookup::Step* ac_steps = t.ac_steps->step.data();
    int k = 1;
    while (k < 64) {
        h.top_up();
        const ValueLookup::Step step = ac_steps[h.look()];
        if (step.bits != 0) {
            h.consume(step.bits);
            if (step.run == ValueLookup::kEndOfBlock) break;
            k += step.run;
            if (k > 63) return false;
            blk[kJpegZigzag[size_t(k)]] = step.value;
            ++k;
            continue;
        }
        const int rs = h.symbol(*t.ac);
        if (rs < 0) return false;
        const int run = rs >> 4, size = rs & 15;
        if (size == 0) {
            if (rs < 0xF0) break;
            k += 16;
            continue;
        }
        k += run;
        if (k > 63) return false;
        blk[kJpegZigzag[size_t(k)]] = to_i16(h.extend(size));
        ++k;
    }
    return true;
}

int16_t* progressive_block(JpegDecodeComponent& c, uint32_t row, uint32_t col) {
    if (col >= c.blocks_per_line) return nullptr;
    const size_t first = (size_t(row) * c.blocks_per_line + col) * 64;
    if (first + 64 > c.coefficients.size()) return nullptr;
    return c.coefficients.data() + first;
}

bool decode_dc_first(ScanState& st, size_t i, int16_t* blk) {
    JpegBitReader& r = st.reader;
    const int s = progressive_symbol(st.dc[i], r);
    if (s < 0 || s > 15) return false;
    st.predictors[i] = wrap_add(st.predictors[i], receive_extend(r, s));
    blk[0] = to_i16(int64_t(uint64_t(uint32_t(st.predictors[i])) << st.al));
    return true;
}

bool decode_dc_refine(ScanState& st, int16_t* blk) {
    if (receive_jpeg_bits(st.reader, 1)) blk[0] = to_i16(uint16_t(blk[0]) | (1u << st.al));
    return true;
}

bool decode_ac_first(ScanState& st, size_t i, int16_t* blk) {
    if (st.eobrun > 0) {
        --st.eobrun;
        return true;
    }
    JpegBitReader& r = st.reader;
    const WideHuffmanLookup& ac = st.ac[i];
    int k = int(st.ss);
    while (k <= int(st.se)) {
        const int rs = progressive_symbol(ac, r);
        if (rs < 0) return false;
        const int run = rs >> 4, size = rs & 15;
        if (size == 0) {
            if (run < 15) {
                st.eobrun = (1 << run) + int32_t(receive_jpeg_bits(r, run)) - 1;
                break;
            }
            k += 16;
            continue;
        }
        k += run;
        if (k > 63) return false;
        blk[kJpegZigzag[size_t(k)]] = to_i16(int64_t(uint64_t(uint32_t(receive_extend(r, size))) << st.al));
        ++k;
    }
    return true;
}

inline void correct_coefficient(JpegBitReader& r, int16_t& coef, int32_t p1, int32_t m1) {
    if (receive_jpeg_bits(r, 1) && (int32_t(coef) & p1) == 0) coef = to_i16(int32_t(coef) + (coef >= 0 ? p1 : m1));
}

bool decode_ac_refine(ScanState& st, size_t i, int16_t* blk) {
    JpegBitReader& r = st.reader;
    const int32_t p1 = int32_t(1) << st.al;
    const int32_t m1 = -p1;
    const int se = int(st.se);
    int k = int(st.ss);
    if (st.eobrun == 0) {
        const WideHuffmanLookup& ac = st.ac[i];
        while (k <= se) {
            const int rs = progressive_symbol(ac, r);
            if (rs < 0) return false;
            int run = rs >> 4;
            const int size = rs & 15;
            int32_t value = 0;
            if (size != 0) {
                value = receive_jpeg_bits(r, 1) ? p1 : m1;
            } else if (run != 15) {
                st.eobrun = (1 << run) + int32_t(receive_jpeg_bits(r, run));
                break;
            }
            while (k <= se) {
                int16_t& coef = blk[kJpegZigzag[size_t(k)]];
                if (coef != 0) {
                    correct_coefficient(r, coef, p1, m1);
                } else {
                    if (run == 0) break;
                    --run;
                }
                ++k;
            }
            if (value != 0) {
                if (k > 63) return false;
                blk[kJpegZigzag[size_t(k)]] = to_i16(value);
            }
            ++k;
        }
    }
    if (st.eobrun > 0) {
        for (; k <= se; ++k) {
            int16_t& coef = blk[kJpegZigzag[size_t(k)]];
            if (coef != 0) correct_coefficient(r, coef, p1, m1);
        }
        --st.eobrun;
    }
    return true;
}

// Block (row, col) of the scan's component i.
bool decode_block(ScanState& st, size_t i, JpegDecodeComponent& c, uint32_t row, uint32_t col) {
    int16_t* blk = progressive_block(c, row, col);
    if (!blk) return false;
    if (st.ss == 0) return st.ah == 0 ? decode_dc_first(st, i, blk) : decode_dc_refine(st, blk);
    return st.ah == 0 ? decode_ac_first(st, i, blk) : decode_ac_refine(st, i, blk);
}

// The layout of a sequential scan: its components and its MCU grid. An interleaved scan's
// MCU holds h × v blocks of each component; a single-component scan's MCU is one block.
struct SequentialScan {
    std::array<JpegDecodeComponent*, 3> comps{};
    size_t ns = 0;
    bool interleaved = false;
    uint32_t rows = 0, cols = 0;
    // Look-up tables per table slot (components sharing a table share them, which keeps
    // them in the first-level cache), and each scan component's.
    std::array<WideHuffmanLookup, 4> dc_slots, ac_slots;
    std::array<ValueLookup, 4> dc_step_slots, ac_step_slots;
    std::array<SequentialTables, 3> tables{};
    // The scan sets all three components and no scan follows it, so its samples serve only
    // its RGB rows and need not stay in the planes (see scan_is_last).
    bool straight_to_rgb = false;

    uint32_t block_rows_per_mcu(const JpegDecodeComponent& c) const { return interleaved ? c.v : 1; }
    uint32_t blocks_per_mcu_row(const JpegDecodeComponent& c) const { return interleaved ? cols * c.h : cols; }
};

// Entropy-decodes MCU (my, mx); each block goes to `place(component index, block row within
// the MCU row, block column)`, which returns the zeroed 64 coefficients to fill.
template <class Place>
bool decode_sequential_mcu(const JpegDecoder& d, const SequentialScan& scan, JpegBitReader& r,
                           std::array<int32_t, 3>& predictors, uint32_t mx, Place&& place) {
    HeldBits held(r);
    for (size_t i = 0; i < scan.ns; ++i) {
        const JpegDecodeComponent& c = *scan.comps[i];
        const uint32_t v = scan.interleaved ? c.v : 1, h = scan.interleaved ? c.h : 1;
        for (uint32_t by = 0; by < v; ++by)
            for (uint32_t bx = 0; bx < h; ++bx)
                if (!decode_sequential_coefficients(scan.tables[i], held, predictors[i], place(i, by, mx * h + bx)))
                    return false;
    }
    held.store();
    return true;
}

// The first byte of every restart interval after the first: the bytes after each RST
// marker, found as the decoder's own restart search would find them one after another.
// None when fewer markers than `needed` precede the end of the scan data.
std::optional<std::vector<size_t>> restart_starts(std::span<const uint8_t> file, size_t pos, size_t needed) {
    std::vector<size_t> starts;
    starts.reserve(needed);
    JpegBitReader r{file, pos};
    while (starts.size() < needed) {
        if (!restart_jpeg_scan(r)) return std::nullopt;
        starts.push_back(r.pos);
    }
    return starts;
}

// True when no other scan can follow the one whose data start at `pos`: the rest of the
// file holds no SOS marker. Entropy-coded data never hold FF DA (an FF there is followed
// by 00 or a restart marker's code), so a scan's own data never hide one; FF DA inside a
// later segment's payload only makes the scan keep its samples in the planes.
bool scan_is_last(std::span<const uint8_t> file, size_t pos) {
    const uint8_t* p = file.data() + std::min(pos, file.size());
    const uint8_t* end = file.data() + file.size();
    while (p < end) {
        p = static_cast<const uint8_t*>(std::memchr(p, 0xFF, size_t(end - p)));
        if (!p || p + 1 >= end) return true;
        if (p[1] == jpeg_marker::kSos) return false;
        ++p;
    }
    return true;
}

// Where block (by, col) of component i lies within the coefficients of one MCU row.
struct McuRowLayout {
    std::array<size_t, 3> offset{};
    size_t coefficients = 0;

    explicit McuRowLayout(const SequentialScan& scan) {
        for (size_t i = 0; i < scan.ns; ++i) {
            offset[i] = coefficients;
            coefficients += size_t(scan.block_rows_per_mcu(*scan.comps[i])) * scan.blocks_per_mcu_row(*scan.comps[i]) * 64;
        }
    }
};

// Before the first scan the sample planes hold no values. A progressive frame transforms
// every block of every plane once all its scans are read, and a sequential scan
// interleaving all three components transforms every block of every plane as it goes (the
// MCU grid covers the planes exactly); for those the planes are left as they are, first
// touched by the transforms on the pool. Before any other first scan they are cleared on
// the pool. A scan that fails leaves the decoder declining the file, so no sample of an
// unfinished transform is ever read.
void prepare_sample_planes(JpegDecoder& d, std::span<JpegDecodeComponent* const> scan) {
    if (d.samples_have_values) return;
    d.samples_have_values = true;
    const bool distinct_three = scan.size() == 3 && scan[0] != scan[1] && scan[0] != scan[2] && scan[1] != scan[2];
    if (d.progressive || distinct_three) return;
    for (JpegDecodeComponent& c : d.components) {
        const size_t band = c.stride() * 8;
        parallel_for_index(c.block_rows, [&](size_t r) { std::memset(c.samples.data() + r * band, 0, band); });
    }
}

uint8_t* block_samples(JpegDecodeComponent& c, uint32_t row, uint32_t col) {
    return c.samples.data() + size_t(row) * 8 * c.stride() + size_t(col) * 8;
}

// A sequential scan of all three components leaves finished samples that only it sets, so
// its rows can become RGB in d.rgb as soon as their MCU row is transformed.
bool converts_to_rgb(const JpegDecoder& d, const SequentialScan& scan) {
    return scan.ns == 3 && scan.interleaved && d.components.size() == 3;
}

// The RGB buffer, made on a worker of `group` while the caller decodes; `ready` is set when
// it is there. Its pages are mapped on the pool first, so that the zero fill on the one
// worker does not fault in tens of megabytes alone while rows wait for the buffer. A pool
// of one thread only reserves it: every row then becomes RGB right after its transform,
// and the buffer grows by each MCU row's lines just before they are converted
// (grow_rgb_rows), its pages mapped (as large ones) a few megabytes ahead, so that the
// system's clearing of those pages and their zero fill are still in the cache when the
// conversion overwrites them, rather than a pass over the whole picture each.
void start_rgb_buffer(JpegDecoder& d, PoolTaskGroup& group, std::atomic<bool>& ready) {
    if (d.sink) {
        // Rows go to the sink as they are made: there is nothing to wait for.
        ready.store(true, std::memory_order_release);
        return;
    }
    const size_t bytes = size_t(d.frame.width) * 3 * d.frame.height;
    if (pool_thread_limit() <= 1) {
        d.rgb.clear();
        d.rgb.reserve(bytes);
        d.rgb_mapped = 0;
        ready.store(true, std::memory_order_release);
        return;
    }
    group.run([&d, &ready, bytes] {
        d.rgb.reserve(bytes);
        prefault_pages_on_pool(d.rgb.data(), bytes);
        d.rgb.assign(bytes, 0);
        ready.store(true, std::memory_order_release);
    });
}

// Makes d.rgb hold at least the rows above `y_end`, within the capacity reserved for the
// whole picture (so that no row already converted moves). Only the one thread that
// converts rows calls it while it grows; a buffer made whole at once never grows.
void grow_rgb_rows(JpegDecoder& d, uint32_t y_end) {
    if (d.sink) return;
    const size_t bytes = size_t(d.frame.width) * 3 * y_end;
    if (d.rgb.size() >= bytes) return;
    const size_t capacity = d.rgb.capacity();
    if (d.rgb_mapped < bytes && d.rgb_mapped < capacity) {
        // The next pages up to a large-page boundary some megabytes on, or to the end when
        // less than that would be left (prefault_pages_on_pool leaves short ranges alone).
        constexpr uintptr_t kLargePage = uintptr_t(2) << 20;
        const uintptr_t base = reinterpret_cast<uintptr_t>(d.rgb.data());
        const uintptr_t from = base + std::max(d.rgb_mapped, d.rgb.size());
        uintptr_t to = ((std::max(from, base + bytes) + kPrefaultMinBytes + kLargePage - 1) & ~(kLargePage - 1));
        if (to + kPrefaultMinBytes >= base + capacity) to = base + capacity;
        prefault_pages_on_pool(reinterpret_cast<void*>(from), size_t(to - from));
        d.rgb_mapped = size_t(to - base);
    }
    d.rgb.resize(bytes);
}

// Bytes of a few rows, made and dropped per MCU row: recycled, since a fresh block each
// time would be a call into the system, which waits for every page being mapped.
using RowBytes = std::vector<uint8_t, UnsetRecyclingAllocator<uint8_t>>;

// Where the samples of one MCU row lie, per frame component: its first line and the
// distance between lines. Either the planes, or a strip of the MCU row's own lines when
// the row becomes RGB at once and nothing reads its samples again.
struct McuRowSamples {
    std::array<uint8_t*, 3> first{};
    std::array<size_t, 3> stride{};
    RowBytes strip;  // empty: the planes

    uint8_t* block(size_t component, uint32_t by, uint32_t col) const {
        return first[component] + size_t(by) * 8 * stride[component] + size_t(col) * 8;
    }
};

size_t frame_index(const JpegDecoder& d, const JpegDecodeComponent& c) { return size_t(&c - d.components.data()); }

// The planes' lines of MCU row `my` of an interleaved scan.
McuRowSamples plane_rows(JpegDecoder& d, uint32_t my) {
    McuRowSamples s;
    for (size_t i = 0; i < 3; ++i) {
        JpegDecodeComponent& c = d.components[i];
        s.first[i] = block_samples(c, my * c.v, 0);
        s.stride[i] = c.stride();
    }
    return s;
}

// A strip as wide as the planes holding one MCU row of every component (uninitialised:
// the transforms write all of it).
McuRowSamples strip_rows(const JpegDecoder& d) {
    McuRowSamples s;
    std::array<size_t, 3> offset{};
    size_t bytes = 0;
    for (size_t i = 0; i < 3; ++i) {
        offset[i] = bytes;
        bytes += size_t(8) * d.components[i].v * d.components[i].stride();
    }
    s.strip.resize(bytes);
    for (size_t i = 0; i < 3; ++i) {
        s.first[i] = s.strip.data() + offset[i];
        s.stride[i] = d.components[i].stride();
    }
    return s;
}

// The RGB rows of MCU row `my` from its samples: they depend on that MCU row's samples
// alone (luma line y, chroma line y / max_v of the row).
void convert_mcu_row_to_rgb(JpegDecoder& d, uint32_t my, const McuRowSamples& s) {
    const uint32_t lines = 8 * d.frame.max_v;
    const uint32_t y0 = my * lines, y1 = std::min(d.frame.height, y0 + lines);
    const size_t row_bytes = size_t(d.frame.width) * 3;
    grow_rgb_rows(d, y1);
    // For a sink the rows are made in lines of their own (uninitialised: every byte is
    // written), still in the cache when the sink takes them.
    uint8_t* first_out = nullptr;  // row y0
    RowBytes band;
    if (d.sink) {
        band.resize(row_bytes * lines);
        first_out = band.data();
    } else {
        first_out = d.rgb.data() + size_t(y0) * row_bytes;
    }
    // With chroma halved down, the two rows of a chroma line (y0 is even) go together.
    const uint32_t step = d.frame.max_v;
    for (uint32_t y = y0; y < y1; y += step) {
        const uint32_t chroma_line = y / d.frame.max_v - my * 8;
        const bool pair = step == 2 && y + 1 < y1;
        const uint8_t* y_line = s.first[0] + size_t(y - y0) * s.stride[0];
        uint8_t* out = first_out + size_t(y - y0) * row_bytes;
        ycbcr_lines_to_rgb(y_line, pair ? y_line + s.stride[0] : nullptr, s.first[1] + chroma_line * s.stride[1],
                           s.first[2] + chroma_line * s.stride[2], d.frame, out, pair ? out + row_bytes : nullptr,
                           *d.kernels);
    }
    if (d.sink) d.sink->rows(y0, y1 - y0, first_out, row_bytes);
}

// The rows no transform converted, from the planes, on the pool.
void convert_remaining_rows(JpegDecoder& d, const SequentialScan& scan, const std::vector<uint8_t>& converted) {
    grow_rgb_rows(d, d.frame.height);
    parallel_for_index(scan.rows, [&](size_t my) {
        if (!converted[my]) convert_mcu_row_to_rgb(d, uint32_t(my), plane_rows(d, uint32_t(my)));
    });
    d.rgb_complete = true;
}

// Scans with restart intervals: the intervals are independent, so each decodes and
// transforms its blocks on the pool. The reader is checked for damage at the end of every
// MCU row, as in one pass over the scan. The RGB buffer is made meanwhile. When every
// interval holds whole MCU rows, each row becomes RGB as soon as it is done, once the
// buffer is there (through a strip when the scan converts straight to RGB); the other rows
// go to the planes and are converted once every interval is done.
std::optional<size_t> decode_restart_intervals(JpegDecoder& d, const SequentialScan& scan,
                                               std::span<const uint8_t> file, size_t pos) {
    const uint64_t total = uint64_t(scan.rows) * scan.cols;
    const uint32_t interval = d.restart_interval;
    const size_t segments = size_t((total + interval - 1) / interval);
    const std::optional<std::vector<size_t>> starts = restart_starts(file, pos, segments - 1);
    if (!starts) return std::nullopt;
    std::vector<uint8_t> ok(segments, 0);
    std::vector<size_t> end_pos(segments, 0);
    const JpegKernels& k = *d.kernels;
    const bool convert = converts_to_rgb(d, scan);
    const bool whole_rows = convert && interval % scan.cols == 0;
    std::vector<uint8_t> converted(convert ? scan.rows : 0, 0);
    std::atomic<bool> rgb_ready{false};
    PoolTaskGroup allocation;
    if (convert) start_rgb_buffer(d, allocation, rgb_ready);
    parallel_for_index(segments, [&](size_t s) {
        JpegBitReader r{file, s == 0 ? pos : (*starts)[s - 1]};
        std::array<int32_t, 3> predictors{};
        // At most 2 × 2 luma blocks and one of each chroma component; zeros from the start,
        // and the transforms leave them so.
        int16_t mcu[6][64] = {};
        struct Spot {
            size_t component;
            uint32_t by, col;
        } spots[6];
        McuRowSamples strip;
        bool row_to_rgb = false;
        const uint64_t first = uint64_t(s) * interval;
        const uint64_t last = std::min<uint64_t>(total, first + interval);
        for (uint64_t m = first; m < last; ++m) {
            const uint32_t my = uint32_t(m / scan.cols), mx = uint32_t(m % scan.cols);
            if (mx == 0 && whole_rows) {
                row_to_rgb = rgb_ready.load(std::memory_order_acquire);
                if (row_to_rgb && scan.straight_to_rgb && strip.strip.empty()) strip = strip_rows(d);
            }
            const bool to_strip = row_to_rgb && scan.straight_to_rgb;
            size_t n = 0;
            const bool decoded = decode_sequential_mcu(d, scan, r, predictors, mx, [&](size_t i, uint32_t by, uint32_t col) {
                spots[n] = {i, by, col};
                return mcu[n++];
            });
            if (!decoded) return;
            for (size_t j = 0; j < n; ++j) {
                JpegDecodeComponent& c = *scan.comps[spots[j].component];
                uint8_t* dst = to_strip ? strip.block(frame_index(d, c), spots[j].by, spots[j].col)
                                        : block_samples(c, my * scan.block_rows_per_mcu(c) + spots[j].by, spots[j].col);
                k.idct_blocks_clearing(mcu[j], 1, c.quant.data(), dst, c.stride());
            }
            if (mx + 1 == scan.cols) {
                if (jpeg_reader_damaged(r)) return;
                if (row_to_rgb) {
                    if (to_strip)
                        convert_mcu_row_to_rgb(d, my, strip);
                    else
                        convert_mcu_row_to_rgb(d, my, plane_rows(d, my));
                    converted[my] = 1;
                }
            }
        }
        ok[s] = 1;
        end_pos[s] = r.pos;
    });
    allocation.wait();
    if (std::find(ok.begin(), ok.end(), uint8_t(0)) != ok.end()) return std::nullopt;
    if (convert) convert_remaining_rows(d, scan, converted);
    return end_pos.back();
}

// One pass over the entropy-coded data on the calling thread, a batch of MCU rows at a
// time, while the pool transforms the batches decoded before. The calling thread waits
// for a batch's buffer only when it comes round again, and then without taking transforms
// of its own unless the pool stays busy elsewhere, so
// that the entropy decoding, the longest stage, never pauses. The pool clears each
// batch's coefficients once transformed, so the calling thread never spends its time on
// zeros. When the scan holds all three components, each MCU row also becomes RGB in d.rgb
// right after its transform, once that buffer is there (it is made on the pool while the
// entropy decoding starts); when the scan converts straight to RGB such a row is
// transformed into a strip of its own rather than into the planes. Rows transformed before
// the buffer is there go to the planes and are converted at the end. A row's pixels
// depend on its MCU row's samples alone, so the order changes no byte.
std::optional<size_t> decode_pipelined(JpegDecoder& d, const SequentialScan& scan, std::span<const uint8_t> file,
                                       size_t pos) {
    constexpr size_t kBuffers = 6;
    // On a pool of one thread each MCU row is transformed as soon as it is decoded, in one
    // buffer, while its coefficients are still in the cache: no one could transform it
    // meanwhile.
    const bool helpers = pool_thread_limit() > 1;
    const uint32_t batch_rows = helpers ? 4 : 1;
    const McuRowLayout layout(scan);
    std::array<std::vector<int16_t, RecyclingAllocator<int16_t>>, kBuffers> buffers;
    // Once the scan is decoded the buffers wait in the cache with their pages given back: no
    // work soon asks for blocks of their size, and resident they would count beside the
    // picture's tiles and whatever its export makes next.
    struct PagesGivenBack {
        decltype(buffers)& held;
        ~PagesGivenBack() {
            for (auto& b : held) release_whole_pages(b.data(), b.capacity() * sizeof(int16_t));
        }
    } given_back{buffers};
    std::array<std::atomic<bool>, kBuffers> busy{};
    const JpegKernels& k = *d.kernels;
    const bool convert = converts_to_rgb(d, scan);
    std::atomic<bool> rgb_ready{false};
    std::vector<uint8_t> converted(convert ? scan.rows : 0, 0);
    auto transform = [&](int16_t* batch, uint32_t first_row, uint32_t rows) {
        parallel_for_index(rows, [&, batch, first_row](size_t j) {
            int16_t* coefficients = batch + j * layout.coefficients;
            const uint32_t my = first_row + uint32_t(j);
            const bool to_rgb = convert && rgb_ready.load(std::memory_order_acquire);
            McuRowSamples strip = to_rgb && scan.straight_to_rgb ? strip_rows(d) : McuRowSamples{};
            for (size_t i = 0; i < scan.ns; ++i) {
                JpegDecodeComponent& c = *scan.comps[i];
                const uint32_t per_row = scan.blocks_per_mcu_row(c), v = scan.block_rows_per_mcu(c);
                for (uint32_t by = 0; by < v; ++by) {
                    uint8_t* dst = !strip.strip.empty() ? strip.block(frame_index(d, c), by, 0) : block_samples(c, my * v + by, 0);
                    int16_t* blocks = coefficients + layout.offset[i] + size_t(by) * per_row * 64;
                    // Each block's coefficients are cleared as the transform reads them.
                    k.idct_blocks_clearing(blocks, per_row, c.quant.data(), dst, c.stride());
                }
            }
            if (to_rgb) {
                if (!strip.strip.empty())
                    convert_mcu_row_to_rgb(d, my, strip);
                else
                    convert_mcu_row_to_rgb(d, my, plane_rows(d, my));
                converted[my] = 1;
            }
        });
    };
    PoolTaskGroup transforms;
    if (convert) start_rgb_buffer(d, transforms, rgb_ready);
    auto wait_for = [&](size_t slot) {
        for (int spins = 0; busy[slot].load(std::memory_order_acquire); ++spins) {
            if (!helpers || spins > 64) {
                transforms.wait();
                return;
            }
            std::this_thread::yield();
        }
    };
    JpegBitReader r{file, pos};
    std::array<int32_t, 3> predictors{};
    const uint32_t interval = d.restart_interval;
    uint32_t to_restart = interval;
    bool ok = true;
    for (uint32_t first = 0, batch = 0; first < scan.rows && ok; first += batch_rows, ++batch) {
        const size_t slot = helpers ? batch % kBuffers : 0;
        wait_for(slot);
        const uint32_t rows = std::min(batch_rows, scan.rows - first);
        auto& buffer = buffers[slot];
        // Zeros from the start; the transforms leave them so.
        if (buffer.empty()) buffer.assign(size_t(batch_rows) * layout.coefficients, 0);
        int16_t* coefficients = buffer.data();
        for (uint32_t j = 0; j < rows && ok; ++j) {
            int16_t* row = coefficients + j * layout.coefficients;
            for (uint32_t mx = 0; mx < scan.cols && ok; ++mx) {
                if (interval > 0) {
                    if (to_restart == 0) {
                        if (!restart_jpeg_scan(r)) {
                            ok = false;
                            break;
                        }
                        to_restart = interval;
                        predictors = {};
                    }
                    --to_restart;
                }
                ok = decode_sequential_mcu(d, scan, r, predictors, mx, [&](size_t i, uint32_t by, uint32_t col) {
                    return row + layout.offset[i] + (size_t(by) * scan.blocks_per_mcu_row(*scan.comps[i]) + col) * 64;
                });
            }
            if (ok && jpeg_reader_damaged(r)) ok = false;
        }
        if (!ok) break;
        if (!helpers) {
            transform(coefficients, first, rows);
            continue;
        }
        busy[slot].store(true, std::memory_order_relaxed);
        transforms.run([&transform, &busy, slot, coefficients, first, rows] {
            transform(coefficients, first, rows);
            busy[slot].store(false, std::memory_order_release);
        });
    }
    transforms.wait();
    if (!ok) return std::nullopt;
    if (convert) convert_remaining_rows(d, scan, converted);
    return r.pos;
}

std::optional<size_t> decode_sequential_scan(JpegDecoder& d, const SequentialScan& scan,
                                             std::span<const uint8_t> file, size_t pos) {
    const uint64_t total = uint64_t(scan.rows) * scan.cols;
    // On a pool of one thread the intervals gain nothing from being apart, and one pass
    // transforms whole rows of blocks at a time.
    if (d.restart_interval > 0 && total > d.restart_interval && pool_thread_limit() > 1)
        return decode_restart_intervals(d, scan, file, pos);
    return decode_pipelined(d, scan, file, pos);
}

}  // namespace

struct JpegProgressiveScan {
    std::span<const uint8_t> file;
    size_t pos = 0;  // its entropy-coded data
    std::array<JpegDecodeComponent*, 3> comps{};
    size_t ns = 0;
    bool interleaved = false;
    uint32_t rows = 0, cols = 0;
    uint32_t ss = 0, se = 63, ah = 0, al = 0;
    uint32_t interval = 0;
    // The tables as they were when the scan's header was read (a later DHT may replace them).
    std::array<std::optional<HuffmanDecodeTable>, 3> dc, ac;
};

namespace {

// One held scan, as it would have decoded when its header was read: the same reader, the
// same blocks in the same order.
bool decode_progressive_scan(const JpegProgressiveScan& ps) {
    ScanState st(JpegBitReader{ps.file, ps.pos});
    st.ss = ps.ss, st.se = ps.se, st.ah = ps.ah, st.al = ps.al;
    for (size_t i = 0; i < ps.ns; ++i) {
        if (ps.dc[i]) st.dc[i] = WideHuffmanLookup(&*ps.dc[i]);
        if (ps.ac[i]) st.ac[i] = WideHuffmanLookup(&*ps.ac[i]);
    }
    const std::array<JpegDecodeComponent*, 3>& scan = ps.comps;
    const uint32_t interval = ps.interval;
    uint32_t to_restart = interval;
    for (uint32_t my = 0; my < ps.rows; ++my) {
        for (uint32_t mx = 0; mx < ps.cols; ++mx) {
            if (interval > 0) {
                if (to_restart == 0) {
                    if (!restart_jpeg_scan(st.reader)) return false;
                    to_restart = interval;
                    st.predictors = {};
                    st.eobrun = 0;
                }
            }
            if (ps.interleaved) {
                for (size_t i = 0; i < ps.ns; ++i) {
                    JpegDecodeComponent& c = *scan[i];
                    for (uint32_t by = 0; by < c.v; ++by)
                        for (uint32_t bx = 0; bx < c.h; ++bx)
                            if (!decode_block(st, i, c, my * c.v + by, mx * c.h + bx)) return false;
                }
            } else if (!decode_block(st, 0, *scan[0], my, mx)) {
                return false;
            }
            if (interval > 0) --to_restart;
        }
        if (jpeg_reader_damaged(st.reader)) return false;
    }
    return !jpeg_reader_damaged(st.reader);
}

}  // namespace

bool decode_progressive_scans(JpegDecoder& d) {
    std::vector<std::shared_ptr<JpegProgressiveScan>> scans = std::move(d.progressive_scans);
    d.progressive_scans.clear();
    // A scan's round is one past the last round of a scan before it that touches one of its
    // coefficients (a component in common and overlapping bands); the scans of one round
    // touch nothing in common, so they decode side by side and every coefficient still
    // sees its scans in file order.
    std::array<std::array<uint32_t, 64>, 3> next_round{};
    std::vector<uint32_t> round(scans.size(), 0);
    uint32_t rounds = 0;
    for (size_t j = 0; j < scans.size(); ++j) {
        const JpegProgressiveScan& ps = *scans[j];
        for (size_t i = 0; i < ps.ns; ++i) {
            const size_t c = size_t(ps.comps[i] - d.components.data());
            for (uint32_t k = ps.ss; k <= ps.se; ++k) round[j] = std::max(round[j], next_round[c][k]);
        }
        for (size_t i = 0; i < ps.ns; ++i) {
            const size_t c = size_t(ps.comps[i] - d.components.data());
            for (uint32_t k = ps.ss; k <= ps.se; ++k) next_round[c][k] = round[j] + 1;
        }
        rounds = std::max(rounds, round[j] + 1);
    }
    for (uint32_t r = 0; r < rounds; ++r) {
        std::vector<size_t> now;
        for (size_t j = 0; j < scans.size(); ++j)
            if (round[j] == r) now.push_back(j);
        std::vector<uint8_t> ok(now.size(), 0);
        parallel_for_index(now.size(), [&](size_t q) { ok[q] = decode_progressive_scan(*scans[now[q]]) ? 1 : 0; });
        if (std::find(ok.begin(), ok.end(), uint8_t(0)) != ok.end()) return false;
    }
    return true;
}

Result<bool> read_jpeg_frame_header(JpegDecoder& d, std::span<const uint8_t> p, bool progressive,
                                    size_t bytes_after) {
    if (p.empty() || d.frame_read) return false;
    if (p[0] != 8 || p.size() < 6) return false;
    ByteReader in(p);
    const uint32_t height = in.u16_be_at(1);
    const uint32_t width = in.u16_be_at(3);
    if (p[5] != 3 || p.size() < 15) return false;
    if (width == 0 || height == 0) return false;
    std::array<JpegDecodeComponent, 3> comps;
    for (size_t i = 0; i < 3; ++i) {
        comps[i].id = p[6 + 3 * i];
        comps[i].h = p[7 + 3 * i] >> 4;
        comps[i].v = p[7 + 3 * i] & 15;
        comps[i].quant_table = p[8 + 3 * i];
        if (comps[i].quant_table > 3) return false;
    }
    if (comps[0].h < 1 || comps[0].h > 2 || comps[0].v < 1 || comps[0].v > 2) return false;
    for (size_t i = 1; i < 3; ++i)
        if (comps[i].h != 1 || comps[i].v != 1) return false;
    const uint32_t max_h = comps[0].h, max_v = comps[0].v;
    const uint32_t mcus_per_line = ceil_div(width, 8 * max_h);
    const uint32_t mcu_rows = ceil_div(height, 8 * max_v);
    uint64_t working = uint64_t(width) * height * 3;
    uint64_t min_blocks = 0;
    for (JpegDecodeComponent& c : comps) {
        c.blocks_per_line = mcus_per_line * c.h;
        c.block_rows = mcu_rows * c.v;
        c.blocks_wide = ceil_div(ceil_div(uint64_t(width) * c.h, max_h), 8);
        c.blocks_high = ceil_div(ceil_div(uint64_t(height) * c.v, max_v), 8);
        const uint64_t plane = uint64_t(c.blocks_per_line) * 64 * c.block_rows;
        working += plane * (progressive ? 3 : 1);
        min_blocks += uint64_t(c.blocks_wide) * c.blocks_high;
    }
    if (working > d.max_working_bytes)
        return CoreError::image(frame_size_text(width, height) + " is too large to decode");
    // Every block of a sequential scan takes at least two bits (a DC and an AC code) and a
    // scan may run at most 16 bits past its data, so the file must hold at least one bit per
    // block of each component.
    if (!progressive && uint64_t(bytes_after) * 8 + 64 < min_blocks)
        return CoreError::image(frame_size_text(width, height) + " needs more data than the file holds");
    d.frame_read = true;
    d.progressive = progressive;
    d.frame = JpegFrameGeometry{width, height, max_h, max_v};
    d.mcus_per_line = mcus_per_line;
    d.mcu_rows = mcu_rows;
    d.components.assign(comps.begin(), comps.end());
    if (d.sink) d.sink->start(width, height);
    for (JpegDecodeComponent& c : d.components) {
        const size_t plane = size_t(c.blocks_per_line) * 64 * c.block_rows;
        c.samples.resize(plane);  // uninitialised: see prepare_sample_planes
        if (progressive) {
            // Zeros, with the pages mapped on the pool first (see start_rgb_buffer).
            c.coefficients.reserve(plane);
            prefault_pages_on_pool(c.coefficients.data(), plane * sizeof(int16_t));
            c.coefficients.assign(plane, 0);
        }
    }
    return true;
}

bool read_jpeg_tables(JpegDecoder& d, uint8_t marker, std::span<const uint8_t> p) {
    ByteReader in(p);
    size_t at = 0;
    while (at < p.size()) {
        const uint8_t head = p[at];
        const uint8_t t = head & 15;
        const size_t left = p.size() - at;
        if (marker == jpeg_marker::kDqt) {
            if (t > 3) return false;
            const bool wide = head >= 16;
            const size_t need = wide ? 129 : 65;
            if (left < need) return false;
            JpegQuantSlot& q = d.quant[t];
            for (size_t k = 0; k < 64; ++k)
                q.values[kJpegZigzag[k]] = wide ? in.u16_be_at(at + 1 + 2 * k) : p[at + 1 + k];
            q.defined = true;
            at += need;
        } else {
            if (t >= 4) return false;
            if (left < 17) return false;
            std::span<const uint8_t, 16> counts(p.data() + at + 1, 16);
            size_t total = 0;
            for (uint8_t c : counts) total += c;
            if (left - 17 < total) return false;
            auto table = build_huffman_decode_table(counts, p.subspan(at + 17, total));
            if (!table) return false;
            (head >= 16 ? d.ac_tables : d.dc_tables)[t] = std::move(*table);
            at += 17 + total;
        }
    }
    return true;
}

std::optional<size_t> decode_jpeg_scan(JpegDecoder& d, std::span<const uint8_t> p, std::span<const uint8_t> file,
                                       size_t pos) {
    d.rgb_complete = false;  // this scan changes samples the RGB rows were made from
    if (p.empty()) return std::nullopt;
    const size_t ns = p[0];
    if (ns < 1 || ns > 3 || p.size() < 2 * ns + 4) return std::nullopt;
    std::array<JpegDecodeComponent*, 3> scan{};
    for (size_t i = 0; i < ns; ++i) {
        const uint8_t id = p[1 + 2 * i], sel = p[2 + 2 * i];
        auto it = std::find_if(d.components.begin(), d.components.end(),
                               [&](const JpegDecodeComponent& c) { return c.id == id; });
        if (it == d.components.end()) return std::nullopt;
        if (sel > 0x3F || (sel & 15) > 3) return std::nullopt;
        JpegDecodeComponent& c = *it;
        c.dc_table = sel >> 4;
        c.ac_table = sel & 15;
        if (!c.quant_bound) {
            if (!d.quant[c.quant_table].defined) return std::nullopt;
            c.quant = d.quant[c.quant_table].values;
            c.quant_bound = true;
        }
        scan[i] = &c;
    }
    ScanState st(JpegBitReader{file, pos});
    st.ss = p[1 + 2 * ns];
    st.se = p[2 + 2 * ns];
    st.ah = p[3 + 2 * ns] >> 4;
    st.al = p[3 + 2 * ns] & 15;
    if (st.se > 63 || st.ss > st.se) return std::nullopt;
    if (d.progressive) {
        if (ns > 1 && st.ss != 0) return std::nullopt;
    } else if (st.ss != 0 || st.se != 63) {
        return std::nullopt;
    }
    // The tables this kind of scan reads must exist.
    const bool needs_dc = !d.progressive || (st.ss == 0 && st.ah == 0);
    const bool needs_ac = !d.progressive || st.ss > 0;
    for (size_t i = 0; i < ns; ++i) {
        if (needs_dc && !d.dc_tables[scan[i]->dc_table]) return std::nullopt;
        if (needs_ac && !d.ac_tables[scan[i]->ac_table]) return std::nullopt;
    }
    prepare_sample_planes(d, std::span(scan.data(), ns));
    const bool interleaved = ns > 1;
    const uint32_t rows = interleaved ? d.mcu_rows : scan[0]->blocks_high;
    const uint32_t cols = interleaved ? d.mcus_per_line : scan[0]->blocks_wide;
    if (!d.progressive) {
        auto seq_holder = std::make_unique<SequentialScan>();
        SequentialScan& seq = *seq_holder;
        seq.comps = scan;
        seq.ns = ns;
        seq.interleaved = interleaved;
        seq.rows = rows;
        seq.cols = cols;
        for (size_t i = 0; i < ns; ++i) {
            const uint8_t dt = scan[i]->dc_table, at = scan[i]->ac_table;
            if (!seq.dc_slots[dt].table) {
                seq.dc_slots[dt] = WideHuffmanLookup(&*d.dc_tables[dt]);
                seq.dc_step_slots[dt] = ValueLookup(seq.dc_slots[dt], true);
            }
            if (!seq.ac_slots[at].table) {
                seq.ac_slots[at] = WideHuffmanLookup(&*d.ac_tables[at]);
                seq.ac_step_slots[at] = ValueLookup(seq.ac_slots[at], false);
            }
            seq.tables[i] = {&seq.dc_slots[dt], &seq.ac_slots[at], &seq.dc_step_slots[dt], &seq.ac_step_slots[at]};
        }
        seq.straight_to_rgb = converts_to_rgb(d, seq) && scan[0] != scan[1] && scan[0] != scan[2] &&
                              scan[1] != scan[2] && scan_is_last(file, pos);
        return decode_sequential_scan(d, seq, file, pos);
    }
    auto held = std::make_shared<JpegProgressiveScan>();
    JpegProgressiveScan& ps = *held;
    ps.file = file;
    ps.pos = pos;
    ps.comps = scan;
    ps.ns = ns;
    ps.interleaved = interleaved;
    ps.rows = rows;
    ps.cols = cols;
    ps.ss = st.ss, ps.se = st.se, ps.ah = st.ah, ps.al = st.al;
    ps.interval = d.restart_interval;
    for (size_t i = 0; i < ns; ++i) {
        if (needs_dc) ps.dc[i] = d.dc_tables[scan[i]->dc_table];
        if (needs_ac) ps.ac[i] = d.ac_tables[scan[i]->ac_table];
    }
    d.progressive_scans.push_back(std::move(held));
    if (d.progressive_scans.size() >= kHeldProgressiveScans && !decode_progressive_scans(d)) return std::nullopt;
    // The marker walk goes on past the scan's data, where its decoding would have stopped.
    return pos;
}

std::optional<JpegRgbImage> assemble_jpeg_image(JpegDecoder& d) {
    if (d.components.size() != 3) return std::nullopt;
    if (d.progressive && !reconstruct_progressive_planes(d.components, *d.kernels)) return std::nullopt;
    JpegRgbImage img;
    img.width = d.frame.width;
    img.height = d.frame.height;
    if (d.rgb_complete) {
        img.rgb = std::move(d.rgb);
        return img;
    }
    const size_t row_bytes = size_t(img.width) * 3;
    if (!d.sink) {
        img.rgb.reserve(row_bytes * img.height);
        prefault_pages_on_pool(img.rgb.data(), row_bytes * img.height);
        img.rgb.assign(row_bytes * img.height, 0);
    }
    // Chunks of 16 rows start on even rows, so that rows sharing a chroma line go together.
    // For a sink a chunk's rows are made in a band of their own and handed on.
    const int32_t step = int32_t(d.frame.max_v);
    parallel_row_chunks(int32_t(img.height), 16, [&](int32_t y0, int32_t y1) {
        RowBytes band;
        if (d.sink) band.resize(row_bytes * size_t(y1 - y0));
        uint8_t* first = d.sink ? band.data() : img.rgb.data() + size_t(y0) * row_bytes;
        for (int32_t y = y0; y < y1; y += step) {
            uint8_t* out = first + size_t(y - y0) * row_bytes;
            const bool pair = step == 2 && y + 1 < y1;
            ycbcr_row_to_rgb(uint32_t(y), d.components[0], d.components[1], d.components[2], d.frame, out,
                             pair ? out + row_bytes : nullptr, *d.kernels);
        }
        if (d.sink) d.sink->rows(uint32_t(y0), uint32_t(y1 - y0), first, row_bytes);
    });
    return img;
}

namespace {

Result<std::optional<JpegRgbImage>> decode_jpeg(std::span<const uint8_t> b, uint64_t max_working_bytes,
                                                const JpegKernels& kernels, JpegRowSink* sink) {
    using Out = std::optional<JpegRgbImage>;
    JpegDecoder d;
    d.max_working_bytes = max_working_bytes;
    d.kernels = &kernels;
    d.sink = sink;
    const size_t n = b.size();
    ByteReader in(b);
    size_t pos = 2;
    for (;;) {
        while (pos < n && b[pos] != 0xFF) ++pos;
        while (pos < n && b[pos] == 0xFF) ++pos;
        if (pos >= n) return Out{};
        const uint8_t code = b[pos++];
        if (code == 0x00 || code == 0x01) continue;
        if ((code >= jpeg_marker::kRst0 && code <= jpeg_marker::kRst7) || code == jpeg_marker::kSoi) continue;
        if (code == jpeg_marker::kEoi) break;
        if (pos + 2 > n) return Out{};
        const size_t len = in.u16_be_at(pos);
        if (len < 2 || len > n - pos) return Out{};
        const std::span<const uint8_t> payload = b.subspan(pos + 2, len - 2);
        const size_t end = pos + len;
        switch (code) {
            case jpeg_marker::kSof0:
            case jpeg_marker::kSof1:
            case jpeg_marker::kSof2: {
                Result<bool> r = read_jpeg_frame_header(d, payload, code == jpeg_marker::kSof2, n - end);
                if (!r.ok()) return std::move(r).error();
                if (!*r) return Out{};
                break;
            }
            case jpeg_marker::kDht:
            case jpeg_marker::kDqt:
                if (!read_jpeg_tables(d, code, payload)) return Out{};
                break;
            case jpeg_marker::kDac: break;
            case jpeg_marker::kDnl: return Out{};
            case jpeg_marker::kDri:
                if (payload.size() < 2) return Out{};
                d.restart_interval = ByteReader(payload).u16_be_at(0);
                break;
            case jpeg_marker::kApp14:
                if (payload.size() >= 5 && std::equal(payload.begin(), payload.begin() + 5, "Adobe")) {
                    if (payload.size() < 12) return Out{};
                    d.adobe_seen = true;
                    d.adobe_transform = payload[11];
                }
                break;
            case jpeg_marker::kSos: {
                if (payload.empty()) return Out{};
                const size_t ns = payload[0];
                if (ns != 0) {
                    if (!d.frame_read) return Out{};
                    for (size_t i = 0; i < ns; ++i) {
                        const size_t at = 1 + 2 * i;
                        if (at >= payload.size()) return Out{};
                        auto it = std::find_if(d.components.begin(), d.components.end(),
                                               [&](const JpegDecodeComponent& c) { return c.id == payload[at]; });
                        if (it == d.components.end()) return Out{};
                        it->named = true;
                    }
                }
                const std::optional<size_t> resume = decode_jpeg_scan(d, payload, b, end);
                if (!resume) return Out{};
                pos = *resume;
                continue;
            }
            default:
                if (code >= 0xC0 && code <= 0xCF) return Out{};  // lossless, hierarchical, arithmetic, JPG
                break;
        }
        pos = end;
        if (d.components.size() == 3) {
            const bool rgb_ids = d.components[0].id == 'R' && d.components[1].id == 'G' && d.components[2].id == 'B';
            if ((d.adobe_seen && d.adobe_transform == 0) || rgb_ids) return Out{};
        }
    }
    for (const JpegDecodeComponent& c : d.components)
        if (!c.named) return Out{};
    if (!decode_progressive_scans(d)) return Out{};
    return assemble_jpeg_image(d);
}

}  // namespace

Result<std::optional<JpegRgbImage>> decode_jpeg_rgb8(std::span<const uint8_t> bytes, uint64_t max_working_bytes,
                                                     const JpegKernels& kernels) {
    return decode_jpeg(bytes, max_working_bytes, kernels, nullptr);
}

Result<std::optional<JpegRgbImage>> decode_jpeg_rows(std::span<const uint8_t> bytes, JpegRowSink& sink,
                                                     uint64_t max_working_bytes, const JpegKernels& kernels) {
    return decode_jpeg(bytes, max_working_bytes, kernels, &sink);
}

}  // namespace orvane
