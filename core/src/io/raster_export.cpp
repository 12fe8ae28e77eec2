/*
 * Turns a document into the bytes of a flat image or a PDF and writes them to a path.
 * export_document picks a row of the format table by the path and calls its writer; the flat
 * writer encodes the whole file in memory first and only then touches the disk. JPEG has three
 * routes: rows streamed into the encoder, a whole flattened canvas when grey is requested, and a
 * body already encoded while the source was being opened. They share jpeg_export_settings and
 * finish_jpeg_export, so a change to settings or metadata belongs there and not in one route.
 */
#include "io/raster_export.h"

#include <algorithm>
#include <charconv>

#include "io/atomic_file.h"
#include "io/flat/bmp_tga_file.h"
#include "io/exif/exif_segment.h"
#include "io/exif/exif_writer.h"
#include "io/flat/gif_file.h"
#include "io/icc/icc_writer.h"
#include "io/jpeg/jpeg_encode.h"
#include "io/pdf/pdf_writer.h"
#include "io/streamed_jpeg_export.h"
#include "composite/lone_layer_rows.h"
#include "io/psd/psd_writer.h"
#include "io/flat/png_file.h"
#include "io/flat/raster_export_density.h"
#include "io/flat/raster_export_flatten.h"
#include "io/flat/tiff_file.h"
#include "io/flat/webp_file.h"
#include "model/file_names.h"
#include "model/format_table.h"

namespace orvane {

namespace {

CoreError unsupported_extension(const std::filesystem::path& path) {
    return CoreError::format("unsupported export extension: " + path.string());
}

// Keeps the first `keep` channels of each RGBA pixel, or (grey + alpha) channels 0 and 3.
template <class T>
void select_channels(std::vector<T>& s, size_t pixels, uint32_t keep) {
    // Four channels are already the layout of the input, so the buffer stays as it is.
    if (keep == 4) return;
    for (size_t i = 0; i < pixels; ++i) {
        const T* src = &s[i * 4];
        T* dst = &s[i * keep];
        // The pixels are packed in place, front to back. The write position never passes the read
        // position: with keep 3, pixel 1 is read from 4 to 7 and written to 3 to 5. For pixel 0
        // both positions are the same, so the channels are copied out before anything is stored.
        const T r = src[0], g = src[1], b = src[2], a = src[3];
        if (keep == 1) {
            dst[0] = r;
        } else if (keep == 2) {
            dst[0] = r;
            dst[1] = a;
        } else {
            dst[0] = r;
            dst[1] = g;
            dst[2] = b;
        }
    }
    // Drops the tail left behind by packing, so that the buffer size matches the channel count
    // given to the encoder.
    s.resize(pixels * keep);
}

}  // namespace

// Built once on first use and shared by reference from then on. The order is not that of
// ExportFormat: Gif stands at position 4 and Bmp at 5, the reverse of their enum values, so search
// the list by its fields and do not index it by the enum.
const std::vector<FlatFormatEntry>& flat_format_entries() {
    static const std::vector<FlatFormatEntry> entries = {
        {ExportFormat::Png, FlatImageFormat::Png, "PNG", {"png"}},
        {ExportFormat::Jpeg, FlatImageFormat::Jpeg, "JPEG", {"jpg", "jpeg"}},
        {ExportFormat::Tiff, FlatImageFormat::Tiff, "TIFF", {"tif", "tiff"}},
        {ExportFormat::WebP, FlatImageFormat::WebP, "WebP", {"webp"}},
        {ExportFormat::Gif, FlatImageFormat::Gif, "GIF", {"gif"}},
        {ExportFormat::Bmp, FlatImageFormat::Bmp, "BMP", {"bmp"}},
        {ExportFormat::Tga, FlatImageFormat::Tga, "TGA", {"tga"}},
    };
    return entries;
}

std::optional<ExportFormat> export_format_from_path(const std::filesystem::path& path) {
    const auto ext = path_extension(path);
    if (!ext) return std::nullopt;
    // The comparison is exact and the listed extensions are lower case, so accepting any case
    // depends on path_extension.
    for (const FlatFormatEntry& entry : flat_format_entries())
        for (const std::string& e : entry.extensions)
            if (*ext == e) return entry.export_format;
    return std::nullopt;
}

float document_export_dpi(const Document& doc) {
    auto it = doc.info.find("resolution");
    if (it == doc.info.end()) return 72.f;
    const std::string& t = it->second;
    float v = 0.f;
    const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
    // The number has to use up the whole text: "300" gives 300, while "300 dpi" stops early and
    // gives 72. Writing the test as !(v > 0) also sends a parsed NaN to the default, which v <= 0
    // would let through.
    if (r.ec != std::errc() || r.ptr != t.data() + t.size() || !(v > 0.f)) return 72.f;
    return v;
}

// Odd policies embed a profile for any working space, policy 2 embeds one unless the space is
// sRGB, and the other even values embed none.
bool export_embeds_profile(uint8_t policy, WorkingSpace space) {
    if (policy % 2 == 1) return true;
    return policy == 2 && space != WorkingSpace::Srgb;
}

bool is_grey_export(const std::map<std::string, std::string>& info, const DenseBuffer& flat, bool sixteen_bit) {
    // The mode is tested first, so the pixels are only scanned when the document asks for grey.
    return grey_mode_requested(info) && flat_pixels_neutral(flat, sixteen_bit);
}

// A JPEG file's metadata after its scans are made: the density, and the EXIF block when
// the options keep it.
std::vector<uint8_t> finish_jpeg_export(const Document& doc, std::vector<uint8_t> out, const ExportOptions& o,
                                        WorkingSpace space) {
    // The density is patched into the existing bytes, while the EXIF block makes a new, longer
    // buffer. If the rewrite yields no block, the file goes out without EXIF instead of failing.
    set_jpeg_density_in_place(out, document_export_dpi(doc));
    if (!o.omit_metadata && doc.exif) {
        if (auto block = rewrite_exif_for_export(*doc.exif, doc.width, doc.height, space == WorkingSpace::Srgb))
            out = insert_exif_segment(out, *block);
    }
    return out;
}

namespace {

// The RGB profile the export embeds for this working space, if it embeds one.
std::optional<std::vector<uint8_t>> embedded_profile(const ExportOptions& o, WorkingSpace space) {
    if (!export_embeds_profile(o.profile_policy, space)) return std::nullopt;
    return build_rgb_icc_profile(space);
}

// The span only views the vector inside the optional, so that optional must outlive each use of
// the result.
std::optional<std::span<const uint8_t>> profile_span(const std::optional<std::vector<uint8_t>>& icc) {
    if (!icc) return std::nullopt;
    return std::span<const uint8_t>(*icc);
}

}  // namespace

JpegExportSettings jpeg_export_settings(const ExportOptions& o, uint32_t width, uint32_t height) {
    // Quality falls back to 10. The large image flag needs metadata to be kept and the longer side
    // to reach 1300: 1300 × 200 qualifies, 1299 × 1299 does not.
    return {o.jpeg_quality.value_or(10), o.jpeg_format, !o.omit_metadata && std::max(width, height) >= 1300};
}

// JPEG without the grey test, which needs every pixel before the first is coded: the
// canvas is flattened a band of rows at a time straight into the encoder, so no picture of
// the whole canvas is held beside the document; bands are flattened side by side on the
// pool while the encoder works on the ones before.
Result<std::vector<uint8_t>> encode_jpeg_export_by_rows(const Document& doc, const ExportOptions& o) {
    const WorkingSpace space = document_working_space(doc);
    const std::optional<std::vector<uint8_t>> icc = embedded_profile(o, space);
    const JpegExportSettings settings = jpeg_export_settings(o, doc.width, doc.height);
    const JpegRowSource rows = [&doc](uint32_t y0, uint32_t count, uint8_t* out) -> Status {
        flatten_rows_for_export(doc, int32_t(y0), int32_t(count), FlatSamples::MatteRgb8, 1.f, out, nullptr, nullptr);
        return {};
    };
    // The false stands where encode_jpeg takes its grey flag: this route always codes colour,
    // which is why encode_flat_export comes here only when grey is not requested.
    auto bytes = encode_jpeg_bands(rows, doc.width, doc.height, settings.quality, settings.format, o.jpeg_scans,
                                   profile_span(icc), false, settings.large_image);
    if (!bytes.ok()) return std::move(bytes).error();
    return finish_jpeg_export(doc, std::move(*bytes), o, space);
}

std::optional<Result<std::vector<uint8_t>>> finish_streamed_jpeg_export(const Document& doc,
                                                                        StreamedJpegExport& streamed,
                                                                        const ExportOptions& o) {
    // The settings encode_jpeg_export_by_rows would encode with.
    if (grey_mode_requested(doc.info) || o.jpeg_format == 2 || doc.width != streamed.width() ||
        doc.height != streamed.height() || jpeg_export_settings(o, doc.width, doc.height) != streamed.settings())
        return std::nullopt;
    // The flattened canvas is the layer's pixels placed onto clear and matted; the opened
    // tiles hold the rows' bytes as floats at full alpha, which that gives back exactly.
    const TileMap* lone = lone_placed_layer_tiles(doc);
    const TileMap* opened = streamed.opened_tiles();
    // Sharing every tile with the opened picture shows that the pixels are unchanged without
    // comparing them.
    if (!lone || !opened || !lone->shares_all_tiles_with(*opened)) return std::nullopt;
    Result<JpegSequentialBody> body = streamed.take_body();
    // A body that could not be completed only means the shortcut is off, so the caller encodes
    // normally. A failure further down, when the file is assembled, is returned as a real error.
    if (!body.ok()) return std::nullopt;
    const WorkingSpace space = document_working_space(doc);
    // The temporary profile lives until the end of this full expression, so the span into it is
    // valid for the whole call.
    auto bytes = jpeg_file_from_body(std::move(*body), profile_span(embedded_profile(o, space)));
    if (!bytes.ok()) return Result<std::vector<uint8_t>>(std::move(bytes).error());
    return Result<std::vector<uint8_t>>(finish_jpeg_export(doc, std::move(*bytes), o, space));
}

Result<std::vector<uint8_t>> encode_flat_export(const Document& doc, ExportFormat format, const ExportOptions& o) {
    // Whether a picture is really grey is known only after every pixel has been seen, so a JPEG
    // that asks for grey takes the whole-canvas route below.
    if (format == ExportFormat::Jpeg && !grey_mode_requested(doc.info)) return encode_jpeg_export_by_rows(doc, o);
    const bool sixteen = o.bit_depth >= 16;
    // Only PNG and TIFF are written with 16-bit samples. For the other formats a bit depth of 16
    // still selects the 16-bit neutral and opaque flags below, though their samples are 8-bit.
    const bool wide_samples = sixteen && (format == ExportFormat::Png || format == ExportFormat::Tiff);
    const bool matte = format == ExportFormat::Jpeg || format == ExportFormat::Bmp;
    const FlatSamples kind = matte ? FlatSamples::MatteRgb8 : wide_samples ? FlatSamples::Rgba16 : FlatSamples::Rgba8;
    FlatExport flat = flatten_for_export(doc, kind, 1.f);
    const WorkingSpace space = document_working_space(doc);
    const float dpi = document_export_dpi(doc);
    const bool grey = grey_mode_requested(doc.info) && (sixteen ? flat.neutral16 : flat.neutral8);
    const bool opaque = sixteen ? flat.opaque16 : flat.opaque8;
    // A grey file gets no profile, because the one built here describes RGB.
    const std::optional<std::vector<uint8_t>> icc = grey ? std::nullopt : embedded_profile(o, space);
    const std::optional<std::span<const uint8_t>> icc_span = profile_span(icc);
    // Widened before multiplying, so that a large canvas does not overflow 32 bits.
    const size_t pixels = size_t(flat.width) * flat.height;
    const uint32_t w = flat.width, h = flat.height;

    switch (format) {
        case ExportFormat::Png: {
            // The four cases are grey, grey with alpha, RGB and RGBA, so an opaque grey picture
            // needs one channel instead of four.
            const uint32_t ch = grey ? (opaque ? 1 : 2) : (opaque ? 3 : 4);
            if (wide_samples) select_channels(flat.u16, pixels, ch);
            else select_channels(flat.u8, pixels, ch);
            PngEncodeInput in;
            in.width = w;
            in.height = h;
            in.channels = ch;
            in.samples8 = flat.u8;
            in.samples16 = flat.u16;
            in.sixteen_bit = wide_samples;
            in.icc_profile = icc_span;
            auto bytes = encode_png(in);
            if (!bytes.ok()) return std::move(bytes).error();
            // The density is added to the finished PNG bytes, whereas TIFF below takes it as an
            // encoder input.
            return set_png_density(*bytes, dpi);
        }
        case ExportFormat::Jpeg: {
            const JpegExportSettings settings = jpeg_export_settings(o, w, h);
            // The samples were matted to RGB when flattened, so no channels are selected here. If
            // the pixels turned out not to be neutral, grey is false and the file is coded in
            // colour.
            auto bytes = encode_jpeg(flat.u8, w, h, settings.quality, settings.format, o.jpeg_scans, icc_span, grey,
                                     settings.large_image);
            if (!bytes.ok()) return std::move(bytes).error();
            return finish_jpeg_export(doc, std::move(*bytes), o, space);
        }
        case ExportFormat::Tiff: {
            // There is no two-channel case here, unlike PNG: a grey picture with transparency is
            // written as RGBA, still without a profile.
            const uint32_t ch = grey && opaque ? 1 : opaque ? 3 : 4;
            if (wide_samples) select_channels(flat.u16, pixels, ch);
            else select_channels(flat.u8, pixels, ch);
            TiffEncodeInput in;
            in.width = w;
            in.height = h;
            in.channels = ch;
            in.samples8 = flat.u8;
            in.samples16 = flat.u16;
            in.sixteen_bit = wide_samples;
            in.compression = o.tiff_compression;
            in.dpi = dpi;
            in.icc_profile = icc_span;
            return encode_tiff(in);
        }
        case ExportFormat::WebP: {
            // Grey plays no part for WebP; only the alpha channel is dropped when the picture is
            // opaque.
            const uint32_t ch = opaque ? 3 : 4;
            select_channels(flat.u8, pixels, ch);
            return encode_webp_lossless(flat.u8, w, h, ch);
        }
        // BMP gets matted RGB samples, while GIF gets the full RGBA, including alpha.
        case ExportFormat::Bmp: return encode_bmp(flat.u8, w, h);
        case ExportFormat::Gif: return encode_gif(flat.u8, w, h);
        case ExportFormat::Tga: {
            const uint32_t ch = opaque ? 3 : 4;
            select_channels(flat.u8, pixels, ch);
            return encode_tga(flat.u8, w, h, ch);
        }
    }
    // Reached only by a value outside the enum, since each named format returns from the switch.
    return unsupported_extension("?");
}

Status write_flat_export(const Document& doc, ExportFormat format, const std::filesystem::path& path,
                         const ExportOptions& options) {
    auto bytes = encode_flat_export(doc, format, options);
    // An encoding failure returns before the path is touched, so an existing file there stays as
    // it was.
    if (!bytes.ok()) return std::move(bytes).error();
    return write_file_atomically(path, *bytes);
}

Status write_pdf_export(const Document& doc, const std::filesystem::path& path) {
    // The PDF writer takes a list of documents; this export passes just the one.
    auto bytes = write_pdf_document({&doc}, document_export_dpi(doc));
    if (!bytes.ok()) return std::move(bytes).error();
    return write_file_atomically(path, *bytes);
}

Status export_document(const Document& doc, const std::filesystem::path& path, const ExportOptions& options) {
    // Holding the row by shared pointer keeps its writer alive for the whole call, even if the
    // table drops that row meanwhile.
    const std::shared_ptr<const FileFormat> format = format_for_writing(path);
    if (!format) return unsupported_extension(path);
    return format->write(doc, path, options);
}

void register_psd_document_writer() {
    for (const std::shared_ptr<const FileFormat>& row : file_formats()) {
        const auto& ext = row->extensions;
        if (std::find(ext.begin(), ext.end(), "psd") == ext.end() && std::find(ext.begin(), ext.end(), "psb") == ext.end())
            continue;
        // Rows are shared as const, so the writer is changed on a copy, which keeps the other
        // fields, and the copy is then handed to the table.
        FileFormat writing = *row;
        // The export options are ignored: a PSD save depends on the document and path alone.
        writing.write = [](const Document& doc, const std::filesystem::path& path, const ExportOptions&) {
            return save_psd_document(doc, path);
        };
        add_file_format(std::move(writing));
    }
}

Status export_document_default(const Document& doc, const std::filesystem::path& path) {
    return export_document(doc, path, ExportOptions{});
}

}  // namespace orvane
