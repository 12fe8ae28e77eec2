// The Styles flyout in windowless runs: its 21 cells in rows of five under the hint, a
// click styling the active layer in one "Apply Style" step, "None" clearing it, and an
// active layer mask styling the layer that owns it.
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

// The flyout hangs left of the panel strip at 1600 × 1000; cells are 44 px at a 48-px pitch.
constexpr int kFirstCellX = 1070, kFirstCellY = 118, kPitch = 48;

std::string cell(int index) {
    return std::to_string(kFirstCellX + index % 5 * kPitch) + "," + std::to_string(kFirstCellY + index / 5 * kPitch);
}

class StylesFlyoutShots : public ::testing::Test {
protected:
    void SetUp() override {
        ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
        picture = test::scratch_folder("styles-flyout") / "clear.png";
        ASSERT_EQ(test::run_tool({"convert", "-size", "300x240", "xc:none", "PNG32:" + picture.string()}).exit_code, 0);
    }
    test::SnapshotShot run(std::vector<std::string> steps) {
        steps.insert(steps.begin(), {"--then-action", "window.styles"});
        return test::snapshot_with_steps(picture, "1600x1000", steps);
    }
    std::filesystem::path picture;
};

TEST_F(StylesFlyoutShots, ACellStylesTheLayerAndNoneClearsIt) {
    const auto styled = run({"--click", cell(0)});
    ASSERT_NE(styled.state.find("flyout"), nullptr);
    EXPECT_EQ(styled.state.find("flyout")->as_string(), "styles");
    EXPECT_EQ(test::strings_at(styled.state, "undo"), Names{"Apply Style"});
    EXPECT_EQ(test::strings_at(styled.state, "style_effects"), Names{"layer.style.drop_shadow"});
    const auto cleared = run({"--click", cell(0), "--click", cell(10)});
    EXPECT_EQ(test::strings_at(cleared.state, "undo"), (Names{"Apply Style", "Clear Layer Style"}));
    const JsonValue* has_style = cleared.state.find("layer_style");
    ASSERT_NE(has_style, nullptr);
    EXPECT_FALSE(has_style->as_bool());
    EXPECT_EQ(test::strings_at(cleared.state, "alerts"), Names{});
}

TEST_F(StylesFlyoutShots, AnActiveMaskStylesItsOwner) {
    const auto shot = run({"--then-action", "layer.mask.reveal_all", "--click", cell(1)});
    EXPECT_EQ(test::strings_at(shot.state, "undo"), (Names{"Add Layer Mask", "Apply Style"}));
    EXPECT_EQ(test::strings_at(shot.state, "style_effects"), Names{"layer.style.outer_glow"});
}

TEST_F(StylesFlyoutShots, TheCellsStandInRowsOfFiveAndNoneIsCrossedInRed) {
    const auto shot = run({});
    auto picture = decode_image_file(shot.picture);
    ASSERT_TRUE(picture);
    const uint32_t ch = layout_channels(picture->layout);
    const auto rgb = [&](int x, int y) {
        const uint8_t* p = &picture->u8[(size_t(y) * picture->width + size_t(x)) * ch];
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    // The cells' grey #C8C8C8 at the top left corner of the first and of the last (21st),
    // alone in the fifth row; the gap between two cells is the flyout's background.
    EXPECT_EQ(rgb(kFirstCellX - 20, kFirstCellY - 20), (std::array<int, 3>{0xC8, 0xC8, 0xC8}));
    EXPECT_EQ(rgb(kFirstCellX - 20, kFirstCellY + 4 * kPitch - 20), (std::array<int, 3>{0xC8, 0xC8, 0xC8}));
    EXPECT_NE(rgb(kFirstCellX - 20 + kPitch, kFirstCellY + 4 * kPitch - 20), (std::array<int, 3>{0xC8, 0xC8, 0xC8}));
    EXPECT_NE(rgb(kFirstCellX + 24, kFirstCellY), (std::array<int, 3>{0xC8, 0xC8, 0xC8}));
    // "None", the 11th, starts the third row: its rising diagonal, solid red along its middle.
    EXPECT_EQ(rgb(kFirstCellX - 1, kFirstCellY + 2 * kPitch - 2), (std::array<int, 3>{0xDC, 0x28, 0x28}));
}

}  // namespace
}  // namespace orvane
