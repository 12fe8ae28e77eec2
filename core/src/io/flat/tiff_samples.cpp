/*
 * Gets stored samples out of libtiff in two steps: whole planes are gathered from strips or tiles
 * into packed rows without padding between tiles, and single samples are then picked from such a
 * row by index. Both steps rely on the row size of tiff_row_bytes, so the bits per pixel must
 * agree between them.
 */
#include "io/flat/tiff_samples.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <vector>

namespace orvane {

namespace {

// The largest tile of an image smaller than it (a 2048 × 2048 tile of 32-bit RGBA).
constexpr uint64_t kMaxTileBytes = uint64_t(64) << 20;

// Decodes one tile at a time into a reused buffer and copies the part inside the image to its
// place in each row.
bool read_tiled_plane(TIFF* tif, uint32_t w, uint32_t h, uint16_t plane, uint64_t bits_per_pixel, uint8_t* dst) {
    const uint64_t row_bytes = tiff_row_bytes(w, bits_per_pixel);
    uint32_t tw = 0, th = 0;
    TIFFGetField(tif, TIFFTAG_TILEWIDTH, &tw);
    TIFFGetField(tif, TIFFTAG_TILELENGTH, &th);
    const tmsize_t tile_size = TIFFTileSize(tif);
    const uint64_t tile_row_bytes = tiff_row_bytes(tw, bits_per_pixel);
    // The copy below steps through the tile by its own row size, so the tile must hold `th` such
    // rows.
    if (tw == 0 || th == 0 || tile_size <= 0 || uint64_t(tile_size) < uint64_t(th) * tile_row_bytes) return false;
    // A tile may be larger than a small image, never larger than both the image and a
    // generous tile: a header cannot make one tile claim gigabytes.
    if (uint64_t(tile_size) > std::max(row_bytes * h, kMaxTileBytes)) return false;
    // Tile widths are multiples of 16, so every tile starts on a byte of the row.
    if (uint64_t(tw) * bits_per_pixel % 8 != 0) return false;
    std::vector<uint8_t> tile(static_cast<size_t>(tile_size));
    for (uint32_t ty = 0; ty < h; ty += th) {
        for (uint32_t tx = 0; tx < w; tx += tw) {
            if (TIFFReadEncodedTile(tif, TIFFComputeTile(tif, tx, ty, 0, plane), tile.data(), tile_size) < 0)
                return false;
            // Tiles at the right and bottom edges are stored whole but count only in part: at
            // width 100 with 64-pixel tiles, the second gives 36 pixels.
            const uint32_t cw = std::min(tw, w - tx), rows = std::min(th, h - ty);
            const uint64_t x_byte = uint64_t(tx) * bits_per_pixel / 8;
            const uint64_t copy = std::min(tiff_row_bytes(cw, bits_per_pixel), row_bytes - x_byte);
            for (uint32_t r = 0; r < rows; ++r)
                std::memcpy(dst + (uint64_t(ty) + r) * row_bytes + x_byte, tile.data() + uint64_t(r) * tile_row_bytes,
                            size_t(copy));
        }
    }
    return true;
}

// Zero and subnormals scale the mantissa by 2^-24; normal values add the implicit 1024. 0x3C00 has
// exponent 15 and mantissa 0, so 1024 × 2^-10 = 1.
float half_to_float(uint16_t h) {
    const int sign = h >> 15, exponent = (h >> 10) & 31, mantissa = h & 1023;
    float v = 0.f;
    if (exponent == 0) v = std::ldexp(float(mantissa), -24);
    else if (exponent == 31) v = mantissa ? NAN : INFINITY;
    else v = std::ldexp(float(mantissa | 1024), exponent - 25);
    return sign ? -v : v;
}

}  // namespace

bool read_tiff_plane(TIFF* tif, uint32_t w, uint32_t h, uint16_t plane, uint64_t bits_per_pixel, uint8_t* dst) {
    if (TIFFIsTiled(tif)) return read_tiled_plane(tif, w, h, plane, bits_per_pixel, dst);
    const uint64_t row_bytes = tiff_row_bytes(w, bits_per_pixel);
    uint32_t rps = h;
    TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &rps);
    // A missing tag defaults to a huge number, meaning one strip for the image; the clamp brings
    // it down to `h` and keeps the loop step above zero.
    rps = std::clamp<uint32_t>(rps, 1, h);
    const tmsize_t strip_size = TIFFStripSize(tif);
    if (strip_size <= 0) return false;
    std::vector<uint8_t> strip(static_cast<size_t>(strip_size));
    for (uint32_t y = 0; y < h; y += rps) {
        const uint32_t rows = std::min(rps, h - y);
        const tmsize_t got = TIFFReadEncodedStrip(tif, TIFFComputeStrip(tif, y, plane), strip.data(), strip_size);
        // The last strip may be shorter, so only the rows it owes are demanded: 100 rows in strips
        // of 64 leave 36.
        if (got < 0 || uint64_t(got) < uint64_t(rows) * row_bytes) return false;
        std::memcpy(dst + uint64_t(y) * row_bytes, strip.data(), size_t(rows * row_bytes));
    }
    return true;
}

uint32_t tiff_sample_bits(const uint8_t* row, uint64_t index, uint16_t bits) {
    switch (bits) {
        case 8: return row[index];
        case 16: {
            uint16_t v;
            std::memcpy(&v, row + index * 2, 2);
            return v;
        }
        case 24: {
            const uint8_t* p = row + index * 3;
            if constexpr (std::endian::native == std::endian::little) return p[0] | p[1] << 8 | uint32_t(p[2]) << 16;
            else return uint32_t(p[0]) << 16 | p[1] << 8 | p[2];
        }
        case 32: {
            uint32_t v;
            std::memcpy(&v, row + index * 4, 4);
            return v;
        }
        default: break;
    }
    // For 12 bits, index 1 starts at bit 12: the bytes AB CD EF give DEF.
    uint64_t bit = index * bits;
    uint32_t v = 0;
    for (uint16_t i = 0; i < bits; ++i, ++bit) v = v << 1 | ((row[bit >> 3] >> (7 - (bit & 7))) & 1u);
    return v;
}

float tiff_float_sample(const uint8_t* row, uint64_t index, uint16_t bits) {
    if (bits == 16) return half_to_float(uint16_t(tiff_sample_bits(row, index, 16)));
    if (bits == 64) {
        double d;
        std::memcpy(&d, row + index * 8, 8);
        if (d != d) return NAN;
        // Doubles beyond float range, infinities included, end at ±FLT_MAX, as the narrowing would
        // otherwise be out of range.
        return float(std::clamp(d, -double(FLT_MAX), double(FLT_MAX)));
    }
    // Every depth other than 16 and 64 is read as 32 bits.
    float f;
    std::memcpy(&f, row + index * 4, 4);
    return f;
}

}  // namespace orvane
