/*
 * Converts raw TIFF samples of many depths and colour models into the layouts of DecodedImage.
 * tiff_converted_layout decides whether a format can be handled and what it becomes;
 * tiff_plane_pixel_bits and tiff_planes_read tell how the sample planes are laid out and how many
 * are needed. convert_tiff_samples then runs a read-only Converter over chunks of rows in
 * parallel. The layout must be asked for first, since the conversion does not check the format
 * again.
 */
#include "io/flat/tiff_convert.h"

#include <tiffio.h>

#include <algorithm>
#include <cmath>

#include "base/parallel.h"
#include "io/flat/tiff_samples.h"
#include "io/icc/icc_convert.h"

namespace orvane {

namespace {

enum class Kind { Grey, Rgb, Palette, Cmyk, Lab };

std::optional<Kind> kind_of(const TiffSampleFormat& f) {
    switch (f.photometric) {
        case PHOTOMETRIC_MINISBLACK:
        case PHOTOMETRIC_MINISWHITE: return Kind::Grey;
        case PHOTOMETRIC_RGB: return Kind::Rgb;
        case PHOTOMETRIC_PALETTE: return Kind::Palette;
        case PHOTOMETRIC_SEPARATED: return Kind::Cmyk;
        case PHOTOMETRIC_CIELAB:
        case PHOTOMETRIC_ICCLAB: return Kind::Lab;
        default: return std::nullopt;
    }
}

uint32_t colour_channels(Kind k) {
    switch (k) {
        case Kind::Grey:
        case Kind::Palette: return 1;
        case Kind::Cmyk: return 4;
        default: return 3;
    }
}

// Float samples are taken for grey, RGB and CMYK only. One-bit signed samples are refused, and a
// palette needs unsigned indices of at most 16 bits and all three colour maps.
bool depth_supported(const TiffSampleFormat& f, Kind k) {
    const bool is_float = f.format == SAMPLEFORMAT_IEEEFP;
    const bool is_int = f.format == SAMPLEFORMAT_UINT || f.format == SAMPLEFORMAT_INT;
    if (!is_float && !is_int) return false;
    if (is_float)
        return (k == Kind::Grey || k == Kind::Rgb || k == Kind::Cmyk) && (f.bits == 16 || f.bits == 32 || f.bits == 64);
    if (f.bits < 1 || f.bits > 32 || (f.format == SAMPLEFORMAT_INT && f.bits < 2)) return false;
    switch (k) {
        case Kind::Palette:
            return f.format == SAMPLEFORMAT_UINT && f.bits <= 16 && f.colormap[0] && f.colormap[1] && f.colormap[2];
        case Kind::Lab: return f.bits == 8 || f.bits == 16;
        default: return true;
    }
}

// The integer grid of the output: 8 bits for files of up to 8 bits per sample, else 16.
bool eight_bit_output(const TiffSampleFormat& f) { return f.format != SAMPLEFORMAT_IEEEFP && f.bits <= 8; }

// Holds references to the format and planes, so it must not outlive them. Nothing in it changes
// once the parallel loop starts.
struct Converter {
    const TiffSampleFormat& f;
    const std::vector<std::vector<uint8_t>>& planes;
    Kind kind;
    uint32_t colours;
    bool alpha;
    bool is_float;
    bool is_signed;
    uint32_t grid_max;  // 255 or 65535
    uint64_t row_bytes;
    bool wide_colormap = false;  // entries use 16 bits (else they are 8-bit values)

    // Separate planes hold one sample per pixel, so the sample number picks the plane; interleaved
    // data sits in plane 0 and index_of steps over the samples instead.
    const uint8_t* row_of(uint32_t y, uint32_t sample) const {
        return planes[f.separate ? sample : 0].data() + uint64_t(y) * row_bytes;
    }
    uint64_t index_of(uint32_t x, uint32_t sample) const {
        return f.separate ? x : uint64_t(x) * f.samples + sample;
    }
    uint32_t bits_at(uint32_t x, uint32_t y, uint32_t s) const {
        return tiff_sample_bits(row_of(y, s), index_of(x, s), f.bits);
    }
    float float_at(uint32_t x, uint32_t y, uint32_t s) const {
        return tiff_float_sample(row_of(y, s), index_of(x, s), f.bits);
    }

    // A sample on the output grid: signed values are offset by half the range, then the
    // stored range is scaled to the grid, rounded.
    uint32_t grid_at(uint32_t x, uint32_t y, uint32_t s) const {
        if (is_float) return float_to_grid(float_at(x, y, s));
        uint32_t v = bits_at(x, y, s);
        // Flipping the top bit puts signed values in unsigned order: for 8 bits, -128 becomes 0, 0
        // becomes 128 and 127 becomes 255.
        if (is_signed) v ^= uint32_t(1) << (f.bits - 1);
        const uint64_t range = (uint64_t(1) << f.bits) - 1;
        if (range == grid_max) return v;
        // Adding range before dividing by 2 × range rounds to nearest. A 12-bit 2048 on the 16-bit
        // grid is 32775.5 and a little more, and gives 32776. The 64-bit product leaves room for
        // 32-bit samples.
        return uint32_t((uint64_t(v) * grid_max * 2 + range) / (2 * range));
    }
    uint32_t float_to_grid(float v) const {
        const float c = v != v ? 0.f : std::min(std::max(v, 0.f), 1.f);
        return uint32_t(std::round(c * float(grid_max)));
    }
    uint32_t unit_to_grid(float v) const {
        return uint32_t(std::min(std::max(v * float(grid_max) + 0.5f, 0.f), float(grid_max)));
    }
    uint32_t palette_entry(uint32_t channel, uint32_t index) const {
        const uint32_t e = f.colormap[channel][index];
        // Wide entries drop to 8 bits by their high byte, 0xABCD to 0xAB. Narrow ones widen by
        // 257, so 0xAB becomes 0xABAB and 255 reaches 65535.
        if (grid_max == 255) return wide_colormap ? e >> 8 : e;
        return wide_colormap ? e : e * 257;
    }
    std::array<float, 3> lab_at(uint32_t x, uint32_t y) const {
        const uint32_t l = bits_at(x, y, 0), a = bits_at(x, y, 1), b = bits_at(x, y, 2);
        const bool icc = f.photometric == PHOTOMETRIC_ICCLAB;
        // ICCLAB stores a and b with an offset, CIELAB as two's complement. In 8 bits, neutral is
        // 128 in the first and 0 in the second, where a byte of 255 means -1. The 16-bit forms
        // below are the same with 256 steps per unit.
        if (f.bits == 8) {
            const float fa = icc ? float(a) - 128.f : float(int8_t(uint8_t(a)));
            const float fb = icc ? float(b) - 128.f : float(int8_t(uint8_t(b)));
            return icc_lab_to_srgb(float(l) * 100.f / 255.f, fa, fb);
        }
        const float fa = icc ? float(a) / 256.f - 128.f : float(int16_t(uint16_t(a))) / 256.f;
        const float fb = icc ? float(b) / 256.f - 128.f : float(int16_t(uint16_t(b))) / 256.f;
        return icc_lab_to_srgb(float(l) * 100.f / 65535.f, fa, fb);
    }

    // The output samples of pixel (x, y): colour channels then alpha.
    template <class T>
    void pixel(uint32_t x, uint32_t y, T* out) const {
        const uint32_t top = grid_max;
        uint32_t n = 0;
        switch (kind) {
            case Kind::Grey: {
                uint32_t g = grid_at(x, y, 0);
                // Inverted after scaling, so it works on the output grid at every depth; alpha is
                // not inverted.
                if (f.photometric == PHOTOMETRIC_MINISWHITE) g = top - g;
                out[n++] = T(g);
                break;
            }
            case Kind::Rgb:
                for (uint32_t c = 0; c < 3; ++c) out[n++] = T(grid_at(x, y, c));
                break;
            case Kind::Palette: {
                const uint32_t i = bits_at(x, y, 0);
                for (uint32_t c = 0; c < 3; ++c) out[n++] = T(palette_entry(c, i));
                break;
            }
            case Kind::Cmyk: {
                // As libtiff's RGBA reader converts 8-bit CMYK, at the file's depth.
                const uint64_t k = top - grid_at(x, y, 3);
                // The division truncates: on the 8-bit grid, C = 55 and K = 55 give 200 × 200 /
                // 255 = 156.
                for (uint32_t c = 0; c < 3; ++c) out[n++] = T(k * (top - grid_at(x, y, c)) / top);
                break;
            }
            case Kind::Lab: {
                const std::array<float, 3> rgb = lab_at(x, y);
                for (uint32_t c = 0; c < 3; ++c) out[n++] = T(unit_to_grid(rgb[c]));
                break;
            }
        }
        // Alpha is read from the sample after the stored colours, not after the written ones: for
        // a palette that is sample 1, though it lands in out[3].
        if (alpha) out[n] = T(grid_at(x, y, colours));
    }

    void float_pixel(uint32_t x, uint32_t y, float* out) const {
        for (uint32_t c = 0; c < 3; ++c) out[c] = float_at(x, y, c);
        if (alpha) out[3] = float_at(x, y, 3);
    }
};

}  // namespace

std::optional<PixelLayout> tiff_converted_layout(const TiffSampleFormat& f) {
    const std::optional<Kind> kind = kind_of(f);
    // Samples beyond the colours and alpha are accepted and ignored; too few are refused.
    if (!kind || !depth_supported(f, *kind) || f.samples < colour_channels(*kind) + (f.alpha ? 1 : 0))
        return std::nullopt;
    const bool alpha = f.alpha;
    const bool eight = eight_bit_output(f);
    if (*kind == Kind::Grey)
        return eight ? (alpha ? PixelLayout::GreyAlpha8 : PixelLayout::Grey8)
                     : (alpha ? PixelLayout::GreyAlpha16 : PixelLayout::Grey16);
    // Only float RGB stays float. Float grey and CMYK go through grid_at to 16 bits.
    if (*kind == Kind::Rgb && f.format == SAMPLEFORMAT_IEEEFP)
        return alpha ? PixelLayout::RgbaF32 : PixelLayout::RgbF32;
    return eight ? (alpha ? PixelLayout::Rgba8 : PixelLayout::Rgb8)
                 : (alpha ? PixelLayout::Rgba16 : PixelLayout::Rgb16);
}

uint64_t tiff_plane_pixel_bits(const TiffSampleFormat& f) {
    // Three 8-bit samples make 24 bits interleaved but 8 per separate plane. The converter derives
    // its row length from this, so the planes must be filled with the same packing.
    return uint64_t(f.bits) * (f.separate ? 1 : f.samples);
}

uint32_t tiff_planes_read(const TiffSampleFormat& f) {
    const std::optional<Kind> kind = kind_of(f);
    if (!f.separate || !kind) return 1;
    return colour_channels(*kind) + (f.alpha ? 1 : 0);
}

void convert_tiff_samples(const TiffSampleFormat& f, const std::vector<std::vector<uint8_t>>& planes,
                          DecodedImage& out) {
    // Dereferenced without a test: the format must already have been accepted by
    // tiff_converted_layout.
    const Kind kind = *kind_of(f);
    Converter cv{f,
                 planes,
                 kind,
                 colour_channels(kind),
                 f.alpha,
                 f.format == SAMPLEFORMAT_IEEEFP,
                 f.format == SAMPLEFORMAT_INT,
                 eight_bit_output(f) ? 255u : 65535u,
                 tiff_row_bytes(f.width, tiff_plane_pixel_bits(f))};
    if (kind == Kind::Palette) {
        // As libtiff decides: a map whose entries all stay below 256 holds 8-bit values.
        const size_t entries = size_t(1) << f.bits;
        // Stops at the first channel with a wide entry, since one is enough to make the whole map
        // 16-bit.
        for (uint32_t c = 0; c < 3 && !cv.wide_colormap; ++c)
            cv.wide_colormap = std::any_of(f.colormap[c], f.colormap[c] + entries, [](uint16_t e) { return e >= 256; });
    }
    const uint32_t ch = layout_channels(out.layout);
    const uint32_t w = f.width;
    // Each pixel writes only its own samples, so chunks need no locking. The output must arrive
    // with its layout set and the matching vector already sized, because nothing here grows it.
    parallel_row_chunks(int32_t(f.height), 16, [&](int32_t y0, int32_t y1) {
        for (int32_t yy = y0; yy < y1; ++yy) {
            const uint32_t y = uint32_t(yy);
            const size_t base = size_t(y) * w * ch;
            for (uint32_t x = 0; x < w; ++x) {
                const size_t at = base + size_t(x) * ch;
                if (layout_is_8bit(out.layout)) cv.pixel(x, y, &out.u8[at]);
                else if (layout_is_16bit(out.layout)) cv.pixel(x, y, &out.u16[at]);
                else cv.float_pixel(x, y, &out.f32[at]);
            }
        }
    });
}

}  // namespace orvane
