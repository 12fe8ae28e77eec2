// The vector row kernels of the Lighten family (blend_row_families.h), once per instruction set.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "pixels/blend/blend_rows_lighten_hwy.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep

#include <hwy/highway.h>

#include "pixels/blend/blend_rows_vector_inl.h"

HWY_BEFORE_NAMESPACE();
ORVANE_BLEND_FAMILY_TARGET_CODE(lighten_blend_rows, Lighten)
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
ORVANE_BLEND_FAMILY_EXPORTS(lighten_blend_rows, kLightenBlendRows)
#endif
