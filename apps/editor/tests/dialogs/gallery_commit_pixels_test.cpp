// The Filter Gallery's OK and its pane in windowless runs: the committed layer and the
// drawn frame with the gallery open, decoded and hashed, against the pixels the gallery
// gave before its pane was flattened in bands and filled in slices, on every vector
// target this machine has.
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

uint64_t png_hash(const std::filesystem::path& png) {
    const std::string bytes = test::read_text(png);
    auto decoded = decode_png(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    if (!decoded.ok()) return 0;
    return pixel_hash(decoded->width, decoded->height, decoded->u8);
}

// 900 × 700: colour ramps and 40-pixel blocks, alpha falling to nothing on the right.
void write_picture(const std::filesystem::path& path) {
    constexpr uint32_t kWidth = 900, kHeight = 700;
    std::vector<uint8_t> rgba(size_t(kWidth) * kHeight * 4);
    for (uint32_t y = 0; y < kHeight; ++y)
        for (uint32_t x = 0; x < kWidth; ++x) {
            uint8_t* p = &rgba[(size_t(y) * kWidth + x) * 4];
            p[0] = uint8_t(x * 7 + y * 3);
            p[1] = uint8_t(x ^ y);
            p[2] = uint8_t((x / 40 + y / 40) % 2 ? 230 : 20);
            p[3] = x < kWidth / 2 ? 255 : uint8_t(255 - (x - kWidth / 2) * 255 / (kWidth / 2));
        }
    PngEncodeInput in;
    in.width = kWidth;
    in.height = kHeight;
    in.samples8 = rgba;
    auto png = encode_png(in);
    ASSERT_TRUE(png.ok());
    test::write_text(path, std::string(png->begin(), png->end()));
}

TEST(GalleryCommitPixels, OkAndThePaneGiveThePixelsOfBefore) {
    const auto dir = test::scratch_folder("gallery-commit-pixels");
    const auto picture = dir / "in.png";
    write_picture(picture);
    struct Case {
        const char* name;
        std::vector<std::string> steps;
        bool exported;   // the committed document, else the frame
        uint64_t pixels;  // the hash of the pixels made before
    };
    // A stack of two effects (Cutout, Photocopy above it) committed with OK; the same
    // stack open, its preview on the layer and in the pane.
    const std::vector<std::string> stack = {"--action", "filter.gallery", "--then-action", "gallery.new",
                                            "--then-action", "gallery.pick.filter.sketch.photocopy"};
    std::vector<std::string> ok = stack;
    ok.insert(ok.end(), {"--key", "Enter"});
    const Case cases[] = {
        {"OK", ok, true, 0x62f86df3afbec352ull},
        {"open", stack, false, 0xfee4ed92c255b3dcull},
    };
    const std::vector<std::string> targets = runnable_vector_targets();
    ASSERT_FALSE(targets.empty());
    for (const std::string& target : targets)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " on " + target);
            const auto shot = dir / "s.png", out = dir / "out.png";
            std::filesystem::remove(shot);
            std::filesystem::remove(out);
            std::vector<std::string> args = {picture.string(), "--lang", "en"};
            args.insert(args.end(), c.steps.begin(), c.steps.end());
            args.insert(args.end(), {"--snapshot", shot.string(), "--export", out.string()});
            const test::ProgramRun run = test::run_program(
                {"-u ORVANE_TEST_INPUT", "-u ORVANE_SETTINGS_DIR", "-u ORVANE_SYSTEM_THEME",
                 "ORVANE_TEST_VECTOR_TARGET=" + target},
                args);
            ASSERT_EQ(run.exit_code, 0) << run.err;
            const uint64_t got = png_hash(c.exported ? out : shot);
            EXPECT_EQ(got, c.pixels) << std::hex << "0x" << got;
        }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace orvane
