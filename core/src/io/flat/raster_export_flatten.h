#pragma once
// The flattened document as an exporter needs it: composited a band of rows at a time
// (no float image of the whole canvas is held), converted to 8- or 16-bit samples, with
// the opacity and grey tests made on the float pixels along the way.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "pixels/dense_buffer.h"
#include "model/document.h"

namespace orvane {

// A float as an 8-bit or 16-bit sample: integer part of clamp(clamp(v) × max + 0.5);
// NaN counts as 0.
uint8_t export_sample8(float v);
uint16_t export_sample16(float v);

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

// True when the information map says "Grayscale" and the neutrality test passes.
bool grey_mode_requested(const std::map<std::string, std::string>& info);

// The same tests and conversions on an already flattened image.
bool flat_pixels_neutral(const DenseBuffer& flat, bool sixteen_bit);
std::vector<uint8_t> flatten_onto_matte(const DenseBuffer& flat, float matte);

}  // namespace orvane
