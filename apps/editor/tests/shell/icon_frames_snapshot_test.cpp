// Icons as the windowless frame shows them: each toolbox slot paints the picture of the
// tool it shows, brighter while its group is active; the hovered close button of the
// title bar is red with a white cross.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/app.h"
#include "io/flat/png_file.h"
#include "scripted/test_script.h"
#include "shell/snapshot_run.h"
#include "support/core_document_app.h"
#include "support/test_support.h"

namespace orvane {
namespace {

struct Crop {
    uint32_t x0, y0, x1, y1;
};

// The frame's pixels inside `c`, with the brightest grey seen there (the largest
// channel minimum, so a red fill counts as dark).
std::pair<std::vector<uint8_t>, int> frame_crop(App& app, const std::string& dir_name, Crop c,
                                                const std::vector<InputStep>& steps = {}) {
    const auto dir = test::scratch_folder(dir_name);
    const auto shot = dir / "s.png";
    auto error = run_windowless(app, {640.f, 480.f}, steps, shot);
    EXPECT_FALSE(error) << *error;
    const std::string bytes = test::read_text(shot);
    auto img = decode_png(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    std::filesystem::remove_all(dir);
    if (!img.ok()) return {};
    std::vector<uint8_t> out;
    int brightest = 0;
    for (uint32_t y = c.y0; y < c.y1; ++y)
        for (uint32_t x = c.x0; x < c.x1; ++x) {
            const uint8_t* p = &img->u8[(size_t(y) * img->width + x) * 4];
            out.insert(out.end(), p, p + 3);
            brightest = std::max<int>(brightest, std::min({p[0], p[1], p[2]}));
        }
    return {out, brightest};
}

TEST(ToolboxIcons, ASlotPaintsTheToolItShowsAndTheActiveOneIsBrighter) {
    auto doc = test::core_document_app(64, 48);
    ASSERT_NE(doc.session, nullptr);
    App& app = *doc.app;
    // The brush group's slot, the ninth from the top (32 × 28, rows 30 apart under the grip).
    const Crop brush_slot{6, 314, 38, 342};
    app.set_active_tool("brush");
    const auto [brush, brush_bright] = frame_crop(app, "toolbox-brush", brush_slot);
    app.set_active_tool("pencil");
    const auto [pencil, pencil_bright] = frame_crop(app, "toolbox-pencil", brush_slot);
    app.set_active_tool("move");
    const auto [idle, idle_bright] = frame_crop(app, "toolbox-idle", brush_slot);
    ASSERT_FALSE(brush.empty() || pencil.empty() || idle.empty());
    // The pictures, not one letter "B" for the group.
    EXPECT_NE(brush, pencil);
    // The group stays on the pencil once the pencil was chosen; in the idle colour now.
    EXPECT_NE(pencil, idle);
    EXPECT_EQ(brush_bright, 0xD6);
    EXPECT_EQ(pencil_bright, 0xD6);
    EXPECT_EQ(idle_bright, 0xB8);
}

size_t count_colour(const std::vector<uint8_t>& rgb, uint32_t hex) {
    size_t n = 0;
    for (size_t i = 0; i + 2 < rgb.size(); i += 3)
        n += rgb[i] == (hex >> 16 & 0xFF) && rgb[i + 1] == (hex >> 8 & 0xFF) && rgb[i + 2] == (hex & 0xFF);
    return n;
}

TEST(CaptionButtons, TheHoveredCloseButtonIsRedWithAWhiteCross) {
    auto doc = test::core_document_app(64, 48);
    ASSERT_NE(doc.session, nullptr);
    const Crop close{640 - 46, 0, 640, 20};
    const auto [still, still_bright] = frame_crop(*doc.app, "caption-still", close);
    auto hover = parse_test_step("hover", "617,10");
    ASSERT_TRUE(hover);
    const auto [hovered, hovered_bright] = frame_crop(*doc.app, "caption-hover", close, {*hover});
    EXPECT_EQ(count_colour(still, 0xC42B1C), 0u);
    EXPECT_LE(still_bright, 0xB8);
    EXPECT_GT(still_bright, 0x80);
    EXPECT_GT(count_colour(hovered, 0xC42B1C), 46u * 10u);
    // The thin diagonals of the cross, white over the red (anti-aliased, so just short).
    EXPECT_GE(hovered_bright, 0xE8);
}

}  // namespace
}  // namespace orvane
