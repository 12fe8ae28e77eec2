#pragma once
// The blend modes grouped into families whose vector row kernels are compiled each in its own
// file (blend_rows_<family>_hwy.cpp), so that a build compiles the families side by side; the
// row kernels (blend_rows_hwy.cpp) pick a family by the mode and call its kernels.
#include <cstddef>
#include <cstdint>

#include "pixels/blend/blend_mode.h"

namespace orvane {

enum class BlendRowFamily : uint8_t { Plain, Darken, Lighten, Contrast, Inversion, Component };

// Normal, Pass Through, Dissolve and codes beyond the 28 are plain; the rest go by the groups
// of the mode list.
constexpr BlendRowFamily blend_row_family(BlendMode mode) {
    const auto code = uint32_t(mode);
    if (code < uint32_t(BlendMode::Darken) || code >= uint32_t(kBlendModeCount)) return BlendRowFamily::Plain;
    if (code < uint32_t(BlendMode::Lighten)) return BlendRowFamily::Darken;
    if (code < uint32_t(BlendMode::Overlay)) return BlendRowFamily::Lighten;
    if (code < uint32_t(BlendMode::Difference)) return BlendRowFamily::Contrast;
    if (code < uint32_t(BlendMode::Hue)) return BlendRowFamily::Inversion;
    return BlendRowFamily::Component;
}

// One family's kernels, with the signatures of blend_row_over_kernel and
// blend_row_masked_kernel; each takes only modes of its own family.
struct BlendRowFamilyKernels {
    void (*over)(float* dst, const float* from, const int32_t* take, const float* src, const float* coverage,
                 size_t count, BlendMode mode, float factor);
    void (*masked)(float* dst, const float* src, size_t count, BlendMode mode, float factor);
};

extern const BlendRowFamilyKernels kPlainBlendRows;
extern const BlendRowFamilyKernels kDarkenBlendRows;
extern const BlendRowFamilyKernels kLightenBlendRows;
extern const BlendRowFamilyKernels kContrastBlendRows;
extern const BlendRowFamilyKernels kInversionBlendRows;
extern const BlendRowFamilyKernels kComponentBlendRows;

}  // namespace orvane
