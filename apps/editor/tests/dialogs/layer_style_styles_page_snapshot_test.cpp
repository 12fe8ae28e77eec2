// The Layer Style dialog's Styles page in windowless runs: the style presets grid's cells,
// a picked cell taken by OK as the layer's style, and "None" leaving the layer unstyled.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "io/flat/image_decode.h"
#include "peer_required.h"
#include "support/snapshot_shot.h"

namespace orvane {
namespace {

using Names = std::vector<std::string>;

// At 1600 × 1000: the list's "Styles" row, then the page's first cell, six to a row at a
// 48-px pitch; "None" is the eleventh.
const std::string kStylesRow = "507,290";
constexpr int kFirstCellX = 725, kFirstCellY = 335, kPitch = 48;

std::string cell(int index) {
    return std::to_string(kFirstCellX + index % 6 * kPitch) + "," + std::to_string(kFirstCellY + index / 6 * kPitch);
}

class StylesPageShots : public ::testing::Test {
protected:
    void SetUp() override {
        ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
        picture = test::scratch_folder("styles-page") / "clear.png";
        ASSERT_EQ(test::run_tool({"convert", "-size", "300x240", "xc:none", "PNG32:" + picture.string()}).exit_code, 0);
    }
    test::SnapshotShot run(const std::vector<std::string>& before, const std::string& picked) {
        std::vector<std::string> steps = before;
        steps.insert(steps.end(), {"--then-action", "layer.style.blending_options", "--click", kStylesRow, "--click",
                                   picked, "--key", "Enter"});
        return test::snapshot_with_steps(picture, "1600x1000", steps);
    }
    std::filesystem::path picture;
};

TEST_F(StylesPageShots, ThePickedCellIsTheLayersStyleAfterOk) {
    const auto shot = run({}, cell(0));
    EXPECT_EQ(test::strings_at(shot.state, "undo"), Names{"Apply Style"});
    EXPECT_EQ(test::strings_at(shot.state, "style_effects"), Names{"layer.style.drop_shadow"});
}

TEST_F(StylesPageShots, NoneLeavesTheLayerWithoutAStyle) {
    const auto shot = run({"--then-action", "panel.styles.apply.0"}, cell(10));
    EXPECT_EQ(test::strings_at(shot.state, "undo"), (Names{"Apply Style", "Apply Style"}));
    const JsonValue* has_style = shot.state.find("layer_style");
    ASSERT_NE(has_style, nullptr);
    EXPECT_FALSE(has_style->as_bool());
}

TEST_F(StylesPageShots, ThePageShowsTheTwentyOneCells) {
    const auto shot = test::snapshot_with_steps(
        picture, "1600x1000", {"--then-action", "layer.style.blending_options", "--click", kStylesRow});
    auto frame = decode_image_file(shot.picture);
    ASSERT_TRUE(frame);
    const uint32_t ch = layout_channels(frame->layout);
    const auto corner = [&](int index) {
        const int x = kFirstCellX - 21 + index % 6 * kPitch, y = kFirstCellY - 21 + index / 6 * kPitch;
        const uint8_t* p = &frame->u8[(size_t(y) * frame->width + size_t(x)) * ch];
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    // Past the last cell the page's own background shows; every cell paints over it.
    const std::array<int, 3> page = corner(21);
    EXPECT_LT(page[0], 0x40);
    for (int i = 0; i < 21; ++i) EXPECT_GT(corner(i)[0], 0x80) << i;
}

}  // namespace
}  // namespace orvane
