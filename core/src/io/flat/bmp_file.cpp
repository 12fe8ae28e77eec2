#include "io/flat/bmp_file.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/byte_reader.h"
#include "io/flat/bmp_rle.h"

namespace orvane {

namespace {

constexpr uint32_t kRaw = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3;
// The OS/2 2.x header uses the codes above 2 for its own compressions.
constexpr uint32_t kOs2HeaderV2 = 64;
// Larger palettes are no BMP a program writes; refused before reading them.
constexpr uint64_t kMaxPaletteEntries = 65536;

CoreError bmp_error(const std::string& what) { return CoreError::image("BMP: " + what); }

struct BmpHeader {
    uint32_t header_size = 0;
    uint64_t width = 0, height = 0;
    bool top_down = false;
    uint32_t bits = 0, compression = kRaw;
    uint64_t palette_entries = 0;        // the header's count, else 2^bits; 0 above 8 bits
    size_t entry_bytes = 4;              // OS/2 1.x palettes have no fourth byte
    size_t palette_at = 0, data_at = 0;  // file offsets
    std::array<uint32_t, 4> masks{};     // red, green, blue, alpha (bit fields only)
};

bool known_header_size(uint32_t size) {
    for (uint32_t known : {40u, 52u, 56u, kOs2HeaderV2, 108u, 124u})
        if (size == known) return true;
    return false;
}

Result<BmpHeader> read_bmp_header(std::span<const uint8_t> b) {
    if (b.size() < 26) return bmp_error("the file is too short");
    ByteReader in(b);
    BmpHeader h;
    h.header_size = in.u32_le_at(14);
    int64_t width = 0, height = 0;
    uint64_t declared_entries = 0;
    if (h.header_size == 12) {
        width = in.u16_le_at(18);
        height = in.u16_le_at(20);
        h.bits = in.u16_le_at(24);
        h.entry_bytes = 3;
    } else if (known_header_size(h.header_size)) {
        if (b.size() < 54) return bmp_error("the file is too short");
        width = in.i32_le_at(18);
        height = in.i32_le_at(22);
        h.bits = in.u16_le_at(28);
        h.compression = in.u32_le_at(30);
        declared_entries = in.u32_le_at(46);
    } else {
        return bmp_error("unsupported header size (" + std::to_string(h.header_size) + ")");
    }
    if (width <= 0 || height == 0 || height == INT32_MIN) return bmp_error("bad image size");
    h.top_down = height < 0;
    h.width = uint64_t(width);
    h.height = uint64_t(height < 0 ? -height : height);
    const uint32_t bits = h.bits;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return bmp_error("unsupported pixel depth (" + std::to_string(bits) + ")");
    const uint32_t c = h.compression;
    const bool os2_code = h.header_size == kOs2HeaderV2 && c > kRle4;
    if (os2_code || c > kBitFields || (c == kBitFields && bits < 16))
        return bmp_error("unsupported compression (" + std::to_string(c) + ")");
    if ((c == kRle8 && bits != 8) || (c == kRle4 && bits != 4))
        return bmp_error("run-length data of " + std::to_string(bits) + "-bit pixels");

    h.palette_at = 14 + size_t(h.header_size);
    if (c == kBitFields) {
        // A 40-byte header keeps its three masks after it; the later headers hold them
        // (the alpha mask from 56 bytes on).
        const bool after = h.header_size == 40;
        const size_t at = 54, count = after ? 3 : h.header_size >= 56 ? 4 : 3;
        if (b.size() < at + 4 * count) return bmp_error("the file is too short");
        for (size_t i = 0; i < count; ++i) h.masks[i] = in.u32_le_at(at + 4 * i);
        if (after) h.palette_at += 12;
    }
    if (bits <= 8) {
        h.palette_entries = declared_entries != 0 ? declared_entries : uint64_t(1) << bits;
        if (h.palette_entries > kMaxPaletteEntries)
            return bmp_error("unsupported palette size (" + std::to_string(h.palette_entries) + ")");
    }
    // The pixels start where the file header says; an offset of 0, or one that leaves no
    // room for the palette right after the header, means just after the palette.
    const size_t palette_end = h.palette_at + size_t(h.palette_entries) * h.entry_bytes;
    const size_t offset = in.u32_le_at(10);
    h.data_at = offset == 0 || (bits <= 8 && offset == 14 + size_t(h.header_size)) ? palette_end : offset;
    return h;
}

// One channel of a bit-field mask, scaled to 0 … 255 as value × 255 ÷ largest value.
struct MaskChannel {
    uint32_t mask = 0;
    int shift = 0;
    uint64_t largest = 0;  // 0: the channel is absent (reads 0)
    uint8_t of(uint32_t pixel) const {
        return largest == 0 ? 0 : uint8_t(uint64_t((pixel & mask) >> shift) * 255 / largest);
    }
};

// False for a mask whose bits are not one run within the pixel.
bool mask_channel(uint32_t mask, uint32_t bits, MaskChannel& out) {
    out = MaskChannel{};
    if (mask == 0) return true;
    if (bits < 32 && (mask >> bits) != 0) return false;
    out.mask = mask;
    out.shift = std::countr_zero(mask);
    out.largest = mask >> out.shift;
    return (out.largest & (out.largest + 1)) == 0;
}

using Palette = std::array<std::array<uint8_t, 3>, 256>;

struct PaletteRead {
    Palette colours;
    bool grey = false;  // the plain grey ramp, or black and white for two entries
};

PaletteRead read_palette(std::span<const uint8_t> b, const BmpHeader& h) {
    PaletteRead out;
    for (size_t i = 0; i < 256; ++i) out.colours[i] = {uint8_t(i), uint8_t(i), uint8_t(i)};
    const size_t room = h.palette_at < b.size() ? (b.size() - h.palette_at) / h.entry_bytes : 0;
    const uint64_t present = std::min<uint64_t>(h.palette_entries, room);
    for (size_t i = 0; i < std::min<uint64_t>(present, 256); ++i) {
        const uint8_t* e = b.data() + h.palette_at + i * h.entry_bytes;
        out.colours[i] = {e[2], e[1], e[0]};
    }
    const auto is_grey = [&](size_t i, uint8_t v) { return out.colours[i] == std::array<uint8_t, 3>{v, v, v}; };
    if (present < h.palette_entries || h.palette_entries > 256) return out;
    if (h.palette_entries == 2) {
        out.grey = is_grey(0, 0) && is_grey(1, 255);
    } else {
        out.grey = true;
        for (size_t i = 0; i < h.palette_entries; ++i) out.grey = out.grey && is_grey(i, uint8_t(i));
    }
    return out;
}

// Palette indices of one stored row of 1, 4 or 8 bits.
uint8_t index_at(const uint8_t* row, uint64_t x, uint32_t bits) {
    if (bits == 8) return row[x];
    if (bits == 4) return uint8_t(row[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0x0F;
    return uint8_t(row[x / 8] >> (7 - x % 8)) & 1;
}

void put_indexed(DecodedImage& img, uint64_t y, const PaletteRead& palette, const auto& index_of) {
    const uint32_t ch = layout_channels(img.layout);
    uint8_t* out = img.u8.data() + y * img.width * ch;
    for (uint64_t x = 0; x < img.width; ++x) {
        const std::array<uint8_t, 3>& c = palette.colours[index_of(x)];
        if (ch == 1) {
            out[x] = c[0];
        } else {
            out[x * 3] = c[0], out[x * 3 + 1] = c[1], out[x * 3 + 2] = c[2];
        }
    }
}

// Rows as stored: row r of the file is picture row r (top-down) or height − 1 − r.
uint64_t picture_row(const BmpHeader& h, uint64_t r) { return h.top_down ? r : h.height - 1 - r; }

Result<DecodedImage> decode_run_length(std::span<const uint8_t> b, const BmpHeader& h) {
    const std::span<const uint8_t> data = h.data_at < b.size() ? b.subspan(h.data_at) : std::span<const uint8_t>();
    const bool four_bit = h.compression == kRle4;
    const uint32_t w = uint32_t(h.width), ht = uint32_t(h.height);
    // The packets are walked once without storing, so that a stream which does not reach
    // the last row allocates nothing.
    if (walk_bmp_rle(data, w, ht, four_bit, {}) != BmpRleEnd::Complete)
        return bmp_error("the image data ends before the image");
    const PaletteRead palette = read_palette(b, h);
    auto img = allocate_decoded_image(w, ht, palette.grey ? PixelLayout::Grey8 : PixelLayout::Rgb8, kUnboundedData, 1);
    if (!img.ok()) return std::move(img).error();
    std::vector<uint8_t> indices(size_t(h.width) * h.height, 0);
    walk_bmp_rle(data, w, ht, four_bit, indices);
    for (uint64_t r = 0; r < h.height; ++r) {
        const uint8_t* row = indices.data() + r * h.width;
        put_indexed(*img, picture_row(h, r), palette, [&](uint64_t x) { return row[x]; });
    }
    return img;
}

Result<DecodedImage> decode_uncompressed(std::span<const uint8_t> b, const BmpHeader& h) {
    const uint64_t stride = (h.width * h.bits + 31) / 32 * 4;
    const uint64_t available = h.data_at < b.size() ? b.size() - h.data_at : 0;
    if (stride * h.height > available)
        return CoreError::image("the image data is too short for " + std::to_string(h.width) + " x " +
                                std::to_string(h.height) + " pixels");
    const uint32_t w = uint32_t(h.width), ht = uint32_t(h.height);
    const uint8_t* rows = b.data() + h.data_at;
    if (h.bits <= 8) {
        const PaletteRead palette = read_palette(b, h);
        auto img = allocate_decoded_image(w, ht, palette.grey ? PixelLayout::Grey8 : PixelLayout::Rgb8,
                                          kUnboundedData, 1);
        if (!img.ok()) return std::move(img).error();
        for (uint64_t r = 0; r < h.height; ++r) {
            const uint8_t* row = rows + r * stride;
            put_indexed(*img, picture_row(h, r), palette, [&](uint64_t x) { return index_at(row, x, h.bits); });
        }
        return img;
    }
    // Without bit fields: 16 bits are 5-5-5, 24 and 32 bits blue, green, red (and a byte
    // that is not alpha). With them, all four masks empty at 32 bits mean blue, green,
    // red and alpha.
    std::array<uint32_t, 4> masks = h.masks;
    if (h.compression == kRaw)
        masks = h.bits == 16 ? std::array<uint32_t, 4>{0x7C00, 0x3E0, 0x1F, 0} : std::array<uint32_t, 4>{0xFF0000, 0xFF00, 0xFF, 0};
    else if (h.bits == 32 && masks == std::array<uint32_t, 4>{})
        masks = {0xFF0000, 0xFF00, 0xFF, 0xFF000000};
    std::array<MaskChannel, 4> channels;
    for (size_t i = 0; i < 4; ++i)
        if (!mask_channel(masks[i], h.bits, channels[i])) return bmp_error("unsupported bit-field masks");
    if (masks[0] == 0 && masks[1] == 0 && masks[2] == 0) return bmp_error("unsupported bit-field masks");
    const bool alpha = masks[3] != 0;
    auto img = allocate_decoded_image(w, ht, alpha ? PixelLayout::Rgba8 : PixelLayout::Rgb8, kUnboundedData, 1);
    if (!img.ok()) return std::move(img).error();
    const uint32_t ch = alpha ? 4 : 3, pixel_bytes = h.bits / 8;
    for (uint64_t r = 0; r < h.height; ++r) {
        const uint8_t* row = rows + r * stride;
        uint8_t* out = img->u8.data() + picture_row(h, r) * h.width * ch;
        for (uint64_t x = 0; x < h.width; ++x) {
            const uint8_t* p = row + x * pixel_bytes;
            uint32_t v = 0;
            for (uint32_t k = 0; k < pixel_bytes; ++k) v |= uint32_t(p[k]) << (8 * k);
            for (uint32_t c = 0; c < ch; ++c) out[x * ch + c] = channels[c].of(v);
        }
    }
    return img;
}

}  // namespace

Result<DecodedImage> decode_bmp(std::span<const uint8_t> bytes) {
    auto header = read_bmp_header(bytes);
    if (!header.ok()) return std::move(header).error();
    const BmpHeader& h = header.value();
    ORVANE_TRY(check_decoded_size(h.width, h.height, 4, kUnboundedData, 1));
    if (h.compression == kRle8 || h.compression == kRle4) return decode_run_length(bytes, h);
    return decode_uncompressed(bytes, h);
}

}  // namespace orvane
