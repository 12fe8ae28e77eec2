#pragma once
// The 3 × 3 filters built on the Sobel gradient of each straight colour channel: Find
// Edges, Despeckle and Sharpen Edges, over a dense premultiplied RGBA buffer.
#include <cstdint>
#include <span>
#include <vector>

namespace orvane {

enum class EdgeFilter : uint8_t { FindEdges, Despeckle, SharpenEdges };

// Every pixel of the W × H buffer filtered with its eight neighbours (positions clamped
// into the buffer); alpha never changes. Find Edges computes in whole 8-bit levels when
// every value of the buffer lies on the 8-bit grid. Under a raised stop flag the rows not
// begun keep the input: the caller checks stop_raised() before using the result.
std::vector<float> edge_filter_3x3(std::span<const float> premultiplied, int32_t width, int32_t height,
                                   EdgeFilter filter);

}  // namespace orvane
