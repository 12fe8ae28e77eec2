#pragma once
// The walk of a k × k window (k div 2 before each pixel, k − 1 − k div 2 after, positions
// clamped to the plane so edge samples count several times) along one row of a
// plane: the sliding rank filters and window statistics hand it what a sample entering or
// leaving does and what to make of the window at each pixel. Samples (T) are handed over
// as they are: bytes, wider whole numbers or several channels side by side.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace orvane {

// For row y: enter(v) for every sample of the window of (0, y), then for x = 0 … width − 1
// at(x) followed by the column leaving (leave(v)) and the one entering (enter(v)).
template <class T, class Enter, class Leave, class At>
void walk_square_window_row(const T* plane, int32_t width, int32_t height, int32_t k, int32_t y,
                            Enter&& enter, Leave&& leave, At&& at) {
    const int32_t before = k / 2, after = k - 1 - k / 2;
    const auto clamp = [](int64_t i, int32_t n) { return size_t(std::clamp<int64_t>(i, 0, int64_t(n) - 1)); };
    std::vector<const T*> rows(static_cast<size_t>(k));
    for (int32_t j = 0; j < k; ++j) rows[size_t(j)] = plane + clamp(int64_t(y) + j - before, height) * size_t(width);
    for (int64_t i = -int64_t(before); i <= after; ++i) {
        const size_t x = clamp(i, width);
        for (const T* row : rows) enter(row[x]);
    }
    for (int32_t x = 0; x < width; ++x) {
        at(x);
        const size_t leaving = clamp(int64_t(x) - before, width), entering = clamp(int64_t(x) + after + 1, width);
        for (const T* row : rows) leave(row[leaving]);
        for (const T* row : rows) enter(row[entering]);
    }
}

}  // namespace orvane
