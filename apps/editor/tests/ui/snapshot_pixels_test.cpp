// The pictures of a few windowless runs, decoded and hashed, against the pixels the frame
// rasteriser and the snapshot writer gave when they drew on one thread and compressed as
// libpng does: drawing in bands on the pool and compressing fast may change the PNG
// bytes, never a pixel. The runs cover the start-up frame, a transparent picture at a
// fitted zoom (mip levels blended), a filter dialog over its live preview, and a small
// light-themed screen zoomed in.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "io/flat/png_file.h"
#include "pixels/vector_target.h"
#include "support/pixel_hash.h"
#include "support/test_support.h"

namespace orvane {
namespace {

using test::pixel_hash;

// 1600 × 1000: opaque on the left, alpha falling to nothing on the right (the checkerboard
// shows through), byte patterns that make every sampling step visible.
std::vector<uint8_t> test_picture(uint32_t width, uint32_t height) {
    std::vector<uint8_t> rgba(size_t(width) * height * 4);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            uint8_t* p = &rgba[(size_t(y) * width + x) * 4];
            p[0] = uint8_t(x * 7 + y * 3);
            p[1] = uint8_t(x ^ y);
            p[2] = uint8_t((x / 40 + y / 40) % 2 ? 230 : 20);
            p[3] = x < width / 2 ? 255 : uint8_t(255 - (x - width / 2) * 255 / (width / 2));
        }
    return rgba;
}

TEST(SnapshotPixels, WindowlessRunsShowTheSamePixelsAsBefore) {
    const auto dir = test::scratch_folder("snapshot-pixels");
    const auto picture = dir / "in.png";
    {
        constexpr uint32_t kWidth = 1600, kHeight = 1000;
        const std::vector<uint8_t> rgba = test_picture(kWidth, kHeight);
        PngEncodeInput in;
        in.width = kWidth;
        in.height = kHeight;
        in.samples8 = rgba;
        auto png = encode_png(in);
        ASSERT_TRUE(png.ok());
        test::write_text(picture, std::string(png->begin(), png->end()));
    }
    struct Case {
        const char* name;
        std::vector<std::string> args;
        bool light = false;
        uint64_t pixels = 0;  // the hash of the picture made before
    };
    const Case cases[] = {
        {"start-up", {"--lang", "en"}, false, 0x9fc82c198031def0ull},
        {"fitted", {picture.string(), "--lang", "en"}, false, 0x662fcc90d471ee90ull},
        {"blur dialog", {picture.string(), "--lang", "en", "--action", "filter.blur.gaussian"}, false, 0xf98340b9472514bbull},
        {"small, light, zoomed",
         {picture.string(), "--lang", "en", "--size", "800x600", "--action", "view.zoom_in"},
         true,
         0x162fe318fe107dc0ull},
    };
    // The pins depend on the toolkit's geometry (anti-aliased edges from the exact inverse
    // square root, not the processor's estimate), the system's stb glyphs of DejaVu Sans,
    // the windowless rasteriser and the compositing kernels (and, in the blur dialog, the
    // blue outline of its first field, which holds the keyboard): every run is made once
    // per vector target this machine has, each forced on the program, and all give the pin.
    const std::vector<std::string> targets = runnable_vector_targets();
    ASSERT_FALSE(targets.empty());
    for (const std::string& target : targets)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " on " + target);
            const auto shot = dir / "s.png";
            std::filesystem::remove(shot);
            std::vector<std::string> args = c.args;
            args.insert(args.end(), {"--snapshot", shot.string()});
            const test::ProgramRun run = test::run_program(
                {"-u ORVANE_TEST_INPUT", "-u ORVANE_SETTINGS_DIR",
                 c.light ? "ORVANE_SYSTEM_THEME=light" : "-u ORVANE_SYSTEM_THEME", "ORVANE_TEST_VECTOR_TARGET=" + target},
                args);
            ASSERT_EQ(run.exit_code, 0) << run.err;
            const std::string bytes = test::read_text(shot);
            auto decoded = decode_png(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
            ASSERT_TRUE(decoded.ok());
            ASSERT_EQ(decoded->layout, PixelLayout::Rgba8);
            EXPECT_EQ(pixel_hash(decoded->width, decoded->height, decoded->u8), c.pixels)
                << std::hex << "0x" << pixel_hash(decoded->width, decoded->height, decoded->u8);
        }
    std::filesystem::remove_all(dir);
}

// A vector target the machine lacks is refused before anything runs, naming the ones it has.
TEST(SnapshotPixels, AnUnknownForcedVectorTargetEndsTheRunWithItsName) {
    const auto dir = test::scratch_folder("snapshot-target");
    const test::ProgramRun run = test::run_program({"-u ORVANE_TEST_INPUT", "-u ORVANE_SETTINGS_DIR", "ORVANE_TEST_VECTOR_TARGET=AVX9"},
                                                   {"--lang", "en", "--snapshot", (dir / "s.png").string()});
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_NE(run.err.find("no vector target \"AVX9\""), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(runnable_vector_targets().front()), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "s.png"));
    std::filesystem::remove_all(dir);
}

// The portable code runs on every machine under either of its names, as the README's
// example asks for it.
TEST(SnapshotPixels, ThePortableVectorTargetRunsUnderEitherName) {
    for (const char* name : {"SCALAR", "EMU128"}) {
        SCOPED_TRACE(name);
        const auto dir = test::scratch_folder("snapshot-portable");
        const test::ProgramRun run =
            test::run_program({"-u ORVANE_TEST_INPUT", "-u ORVANE_SETTINGS_DIR", std::string("ORVANE_TEST_VECTOR_TARGET=") + name},
                              {"--lang", "en", "--snapshot", (dir / "s.png").string()});
        EXPECT_EQ(run.exit_code, 0) << run.err;
        EXPECT_TRUE(std::filesystem::exists(dir / "s.png"));
        std::filesystem::remove_all(dir);
    }
}

}  // namespace
}  // namespace orvane
