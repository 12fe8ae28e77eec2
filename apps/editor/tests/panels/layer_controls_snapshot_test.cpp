// The Layers panel's blend and opacity row in both languages: the opacity field stays
// whole inside the panel (the blend box gives up width to a longer label) and a drag on
// it sets the layer's opacity.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "base/json/json_tree.h"
#include "peer_required.h"
#include "support/frame_pixels.h"
#include "support/snapshot_shot.h"

namespace orvane {
namespace {

using test::noted_rect;

TEST(LayerControlsSnapshot, TheOpacityFieldIsWholeAndDraggableInBothLanguages) {
    const auto dir = test::scratch_folder("layer-controls");
    const auto in = dir / "in.png";
    ASSERT_TRUE(test::write_solid_png(in, 64, 48, 0x3366CC));
    size_t english_text = 0;
    int english_right = 0;
    for (const char* lang : {"en", "vi"}) {
        const auto shot = test::snapshot_run({in.string(), "--lang", lang, "--size", "1280x800"});
        ASSERT_EQ(shot.run.exit_code, 0) << shot.run.err;
        const std::array<int, 4> field = noted_rect(shot.state, "layers.opacity");
        ASSERT_GE(field[0], 0) << lang << shot.run.out;
        // "100%" drawn whole: as many text pixels as in English, within the same right edge.
        const test::FramePixels frame = test::read_frame_pixels(shot.picture);
        const size_t text = frame.count_brighter(120, uint32_t(field[0]), uint32_t(field[1]), uint32_t(field[2]),
                                                 uint32_t(field[3]));
        if (std::string(lang) == "en") {
            english_text = text;
            english_right = field[2];
            EXPECT_GT(text, 20u);
        } else {
            EXPECT_EQ(text, english_text) << lang;
            EXPECT_LE(field[2], english_right) << lang;
        }
        const int y = (field[1] + field[3]) / 2, x = (field[0] + field[2]) / 2;
        const auto dragged = test::snapshot_run({in.string(), "--lang", lang, "--size", "1280x800", "--drag",
                                                 std::to_string(x) + "," + std::to_string(y) + "," +
                                                     std::to_string(x - 30) + "," + std::to_string(y)});
        const JsonValue* opacity = dragged.state.find("layer_opacity");
        ASSERT_NE(opacity, nullptr) << lang;
        EXPECT_NE(json_tree_text(*opacity, JsonStyle::Compact), "1.0") << lang;
    }
}

}  // namespace
}  // namespace orvane
