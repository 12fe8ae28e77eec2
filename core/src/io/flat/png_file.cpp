/*
 * Reads and writes PNG files held in memory. Reading goes through start_png_read, which walks the
 * chunks, lets libpng parse the header and checks the picture's size before any pixel buffer is
 * made; the pixels then come out as a whole image or as runs of rows for a sink. Writing lets
 * libpng produce only the header chunks. The rows are then filtered in bands on the pool and
 * compressed either through one zlib stream or band by band, all appended to the same output
 * vector. libpng's errors leave by longjmp, so its calls that parse or write data sit in small
 * step functions that return false.
 */
#include "io/flat/png_file.h"

#include <png.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <new>
#include <string>

#include "base/byte_reader.h"
#include "base/ordered_pipeline.h"
#include "base/parallel.h"
#include "base/memory_limits.h"
#include "io/flat/png_band_deflate.h"
#include "io/flat/png_chunk_stream.h"
#include "io/flat/png_row_filter.h"

namespace orvane {

namespace {

// libpng's own refusals of a header, below our pixel limit so ours speaks first.
constexpr uint32_t kPngMaxSide = 1u << 24;
// 96 MiB, the most libpng may allocate for one chunk it keeps in memory.
constexpr png_alloc_size_t kPngChunkMallocMax = png_alloc_size_t(96) << 20;
constexpr int kPngDeflateLevel = 6;
constexpr int kPngFastDeflateLevel = 1;

// What the callbacks share: libpng gets its address both as error pointer and as I/O pointer, so
// it must stay in place as long as the png struct. Reading uses `in` and `pos`, writing uses
// `out`.
struct PngIo {
    std::span<const uint8_t> in;
    size_t pos = 0;
    std::vector<uint8_t>* out = nullptr;
    char error[256] = {};
    bool out_of_memory = false;  // an exception must not cross libpng's C frames
};

// libpng requires an error handler that does not return. The text is kept in PngIo, cut to fit,
// and the jump lands in the step function that called setjmp last, which then returns false.
void png_error_cb(png_structp png, png_const_charp msg) {
    auto* io = static_cast<PngIo*>(png_get_error_ptr(png));
    std::snprintf(io->error, sizeof io->error, "%s", msg ? msg : "PNG error");
    png_longjmp(png, 1);
}
// Warnings are dropped and the work goes on.
void png_warning_cb(png_structp, png_const_charp) {}

void png_read_cb(png_structp png, png_bytep data, size_t length) {
    auto* io = static_cast<PngIo*>(png_get_io_ptr(png));
    // png_error does not return, so the copy below runs only when the file holds all the bytes
    // asked for.
    if (io->pos + length > io->in.size()) png_error(png, "unexpected end of PNG data");
    std::memcpy(data, io->in.data() + io->pos, length);
    io->pos += length;
}

void png_write_cb(png_structp png, png_bytep data, size_t length) {
    auto* io = static_cast<PngIo*>(png_get_io_ptr(png));
    try {
        io->out->insert(io->out->end(), data, data + length);
    } catch (const std::bad_alloc&) {
        io->out_of_memory = true;
        png_error(png, "not enough memory");
    }
}
// Output goes straight into a vector, so there is nothing to flush.
void png_flush_cb(png_structp) {}

// The total length of the IDAT chunks. Every chunk up to IEND must lie within the file:
// libpng allocates a chunk's claimed length before it reads it (after the image data, past
// its own cap), so a claim the file does not hold is refused here.
Result<uint64_t> idat_bytes(std::span<const uint8_t> b) {
    ByteReader in(b);
    uint64_t total = 0;
    // The first chunk follows the 8-byte signature.
    uint64_t p = 8;
    while (p + 8 <= b.size()) {
        const uint64_t len = in.u32_be_at(p);
        const uint8_t* type = b.data() + p + 4;
        // The loop condition keeps the subtraction from wrapping, and the 4 added bytes are the
        // CRC. In a 100-byte file a chunk at offset 33 leaves 100 - 33 - 8 = 59 bytes, so it may
        // claim at most 55.
        if (len + 4 > b.size() - p - 8) {
            std::string name;
            // The type bytes come from the file, so anything but a letter is shown as '?' in the
            // message.
            for (int i = 0; i < 4; ++i) name += std::isalpha(type[i]) ? char(type[i]) : '?';
            return CoreError::image("PNG: the chunk '" + name + "' claims " + byte_size_text(len) +
                                    "; the file holds " + byte_size_text(b.size()));
        }
        if (std::memcmp(type, "IDAT", 4) == 0) total += len;
        if (std::memcmp(type, "IEND", 4) == 0) break;
        // Length, type and CRC take 12 bytes besides the data, so even an empty chunk moves the
        // walk on.
        p += len + 12;
    }
    // A file that ends without IEND also gets here; only the chunks found are counted.
    return total;
}

// The picture as libpng will deliver it (width, height, channels, depth) beside its stored form
// (file_channels, file_depth). A 4-bit palette picture without transparency is stored with 1
// channel of depth 4 and delivered with 3 of depth 8. `icc` must point at a target before the
// header step, which writes through it.
struct PngHeader {
    uint32_t width = 0, height = 0;
    int channels = 0, depth = 0;
    int file_channels = 0, file_depth = 0;
    bool interlaced = false;
    std::optional<std::vector<uint8_t>>* icc = nullptr;
};

// The setjmp frames hold no objects with destructors.
bool png_read_header_step(png_structp png, png_infop info, PngHeader& h) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_info(png, info);
    const int color = png_get_color_type(png, info);
    const int depth = png_get_bit_depth(png, info);
    // Taken before the conversions below are applied, because the size check in start_png_read
    // needs the samples as the IDAT stream stores them.
    h.file_channels = png_get_channels(png, info);
    h.file_depth = depth;
    h.interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
    // This and the next two conversions leave only depths 8 and 16, so callers need to test for 16
    // alone. Low-bit grey is also scaled to the full range: a 1-bit sample of 1 becomes 255.
    if (color == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (color == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (depth == 16) png_set_swap(png);  // native little-endian 16-bit samples
    // Must be asked for before png_read_update_info; png_read_image then combines the passes of an
    // interlaced file into whole rows.
    png_set_interlace_handling(png);
    // Applies the conversions to `info`, so the getters after it describe the delivered rows.
    png_read_update_info(png, info);
    h.width = png_get_image_width(png, info);
    h.height = png_get_image_height(png, info);
    h.channels = png_get_channels(png, info);
    h.depth = png_get_bit_depth(png, info);
    png_charp name = nullptr;
    int method = 0;
    png_bytep profile = nullptr;
    png_uint_32 len = 0;
    // The profile's memory belongs to libpng and goes with `info`, hence the copy.
    if (png_get_iCCP(png, info, &name, &method, &profile, &len) != 0 && profile && len > 0)
        h.icc->emplace(profile, profile + len);
    return true;
}

// `rows` needs one pointer for every row of the picture, as png_read_image fills them all, over
// several passes when interlaced.
bool png_read_rows_step(png_structp png, png_infop info, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_image(png, rows);
    png_read_end(png, info);
    return true;
}

// Rows [y, y + count) of a picture that is not interlaced, one after another.
bool png_read_row_run_step(png_structp png, png_bytepp rows, uint32_t count) {
    // Set again in every step: a jump buffer is no longer valid once the function that called
    // setjmp has returned.
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_rows(png, rows, nullptr, count);
    return true;
}

// Reads what follows the image data, so that a broken end of file fails the row-by-row path as it
// does png_read_rows_step.
bool png_read_end_step(png_structp png, png_infop info) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_end(png, info);
    return true;
}

// A libpng reader of a file's bytes, its header read and its picture's size checked
// against the image data (start_png_read); destroyed with it.
struct PngReader {
    // libpng keeps this member's address, which is why the reader can be neither copied nor moved.
    // Its `in` only views the file, so the bytes must outlive the reader.
    PngIo io;
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::optional<std::vector<uint8_t>> icc;
    PngHeader h;
    PixelLayout layout = PixelLayout::Rgb8;
    PngReader() = default;
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;
    // Also right after a start_png_read that failed halfway, since libpng ignores structs that are
    // still null.
    ~PngReader() { png_destroy_read_struct(&png, &info, nullptr); }
};

Status start_png_read(std::span<const uint8_t> bytes, PngReader& r) {
    // Without the signature libpng gives its own refusal.
    Result<uint64_t> chunks = uint64_t(0);
    // If the signature does not match, `chunks` stays 0 and the header step below fails first.
    if (bytes.size() >= 8 && png_sig_cmp(bytes.data(), 0, 8) == 0) chunks = idat_bytes(bytes);
    if (!chunks) return std::move(chunks).error();
    r.io.in = bytes;
    r.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &r.io, png_error_cb, png_warning_cb);
    if (!r.png) return CoreError::image("PNG: out of memory");
    r.info = png_create_info_struct(r.png);
    if (!r.info) return CoreError::image("PNG: out of memory");
    png_set_read_fn(r.png, &r.io, png_read_cb);
    png_set_user_limits(r.png, kPngMaxSide, kPngMaxSide);
    png_set_chunk_malloc_max(r.png, kPngChunkMallocMax);
    // Errors libpng classes as benign become warnings, which png_warning_cb drops, so such a file
    // still opens.
    png_set_benign_errors(r.png, 1);
#ifdef PNG_SKIP_sRGB_CHECK_PROFILE
    // Skips libpng's comparison of an embedded profile with the sRGB profiles it knows.
    png_set_option(r.png, PNG_SKIP_sRGB_CHECK_PROFILE, PNG_OPTION_ON);
#endif
    PngHeader& h = r.h;
    h.icc = &r.icc;
    if (!png_read_header_step(r.png, r.info, h)) return CoreError::image(r.io.error);
    const bool wide = h.depth == 16;
    switch (h.channels) {
        case 1: r.layout = wide ? PixelLayout::Grey16 : PixelLayout::Grey8; break;
        case 2: r.layout = wide ? PixelLayout::GreyAlpha16 : PixelLayout::GreyAlpha8; break;
        case 3: r.layout = wide ? PixelLayout::Rgb16 : PixelLayout::Rgb8; break;
        case 4: r.layout = wide ? PixelLayout::Rgba16 : PixelLayout::Rgba8; break;
        default: return CoreError::image("PNG: unsupported channel count");
    }
    // The IDAT stream inflates to the filtered rows (a filter byte and the packed samples
    // of each row, as stored); Deflate's best ratio says how many the stream can hold.
    ORVANE_TRY(check_decoded_size(h.width, h.height, uint64_t(h.channels) * (wide ? 2 : 1), kUnboundedData, 1));
    // The bits are rounded up to whole bytes, plus the filter byte: 10 pixels of 1-bit grey give 1
    // + (10 + 7) / 8 = 3 bytes.
    const uint64_t row_bytes = 1 + (uint64_t(h.width) * uint64_t(h.file_channels) * uint64_t(h.file_depth) + 7) / 8;
    const uint64_t idat = *chunks;
    // The right side saturates at UINT64_MAX instead of wrapping. The left side cannot wrap, as
    // libpng has already held both sides of the picture to 2^24.
    if (row_bytes * h.height > (idat > UINT64_MAX / kDeflateMaxExpansion ? UINT64_MAX : idat * kDeflateMaxExpansion))
        return CoreError::image("the image data is too short for " + std::to_string(h.width) + " x " +
                                std::to_string(h.height) + " pixels");
    return {};
}

// Rows handed to a sink at a time: a few hundred kilobytes, which stay in the caches.
constexpr uint32_t kPngSinkRows = 16;

}  // namespace

Result<DecodedImage> decode_png(std::span<const uint8_t> bytes) {
    PngReader r;
    ORVANE_TRY(start_png_read(bytes, r));
    const PngHeader& h = r.h;
    const bool wide = h.depth == 16;
    auto img = allocate_decoded_image(h.width, h.height, r.layout, kUnboundedData, 1);
    if (!img.ok()) return std::move(img).error();
    std::vector<png_bytep> rows(h.height);
    // In bytes, also for 16-bit samples: 100 pixels of RGB16 give 100 * 3 * 2 = 600.
    const size_t stride = size_t(h.width) * h.channels * (wide ? 2 : 1);
    uint8_t* base = wide ? reinterpret_cast<uint8_t*>(img->u16.data()) : img->u8.data();
    // The row pointers lead into the image's own buffer, so libpng writes the pixels in place
    // without a second copy.
    for (uint32_t y = 0; y < h.height; ++y) rows[y] = base + size_t(y) * stride;
    if (!png_read_rows_step(r.png, r.info, rows.data())) return CoreError::image(r.io.error);
    img->icc_profile = std::move(r.icc);
    return std::move(img).value();
}

Result<std::optional<PngRowsImage>> decode_png_rgb8_rows(std::span<const uint8_t> bytes, JpegRowSink& sink) {
    PngReader r;
    ORVANE_TRY(start_png_read(bytes, r));
    const PngHeader& h = r.h;
    // An empty optional means "not for this path", as opposed to an error, and the sink has not
    // been called yet. Interlaced files are left out because their rows are complete only after
    // the last pass.
    if (r.layout != PixelLayout::Rgb8 || h.interlaced) return std::optional<PngRowsImage>();
    const size_t stride = size_t(h.width) * 3;
    std::vector<uint8_t> strip;
    try {
        // A picture lower than one run needs only its own rows.
        strip.resize(stride * std::min(kPngSinkRows, h.height));
    } catch (const std::bad_alloc&) {
        return not_enough_memory_error();
    }
    png_bytep rows[kPngSinkRows];
    // Called after the allocation, so running out of memory there never starts the sink. A later
    // failure can leave it with part of the rows.
    sink.start(h.width, h.height);
    for (uint32_t y = 0; y < h.height; y += kPngSinkRows) {
        // A picture of 40 rows goes out in runs of 16, 16 and 8.
        const uint32_t count = std::min(kPngSinkRows, h.height - y);
        for (uint32_t i = 0; i < count; ++i) rows[i] = strip.data() + size_t(i) * stride;
        if (!png_read_row_run_step(r.png, rows, count)) return CoreError::image(r.io.error);
        // The next run overwrites the strip, so the sink has to take what it needs during this
        // call.
        sink.rows(y, count, strip.data(), stride);
    }
    if (!png_read_end_step(r.png, r.info)) return CoreError::image(r.io.error);
    return std::optional<PngRowsImage>(PngRowsImage{h.width, h.height, std::move(r.icc)});
}

namespace {

// The signature and the chunks before the image data, written by libpng itself (it
// checks and compresses the profile) with the settings the image data is written with.
bool png_write_header_step(png_structp png, png_infop info, const PngEncodeInput& in) {
    if (setjmp(png_jmpbuf(png))) return false;
    // Indexed by the channel count, which encode_png has held to 1 … 4; entry 0 is a filler.
    static constexpr int kColorTypes[5] = {0, PNG_COLOR_TYPE_GRAY, PNG_COLOR_TYPE_GRAY_ALPHA, PNG_COLOR_TYPE_RGB,
                                           PNG_COLOR_TYPE_RGB_ALPHA};
    png_set_IHDR(png, info, in.width, in.height, in.sixteen_bit ? 16 : 8, kColorTypes[in.channels],
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, kPngDeflateLevel);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_ALL_FILTERS);
    if (in.icc_profile && !in.icc_profile->empty())
        png_set_iCCP(png, info, "ICC profile", PNG_COMPRESSION_TYPE_BASE, in.icc_profile->data(),
                     png_uint_32(in.icc_profile->size()));
    // Writes everything up to the image data, the signature included.
    png_write_info(png, info);
    return true;
}

// The write struct lives only for the header. IDAT and IEND are appended to `out` later by
// PngIdatStream or PngBandIdat, so png_write_end is not called.
Status write_png_header(const PngEncodeInput& in, std::vector<uint8_t>& out) {
    PngIo io;
    io.out = &out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &io, png_error_cb, png_warning_cb);
    if (!png) return CoreError::image("PNG: out of memory");
    png_infop info = png_create_info_struct(png);
    // Declared before `info` is checked, so that a failed info struct still frees `png`. It holds
    // pointers to the two locals.
    struct Destroy {
        png_structp* png;
        png_infop* info;
        ~Destroy() { png_destroy_write_struct(png, info); }
    } destroy{&png, &info};
    if (!info) return CoreError::image("PNG: out of memory");
    png_set_write_fn(png, &io, png_write_cb, png_flush_cb);
    png_set_benign_errors(png, 1);
    // `out` may already hold part of the header here; encode_png drops it with the error. The flag
    // tells a failed append from libpng's own complaints.
    if (!png_write_header_step(png, info, in))
        return io.out_of_memory ? not_enough_memory_error() : CoreError::image(io.error);
    return {};
}

// About this many row bytes are filtered at once: work for the pool, bounded memory.
constexpr size_t kBandBytes = size_t(1) << 18;

// What the two encoders share about a row; both get it from row_shape, so they filter alike.
struct RowShape {
    size_t row_bytes = 0;  // unfiltered
    size_t bpp = 0;        // bytes per pixel
    uint8_t filters = 0;
};

// Rows [y0, y1) filtered, each its type byte and its bytes. Sixteen-bit samples go
// big-endian first, as the file stores them.
std::vector<uint8_t> filter_band(const PngEncodeInput& in, const RowShape& shape, uint32_t y0, uint32_t y1) {
    const size_t n = shape.row_bytes;
    std::vector<uint8_t> filtered((n + 1) * (y1 - y0));
    std::vector<uint8_t> file_order;  // 16-bit rows y0 - 1 … y1 - 1 in file order
    // One row earlier than the band, because filtering its first row needs the row above. Only row
    // 0 of the picture has none.
    const uint32_t first = y0 == 0 ? 0 : y0 - 1;
    if (in.sixteen_bit) {
        file_order.resize(n * (y1 - first));
        const size_t samples = n / 2;
        for (uint32_t y = first; y < y1; ++y) {
            const uint16_t* src = in.samples16.data() + size_t(y) * samples;
            uint8_t* dst = file_order.data() + size_t(y - first) * n;
            for (size_t i = 0; i < samples; ++i) dst[2 * i] = uint8_t(src[i] >> 8), dst[2 * i + 1] = uint8_t(src[i]);
        }
    }
    const auto row = [&](uint32_t y) -> std::span<const uint8_t> {
        // `file_order` starts at row `first`, not at y0, while samples8 is indexed from the top of
        // the picture.
        if (in.sixteen_bit) return std::span<const uint8_t>(file_order.data() + size_t(y - first) * n, n);
        return in.samples8.subspan(size_t(y) * n, n);
    };
    // The PNG filters treat the row above the first as all zeros. Later bands leave this empty and
    // never read it.
    const std::vector<uint8_t> zeros(y0 == 0 ? n : 0);
    for (uint32_t y = y0; y < y1; ++y) {
        // The row above is taken unfiltered from the input, never from another band's output, so
        // bands can be filtered in any order with the same result.
        const std::span<const uint8_t> above = y == 0 ? std::span<const uint8_t>(zeros) : row(y - 1);
        png_filter_row(row(y), above, shape.bpp, shape.filters,
                       std::span<uint8_t>(filtered.data() + size_t(y - y0) * (n + 1), n + 1));
    }
    return filtered;
}

RowShape row_shape(const PngEncodeInput& in) {
    RowShape shape;
    shape.bpp = size_t(in.channels) * (in.sixteen_bit ? 2 : 1);
    shape.row_bytes = size_t(in.width) * shape.bpp;
    shape.filters = png_filters_for_size(kPngAllFilters, in.width, in.height);
    return shape;
}

uint32_t band_rows_of(const PngEncodeInput& in, const RowShape& shape) {
    // For 1000-pixel RGB8 rows, 262144 / 3001 gives 87 rows a band. A row larger than the band
    // size gives 0, which the clamp lifts to 1; the height must be at least 1, as encode_png
    // ensures.
    return uint32_t(std::clamp<size_t>(kBandBytes / (shape.row_bytes + 1), 1, in.height));
}

// Each band filtered and deflated by itself on the pool, joined in order.
Status encode_png_image_data_fast(const PngEncodeInput& in, std::vector<uint8_t>& out) {
    const RowShape shape = row_shape(in);
    const uint32_t band_rows = band_rows_of(in, shape);
    // Rounded up: 200 rows at 87 a band make (200 + 86) / 87 = 3 bands, the last of 26 rows.
    const size_t bands = (size_t(in.height) + band_rows - 1) / band_rows;
    // The same level as deflate_band gets below, since the stream header names it.
    PngBandIdat idat(out, kPngFastDeflateLevel);
    Status written;
    parallel_make_consume_in_order(
        bands, 2 * pool_thread_limit(),
        [&](size_t b) {
            const uint32_t y0 = uint32_t(b) * band_rows;
            const std::vector<uint8_t> rows = filter_band(in, shape, y0, std::min(in.height, y0 + band_rows));
            // Only the final band may end the deflate stream; a decoder would stop at an earlier
            // end.
            return deflate_band(rows, kPngFastDeflateLevel, b + 1 == bands);
        },
        [&](Result<DeflatedBand> band) {
            if (!band) {
                // The error is kept in `written` and looked at after the loop, before finish could
                // close an incomplete stream.
                written = band.error();
                return false;
            }
            // Must happen in picture order: the blocks are joined as they come, and the combined
            // Adler-32 depends on the order.
            idat.add(*band);
            return true;
        });
    ORVANE_TRY(written);
    idat.finish();
    return {};
}

// One zlib stream runs through the whole picture, so only the filtering is shared out on the pool;
// the deflating happens band by band in the consumer, in order.
Status encode_png_image_data(const PngEncodeInput& in, std::vector<uint8_t>& out) {
    const RowShape shape = row_shape(in);
    PngIdatStream idat(out);
    // `filtered` is false only when None is the sole filter allowed, which makes zlib use its
    // default strategy.
    ORVANE_TRY(idat.start({shape.row_bytes, in.height, kPngDeflateLevel, shape.filters != kPngFilterNone}));
    const uint32_t band_rows = band_rows_of(in, shape);
    const size_t bands = (size_t(in.height) + band_rows - 1) / band_rows;
    Status written;
    parallel_make_consume_in_order(
        bands, 2 * pool_thread_limit(),
        [&](size_t b) {
            const uint32_t y0 = uint32_t(b) * band_rows;
            return filter_band(in, shape, y0, std::min(in.height, y0 + band_rows));
        },
        [&](std::vector<uint8_t> rows) {
            written = idat.add(rows);
            return written.ok();
        });
    ORVANE_TRY(written);
    // Flushes what zlib still holds, then writes the last IDAT and IEND.
    return idat.finish();
}

}  // namespace

Result<std::vector<uint8_t>> encode_png(const PngEncodeInput& in, PngCompression compression) {
    // The code below relies on this: the colour type table is indexed by the channels, and the
    // band size needs a height above zero.
    if (in.channels < 1 || in.channels > 4 || in.width == 0 || in.height == 0)
        return CoreError::image("PNG: nothing to encode");
    // Counted in samples, not bytes, to match the element count of either sample buffer.
    const uint64_t count = uint64_t(in.width) * in.height * in.channels;
    if ((in.sixteen_bit ? in.samples16.size() : in.samples8.size()) < count)
        return CoreError::format("raster size mismatch");
    std::vector<uint8_t> out;
    try {
        // Has to come first, as the image data is appended right behind it in `out`.
        ORVANE_TRY(write_png_header(in, out));
        if (compression == PngCompression::Fast) {
            ORVANE_TRY(encode_png_image_data_fast(in, out));
        } else {
            ORVANE_TRY(encode_png_image_data(in, out));
        }
    } catch (const std::bad_alloc&) {
        return not_enough_memory_error();
    }
    return out;
}

}  // namespace orvane
