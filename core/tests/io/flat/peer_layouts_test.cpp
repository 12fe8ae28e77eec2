// TIFF and GIF layouts opened beside independent decoders: every depth, sample format,
// plane layout and colour kind of the fixture table is made at test time by python3
// (and tiffcp), opened as a document, and compared pixel by pixel with its peer.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "io/flat/image_decode.h"
#include "io/flat/peer_layouts_script.h"
#include "io/flat/raster_open.h"
#include "io/flat/widen_rows.h"
#include "io/raster_test_support.h"
#include "support/python_peer.h"
#include "support/vector_targets.h"

namespace orvane {
namespace {

using namespace orvane::test;

struct LayoutCase {
    const char* name;
    const char* peer;  // see peer_layouts_script.h
    PixelLayout layout;
    float tolerance;  // largest difference to the peer, in 0 … 1
};

constexpr float kOneLevel = 1.f / 255.f + 1e-6f;

struct Reference {
    uint32_t width = 0, height = 0;
    std::vector<float> rgba;
};

std::optional<Reference> read_reference(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    Reference r;
    if (!(in >> r.width >> r.height) || in.get() != '\n') return std::nullopt;
    r.rgba.resize(size_t(r.width) * r.height * 4);
    in.read(reinterpret_cast<char*>(r.rgba.data()), std::streamsize(r.rgba.size() * sizeof(float)));
    if (!in) return std::nullopt;
    return r;
}

// Makes the fixtures and references of the cases in one python run.
void make_fixtures(const TempDir& dir, const std::vector<LayoutCase>& cases) {
    std::vector<std::string> argv = {kSystemPython, "-c", kPeerLayoutsScript, dir.path().string()};
    for (const LayoutCase& c : cases) argv.push_back(std::string(c.name) + ":" + c.peer);
    const ToolRun made = run_tool(argv);
    ASSERT_TRUE(succeeded(made, "making the fixtures")) << made.out;
}

fs::path fixture_path(const TempDir& dir, const LayoutCase& c) {
    const std::string name = c.name;
    return dir.file(name + (name.rfind("gif", 0) == 0 ? ".gif" : ".tif"));
}

// The largest difference between the document's pixels and the peer's, over all samples.
float largest_difference(const Document& doc, const Reference& ref) {
    float worst = 0.f;
    for (uint32_t y = 0; y < ref.height; ++y)
        for (uint32_t x = 0; x < ref.width; ++x) {
            const Rgba p = doc.layers.at(0).tiles()->read_pixel(int32_t(x), int32_t(y));
            const float* q = &ref.rgba[(size_t(y) * ref.width + x) * 4];
            const float got[4] = {p.r, p.g, p.b, p.a};
            // A transparent pixel's colour says nothing.
            const int first = p.a == 0.f && q[3] == 0.f ? 3 : 0;
            for (int c = first; c < 4; ++c) worst = std::max(worst, std::fabs(got[c] - q[c]));
        }
    return worst;
}

void check_cases(const std::vector<LayoutCase>& cases) {
    TempDir dir;
    make_fixtures(dir, cases);
    if (::testing::Test::HasFatalFailure()) return;
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = fixture_path(dir, c);
        // Every case is looked at, whatever the ones before it gave.
        auto decoded = decode_image_file(path);
        if (!decoded.ok()) {
            ADD_FAILURE() << decoded.error().fmt();
            std::printf("%-30s refused: %s\n", c.name, decoded.error().fmt().c_str());
            continue;
        }
        EXPECT_EQ(int(decoded->layout), int(c.layout));
        const std::optional<Reference> ref = read_reference(dir.file(std::string(c.name) + ".ref"));
        ASSERT_TRUE(ref.has_value()) << "the peer's picture is missing";
        // The opener widens samples with a vector kernel: the same pixels on every target.
        float worst = 0.f;
        for_each_vector_target(widen_rows_compiled_targets(), [&](int64_t) {
            auto doc = open_raster_image(path);
            if (!doc.ok() || doc->width != ref->width || doc->height != ref->height) {
                ADD_FAILURE() << (doc.ok() ? "the peer's picture has another size" : doc.error().fmt());
                worst = 1.f;
                return;
            }
            EXPECT_EQ(doc->bit_depth, layout_is_8bit(c.layout) ? 8 : 16);
            EXPECT_EQ(doc->info.count("mode") ? doc->info.at("mode") : "",
                      layout_is_grey(c.layout) ? "Grayscale" : "");
            worst = std::max(worst, largest_difference(*doc, *ref));
        });
        EXPECT_LE(worst, c.tolerance) << "largest difference " << worst * 255.f << "/255 to " << c.peer;
        std::printf("%-30s %-8s largest difference %.3f/255\n", c.name, c.peer, double(worst * 255.f));
    }
}

// Layouts that were refused, or opened with wrong pixels, beside the decoder that reads
// them right; where the peers disagree (signed samples, L*a*b*, CMYK with alpha) the
// reference is computed from the samples written.
TEST(PeerLayouts, TiffLayoutsMatchTheirPeers) {
    ORVANE_REQUIRE_PEER(numpy_and_pil());
    ORVANE_REQUIRE_PEER(tool_present(kConvert, "imagemagick"));
    ORVANE_REQUIRE_PEER(tool_present("tiffcp", "libtiff-tools"));
    using L = PixelLayout;
    const std::vector<LayoutCase> cases = {
        {"grey1", "pil", L::Grey8, kOneLevel},
        {"grey1_white", "pil", L::Grey8, kOneLevel},
        {"grey2", "pil", L::Grey8, kOneLevel},
        {"grey2_white", "pil", L::Grey8, kOneLevel},
        {"grey4", "pil", L::Grey8, kOneLevel},
        {"grey4_white", "pil", L::Grey8, kOneLevel},
        {"grey1_white_tiled", "pil", L::Grey8, kOneLevel},
        {"grey12", "magick", L::Grey16, kOneLevel},
        {"grey16_white", "magick", L::Grey16, kOneLevel},
        {"grey_u32", "magick", L::Grey16, kOneLevel},
        {"grey_f32", "magick", L::Grey16, kOneLevel},
        // no PhotometricInterpretation: one colour sample is min-is-black grey
        {"grey_f32_untagged", "pil_float", L::Grey16, kOneLevel},
        {"rgb_f16", "magick", L::RgbF32, kOneLevel},
        {"rgb_f64", "magick", L::RgbF32, kOneLevel},
        {"planar_rgb_f32", "magick", L::RgbF32, kOneLevel},
        {"palette1", "pil", L::Rgb8, kOneLevel},
        {"palette2", "pil", L::Rgb8, kOneLevel},
        {"palette4", "pil", L::Rgb8, kOneLevel},
        {"palette8", "pil", L::Rgb8, kOneLevel},
        {"palette4_tiled", "pil", L::Rgb8, kOneLevel},
        {"palette16", "magick", L::Rgb16, kOneLevel},
        {"signed8", "samples", L::Grey8, kOneLevel},
        {"signed16", "samples", L::Grey16, kOneLevel},
        {"signed16_lzw", "samples", L::Grey16, kOneLevel},
        {"signed32", "samples", L::Grey16, kOneLevel},
        {"planar_rgb8", "pil", L::Rgb8, kOneLevel},
        {"planar_rgb16", "magick", L::Rgb16, kOneLevel},
        {"planar_rgb16_tiled", "magick", L::Rgb16, kOneLevel},
        {"planar_rgba8", "pil", L::Rgba8, kOneLevel},
        {"planar_rgba16_associated", "samples", L::Rgba16, kOneLevel},
        {"planar_rgb16_no_room_for_alpha", "samples", L::Rgb16, kOneLevel},
        {"cmyk16", "magick", L::Rgb16, kOneLevel},
        {"cmyk_f32", "magick", L::Rgb16, kOneLevel},
        {"cmyk_alpha8", "samples", L::Rgba8, kOneLevel},
        {"cmyk_alpha16", "samples", L::Rgba16, kOneLevel},
        {"lab8", "samples", L::Rgb8, kOneLevel},
        {"lab8_lzw", "samples", L::Rgb8, kOneLevel},
        {"lab16", "samples", L::Rgb16, kOneLevel},
        {"icclab8", "samples", L::Rgb8, kOneLevel},
    };
    check_cases(cases);
}

// Kinds libtiff's RGBA reader opened right keep exactly its pixels.
TEST(PeerLayouts, TiffKindsTheRgbaReaderOpenedKeepItsPixels) {
    ORVANE_REQUIRE_PEER(numpy_and_pil());
    ORVANE_REQUIRE_PEER(tool_present("tiffcp", "libtiff-tools"));
    ORVANE_REQUIRE_PEER(tool_present("tiff2rgba", "libtiff-tools"));
    using L = PixelLayout;
    const std::vector<LayoutCase> cases = {
        {"palette8_lzw", "rgba", L::Rgb8, 0.f},
        {"cmyk8_lzw", "rgba", L::Rgb8, 0.f},
        {"cmyk8", "rgba", L::Rgb8, 0.f},
    };
    check_cases(cases);
}

// GIF files the peers open: no colour table at all (Pillow's default of greys, index i
// the grey i), and image data that ends without its block terminator, or with a code size
// above 8; and the first frame of files written by Pillow and ImageMagick (interlaced,
// transparent, a full code table cleared).
TEST(PeerLayouts, GifFilesMatchTheirPeers) {
    ORVANE_REQUIRE_PEER(numpy_and_pil());
    using L = PixelLayout;
    const std::vector<LayoutCase> cases = {
        {"gif_no_colour_table", "pil", L::Rgba8, 0.f},
        {"gif_no_block_end", "pil", L::Rgba8, 0.f},
        {"gif_trailer_without_block_end", "pil", L::Rgba8, 0.f},
        {"gif_code_size_9", "pil", L::Rgba8, 0.f},
        {"gif_code_size_11", "pil", L::Rgba8, 0.f},
        {"gif_code_size_2_table_256", "pil", L::Rgba8, 0.f},
        {"gif_pillow_interlaced", "pil", L::Rgba8, 0.f},
        {"gif_pillow_transparent", "pil", L::Rgba8, 0.f},
        {"gif_magick_two_frames", "pil", L::Rgba8, 0.f},
    };
    check_cases(cases);
}

}  // namespace
}  // namespace orvane
