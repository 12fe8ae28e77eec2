#include "io/flat/png_band_deflate.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <climits>

#include "io/flat/png_chunk_stream.h"

namespace orvane {

namespace {

CoreError deflate_error() { return CoreError::image("PNG: the image data could not be compressed"); }

// The two bytes zlib starts a stream with: deflate, a 32 KiB window, the level class.
std::array<uint8_t, 2> zlib_header(int level) {
    const unsigned level_class = level < 2 ? 0 : level < 6 ? 1 : level == 6 ? 2 : 3;
    const unsigned cmf = 0x78;
    unsigned flg = level_class << 6;
    flg += 31 - ((cmf << 8) + flg) % 31;
    return {uint8_t(cmf), uint8_t(flg)};
}

}  // namespace

Result<DeflatedBand> deflate_band(std::span<const uint8_t> input, int level, bool last) {
    z_stream z{};
    // Raw deflate: the zlib wrapper is written once around all bands.
    if (deflateInit2(&z, level, Z_DEFLATED, -15, 8, Z_FILTERED) != Z_OK) return deflate_error();
    struct End {
        z_stream* z;
        // A band that ends on a sync flush leaves the stream open, which deflateEnd
        // reports; its memory is freed all the same.
        ~End() { deflateEnd(z); }
    } end{&z};
    DeflatedBand band;
    band.input_size = input.size();
    band.adler = uint32_t(adler32_z(1L, input.data(), input.size()));
    // Room for the worst case and the flush markers; the loop grows it should zlib need more.
    band.bytes.resize(deflateBound(&z, uLong(input.size())) + 16);
    z.next_in = const_cast<Bytef*>(input.data());
    size_t left = input.size();
    size_t written = 0;
    const int flush = last ? Z_FINISH : Z_SYNC_FLUSH;
    for (;;) {
        const uInt in_now = uInt(std::min<size_t>(left, UINT_MAX));
        z.avail_in = in_now;
        left -= in_now;
        if (band.bytes.size() - written < 64) band.bytes.resize(band.bytes.size() * 2 + 64);
        z.next_out = band.bytes.data() + written;
        const uInt out_room = uInt(std::min<size_t>(band.bytes.size() - written, UINT_MAX));
        z.avail_out = out_room;
        const int rc = deflate(&z, left > 0 ? Z_NO_FLUSH : flush);
        written += out_room - z.avail_out;
        left += z.avail_in;
        if (rc == Z_STREAM_END) break;
        if (rc != Z_OK && rc != Z_BUF_ERROR) return deflate_error();
        // Done once every byte is in and the flush left room to spare.
        if (left == 0 && z.avail_in == 0 && z.avail_out > 0 && !last) break;
    }
    band.bytes.resize(written);
    return band;
}

void PngBandIdat::add(const DeflatedBand& band) {
    chunk_.clear();
    if (!started_) {
        const auto header = zlib_header(level_);
        chunk_.insert(chunk_.end(), header.begin(), header.end());
        started_ = true;
    }
    chunk_.insert(chunk_.end(), band.bytes.begin(), band.bytes.end());
    adler_ = uint32_t(adler32_combine(adler_, band.adler, z_off_t(band.input_size)));
    append_png_chunk(out_, "IDAT", chunk_);
}

void PngBandIdat::finish() {
    const uint8_t trailer[4] = {uint8_t(adler_ >> 24), uint8_t(adler_ >> 16), uint8_t(adler_ >> 8), uint8_t(adler_)};
    append_png_chunk(out_, "IDAT", trailer);
    static constexpr uint8_t kNothing[1] = {0};
    append_png_chunk(out_, "IEND", std::span<const uint8_t>(kNothing, 0));
}

}  // namespace orvane
