/*
 * Checks how .cube files become looks: the name taken from the path, the index and table that
 * loading registers, and the colours the table produces. The cubes are written as text into a
 * temporary folder and loaded with load_cube_look_file, whose index serves both the table lookup
 * and the colour operation. Loaded looks outlast a test, so the registration test counts from what
 * was there at its start. The last test sends one image through ffmpeg and through
 * color_lookup_tiles and compares them channel by channel.
 */
#include "io/cube_look_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "image/color_lookup/color_lookup_op.h"
#include "image/color_lookup/look_library.h"
#include "io/flat/png_file.h"
#include "ops/registry/look_names.h"
#include "support/file_bytes.h"
#include "support/peer_required.h"
#include "support/temp_folder.h"

namespace orvane {
namespace {

// A 2-point table whose every entry is (v, v, v).
std::string flat_cube(float v) {
    std::string text = "LUT_3D_SIZE 2\n";
    // Two points on each of three axes make 2 * 2 * 2 = 8 entries.
    for (int i = 0; i < 8; ++i) text += std::to_string(v) + " " + std::to_string(v) + " " + std::to_string(v) + "\n";
    return text;
}

// Only the last extension goes, whatever its case, and a leading dot does not start one. A path
// without a file name, or a name that is not valid UTF-8, falls back to LUT.
TEST(CubeLookFile, NamesFromThePath) {
    const struct {
        const char* path;
        const char* name;
    } cases[] = {{"/luts/sunset.warm.cube", "sunset.warm"}, {"film.CUBE", "film"},   {"plain", "plain"},
                 {"/luts/.hidden", ".hidden"},              {"/luts/.a.cube", ".a"}, {"/luts/..", ".."},
                 {"/luts/", "LUT"},                          {"/luts/bad\xFF.cube", "LUT"}};
    for (const auto& c : cases) EXPECT_EQ(cube_look_name(c.path), c.name) << c.path;
}

TEST(CubeLookFile, LoadingRegistersOnlyWhatReads) {
    test::TempDir dir("cube-looks");
    ASSERT_TRUE(dir.ok());
    const size_t before = loaded_look_count();
    // A stem of this run's own: a look loaded once stays for the process, and the test
    // may run again in it (--gtest_repeat).
    static int runs = 0;
    const std::string stem = "sunset.warm" + std::to_string(++runs);
    std::filesystem::create_directories(dir.file("a"));
    std::filesystem::create_directories(dir.file("b"));
    test::write_text(dir.file("a/" + stem + ".cube"), flat_cube(0.25f));
    test::write_text(dir.file("b/" + stem + ".cube"), flat_cube(0.75f));
    // One entry where size 2 needs eight.
    test::write_text(dir.file("broken.cube"), "LUT_3D_SIZE 2\n0 0 0\n");
    // The lone byte E9 is not valid UTF-8. The table below it is complete, so the title alone
    // makes this file fail.
    test::write_text(dir.file("latin1.cube"), "TITLE \"caf\xE9\"\n" + flat_cube(0.5f));

    const auto first = load_cube_look_file(dir.file("a/" + stem + ".cube"));
    ASSERT_TRUE(first.ok()) << first.error().fmt();
    // Loaded looks are numbered after the built-in ones, so a new look's index is the built-in
    // count plus the number loaded before it.
    EXPECT_EQ(*first, kBuiltinLooks + before);
    EXPECT_EQ(look_names()->back(), stem);
    // The same stem from another folder keeps the index and swaps the table.
    const auto again = load_cube_look_file(dir.file("b/" + stem + ".cube"));
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(*again, *first);
    EXPECT_FLOAT_EQ(loaded_look_table(*again)->entries[0].r, 0.75f);

    const auto broken = load_cube_look_file(dir.file("broken.cube"));
    ASSERT_FALSE(broken.ok());
    EXPECT_EQ(broken.error().text(), "not a valid 3D .cube file");
    const auto latin1 = load_cube_look_file(dir.file("latin1.cube"));
    ASSERT_FALSE(latin1.ok());
    EXPECT_EQ(latin1.error().kind(), CoreError::Kind::Io);
    const auto missing = load_cube_look_file(dir.file("none.cube"));
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().kind(), CoreError::Kind::Io);
    // Five loads add one look: the second reused the first one's place and the three failures
    // registered nothing.
    EXPECT_EQ(loaded_look_count(), before + 1);
}

// A smooth, twisting colour map on a 33-point grid, written as a .cube text.
std::string twisted_cube() {
    std::string text = "TITLE \"twist\"\nLUT_3D_SIZE 33\n";
    char line[96];
    // Red runs fastest and blue slowest, the entry order of the .cube format. Output red depends
    // on the green input alone, so a reader that mixed up the axes would give clearly different
    // colours.
    for (int b = 0; b < 33; ++b)
        for (int g = 0; g < 33; ++g)
            for (int r = 0; r < 33; ++r) {
                const double R = r / 32.0, G = g / 32.0, B = b / 32.0;
                std::snprintf(line, sizeof line, "%.6f %.6f %.6f\n", std::pow(G, 0.8), 0.5 * (R + B) * (1 - 0.3 * G),
                              0.5 + 0.5 * std::sin(3.0 * R - 2.0 * B));
                text += line;
            }
    return text;
}

TEST(CubeLookFile, A33PointTableAgreesWithFfmpegLut3dOnAn8BitPng) {
    ORVANE_REQUIRE_PEER(test::tool_present("ffmpeg", "ffmpeg"));
    test::TempDir dir("cube-ffmpeg");
    ASSERT_TRUE(dir.ok());
    const int w = 96, h = 64;
    std::string raw;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Red and green ramp over the full range, 0 at the first pixel and 255 at the last.
            // Blue jumps about by wrapping at 256: x = 1, y = 3 gives 310 & 255 = 54.
            raw += char((x * 255) / (w - 1));
            raw += char((y * 255) / (h - 1));
            raw += char((x * 37 + y * 91) & 255);
        }
    test::write_text(dir.file("in.rgb"), raw);
    test::write_text(dir.file("twist.cube"), twisted_cube());
    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    ASSERT_TRUE(test::succeeded(test::run_tool({"ffmpeg", "-loglevel", "error", "-y", "-f", "rawvideo", "-pix_fmt", "rgb24",
                                                "-s", size, "-i", dir.file("in.rgb").string(), dir.file("in.png").string()}),
                                "ffmpeg (PNG)"));
    // Trilinear has to be named, as the filter's own default is tetrahedral and gives other values
    // between grid points.
    ASSERT_TRUE(test::succeeded(
        test::run_tool({"ffmpeg", "-loglevel", "error", "-y", "-i", dir.file("in.png").string(), "-vf",
                        "lut3d=file=" + dir.file("twist.cube").string() + ":interp=trilinear", "-f", "rawvideo",
                        "-pix_fmt", "rgb24", dir.file("peer.rgb").string()}),
        "ffmpeg (lut3d)"));
    const std::vector<uint8_t> peer = test::read_bytes(dir.file("peer.rgb"));
    ASSERT_EQ(peer.size(), size_t(w * h * 3));

    const auto look = load_cube_look_file(dir.file("twist.cube"));
    ASSERT_TRUE(look.ok()) << look.error().fmt();
    const auto png = decode_png(test::read_bytes(dir.file("in.png")));
    ASSERT_TRUE(png.ok()) << png.error().fmt();
    // The loop below steps three bytes per pixel, which holds only for this layout.
    ASSERT_EQ(png->layout, PixelLayout::Rgb8);
    TileMap tiles;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = &png->u8[size_t(y * w + x) * 3];
            tiles.write_pixel(x, y, Rgba{p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, 1.f});
        }
    ApplyOpResult result = color_lookup_tiles(tiles, nullptr, {{"look", float(*look)}, {"amount", 100.f}}, OpContext{});
    ASSERT_TRUE(result.ok()) << result.error().fmt();
    float worst = 0.f;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Rgba ours = result->read_pixel(x, y);
            const float channels[3] = {ours.r, ours.g, ours.b};
            for (int c = 0; c < 3; ++c)
                worst = std::max(worst, std::abs(channels[c] - peer[size_t(y * w + x) * 3 + c] / 255.f));
        }
    // The peer's values are whole 8-bit steps while ours stay floats, so one step is allowed for
    // its quantising and 1e-6 for float error.
    EXPECT_LE(worst, 1.f / 255.f + 1e-6f);
}

}  // namespace
}  // namespace orvane
