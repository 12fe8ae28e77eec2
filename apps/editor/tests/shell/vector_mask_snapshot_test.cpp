// Vector masks end to end in windowless runs: a package holding a path gets the path as
// its layer's vector mask, is saved as a package and reopened, and the mask is still
// there with the same coverage.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/file_bytes.h"
#include "io/flat/png_file.h"
#include "support/snapshot_shot.h"
#include "support/program_paths.h"

namespace orvane {
namespace {

struct EditorRun {
    test::ProgramRun program;
    JsonValue state;
};

EditorRun windowless(const std::filesystem::path& dir, const std::string& save_path, std::vector<std::string> args) {
    args.insert(args.end(), {"--lang", "en", "--snapshot", (dir / "shot.png").string()});
    std::vector<std::string> env = {"-u ORVANE_TEST_INPUT", "-u ORVANE_SETTINGS_DIR"};
    env.push_back(save_path.empty() ? std::string("-u ORVANE_SAVE_PATH") : "ORVANE_SAVE_PATH=" + save_path);
    EditorRun r;
    r.program = test::run_program(env, args);
    if (auto tree = parse_json<JsonValue>(r.program.out); tree) r.state = *tree;
    return r;
}

// The alpha of every pixel of an exported PNG, row by row; empty when it does not decode.
std::vector<uint8_t> alpha_of(const std::filesystem::path& png, uint32_t& width) {
    auto bytes = read_whole_file(png, uint64_t(1) << 26);
    if (!bytes) return {};
    auto decoded = decode_png(*bytes);
    if (!decoded || decoded->layout != PixelLayout::Rgba8) return {};
    width = decoded->width;
    std::vector<uint8_t> alpha;
    for (size_t i = 3; i < decoded->u8.size(); i += 4) alpha.push_back(decoded->u8[i]);
    return alpha;
}

// A 40 × 30 opaque picture, its one path the rectangle (10.5, 10.5)–(30.5, 20.5), saved
// as a package by the core driver.
std::filesystem::path package_with_path(const std::filesystem::path& dir) {
    std::vector<uint8_t> rgb(40 * 30 * 3, 0);
    for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = uint8_t(i * 7);
    PngEncodeInput in;
    in.width = 40;
    in.height = 30;
    in.channels = 3;
    in.samples8 = rgb;
    auto png = encode_png(in);
    EXPECT_TRUE(png);
    const auto picture = dir / "picture.png", script = dir / "path.json", package = dir / "with-path.orvane";
    test::write_text(picture, png ? std::string(png->begin(), png->end()) : std::string());
    test::write_text(script, R"([{"call": "path", "name": "Frame", "closed": true,
        "points": [[10.5, 10.5], [30.5, 10.5], [30.5, 20.5], [10.5, 20.5]]}])");
    const test::ToolRun saved =
        test::run_tool({test::core_driver_program(), picture.string(), "--script", script.string(), "--save", package.string()});
    EXPECT_EQ(saved.exit_code, 0) << saved.out << saved.err;
    return package;
}

TEST(VectorMaskSnapshot, CurrentPathMasksTheLayerAndTheSavedPackageReopensWithTheMask) {
    const auto dir = test::scratch_folder("vector_mask_package");
    const auto package = package_with_path(dir);
    const auto saved = dir / "masked.orvane", first = dir / "first.png", second = dir / "second.png";

    const EditorRun added = windowless(dir, saved.string(),
                                 {package.string(), "--action", "layer.vector_mask.current_path", "--then-action",
                                  "file.save_as", "--export", first.string()});
    ASSERT_EQ(added.program.exit_code, 0) << added.program.err;
    EXPECT_EQ(test::strings_at(added.state, "undo"), std::vector<std::string>{"Add Vector Mask"});
    EXPECT_EQ(test::strings_at(added.state, "alerts"), std::vector<std::string>{});
    const JsonValue* status = added.state.kind() == JsonValue::Kind::Object ? added.state.find("status") : nullptr;
    ASSERT_TRUE(status && status->kind() == JsonValue::Kind::String);
    EXPECT_EQ(status->as_string(), "Saved " + saved.string());

    uint32_t width = 0;
    const std::vector<uint8_t> alpha = alpha_of(first, width);
    ASSERT_EQ(alpha.size(), 40u * 30u);
    auto at = [&](uint32_t x, uint32_t y) { return int(alpha[size_t(y) * width + x]); };
    // Half-pixel edges: corners a quarter covered, sides half, the inside whole.
    EXPECT_EQ(at(10, 10), 64);
    EXPECT_EQ(at(30, 20), 64);
    EXPECT_EQ(at(20, 10), 128);
    EXPECT_EQ(at(10, 15), 128);
    EXPECT_EQ(at(30, 15), 128);
    EXPECT_EQ(at(20, 15), 255);
    EXPECT_EQ(at(5, 5), 0);
    EXPECT_EQ(at(35, 25), 0);

    // Reopened: the same coverage, and the layer refuses a second vector mask.
    const EditorRun reopened = windowless(dir, "", {saved.string(), "--export", second.string()});
    ASSERT_EQ(reopened.program.exit_code, 0) << reopened.program.err;
    uint32_t second_width = 0;
    EXPECT_EQ(alpha_of(second, second_width), alpha);
    const EditorRun again = windowless(dir, "", {saved.string(), "--action", "layer.vector_mask.current_path"});
    ASSERT_EQ(again.program.exit_code, 0) << again.program.err;
    EXPECT_EQ(test::strings_at(again.state, "alerts"), std::vector<std::string>{"The layer already has a vector mask"});
    EXPECT_EQ(test::strings_at(again.state, "undo"), std::vector<std::string>{});
}

}  // namespace
}  // namespace orvane
