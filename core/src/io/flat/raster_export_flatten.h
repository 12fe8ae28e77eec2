#pragma once
// The flattened document as an exporter needs it: composited a band of rows at a time
// (no float image of the whole canvas is held), converted to 8- or 16-bit samples, with
// the opacity and grey tests made on the float pixels along the way.
#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "pixels/dense_buffer.h"
#include "model/document.h"

namespace orvane {

// A float clamped to 0 … 1, NaN as 0.
inline float export_unit(float v) { return v != v ? 0.f : std::min(std::max(v, 0.f), 1.f); }

// A float as an 8-bit or 16-bit sample: integer part of clamp(clamp(v) × max + 0.5);
// NaN counts as 0. Inline: every exported sample goes through one of them.
inline uint8_t export_sample8(float v) {
    const float s = export_unit(v) * 255.f + 0.5f;
    return uint8_t(std::min(std::max(s, 0.f), 255.f));
}
inline uint16_t export_sample16(float v) {
    const float s = export_unit(v) * 65535.f + 0.5f;
    return uint16_t(std::min(std::max(s, 0.f), 65535.f));
}

// Alpha at or above these counts as opaque for 8-bit and 16-bit exports.
inline constexpr float kOpaqueAlpha8 = 0.99803919f;
inline constexpr float kOpaqueAlpha16 = 0.99999237f;

enum class FlatSamples : uint8_t {
    Rgba8,      // straight RGBA, 8 bits
    Rgba16,     // straight RGBA, 16 bits
    MatteRgb8,  // composited onto the matte colour, RGB 8 bits
};

struct FlatExport {
    uint32_t width = 0, height = 0;
    std::vector<uint8_t> u8;    // Rgba8 and MatteRgb8
    std::vector<uint16_t> u16;  // Rgba16
    bool opaque8 = true;        // every alpha ≥ kOpaqueAlpha8
    bool opaque16 = true;       // every alpha ≥ kOpaqueAlpha16
    bool neutral8 = true;       // every pixel with alpha > 0 has equal 8-bit R, G, B
    bool neutral16 = true;      // the same at 16 bits
};

// The visible layers over the whole canvas.
FlatExport flatten_for_export(const Document& doc, FlatSamples samples, float matte = 1.f);

// The tests of FlatExport over some of its rows.
struct FlatExportTests {
    bool opaque8 = true, opaque16 = true, neutral8 = true, neutral16 = true;
    void fold(const FlatExportTests& o) {
        opaque8 = opaque8 && o.opaque8;
        opaque16 = opaque16 && o.opaque16;
        neutral8 = neutral8 && o.neutral8;
        neutral16 = neutral16 && o.neutral16;
    }
};

// Canvas rows [y0, y0 + rows) as flatten_for_export gives them, composited a band at a
// time, into `out8` (Rgba8, MatteRgb8) or `out16` (Rgba16) at the first of those rows;
// whoever exports row by row holds no more than the rows it asks for. The tests of those
// rows go to `tests` when it is given (and cost nothing when not).
void flatten_rows_for_export(const Document& doc, int32_t y0, int32_t rows, FlatSamples samples, float matte,
                             uint8_t* out8, uint16_t* out16, FlatExportTests* tests);

// True when the information map says "Grayscale" and the neutrality test passes.
bool grey_mode_requested(const std::map<std::string, std::string>& info);

// The same tests and conversions on an already flattened image.
bool flat_pixels_neutral(const DenseBuffer& flat, bool sixteen_bit);
std::vector<uint8_t> flatten_onto_matte(const DenseBuffer& flat, float matte);

}  // namespace orvane
