#include "io/flat/raster_export_density.h"

#include <zlib.h>

#include <cmath>
#include <cstring>

namespace orvane {

namespace {

void put_be32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 3; i >= 0; --i) out.push_back(uint8_t(v >> (8 * i)));
}

uint32_t clamp_u32(float v) {
    if (!(v > 0.f)) return 0;
    if (v >= 4294967295.f) return 4294967295u;
    return uint32_t(v);
}

}  // namespace

float export_file_dpi(float dpi) {
    const float d = dpi > 0.f ? dpi : 72.f;
    return std::min(std::max(d, 1.f), 65535.f);
}

std::vector<uint8_t> set_png_density(std::span<const uint8_t> png, float dpi) {
    const size_t n = png.size();
    if (n <= 33 || std::memcmp(png.data() + 12, "IHDR", 4) != 0) return {png.begin(), png.end()};
    const float d = export_file_dpi(dpi);
    const uint32_t ppm = clamp_u32(std::round(d / 0.0254f));
    std::vector<uint8_t> out(png.begin(), png.begin() + 33);
    std::vector<uint8_t> chunk;
    put_be32(chunk, 9);
    chunk.insert(chunk.end(), {'p', 'H', 'Y', 's'});
    put_be32(chunk, ppm);
    put_be32(chunk, ppm);
    chunk.push_back(1);
    const uint32_t crc = uint32_t(crc32(crc32(0, nullptr, 0), chunk.data() + 4, 13));
    put_be32(chunk, crc);
    out.insert(out.end(), chunk.begin(), chunk.end());
    size_t p = 33;
    while (p + 12 <= n) {
        const uint64_t len = uint64_t(png[p]) << 24 | uint64_t(png[p + 1]) << 16 | uint64_t(png[p + 2]) << 8 | png[p + 3];
        const uint64_t end = std::min<uint64_t>(n, p + 12 + len);
        if (std::memcmp(png.data() + p + 4, "pHYs", 4) != 0)
            out.insert(out.end(), png.begin() + ptrdiff_t(p), png.begin() + ptrdiff_t(end));
        if (p + 12 + len > n) break;
        p = size_t(p + 12 + len);
    }
    return out;
}

std::vector<uint8_t> set_jpeg_density(std::span<const uint8_t> jpeg, float dpi) {
    std::vector<uint8_t> out(jpeg.begin(), jpeg.end());
    if (out.size() < 5 || out[0] != 0xFF || out[1] != 0xD8) return out;
    const float r = std::round(export_file_dpi(dpi));
    const uint16_t d = uint16_t(std::min(std::max(r, 0.f), 65535.f));
    const uint8_t hi = uint8_t(d >> 8), lo = uint8_t(d);
    if (out.size() >= 19 && out[2] == 0xFF && out[3] == 0xE0 && std::memcmp(out.data() + 6, "JFIF\0", 5) == 0) {
        out[13] = 1;
        out[14] = hi;
        out[15] = lo;
        out[16] = hi;
        out[17] = lo;
        return out;
    }
    const uint8_t app0[18] = {0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0x00, 0x01, 0x01, 0x01, hi, lo, hi, lo, 0, 0};
    out.insert(out.begin() + 2, app0, app0 + 18);
    return out;
}

}  // namespace orvane
