/*
 * Turns TGA bytes into pixels and rasters into BMP or TGA bytes, with stb doing the format work
 * and these functions guarding it. A decode tests for "BM" first, then the plausibility of the TGA
 * header, then the size it claims against the data present, and only then does stb see the bytes.
 * The order matters: check_tga_header indexes the 18 header bytes and divides by the pixel size,
 * both of which looks_like_tga has to have vetted. The encoders check dimensions and raster
 * length, then collect stb's output through append_to_vector.
 */
#include "io/flat/bmp_tga_file.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/byte_reader.h"
#include "io/flat/bmp_file.h"

// stb's implementations, private to this file.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#define STBI_ONLY_TGA
#include <stb/stb_image.h>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

namespace orvane {

namespace {

// Whether the run-length packets in `data` hold `pixels` pixels of `pixel_bytes` each: a
// packet is a count byte (high bit: one pixel repeated) and its pixel or pixels.
bool rle_packets_cover(std::span<const uint8_t> data, uint64_t pixels, uint64_t pixel_bytes) {
    uint64_t pos = 0, covered = 0;
    // Two 24-bit packets with heads 0xFF and 0xC7 give 128 and 72 pixels, so 8 bytes cover a
    // picture of 200. The last packet may run past the picture, which still counts as covered.
    while (covered < pixels) {
        if (pos >= data.size()) return false;
        const uint8_t head = data[pos++];
        const uint64_t count = (head & 0x7F) + 1u;
        const uint64_t stored = head & 0x80 ? pixel_bytes : count * pixel_bytes;
        // pos never passes the end, so the subtraction cannot wrap.
        if (data.size() - pos < stored) return false;
        pos += stored;
        covered += count;
    }
    return true;
}

Status check_tga_header(std::span<const uint8_t> b) {
    ByteReader in(b);
    const uint32_t w = in.u16_le_at(12), h = in.u16_le_at(14);
    const uint32_t bpp = b[16];
    const uint8_t type = b[2];
    // Entry bits round up to whole bytes: 256 entries of 15 bits take 256 × 2 = 512 bytes.
    const uint64_t map_bytes = b[1] == 1 ? uint64_t(in.u16_le_at(5)) * ((b[7] + 7) / 8) : 0;
    const uint64_t header = 18 + uint64_t(b[0]) + map_bytes;
    const uint64_t available = header < b.size() ? b.size() - header : 0;
    const uint64_t pixel_bytes = (bpp + 7) / 8;
    // A run-length packet of 1 + pixel_bytes bytes gives at most 128 pixels.
    const uint64_t pixels_reachable = type >= 9 ? available / (1 + pixel_bytes) * 128 + 128 : available / pixel_bytes;
    ORVANE_TRY(check_decoded_size(w, h, 4, kUnboundedData, 1));
    // A cheap upper bound ahead of the packet walk: 29,999 bytes of plain 24-bit data reach 9,999
    // pixels, so a 100 x 100 picture is refused. Both sides are 16-bit values, so the product
    // fits.
    if (uint64_t(w) * h > pixels_reachable)
        return CoreError::image("the image data is too short for " + std::to_string(w) + " x " + std::to_string(h) +
                                " pixels");
    // The decoder reads zeros past the end of the data, so a run-length file cut short would
    // open with its last pixels black: its packets must reach the last pixel.
    const std::span<const uint8_t> data = header < b.size() ? b.subspan(size_t(header)) : std::span<const uint8_t>();
    if (type >= 9 && !rle_packets_cover(data, uint64_t(w) * h, pixel_bytes))
        return CoreError::image("TGA: the image data ends before the image");
    return {};
}

// stb hands over its output in pieces; `context` is the encoder's own vector, and each piece goes
// on its end.
void append_to_vector(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* p = static_cast<const uint8_t*>(data);
    out->insert(out->end(), p, p + size);
}

}  // namespace

// Success also guarantees what check_tga_header relies on: 18 readable bytes, nonzero sides and a
// depth of at least 8 bits, hence a pixel size that is not zero.
bool looks_like_tga(std::span<const uint8_t> b) {
    if (b.size() < 18) return false;
    const uint8_t map_type = b[1], type = b[2];
    if (map_type > 1) return false;
    if (map_type == 1) {
        // A colour map and an indexed image type have to come together; either without the other
        // is refused.
        if (type != 1 && type != 9) return false;
        const uint8_t entry_bits = b[7];
        if (entry_bits != 8 && entry_bits != 15 && entry_bits != 16 && entry_bits != 24 && entry_bits != 32)
            return false;
    } else if (type != 2 && type != 3 && type != 10 && type != 11) {
        return false;
    }
    ByteReader in(b);
    if (in.u16_le_at(12) < 1 || in.u16_le_at(14) < 1) return false;
    const uint8_t bpp = b[16];
    if (map_type == 1 && bpp != 8 && bpp != 16) return false;
    return bpp == 8 || bpp == 15 || bpp == 16 || bpp == 24 || bpp == 32;
}

Result<DecodedImage> decode_bmp_tga(std::span<const uint8_t> bytes) {
    if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M') return decode_bmp(bytes);
    if (!looks_like_tga(bytes)) return CoreError::image("the image format could not be determined");
    ORVANE_TRY(check_tga_header(bytes));
    // stb takes the length as an int, so this has to precede the casts below.
    if (bytes.size() > size_t(INT32_MAX)) return CoreError::image("TGA: the file is too large");
    int w = 0, h = 0, comp = 0;
    if (!stbi_info_from_memory(bytes.data(), int(bytes.size()), &w, &h, &comp))
        return CoreError::image(std::string("TGA: ") + stbi_failure_reason());
    // Keeps the index into kLayouts within 0 to 3.
    comp = std::clamp(comp, 1, 4);
    static constexpr PixelLayout kLayouts[4] = {PixelLayout::Grey8, PixelLayout::GreyAlpha8, PixelLayout::Rgb8,
                                                PixelLayout::Rgba8};
    // The file's own bytes bound the picture: a run packet gives 128 pixels for two bytes,
    // each pixel up to 4 bytes decoded.
    ORVANE_TRY(check_decoded_size(uint64_t(w), uint64_t(h), uint64_t(comp), bytes.size(), 256));
    int got = 0;
    // Asking for `comp` channels fixes the buffer at w × h × comp bytes, whatever `got` reports.
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), int(bytes.size()), &w, &h, &got, comp);
    if (!pixels) return CoreError::image(std::string("TGA: ") + stbi_failure_reason());
    DecodedImage img;
    img.width = uint32_t(w);
    img.height = uint32_t(h);
    img.layout = kLayouts[comp - 1];
    img.u8.assign(pixels, pixels + size_t(w) * size_t(h) * size_t(comp));
    stbi_image_free(pixels);
    return img;
}

Result<std::vector<uint8_t>> encode_bmp(std::span<const uint8_t> rgb, uint32_t width, uint32_t height) {
    // The width bound keeps a row of width × 3 bytes within an int.
    if (width == 0 || height == 0 || width > uint32_t(INT32_MAX) / 3 || height > uint32_t(INT32_MAX))
        return CoreError::image("BMP: the image size is not supported");
    if (rgb.size() < uint64_t(width) * height * 3) return CoreError::format("raster size mismatch");
    std::vector<uint8_t> out;
    if (!stbi_write_bmp_to_func(append_to_vector, &out, int(width), int(height), 3, rgb.data()))
        return CoreError::image("BMP: encoding failed");
    return out;
}

Result<std::vector<uint8_t>> encode_tga(std::span<const uint8_t> samples, uint32_t width, uint32_t height,
                                        uint32_t channels) {
    // TGA stores each side in 16 bits.
    if (width == 0 || height == 0 || width > 65535 || height > 65535)
        return CoreError::image("TGA: the image size is not supported (" + std::to_string(width) + " x " +
                                std::to_string(height) + ")");
    if (samples.size() < uint64_t(width) * height * channels) return CoreError::format("raster size mismatch");
    std::vector<uint8_t> out;
    if (!stbi_write_tga_to_func(append_to_vector, &out, int(width), int(height), int(channels), samples.data()))
        return CoreError::image("TGA: encoding failed");
    return out;
}

}  // namespace orvane
