#include "io/flat/gif_file.h"

#include <gif_lib.h>

#include <cstring>
#include <new>
#include <string>

#include "base/memory_limits.h"
#include "io/flat/gif_quantize.h"

namespace orvane {

namespace {

// An LZW code has at least 2 bits and stands for at most 4096 pixels.
constexpr uint64_t kGifPixelsPerByte = 4096 * 8 / 2;

struct GifMem {
    std::span<const uint8_t> in;
    size_t pos = 0;
    std::vector<uint8_t>* out = nullptr;
    bool out_of_memory = false;  // an exception must not cross giflib's C frames
};

int gif_read(GifFileType* gif, GifByteType* buf, int len) {
    auto* m = static_cast<GifMem*>(gif->UserData);
    if (len <= 0) return 0;
    const size_t n = std::min<size_t>(size_t(len), m->in.size() - m->pos);
    std::memcpy(buf, m->in.data() + m->pos, n);
    m->pos += n;
    return int(n);
}

int gif_write(GifFileType* gif, const GifByteType* buf, int len) {
    auto* m = static_cast<GifMem*>(gif->UserData);
    try {
        m->out->insert(m->out->end(), buf, buf + len);
    } catch (const std::bad_alloc&) {
        m->out_of_memory = true;
        return 0;
    }
    return len;
}

CoreError gif_error(int code) {
    const char* text = GifErrorString(code);
    return CoreError::image(std::string("GIF: ") + (text ? text : "damaged file"));
}

}  // namespace

Result<DecodedImage> decode_gif(std::span<const uint8_t> bytes) {
    GifMem mem;
    mem.in = bytes;
    int err = 0;
    GifFileType* gif = DGifOpen(&mem, gif_read, &err);
    if (!gif) return gif_error(err);
    struct Close {
        GifFileType* g;
        ~Close() {
            int e = 0;
            DGifCloseFile(g, &e);
        }
    } close{gif};

    int transparent = -1;
    for (;;) {
        GifRecordType type;
        if (DGifGetRecordType(gif, &type) == GIF_ERROR) return gif_error(gif->Error);
        if (type == TERMINATE_RECORD_TYPE) return CoreError::image("GIF: the file holds no image");
        if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* ext = nullptr;
            if (DGifGetExtension(gif, &code, &ext) == GIF_ERROR) return gif_error(gif->Error);
            if (code == GRAPHICS_EXT_FUNC_CODE && ext && ext[0] >= 4 && (ext[1] & 1)) transparent = ext[4];
            while (ext) {
                if (DGifGetExtensionNext(gif, &ext) == GIF_ERROR) return gif_error(gif->Error);
            }
            continue;
        }
        if (type != IMAGE_DESC_RECORD_TYPE) continue;
        if (DGifGetImageDesc(gif) == GIF_ERROR) return gif_error(gif->Error);
        const GifImageDesc& d = gif->Image;
        const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
        if (!map) return CoreError::image("GIF: the image has no colour table");
        const uint64_t fw = uint64_t(std::max(d.Width, 0)), fh = uint64_t(std::max(d.Height, 0));
        const uint64_t remaining = bytes.size() - mem.pos;
        ORVANE_TRY(check_decoded_size(fw, fh, 1, remaining, kGifPixelsPerByte));
        uint32_t cw = uint32_t(gif->SWidth), ch = uint32_t(gif->SHeight);
        if (cw == 0 || ch == 0) cw = uint32_t(fw), ch = uint32_t(fh);
        // The screen is not backed by data of its own; it may not outgrow what the file
        // could hold as pixels.
        auto img = allocate_decoded_image(cw, ch, PixelLayout::Rgba8, bytes.size(), kGifPixelsPerByte * 4);
        if (!img.ok()) return std::move(img).error();
        std::vector<GifPixelType> line(static_cast<size_t>(fw));
        std::vector<uint32_t> order(static_cast<size_t>(fh));
        if (d.Interlace) {
            static constexpr uint32_t kStart[4] = {0, 4, 2, 1}, kStep[4] = {8, 8, 4, 2};
            size_t k = 0;
            for (int pass = 0; pass < 4; ++pass)
                for (uint32_t y = kStart[pass]; y < fh; y += kStep[pass]) order[k++] = y;
        } else {
            for (uint32_t y = 0; y < fh; ++y) order[y] = y;
        }
        for (uint32_t r = 0; r < fh; ++r) {
            if (DGifGetLine(gif, line.data(), int(fw)) == GIF_ERROR) return gif_error(gif->Error);
            const int64_t y = int64_t(d.Top) + order[r];
            if (y < 0 || y >= int64_t(ch)) continue;
            for (uint32_t x = 0; x < fw; ++x) {
                const int64_t cx = int64_t(d.Left) + x;
                if (cx < 0 || cx >= int64_t(cw)) continue;
                const int idx = line[x];
                uint8_t* p = &img->u8[(size_t(y) * cw + size_t(cx)) * 4];
                if (idx == transparent || idx >= map->ColorCount) continue;  // stays transparent
                p[0] = map->Colors[idx].Red;
                p[1] = map->Colors[idx].Green;
                p[2] = map->Colors[idx].Blue;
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
    int bits = 1;
    while ((1u << bits) < q.palette.colors.size()) ++bits;
    std::vector<GifColorType> entries(size_t(1) << bits);
    for (size_t i = 0; i < q.palette.colors.size(); ++i)
        entries[i] = GifColorType{q.palette.colors[i][0], q.palette.colors[i][1], q.palette.colors[i][2]};
    ColorMapObject* map = GifMakeMapObject(1 << bits, entries.data());
    if (!map) return CoreError::image("GIF: out of memory");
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
    auto fail = [&](int code) {
        int e = 0;
        EGifCloseFile(gif, &e);
        return mem.out_of_memory ? not_enough_memory_error() : gif_error(code);
    };
    EGifSetGifVersion(gif, true);
    if (EGifPutScreenDesc(gif, int(width), int(height), bits, 0, map) == GIF_ERROR) return fail(gif->Error);
    if (q.palette.transparent_index) {
        const GifByteType gce[4] = {0x01, 0, 0, *q.palette.transparent_index};
        if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, gce) == GIF_ERROR) return fail(gif->Error);
    }
    if (EGifPutImageDesc(gif, 0, 0, int(width), int(height), false, nullptr) == GIF_ERROR) return fail(gif->Error);
    std::vector<GifPixelType> row(width);
    for (uint32_t y = 0; y < height; ++y) {
        std::memcpy(row.data(), q.indices.data() + size_t(y) * width, width);
        if (EGifPutLine(gif, row.data(), int(width)) == GIF_ERROR) return fail(gif->Error);
    }
    if (EGifCloseFile(gif, &err) == GIF_ERROR) return mem.out_of_memory ? not_enough_memory_error() : gif_error(err);
    return out;
}

}  // namespace orvane
