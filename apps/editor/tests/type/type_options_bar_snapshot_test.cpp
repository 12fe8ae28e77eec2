// The type tool's part of the options bar, end to end: windowless 1280 × 800 runs with the
// DejaVu fonts from their fixed folder; the controls found in the snapshot's "type_controls",
// clicked and typed into, their effect read back from the snapshot and the picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <string>
#include <vector>

#include "base/json/json_tree.h"
#include "io/flat/image_decode.h"
#include "peer_required.h"
#include "support/frame_pixels.h"
#include "support/snapshot_shot.h"

namespace orvane {
namespace {

using test::noted_rect;

std::string centre(const std::array<int, 4>& r) {
    return std::to_string((r[0] + r[2]) / 2) + "," + std::to_string((r[1] + r[3]) / 2);
}

std::string text_of(const JsonValue& state, std::string_view key) {
    const JsonValue* v = state.kind() == JsonValue::Kind::Object ? state.find(key) : nullptr;
    return v ? json_tree_text(*v, JsonStyle::Compact) : "<missing>";
}

std::string text_field(const JsonValue& state, std::string_view field) {
    const JsonValue* t = state.kind() == JsonValue::Kind::Object ? state.find("text") : nullptr;
    const JsonValue* v = t && t->kind() == JsonValue::Kind::Object ? t->find(field) : nullptr;
    return v ? json_tree_text(*v, JsonStyle::Compact) : "<missing>";
}

class TypeOptionsBarSnapshot : public ::testing::Test {
protected:
    void SetUp() override {
        ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
        dir = test::scratch_folder("type-bar-runs");
        in = dir / "white.png";
        ASSERT_EQ(test::run_tool({"convert", "-size", "400x300", "xc:white", "PNG24:" + in.string()}).exit_code, 0);
        bar = run({});
        ASSERT_EQ(bar.run.exit_code, 0) << bar.run.err;
    }
    test::SnapshotShot run(std::vector<std::string> steps) {
        std::vector<std::string> args{in.string(), "--lang", "en", "--size", "1280x800", "--then-tool", "type"};
        args.insert(args.end(), steps.begin(), steps.end());
        return test::snapshot_run(args);
    }

    test::ScopedEnv fonts{"ORVANE_FONT_DIR", std::string("/usr/share/fonts/truetype/dejavu")};
    std::filesystem::path dir, in;
    test::SnapshotShot bar;
};

TEST_F(TypeOptionsBarSnapshot, TheBarShowsItsControlsAtTheirSizesAndTheHint) {
    const struct {
        const char* name;
        int width, height;  // 0: not fixed
    } controls[] = {{"family", 150, 0},      {"style", 90, 0},        {"size", 70, 0},
                    {"antialias", 70, 0},    {"align_left", 24, 24},  {"align_center", 24, 24},
                    {"align_right", 24, 24}, {"color", 24, 18},       {"hint", 0, 0}};
    int previous_right = 0;
    for (const auto& c : controls) {
        const std::array<int, 4> r = noted_rect(bar.state, c.name);
        ASSERT_GE(r[0], 0) << c.name << "\n" << bar.run.out;
        if (c.width) {
            EXPECT_EQ(r[2] - r[0], c.width) << c.name;
        }
        if (c.height) {
            EXPECT_EQ(r[3] - r[1], c.height) << c.name;
        }
        EXPECT_GE(r[0], previous_right) << c.name << " lies right of the control before it";
        EXPECT_LT(r[3], 80) << c.name << " lies in the bar at the top";
        previous_right = r[2];
    }
    EXPECT_EQ(text_of(bar.state, "type_font"), "\"DejaVu Sans\"");
    // The current alignment's button is filled #3D3D3D; the swatch is the black foreground
    // inside its grey outline.
    auto picture = decode_image_file(bar.picture);
    ASSERT_TRUE(picture && layout_is_8bit(picture->layout));
    const uint32_t ch = layout_channels(picture->layout);
    const auto pixel = [&](int x, int y) {
        const size_t at = (size_t(y) * picture->width + size_t(x)) * ch;
        return std::array<int, 3>{picture->u8[at], picture->u8[at + 1], picture->u8[at + 2]};
    };
    const std::array<int, 4> left = noted_rect(bar.state, "align_left");
    EXPECT_EQ(pixel(left[0] + 4, left[1] + 4), (std::array<int, 3>{0x3D, 0x3D, 0x3D}));
    const std::array<int, 4> centred = noted_rect(bar.state, "align_center");
    EXPECT_NE(pixel(centred[0] + 4, centred[1] + 4), (std::array<int, 3>{0x3D, 0x3D, 0x3D}));
    const std::array<int, 4> swatch = noted_rect(bar.state, "color");
    EXPECT_EQ(pixel((swatch[0] + swatch[2]) / 2, (swatch[1] + swatch[3]) / 2), (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(pixel(swatch[0] + 12, swatch[1]), (std::array<int, 3>{0x8C, 0x8C, 0x8C}));
}

// The bar's separators are the bars' lines (a column of the outline grey as tall as the
// row's controls, 6 px from each neighbour), never a "|" character: one before the
// alignment buttons, one before the swatch, and one more before Cancel while typing.
TEST_F(TypeOptionsBarSnapshot, TheSeparatorsAreLinesSixPixelsFromTheirNeighbours) {
    const auto typing = run({"--click", "640,450", "--type", "Hi"});
    ASSERT_EQ(typing.run.exit_code, 0) << typing.run.err;
    const struct {
        const test::SnapshotShot* shot;
        std::vector<std::pair<const char*, const char*>> between;
    } cases[] = {{&bar, {{"antialias", "align_left"}, {"align_right", "color"}}},
                 {&typing, {{"antialias", "align_left"}, {"align_right", "color"}, {"color", "cancel"}}}};
    for (const auto& c : cases) {
        const test::FramePixels f = test::read_frame_pixels(c.shot->picture);
        ASSERT_GT(f.width, 0u);
        for (const auto& [before, after] : c.between) {
            const std::array<int, 4> a = noted_rect(c.shot->state, before), b = noted_rect(c.shot->state, after);
            ASSERT_GE(a[0], 0) << before;
            ASSERT_GE(b[0], 0) << after;
            std::vector<int> lines;
            for (int x = a[2]; x < b[0]; ++x)
                if (f.count(0x333333, uint32_t(x), uint32_t(a[1]), uint32_t(x + 1), uint32_t(a[3])) >= uint32_t(a[3] - a[1] - 1))
                    lines.push_back(x);
            ASSERT_EQ(lines.size(), 1u) << before << " … " << after;
            EXPECT_EQ(lines[0] - a[2], 6) << before;
            EXPECT_EQ(b[0] - (lines[0] + 1), 6) << after;
        }
    }
}

// The alignment icons' lines lie on whole pixel rows: each line's pixels are wholly the
// icon's colour (#D6D6D6 on the current button, #B8B8B8 on another), none blurred over two
// rows; the Paragraph flyout's alignment and justification buttons alike.
TEST_F(TypeOptionsBarSnapshot, TheAlignmentIconsAreWholePixelLinesInTheirColours) {
    const auto paragraph = run({"--click", "640,450", "--type", "Hi", "--key", "Enter,c", "--then-action", "window.paragraph"});
    ASSERT_EQ(paragraph.run.exit_code, 0) << paragraph.run.err;
    const struct {
        const test::SnapshotShot* shot;
        const char* control;
        uint32_t icon;
        size_t line_pixels;  // the lengths of the four lines
    } cases[] = {{&bar, "align_left", 0xD6D6D6, 12 + 8 + 12 + 8},          {&bar, "align_right", 0xB8B8B8, 12 + 8 + 12 + 8},
                 {&paragraph, "paragraph.align.0", 0xD6D6D6, 40},           {&paragraph, "paragraph.align.1", 0xB8B8B8, 40},
                 {&paragraph, "paragraph.justify.1", 0xB8B8B8, 12 * 3 + 7}, {&paragraph, "paragraph.justify.4", 0xB8B8B8, 48}};
    for (const auto& c : cases) {
        const test::FramePixels f = test::read_frame_pixels(c.shot->picture);
        const std::array<int, 4> r = noted_rect(c.shot->state, c.control);
        ASSERT_GE(r[0], 0) << c.control;
        EXPECT_EQ(f.count(c.icon, uint32_t(r[0]), uint32_t(r[1]), uint32_t(r[2]), uint32_t(r[3])), c.line_pixels) << c.control;
    }
}

TEST_F(TypeOptionsBarSnapshot, SearchingTheFamilyListPicksByEnter) {
    const std::string family = centre(noted_rect(bar.state, "family"));
    const struct {
        const char* typed;
        const char* family;
    } cases[] = {{"dejavu s", "\"DejaVu Sans\""}, {"dejavu serif", "\"DejaVu Serif\""}, {"  MONO", "\"DejaVu Sans Mono\""}};
    for (const auto& c : cases) {
        const auto r = run({"--click", family, "--type", c.typed, "--key", "Enter"});
        ASSERT_EQ(r.run.exit_code, 0) << r.run.err;
        EXPECT_EQ(text_of(r.state, "type_font"), c.family) << c.typed;
        // The list closed and its search was cleared.
        const JsonValue* t = r.state.find("type_controls");
        ASSERT_TRUE(t);
        EXPECT_EQ(text_of(*t, "search"), "\"\"") << c.typed;
    }
}

// The open family list shows each family's "Sample" set in it, light grey beside its
// name; with the previews set to none the rows come alone and nothing is rendered.
TEST_F(TypeOptionsBarSnapshot, TheOpenFamilyListShowsEachFamilysSample) {
    const std::string family = centre(noted_rect(bar.state, "family"));
    const struct {
        const char* preview;
        uint64_t samples;
    } cases[] = {{"type.preview.medium", 4}, {"type.preview.huge", 4}, {"type.preview.none", 0}};
    for (const auto& c : cases) {
        const auto r = run({"--then-action", c.preview, "--click", family, "--hover", "1200,700", "--hover", "1200,701"});
        ASSERT_EQ(r.run.exit_code, 0) << r.run.err;
        const JsonValue* t = r.state.find("type_controls");
        ASSERT_TRUE(t) << c.preview;
        EXPECT_EQ(text_of(*t, "samples"), std::to_string(c.samples)) << c.preview << ": the four DejaVu families";
        // #EDEDED letters in the list under the family control (the canvas starts lower).
        auto picture = decode_image_file(r.picture);
        ASSERT_TRUE(picture && layout_is_8bit(picture->layout));
        const uint32_t ch = layout_channels(picture->layout);
        const std::array<int, 4> box = noted_rect(bar.state, "family");
        size_t light = 0;
        for (int y = box[3]; y < box[3] + 150; ++y)
            for (int x = box[0]; x < box[0] + 300; ++x) {
                const uint8_t* p = picture->u8.data() + (size_t(y) * picture->width + size_t(x)) * ch;
                // The list's search field holding the keyboard is outlined in the selection
                // stroke (#EBEBEB), which no letter's edge is counted as.
                light += p[0] >= 0xE0 && p[0] != 0xEB && p[0] == p[1] && p[1] == p[2];
            }
        if (c.samples) EXPECT_GT(light, 30u) << c.preview;
        else EXPECT_EQ(light, 0u) << c.preview;
    }
}

TEST_F(TypeOptionsBarSnapshot, AlignmentAndSizeEditTheActiveTypeLayerOnce) {
    const std::array<int, 4> canvas_probe = {640, 450, 640, 450};
    const std::vector<std::string> typed = {"--click", centre(canvas_probe), "--type", "Hi", "--key", "Enter,c"};
    std::vector<std::string> steps = typed;
    steps.insert(steps.end(), {"--click", centre(noted_rect(bar.state, "align_center"))});
    const auto aligned = run(steps);
    ASSERT_EQ(aligned.run.exit_code, 0) << aligned.run.err;
    EXPECT_EQ(text_field(aligned.state, "align"), "1");
    EXPECT_EQ(test::strings_at(aligned.state, "undo"), (std::vector<std::string>{"Add Hi", "Edit Type"}));

    // A drag of the size field follows the pointer and is applied once, at the release.
    const std::array<int, 4> size = noted_rect(bar.state, "size");
    const int y = (size[1] + size[3]) / 2, x = (size[0] + size[2]) / 2;
    steps = typed;
    steps.insert(steps.end(), {"--drag", std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(x + 44) + "," +
                                             std::to_string(y)});
    const auto sized = run(steps);
    ASSERT_EQ(sized.run.exit_code, 0) << sized.run.err;
    EXPECT_EQ(test::strings_at(sized.state, "undo"), (std::vector<std::string>{"Add Hi", "Edit Type"}));
    const double points = std::stod(text_field(sized.state, "size"));
    EXPECT_GT(points, 36.0);
    EXPECT_LE(points, 36.0 + 44.0);
}

// Each family's sample sits beside its name, in the list's second column: the light
// letters start right of the longest name ("DejaVu Sans Mono"), and the first sample's
// letters start on the first name's row, not on a line of their own under it.
TEST_F(TypeOptionsBarSnapshot, EachSampleSitsInItsRowsSecondCell) {
    const std::string family = centre(noted_rect(bar.state, "family"));
    const auto r = run({"--then-action", "type.preview.medium", "--click", family, "--hover", "1200,700", "--hover",
                        "1200,701"});
    ASSERT_EQ(r.run.exit_code, 0) << r.run.err;
    auto picture = decode_image_file(r.picture);
    ASSERT_TRUE(picture && layout_is_8bit(picture->layout));
    const uint32_t ch = layout_channels(picture->layout);
    const std::array<int, 4> box = noted_rect(bar.state, "family");
    const auto grey = [&](int x, int y) {
        const uint8_t* p = picture->u8.data() + (size_t(y) * picture->width + size_t(x)) * ch;
        return p[0] == p[1] && p[1] == p[2] ? int(p[0]) : -1;
    };
    // The list lies under the family control, over the dark work area (the white canvas
    // starts further down).
    const int x0 = box[0], x1 = box[0] + 300, y0 = box[3] + 30, y1 = box[3] + 150;
    int left = INT32_MAX, sample_top = INT32_MAX;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (grey(x, y) >= 0xE0 && grey(x, y) != 0xEB)  // not the search field's focus outline
                left = std::min(left, x), sample_top = std::min(sample_top, y);
    ASSERT_NE(left, INT32_MAX) << "samples drawn";
    // The names at the body size: "DejaVu Sans Mono" is well over 100 px wide.
    EXPECT_GT(left - box[0], 100) << "the samples start right of the names";
    int name_top = INT32_MAX;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < left - 4; ++x)
            if (grey(x, y) >= 0xA0 && grey(x, y) <= 0xC8) name_top = std::min(name_top, y);
    ASSERT_NE(name_top, INT32_MAX) << "names drawn";
    EXPECT_LT(sample_top - name_top, 12) << "the first sample shares the first name's row";
}

// The bar's separators are lines of the outline grey 6 px from the controls on either
// side (never a "|" character): after the anti-aliasing box and the alignment buttons,
// and while typing one more before Cancel.
TEST_F(TypeOptionsBarSnapshot, TheSeparatorsAreLinesBetweenTheGroups) {
    const test::SnapshotShot typing = run({"--click", "640,450", "--type", "Hi"});
    ASSERT_EQ(typing.run.exit_code, 0) << typing.run.err;
    const struct {
        const test::SnapshotShot& shot;
        std::vector<std::pair<const char*, const char*>> between;
    } cases[] = {{bar, {{"antialias", "align_left"}, {"align_right", "color"}}},
                 {typing, {{"antialias", "align_left"}, {"align_right", "color"}, {"color", "cancel"}}}};
    for (const auto& c : cases) {
        const test::FramePixels f = test::read_frame_pixels(c.shot.picture);
        ASSERT_GT(f.width, 0u);
        for (const auto& [before, after] : c.between) {
            const std::array<int, 4> a = noted_rect(c.shot.state, before), b = noted_rect(c.shot.state, after);
            ASSERT_GE(a[0], 0) << before;
            ASSERT_GE(b[0], 0) << after;
            EXPECT_EQ(b[0] - a[2], 13) << before << " to " << after;
            const auto x = uint32_t(a[2] + 6), y0 = uint32_t(std::min(a[1], b[1])), y1 = uint32_t(std::max(a[3], b[3]));
            EXPECT_GE(f.count(0x333333, x, y0, x + 1, y1), 16u) << "a line after " << before;
            EXPECT_EQ(f.count(0x333333, x - 1, y0, x, y1) + f.count(0x333333, x + 1, y0, x + 2, y1), 0u)
                << "one column after " << before;
        }
    }
}

}  // namespace
}  // namespace orvane
