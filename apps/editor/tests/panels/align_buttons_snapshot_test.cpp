// The align buttons of the move tool's bar (the Properties panel shows the same row) as a
// 1280 × 800 windowless run draws them: light while the active layer has content to line
// up with the canvas, grey over an empty layer; in a narrow window the buttons that do not
// fit whole move into the Distribute menu instead of running under the bar's right icons.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "peer_required.h"
#include "support/frame_pixels.h"
#include "support/snapshot_shot.h"

namespace orvane {
namespace {

// The six align icons in the bar, right of "Show Transform Controls".
constexpr uint32_t kX0 = 490, kY0 = 26, kX1 = 665, kY1 = 48;

TEST(AlignButtonsFrame, LightOverALayerWithContentGreyOverAnEmptyOne) {
    const auto picture = test::scratch_folder("align-buttons") / "in.png";
    ASSERT_TRUE(test::write_solid_png(picture, 100, 50, 0x4080C0));
    const test::FramePixels lit =
        test::read_frame_pixels(test::snapshot_with_steps(picture, "1280x800", {}).picture);
    EXPECT_GT(lit.count(0xB8B8B8, kX0, kY0, kX1, kY1), 30u);
    const test::FramePixels grey = test::read_frame_pixels(
        test::snapshot_with_steps(picture, "1280x800", {"--then-action", "layer.new.layer"}).picture);
    EXPECT_EQ(grey.count(0xB8B8B8, kX0, kY0, kX1, kY1), 0u);
    EXPECT_GT(grey.count(0x6E6E6E, kX0, kY0, kX1, kY1), 30u);
}

// The noted rectangle [x0, y0, x1, y1]; none when the control was not drawn.
std::optional<std::array<double, 4>> noted(const JsonValue& state, std::string_view name) {
    const JsonValue* o = state.kind() == JsonValue::Kind::Object ? state.find("type_controls") : nullptr;
    const JsonValue* c = o && o->kind() == JsonValue::Kind::Object ? o->find("controls") : nullptr;
    const JsonValue* r = c && c->kind() == JsonValue::Kind::Object ? c->find(name) : nullptr;
    if (!r || r->kind() != JsonValue::Kind::Array || r->as_array().size() != 4) return std::nullopt;
    std::array<double, 4> out{};
    for (size_t i = 0; i < 4; ++i) out[i] = r->as_array()[i].as_number().as_f64();
    return out;
}

// The tool's part of the bar ends 118 px left of the window's edge (Workspace, Help and
// Search keep the last 110). Every drawn button lies whole inside it, the menu's button
// always among them; at 800 px the rightmost align buttons are in its menu, read back by
// tesseract, and at 1440 all six are buttons and the menu holds Distribute alone.
TEST(AlignButtonsFrame, ANarrowBarMovesTheButtonsThatDoNotFitIntoTheMenu) {
    ORVANE_REQUIRE_PEER(test::tool_present("tesseract", "tesseract-ocr"));
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    const auto dir = test::scratch_folder("align-buttons-narrow");
    const auto picture = dir / "in.png";
    ASSERT_TRUE(test::write_solid_png(picture, 100, 50, 0x4080C0));
    const std::array<const char*, 6> kinds = {"left", "hcenter", "right", "top", "vcenter", "bottom"};
    for (const int width : {800, 1440}) {
        SCOPED_TRACE(width);
        const std::string size = std::to_string(width) + "x500";
        const test::SnapshotShot bar = test::snapshot_with_steps(picture, size, {});
        const double edge = width - 118.0;
        size_t shown = 0;
        double right = 0.0;
        for (const char* kind : kinds) {
            const auto r = noted(bar.state, std::string("bar.align.") + kind);
            if (!r) break;
            ++shown;
            right = (*r)[2];
        }
        for (size_t i = shown; i < kinds.size(); ++i) EXPECT_FALSE(noted(bar.state, std::string("bar.align.") + kinds[i]));
        const auto more = noted(bar.state, "bar.align.more");
        ASSERT_TRUE(more) << "the Distribute button was not drawn";
        EXPECT_GT((*more)[0], right);
        EXPECT_LE((*more)[2], edge);
        EXPECT_EQ(shown == kinds.size(), width == 1440) << shown << " buttons";

        const std::string click = std::to_string(int(((*more)[0] + (*more)[2]) / 2)) + "," +
                                  std::to_string(int(((*more)[1] + (*more)[3]) / 2));
        const test::SnapshotShot menu = test::snapshot_with_steps(picture, size, {"--click", click});
        // The menu opens under its button, kept inside the window.
        const int left = std::max(0, int((*more)[0]) - 100);
        const auto strip = dir / "menu.png";
        ASSERT_EQ(test::run_tool({"convert", menu.picture.string(), "-crop",
                                  std::to_string(width - left) + "x260+" + std::to_string(left) + "+40", "+repage",
                                  "-resize", "300%", "-colorspace", "Gray", "-negate", strip.string()})
                      .exit_code,
                  0);
        const std::string text = test::run_tool({"tesseract", strip.string(), "-", "--psm", "6"}).out;
        EXPECT_NE(text.find("Distribute"), std::string::npos) << text;
        EXPECT_EQ(text.find("Align") != std::string::npos, width == 800) << text;
    }
}

}  // namespace
}  // namespace orvane
