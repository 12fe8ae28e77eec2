/*
 * Writes a pixel density into encoded PNG and JPEG bytes and leaves their compressed picture data
 * alone. Both formats pass the dpi through export_file_dpi, so they share its default and limits.
 * A PNG is rebuilt into a new buffer; a JPEG is edited in place, on a copy in set_jpeg_density.
 */
#include "io/flat/raster_export_density.h"

#include <zlib.h>

#include <cmath>
#include <cstring>

#include "base/byte_reader.h"
#include "base/byte_writer.h"

namespace orvane {

namespace {

uint32_t clamp_u32(float v) {
    // The negated test sends NaN to 0 as well, since casting NaN to an integer is undefined.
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
    // 300 dpi gives 300 ÷ 0.0254, rounded to 11811.
    const uint32_t ppm = clamp_u32(std::round(d / 0.0254f));
    // 8 signature bytes and the 25-byte IHDR chunk.
    std::vector<uint8_t> out(png.begin(), png.begin() + 33);
    std::vector<uint8_t> chunk;
    ByteWriter w(chunk);
    w.put_u32_be(9);
    w.put_text("pHYs");
    w.put_u32_be(ppm);
    w.put_u32_be(ppm);
    w.put_u8(1);
    // The CRC leaves out the length field: 4 type bytes and 9 data bytes, from offset 4.
    w.put_u32_be(uint32_t(crc32(crc32(0, nullptr, 0), chunk.data() + 4, 13)));
    out.insert(out.end(), chunk.begin(), chunk.end());
    ByteReader in(png);
    size_t p = 33;
    while (p + 12 <= n) {
        const uint64_t len = in.u32_be_at(p);
        // A chunk cut short by the end of the data is copied as far as it goes, then the walk
        // stops.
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
    set_jpeg_density_in_place(out, dpi);
    return out;
}

void set_jpeg_density_in_place(std::vector<uint8_t>& out, float dpi) {
    if (out.size() < 5 || out[0] != 0xFF || out[1] != 0xD8) return;
    const float r = std::round(export_file_dpi(dpi));
    const uint16_t d = uint16_t(std::min(std::max(r, 0.f), 65535.f));
    if (out.size() >= 19 && out[2] == 0xFF && out[3] == 0xE0 && std::memcmp(out.data() + 6, "JFIF\0", 5) == 0) {
        ByteWriter w(out);
        w.patch_u8(13, 1);
        w.patch_u16_be(14, d);
        w.patch_u16_be(16, d);
        return;
    }
    std::vector<uint8_t> app0;
    ByteWriter w(app0);
    w.put_u8(0xFF);
    w.put_u8(0xE0);
    // Counts itself but not the marker: 2 + 5 + 2 + 1 + 4 + 2.
    w.put_u16_be(16);
    w.put_text("JFIF");
    w.put_u8(0);
    w.put_u16_be(0x0101);  // version 1.1
    w.put_u8(1);           // dots per inch
    w.put_u16_be(d);
    w.put_u16_be(d);
    w.put_zeros(2);  // no thumbnail
    out.insert(out.begin() + 2, app0.begin(), app0.end());
}

}  // namespace orvane
