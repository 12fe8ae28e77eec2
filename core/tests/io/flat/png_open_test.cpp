// Opening PNG files with their rows put in the tiles as libpng decodes them, against the
// steps that decode the whole picture first and then build the tiles: the same document,
// tile bytes included, for every kind of file, on every vector target and pool size.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "base/parallel.h"
#include "io/flat/image_decode.h"
#include "io/flat/png_open.h"
#include "io/flat/raster_open.h"
#include "io/flat/widen_rows.h"
#include "io/icc/icc_writer.h"
#include "io/flat/opened_document_checks.h"
#include "support/vector_targets.h"

namespace orvane {
namespace {

using test::expect_same_document;
using test::unrecognised_profile;

// What png_file is asked to write; the defaults give an 8-bit RGB file without interlacing. The
// fixtures use designated initialisers, which C++ takes only in declaration order, so keep the
// order of the members. depth has to be 8 or 16, as png_file counts whole bytes per sample.
struct PngOptions {
    int color = PNG_COLOR_TYPE_RGB;
    int depth = 8;
    bool interlaced = false;
    bool transparent_entry = false;  // a palette's tRNS
    std::vector<uint8_t> icc = {};
    int orientation = 0;             // an eXIf chunk's, when not 0
};

// libpng's write callback. It may run many times for one file, so each block goes on the end of
// the vector that png_file passed to png_set_write_fn.
void append(png_structp png, png_bytep data, size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}
// Given to libpng although memory needs no flushing: with a null pointer libpng would fall back on
// its own flush, which takes the io pointer for a FILE.
void no_flush(png_structp) {}

// Samples that differ from row to row and column to column, so that a row out of place shows.
uint8_t sample(uint32_t x, uint32_t y, uint32_t c) { return uint8_t((x * 7 + y * 13 + c * 71 + ((x ^ y) >> 2)) & 255); }

bool write_step(png_structp png, png_infop info, uint32_t w, uint32_t h, const PngOptions& o, png_bytepp rows) {
    // A libpng error jumps back here and the step returns false; png_file then returns an empty
    // vector, which the size check of the fixtures test catches.
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_IHDR(png, info, w, h, o.depth, o.color, o.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Sample bytes serve as palette indices, so there is an entry for each value from 0 to 255.
    // The blue byte wraps: entry 100 gets 300 - 256 = 44.
    std::vector<png_color> palette(256);
    for (int i = 0; i < 256; ++i) palette[size_t(i)] = {uint8_t(i), uint8_t(255 - i), uint8_t(i * 3)};
    // Entry 0 becomes fully transparent and entry 1 half so; PNG takes palette entries past the
    // end of tRNS as opaque.
    const png_byte alpha[2] = {0, 128};
    if (o.color == PNG_COLOR_TYPE_PALETTE) {
        png_set_PLTE(png, info, palette.data(), 256);
        if (o.transparent_entry) png_set_tRNS(png, info, alpha, 2, nullptr);
    }
    if (!o.icc.empty())
        png_set_iCCP(png, info, "profile", PNG_COMPRESSION_TYPE_BASE, o.icc.data(), png_uint_32(o.icc.size()));
    // A big-endian TIFF block of 26 bytes: 8 of header, 2 for the entry count, 12 for the one
    // entry and 4 of zeros for no next directory. The entry is tag 0x0112, orientation, a SHORT
    // whose value sits in the first two of its four value bytes.
    std::vector<png_byte> exif = {'M', 'M', 0, 42, 0, 0, 0, 8, 0, 1, 0x01, 0x12, 0, 3, 0, 0, 0, 1,
                                  0, png_byte(o.orientation), 0, 0, 0, 0, 0, 0};
    if (o.orientation) png_set_eXIf_1(png, info, png_uint_32(exif.size()), exif.data());
    png_write_info(png, info);
    // Makes libpng take each 16-bit sample from the rows low byte first, while the file stores it
    // high byte first. It has to follow png_write_info.
    if (o.depth == 16) png_set_swap(png);
    png_write_image(png, rows);
    png_write_end(png, info);
    return true;
}

std::vector<uint8_t> png_file(uint32_t w, uint32_t h, const PngOptions& o) {
    const uint32_t channels = o.color == PNG_COLOR_TYPE_RGB ? 3 : o.color == PNG_COLOR_TYPE_RGB_ALPHA ? 4 : 1;
    const size_t row_bytes = size_t(w) * channels * size_t(o.depth / 8);
    std::vector<uint8_t> px(row_bytes * h);
    for (uint32_t y = 0; y < h; ++y)
        for (size_t i = 0; i < row_bytes; ++i) px[size_t(y) * row_bytes + i] = sample(uint32_t(i), y, 0);
    std::vector<png_bytep> rows(h);
    for (uint32_t y = 0; y < h; ++y) rows[y] = px.data() + size_t(y) * row_bytes;
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, append, no_flush);
    if (!write_step(png, info, w, h, o, rows.data())) out.clear();
    png_destroy_write_struct(&png, &info);
    return out;
}

// The document as the steps before the rows went straight to the tiles made it.
Result<Document> open_whole_then_tiles(std::span<const uint8_t> bytes) {
    Result<DecodedImage> image = decode_image_bytes_as(FlatImageFormat::Png, bytes);
    // The error is passed on rather than asserted, so that for the cut files error can be compared
    // with error.
    if (!image) return std::move(image).error();
    return document_from_decoded(std::move(image).value(), "picture.png", bytes);
}

TEST(PngOpen, RowsPutInTilesAsTheyDecodeGiveTheDocumentOfTheWholePicture) {
    struct Fixture {
        std::string name;
        std::vector<uint8_t> file;
    };
    // Sizes that are no multiple of a tile or of the rows handed over at a time.
    const uint32_t w = 601, h = 533;
    std::vector<uint8_t> cut = png_file(w, h, {});
    // Three fifths ends in the image data. The later cut at 40 bytes keeps the 8-byte signature,
    // the 25 bytes of IHDR and 7 bytes of the next chunk's start.
    cut.resize(cut.size() * 3 / 5);
    const std::vector<Fixture> fixtures = {
        {"rgb", png_file(w, h, {})},
        {"rgb interlaced", png_file(w, h, {.interlaced = true})},
        {"palette", png_file(w, h, {.color = PNG_COLOR_TYPE_PALETTE})},
        {"palette with transparency", png_file(w, h, {.color = PNG_COLOR_TYPE_PALETTE, .transparent_entry = true})},
        {"rgba", png_file(w, h, {.color = PNG_COLOR_TYPE_RGB_ALPHA})},
        {"rgb 16-bit", png_file(w, h, {.depth = 16})},
        {"grey", png_file(w, h, {.color = PNG_COLOR_TYPE_GRAY})},
        {"one pixel", png_file(1, 1, {})},
        {"one tile exactly", png_file(256, 256, {})},
        {"cut in its image data", cut},
        {"cut in its header", std::vector<uint8_t>(cut.begin(), cut.begin() + 40)},
        {"turned by its orientation", png_file(w, h, {.orientation = 6})},
        {"orientation 1", png_file(w, h, {.orientation = 1})},
        {"Adobe RGB profile", png_file(w, h, {.icc = build_rgb_icc_profile(WorkingSpace::AdobeRgb)})},
        {"profile applied to the tiles", png_file(w, h, {.icc = unrecognised_profile()})},
    };
    // hardware_concurrency may return 0 or 1; at least two workers keeps the second run different
    // from the first.
    const size_t all_threads = std::max<size_t>(2, std::thread::hardware_concurrency());
    for (const Fixture& f : fixtures) {
        SCOPED_TRACE(f.name);
        ASSERT_GT(f.file.size(), 8u);
        Result<Document> want = open_whole_then_tiles(f.file);
        test::for_each_vector_target(widen_rows_compiled_targets(), [&](int64_t) {
            for (size_t workers : {size_t(1), all_threads}) {
                SCOPED_TRACE(std::to_string(workers) + " workers");
                ScopedPoolSize pool(workers);
                expect_same_document(open_png_document(f.file, "picture.png"), want);
            }
        });
    }
}

// The opener of files by path takes the same rows to the tiles.
TEST(PngOpen, RasterImageOpenerGivesTheSameDocument) {
    const std::vector<uint8_t> file = png_file(700, 300, {});
    // The process id keeps test processes running at the same time from sharing one file.
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("orvane-png-open-" + std::to_string(::getpid()) + ".png");
    {
        // The stream lives in its own block so that it is flushed and closed before the file is
        // opened for reading.
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    }
    Result<Document> got = open_raster_image(path);
    // Removed before the first assertion that can end the test, so a failure there leaves no file
    // behind.
    std::filesystem::remove(path);
    Result<DecodedImage> image = decode_image_bytes_as(FlatImageFormat::Png, file);
    ASSERT_TRUE(image.ok());
    Result<Document> want = document_from_decoded(std::move(image).value(), path, file);
    expect_same_document(got, want);
}

}  // namespace
}  // namespace orvane
