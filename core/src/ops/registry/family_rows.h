#pragma once
// The operation families of the registry, each written as a table of rows in its own
// file. The registry's order is not theirs: registry_order.cpp places every row.
#include <vector>

#include "ops/registry/op_rows.h"

namespace orvane {

// Adjustments and automatic corrections ("image.adjust.", "image.auto_").
const std::vector<OpRow>& adjustment_rows();
// Blurs and the blur gallery ("filter.blur.", "filter.blur_gallery.").
const std::vector<OpRow>& blur_rows();
// "filter.sharpen.".
const std::vector<OpRow>& sharpen_rows();
// "filter.noise." and "filter.video.ntsc_colors".
const std::vector<OpRow>& noise_rows();
// "filter.pixelate.".
const std::vector<OpRow>& pixelate_rows();
// "filter.distort." (the registry's own; the gallery's distortions are gallery rows).
const std::vector<OpRow>& distort_rows();
// "filter.render.".
const std::vector<OpRow>& render_rows();
// "filter.stylize." (the registry's own).
const std::vector<OpRow>& stylize_rows();
// "filter.other.", the camera-raw, lens-correction and wide-angle filters and
// "filter.gallery".
const std::vector<OpRow>& other_filter_rows();

}  // namespace orvane
