// Opening flat image files as documents: fixtures made by ImageMagick and exiftool at test
// time, and small byte-level fixtures for the density, EXIF and tile rules.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "io/icc/icc_working_space.h"
#include "io/icc/icc_writer.h"
#include "io/flat/image_decode_metadata.h"
#include "io/flat/png_file.h"
#include "io/flat/raster_open.h"
#include "io/core_file_services.h"
#include "model/document_open.h"
#include "io/raster_test_support.h"

namespace orvane {
namespace {

using namespace orvane::test;

// One picture for ImageMagick to write and what the opened document must report. The arguments go
// between the generated input picture and the output name, so they act on the picture before it is
// written.
struct OpenCase {
    const char* label;
    std::vector<std::string> convert_args;  // between the input and the output
    // May start with an ImageMagick format prefix such as "PNG24:", which picks the kind of file
    // written whatever its extension says. The test splits it off to get the real file name.
    const char* file_name;
    uint8_t bit_depth;
    bool grey;
    bool alpha;
    const char* resolution;  // nullptr = no entry
};

// Reads from the bottom layer, which must be one that holds tiles. With no layers, at() throws
// instead of reading out of range.
Rgba pixel_of(const Document& doc, int32_t x, int32_t y) {
    return doc.layers.at(0).tiles()->read_pixel(x, y);
}

TEST(RasterOpen, OpensEveryFlatFormatWithSizeDepthModeAndResolution) {
    ORVANE_REQUIRE_PEER(tool_present(kConvert, "imagemagick"));
    TempDir dir;
    // Some expectations are rules of the opener: a 32-bit float TIFF becomes a 16-bit document,
    // and a PNG named .jpg opens by its content and not by its extension. A null resolution means
    // that the document must have no such entry.
    const std::vector<OpenCase> cases = {
        {"grey8 png", {"-colorspace", "Gray", "-depth", "8", "-define", "png:color-type=0"}, "g8.png", 8, true, false, nullptr},
        {"grey16 png", {"-colorspace", "Gray", "-depth", "16", "-define", "png:color-type=0", "-define", "png:bit-depth=16"}, "g16.png", 16, true, false, nullptr},
        {"grey+alpha png", {"-colorspace", "Gray", "-alpha", "set", "-channel", "A", "-evaluate", "set", "50%", "+channel",
                            "-define", "png:color-type=4"}, "ga8.png", 8, true, true, nullptr},
        {"rgb8 png", {"-density", "300", "-units", "PixelsPerInch"}, "PNG24:rgb8.png", 8, false, false, "300"},
        {"rgba8 png", {"-alpha", "set"}, "PNG32:rgba8.png", 8, false, true, nullptr},
        {"rgb16 png", {"-depth", "16"}, "PNG48:rgb16.png", 16, false, false, nullptr},
        {"rgba16 png", {"-depth", "16", "-alpha", "set"}, "PNG64:rgba16.png", 16, false, true, nullptr},
        {"tiff 8", {"-depth", "8", "-density", "96", "-units", "PixelsPerInch"}, "t8.tif", 8, false, false, "96"},
        {"tiff 16", {"-depth", "16"}, "t16.tif", 16, false, false, nullptr},
        {"tiff float", {"-depth", "32", "-define", "quantum:format=floating-point", "-compress", "None"}, "tf.tif", 16, false, false, nullptr},
        {"webp", {"-define", "webp:lossless=true"}, "w.webp", 8, false, false, nullptr},
        {"gif", {}, "g.gif", 8, false, true, nullptr},
        {"bmp", {}, "BMP3:b.bmp", 8, false, false, nullptr},
        {"tga", {}, "t.tga", 8, false, false, nullptr},
        {"png named jpg", {}, "PNG24:really_png.jpg", 8, false, false, nullptr},
    };
    for (const OpenCase& c : cases) {
        SCOPED_TRACE(c.label);
        // The size has to stand before the xc: input it applies to. The colour is kept last so
        // that the grey cases can replace it through back().
        std::vector<std::string> argv = {kConvert, "-size", "7x5", "xc:rgb(200,40,10)"};
        if (c.grey) argv.back() = "xc:rgb(128,128,128)";
        argv.insert(argv.end(), c.convert_args.begin(), c.convert_args.end());
        std::string name = c.file_name, prefix;
        // "PNG24:rgb8.png" splits into "PNG24:" and "rgb8.png". The prefix then goes in front of
        // the full path, as ImageMagick looks for it at the start of the output argument.
        if (auto colon = name.find(':'); colon != std::string::npos) {
            prefix = name.substr(0, colon + 1);
            name = name.substr(colon + 1);
        }
        argv.push_back(prefix + dir.file(name).string());
        const ToolRun made = run_tool(argv);
        // ImageMagick complains about the predictor tag of a float TIFF it has written whole.
        const bool complaint_only = std::string(c.label) == "tiff float" && fs::exists(dir.file(name));
        ASSERT_TRUE(made.exit_code == 0 || complaint_only) << made.err;
        auto doc = open_raster_image(dir.file(name));
        ASSERT_TRUE(doc.ok()) << doc.error().fmt();
        EXPECT_EQ(doc->width, 7u);
        EXPECT_EQ(doc->height, 5u);
        EXPECT_EQ(doc->bit_depth, c.bit_depth);
        // The key is counted before at(), which would throw for a missing one. Colour pictures are
        // expected to have no mode text, grey ones "Grayscale".
        EXPECT_EQ(doc->info.count("mode") ? doc->info.at("mode") : "", c.grey ? "Grayscale" : "");
        EXPECT_EQ(doc->info.count("resolution") ? doc->info.at("resolution") : "(none)",
                  c.resolution ? c.resolution : "(none)");
        // Asserted, not just expected, because the next lines index the first layer.
        ASSERT_EQ(doc->layers.size(), 1u);
        EXPECT_EQ(doc->layers[0].props.name, "Background");
        EXPECT_EQ(doc->layers[0].id, LayerId{1});
        // The background layer takes id 1, so 2 is the next one free.
        EXPECT_EQ(doc->next_id, 2u);
        EXPECT_EQ(doc->name, name.substr(0, name.rfind('.')));
        // The last pixel of the 7 x 5 picture, so a wrong row length or a lost last row would show
        // here.
        const Rgba p = pixel_of(*doc, 6, 4);
        // The grey level may be off by a rounding step, but the three channels must be exactly
        // equal.
        if (c.grey) {
            EXPECT_NEAR(p.r, 128.f / 255.f, 0.01f);
            EXPECT_EQ(p.r, p.g);
            EXPECT_EQ(p.g, p.b);
        } else {
            EXPECT_NEAR(p.r, 200.f / 255.f, 0.01f);
            EXPECT_NEAR(p.g, 40.f / 255.f, 0.01f);
            EXPECT_NEAR(p.b, 10.f / 255.f, 0.01f);
        }
        // Half of 255 is no whole number, so the stored alpha is 127 or 128 and needs the
        // tolerance. The other files must come out exactly opaque.
        if (std::string(c.label) == "grey+alpha png") EXPECT_NEAR(p.a, 0.5f, 0.01f);
        else EXPECT_EQ(p.a, 1.f);
    }
}

TEST(RasterOpen, JpegWithOrientationSixOpensUpright) {
    ORVANE_REQUIRE_PEER(tool_present(kConvert, "imagemagick"));
    ORVANE_REQUIRE_PEER(tool_present("exiftool", "libimage-exiftool-perl"));
    TempDir dir;
    const fs::path jpg = dir.file("turned.jpg");
    // Stored 40 × 30 with its top 6 rows blue; turned a quarter clockwise they become the
    // right-hand columns of a 30 × 40 picture.
    ToolRun r = run_tool({kConvert, "-size", "40x30", "xc:red", "-fill", "blue", "-draw", "rectangle 0,0 39,5",
                          "-sampling-factor", "2x2", "-quality", "95", jpg.string()});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    // With -n exiftool takes 6 as the raw tag value and not as the text of an orientation.
    // -overwrite_original keeps it from leaving a backup copy.
    r = run_tool({"exiftool", "-q", "-overwrite_original", "-n", "-Orientation=6", jpg.string()});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    auto doc = open_raster_image(jpg);
    ASSERT_TRUE(doc.ok()) << doc.error().fmt();
    // A quarter turn swaps the stored 40 x 30 to 30 x 40.
    EXPECT_EQ(doc->width, 30u);
    EXPECT_EQ(doc->height, 40u);
    // Stored row y lands in column 29 - y, so the blue rows 0 to 5 become columns 29 to 24.
    // Columns 28 and 2 lie well away from that border, where JPEG's subsampled colour bleeds; the
    // loose limits below allow for its losses.
    const Rgba right = pixel_of(*doc, 28, 20), left = pixel_of(*doc, 2, 20);
    EXPECT_GT(right.b, 0.8f);
    EXPECT_LT(right.r, 0.2f);
    EXPECT_GT(left.r, 0.8f);
    EXPECT_LT(left.b, 0.2f);
    ASSERT_TRUE(doc->exif.has_value());  // the block is kept as it was
}

// Only the last extension is dropped, a leading dot does not start one, and a path without a file
// name gives "Untitled". Bytes that are not UTF-8 become U+FFFD, written EF BF BD: in the last
// case F0 9F 98 gives one, and C0 and AF give one each, three in all.
TEST(RasterOpen, DocumentNames) {
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"/pics/scan.tif", "scan"}, {"/pics/.hidden", ".hidden"}, {"/pics/a.b.png", "a.b"},
        {"/pics/noext", "noext"},   {"/pics/", "Untitled"},       {"/pics/bad\xFF.png", "bad\xEF\xBF\xBD"},
        // a cut-short sequence is one replacement, an overlong one is one per byte
        {"/pics/a\xF0\x9F\x98\xC0\xAF.png", "a\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    for (auto [path, name] : cases) EXPECT_EQ(raster_document_name(path), name) << path;
}

// The extension is matched without regard to case, and it needs a name before its dot: ".dng" is a
// hidden file, "a." has an empty extension and "dng" has none.
TEST(RasterOpen, CameraRawExtensions) {
    EXPECT_TRUE(is_camera_raw_path("/x/IMG_1.CR2"));
    EXPECT_TRUE(is_camera_raw_path("/x/a.dng"));
    EXPECT_TRUE(is_camera_raw_path("/x/a.x3f"));
    EXPECT_FALSE(is_camera_raw_path("/x/a.png"));
    EXPECT_FALSE(is_camera_raw_path("/x/.dng"));
    EXPECT_FALSE(is_camera_raw_path("/x/a."));
    EXPECT_FALSE(is_camera_raw_path("/x/dng"));
}

// The smallest PNG the density reader needs: IHDR for one RGB pixel, pHYs and IEND. The checksums
// are zeros and there is no image data, so it suits a reader that walks the chunks, not a decoder.
// Unit 1 means pixels per metre, 0 an unknown unit.
std::vector<uint8_t> png_with_phys(uint32_t ppm, uint8_t unit) {
    std::vector<uint8_t> b = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    auto be = [&](uint32_t v) {
        for (int i = 3; i >= 0; --i) b.push_back(uint8_t(v >> (8 * i)));
    };
    be(13);
    b.insert(b.end(), {'I', 'H', 'D', 'R'});
    be(1);
    be(1);
    b.insert(b.end(), {8, 2, 0, 0, 0});
    be(0);
    // The pHYs data is 9 bytes long: two 4-byte densities and the unit.
    be(9);
    b.insert(b.end(), {'p', 'H', 'Y', 's'});
    be(ppm);
    be(ppm);
    b.push_back(unit);
    // This zero is the checksum of pHYs; the next one is the length of the empty IEND.
    be(0);
    be(0);
    b.insert(b.end(), {'I', 'E', 'N', 'D'});
    be(0);
    return b;
}

// A little-endian TIFF with a directory of two entries and no picture. Unit 1 is no unit, 2 the
// inch and 3 the centimetre.
std::vector<uint8_t> tiff_with_resolution(uint32_t num, uint32_t den, uint16_t unit) {
    std::vector<uint8_t> b = {'I', 'I', 42, 0, 8, 0, 0, 0};
    auto le16 = [&](uint16_t v) { b.insert(b.end(), {uint8_t(v), uint8_t(v >> 8)}); };
    auto le32 = [&](uint32_t v) { b.insert(b.end(), {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}); };
    le16(2);
    // XResolution is a RATIONAL, too big for the entry's four value bytes, so the entry holds an
    // offset: 8 of header, 2 of entry count, 24 for two entries and 4 for the next directory make
    // 38, where num and den are written. Adding an entry moves it by 12.
    le16(282), le16(5), le32(1), le32(8 + 2 + 24 + 4);
    // ResolutionUnit is a SHORT and fits in the entry; the second le16 fills the value field up to
    // four bytes.
    le16(296), le16(3), le32(1), le16(unit), le16(0);
    le32(0);
    le32(num), le32(den);
    return b;
}

// Start marker, one APP0 segment and end marker. The segment length of 16 counts its own two bytes
// but not the marker. The case's density goes in the horizontal field; the vertical one stays 1.
std::vector<uint8_t> jfif(uint8_t units, uint16_t x) {
    return {0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0, 1, 1, units, uint8_t(x >> 8), uint8_t(x), 0, 1, 0, 0, 0xFF, 0xD9};
}

TEST(RasterOpen, PixelDensityReaders) {
    struct Case {
        const char* label;
        std::vector<uint8_t> bytes;
        std::optional<float> dpi;
    };
    // 11811 per metre is 299.9994 per inch and 3780 is 96.012, so the PNG values are expected
    // rounded, while 3000 stays 76.2. The TIFF's 72.005 must not be rounded away. Per centimetre,
    // 118 * 2.54 = 299.72. An unknown unit or a zero denominator gives no density, not zero.
    const std::vector<Case> cases = {
        {"pHYs 11811", png_with_phys(11811, 1), 300.f},
        {"pHYs 3780", png_with_phys(3780, 1), 96.f},
        {"pHYs 3000", png_with_phys(3000, 1), 76.2f},
        {"pHYs 2835", png_with_phys(2835, 1), 72.f},
        {"pHYs unit 0", png_with_phys(2835, 0), std::nullopt},
        {"tiff 118/1 cm", tiff_with_resolution(118, 1, 3), 299.72f},
        {"tiff 118/1 unit 1", tiff_with_resolution(118, 1, 1), std::nullopt},
        {"tiff 72005/1000 inch", tiff_with_resolution(72005, 1000, 2), 72.005f},
        {"tiff zero denominator", tiff_with_resolution(300, 0, 2), std::nullopt},
        {"jfif 96", jfif(1, 96), 96.f},
        {"jfif 72", jfif(1, 72), 72.f},
        {"jfif per cm", jfif(2, 118), 299.72f},
        {"jfif no units", jfif(0, 1), std::nullopt},
        {"short", {0x49}, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto dpi = image_resolution_dpi(c.bytes);
        // Ends the test on a mismatch, so that the expected value below is read only when there is
        // one.
        ASSERT_EQ(dpi.has_value(), c.dpi.has_value()) << c.label;
        if (dpi) {
            EXPECT_FLOAT_EQ(*dpi, *c.dpi) << c.label;
        }
    }
    // Truncated structures never read past the data.
    for (const Case& c : cases)
        for (size_t n = 0; n < c.bytes.size(); ++n)
            (void)image_resolution_dpi(std::span<const uint8_t>(c.bytes.data(), n));
}

// The text has the fewest digits that still name the same float, filled up with zeros. The float
// nearest to 1e20 is really 100000002004087734272, yet a 1 and twenty zeros are expected.
TEST(RasterOpen, ResolutionTextIsShortestWithoutExponent) {
    EXPECT_EQ(resolution_text(300.f), "300");
    EXPECT_EQ(resolution_text(299.5f), "299.5");
    EXPECT_EQ(resolution_text(299.72f), "299.72");
    EXPECT_EQ(resolution_text(1e20f), "100000000000000000000");
}

const std::vector<uint8_t> kTiffHeaderMM = {'M', 'M', 0, 42, 0, 0, 0, 8};
const std::vector<uint8_t> kTiffHeaderII = {'I', 'I', 42, 0, 8, 0, 0, 0};

// The segment length counts its own two bytes, hence the + 2: a payload of 16 bytes is written as
// 0, 18. The field has 16 bits, so a payload may have at most 65533 bytes.
std::vector<uint8_t> jpeg_with_app1(const std::vector<uint8_t>& payload) {
    std::vector<uint8_t> b = {0xFF, 0xD8, 0xFF, 0xE1, uint8_t((payload.size() + 2) >> 8), uint8_t(payload.size() + 2)};
    b.insert(b.end(), payload.begin(), payload.end());
    b.insert(b.end(), {0xFF, 0xD9});
    return b;
}

// The length is passed because the prefixes contain zero bytes: as a C string, "Exif\0\0" would
// end after 4 of its 6 bytes.
std::vector<uint8_t> with_prefix(const char* prefix, size_t n, const std::vector<uint8_t>& rest) {
    std::vector<uint8_t> v(prefix, prefix + n);
    v.insert(v.end(), rest.begin(), rest.end());
    return v;
}

// Writes the chunks in the order given, which the finder test needs to put eXIf before or after
// IDAT. The checksums are zeros and IEND is not added.
std::vector<uint8_t> png_chunks(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& chunks) {
    std::vector<uint8_t> b = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    for (const auto& [type, data] : chunks) {
        const uint32_t n = uint32_t(data.size());
        b.insert(b.end(), {uint8_t(n >> 24), uint8_t(n >> 16), uint8_t(n >> 8), uint8_t(n)});
        b.insert(b.end(), type.begin(), type.end());
        b.insert(b.end(), data.begin(), data.end());
        b.insert(b.end(), {0, 0, 0, 0});
    }
    return b;
}

// The RIFF size and the ten VP8X bytes, flags among them, are left zero, so the block has to be
// found by its chunk alone. The EXIF size is written in one byte, which limits the data to 255
// bytes.
std::vector<uint8_t> webp_with_exif(const std::vector<uint8_t>& data) {
    std::vector<uint8_t> b = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'E', 'B', 'P', 'V', 'P', '8', 'X', 10, 0, 0, 0};
    b.insert(b.end(), 10, 0);
    b.insert(b.end(), {'E', 'X', 'I', 'F', uint8_t(data.size()), 0, 0, 0});
    b.insert(b.end(), data.begin(), data.end());
    // RIFF chunks start at even offsets; the filler byte is not counted in the chunk size.
    if (data.size() % 2) b.push_back(0);
    return b;
}

TEST(RasterOpen, ExifBlockFinder) {
    // '*' is byte 42, so this is a big-endian TIFF header with its directory at offset 8 and no
    // entries, 10 bytes in all. The finder must return exactly these bytes, without the "Exif"
    // prefix.
    const std::vector<uint8_t> block = with_prefix("MM\0*", 4, {0, 0, 0, 8, 0, 0});
    struct Case {
        const char* label;
        std::vector<uint8_t> bytes;
        bool found;
    };
    // A prefix without a TIFF header after it does not count, a PNG's eXIf counts only before the
    // image data, and a WebP block may come with or without the prefix.
    const std::vector<Case> cases = {
        {"jpeg app1", jpeg_with_app1(with_prefix("Exif\0\0", 6, block)), true},
        {"jpeg app1 without tiff header", jpeg_with_app1(with_prefix("Exif\0\0", 6, {'X', 'X', 0, 42})), false},
        {"png exif before idat", png_chunks({{"IHDR", std::vector<uint8_t>(13)}, {"eXIf", block}, {"IDAT", {1}}}), true},
        {"png exif after idat", png_chunks({{"IHDR", std::vector<uint8_t>(13)}, {"IDAT", {1}}, {"eXIf", block}}), false},
        {"webp with prefix", webp_with_exif(with_prefix("Exif\0\0", 6, block)), true},
        {"webp without prefix", webp_with_exif(block), true},
    };
    for (const Case& c : cases) {
        const auto found = extract_exif_block(c.bytes);
        ASSERT_EQ(found.has_value(), c.found) << c.label;
        if (found) {
            EXPECT_EQ(*found, block) << c.label;
        }
        for (size_t n = 0; n < c.bytes.size(); ++n) (void)extract_exif_block(std::span<const uint8_t>(c.bytes.data(), n));
    }
}

TEST(RasterOpen, TilesCoverTheGridAndPadWithTransparentBlack) {
    std::vector<uint8_t> rgba(300 * 4, 255);
    // 300 pixels need two tiles of 256: the second holds columns 256 to 511, of which 256 to 299
    // are picture and the rest filler. Below, column 300 and row 1 must read as zeros.
    const TileMap map = tiles_from_rgba8(300, 1, rgba);
    EXPECT_EQ(map.tile_count(), 2u);
    ASSERT_TRUE(map.has_tile(0, 0) && map.has_tile(1, 0));
    EXPECT_EQ(map.read_pixel(299, 0), (Rgba{1, 1, 1, 1}));
    EXPECT_EQ(map.read_pixel(300, 0), (Rgba{0, 0, 0, 0}));
    EXPECT_EQ(map.read_pixel(299, 1), (Rgba{0, 0, 0, 0}));
    std::vector<uint16_t> wide = {65535, 0, 32768, 65535};
    const TileMap m16 = tiles_from_rgba16(1, 1, wide);
    // 32768 has no exact 8-bit equal, so passing the samples through 8 bits would show.
    EXPECT_EQ(m16.read_pixel(0, 0).b, 32768.f / 65535.f);
    // A width of zero gives no tiles, even with a height of 5.
    EXPECT_EQ(tiles_from_rgba8(0, 5, {}).tile_count(), 0u);
    std::vector<uint8_t> transparent(4, 0);
    EXPECT_EQ(tiles_from_rgba8(1, 1, transparent).tile_count(), 1u);  // kept even when empty
}

// Tiles the picture covers whole are taken unset from the recycler and written whole; edge
// tiles are zeroed first. Recycled tile memory full of NaN must leave no trace either way.
TEST(RasterOpen, TilesFromDirtyRecycledMemoryHoldOnlyThePictureAndZeros) {
    {
        // The twelve tiles are held together so that each has its own memory, and the block's end
        // releases them before the picture is converted. The picture needs 3 x 3 = 9 tiles, fewer
        // than were dirtied.
        std::vector<ColorTileRef> dirty;
        for (int i = 0; i < 12; ++i) {
            dirty.push_back(make_zero_tile<kColorTileFloats>());
            // A float with all bits set is a NaN, which compares unequal to everything, so any
            // value left over fails the comparison below.
            std::memset(dirty.back()->floats(), 0xFF, kColorTileFloats * sizeof(float));
        }
    }
    const uint32_t w = 600, h = 520;  // whole tiles at (0, 0) … (1, 1), edge tiles right and below
    std::vector<uint8_t> rgba(size_t(w) * h * 4);
    // i * 7 alone repeats every 256 bytes; the slow i / 4099 term shifts the pattern along the
    // picture.
    for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = uint8_t(i * 7 + i / 4099);
    const TileMap map = tiles_from_rgba8(w, h, rgba);
    for (const TileCoord& c : map.sorted_coords())
        for (int32_t y = 0; y < kTileSize; ++y)
            for (int32_t x = 0; x < kTileSize; ++x) {
                // From a place in the tile to a place in the picture. Of the 600 columns 88 fall
                // in the last tile column, and of the 520 rows 8 in the last tile row; beyond them
                // the pixel must be zero.
                const int32_t px = c.tx * kTileSize + x, py = c.ty * kTileSize + y;
                Rgba want{};
                if (px < int32_t(w) && py < int32_t(h)) {
                    const uint8_t* p = &rgba[(size_t(py) * w + size_t(px)) * 4];
                    want = Rgba{p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f};
                }
                const Rgba got = map.read_pixel(px, py);
                ASSERT_TRUE(got == want) << px << ", " << py;
            }
}

// Opening hands the decoded samples back band by band as they reach tiles: the tiles must
// be those of the read-only conversion for every sample type, over several bands of tile
// rows with a short last one, and the image is left without samples.
TEST(RasterOpen, TilesBuiltWhileHandingBackTheSamplesAreTheSame) {
    const uint32_t w = 300, h = 1290;  // six tile rows: bands of two, the last row 10 high
    // The layouts fill each of the three sample vectors, with two, three and four channels.
    for (PixelLayout layout : {PixelLayout::Rgb8, PixelLayout::GreyAlpha8, PixelLayout::Rgba16, PixelLayout::RgbF32}) {
        SCOPED_TRACE(int(layout));
        DecodedImage img;
        img.width = w;
        img.height = h;
        img.layout = layout;
        const size_t n = size_t(img.sample_count());
        for (size_t i = 0; i < n; ++i) {
            const uint32_t v = uint32_t(i * 2654435761u >> 7);
            // Just the vector that belongs to the layout is filled. The float samples run from
            // -0.05 to 1.06, so both conversions also meet values below 0 and above 1.
            if (layout_is_8bit(layout)) img.u8.push_back(uint8_t(v));
            else if (layout_is_16bit(layout)) img.u16.push_back(uint16_t(v));
            else img.f32.push_back(float(v % 1000) / 900.f - 0.05f);
        }
        // Has to come first: the releasing conversion on the next line empties the image.
        const TileMap expected = tiles_from_decoded(img);
        const TileMap built = tiles_from_decoded_releasing(img);
        EXPECT_TRUE(img.u8.empty() && img.u16.empty() && img.f32.empty());
        ASSERT_EQ(built.tile_count(), expected.tile_count());
        for (const TileCoord& c : expected.sorted_coords()) {
            ASSERT_TRUE(built.has_tile(c.tx, c.ty));
            // Compares whole tiles byte for byte, so the filler outside the picture must agree
            // too.
            EXPECT_EQ(std::memcmp(built.tile(c.tx, c.ty), expected.tile(c.tx, c.ty), kColorTileFloats * sizeof(float)), 0)
                << c.tx << ", " << c.ty;
        }
    }
}

// A PNG of one pixel with the given profile, made by our own writer.
fs::path png_with_profile(const TempDir& dir, const std::string& name, const std::vector<uint8_t>& profile) {
    const std::vector<uint8_t> px = {200, 40, 10};
    PngEncodeInput in;
    in.width = 1;
    in.height = 1;
    in.channels = 3;
    in.samples8 = px;
    in.icc_profile = std::span<const uint8_t>(profile);
    auto bytes = encode_png(in);
    // ASSERT_TRUE cannot be used in a function that returns a value, as it returns without one.
    EXPECT_TRUE(bytes.ok());
    write_bytes(dir.file(name), *bytes);
    return dir.file(name);
}

// Four outcomes: a known space is named in the info and its samples kept; sRGB is kept without an
// entry; a valid but unknown profile is applied to the pixels and leaves no entry; a damaged one
// is ignored.
TEST(RasterOpen, EmbeddedProfiles) {
    TempDir dir;
    const Rgba as_stored{200.f / 255.f, 40.f / 255.f, 10.f / 255.f, 1.f};
    {
        auto doc = open_raster_image(png_with_profile(dir, "adobe.png", build_rgb_icc_profile(WorkingSpace::AdobeRgb)));
        ASSERT_TRUE(doc.ok()) << doc.error().fmt();
        EXPECT_EQ(doc->info.at("profile"), "Adobe RGB (1998)");
        EXPECT_EQ(pixel_of(*doc, 0, 0), as_stored);
    }
    {
        auto doc = open_raster_image(png_with_profile(dir, "srgb.png", build_rgb_icc_profile(WorkingSpace::Srgb)));
        ASSERT_TRUE(doc.ok());
        EXPECT_EQ(doc->info.count("profile"), 0u);
        EXPECT_EQ(pixel_of(*doc, 0, 0), as_stored);
    }
    {
        // Adobe RGB's profile with its red colorant moved: valid, but no known space.
        std::vector<uint8_t> odd = build_rgb_icc_profile(WorkingSpace::AdobeRgb);
        // An ICC profile has a header of 128 bytes, then the tag count, then from byte 132 entries
        // of 12 bytes: signature, offset and size.
        const uint32_t tags = be32_at(odd, 128);
        for (uint32_t i = 0; i < tags; ++i) {
            const size_t e = 132 + 12 * i;
            if (std::memcmp(odd.data() + e, "rXYZ", 4) == 0) {
                // The offset counts from the start of the profile. The tag's data begins with 8
                // bytes of type and reserved space, before the X value.
                const size_t off = be32_at(odd, e + 4);
                odd[off + 8 + 1] ^= 0x40;  // X changes by 0.25
            }
        }
        auto doc = open_raster_image(png_with_profile(dir, "odd.png", odd));
        ASSERT_TRUE(doc.ok());
        EXPECT_EQ(doc->info.count("profile"), 0u);
        EXPECT_NE(pixel_of(*doc, 0, 0), as_stored);
        // Applying the profile changes colour, not alpha.
        EXPECT_EQ(pixel_of(*doc, 0, 0).a, 1.f);
    }
    {
        std::vector<uint8_t> damaged = build_rgb_icc_profile(WorkingSpace::AdobeRgb);
        // 140 bytes leave the header, the tag count and 8 bytes of the first entry. The size field
        // at the start is set to 140 as well, so that the damage lies in the tag table and not in
        // a size that disagrees with the data.
        damaged.resize(140);
        damaged[0] = 0, damaged[1] = 0, damaged[2] = 0, damaged[3] = 140;
        auto doc = open_raster_image(png_with_profile(dir, "damaged.png", damaged));
        ASSERT_TRUE(doc.ok());
        EXPECT_EQ(doc->info.count("profile"), 0u);
        EXPECT_EQ(pixel_of(*doc, 0, 0), as_stored);
    }
}

TEST(RasterOpen, InstalledReaderServesOpenByExtension) {
    TempDir dir;
    const std::vector<uint8_t> px = {1, 2, 3};
    PngEncodeInput in;
    in.width = 1;
    in.height = 1;
    in.channels = 3;
    in.samples8 = px;
    write_bytes(dir.file("x.PNG"), *encode_png(in));
    // Must run before the open below, which relies on the reader installed here. The upper-case
    // .PNG also checks that the extension's case does not matter.
    install_core_file_services();
    auto doc = open_document_by_extension(dir.file("x.PNG"));
    ASSERT_TRUE(doc.ok()) << doc.error().fmt();
    EXPECT_EQ(doc->width, 1u);
}

// A file that cannot be read is an Io error; one that is read but holds no picture is an Image
// error, even with a .png name.
TEST(RasterOpen, ErrorsOfTheDecoders) {
    TempDir dir;
    auto missing = open_raster_image(dir.file("missing.png"));
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().kind(), CoreError::Kind::Io);
    write_bytes(dir.file("text.png"), std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o', '\n'});
    auto text = open_raster_image(dir.file("text.png"));
    ASSERT_FALSE(text.ok());
    EXPECT_EQ(text.error().kind(), CoreError::Kind::Image);
}

}  // namespace
}  // namespace orvane
