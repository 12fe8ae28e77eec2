#include "io/flat/png_chunk_stream.h"

#include <algorithm>
#include <climits>

#include "base/byte_writer.h"

namespace orvane {

namespace {

// libpng's compression buffer: every IDAT but the last holds exactly this much.
constexpr size_t kIdatBytes = 8192;

CoreError deflate_error() { return CoreError::image("PNG: the image data could not be compressed"); }

// libpng's estimate of the filtered data's size (only sizes it can count exactly below
// 32768 rows and row bytes; larger images take the full window anyway).
uint64_t libpng_image_size(const PngIdatLayout& layout) {
    if (layout.row_bytes < 32768 && layout.height < 32768) return (layout.row_bytes + 1) * layout.height;
    return 0xFFFFFFFFu;
}

// The smallest window that still spans the whole image data with zlib's lookahead.
int window_bits_for(uint64_t image_size) {
    int bits = 15;
    if (image_size <= 16384) {
        uint64_t half_window = uint64_t(1) << (bits - 1);
        while (image_size + 262 <= half_window) {
            half_window >>= 1;
            --bits;
        }
    }
    return bits;
}

// Lowers the window size the stream header names to the least that covers the data
// (the header check bits recomputed), as libpng does on the first IDAT.
void narrow_stream_header(uint8_t* data, uint64_t image_size) {
    if (image_size > 16384) return;
    unsigned cmf = data[0];
    if ((cmf & 0x0F) != 8 || (cmf & 0xF0) > 0x70) return;
    unsigned info = cmf >> 4;
    unsigned half_window = 1u << (info + 7);
    if (image_size > half_window) return;
    do {
        half_window >>= 1;
        --info;
    } while (info > 0 && image_size <= half_window);
    cmf = (info << 4) | 8;
    data[0] = uint8_t(cmf);
    unsigned flg = data[1] & 0xE0;
    flg += 0x1F - ((cmf << 8) + flg) % 0x1F;
    data[1] = uint8_t(flg);
}

}  // namespace

void append_png_chunk(std::vector<uint8_t>& out, const char (&type)[5], std::span<const uint8_t> data) {
    ByteWriter w(out);
    w.put_u32_be(uint32_t(data.size()));
    const size_t type_at = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    const uLong crc = crc32_z(0L, out.data() + type_at, out.size() - type_at);
    w.put_u32_be(uint32_t(crc));
}

PngIdatStream::~PngIdatStream() {
    if (started_) deflateEnd(&z_);
}

Status PngIdatStream::start(const PngIdatLayout& layout) {
    image_size_ = libpng_image_size(layout);
    const int strategy = layout.filtered ? Z_FILTERED : Z_DEFAULT_STRATEGY;
    if (deflateInit2(&z_, layout.level, Z_DEFLATED, window_bits_for(image_size_), 8, strategy) != Z_OK)
        return deflate_error();
    started_ = true;
    buffer_.resize(kIdatBytes);
    z_.next_out = buffer_.data();
    z_.avail_out = uInt(buffer_.size());
    return {};
}

void PngIdatStream::emit_idat(size_t size) {
    if (!wrote_idat_) narrow_stream_header(buffer_.data(), image_size_);
    wrote_idat_ = true;
    if (size > 0) append_png_chunk(out_, "IDAT", std::span<const uint8_t>(buffer_.data(), size));
    z_.next_out = buffer_.data();
    z_.avail_out = uInt(buffer_.size());
}

Status PngIdatStream::deflate_input(std::span<const uint8_t> input, int flush) {
    size_t left = input.size();
    z_.next_in = const_cast<Bytef*>(input.data());
    for (;;) {
        const uInt chunk = uInt(std::min<size_t>(left, UINT_MAX));
        z_.avail_in = chunk;
        left -= chunk;
        const int rc = deflate(&z_, left > 0 ? Z_NO_FLUSH : flush);
        left += z_.avail_in;
        z_.avail_in = 0;
        if (z_.avail_out == 0) {
            emit_idat(buffer_.size());
            if (rc == Z_OK && flush != Z_NO_FLUSH) continue;
        }
        if (rc == Z_OK) {
            if (left == 0) return flush == Z_FINISH ? deflate_error() : Status{};
        } else if (rc == Z_STREAM_END && flush == Z_FINISH) {
            const size_t size = buffer_.size() - z_.avail_out;
            emit_idat(size);
            return {};
        } else {
            return deflate_error();
        }
    }
}

Status PngIdatStream::add(std::span<const uint8_t> filtered_rows) {
    if (filtered_rows.empty()) return {};
    return deflate_input(filtered_rows, Z_NO_FLUSH);
}

Status PngIdatStream::finish() {
    ORVANE_TRY(deflate_input({}, Z_FINISH));
    static constexpr uint8_t kNothing[1] = {0};
    append_png_chunk(out_, "IEND", std::span<const uint8_t>(kNothing, 0));
    return {};
}

}  // namespace orvane
