// Exporting documents, checked by independent programs (pngcheck, tiffinfo, exiftool,
// webpinfo, ImageMagick) and by reading the files back; atomic replacement of the target.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <limits>

#include "io/atomic_file.h"
#include "io/core_file_services.h"
#include "io/icc/icc_working_space.h"
#include "io/flat/image_decode.h"
#include "io/flat/image_decode_metadata.h"
#include "io/raster_export.h"
#include "io/flat/raster_export_flatten.h"
#include "io/jpeg/jpeg_encode.h"
#include "io/icc/icc_writer.h"
#include "io/flat/raster_export_density.h"
#include "io/flat/matte_rows.h"
#include "pixels/blend/blend_rows_kernel.h"
#include "support/vector_targets.h"
#include "model/format_table.h"
#include "support/format_table_guard.h"
#include "io/raster_test_support.h"

namespace orvane {
namespace {

using namespace orvane::test;

// Red rises with x, green with y, and blue stays at 0.25, so a swapped channel or axis shows in
// the pixels. Alpha applies to the corner pixel (0, 0) alone: a single pixel decides whether the
// picture counts as transparent.
Document colour_doc(uint32_t w = 6, uint32_t h = 4, float alpha = 1.f) {
    return make_document(w, h, [&](uint32_t x, uint32_t y) {
        return Rgba{float(x) / float(w), float(y) / float(h), 0.25f, (x == 0 && y == 0) ? alpha : 1.f};
    });
}

// Values run from 0 at the corner to (4 + 2) / 8 = 0.75. Equal channels come together with the
// mode entry set below, so the document is grey by its pixels and by its mode.
Document grey_doc(float corner_alpha = 1.f) {
    Document d = make_document(5, 3, [&](uint32_t x, uint32_t y) {
        const float v = float(x + y) / 8.f;
        return Rgba{v, v, v, (x == 0 && y == 0) ? corner_alpha : 1.f};
    });
    d.info["mode"] = "Grayscale";
    return d;
}

// A bad exit code fails the test without ending it, and the text is still returned for the
// caller's own messages.
std::string png_info(const fs::path& p) {
    const ToolRun r = run_tool({"pngcheck", "-v", p.string()});
    EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
    return r.out;
}

bool has(const std::string& hay, const std::string& needle) { return hay.find(needle) != std::string::npos; }

TEST(RasterExport, PngKindsCheckedByPngcheck) {
    ORVANE_REQUIRE_PEER(tool_present("pngcheck", "pngcheck"));
    TempDir dir;
    struct Case {
        const char* label;
        Document doc;
        ExportOptions options;
        const char* kind;  // as pngcheck prints it (bits per pixel)
    };
    ExportOptions sixteen;
    sixteen.bit_depth = 16;
    std::vector<Case> cases;
    cases.push_back({"opaque colour", colour_doc(), {}, "24-bit RGB,"});
    // 0.998 * 255 is 254.49, which rounds to 254 and not 255, so a corner this close to opaque
    // must still bring in an alpha channel.
    cases.push_back({"alpha 0.998", colour_doc(6, 4, 0.998f), {}, "32-bit RGB+alpha"});
    cases.push_back({"16-bit colour", colour_doc(), sixteen, "48-bit RGB,"});
    cases.push_back({"grey", grey_doc(), {}, "8-bit grayscale,"});
    // Two samples of 8 bits make the 16 here; it is not a 16-bit depth. The commas in the opaque
    // kinds keep them from matching a "+alpha" line.
    cases.push_back({"grey with transparency", grey_doc(0.f), {}, "16-bit grayscale+alpha"});
    for (Case& c : cases) {
        const fs::path p = dir.file("out.png");
        ASSERT_TRUE(export_document(c.doc, p, c.options).ok()) << c.label;
        const std::string info = png_info(p);
        EXPECT_TRUE(has(info, c.kind)) << c.label << "\n" << info;
        // PNG states density per metre: 72 / 0.0254 = 2834.6, rounded to 2835, for a document that
        // names no resolution. Either of the two wordings will do.
        EXPECT_TRUE(has(info, "2835 pixels per meter") || has(info, "2835x2835 pixels/meter")) << c.label << info;
        EXPECT_FALSE(has(info, "iCCP")) << c.label;
    }
}

TEST(RasterExport, PngDensityProfileAndPixels) {
    ORVANE_REQUIRE_PEER(tool_present("pngcheck", "pngcheck"));
    TempDir dir;
    Document doc = colour_doc();
    doc.info["resolution"] = "300";
    doc.info["profile"] = "Display P3";
    // The upper-case name also checks that the extension is matched without regard to case.
    const fs::path p = dir.file("IMAGE.PNG");
    ASSERT_TRUE(export_document_default(doc, p).ok());
    const std::string info = png_info(p);
    // 300 / 0.0254 = 11811.02, so 11811 pixels per metre.
    EXPECT_TRUE(has(info, "11811")) << info;
    EXPECT_TRUE(has(info, "iCCP")) << info;
    auto img = decode_image_file(p);
    ASSERT_TRUE(img.ok());
    ASSERT_TRUE(img->icc_profile.has_value());
    EXPECT_EQ(recognize_working_space(*img->icc_profile), WorkingSpace::DisplayP3);
    EXPECT_EQ(img->layout, PixelLayout::Rgb8);
    // Index (1 * 6 + 3) * 3 = 27 in rows of six RGB pixels. The expected byte is 128, the
    // document's own 0.5: the profile describes the numbers, it does not change them.
    EXPECT_EQ(img->u8[(1 * 6 + 3) * 3 + 0], uint8_t(0.5f * 255 + 0.5f));  // pixel (3, 1): red 3/6
    // A grey export carries no profile whatever the policy.
    ExportOptions always;
    always.profile_policy = 1;
    ASSERT_TRUE(export_document(grey_doc(), dir.file("g.png"), always).ok());
    EXPECT_FALSE(has(png_info(dir.file("g.png")), "iCCP"));
    // The same options on a colour document that names no profile do write one, so the missing
    // profile above comes from the grey mode and not from the policy.
    ASSERT_TRUE(export_document(colour_doc(), dir.file("s.png"), always).ok());
    EXPECT_TRUE(has(png_info(dir.file("s.png")), "iCCP"));
}

// Joins both streams, so what tiffinfo puts on its error stream appears in the failure messages as
// well.
std::string tiff_info(const fs::path& p) {
    const ToolRun r = run_tool({"tiffinfo", p.string()});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    return r.out + r.err;
}

TEST(RasterExport, TiffCheckedByTiffinfo) {
    ORVANE_REQUIRE_PEER(tool_present("tiffinfo", "libtiff-tools"));
    TempDir dir;
    struct Case {
        const char* label;
        Document doc;
        uint8_t bit_depth, compression;
        const char* samples;
        const char* bits;
        const char* scheme;
    };
    std::vector<Case> cases;
    cases.push_back({"grey", grey_doc(), 0, 0, "Samples/Pixel: 1", "Bits/Sample: 8", "None"});
    // Unlike PNG, which keeps grey plus alpha as two samples, a transparent grey TIFF is expected
    // with four.
    cases.push_back({"grey with transparency", grey_doc(0.f), 0, 1, "Samples/Pixel: 4", "Bits/Sample: 8", "LZW"});
    cases.push_back({"colour 16 deflate", colour_doc(), 16, 2, "Samples/Pixel: 3", "Bits/Sample: 16", "AdobeDeflate"});
    for (Case& c : cases) {
        c.doc.info["resolution"] = "300";
        ExportOptions o;
        o.bit_depth = c.bit_depth;
        o.tiff_compression = c.compression;
        const fs::path p = dir.file("out.tif");
        ASSERT_TRUE(export_document(c.doc, p, o).ok()) << c.label;
        const std::string info = tiff_info(p);
        EXPECT_TRUE(has(info, c.samples)) << c.label << info;
        EXPECT_TRUE(has(info, c.bits)) << c.label << info;
        EXPECT_TRUE(has(info, c.scheme)) << c.label << info;
        EXPECT_TRUE(has(info, "Resolution: 300, 300 pixels/inch")) << c.label << info;
        // The predictor is looked for with LZW and Deflate; the uncompressed case makes no claim
        // about it.
        if (c.compression) {
            EXPECT_TRUE(has(info, "horizontal differencing")) << c.label << info;
        }
        // The rational is exactly 30000/100.
        const std::vector<uint8_t> b = read_bytes(p);
        // Two little-endian 32-bit numbers: 30 75 00 00 is 0x7530 = 30000, and then 100. The
        // search covers the whole file, so the place of the rational is left open.
        const std::vector<uint8_t> rational = {0x30, 0x75, 0, 0, 100, 0, 0, 0};
        EXPECT_NE(std::search(b.begin(), b.end(), rational.begin(), rational.end()), b.end()) << c.label;
        auto back = decode_image_file(p);
        ASSERT_TRUE(back.ok()) << back.error().fmt();
        EXPECT_EQ(back->width, c.doc.width);
    }
}

TEST(RasterExport, JpegDensityAndExifCheckedByExiftool) {
    ORVANE_REQUIRE_PEER(tool_present("exiftool", "libimage-exiftool-perl"));
    TempDir dir;
    // An EXIF block with Make "Orvane" and Orientation 6.
    std::vector<uint8_t> exif = {'I', 'I', 42, 0, 8, 0, 0, 0, 2, 0};
    // Both helpers append little-endian numbers, as the "II" header above promises.
    auto le16 = [&](uint16_t v) { exif.insert(exif.end(), {uint8_t(v), uint8_t(v >> 8)}); };
    auto le32 = [&](uint32_t v) { exif.insert(exif.end(), {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}); };
    // Tag 271 (Make), type 2 (ASCII), 7 bytes with the final zero. The text is too long for the
    // entry, so an offset stands there: 8 header bytes, 2 for the entry count, 24 for two entries
    // and 4 for the next-directory link make 38, just where the text is appended below. A change
    // in the number of entries must change this sum.
    le16(271), le16(2), le32(7), le32(8 + 2 + 24 + 4);
    // Tag 274 (Orientation), type 3 (16-bit), one value. The value 6 fits into the four-byte field
    // itself, and the last zero fills the other half.
    le16(274), le16(3), le32(1), le16(6), le16(0);
    le32(0);
    exif.insert(exif.end(), {'O', 'r', 'v', 'a', 'n', 'e', 0});
    Document doc = colour_doc(16, 16, 0.5f);
    doc.exif = exif;
    doc.info["resolution"] = "300";
    const fs::path p = dir.file("photo.jpg");
    ASSERT_TRUE(export_document_default(doc, p).ok());
    // With -n exiftool prints raw numbers, which the expectations below compare; -s prints tag
    // names in place of descriptions.
    ToolRun r = run_tool({"exiftool", "-s", "-n", "-XResolution", "-ResolutionUnit", "-Make", "-Orientation",
                          "-ColorSpace", p.string()});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_TRUE(has(r.out, "XResolution                     : 300")) << r.out;
    EXPECT_TRUE(has(r.out, "Make                            : Orvane")) << r.out;
    // The block went in with Orientation 6 and must come out with 1, while Make passes through
    // unchanged.
    EXPECT_TRUE(has(r.out, "Orientation                     : 1")) << r.out;
    // The source block has no ColorSpace entry, so the export has to add it; 1 stands for sRGB in
    // EXIF.
    EXPECT_TRUE(has(r.out, "ColorSpace                      : 1")) << r.out;
    ExportOptions bare;
    bare.omit_metadata = true;
    ASSERT_TRUE(export_document(doc, p, bare).ok());
    // The whole block has to go, including the tags the export would otherwise write itself.
    EXPECT_FALSE(extract_exif_block(read_bytes(p)).has_value());
    // PNG and TIFF exports never carry EXIF.
    ASSERT_TRUE(export_document_default(doc, dir.file("x.png")).ok());
    EXPECT_FALSE(extract_exif_block(read_bytes(dir.file("x.png"))).has_value());
    // Without a resolution: 72.
    doc.info.erase("resolution");
    ASSERT_TRUE(export_document_default(doc, p).ok());
    EXPECT_EQ(image_resolution_dpi(read_bytes(p)), 72.f);
}

// A JPEG export streams the canvas into the encoder a band at a time; the file must be the
// one the whole flattened canvas gives: transparency on the white matte, a blended second
// layer, several bands, every format, with and without the profile.
TEST(RasterExport, JpegExportIsTheWholeCanvasEncoding) {
    // Alpha below takes the steps 0 to 1 in tenths, and rows 255 and 511 are fully transparent, so
    // those rows must come out as pure matte.
    const uint32_t w = 70, h = 600;
    Document doc = make_document(w, h, [&](uint32_t x, uint32_t y) {
        return Rgba{float(x) / float(w), float(y % 97) / 96.f, 0.3f + 0.4f * float((x + y) % 5) / 4.f,
                    y % 256 == 255 ? 0.f : float((x * 3 + y) % 11) / 10.f};
    });
    Layer top = doc.new_raster_layer("top");
    top.props.blend_mode = BlendMode::Multiply;
    // Covers rows 200 to 399 alone, so the picture has stretches with one layer and with two. The
    // vector must hold exactly width times 200 pixels to match the rectangle.
    std::vector<Rgba> px(size_t(w) * 200, Rgba{0.9f, 0.2f, 0.5f, 0.6f});
    *top.tiles() = TileMap::from_pixel_rows(Rect{0, 200, int32_t(w), 200}, px);
    ASSERT_TRUE(doc.insert_layer(LayerPlace{std::nullopt, 1}, std::move(top)).ok());
    doc.info["resolution"] = "300";
    // The reference is flattened once, outside the loops, since neither format nor profile policy
    // changes the pixels.
    const FlatExport flat = flatten_for_export(doc, FlatSamples::MatteRgb8, 1.f);
    for (uint8_t format : {0, 1, 2})
        for (uint8_t policy : {2, 1}) {
            SCOPED_TRACE("format " + std::to_string(format) + ", profile policy " + std::to_string(policy));
            ExportOptions o;
            o.jpeg_format = format;
            // Two quality settings, so the comparison does not rest on one set of quantisation
            // tables.
            o.jpeg_quality = format == 0 ? 4 : 10;
            o.profile_policy = policy;
            std::optional<std::vector<uint8_t>> icc;
            if (policy == 1) icc = build_rgb_icc_profile(WorkingSpace::Srgb);
            // The span borrows from icc, which must stay alive until encode_jpeg returns. Without
            // a profile it stays empty, which is what policy 2 is expected to give here.
            std::optional<std::span<const uint8_t>> icc_span;
            if (icc) icc_span = std::span<const uint8_t>(*icc);
            auto whole =
                encode_jpeg(flat.u8, w, h, *o.jpeg_quality, format, o.jpeg_scans, icc_span, false, false);
            ASSERT_TRUE(whole.ok());
            auto exported = encode_flat_export(doc, ExportFormat::Jpeg, o);
            ASSERT_TRUE(exported.ok()) << exported.error().fmt();
            // The reference encoder is not told the resolution, so the density is patched in
            // before the files are compared byte for byte.
            EXPECT_EQ(*exported, set_jpeg_density(*whole, 300.f));
        }
}

// A document of one plain layer is exported from the layer's tiles without a composite
// of each band: the file must still be the whole flattened canvas's encoding, whatever the
// pixels hold, where tiles are absent, on every instruction set.
TEST(RasterExport, JpegOfOneLayerIsTheWholeCanvasEncoding) {
    const uint32_t w = 300, h = 530;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Alphas inside, at the edge of and outside the range 0 to 1, and not a number; infinite and
    // NaN colours under zero alpha; and a NaN and a negative colour at full alpha. Both paths must
    // turn them into the same bytes.
    const Rgba odd[] = {{0.2f, 0.4f, 0.6f, 0.5f}, {0.9f, 0.1f, 0.3f, 0.f}, {0.4f, 0.5f, 0.6f, -0.25f},
                        {0.7f, 0.8f, 0.9f, 1.5f}, {0.3f, 0.3f, 0.3f, nan}, {inf, nan, 0.5f, 0.f},
                        {nan, 0.5f, -2.f, 1.f}};
    Document doc = make_document(w, h, [&](uint32_t x, uint32_t y) {
        // One pixel in 13 along a row takes an odd value, and its column and row choose which. At
        // x = 13, y = 0 the index is (1 + 0) % 7 = 1, the entry with zero alpha.
        if ((x + y) % 13 == 0) return odd[(x / 13 + y) % std::size(odd)];
        return Rgba{float(x) / float(w), float(y % 97) / 96.f, 0.3f + 0.4f * float((x + y) % 5) / 4.f, 1.f};
    });
    // Leaves a hole in the only layer, which the export must fill just as the flattened canvas
    // does.
    doc.layers[0].tiles()->remove_tile(1, 1);
    // The union of both target sets matters because the two paths use different row kernels. The
    // reference is made anew inside, so both sides run on the same target.
    test::for_each_vector_target(matte_rows_compiled_targets() | blend_rows_compiled_targets(), [&](int64_t) {
        const FlatExport flat = flatten_for_export(doc, FlatSamples::MatteRgb8, 1.f);
        for (uint8_t format : {0, 1}) {
            SCOPED_TRACE("format " + std::to_string(format));
            ExportOptions o;
            o.jpeg_format = format;
            o.profile_policy = 0;
            // The options leave quality alone while the reference asks for 10, so this also pins
            // the default quality of the exporter.
            auto whole = encode_jpeg(flat.u8, w, h, 10, format, o.jpeg_scans, std::nullopt, false, false);
            ASSERT_TRUE(whole.ok());
            auto exported = encode_flat_export(doc, ExportFormat::Jpeg, o);
            ASSERT_TRUE(exported.ok()) << exported.error().fmt();
            EXPECT_EQ(*exported, set_jpeg_density(*whole, 72.f));
        }
    });
}

TEST(RasterExport, WebpGifBmpTgaCheckedByPeers) {
    ORVANE_REQUIRE_PEER(tool_present("webpinfo", "webp"));
    ORVANE_REQUIRE_PEER(tool_present(kIdentify, "imagemagick"));
    TempDir dir;
    const Document opaque = colour_doc();
    const Document soft = colour_doc(6, 4, 0.f);
    // Passed on purpose to formats tested here at 8 bits: the export must succeed and fall back to
    // 8 bits without an error.
    ExportOptions sixteen;
    sixteen.bit_depth = 16;

    ASSERT_TRUE(export_document(soft, dir.file("a.webp"), sixteen).ok());
    ToolRun r = run_tool({"webpinfo", dir.file("a.webp").string()});
    EXPECT_EQ(r.exit_code, 0) << r.out;
    EXPECT_TRUE(has(r.out, "Format: Lossless")) << r.out;
    auto w = decode_image_file(dir.file("a.webp"));
    ASSERT_TRUE(w.ok());
    EXPECT_EQ(w->layout, PixelLayout::Rgba8);
    ASSERT_TRUE(export_document(opaque, dir.file("b.webp"), {}).ok());
    // An opaque document gives three channels, where the transparent corner above gave four.
    EXPECT_EQ(decode_image_file(dir.file("b.webp"))->layout, PixelLayout::Rgb8);

    struct Case {
        const char* file;
        const Document* doc;
        // The space before the depth matters: "srgb 8" does not match "srgba 8", so the BMP and
        // the opaque TGA are shown to have no alpha channel.
        const char* expect;  // in identify's "%m %wx%h %[channels] %z"
    };
    const std::vector<Case> cases = {
        {"a.gif", &soft, "GIF 6x4"}, {"a.bmp", &soft, "BMP3 6x4 srgb 8"}, {"a.tga", &soft, "TGA 6x4 srgba 8"},
        {"b.tga", &opaque, "TGA 6x4 srgb 8"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(export_document(*c.doc, dir.file(c.file), sixteen).ok()) << c.file;
        r = run_tool({kIdentify, "-format", "%m %wx%h %[channels] %z", dir.file(c.file).string()});
        EXPECT_EQ(r.exit_code, 0) << r.err;
        EXPECT_TRUE(has(r.out, c.expect)) << c.file << ": " << r.out;
    }
    // The GIF keeps the transparent corner.
    auto g = decode_image_file(dir.file("a.gif"));
    ASSERT_TRUE(g.ok());
    // Four bytes per pixel: byte 3 is the alpha of the corner, and 4 * 5 + 3 = 23 that of the last
    // pixel in the first row, which must stay opaque.
    EXPECT_EQ(g->u8[3], 0);
    EXPECT_EQ(g->u8[4 * 5 + 3], 255);
}

TEST(RasterExport, BmpMattesOntoWhite) {
    TempDir dir;
    const Document doc = make_document(1, 1, [](uint32_t, uint32_t) { return Rgba{1.f, 0.f, 0.f, 0.5f}; });
    ASSERT_TRUE(export_document_default(doc, dir.file("r.bmp")).ok());
    auto img = decode_image_file(dir.file("r.bmp"));
    ASSERT_TRUE(img.ok());
    // Half-transparent red over white: red is 0.5 + 0.5 = 1, green and blue are 0 + 0.5, and 127.5
    // rounds up to 128.
    EXPECT_EQ(img->u8, (std::vector<uint8_t>{255, 128, 128}));
}

TEST(RasterExport, DispatchAndExtensions) {
    const testing::FormatTableGuard formats;  // the installed table comes back however the test ends
    clear_file_formats();  // an empty table: no extension is written
    TempDir dir;
    const Document doc = colour_doc();
    // A name without an extension gets the same message as an unknown one, with the full path in
    // it.
    for (const char* name : {"noext", "x.psdx", "x.psd", "x.psb", "x.orvane"}) {
        const Status s = export_document_default(doc, dir.file(name));
        ASSERT_FALSE(s.ok()) << name;
        EXPECT_EQ(s.error().fmt(), "invalid file format: unsupported export extension: " + dir.file(name).string());
    }
    bool native_called = false;
    FileFormat native;
    native.name = "Orvane package";
    // Registered in lower case and without the dot; the export below asks for "x.ORVANE" and must
    // still find it.
    native.extensions = {"orvane"};
    native.write = [&](const Document&, const fs::path&, const ExportOptions&) {
        native_called = true;
        return Status{};
    };
    add_file_format(std::move(native));
    ExportOptions odd;
    // No valid depth, yet the export succeeds: option values are left to the writer of the format,
    // and this one ignores them.
    odd.bit_depth = 99;
    EXPECT_TRUE(export_document(doc, dir.file("x.ORVANE"), odd).ok());
    EXPECT_TRUE(native_called);
    install_core_file_services();  // as every other test of this program expects
    EXPECT_EQ(export_format_from_path("a/IMAGE.PNG"), ExportFormat::Png);
    EXPECT_EQ(export_format_from_path("a/b.jpeg"), ExportFormat::Jpeg);
    // A name that starts with its only dot is a hidden file without an extension, by the rules of
    // std::filesystem.
    EXPECT_EQ(export_format_from_path("a/.png"), std::nullopt);
}

TEST(RasterExport, ResolutionParsingAndDensityPatches) {
    Document d;
    // The text must be a positive number from end to end: a fraction is kept, while zero, a
    // negative value, a word or a trailing unit falls back to 72.
    for (auto [text, dpi] : std::vector<std::pair<const char*, float>>{
             {"300", 300.f}, {"299.5", 299.5f}, {"0", 72.f}, {"-5", 72.f}, {"abc", 72.f}, {"300dpi", 72.f}}) {
        d.info["resolution"] = text;
        EXPECT_EQ(document_export_dpi(d), dpi) << text;
    }
    // A JPEG without JFIF gets an APP0 inserted after SOI.
    const std::vector<uint8_t> bare = {0xFF, 0xD8, 0xFF, 0xDB, 0x00, 0x02, 0xFF, 0xD9};
    const auto patched = set_jpeg_density(bare, 96.f);
    // Two marker bytes plus a JFIF segment of 16: length 2, identifier 5, version 2, unit 1,
    // densities 4, thumbnail size 2.
    ASSERT_EQ(patched.size(), bare.size() + 18);
    EXPECT_EQ(image_resolution_dpi(patched), 96.f);
}

TEST(RasterExport, FailedExportLeavesTargetAndNoTemporaryFile) {
    TempDir dir;
    const fs::path target = dir.file("keep.gif");
    write_bytes(target, {'o', 'l', 'd'});
    // GIF cannot hold a picture wider than 65535 pixels: the codec fails.
    const Document wide = make_document(70000, 1, [](uint32_t, uint32_t) { return Rgba{1, 1, 1, 1}; });
    const Status s = export_document_default(wide, target);
    ASSERT_FALSE(s.ok());
    // The kind tells an encoder failure from a file system failure, which would be Io.
    EXPECT_EQ(s.error().kind(), CoreError::Kind::Image);
    EXPECT_EQ(read_bytes(target), (std::vector<uint8_t>{'o', 'l', 'd'}));
    EXPECT_TRUE(test::hidden_temporary_files(dir.path()).empty());
}

TEST(RasterExport, RenameThatKeepsFailingGivesUpAfterSixAttempts) {
    TempDir dir;
    // A non-empty folder in the target's place cannot be replaced by a file.
    const fs::path target = dir.file("locked.png");
    // The picture itself encodes well, so the failure comes at the last step, when the finished
    // file is to take the target's name.
    fs::create_directory(target);
    write_bytes(target / "inside", {1});
    const auto start = std::chrono::steady_clock::now();
    const Status s = export_document_default(colour_doc(), target);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.error().kind(), CoreError::Kind::Io);
    // A lower limit alone, so a slow machine cannot fail the test. Giving up at the first refusal
    // would return much sooner, so the time shows that the export waited and tried again.
    EXPECT_GE(elapsed, std::chrono::milliseconds(450));
    EXPECT_TRUE(test::hidden_temporary_files(dir.path()).empty());
    EXPECT_TRUE(fs::exists(target / "inside"));
}

TEST(RasterExport, TemporaryFileNeverFollowsALink) {
    TempDir dir;
    const fs::path victim = dir.file("victim");
    write_bytes(victim, {'v'});
    const fs::path target = dir.file("out.png");
    // Links planted at the fixed name of earlier versions and at a name of this one.
    fs::create_symlink(victim, dir.file(".out.png.tmp"));
    // This name comes from the function that builds the temporary names, with a chosen token, so
    // the link has the form the writer uses now.
    fs::create_symlink(victim, dir.file(atomic_temp_name("out.png", "planted1")));
    ASSERT_TRUE(export_document_default(colour_doc(), target).ok());
    // Writing through either link would have put PNG bytes into the victim.
    EXPECT_EQ(read_bytes(victim), (std::vector<uint8_t>{'v'}));
    EXPECT_TRUE(decode_image_file(target).ok());
    EXPECT_TRUE(test::hidden_temporary_files(dir.path()).empty());
}

TEST(RasterExport, PdfGoesThroughTheAtomicWriterToo) {
    TempDir dir;
    const fs::path target = dir.file("doc.pdf");
    // An existing file makes this a replacement and not a first write.
    write_bytes(target, {'o', 'l', 'd'});
    ASSERT_TRUE(export_document_default(colour_doc(), target).ok());
    const auto b = read_bytes(target);
    // Has to stop the test when it fails, because the string below reads eight bytes without a
    // check.
    ASSERT_GE(b.size(), 8u);
    EXPECT_EQ(std::string(b.begin(), b.begin() + 8), "%PDF-1.4");
    EXPECT_TRUE(test::hidden_temporary_files(dir.path()).empty());
}

}  // namespace
}  // namespace orvane
