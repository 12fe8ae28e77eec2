// The vector row kernels of the Darken family (blend_row_families.h), once per instruction set.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "pixels/blend/blend_rows_darken_hwy.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep

#include <hwy/highway.h>

#include "pixels/blend/blend_rows_vector_inl.h"

HWY_BEFORE_NAMESPACE();
ORVANE_BLEND_FAMILY_TARGET_CODE(darken_blend_rows, Darken)
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
ORVANE_BLEND_FAMILY_EXPORTS(darken_blend_rows, kDarkenBlendRows)
#endif
