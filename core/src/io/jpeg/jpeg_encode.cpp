#include "io/jpeg/jpeg_encode.h"

#include <algorithm>
#include <atomic>
#include <array>
#include <mutex>
#include <numeric>
#include <string>

#include "base/byte_writer.h"
#include "base/chunked_copies.h"
#include "base/ordered_pipeline.h"
#include "base/parallel.h"
#include "io/jpeg/jpeg_markers.h"
#include "io/jpeg/jpeg_quant.h"
#include "io/jpeg/jpeg_row_symbols.h"

namespace orvane {

namespace {

JpegScan dc_scan(uint8_t ah, uint8_t al) {
    JpegScan s;
    s.kind = JpegScanKind::dc;
    s.ah = ah;
    s.al = al;
    s.ss = 0;
    s.se = 0;
    return s;
}

JpegScan ac_scan(uint32_t component, uint32_t ss, uint32_t se, uint8_t ah, uint8_t al, uint8_t table) {
    JpegScan s;
    s.kind = JpegScanKind::ac;
    s.component = component;
    s.ss = ss;
    s.se = se;
    s.ah = ah;
    s.al = al;
    s.ac_table = table;
    return s;
}

}  // namespace

std::vector<JpegScan> jpeg_scan_script(uint8_t format, uint8_t scans, bool grey) {
    if (format != 2) return {JpegScan{}};
    std::vector<JpegScan> script;
    if (scans <= 3) {
        script = {dc_scan(0, 0),
                  ac_scan(1, 1, 5, 0, 0, 0),  ac_scan(2, 1, 5, 0, 0, 0),  ac_scan(0, 1, 5, 0, 0, 0),
                  ac_scan(1, 6, 63, 0, 0, 2), ac_scan(2, 6, 63, 0, 0, 2), ac_scan(0, 6, 63, 0, 0, 1)};
    } else if (scans == 4) {
        script = {dc_scan(0, 0),
                  ac_scan(1, 1, 5, 0, 1, 0),  ac_scan(2, 1, 5, 0, 1, 0),  ac_scan(0, 1, 5, 0, 1, 0),
                  ac_scan(1, 6, 63, 0, 1, 2), ac_scan(2, 6, 63, 0, 1, 2), ac_scan(0, 6, 63, 0, 1, 1),
                  ac_scan(1, 1, 63, 1, 0, 3), ac_scan(2, 1, 63, 1, 0, 3), ac_scan(0, 1, 63, 1, 0, 3)};
    } else {
        script = {dc_scan(0, 1),
                  ac_scan(0, 1, 5, 0, 2, 0),  ac_scan(1, 1, 5, 0, 2, 0),  ac_scan(2, 1, 5, 0, 2, 0),
                  ac_scan(1, 6, 63, 0, 2, 2), ac_scan(2, 6, 63, 0, 2, 2), ac_scan(0, 6, 63, 0, 2, 1),
                  ac_scan(0, 1, 63, 2, 1, 3), ac_scan(1, 1, 63, 2, 1, 3), ac_scan(2, 1, 63, 2, 1, 3),
                  dc_scan(1, 0),
                  ac_scan(0, 1, 63, 1, 0, 3), ac_scan(1, 1, 63, 1, 0, 3), ac_scan(2, 1, 63, 1, 0, 3)};
    }
    if (grey)
        std::erase_if(script, [](const JpegScan& s) { return s.kind == JpegScanKind::ac && s.component != 0; });
    return script;
}

namespace {

// What every encoding settles before it reads a pixel: the sampling, the MCU grid, the
// components and the scan script.
struct EncodePlan {
    int quality = 10;  // 0 … 12
    JpegEncodeSource src;  // without pixels
    JpegMcuGrid grid;
    std::vector<JpegComponentSpec> specs;
    std::vector<JpegScan> script;
};

// `pixel_bytes`: the size of the caller's pixel buffer, when it has one.
Result<EncodePlan> plan_encoding(uint32_t width, uint32_t height, std::optional<size_t> pixel_bytes, uint8_t quality,
                                 uint8_t format, uint8_t scans, std::optional<std::span<const uint8_t>> icc_profile,
                                 bool grey, bool large_image) {
    if (width == 0 || height == 0 || width > 65535 || height > 65535)
        return CoreError::format("JPEG holds 1 to 65535 pixels a side, not " + std::to_string(width) + " × " +
                                 std::to_string(height));
    const uint64_t needed = uint64_t(width) * height * 3;
    if (pixel_bytes && *pixel_bytes < needed)
        return CoreError::image("the pixel buffer holds " + std::to_string(*pixel_bytes) + " bytes, " +
                                std::to_string(width) + " × " + std::to_string(height) + " RGB needs " +
                                std::to_string(needed));
    // The chunk count is one byte: a longer profile cannot be numbered.
    if (icc_profile && icc_profile->size() > kJpegMaxIccProfileBytes)
        return CoreError::image("an ICC profile of " + std::to_string(icc_profile->size()) +
                                " bytes is too large to embed in a JPEG file");
    EncodePlan plan;
    plan.quality = std::min<int>(quality, 12);
    const bool subsample = !grey && quality < 7;
    JpegEncodeSource& src = plan.src;
    src.width = width;
    src.height = height;
    src.raw_quality = quality;
    src.large_image = large_image;
    src.mcu_size = subsample ? 16 : 8;
    src.mcus_per_row = (width + src.mcu_size - 1) / src.mcu_size;
    src.mcu_rows = (height + src.mcu_size - 1) / src.mcu_size;
    plan.grid = JpegMcuGrid{src.mcus_per_row, src.mcu_rows};
    plan.specs = {{{0.299f, 0.587f, 0.114f, 0.f}, 1, 0, 1}};
    if (!grey) {
        const uint32_t f = subsample ? 2 : 1;
        plan.specs.push_back({{-0.168736f, -0.331264f, 0.5f, 128.f}, f, 1, 2});
        plan.specs.push_back({{0.5f, -0.418688f, -0.081312f, 128.f}, f, 1, 3});
    }
    plan.script = jpeg_scan_script(format, scans, grey);
    return plan;
}

// Everything before the first scan header: SOI, JFIF, the profile, the tables, the frame
// header, the restart interval (one MCU row, sequential formats) and the Huffman tables.
std::vector<uint8_t> jpeg_file_head(const EncodePlan& plan, uint8_t format,
                                    std::optional<std::span<const uint8_t>> icc_profile, const HuffmanSlots& slots) {
    const bool grey = plan.specs.size() == 1;
    std::vector<uint8_t> out = {0xFF, jpeg_marker::kSoi};
    static constexpr uint8_t kJfif[14] = {'J', 'F', 'I', 'F', 0, 1, 1, 1, 0, 0x48, 0, 0x48, 0, 0};
    append_jpeg_segment(out, jpeg_marker::kApp0, kJfif);

    if (icc_profile && !icc_profile->empty()) {
        const size_t total = icc_profile->size();
        const size_t count = (total + kJpegIccChunkBytes - 1) / kJpegIccChunkBytes;
        for (size_t i = 0; i < count; ++i) {
            const size_t at = i * kJpegIccChunkBytes;
            const size_t len = std::min(kJpegIccChunkBytes, total - at);
            std::vector<uint8_t> payload = {'I', 'C', 'C', '_', 'P', 'R', 'O', 'F', 'I', 'L', 'E', 0};
            payload.push_back(uint8_t(i + 1));
            payload.push_back(uint8_t(count));
            payload.insert(payload.end(), icc_profile->begin() + ptrdiff_t(at), icc_profile->begin() + ptrdiff_t(at + len));
            append_jpeg_segment(out, jpeg_marker::kApp2, payload);
        }
    }

    std::vector<uint8_t> dqt;
    for (uint32_t t = 0; t < (grey ? 1u : 2u); ++t) {
        const JpegQuantTables tables = jpeg_quant_tables(plan.quality, t == 1, plan.src.large_image);
        dqt.push_back(uint8_t(t));
        for (size_t k = 0; k < 64; ++k) dqt.push_back(tables.divisor[kJpegZigzag[k]]);
    }
    append_jpeg_segment(out, jpeg_marker::kDqt, dqt);

    std::vector<uint8_t> sof = {8};
    ByteWriter sof_writer(sof);
    sof_writer.put_u16_be(uint16_t(plan.src.height));
    sof_writer.put_u16_be(uint16_t(plan.src.width));
    sof.push_back(uint8_t(plan.specs.size()));
    for (const JpegComponentSpec& c : plan.specs) {
        const uint32_t sampling = plan.src.mcu_size / (8 * c.downsample);
        sof.push_back(c.id);
        sof.push_back(uint8_t(sampling * 16 + sampling));
        sof.push_back(uint8_t(c.table));
    }
    append_jpeg_segment(out, format == 2 ? jpeg_marker::kSof2 : jpeg_marker::kSof0, sof);

    if (format != 2) {
        std::vector<uint8_t> dri;
        ByteWriter(dri).put_u16_be(uint16_t(plan.grid.mcus_per_row));
        append_jpeg_segment(out, jpeg_marker::kDri, dri);
    }
    append_jpeg_segment(out, jpeg_marker::kDht, jpeg_dht_content(slots));
    return out;
}

void append_scan_header(std::vector<uint8_t>& out, const EncodePlan& plan, const JpegScan& s) {
    std::vector<uint8_t> sos;
    if (s.kind == JpegScanKind::ac) {
        sos = {1, plan.specs[s.component].id, s.ac_table, uint8_t(s.ss), uint8_t(s.se), uint8_t(s.ah * 16 + s.al)};
    } else {
        sos.push_back(uint8_t(plan.specs.size()));
        for (const JpegComponentSpec& c : plan.specs) {
            sos.push_back(c.id);
            sos.push_back(uint8_t(s.kind == JpegScanKind::sequential ? c.table * 17 : c.table * 16));
        }
        sos.push_back(0);
        sos.push_back(s.kind == JpegScanKind::sequential ? 63 : 0);
        sos.push_back(uint8_t(s.ah * 16 + s.al));
    }
    append_jpeg_segment(out, jpeg_marker::kSos, sos);
}

// Bands of rows for the row-by-row encoder: a multiple of 8 MCU rows, so that the restart
// markers inside a band, numbered from its first row, carry the numbers of the whole scan;
// 256 pixel rows, the height of a tile row.
constexpr uint32_t kBandPixelRows = 256;

// Calls `f(first MCU row, band components, band grid)` for every band, top to bottom, its
// blocks built from the rows `rows` gives. A band of MCU rows is encoded as a picture of its
// own rows: its last rows repeat as the whole image's do only in the last band, and every
// other band ends on a whole MCU row, so its blocks are those of the whole image.
// `pixels` holds a band's rows (kBandPixelRows of them).
template <class F>
Status for_each_band(const EncodePlan& plan, const JpegRowSource& rows, const JpegKernels& kernels,
                     std::span<uint8_t> pixels, F&& f) {
    const uint32_t mcu = plan.src.mcu_size;
    const uint32_t band_mcu_rows = kBandPixelRows / mcu;
    const size_t row_bytes = size_t(plan.src.width) * 3;
    for (uint32_t m0 = 0; m0 < plan.grid.mcu_rows; m0 += band_mcu_rows) {
        const uint32_t m1 = std::min(plan.grid.mcu_rows, m0 + band_mcu_rows);
        const uint32_t y0 = m0 * mcu;
        const uint32_t count = std::min(plan.src.height - y0, (m1 - m0) * mcu);
        ORVANE_TRY(rows(y0, count, pixels.data()));
        JpegEncodeSource band = plan.src;
        band.pixels = std::span<const uint8_t>(pixels.data(), row_bytes * count);
        band.height = count;
        band.mcu_rows = m1 - m0;
        const std::vector<JpegComponent> comps = build_jpeg_components(band, plan.specs, kernels);
        f(m0, std::span<const JpegComponent>(comps), JpegMcuGrid{plan.grid.mcus_per_row, m1 - m0});
    }
    return {};
}

// The chunks of an encoding's kept rows for `estimate` items in all (a generous guess): a
// photo's fill a few of the largest, a small picture's one of its own size.
size_t kept_rows_chunk(uint64_t estimate) { return size_t(std::clamp<uint64_t>(estimate, 16384, uint64_t(2) << 20)); }

// Bands of the one-pass sequential encoder: a multiple of both MCU heights, small enough
// that the bands in flight hold little, and how many may be in flight at once.
constexpr uint32_t kOnePassBandRows = 32;
constexpr size_t kOnePassBandsInFlight = 4;

// Gives the RGB rows [y0, y0 + count) of a band: a pointer into the caller's picture, or
// into `scratch` once the rows are written there.
using BandPixels = std::function<Result<const uint8_t*>(uint32_t y0, uint32_t count, std::vector<uint8_t>& scratch)>;

}  // namespace

struct JpegSequentialEncoder::State {
    explicit State(EncodePlan p)
        : plan(std::move(p)), symbols(kept_rows_chunk(uint64_t(plan.src.width) * plan.src.height / 2)) {}
    EncodePlan plan;
    uint8_t format = 1;
    const JpegKernels* kernels = nullptr;
    HuffmanSlots slots;
    // Every band's packed symbols, made or taken.
    ChunkedCopies<uint8_t> symbols;
    std::vector<std::span<const uint8_t>> rows;  // by MCU row, once taken
    std::vector<size_t> row_chunks;              // the symbols' chunk of each
    JpegMcuSlots mcu_slots;                      // where each packed symbol is coded
    uint32_t taken = 0;                             // bands taken so far
    // Component sets of bands made before, their blocks' storage reused by the next.
    std::mutex spare_lock;
    std::vector<std::vector<JpegComponent>> spare_components;
};

JpegSequentialEncoder::JpegSequentialEncoder(std::unique_ptr<State> state) : state_(std::move(state)) {}
JpegSequentialEncoder::JpegSequentialEncoder(JpegSequentialEncoder&&) noexcept = default;
JpegSequentialEncoder& JpegSequentialEncoder::operator=(JpegSequentialEncoder&&) noexcept = default;
JpegSequentialEncoder::~JpegSequentialEncoder() = default;

namespace {

JpegSequentialEncoder encoder_of_plan(EncodePlan plan, uint8_t format, const JpegKernels& kernels) {
    auto state = std::make_unique<JpegSequentialEncoder::State>(std::move(plan));
    state->rows.resize(state->plan.grid.mcu_rows);
    state->row_chunks.assign(state->plan.grid.mcu_rows, ChunkedCopies<uint8_t>::kNoChunk);
    state->format = format;
    state->kernels = &kernels;
    // The slots a sequential scan uses follow from the components' tables alone.
    std::vector<JpegComponent> tables(state->plan.specs.size());
    for (size_t i = 0; i < tables.size(); ++i) {
        tables[i].table = state->plan.specs[i].table;
        tables[i].sampling = state->plan.src.mcu_size / (8 * state->plan.specs[i].downsample);
    }
    mark_used_huffman_slots(state->slots, tables, state->plan.script);
    state->mcu_slots = jpeg_mcu_slots(tables);
    return JpegSequentialEncoder(std::move(state));
}

}  // namespace

Result<JpegSequentialEncoder> JpegSequentialEncoder::begin(uint32_t width, uint32_t height, uint8_t quality,
                                                           uint8_t format, bool large_image,
                                                           const JpegKernels& kernels) {
    if (format == 2) return CoreError::message("a progressive JPEG has no single sequential scan");
    Result<EncodePlan> planned =
        plan_encoding(width, height, std::nullopt, quality, format, 3, std::nullopt, false, large_image);
    if (!planned.ok()) return std::move(planned).error();
    return encoder_of_plan(std::move(*planned), format, kernels);
}

uint32_t JpegSequentialEncoder::bands() const {
    const uint32_t per_band = kOnePassBandRows / state_->plan.src.mcu_size;
    return (state_->plan.grid.mcu_rows + per_band - 1) / per_band;
}

namespace {

// The MCU rows [first, end) of a band of the one-pass encoder.
std::array<uint32_t, 2> one_pass_band_mcu_rows(const EncodePlan& plan, uint32_t band) {
    const uint32_t per_band = kOnePassBandRows / plan.src.mcu_size;
    const uint32_t m0 = band * per_band;
    return {m0, std::min(plan.grid.mcu_rows, m0 + per_band)};
}

}  // namespace

std::array<uint32_t, 2> JpegSequentialEncoder::band_rows(uint32_t band) const {
    const EncodePlan& plan = state_->plan;
    const auto [m0, m1] = one_pass_band_mcu_rows(plan, band);
    const uint32_t y0 = m0 * plan.src.mcu_size;
    return {y0, std::min(plan.src.height - y0, (m1 - m0) * plan.src.mcu_size)};
}

JpegSequentialEncoder::Band JpegSequentialEncoder::make_band(uint32_t band, const uint8_t* rgb) const {
    const EncodePlan& plan = state_->plan;
    const auto [m0, m1] = one_pass_band_mcu_rows(plan, band);
    const uint32_t count = band_rows(band)[1];
    Band out;
    out.first_row = m0;
    JpegEncodeSource src = plan.src;
    src.pixels = std::span<const uint8_t>(rgb, size_t(plan.src.width) * 3 * count);
    src.height = count;
    src.mcu_rows = m1 - m0;
    // Bands are made side by side (this thread may make another while it waits for the
    // pool below), each with a component set of its own.
    std::vector<JpegComponent> comps;
    {
        std::lock_guard<std::mutex> lock(state_->spare_lock);
        if (!state_->spare_components.empty()) {
            comps = std::move(state_->spare_components.back());
            state_->spare_components.pop_back();
        }
    }
    build_jpeg_components_into(src, plan.specs, *state_->kernels, comps);
    const JpegMcuGrid grid{plan.grid.mcus_per_row, m1 - m0};
    std::vector<HuffmanSlots> counts(grid.mcu_rows);
    out.rows.resize(grid.mcu_rows);
    out.chunks.resize(grid.mcu_rows);
    parallel_for_index(grid.mcu_rows, [&](size_t r) {
        // A row's symbols are gathered where the thread's last row's were, then kept.
        thread_local std::vector<uint8_t> made;
        const size_t bytes = make_sequential_row_symbols(comps, uint32_t(r), grid, made, counts[r]);
        const auto kept = state_->symbols.keep_in_chunk(std::span<const uint8_t>(made.data(), bytes));
        out.rows[r] = kept.items;
        out.chunks[r] = kept.chunk;
    });
    for (const HuffmanSlots& c : counts) add_symbol_counts(out.counts, c);
    try {
        std::lock_guard<std::mutex> lock(state_->spare_lock);
        state_->spare_components.push_back(std::move(comps));
    } catch (const std::bad_alloc&) {
        // Not kept: the next band allocates its own.
    }
    return out;
}

void JpegSequentialEncoder::take_band(Band band) {
    State& s = *state_;
    add_symbol_counts(s.slots, band.counts);
    for (size_t r = 0; r < band.rows.size(); ++r) {
        s.rows[band.first_row + r] = band.rows[r];
        s.row_chunks[band.first_row + r] = band.chunks[r];
    }
    ++s.taken;
}

Result<JpegSequentialBody> JpegSequentialEncoder::finish() {
    State& s = *state_;
    if (s.taken != bands()) return CoreError::message("the picture's rows did not all come");
    const EncodePlan& plan = s.plan;
    // No band is made any more: the blocks' storage goes before the coded rows come.
    s.spare_components.clear();
    choose_huffman_tables(s.slots, s.format, plan.quality);
    // Each row is coded on its own (it follows a restart marker, its predictors at zero);
    // the file joins the rows in order.
    JpegSequentialBody body;
    body.bytes = std::make_unique<ChunkedCopies<uint8_t>>(kept_rows_chunk(uint64_t(plan.src.width) * plan.src.height / 2));
    body.rows.resize(s.rows.size());
    body.row_chunks.assign(s.rows.size(), ChunkedCopies<uint8_t>::kNoChunk);
    std::vector<uint8_t> coded_ok(s.rows.size(), 0);
    // A chunk of symbols is freed once its rows are coded, so that the coded rows take the
    // place of the symbols rather than adding to them.
    std::vector<std::atomic<uint32_t>> rows_left(s.symbols.chunks());
    for (const size_t chunk : s.row_chunks)
        if (chunk < rows_left.size()) rows_left[chunk].fetch_add(1, std::memory_order_relaxed);
    // Rows are coded chunk by chunk of their symbols, so that each chunk is freed as soon as
    // possible rather than once rows spread over the picture are all coded.
    std::vector<uint32_t> order(s.rows.size());
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(),
                     [&](uint32_t a, uint32_t b) { return s.row_chunks[a] < s.row_chunks[b]; });
    parallel_for_index(order.size(), [&](size_t at) {
        const size_t my = order[at];
        thread_local std::vector<uint8_t> coded;
        coded.clear();
        coded_ok[my] = code_row_symbols(s.slots, s.mcu_slots, plan.grid.mcus_per_row, s.rows[my], coded);
        const size_t chunk = s.row_chunks[my];
        if (chunk < rows_left.size() && rows_left[chunk].fetch_sub(1, std::memory_order_acq_rel) == 1)
            s.symbols.drop_chunk(chunk);
        const auto kept = body.bytes->keep_in_chunk(coded);
        body.rows[my] = kept.items;
        body.row_chunks[my] = kept.chunk;
    });
    s.rows.clear();
    s.symbols.clear();
    body.width = plan.src.width;
    body.height = plan.src.height;
    body.quality = plan.src.raw_quality;
    body.format = s.format;
    body.large_image = plan.src.large_image;
    body.slots = std::move(s.slots);
    if (std::find(coded_ok.begin(), coded_ok.end(), uint8_t(0)) != coded_ok.end())
        return CoreError::message("Huffman table for the scan");
    return body;
}

namespace {

// The sequential formats' scan in one pass over the picture: each band's blocks are made
// once and turned into the symbols of its MCU rows (counted as they are made); the tables
// are chosen from the counts, then every row's symbols are coded on the pool and the rows
// joined by their restart markers. Bands are made side by side on the pool and taken in
// order, so the counts and bytes never depend on the pool. The bytes are those of coding the
// blocks twice.
Result<JpegSequentialBody> encode_sequential_body(const EncodePlan& plan, uint8_t format, const JpegKernels& kernels,
                                                  const BandPixels& band_pixels) {
    JpegSequentialEncoder encoder = encoder_of_plan(plan, format, kernels);
    struct Made {
        JpegSequentialEncoder::Band band;
        std::optional<CoreError> error;
    };
    std::optional<CoreError> failure;
    parallel_make_consume_in_order(
        encoder.bands(), kOnePassBandsInFlight,
        [&](size_t band) {
            Made out;
            const auto [y0, count] = encoder.band_rows(uint32_t(band));
            std::vector<uint8_t> scratch;
            Result<const uint8_t*> px = band_pixels(y0, count, scratch);
            if (!px.ok()) {
                out.error = std::move(px).error();
                return out;
            }
            out.band = encoder.make_band(uint32_t(band), *px);
            return out;
        },
        [&](Made made) {
            if (made.error) {
                failure = std::move(made.error);
                return false;
            }
            encoder.take_band(std::move(made.band));
            return true;
        });
    if (failure) return std::move(*failure);
    return encoder.finish();
}

// The file of a sequential body: the head with its profile and tables, the scan header, the
// scan, the end marker.
std::vector<uint8_t> sequential_file(const EncodePlan& plan, std::optional<std::span<const uint8_t>> icc_profile,
                                     JpegSequentialBody body) {
    std::vector<uint8_t> out = jpeg_file_head(plan, body.format, icc_profile, body.slots);
    append_scan_header(out, plan, plan.script.front());
    size_t total = out.size() + 2;
    for (const std::span<const uint8_t> row : body.rows) total += row.size() + 2;
    out.reserve(total);
    // A chunk of coded rows is freed once its last row is in the file, so that the file
    // takes the place of the rows rather than doubling them at the end.
    std::vector<uint32_t> rows_left(body.bytes ? body.bytes->chunks() : 0);
    for (const size_t chunk : body.row_chunks)
        if (chunk < rows_left.size()) ++rows_left[chunk];
    for (size_t my = 0; my < body.rows.size(); ++my) {
        if (my > 0) {
            out.push_back(0xFF);
            out.push_back(uint8_t(0xD0 + ((my - 1) % 8)));
        }
        out.insert(out.end(), body.rows[my].begin(), body.rows[my].end());
        const size_t chunk = my < body.row_chunks.size() ? body.row_chunks[my] : ChunkedCopies<uint8_t>::kNoChunk;
        if (chunk < rows_left.size() && --rows_left[chunk] == 0) body.bytes->drop_chunk_and_pages(chunk);
    }
    out.push_back(0xFF);
    out.push_back(jpeg_marker::kEoi);
    return out;
}

Result<std::vector<uint8_t>> encode_sequential_once(const EncodePlan& plan, uint8_t format,
                                                    std::optional<std::span<const uint8_t>> icc_profile,
                                                    const JpegKernels& kernels, const BandPixels& band_pixels) {
    Result<JpegSequentialBody> body = encode_sequential_body(plan, format, kernels, band_pixels);
    if (!body.ok()) return std::move(body).error();
    return sequential_file(plan, icc_profile, std::move(*body));
}

}  // namespace

Result<std::vector<uint8_t>> encode_jpeg(std::span<const uint8_t> pixels, uint32_t width, uint32_t height,
                                         uint8_t quality, uint8_t format, uint8_t scans,
                                         std::optional<std::span<const uint8_t>> icc_profile, bool grey,
                                         bool large_image, const JpegKernels& kernels) {
    Result<EncodePlan> planned =
        plan_encoding(width, height, pixels.size(), quality, format, scans, icc_profile, grey, large_image);
    if (!planned.ok()) return std::move(planned).error();
    EncodePlan& plan = *planned;
    if (format != 2) {
        const size_t row_bytes = size_t(width) * 3;
        return encode_sequential_once(plan, format, icc_profile, kernels,
                                      [&](uint32_t y0, uint32_t, std::vector<uint8_t>&) -> Result<const uint8_t*> {
                                          return pixels.data() + size_t(y0) * row_bytes;
                                      });
    }
    plan.src.pixels = pixels;
    const std::vector<JpegComponent> comps = build_jpeg_components(plan.src, plan.specs, kernels);
    const std::vector<JpegScan>& script = plan.script;
    HuffmanSlots slots;
    mark_used_huffman_slots(slots, comps, script);
    count_jpeg_scan_symbols(slots, comps, script, plan.grid);
    choose_huffman_tables(slots, format, plan.quality);
    std::vector<uint8_t> out = jpeg_file_head(plan, format, icc_profile, slots);

    // Each scan's data is coded apart (on the pool; the tables are only read), then the
    // scans are joined in script order.
    struct ScanData {
        std::vector<uint8_t> bytes;
        bool ok = true;
    };
    std::vector<ScanData> data = parallel_collect(script.size(), [&](size_t i) {
        ScanData d;
        if (script[i].kind == JpegScanKind::sequential) {
            d.ok = write_sequential_scan(slots, comps, plan.grid, d.bytes);
        } else {
            JpegBitWriter w(slots, false);
            write_jpeg_scan(w, comps, script[i], plan.grid);
            d.ok = !w.faulted();
            d.bytes = std::move(w.bytes());
        }
        return d;
    });
    for (size_t i = 0; i < script.size(); ++i) {
        append_scan_header(out, plan, script[i]);
        if (!data[i].ok) return CoreError::message("Huffman table for the scan");
        out.insert(out.end(), data[i].bytes.begin(), data[i].bytes.end());
    }
    out.push_back(0xFF);
    out.push_back(jpeg_marker::kEoi);
    return out;
}

Result<std::vector<uint8_t>> encode_jpeg_rows(const JpegRowSource& rows, uint32_t width, uint32_t height,
                                              uint8_t quality, uint8_t format, uint8_t scans,
                                              std::optional<std::span<const uint8_t>> icc_profile, bool grey,
                                              bool large_image, const JpegKernels& kernels) {
    Result<EncodePlan> planned =
        plan_encoding(width, height, std::nullopt, quality, format, scans, icc_profile, grey, large_image);
    if (!planned.ok()) return std::move(planned).error();
    const EncodePlan& plan = *planned;
    if (format == 2) {
        // Every progressive scan reads every block: the pixels are gathered once.
        const size_t row_bytes = size_t(width) * 3;
        std::vector<uint8_t> pixels(row_bytes * height);
        for (uint32_t y0 = 0; y0 < height; y0 += kBandPixelRows) {
            const uint32_t count = std::min(kBandPixelRows, height - y0);
            ORVANE_TRY(rows(y0, count, pixels.data() + size_t(y0) * row_bytes));
        }
        return encode_jpeg(pixels, width, height, quality, format, scans, icc_profile, grey, large_image, kernels);
    }
    // The statistics pass, then the coding pass, each building the blocks of one band at a
    // time: the symbol counts are sums and each MCU row is coded after a restart marker, so
    // the bytes are those of the whole-image encoder.
    HuffmanSlots slots;
    bool marked = false;
    std::vector<uint8_t> pixels(size_t(width) * 3 * kBandPixelRows);
    auto count = [&](uint32_t, std::span<const JpegComponent> comps, JpegMcuGrid grid) {
        if (!marked) mark_used_huffman_slots(slots, comps, plan.script);
        marked = true;
        count_sequential_scan_symbols(slots, comps, grid);
    };
    ORVANE_TRY(for_each_band(plan, rows, kernels, pixels, count));
    choose_huffman_tables(slots, format, plan.quality);
    std::vector<uint8_t> out = jpeg_file_head(plan, format, icc_profile, slots);
    append_scan_header(out, plan, plan.script.front());
    // Room for a byte a pixel (at most 256 MB) up front: the file grows without being
    // copied, and pages it never reaches are never touched.
    out.reserve(out.size() + std::min(size_t(width) * height, size_t(256) << 20) + 2);
    bool ok = true;
    auto code = [&](uint32_t m0, std::span<const JpegComponent> comps, JpegMcuGrid grid) {
        if (m0 > 0) {
            out.push_back(0xFF);
            out.push_back(uint8_t(0xD0 + ((m0 - 1) % 8)));
        }
        ok = write_sequential_scan(slots, comps, grid, out) && ok;
    };
    ORVANE_TRY(for_each_band(plan, rows, kernels, pixels, code));
    if (!ok) return CoreError::message("Huffman table for the scan");
    out.push_back(0xFF);
    out.push_back(jpeg_marker::kEoi);
    return out;
}

Result<std::vector<uint8_t>> encode_jpeg_bands(const JpegRowSource& rows, uint32_t width, uint32_t height,
                                               uint8_t quality, uint8_t format, uint8_t scans,
                                               std::optional<std::span<const uint8_t>> icc_profile, bool grey,
                                               bool large_image, const JpegKernels& kernels) {
    Result<EncodePlan> planned =
        plan_encoding(width, height, std::nullopt, quality, format, scans, icc_profile, grey, large_image);
    if (!planned.ok()) return std::move(planned).error();
    const size_t row_bytes = size_t(width) * 3;
    if (format == 2) {
        // Every progressive scan reads every block: the bands are gathered side by side.
        std::vector<uint8_t> pixels(row_bytes * height);
        const uint32_t bands = (height + kOnePassBandRows - 1) / kOnePassBandRows;
        std::vector<Status> asked(bands);
        parallel_for_index(bands, [&](size_t b) {
            const uint32_t y0 = uint32_t(b) * kOnePassBandRows;
            asked[b] = rows(y0, std::min(kOnePassBandRows, height - y0), pixels.data() + size_t(y0) * row_bytes);
        });
        for (Status& st : asked)
            if (!st) return std::move(st).error();
        return encode_jpeg(pixels, width, height, quality, format, scans, icc_profile, grey, large_image, kernels);
    }
    return encode_sequential_once(*planned, format, icc_profile, kernels,
                                  [&](uint32_t y0, uint32_t count, std::vector<uint8_t>& scratch) -> Result<const uint8_t*> {
                                      scratch.resize(row_bytes * count);
                                      ORVANE_TRY(rows(y0, count, scratch.data()));
                                      return static_cast<const uint8_t*>(scratch.data());
                                  });
}

Result<std::vector<uint8_t>> jpeg_file_from_body(JpegSequentialBody body,
                                                 std::optional<std::span<const uint8_t>> icc_profile) {
    Result<EncodePlan> planned = plan_encoding(body.width, body.height, std::nullopt, body.quality, body.format, 3,
                                               icc_profile, false, body.large_image);
    if (!planned.ok()) return std::move(planned).error();
    return sequential_file(*planned, icc_profile, std::move(body));
}

}  // namespace orvane
