/*
 * Turns a document into interleaved 8-bit or 16-bit samples for export, as RGBA or as RGB laid
 * over a matte, and can test on the way whether the result is opaque or neutral.
 * flatten_for_export sizes the buffers and has flatten_rows_for_export fill them. That one
 * composites band by band and converts each band's rows on the pool, or reads the tiles directly
 * when a lone layer allows it. The remaining functions work on pixels already flattened or on the
 * document's info.
 */
#include "io/flat/raster_export_flatten.h"

#include <algorithm>
#include <array>
#include <span>

#include "composite/compositor.h"
#include "composite/lone_layer_rows.h"
#include "io/flat/matte_rows.h"
#include "composite/flatten_documents.h"
#include "base/parallel.h"

namespace orvane {

namespace {

// Also the divisor that turns a chunk's first row into its slot in the flags, so the chunks handed
// out must start at multiples of it.
constexpr int32_t kConvertChunkRows = 16;

// Converts rows [y0, y1) of a band into the band's samples (`out8` or `out16` at its row 0).
void convert_rows(const DenseBuffer& band, int32_t y0, int32_t y1, FlatSamples kind, float matte, uint8_t* out8,
                  uint16_t* out16, FlatExportTests& flags) {
    const size_t w = size_t(band.rect.width);
    for (int32_t y = y0; y < y1; ++y) {
        const Rgba* src = band.pixels.data() + size_t(y) * w;
        const size_t row = size_t(y);
        for (size_t x = 0; x < w; ++x) {
            const Rgba& px = src[x];
            const float p[4] = {px.r, px.g, px.b, px.a};
            const float a = p[3];
            // Negated so that a NaN alpha counts as not opaque.
            if (!(a >= kOpaqueAlpha8)) flags.opaque8 = false;
            if (!(a >= kOpaqueAlpha16)) flags.opaque16 = false;
            // Fully transparent pixels have no visible colour, so they do not spoil neutrality.
            if (a > 0.f) {
                // Compared after conversion, so channels that differ only below one output step
                // still count as neutral; the 8-bit and 16-bit answers can therefore differ.
                const uint8_t r8 = export_sample8(p[0]);
                if (r8 != export_sample8(p[1]) || r8 != export_sample8(p[2])) flags.neutral8 = false;
                const uint16_t r16 = export_sample16(p[0]);
                if (r16 != export_sample16(p[1]) || r16 != export_sample16(p[2])) flags.neutral16 = false;
            }
            switch (kind) {
                case FlatSamples::Rgba8: {
                    uint8_t* d = &out8[(row * w + x) * 4];
                    for (int c = 0; c < 4; ++c) d[c] = export_sample8(p[c]);
                    break;
                }
                case FlatSamples::Rgba16: {
                    uint16_t* d = &out16[(row * w + x) * 4];
                    for (int c = 0; c < 4; ++c) d[c] = export_sample16(p[c]);
                    break;
                }
                case FlatSamples::MatteRgb8: {
                    uint8_t* d = &out8[(row * w + x) * 3];
                    // Colour is not premultiplied here: with matte 1, ca 0.5 and a channel of 0.2
                    // the sample is made from 0.5 + 0.1 = 0.6.
                    const float ca = export_unit(a);
                    for (int c = 0; c < 3; ++c) d[c] = export_sample8(matte * (1.f - ca) + p[c] * ca);
                    break;
                }
            }
        }
    }
}

}  // namespace

// `out8` and `out16` point at the samples of row y0, not of the document's first row, so a caller
// can export a slice at a time. The one that `kind` uses must be given. Asking for `tests` sends
// every pixel through convert_rows, the only path that gathers them.
void flatten_rows_for_export(const Document& doc, int32_t y0, int32_t rows, FlatSamples kind, float matte,
                             uint8_t* out8, uint16_t* out16, FlatExportTests* tests) {
    const size_t per_pixel = kind == FlatSamples::MatteRgb8 ? 3 : 4;
    const size_t row_samples = size_t(doc.width) * per_pixel;
    if (!tests && kind == FlatSamples::MatteRgb8 && rows > 0)
        if (const TileMap* tiles = lone_placed_layer_tiles(doc)) {
            // One plain layer: each tile's row is matted straight from the tile, not a band.
            parallel_row_chunks(rows, kConvertChunkRows, [&](int32_t r0, int32_t r1) {
                std::array<Rgba, kTileSize> placed;
                for (int32_t r = r0; r < r1; ++r)
                    for (int32_t x = 0; x < int32_t(doc.width); x += kTileSize) {
                        // x advances in whole tiles from 0, so a run never crosses a tile column;
                        // `n` is shorter only at the right edge.
                        const int32_t y = y0 + r;
                        const int32_t n = std::min<int32_t>(kTileSize, int32_t(doc.width) - x);
                        uint8_t* out = out8 + size_t(r) * row_samples + size_t(x) * 3;
                        if (const float* tile = tiles->tile(tile_of(x), tile_of(y))) {
                            // Four floats per pixel, hence the 4 in the offset to this row within
                            // the tile.
                            matte_placed_rgb8_pixels(tile + size_t(in_tile(y)) * kTileSize * 4, size_t(n), matte, out);
                            continue;
                        }
                        // With no tile stored here, the run is first built in `placed`, which
                        // belongs to this chunk alone.
                        lone_layer_row(*tiles, x, y, n, placed.data());
                        matte_rgb8_pixels(&placed.data()->r, size_t(n), matte, out);
                    }
            });
            return;
        }
    // Only one band of composited pixels is held at a time, whatever the picture's height.
    for (int32_t done = 0; done < rows; done += kFlattenBandRows) {
        const int32_t n = std::min(kFlattenBandRows, rows - done);
        const DenseBuffer band = composite_visible_layers(doc, Rect{0, y0 + done, int32_t(doc.width), n});
        // Rows within a band count from 0, so the output is moved on by the rows already done.
        uint8_t* band8 = out8 ? out8 + size_t(done) * row_samples : nullptr;
        uint16_t* band16 = out16 ? out16 + size_t(done) * row_samples : nullptr;
        if (!tests && kind == FlatSamples::MatteRgb8) {
            parallel_row_chunks(n, kConvertChunkRows, [&](int32_t r0, int32_t r1) {
                for (int32_t y = r0; y < r1; ++y)
                    matte_rgb8_pixels(&band.row(y).data()->r, size_t(band.rect.width), matte,
                                      band8 + size_t(y) * row_samples);
            });
            continue;
        }
        // Rounded up so that a short last chunk has a slot: 40 rows make 3 chunks.
        const int32_t chunks = (n + kConvertChunkRows - 1) / kConvertChunkRows;
        // One slot per chunk, so threads never write the same flags; they are folded together
        // after the band's chunks are done.
        std::vector<FlatExportTests> flags(static_cast<size_t>(chunks));
        parallel_row_chunks(n, kConvertChunkRows, [&](int32_t r0, int32_t r1) {
            convert_rows(band, r0, r1, kind, matte, band8, band16, flags[size_t(r0 / kConvertChunkRows)]);
        });
        if (tests)
            for (const FlatExportTests& f : flags) tests->fold(f);
    }
}

FlatExport flatten_for_export(const Document& doc, FlatSamples kind, float matte) {
    FlatExport out;
    out.width = doc.width;
    out.height = doc.height;
    const size_t pixels = size_t(doc.width) * doc.height;
    // Only the vector that `kind` needs is filled; the other stays empty and is passed on as null.
    if (kind == FlatSamples::Rgba16) out.u16.assign(pixels * 4, 0);
    else out.u8.assign(pixels * (kind == FlatSamples::MatteRgb8 ? 3 : 4), 0);
    if (pixels == 0) return out;
    FlatExportTests tests;
    flatten_rows_for_export(doc, 0, int32_t(doc.height), kind, matte, out.u8.empty() ? nullptr : out.u8.data(),
                            out.u16.empty() ? nullptr : out.u16.data(), &tests);
    out.opaque8 = tests.opaque8;
    out.opaque16 = tests.opaque16;
    out.neutral8 = tests.neutral8;
    out.neutral16 = tests.neutral16;
    return out;
}

bool grey_mode_requested(const std::map<std::string, std::string>& info) {
    auto it = info.find("mode");
    return it != info.end() && it->second == "Grayscale";
}

// Judged at the depth to be written. A picture with no visible pixel counts as neutral.
bool flat_pixels_neutral(const DenseBuffer& flat, bool sixteen_bit) {
    for (const Rgba& p : flat.pixels) {
        if (!(p.a > 0.f)) continue;
        if (sixteen_bit) {
            const uint16_t r = export_sample16(p.r);
            if (r != export_sample16(p.g) || r != export_sample16(p.b)) return false;
        } else {
            const uint8_t r = export_sample8(p.r);
            if (r != export_sample8(p.g) || r != export_sample8(p.b)) return false;
        }
    }
    return true;
}

// The rows of `flat` are matted as one long run, giving three bytes per pixel with no padding.
std::vector<uint8_t> flatten_onto_matte(const DenseBuffer& flat, float matte) {
    std::vector<uint8_t> out(flat.pixels.size() * 3);
    matte_rgb8_pixels(flat.pixels.empty() ? nullptr : &flat.pixels.data()->r, flat.pixels.size(), matte, out.data());
    return out;
}

}  // namespace orvane
