#pragma once
// The ink of black text on white in a picture (a snapshot's frame or a screen shot):
// the dark pixels inside a rectangle, their bounds and count, and how far two such
// inks cover the same pixels.
#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "io/flat/image_decode.h"

namespace orvane::test {

struct Ink {
    int x0 = 0, y0 = 0, w = 0, h = 0;  // the rectangle read, clipped to the picture
    std::vector<uint8_t> on;           // 1 where a pixel of it is dark, row by row
    int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
    size_t count = 0;
};

// The pixels of [x0, x1) × [y0, y1) darker than mid grey (their channels' sum); an
// empty ink when the picture cannot be read as 8-bit.
inline Ink ink_of(const std::filesystem::path& png, int x0, int y0, int x1, int y1) {
    Ink ink;
    auto decoded = decode_image_file(png);
    if (!decoded || !layout_is_8bit(decoded->layout)) return ink;
    const uint32_t ch = layout_channels(decoded->layout);
    x1 = std::min<int>(x1, int(decoded->width));
    y1 = std::min<int>(y1, int(decoded->height));
    ink.x0 = x0, ink.y0 = y0, ink.w = std::max(x1 - x0, 0), ink.h = std::max(y1 - y0, 0);
    ink.on.assign(size_t(ink.w) * size_t(ink.h), 0);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const uint8_t* p = decoded->u8.data() + (size_t(y) * decoded->width + size_t(x)) * ch;
            if (p[0] + p[1] + p[2] >= 3 * 128) continue;
            ink.on[size_t(y - y0) * size_t(ink.w) + size_t(x - x0)] = 1;
            ink.left = std::min(ink.left, x), ink.right = std::max(ink.right, x);
            ink.top = std::min(ink.top, y), ink.bottom = std::max(ink.bottom, y);
            ++ink.count;
        }
    return ink;
}

// The pixels dark in both inks over those dark in either (read from rectangles of one
// size); 0 when neither has any.
inline double intersection_over_union(const Ink& a, const Ink& b) {
    size_t both = 0, either = 0;
    for (size_t i = 0; i < std::min(a.on.size(), b.on.size()); ++i) {
        both += a.on[i] && b.on[i];
        either += a.on[i] || b.on[i];
    }
    return either ? double(both) / double(either) : 0.0;
}

}  // namespace orvane::test
