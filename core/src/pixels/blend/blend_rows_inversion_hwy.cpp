// The vector row kernels of the Inversion family (blend_row_families.h), once per instruction set.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "pixels/blend/blend_rows_inversion_hwy.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep

#include <hwy/highway.h>

#include "pixels/blend/blend_rows_vector_inl.h"

HWY_BEFORE_NAMESPACE();
ORVANE_BLEND_FAMILY_TARGET_CODE(inversion_blend_rows, Inversion)
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
ORVANE_BLEND_FAMILY_EXPORTS(inversion_blend_rows, kInversionBlendRows)
#endif
