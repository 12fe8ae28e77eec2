#include "io/jpeg/image_decode_jpeg.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <map>

#include <jpeglib.h>
#include <jerror.h>

#include "base/byte_reader.h"

namespace orvane {

namespace {

// A frame costs at least one bit per 8 × 8 block and component in its DC scan (no Huffman
// code is shorter), so one file byte holds at most 512 pixels of three bytes.
constexpr uint64_t kJpegMaxExpansion = 2048;

struct JpegErrorState {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    char text[JMSG_LENGTH_MAX];
    // The entropy decoder needed bits past the end of the image's data: libjpeg only
    // warns and fills the rest of the picture with grey.
    bool data_ended = false;
};

void jpeg_error_exit(j_common_ptr cinfo) {
    auto* st = reinterpret_cast<JpegErrorState*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, st->text);
    std::longjmp(st->jump, 1);
}
// Data that stops at a restart marker or at another segment is damaged but goes on:
// libjpeg resynchronises there and decodes what follows, as the common viewers show it.
// Only data that stops at the end of the image (or of the file, where the source gives
// an end marker) leaves the picture's last blocks without data.
void jpeg_note_warning(j_common_ptr cinfo, int level) {
    if (level != -1 || cinfo->err->msg_code != JWRN_HIT_MARKER || !cinfo->is_decompressor) return;
    if (reinterpret_cast<j_decompress_ptr>(cinfo)->unread_marker == JPEG_EOI)
        reinterpret_cast<JpegErrorState*>(cinfo->err)->data_ended = true;
}

struct JpegHeader {
    uint32_t width = 0, height = 0;
    int components = 0;
    J_COLOR_SPACE space = JCS_UNKNOWN;
};

// The setjmp frames hold no C++ objects with destructors.
bool jpeg_read_header_step(jpeg_decompress_struct& c, JpegErrorState& err, std::span<const uint8_t> bytes,
                           JpegHeader& h) {
    if (setjmp(err.jump)) return false;
    jpeg_mem_src(&c, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&c, TRUE);
    h.width = c.image_width;
    h.height = c.image_height;
    h.components = c.num_components;
    h.space = c.jpeg_color_space;
    return true;
}

bool jpeg_read_pixels_step(jpeg_decompress_struct& c, JpegErrorState& err, bool cmyk, uint8_t* out, size_t out_ch,
                           uint8_t* row) {
    if (setjmp(err.jump)) return false;
    c.out_color_space = cmyk ? JCS_CMYK : (c.num_components == 1 ? JCS_GRAYSCALE : JCS_RGB);
    jpeg_start_decompress(&c);
    const size_t w = c.output_width;
    while (c.output_scanline < c.output_height) {
        const size_t y = c.output_scanline;
        JSAMPROW rp = row;
        jpeg_read_scanlines(&c, &rp, 1);
        uint8_t* dst = out + y * w * out_ch;
        if (!cmyk) {
            std::memcpy(dst, row, w * out_ch);
            continue;
        }
        const bool inverted = c.saw_Adobe_marker;
        for (size_t x = 0; x < w; ++x) {
            uint32_t cc = row[x * 4], m = row[x * 4 + 1], yy = row[x * 4 + 2], k = row[x * 4 + 3];
            if (!inverted) cc = 255 - cc, m = 255 - m, yy = 255 - yy, k = 255 - k;
            dst[x * 3] = uint8_t((cc * k + 127) / 255);
            dst[x * 3 + 1] = uint8_t((m * k + 127) / 255);
            dst[x * 3 + 2] = uint8_t((yy * k + 127) / 255);
        }
    }
    if (err.data_ended) return true;
    jpeg_finish_decompress(&c);
    return true;
}

}  // namespace

Result<DecodedImage> decode_jpeg_with_codec(std::span<const uint8_t> bytes) {
    jpeg_decompress_struct c{};
    JpegErrorState err{};
    c.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = jpeg_error_exit;
    err.mgr.emit_message = jpeg_note_warning;
    jpeg_create_decompress(&c);
    struct Destroy {
        jpeg_decompress_struct* c;
        ~Destroy() { jpeg_destroy_decompress(c); }
    } destroy{&c};

    JpegHeader h;
    if (!jpeg_read_header_step(c, err, bytes, h)) return CoreError::image(err.text);
    const bool cmyk = h.components == 4;
    const bool grey = h.components == 1;
    if (!cmyk && !grey && h.components != 3) return CoreError::image("unsupported JPEG component count");
    auto img = allocate_decoded_image(h.width, h.height, grey ? PixelLayout::Grey8 : PixelLayout::Rgb8,
                                      bytes.size(), kJpegMaxExpansion);
    if (!img.ok()) return std::move(img).error();
    std::vector<uint8_t> row(size_t(h.width) * 4);
    if (!jpeg_read_pixels_step(c, err, cmyk, img->u8.data(), grey ? 1 : 3, row.data()))
        return CoreError::image(err.text);
    if (err.data_ended) return CoreError::image("JPEG: the image data ends before the image");
    return std::move(img).value();
}

namespace {

// Each marker segment before the first scan, in file order, until `f(marker, payload)`
// returns false or a segment's length runs past the file.
template <class F>
void for_each_segment_before_scan(std::span<const uint8_t> b, F&& f) {
    if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8) return;
    ByteReader in(b);
    size_t p = 2;
    while (p + 4 <= b.size() && b[p] == 0xFF) {
        const uint8_t marker = b[p + 1];
        if (marker == 0xDA || marker == 0xD9) break;
        const size_t len = in.u16_be_at(p + 2);
        if (len < 2 || p + 2 + len > b.size()) break;
        if (!f(marker, b.subspan(p + 4, len - 2))) return;
        p += 2 + len;
    }
}

}  // namespace

std::optional<std::vector<uint8_t>> jpeg_icc_profile(std::span<const uint8_t> b) {
    std::map<uint8_t, std::span<const uint8_t>> chunks;
    unsigned total = 0;
    bool malformed = false;
    for_each_segment_before_scan(b, [&](uint8_t marker, std::span<const uint8_t> payload) {
        if (marker == 0xE2 && payload.size() >= 14 && std::memcmp(payload.data(), "ICC_PROFILE\0", 12) == 0) {
            const uint8_t seq = payload[12];
            const uint8_t count = payload[13];
            if (seq == 0 || count == 0 || (total != 0 && count != total) || seq > count) return !(malformed = true);
            total = count;
            if (!chunks.emplace(seq, payload.subspan(14)).second) return !(malformed = true);
        }
        return true;
    });
    if (malformed || total == 0 || chunks.size() != total) return std::nullopt;
    std::vector<uint8_t> out;
    for (auto& [seq, data] : chunks) out.insert(out.end(), data.begin(), data.end());
    return out;
}

std::optional<std::array<uint32_t, 2>> jpeg_frame_size(std::span<const uint8_t> b) {
    std::optional<std::array<uint32_t, 2>> size;
    for_each_segment_before_scan(b, [&](uint8_t marker, std::span<const uint8_t> payload) {
        // Every SOFn; C4, C8 and CC are tables and extensions.
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (!frame) return true;
        if (payload.size() >= 5) {
            const uint32_t height = uint32_t(payload[1]) << 8 | payload[2], width = uint32_t(payload[3]) << 8 | payload[4];
            if (width != 0 && height != 0) size = std::array<uint32_t, 2>{width, height};
        }
        return false;
    });
    return size;
}

}  // namespace orvane
