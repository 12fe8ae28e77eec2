/*
 * Reads a GIF by stepping through its blocks until the first image, and writes one by quantising
 * the pixels and passing the indices to giflib. On the way to the image the decoder keeps the
 * global colour table and the transparent index; GifLzwReader then supplies stored rows, which are
 * mapped to picture rows, clipped to the screen and coloured. The giflib calls follow the order of
 * the file: version, screen, transparency, image descriptor, rows, close. Their output reaches the
 * result vector through gif_write.
 */
#include "io/flat/gif_file.h"

#include <gif_lib.h>

#include <cstring>
#include <new>
#include <string>

#include "base/memory_limits.h"
#include "io/flat/gif_lzw.h"
#include "io/flat/gif_quantize.h"

namespace orvane {

namespace {

// An LZW code has at least 2 bits and stands for at most 4096 pixels.
constexpr uint64_t kGifPixelsPerByte = 4096 * 8 / 2;

// giflib carries this as its UserData, so it and the vector it points to have to live until the
// file is closed.
struct GifMem {
    std::vector<uint8_t>* out = nullptr;
    bool out_of_memory = false;  // an exception must not cross giflib's C frames
};

int gif_write(GifFileType* gif, const GifByteType* buf, int len) {
    auto* m = static_cast<GifMem*>(gif->UserData);
    try {
        m->out->insert(m->out->end(), buf, buf + len);
    } catch (const std::bad_alloc&) {
        // Returning fewer bytes than asked makes giflib report a write error; the flag lets the
        // caller tell lack of memory from that.
        m->out_of_memory = true;
        return 0;
    }
    return len;
}

CoreError gif_error(int code) {
    // The result is null for a code giflib does not know, and a string cannot be built from null.
    const char* text = GifErrorString(code);
    return CoreError::image(std::string("GIF: ") + (text ? text : "damaged file"));
}

// A file without any colour table shows index i as the grey i, as Pillow shows it.
constexpr uint32_t kDefaultTableEntries = 256;

CoreError gif_damaged(const char* what) { return CoreError::image(std::string("GIF: ") + what); }

// The caller has checked that p + 1 is inside the data. Bytes 0x40 0x01 give 64 + 256 = 320.
uint32_t le16_at(std::span<const uint8_t> b, size_t p) { return uint32_t(b[p]) | uint32_t(b[p + 1]) << 8; }

}  // namespace

Result<DecodedImage> decode_gif(std::span<const uint8_t> bytes) {
    // Header (6), logical screen (7), then the global colour table when flagged.
    if (bytes.size() < 13) return gif_damaged("the file ends inside its header");
    uint32_t cw = le16_at(bytes, 6), ch = le16_at(bytes, 8);
    const uint8_t screen_flags = bytes[10];
    // From here pos never exceeds bytes.size(), so the later subtractions cannot wrap.
    size_t pos = 13;
    std::span<const uint8_t> global;
    if (screen_flags & 0x80) {
        // Three bytes for each of 2^(k+1) colours, k being the low three flag bits: k = 7 gives
        // 768 bytes.
        const size_t n = size_t(3) << ((screen_flags & 7) + 1);
        if (bytes.size() - pos < n) return gif_damaged("the file ends inside its colour table");
        global = bytes.subspan(pos, n);
        pos += n;
    }
    // No index equals -1, so none is transparent until a graphic control names one.
    int transparent = -1;
    for (;;) {
        if (pos >= bytes.size()) return gif_damaged("the file holds no image");
        const uint8_t type = bytes[pos++];
        if (type == 0x3B) return gif_damaged("the file holds no image");
        if (type == 0x21) {
            if (pos >= bytes.size()) return gif_damaged("the file ends inside an extension");
            const uint8_t label = bytes[pos++];
            // Extensions are skipped sub-block by sub-block until one of length 0; only the first
            // can carry the graphic control fields.
            for (bool first = true;; first = false) {
                if (pos >= bytes.size()) return gif_damaged("the file ends inside an extension");
                const size_t len = bytes[pos++];
                if (len == 0) break;
                if (bytes.size() - pos < len) return gif_damaged("the file ends inside an extension");
                // Graphic control: flags, delay (2), transparent index.
                if (first && label == 0xF9 && len >= 4 && (bytes[pos] & 1)) transparent = bytes[pos + 3];
                pos += len;
            }
            continue;
        }
        if (type != 0x2C) return gif_damaged("wrong record type detected");
        if (bytes.size() - pos < 9) return gif_damaged("the file ends inside an image descriptor");
        const int64_t left = le16_at(bytes, pos), top = le16_at(bytes, pos + 2);
        const uint64_t fw = le16_at(bytes, pos + 4), fh = le16_at(bytes, pos + 6);
        const uint8_t image_flags = bytes[pos + 8];
        pos += 9;
        std::span<const uint8_t> table = global;
        if (image_flags & 0x80) {
            const size_t n = size_t(3) << ((image_flags & 7) + 1);
            if (bytes.size() - pos < n) return gif_damaged("the file ends inside its colour table");
            table = bytes.subspan(pos, n);
            pos += n;
        }
        if (pos >= bytes.size()) return gif_damaged("the file ends before its image data");
        const uint8_t code_size = bytes[pos++];
        if (code_size < 1 || code_size > kGifLargestCodeSize) return gif_damaged("damaged image data");
        const uint64_t remaining = bytes.size() - pos;
        // Runs before `line` and `order` are sized from the frame's own claims.
        ORVANE_TRY(check_decoded_size(fw, fh, 1, remaining, kGifPixelsPerByte));
        if (cw == 0 || ch == 0) cw = uint32_t(fw), ch = uint32_t(fh);
        // The screen is not backed by data of its own; it may not outgrow what the file
        // could hold as pixels.
        auto img = allocate_decoded_image(cw, ch, PixelLayout::Rgba8, bytes.size(), kGifPixelsPerByte * 4);
        if (!img.ok()) return std::move(img).error();
        const uint32_t entries = table.empty() ? kDefaultTableEntries : uint32_t(table.size() / 3);
        auto colour = [&](uint32_t idx, uint32_t c) -> uint8_t {
            return table.empty() ? uint8_t(idx) : table[size_t(idx) * 3 + c];
        };
        // 16 bits, because code sizes up to 11 allow indices up to 2047.
        std::vector<uint16_t> line(static_cast<size_t>(fw));
        std::vector<uint32_t> order(static_cast<size_t>(fh));
        // order[r] is the picture row of the r-th stored row. Interlaced rows come in four passes:
        // a height of 10 gives 0 8, then 4, then 2 6, then 1 3 5 7 9, each row once.
        if (image_flags & 0x40) {
            static constexpr uint32_t kStart[4] = {0, 4, 2, 1}, kStep[4] = {8, 8, 4, 2};
            size_t k = 0;
            for (int pass = 0; pass < 4; ++pass)
                for (uint32_t y = kStart[pass]; y < fh; y += kStep[pass]) order[k++] = y;
        } else {
            for (uint32_t y = 0; y < fh; ++y) order[y] = y;
        }
        GifLzwReader lzw(bytes.subspan(pos), code_size);
        for (uint32_t r = 0; r < fh; ++r) {
            // Rows off the screen are decoded too, as the codes can only be read in sequence.
            if (!lzw.read(line.data(), line.size()))
                return gif_damaged(lzw.damaged() ? "damaged image data" : "the image data ends before the image");
            const int64_t y = top + order[r];
            if (y >= int64_t(ch)) continue;
            for (uint32_t x = 0; x < fw; ++x) {
                const int64_t cx = left + x;
                if (cx >= int64_t(cw)) continue;
                const uint32_t idx = line[x];
                // The test against `entries` also keeps colour() inside the table.
                if (int(idx) == transparent || idx >= entries) continue;  // stays transparent
                uint8_t* p = &img->u8[(size_t(y) * cw + size_t(cx)) * 4];
                p[0] = colour(idx, 0);
                p[1] = colour(idx, 1);
                p[2] = colour(idx, 2);
                p[3] = 255;
            }
        }
        return std::move(img).value();
    }
}

Result<std::vector<uint8_t>> encode_gif(std::span<const uint8_t> rgba, uint32_t width, uint32_t height) {
    if (width == 0 || height == 0 || width > 65535 || height > 65535)
        return CoreError::image("GIF: the image size is not supported (" + std::to_string(width) + " x " +
                                std::to_string(height) + ")");
    if (rgba.size() < uint64_t(width) * height * 4) return CoreError::format("raster size mismatch");
    const QuantizedImage q = quantize_rgba_for_gif(rgba, width, height);
    // Finds the smallest power of two that holds the palette, as giflib accepts no other table
    // sizes: 5 colours give 3 bits and 8 entries, the last three left black.
    int bits = 1;
    while ((1u << bits) < q.palette.colors.size()) ++bits;
    std::vector<GifColorType> entries(size_t(1) << bits);
    for (size_t i = 0; i < q.palette.colors.size(); ++i)
        entries[i] = GifColorType{q.palette.colors[i][0], q.palette.colors[i][1], q.palette.colors[i][2]};
    ColorMapObject* map = GifMakeMapObject(1 << bits, entries.data());
    if (!map) return CoreError::image("GIF: out of memory");
    // Frees the map on every return below; giflib keeps its own copy.
    struct FreeMap {
        ColorMapObject* m;
        ~FreeMap() { GifFreeMapObject(m); }
    } free_map{map};

    std::vector<uint8_t> out;
    GifMem mem;
    mem.out = &out;
    int err = 0;
    GifFileType* gif = EGifOpen(&mem, gif_write, &err);
    if (!gif) return gif_error(err);
    // Callers pass gif->Error by value, so it is read before the close frees `gif`; `e` keeps the
    // close's own error from replacing it.
    auto fail = [&](int code) {
        int e = 0;
        EGifCloseFile(gif, &e);
        return mem.out_of_memory ? not_enough_memory_error() : gif_error(code);
    };
    // Selects GIF89a, which the graphic control extension needs. It has to precede the screen
    // descriptor, which writes the version.
    EGifSetGifVersion(gif, true);
    if (EGifPutScreenDesc(gif, int(width), int(height), bits, 0, map) == GIF_ERROR) return fail(gif->Error);
    if (q.palette.transparent_index) {
        const GifByteType gce[4] = {0x01, 0, 0, *q.palette.transparent_index};
        if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, gce) == GIF_ERROR) return fail(gif->Error);
    }
    if (EGifPutImageDesc(gif, 0, 0, int(width), int(height), false, nullptr) == GIF_ERROR) return fail(gif->Error);
    std::vector<GifPixelType> row(width);
    for (uint32_t y = 0; y < height; ++y) {
        // Copied because EGifPutLine takes a writable row.
        std::memcpy(row.data(), q.indices.data() + size_t(y) * width, width);
        if (EGifPutLine(gif, row.data(), int(width)) == GIF_ERROR) return fail(gif->Error);
    }
    // Closing writes the last bytes and can fail like any write. It also releases `gif`, so fail()
    // cannot be used here.
    if (EGifCloseFile(gif, &err) == GIF_ERROR) return mem.out_of_memory ? not_enough_memory_error() : gif_error(err);
    return out;
}

}  // namespace orvane
