/*
 * Reads and writes TIFF wholly in memory: libtiff's I/O callbacks work on a TiffMem, which wraps
 * either the input span or a growing output vector and keeps the first error text for the caller.
 * Decoding opens a handle, reads the tags and takes one of three routes, a straight copy of the
 * samples, the sample converter or libtiff's RGBA reader, then straightens associated alpha.
 * Encoding sets the tags, writes row by row, closes the handle and only then patches the
 * resolution in the finished bytes. The TiffMem must outlive the handle, because closing still
 * calls back into it.
 */
#include "io/flat/tiff_file.h"

#include <tiffio.h>

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "base/byte_reader.h"
#include "base/byte_writer.h"
#include "base/memory_limits.h"
#include "base/numeric.h"
#include "io/flat/tiff_convert.h"
#include "io/flat/tiff_samples.h"

namespace orvane {

namespace {

// The state behind one libtiff handle. A null `out` means reading from `in`; otherwise `out` is
// both written and read back, and `in` is ignored. `pos` is shared by reads, writes and seeks and
// may lie past the end.
struct TiffMem {
    std::span<const uint8_t> in;
    std::vector<uint8_t>* out = nullptr;
    uint64_t pos = 0;
    // A failed allocation in a callback is noted here: an exception must not cross
    // libtiff's C frames.
    bool out_of_memory = false;
    // Only the first message is kept, since later ones tend to be consequences of it. Empty means
    // that libtiff has reported no error.
    std::string error;
};

// Copies what is left from `pos` on, so a read across the end is short and one at or past the end
// gives 0. With 10 bytes held and `pos` at 8, a request for 4 returns 2.
tmsize_t mem_read(thandle_t h, void* buf, tmsize_t size) {
    auto* m = static_cast<TiffMem*>(h);
    if (!m->out) {
        if (size < 0 || m->pos >= m->in.size()) return 0;
        const uint64_t n = std::min<uint64_t>(uint64_t(size), m->in.size() - m->pos);
        std::memcpy(buf, m->in.data() + m->pos, size_t(n));
        m->pos += n;
        return tmsize_t(n);
    }
    // libtiff also reads while it writes, so the output buffer is readable under the same rules.
    if (size < 0 || m->pos >= m->out->size()) return 0;
    const uint64_t n = std::min<uint64_t>(uint64_t(size), m->out->size() - m->pos);
    std::memcpy(buf, m->out->data() + m->pos, size_t(n));
    m->pos += n;
    return tmsize_t(n);
}

// Overwrites in place and grows the buffer only when the write ends past it. After a seek beyond
// the end, resize fills the gap with zeros. A handle opened on input bytes refuses every write
// with -1.
tmsize_t mem_write(thandle_t h, void* buf, tmsize_t size) {
    auto* m = static_cast<TiffMem*>(h);
    if (!m->out || size < 0) return -1;
    const uint64_t end = m->pos + uint64_t(size);
    try {
        if (end > m->out->size()) m->out->resize(size_t(end));
    } catch (const std::bad_alloc&) {
        m->out_of_memory = true;
        return -1;
    }
    std::memcpy(m->out->data() + m->pos, buf, size_t(size));
    m->pos = end;
    return size;
}

// A negative offset arrives as a huge unsigned value, and the wrapping addition still lands right:
// from `pos` 100, an offset of -20 gives 80. Positions past the end are accepted here and dealt
// with by the read and write callbacks.
toff_t mem_seek(thandle_t h, toff_t off, int whence) {
    auto* m = static_cast<TiffMem*>(h);
    const uint64_t size = m->out ? m->out->size() : m->in.size();
    uint64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? m->pos : size;
    m->pos = base + off;
    return m->pos;
}

// Nothing to release: the buffers belong to the callers of decode_tiff and encode_tiff or to their
// locals.
int mem_close(thandle_t) { return 0; }
toff_t mem_size(thandle_t h) {
    auto* m = static_cast<TiffMem*>(h);
    return m->out ? m->out->size() : m->in.size();
}
// Returning 0 declines memory mapping, so libtiff goes through mem_read instead.
int mem_map(thandle_t, void**, toff_t*) { return 0; }
void mem_unmap(thandle_t, void*, toff_t) {}

// Formats the message into a fixed buffer, where vsnprintf cuts longer text, and puts the module
// name in front when there is one. The non-zero return marks the error as handled, so libtiff does
// not pass it on to its global handler.
int tiff_error_cb(TIFF*, void* user, const char* module, const char* fmt, va_list ap) {
    auto* m = static_cast<TiffMem*>(user);
    char buf[512];
    std::vsnprintf(buf, sizeof buf, fmt, ap);
    if (m->error.empty()) m->error = (module && *module ? std::string(module) + ": " : std::string()) + buf;
    return 1;
}
// Warnings are dropped but reported as handled, which keeps them away from libtiff's global
// handler.
int tiff_warning_cb(TIFF*, void*, const char*, const char*, va_list) { return 1; }

// Owns the libtiff handle and its open options. Closing can flush pending data through the
// callbacks, so declare it after the TiffMem (and after the output vector): locals are destroyed
// in reverse order.
struct TiffHandle {
    TIFF* tif = nullptr;
    TIFFOpenOptions* opts = nullptr;
    ~TiffHandle() {
        if (tif) TIFFClose(tif);
        if (opts) TIFFOpenOptionsFree(opts);
    }
};

// Opens `mem` as a TIFF with error texts routed into it. On false the caller reads the reason from
// `mem.error`, which is still empty when the options themselves could not be allocated. Whatever
// was created stays in `h`, whose destructor frees it.
bool open_tiff(TiffHandle& h, TiffMem& mem, const char* mode) {
    h.opts = TIFFOpenOptionsAlloc();
    if (!h.opts) return false;
    // Limits what a single allocation inside libtiff may claim, so a header with huge counts fails
    // there with an error.
    TIFFOpenOptionsSetMaxSingleMemAlloc(h.opts, tmsize_t(kMaxDecodedBytes));
    TIFFOpenOptionsSetErrorHandlerExtR(h.opts, tiff_error_cb, &mem);
    TIFFOpenOptionsSetWarningHandlerExtR(h.opts, tiff_warning_cb, &mem);
    h.tif = TIFFClientOpenExt("memory", mode, &mem, mem_read, mem_write, mem_seek, mem_close, mem_size, mem_map,
                              mem_unmap, h.opts);
    return h.tif != nullptr;
}

CoreError tiff_image_error(const TiffMem& mem, const char* fallback) {
    return CoreError::image("TIFF: " + (mem.error.empty() ? std::string(fallback) : mem.error));
}

// The most one stored byte can expand to in a compression scheme; schemes without a
// usable bound get a generous one.
uint64_t tiff_max_expansion(uint16_t compression) {
    switch (compression) {
        case COMPRESSION_NONE: return 1;
        // Two stored bytes, a count and a value, repeat to at most 128 bytes, which makes 64 per
        // byte.
        case COMPRESSION_PACKBITS: return 64;
        case COMPRESSION_ADOBE_DEFLATE:
        case COMPRESSION_DEFLATE: return 1032;
        case COMPRESSION_LZW: return 4096;  // a 9-bit code stands for at most 4096 bytes
        default: return uint64_t(1) << 16;
    }
}

// Divides the colours by alpha, the last of `ch` interleaved channels. With 8-bit samples, colour
// 64 at alpha 128 gives 64 × 255 / 128 = 127.5, rounded to 128. Integer colours larger than their
// alpha are held at `max`, while floats may exceed it.
template <class T>
void unpremultiply(std::vector<T>& s, uint32_t ch, float max) {
    for (size_t i = 0; i + ch <= s.size(); i += ch) {
        const float a = float(s[i + ch - 1]);
        // Fully transparent pixels have no colour to recover and would divide by zero, so they
        // stay as stored.
        if (a <= 0.f) continue;
        for (uint32_t c = 0; c + 1 < ch; ++c) {
            float v = float(s[i + c]) * max / a;
            if constexpr (std::is_floating_point_v<T>) s[i + c] = T(v);
            else s[i + c] = T(std::min(v + 0.5f, max));
        }
    }
}

// Picks the sample vector and the full-scale value that fit the layout. `ch` must be the layout's
// channel count, as it sets the step from pixel to pixel.
void unpremultiply_decoded(DecodedImage& img, uint32_t ch) {
    if (layout_is_8bit(img.layout)) unpremultiply(img.u8, ch, 255.f);
    else if (layout_is_16bit(img.layout)) unpremultiply(img.u16, ch, 65535.f);
    else unpremultiply(img.f32, ch, 1.f);
}

// What the stored strips or tiles of the image hold when uncompressed.
uint64_t stored_image_bytes(TIFF* tif, uint32_t h, uint16_t spp, uint16_t planar) {
    // With separate planes the scanline size covers one sample per pixel, hence the factor `spp`
    // below. The minimum of 1 keeps the total from becoming zero for a non-empty image.
    const uint64_t row = std::max<uint64_t>(TIFFScanlineSize64(tif), 1);
    return row * h * (planar == PLANARCONFIG_SEPARATE ? spp : 1);
}

// The image as the sample converter reads it, or none for the kinds left to libtiff's RGBA
// reader.
std::optional<TiffSampleFormat> sample_format(TIFF* tif, uint32_t w, uint32_t h, uint16_t photo, bool has_photo,
                                              uint16_t compression) {
    if (!has_photo || compression == COMPRESSION_OJPEG) return std::nullopt;
    TiffSampleFormat f;
    f.width = w;
    f.height = h;
    f.photometric = photo;
    uint16_t planar = PLANARCONFIG_CONTIG, inkset = INKSET_CMYK;
    // The defaulted getter fills in the TIFF default when a tag is absent, so these fields hold
    // usable values either way.
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &f.bits);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &f.samples);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLEFORMAT, &f.format);
    TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(tif, TIFFTAG_INKSET, &inkset);
    // Separated images with another ink set are not CMYK, so their samples cannot be read as those
    // four inks.
    if (photo == PHOTOMETRIC_SEPARATED && inkset != INKSET_CMYK) return std::nullopt;
    f.separate = planar == PLANARCONFIG_SEPARATE;
    uint16_t extra_count = 0;
    uint16_t* extra = nullptr;
    TIFFGetField(tif, TIFFTAG_EXTRASAMPLES, &extra_count, &extra);
    f.alpha = extra_count > 0;
    if (photo == PHOTOMETRIC_PALETTE) {
        uint16_t *r = nullptr, *g = nullptr, *b = nullptr;
        // The three tables belong to libtiff, so the format must not be used after the handle is
        // closed. Without a colour map the pointers stay null.
        if (TIFFGetField(tif, TIFFTAG_COLORMAP, &r, &g, &b)) f.colormap = {r, g, b};
    }
    // Without an ExtraSamples tag extra samples are not alpha (as libtiff's RGBA reader
    // has it); a tag on an image without a sample to spare is ignored.
    if (!tiff_converted_layout(f) && f.alpha) f.alpha = false;
    if (!tiff_converted_layout(f)) return std::nullopt;
    return f;
}

// Reads all planes the converter needs into memory, then converts them in one go. `f` must have a
// converted layout, as sample_format ensures, because the optional is dereferenced unchecked. The
// size checks come before the buffers so that an oversized header is turned down before memory is
// claimed for it.
Result<DecodedImage> decode_samples(TIFF* tif, const TiffMem& mem, const TiffSampleFormat& f, uint64_t data_bytes,
                                    uint64_t expansion) {
    const PixelLayout layout = *tiff_converted_layout(f);
    ORVANE_TRY(check_decoded_size(f.width, f.height, 1, kUnboundedData, 1));
    // Within the pixel limit these products stay far below 2^64.
    const uint32_t planes = tiff_planes_read(f);
    const uint64_t plane_bytes = tiff_row_bytes(f.width, tiff_plane_pixel_bits(f)) * f.height;
    // Dividing the limit instead of multiplying the size avoids an overflow. With 4 planes, each
    // may take at most a quarter of kMaxDecodedBytes.
    if (plane_bytes > kMaxDecodedBytes / planes)
        return CoreError::image("the image is too large (" + std::to_string(f.width) + " x " +
                                std::to_string(f.height) + " pixels)");
    ORVANE_TRY(check_stored_size(f.width, f.height, plane_bytes * planes, data_bytes, expansion));
    auto img = allocate_decoded_image(f.width, f.height, layout, kUnboundedData, 1);
    if (!img.ok()) return std::move(img).error();
    std::vector<std::vector<uint8_t>> stored(planes);
    for (uint32_t p = 0; p < planes; ++p) {
        stored[p].resize(size_t(plane_bytes));
        if (!read_tiff_plane(tif, f.width, f.height, uint16_t(p), tiff_plane_pixel_bits(f), stored[p].data()))
            return tiff_image_error(mem, "damaged image data");
    }
    convert_tiff_samples(f, stored, *img);
    return img;
}

}  // namespace

// Tags are read first and decide the route. The pixels keep the stored row order; the orientation
// is only passed on, and only when the file has the tag.
Result<TiffDecoded> decode_tiff(std::span<const uint8_t> bytes) {
    TiffMem mem;
    mem.in = bytes;
    TiffHandle h;
    // The "m" turns off memory mapping, which mem_map does not offer anyway.
    if (!open_tiff(h, mem, "rm")) return tiff_image_error(mem, "cannot read the file");
    TIFF* tif = h.tif;
    uint32_t w = 0, ht = 0;
    uint16_t bps = 1, spp = 1, fmt = SAMPLEFORMAT_UINT, photo = PHOTOMETRIC_MINISBLACK, planar = PLANARCONFIG_CONTIG;
    uint16_t compression = COMPRESSION_NONE, orientation = ORIENTATION_TOPLEFT;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &ht);
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bps);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &spp);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLEFORMAT, &fmt);
    TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression);
    bool has_photo = TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photo) != 0;
    const bool has_orientation = TIFFGetField(tif, TIFFTAG_ORIENTATION, &orientation) != 0;
    uint16_t extra_count = 0;
    uint16_t* extra = nullptr;
    TIFFGetField(tif, TIFFTAG_EXTRASAMPLES, &extra_count, &extra);
    if (!has_photo && compression != COMPRESSION_OJPEG) {
        // Without the tag the colour samples say what the image is, as libtiff's readers take
        // it: one is min-is-black grey, three are RGB.
        const int colours = int(spp) - int(extra_count);
        // Four samples with one extra leave three colours, so RGB. Other counts leave `has_photo`
        // false, which rules out both the direct copy and the converter.
        if (colours == 1 || colours == 3) {
            photo = colours == 1 ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_RGB;
            has_photo = true;
        }
    }
    // Only the first extra sample is looked at, the one that serves as alpha.
    const bool associated = extra_count > 0 && extra && extra[0] == EXTRASAMPLE_ASSOCALPHA;

    TiffDecoded out;
    if (has_orientation) out.orientation = orientation;
    const uint64_t expansion = tiff_max_expansion(compression);

    std::optional<PixelLayout> layout;
    // The direct route takes only images whose stored samples already match a layout bit for bit.
    // Min-is-white grey, palettes, separate planes and the like leave `layout` empty and go on to
    // the converter.
    if (has_photo && planar == PLANARCONFIG_CONTIG) {
        const bool grey = photo == PHOTOMETRIC_MINISBLACK && (spp == 1 || spp == 2);
        const bool rgb = photo == PHOTOMETRIC_RGB && (spp == 3 || spp == 4);
        if (fmt == SAMPLEFORMAT_UINT && bps == 8 && grey) layout = spp == 1 ? PixelLayout::Grey8 : PixelLayout::GreyAlpha8;
        if (fmt == SAMPLEFORMAT_UINT && bps == 8 && rgb) layout = spp == 3 ? PixelLayout::Rgb8 : PixelLayout::Rgba8;
        if (fmt == SAMPLEFORMAT_UINT && bps == 16 && grey)
            layout = spp == 1 ? PixelLayout::Grey16 : PixelLayout::GreyAlpha16;
        if (fmt == SAMPLEFORMAT_UINT && bps == 16 && rgb) layout = spp == 3 ? PixelLayout::Rgb16 : PixelLayout::Rgba16;
        if (fmt == SAMPLEFORMAT_IEEEFP && bps == 32 && rgb) layout = spp == 3 ? PixelLayout::RgbF32 : PixelLayout::RgbaF32;
    }
    if (layout) {
        auto img = allocate_decoded_image(w, ht, *layout, bytes.size(), expansion);
        if (!img.ok()) return std::move(img).error();
        const uint64_t pixel_bytes = uint64_t(spp) * (bps / 8);
        // libtiff delivers multi-byte samples in the machine's own byte order, so they can be read
        // straight into the 16-bit or float vector through a byte pointer.
        uint8_t* dst = layout_is_8bit(*layout)    ? img->u8.data()
                       : layout_is_16bit(*layout) ? reinterpret_cast<uint8_t*>(img->u16.data())
                                                  : reinterpret_cast<uint8_t*>(img->f32.data());
        if (!read_tiff_plane(tif, w, ht, 0, pixel_bytes * 8, dst)) return tiff_image_error(mem, "damaged image data");
        if (associated) unpremultiply_decoded(*img, spp);
        out.image = std::move(img).value();
    } else if (const std::optional<TiffSampleFormat> samples =
                   sample_format(tif, w, ht, photo, has_photo, compression)) {
        auto img = decode_samples(tif, mem, *samples, bytes.size(), expansion);
        if (!img.ok()) return std::move(img).error();
        // The channel count comes from the converted layout, not from `spp`, which can include ink
        // samples or further extra samples that the result lacks. Without alpha in the layout
        // there is nothing to divide by.
        if (associated && layout_has_alpha(img->layout)) unpremultiply_decoded(*img, layout_channels(img->layout));
        out.image = std::move(img).value();
    } else {
        // YCbCr, LogLuv, old-style JPEG and the other kinds: libtiff's RGBA reader, asked for
        // the stored row order so that the orientation is applied once, below.
        char emsg[1024] = "";
        if (!TIFFRGBAImageOK(tif, emsg)) return CoreError::image(std::string("TIFF: ") + emsg);
        ORVANE_TRY(check_decoded_size(w, ht, 4, kUnboundedData, 1));
        ORVANE_TRY(check_stored_size(w, ht, stored_image_bytes(tif, ht, spp, planar), bytes.size(), expansion));
        auto img = allocate_decoded_image(w, ht, PixelLayout::Rgba8, kUnboundedData, 1);
        if (!img.ok()) return std::move(img).error();
        TIFFRGBAImage rgba;
        // Stopping on an error: otherwise a strip or tile past the end of a cut file is
        // skipped and the picture opens with a blank band.
        if (!TIFFRGBAImageBegin(&rgba, tif, 1, emsg)) return CoreError::image(std::string("TIFF: ") + emsg);
        rgba.req_orientation = rgba.orientation;
        std::vector<uint32_t> raster(size_t(w) * ht);
        const int ok = TIFFRGBAImageGet(&rgba, raster.data(), w, ht);
        // Ended before the result is checked, so a failed read releases libtiff's state too.
        TIFFRGBAImageEnd(&rgba);
        if (!ok) return tiff_image_error(mem, "damaged image data");
        for (size_t i = 0; i < raster.size(); ++i) {
            // The raster packs each pixel into one 32-bit word; the TIFFGet macros take the
            // channels out by shifting, so this works in either byte order.
            const uint32_t p = raster[i];
            uint8_t* d = &img->u8[i * 4];
            d[0] = uint8_t(TIFFGetR(p));
            d[1] = uint8_t(TIFFGetG(p));
            d[2] = uint8_t(TIFFGetB(p));
            d[3] = uint8_t(TIFFGetA(p));
        }
        // The RGBA reader premultiplies associated alpha; straighten it.
        if (associated) unpremultiply(img->u8, 4, 255.f);
        out.image = std::move(img).value();
    }
    uint32_t icc_len = 0;
    void* icc = nullptr;
    if (TIFFGetField(tif, TIFFTAG_ICCPROFILE, &icc_len, &icc) && icc && icc_len > 0) {
        const auto* p = static_cast<const uint8_t*>(icc);
        out.image.icc_profile.emplace(p, p + icc_len);
    }
    return out;
}

namespace {

// libtiff stores a resolution as the rational it finds closest to the float; the file
// gets exactly round(dpi × 100) / 100, written over the value libtiff placed (in the
// little-endian file that "wl" asks for).
void patch_resolution_rationals(std::vector<uint8_t>& b, uint32_t numerator) {
    if (b.size() < 8) return;
    ByteReader in(b);
    ByteWriter out(b);
    const uint64_t ifd = in.u32_le_at(4);
    if (ifd + 2 > b.size()) return;
    const uint32_t n = in.u16_le_at(ifd);
    for (uint32_t i = 0; i < n; ++i) {
        const uint64_t e = ifd + 2 + 12 * uint64_t(i);
        if (e + 12 > b.size()) return;
        const uint16_t tag = in.u16_le_at(e);
        if ((tag != TIFFTAG_XRESOLUTION && tag != TIFFTAG_YRESOLUTION) || in.u16_le_at(e + 2) != TIFF_RATIONAL)
            continue;
        const uint64_t v = in.u32_le_at(e + 8);
        if (v + 8 > b.size()) continue;
        out.patch_u32_le(v, numerator);
        out.patch_u32_le(v + 4, 100);
    }
}

}  // namespace

// Writes a single image with interleaved samples. Only the span chosen by `sixteen_bit` is read;
// it may be longer than the image needs but not shorter.
Result<std::vector<uint8_t>> encode_tiff(const TiffEncodeInput& in) {
    if (in.channels != 1 && in.channels != 3 && in.channels != 4) return CoreError::format("TIFF: bad channel count");
    const uint64_t count = uint64_t(in.width) * in.height * in.channels;
    if ((in.sixteen_bit ? in.samples16.size() : in.samples8.size()) < count)
        return CoreError::format("raster size mismatch");
    std::vector<uint8_t> out;
    TiffMem mem;
    mem.out = &out;
    TiffHandle h;
    if (!open_tiff(h, mem, "wl")) return CoreError::format("TIFF: " + (mem.error.empty() ? "cannot write" : mem.error));
    // Running out of memory is tested first, since libtiff sees only a failed write and would
    // report it as such.
    auto write_failed = [&]() -> CoreError {
        if (mem.out_of_memory) return not_enough_memory_error();
        return CoreError::format("TIFF: " + (mem.error.empty() ? std::string("cannot write") : mem.error));
    };
    TIFF* tif = h.tif;
    const uint16_t bps = in.sixteen_bit ? 16 : 8;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, in.width);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, in.height);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, bps);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, uint16_t(in.channels));
    TIFFSetField(tif, TIFFTAG_SAMPLEFORMAT, SAMPLEFORMAT_UINT);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, in.channels == 1 ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    if (in.channels == 4) {
        const uint16_t extra[1] = {EXTRASAMPLE_UNASSALPHA};
        TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, uint16_t(1), extra);
    }
    // The compression has to be set before the predictor and the Deflate level, which are fields
    // libtiff knows only once their codec is chosen.
    if (in.compression == 1 || in.compression == 2) {
        TIFFSetField(tif, TIFFTAG_COMPRESSION, in.compression == 1 ? COMPRESSION_LZW : COMPRESSION_ADOBE_DEFLATE);
        TIFFSetField(tif, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
        if (in.compression == 2) TIFFSetField(tif, TIFFTAG_ZIPQUALITY, 6);
    } else {
        TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
    }
    const double scaled = std::round(double(in.dpi) * 100.0);
    // 72 dpi gives 7200, written as 7200/100. The negated test also catches NaN, so NaN, zero and
    // negative values become 0, and values too large for 32 bits are held at the maximum before
    // the cast, which would be undefined for them.
    const uint32_t numerator = !(scaled > 0) ? 0 : scaled >= 4294967295.0 ? 4294967295u : uint32_t(scaled);
    // These values make libtiff create the entries and reserve their 8 bytes; the exact rationals
    // replace them at the end.
    TIFFSetField(tif, TIFFTAG_XRESOLUTION, float(numerator / 100.0));
    TIFFSetField(tif, TIFFTAG_YRESOLUTION, float(numerator / 100.0));
    TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    if (in.icc_profile && !in.icc_profile->empty())
        TIFFSetField(tif, TIFFTAG_ICCPROFILE, uint32_t(in.icc_profile->size()), in.icc_profile->data());
    const uint64_t row_bytes = uint64_t(in.width) * in.channels * (bps / 8);
    // The default strip size is worked out from the row size, so the dimensions, depth and
    // channels must be set by now.
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tif, 0));
    const uint8_t* base = in.sixteen_bit ? reinterpret_cast<const uint8_t*>(in.samples16.data()) : in.samples8.data();
    std::vector<uint8_t> row(static_cast<size_t>(row_bytes));
    for (uint32_t y = 0; y < in.height; ++y) {
        // libtiff's predictor works in the buffer it is given; hand it a copy.
        std::memcpy(row.data(), base + uint64_t(y) * row_bytes, size_t(row_bytes));
        if (TIFFWriteScanline(tif, row.data(), y, 0) < 0) return write_failed();
    }
    if (!TIFFWriteDirectory(tif)) return write_failed();
    // Closed by hand so that everything is in `out` before it is patched. Clearing the pointer
    // keeps the destructor from closing the handle again.
    TIFFClose(tif);
    h.tif = nullptr;
    // TIFFClose returns nothing, so a failure during the final flush shows only in what the
    // callbacks noted.
    if (mem.out_of_memory || !mem.error.empty()) return write_failed();
    patch_resolution_rationals(out, numerator);
    return out;
}

}  // namespace orvane
