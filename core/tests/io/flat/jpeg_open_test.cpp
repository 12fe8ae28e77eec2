// Opening JPEG files with their rows put in the tiles while they decode, against the
// steps that decode the whole picture first and then build the tiles: the same document,
// tile bytes included, for every kind of file, on every vector target and pool size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <jpeglib.h>

#include "base/parallel.h"
#include "io/flat/image_decode.h"
#include "io/flat/jpeg_open.h"
#include "io/flat/raster_open.h"
#include "io/flat/rgb_row_tiles.h"
#include "io/flat/widen_rows.h"
#include "io/icc/icc_writer.h"
#include "io/jpeg/jpeg_encode.h"
#include "io/jpeg/jpeg_kernels.h"
#include "io/flat/opened_document_checks.h"
#include "support/vector_targets.h"

namespace orvane {
namespace {

using test::expect_same_document;
using test::unrecognised_profile;

// A linear congruential generator modulo 2^32. The same seed gives the same pixels in each run, so
// both ways of opening a fixture, and repeated test runs, see one fixed file.
struct Lcg {
    uint32_t state;
    uint32_t next() {
        state = state * 1664525u + 1013904223u;
        // The low eight bits are dropped because they repeat soonest with a power-of-two modulus:
        // bit 0 merely alternates here.
        return state >> 8;
    }
};

// Photo-like samples that differ from row to row, so that a band of rows out of place shows.
std::vector<uint8_t> photo(uint32_t w, uint32_t h, uint32_t channels, uint32_t seed) {
    std::vector<uint8_t> px(size_t(w) * h * channels);
    Lcg rng{seed};
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            const int noise = int(rng.next() % 11) - 5;
            // Cells 13 pixels wide and 7 high, with one diagonal of cells in four marked. At y = 0
            // the cells starting at x = 0 and x = 52 are edges, those between are not.
            const bool edge = ((x / 13) + (y / 7)) % 4 == 0;
            uint8_t* p = &px[(size_t(y) * w + x) * channels];
            // Signed, since noise of -5 to 5 and the edge step can leave 0 to 255: at x = 0, y = 0
            // green is at most 5 - 70 = -65, which the clamp below turns to 0 rather than letting
            // it wrap to a bright value.
            const int v[4] = {int(x * 255 / w) + noise + (edge ? 90 : 0), int(y * 255 / h) + noise - (edge ? 70 : 0),
                              int((x ^ y) & 255) + noise, int((x + 3 * y) & 255)};
            for (uint32_t c = 0; c < channels; ++c) p[c] = uint8_t(std::clamp(v[c], 0, 255));
        }
    return px;
}

// The defaults give a sequential RGB picture with 4:2:0 chroma and no restart markers. The
// sampling factors are those of component 0 alone; the others keep what libjpeg sets for the
// colour space.
struct LibjpegOptions {
    int channels = 3;
    int h_samp = 2, v_samp = 2;
    // Takes precedence when above zero: libjpeg then works out the interval in MCUs from the row
    // count and ignores restart_mcus.
    unsigned restart_rows = 0;   // restart interval in MCU rows
    unsigned restart_mcus = 0;   // restart interval in MCUs
    bool scan_per_component = false;
    bool progressive = false;
    bool ycck = false;
    std::vector<uint8_t> icc = {};
};

std::vector<uint8_t> libjpeg_file(uint32_t w, uint32_t h, const LibjpegOptions& o) {
    const std::vector<uint8_t> px = photo(w, h, uint32_t(o.channels), w * 7 + h);
    jpeg_compress_struct c{};
    jpeg_error_mgr err{};
    // The error manager has to be in place before jpeg_create_compress, which may already report
    // through it. The standard one ends the process on a fatal error, so no error path follows
    // here.
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    // With a null buffer and size 0 libjpeg allocates the output itself and grows it as needed.
    // The two variables hold the final buffer and length only after jpeg_finish_compress.
    jpeg_mem_dest(&c, &out, &size);
    c.image_width = w;
    c.image_height = h;
    c.input_components = o.channels;
    // Set before jpeg_set_defaults, which chooses the file's colour space and components from it.
    c.in_color_space = o.channels == 1 ? JCS_GRAYSCALE : o.channels == 4 ? JCS_CMYK : JCS_RGB;
    jpeg_set_defaults(&c);
    // Comes before the sampling factors are set, because choosing a colour space fills in the
    // component table again and would overwrite them.
    if (o.ycck) jpeg_set_colorspace(&c, JCS_YCCK);
    jpeg_set_quality(&c, 88, TRUE);
    c.restart_in_rows = int(o.restart_rows);
    c.restart_interval = o.restart_mcus;
    c.comp_info[0].h_samp_factor = o.h_samp;
    c.comp_info[0].v_samp_factor = o.v_samp;
    jpeg_scan_info scans[3];
    if (o.scan_per_component) {
        // One component a scan with its full coefficient range, 0 to 63, and no successive
        // approximation. The array stays in scope until compression ends since libjpeg keeps only
        // the pointer. The option needs a three-component picture.
        for (int i = 0; i < 3; ++i) scans[i] = {1, {i, 0, 0, 0}, 0, 63, 0, 0};
        c.scan_info = scans;
        c.num_scans = 3;
    }
    if (o.progressive) jpeg_simple_progression(&c);
    jpeg_start_compress(&c, TRUE);
    // The profile's APP2 segments must follow jpeg_start_compress and precede the first scanline.
    if (!o.icc.empty()) jpeg_write_icc_profile(&c, o.icc.data(), unsigned(o.icc.size()));
    while (c.next_scanline < c.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(px.data() + size_t(c.next_scanline) * w * size_t(o.channels));
        jpeg_write_scanlines(&c, &row, 1);
    }
    jpeg_finish_compress(&c);
    // Copied out before the free below; jpeg_destroy_compress does not release the buffer made by
    // jpeg_mem_dest.
    std::vector<uint8_t> file(out, out + size);
    jpeg_destroy_compress(&c);
    free(out);
    return file;
}

// An EXIF APP1 segment with IFD0's Orientation, put right after SOI.
std::vector<uint8_t> with_orientation(std::vector<uint8_t> file, uint16_t orientation) {
    // The length 34 counts itself (2), the Exif identifier (6), the big-endian TIFF header (8),
    // the entry count (2), one entry (12) and the next-IFD offset (4). The SHORT value sits at the
    // left of its four-byte field, with two zero bytes behind it.
    const std::vector<uint8_t> app1 = {0xFF, 0xE1, 0, 34, 'E', 'x', 'i', 'f', 0, 0, 'M', 'M', 0, 42, 0, 0, 0, 8,
                                       0, 1, 0x01, 0x12, 0, 3, 0, 0, 0, 1, uint8_t(orientation >> 8),
                                       uint8_t(orientation), 0, 0, 0, 0, 0, 0};
    file.insert(file.begin() + 2, app1.begin(), app1.end());
    return file;
}

// The document as the steps before the pipeline made it.
Result<Document> open_whole_then_tiles(std::span<const uint8_t> bytes) {
    Result<DecodedImage> image = decode_image_bytes_as(FlatImageFormat::Jpeg, bytes);
    if (!image) return std::move(image).error();
    // The name has to equal the one given to open_jpeg_document, because the comparison covers
    // names too.
    return document_from_decoded(std::move(image).value(), "picture.jpg", bytes);
}

// At least 2, since hardware_concurrency may return 0 or 1 and the pool would then never differ
// from the single-worker round.
size_t all_threads() { return std::max<size_t>(2, std::thread::hardware_concurrency()); }

TEST(JpegOpen, RowsPutInTilesWhileDecodingGiveTheDocumentOfTheWholePicture) {
    struct Fixture {
        std::string name;
        std::vector<uint8_t> file;
    };
    // Sizes that are no multiple of a tile or an MCU, several tile rows and columns.
    const uint32_t w = 601, h = 533;
    std::vector<uint8_t> rgb = photo(w, h, 3, 9);
    auto own = [&](int quality_setting, int format, int scans) {
        return *encode_jpeg(rgb, w, h, quality_setting, format, scans, std::nullopt, false, false);
    };
    std::vector<uint8_t> cut = libjpeg_file(w, h, {});
    // A cut file needs no expected result of its own: if the reference is refused, the opener must
    // be refused with the same error text.
    cut.resize(cut.size() * 3 / 5);
    std::vector<uint8_t> cut_restarts = libjpeg_file(w, h, {.restart_rows = 1});
    cut_restarts.resize(cut_restarts.size() / 2);
    const std::vector<Fixture> fixtures = {
        {"4:2:0", libjpeg_file(w, h, {})},
        {"4:4:4", libjpeg_file(w, h, {.h_samp = 1, .v_samp = 1})},
        {"4:2:2", libjpeg_file(w, h, {.h_samp = 2, .v_samp = 1})},
        {"1x2", libjpeg_file(w, h, {.h_samp = 1, .v_samp = 2})},
        {"restart every MCU row", libjpeg_file(w, h, {.restart_rows = 1})},
        {"restart every 7 MCUs", libjpeg_file(w, h, {.h_samp = 2, .v_samp = 1, .restart_mcus = 7})},
        {"one scan per component", libjpeg_file(w, h, {.scan_per_component = true})},
        {"one scan per component, restarts", libjpeg_file(w, h, {.restart_mcus = 5, .scan_per_component = true})},
        {"progressive", libjpeg_file(w, h, {.progressive = true})},
        {"own baseline 4:4:4", own(10, 1, 0)},
        {"own baseline 4:2:0", own(5, 1, 0)},
        {"own progressive", own(5, 2, 5)},
        {"grey", libjpeg_file(w, h, {.channels = 1})},
        {"cmyk", libjpeg_file(w, h, {.channels = 4})},
        {"ycck", libjpeg_file(w, h, {.channels = 4, .ycck = true})},
        {"one pixel", libjpeg_file(1, 1, {})},
        {"one tile exactly", libjpeg_file(256, 256, {})},
        {"cut", cut},
        {"cut at restarts", cut_restarts},
        {"cut in its header", std::vector<uint8_t>(cut.begin(), cut.begin() + 300)},
        {"turned by its orientation", with_orientation(libjpeg_file(w, h, {}), 6)},
        {"orientation 1", with_orientation(libjpeg_file(w, h, {}), 1)},
        {"Adobe RGB profile", libjpeg_file(w, h, {.icc = build_rgb_icc_profile(WorkingSpace::AdobeRgb)})},
        {"profile applied to the tiles", libjpeg_file(w, h, {.icc = unrecognised_profile()})},
    };
    for (const Fixture& f : fixtures) {
        SCOPED_TRACE(f.name);
        // Made once, outside the target and pool loops, so the results of all rounds are held to a
        // single reference and thereby to each other.
        Result<Document> want = open_whole_then_tiles(f.file);
        // The intersection of both masks, as an open may run the JPEG kernels and the row
        // widening, and each needs the forced target compiled in.
        test::for_each_vector_target(jpeg_kernels_compiled_targets() & widen_rows_compiled_targets(), [&](int64_t) {
            for (size_t workers : {size_t(1), all_threads()}) {
                SCOPED_TRACE(std::to_string(workers) + " workers");
                ScopedPoolSize pool(workers);
                expect_same_document(open_jpeg_document(f.file, "picture.jpg"), want);
            }
        });
    }
}

// The rows of a picture handed over in bands out of order from the pool's threads, as
// the decoder hands them: the tiles of the whole picture's rows.
TEST(JpegOpen, RowTilesTakeBandsInAnyOrderFromAnyThread) {
    // Neither side is a multiple of 256, so tiles at the right and bottom are only partly covered,
    // and bands of 300 rows cross a tile boundary.
    const uint32_t w = 700, h = 530;
    const std::vector<uint8_t> rgb = photo(w, h, 3, 4);
    DecodedImage whole;
    whole.width = w;
    whole.height = h;
    whole.layout = PixelLayout::Rgb8;
    whole.u8 = rgb;
    const TileMap want = tiles_from_decoded(whole);
    for (uint32_t band : {1u, 8u, 16u, 300u}) {
        SCOPED_TRACE("bands of " + std::to_string(band));
        RgbRowTiles sink;
        sink.start(w, h);
        // Rounded up: 530 rows in bands of 16 make 34 bands, the last starting at row 528 with 2
        // rows, hence the min below.
        const size_t bands = (h + band - 1) / band;
        ScopedPoolSize pool(all_threads());
        parallel_for_index(bands, [&](size_t i) {
            const size_t b = bands - 1 - i;  // bottom up
            const uint32_t y = uint32_t(b) * band;
            sink.rows(y, std::min(band, h - y), rgb.data() + size_t(y) * w * 3, size_t(w) * 3);
        });
        // Taken only after the parallel loop has handed over all bands; start likewise has to come
        // before the first of them.
        const TileMap got = sink.take_tiles();
        // Equal coordinates come first, so that the loop below looks up tiles present in both
        // maps.
        ASSERT_EQ(got.sorted_coords(), want.sorted_coords());
        for (const TileCoord& c : want.sorted_coords())
            ASSERT_EQ(std::memcmp(got.tile(c.tx, c.ty), want.tile(c.tx, c.ty), kColorTileFloats * sizeof(float)), 0)
                << c.tx << "," << c.ty;
    }
}

}  // namespace
}  // namespace orvane
