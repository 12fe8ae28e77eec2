#include "io/flat/raster_export_flatten.h"

#include <algorithm>
#include <span>

#include "composite/compositor.h"
#include "composite/flatten_documents.h"
#include "base/parallel.h"

namespace orvane {

namespace {

float clamp_unit(float v) { return v != v ? 0.f : std::min(std::max(v, 0.f), 1.f); }

constexpr int32_t kConvertChunkRows = 16;

struct BandFlags {
    bool opaque8 = true, opaque16 = true, neutral8 = true, neutral16 = true;
};

// Converts rows [y0, y1) of a band (its own row 0 at document row `band_y`).
void convert_rows(const DenseBuffer& band, int32_t y0, int32_t y1, FlatSamples kind, float matte, FlatExport& out,
                  BandFlags& flags) {
    const size_t w = out.width;
    for (int32_t y = y0; y < y1; ++y) {
        const Rgba* src = band.pixels.data() + size_t(y) * w;
        const size_t row = size_t(band.rect.y + y);
        for (size_t x = 0; x < w; ++x) {
            const Rgba& px = src[x];
            const float p[4] = {px.r, px.g, px.b, px.a};
            const float a = p[3];
            if (!(a >= kOpaqueAlpha8)) flags.opaque8 = false;
            if (!(a >= kOpaqueAlpha16)) flags.opaque16 = false;
            if (a > 0.f) {
                const uint8_t r8 = export_sample8(p[0]);
                if (r8 != export_sample8(p[1]) || r8 != export_sample8(p[2])) flags.neutral8 = false;
                const uint16_t r16 = export_sample16(p[0]);
                if (r16 != export_sample16(p[1]) || r16 != export_sample16(p[2])) flags.neutral16 = false;
            }
            switch (kind) {
                case FlatSamples::Rgba8: {
                    uint8_t* d = &out.u8[(row * w + x) * 4];
                    for (int c = 0; c < 4; ++c) d[c] = export_sample8(p[c]);
                    break;
                }
                case FlatSamples::Rgba16: {
                    uint16_t* d = &out.u16[(row * w + x) * 4];
                    for (int c = 0; c < 4; ++c) d[c] = export_sample16(p[c]);
                    break;
                }
                case FlatSamples::MatteRgb8: {
                    uint8_t* d = &out.u8[(row * w + x) * 3];
                    const float ca = clamp_unit(a);
                    for (int c = 0; c < 3; ++c) d[c] = export_sample8(matte * (1.f - ca) + p[c] * ca);
                    break;
                }
            }
        }
    }
}

}  // namespace

uint8_t export_sample8(float v) {
    const float s = clamp_unit(v) * 255.f + 0.5f;
    return uint8_t(std::min(std::max(s, 0.f), 255.f));
}

uint16_t export_sample16(float v) {
    const float s = clamp_unit(v) * 65535.f + 0.5f;
    return uint16_t(std::min(std::max(s, 0.f), 65535.f));
}

FlatExport flatten_for_export(const Document& doc, FlatSamples kind, float matte) {
    FlatExport out;
    out.width = doc.width;
    out.height = doc.height;
    const size_t pixels = size_t(doc.width) * doc.height;
    if (kind == FlatSamples::Rgba16) out.u16.assign(pixels * 4, 0);
    else out.u8.assign(pixels * (kind == FlatSamples::MatteRgb8 ? 3 : 4), 0);
    if (pixels == 0) return out;
    for (int64_t y = 0; y < doc.height; y += kFlattenBandRows) {
        const int32_t rows = int32_t(std::min<int64_t>(kFlattenBandRows, int64_t(doc.height) - y));
        const DenseBuffer band = composite_visible_layers(doc, Rect{0, int32_t(y), int32_t(doc.width), rows});
        const int32_t chunks = (rows + kConvertChunkRows - 1) / kConvertChunkRows;
        std::vector<BandFlags> flags(static_cast<size_t>(chunks));
        parallel_row_chunks(rows, kConvertChunkRows, [&](int32_t y0, int32_t y1) {
            convert_rows(band, y0, y1, kind, matte, out, flags[size_t(y0 / kConvertChunkRows)]);
        });
        for (const BandFlags& f : flags) {
            out.opaque8 = out.opaque8 && f.opaque8;
            out.opaque16 = out.opaque16 && f.opaque16;
            out.neutral8 = out.neutral8 && f.neutral8;
            out.neutral16 = out.neutral16 && f.neutral16;
        }
    }
    return out;
}

bool grey_mode_requested(const std::map<std::string, std::string>& info) {
    auto it = info.find("mode");
    return it != info.end() && it->second == "Grayscale";
}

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

std::vector<uint8_t> flatten_onto_matte(const DenseBuffer& flat, float matte) {
    const size_t n = flat.pixels.size();
    std::vector<uint8_t> out(n * 3);
    for (size_t i = 0; i < n; ++i) {
        const Rgba& px = flat.pixels[i];
        const float p[3] = {px.r, px.g, px.b};
        const float a = clamp_unit(px.a);
        for (int c = 0; c < 3; ++c) out[i * 3 + size_t(c)] = export_sample8(matte * (1.f - a) + p[c] * a);
    }
    return out;
}

}  // namespace orvane
