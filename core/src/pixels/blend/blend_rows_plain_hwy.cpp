// The vector row kernels of the Plain family (blend_row_families.h), once per instruction set.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "pixels/blend/blend_rows_plain_hwy.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep

#include <hwy/highway.h>

#include "pixels/blend/blend_rows_vector_inl.h"

HWY_BEFORE_NAMESPACE();
ORVANE_BLEND_FAMILY_TARGET_CODE(plain_blend_rows, Plain)
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
ORVANE_BLEND_FAMILY_EXPORTS(plain_blend_rows, kPlainBlendRows)
#endif
