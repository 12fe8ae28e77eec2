// The row kernels' one dispatch: the mode picks its family (blend_row_families.h), whose
// kernels, compiled per instruction set in their own files, choose the target at run time.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "pixels/blend/blend_rows_hwy.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep

#include <hwy/highway.h>

#include <cstddef>
#include <cstdint>

#include "pixels/blend/blend_row_families.h"
#include "pixels/blend/blend_rows_kernel.h"

HWY_BEFORE_NAMESPACE();
namespace orvane {
namespace HWY_NAMESPACE {

int64_t BlendRowsTarget() { return HWY_TARGET; }

}  // namespace HWY_NAMESPACE
}  // namespace orvane
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace orvane {

namespace {

const BlendRowFamilyKernels& kernels_of(BlendMode mode) {
    switch (blend_row_family(mode)) {
        case BlendRowFamily::Plain: return kPlainBlendRows;
        case BlendRowFamily::Darken: return kDarkenBlendRows;
        case BlendRowFamily::Lighten: return kLightenBlendRows;
        case BlendRowFamily::Contrast: return kContrastBlendRows;
        case BlendRowFamily::Inversion: return kInversionBlendRows;
        case BlendRowFamily::Component: return kComponentBlendRows;
    }
    return kPlainBlendRows;
}

}  // namespace

HWY_EXPORT(BlendRowsTarget);

void blend_row_over_kernel(float* dst, const float* src, const float* coverage, size_t count, BlendMode mode,
                           float factor) {
    kernels_of(mode).over(dst, dst, nullptr, src, coverage, count, mode, factor);
}

void blend_row_over_from_kernel(float* dst, const float* from, const int32_t* take, const float* src,
                                const float* coverage, size_t count, BlendMode mode, float factor) {
    kernels_of(mode).over(dst, from, take, src, coverage, count, mode, factor);
}

void blend_row_masked_kernel(float* dst, const float* src, size_t count, BlendMode mode, float factor) {
    kernels_of(mode).masked(dst, src, count, mode, factor);
}

int64_t blend_rows_vector_target() { return HWY_DYNAMIC_DISPATCH(BlendRowsTarget)(); }

int64_t blend_rows_compiled_targets() { return HWY_TARGETS; }

}  // namespace orvane
#endif
