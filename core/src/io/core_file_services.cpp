/*
 * Builds the rows of the format table, each a FileFormat whose callbacks adapt one decoder, opener
 * or writer to a common signature. A row offers just the operations whose callbacks are set here.
 * Openers go through opened and thumbnails through picture, which pass errors on and wrap
 * successes in the table's result types. decoded_image_to_rgba8 supplies the 8-bit pixels for
 * thumbnails and is also usable from outside.
 */
#include "io/core_file_services.h"

#include "io/raw/camera_raw.h"
#include "io/native/native_package.h"
#include "io/flat/png_file.h"
#include "io/raster_export.h"
#include "io/flat/raster_open.h"
#include "io/flat/jpeg_open.h"
#include "io/flat/png_open.h"
#include "io/psd/psd_open.h"
#include "base/numeric.h"
#include "model/format_table.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

// Takes a sample index, not a pixel index; the layout decides which of the image's three sample
// arrays is read.
uint8_t sample_to_byte(const DecodedImage& image, size_t i) {
    if (layout_is_8bit(image.layout)) return image.u8[i];
    // Adding half the divisor rounds to nearest: 32768 gives 8388607 / 65535 = 128. The largest
    // sum, 65535 · 255 + 32767, still fits 32 bits.
    if (layout_is_16bit(image.layout)) return uint8_t((uint32_t(image.u16[i]) * 255u + 32767u) / 65535u);
    return to_byte(image.f32[i]);
}

}  // namespace

ThumbnailImage decoded_image_to_rgba8(const DecodedImage& image) {
    ThumbnailImage out;
    out.width = image.width;
    out.height = image.height;
    const size_t pixels = size_t(image.width) * image.height;
    out.rgba.resize(pixels * 4);
    const uint32_t channels = layout_channels(image.layout);
    const bool grey = layout_is_grey(image.layout);
    const bool alpha = layout_has_alpha(image.layout);
    for (size_t p = 0; p < pixels; ++p) {
        const size_t s = p * channels;
        uint8_t* d = out.rgba.data() + p * 4;
        // One grey sample fills all three colour channels. With grey and alpha there are two
        // samples a pixel, so pixel 3 reads grey at 6 and alpha at 7.
        if (grey) {
            d[0] = d[1] = d[2] = sample_to_byte(image, s);
        } else {
            d[0] = sample_to_byte(image, s);
            d[1] = sample_to_byte(image, s + 1);
            d[2] = sample_to_byte(image, s + 2);
        }
        // Alpha is the pixel's last sample; a layout without it becomes opaque.
        d[3] = alpha ? sample_to_byte(image, s + channels - 1) : 255;
    }
    return out;
}

namespace {

using Content = std::span<const uint8_t>;

// Turns an opener's result into the table's: an error passes through unchanged, and a document is
// moved in with the other two fields left empty.
Result<OpenedFile> opened(Result<Document> document) {
    if (!document) return std::move(document).error();
    return OpenedFile{std::move(document).value(), {}, {}};
}

// A decoded image as a row's file picture.
Result<std::optional<ThumbnailImage>> picture(Result<DecodedImage> decoded) {
    if (!decoded) return std::move(decoded).error();
    return std::optional<ThumbnailImage>(decoded_image_to_rgba8(*decoded));
}

// Sets the name and extensions only; the caller adds the callbacks its format supports.
FileFormat named_row(std::string name, std::vector<std::string> extensions) {
    FileFormat row;
    row.name = std::move(name);
    row.extensions = std::move(extensions);
    return row;
}

// Found by content; opened and pictured from the bytes it was recognised in.
FileFormat flat_row(const FlatFormatEntry& entry) {
    FileFormat row = named_row(entry.name, entry.extensions);
    // Copied into locals so that the callbacks capture plain values. They live on in the table
    // after this call, and a captured reference to entry would depend on the entry's lifetime.
    const FlatImageFormat content = entry.content;
    const ExportFormat written = entry.export_format;
    row.sniff = [content](Content bytes) { return recognise_flat_image(bytes) == content; };
    row.read = [content](const fs::path& path, Content bytes) -> Result<OpenedFile> {
        // JPEG and PNG have document openers of their own that work on the file's bytes; the other
        // flat formats are decoded to pixels first and then made into a document.
        if (content == FlatImageFormat::Jpeg) return opened(open_jpeg_document(bytes, path));
        if (content == FlatImageFormat::Png) return opened(open_png_document(bytes, path));
        Result<DecodedImage> image = decode_image_bytes_as(content, bytes);
        if (!image) return std::move(image).error();
        return opened(document_from_decoded(std::move(image).value(), path, bytes));
    };
    row.write = [written](const Document& doc, const fs::path& path, const ExportOptions& options) {
        return write_flat_export(doc, written, path, options);
    };
    row.thumbnail = [content](const fs::path&, Content bytes) { return picture(decode_image_bytes_as(content, bytes)); };
    return row;
}

// Sets neither sniff nor write: the row has no content test of its own and cannot save. Its
// callbacks ignore the bytes passed in and read from the path.
FileFormat camera_raw_row() {
    FileFormat row = named_row("Camera raw", {});
    for (const char* ext : camera_raw_extensions()) row.extensions.emplace_back(ext);
    row.read = [](const fs::path& path, Content) { return opened(open_camera_raw_file(path)); };
    // The thumbnail is the picture the flat decoder finds in the file, not a development.
    row.thumbnail = [](const fs::path& path, Content) { return picture(decode_image_file(path)); };
    return row;
}

FileFormat native_package_row() {
    FileFormat row = named_row("Orvane package", {"orvane"});
    row.read = [](const fs::path& path, Content) { return opened(open_native_document(path)); };
    row.write = [](const Document& doc, const fs::path& path, const ExportOptions&) {
        return save_native_document(doc, path);
    };
    row.thumbnail = [](const fs::path& path, Content) -> Result<std::optional<ThumbnailImage>> {
        Result<std::optional<std::vector<uint8_t>>> stored = read_native_thumbnail(path);
        if (!stored) return std::move(stored).error();
        // A package without a stored thumbnail is a success with an empty optional, distinct from
        // the error above. Otherwise the stored PNG is decoded, and a decoding failure is reported
        // as an error.
        if (!stored->has_value()) return std::optional<ThumbnailImage>();
        return picture(decode_png(**stored));
    };
    return row;
}

// An export-only row: with no read callback, PDF files are not opened through it.
FileFormat pdf_row() {
    FileFormat row = named_row("PDF", {"pdf"});
    row.write = [](const Document& doc, const fs::path& path, const ExportOptions&) {
        return write_pdf_export(doc, path);
    };
    return row;
}

}  // namespace

void install_core_file_services() {
    // The flat rows go in first, in the order flat_format_entries lists them.
    for (const FlatFormatEntry& entry : flat_format_entries()) add_file_format(flat_row(entry));
    add_file_format(camera_raw_row());
    add_file_format(native_package_row());
    add_file_format(pdf_row());
    // The Photoshop formats: read by the PSD reader (its open front), written by its writer.
    add_file_format(psd_file_format("PSD", {"psd"}));
    add_file_format(psd_file_format("PSB", {"psb"}));
    register_psd_document_writer();
}

}  // namespace orvane
