// The Channels tab in a windowless run: the rows RGB, Red, Green, Blue and "Alpha 1";
// a click on Red views it alone, a click on the alpha row picks it and a second one
// loads it as the selection. Rows are found in the picture by their separators.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/frame_pixels.h"
#include "support/snapshot_shot.h"
#include "support/test_support.h"
#include "peer_required.h"

namespace orvane {
namespace {

// A red picture with one alpha channel saved from Select All, nothing selected.
std::vector<std::string> channels_run(const std::filesystem::path& png, const std::vector<std::string>& clicks) {
    std::vector<std::string> args = {png.string(), "--lang", "en", "--size", "1280x800",
                                     "--then-action", "select.all", "--then-action", "select.save", "--key", "Enter",
                                     "--then-action", "select.deselect", "--then-action", "window.channels"};
    for (const std::string& c : clicks) args.insert(args.end(), {"--click", c});
    return args;
}

std::string key(const JsonValue& state, std::string_view name) {
    const JsonValue* v = state.find(name);
    if (!v) return "<missing>";
    if (v->kind() == JsonValue::Kind::Null) return "null";
    if (v->kind() == JsonValue::Kind::Number) return std::to_string(int(v->as_number().as_f64()));
    return "?";
}

TEST(ChannelsTabSnapshot, RowsViewPickAndLoadTheChannels) {
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    const auto dir = test::scratch_folder("channels-tab");
    const auto png = dir / "in.png";
    ASSERT_EQ(test::run_tool({"convert", "-size", "40x30", "xc:red", png.string()}, {}).exit_code, 0);
    const auto picture = dir / "s.png";
    std::vector<std::string> args = channels_run(png, {});
    args.insert(args.end(), {"--snapshot", picture.string()});
    const test::ProgramRun first = test::run_program({"-u ORVANE_TEST_INPUT", "-u ORVANE_SETTINGS_DIR"}, args);
    ASSERT_EQ(first.exit_code, 0) << first.err;
    EXPECT_NE(first.out.find("\"layers_tab\":\"channels\""), std::string::npos);
    // Where the frame drew the Red row and the alpha row (the fifth).
    const auto parsed = parse_json<JsonValue>(first.out);
    ASSERT_TRUE(parsed);
    const JsonValue& state = *parsed;
    const std::string at_red = test::control_point(state, "channel.row.1");
    const std::string at_alpha = test::control_point(state, "channel.row.4");
    ASSERT_NE(at_red, "<missing>");
    ASSERT_NE(at_alpha, "<missing>");

    const test::SnapshotShot viewed = test::snapshot_run(channels_run(png, {at_red}));
    EXPECT_EQ(key(viewed.state, "view_channel"), "1") << viewed.run.out;
    const test::SnapshotShot picked = test::snapshot_run(channels_run(png, {at_alpha}));
    EXPECT_EQ(key(picked.state, "picked_channel"), "0") << picked.run.out;
    EXPECT_EQ(key(picked.state, "view_channel"), "4");
    EXPECT_EQ(key(picked.state, "selection"), "null");
    const test::SnapshotShot loaded = test::snapshot_run(channels_run(png, {at_alpha, at_alpha}));
    EXPECT_NE(key(loaded.state, "selection"), "null") << loaded.run.out;
    std::filesystem::remove_all(dir);
}

// The eye column's divider is one pixel column of #282828 at the row's left + 28, from
// 4 below its top to 4 above its bottom, on the selected rows' fill as on the others.
TEST(ChannelsTabSnapshot, TheEyeColumnsDividerIsOneColumnInsetFourFromTopAndBottom) {
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    const auto dir = test::scratch_folder("channels-divider");
    const auto png = dir / "in.png";
    ASSERT_EQ(test::run_tool({"convert", "-size", "40x30", "xc:red", png.string()}, {}).exit_code, 0);
    const test::SnapshotShot first = test::snapshot_run(channels_run(png, {}));
    ASSERT_EQ(first.run.exit_code, 0) << first.run.err;
    const std::string red = test::control_point(first.state, "channel.row.1");
    ASSERT_NE(red, "<missing>");
    // Red viewed alone: its row selected, the Green row below it not.
    const test::SnapshotShot shot = test::snapshot_run(channels_run(png, {red}));
    const test::FramePixels f = test::read_frame_pixels(shot.picture);
    for (const char* row : {"channel.row.1", "channel.row.2"}) {
        const auto r = test::noted_rect(shot.state, row);
        ASSERT_GE(r[0], 0) << row;
        const auto x = uint32_t(r[0] + 28), top = uint32_t(r[1]), bottom = uint32_t(r[3]);
        EXPECT_EQ(f.count(0x282828, x, top + 4, x + 1, bottom - 4), size_t(bottom - top - 8)) << row;
        EXPECT_NE(f.at(x, top + 3), 0x282828u) << row;
        EXPECT_NE(f.at(x, bottom - 4), 0x282828u) << row;
        EXPECT_EQ(f.count(0x282828, x - 1, top, x, bottom) + f.count(0x282828, x + 1, top, x + 2, bottom), 0u) << row;
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace orvane
