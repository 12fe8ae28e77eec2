// The Properties tab as a 1280 × 800 windowless run draws it over a 100 × 50 picture:
// the layer's Transform fields typed into (one "Free Transform" each, none for an
// unchanged value or a rotation too small to count, a refusal for a side past 30000 px),
// the Document view of a group with its Canvas section, and a Curves layer's Settings
// after its point list is edited.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "panels/properties_panel.h"
#include "support/frame_pixels.h"
#include "support/snapshot_shot.h"

namespace orvane {
namespace {

// The dock's column is x 1010 … 1280; under the colour group, the Properties tab's
// header and its Transform section put the W field at 1102,268 and the angle at 1091,318.
const std::string kWidthField = "1102,389", kAngleField = "1091,439";

class PropertiesRuns : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(test::write_solid_png(picture, 100, 50, 0x4080C0)); }
    test::SnapshotShot run(const std::vector<std::string>& steps) {
        return test::snapshot_with_steps(picture, "1280x800", steps);
    }
    // Typing into a field: a double click enters the number, Ctrl+A selects it all.
    test::SnapshotShot type_into(const std::string& field, const std::string& text) {
        return run({"--double-click", field, "--key", "a,c", "--type", text, "--key", "Enter"});
    }
    static std::vector<double> bounds(const JsonValue& state) {
        std::vector<double> out;
        if (const JsonValue* v = state.find("active_bounds"); v && v->kind() == JsonValue::Kind::Array)
            for (const JsonValue& e : v->as_array()) out.push_back(e.as_number().as_f64());
        return out;
    }
    std::filesystem::path picture = test::scratch_folder("properties-runs") / "in.png";
};

// The vertical run of `colour` through (x, y) in the frame: its first and last rows.
std::pair<uint32_t, uint32_t> run_through(const test::FramePixels& p, uint32_t x, uint32_t y, uint32_t colour) {
    uint32_t top = y, bottom = y;
    while (top > 0 && p.at(x, top - 1) == colour) --top;
    while (p.at(x, bottom + 1) == colour) ++bottom;
    return {top, bottom};
}

TEST_F(PropertiesRuns, TheTransformGridsFieldsAre20PxTallAnd6PxApartBesideTheLink) {
    const test::SnapshotShot shot = run({});
    const test::FramePixels p = test::read_frame_pixels(shot.picture);
    constexpr uint32_t kField = 0x050505, kLinkOn = 0x343434;
    // A column inside the W field's left end, clear of its text.
    constexpr uint32_t kColumn = 1072;
    // The fields' 20 px hold their fill and, above and below it, their 1-px rest outline.
    constexpr uint32_t kOutline = 0x3a3a3a;
    ASSERT_EQ(p.at(kColumn, 389), kField);
    const auto [w_fill_top, w_fill_bottom] = run_through(p, kColumn, 389, kField);
    EXPECT_EQ(p.at(kColumn, w_fill_top - 1), kOutline);
    EXPECT_EQ(p.at(kColumn, w_fill_bottom + 1), kOutline);
    const uint32_t w_top = w_fill_top - 1, w_bottom = w_fill_bottom + 1;
    EXPECT_EQ(w_bottom - w_top + 1, 20u);
    // The H field under it, 6 px down.
    ASSERT_EQ(p.at(kColumn, w_bottom + 7), kOutline);
    const auto [h_fill_top, h_fill_bottom] = run_through(p, kColumn, w_bottom + 8, kField);
    const uint32_t h_top = h_fill_top - 1, h_bottom = h_fill_bottom + 1;
    EXPECT_EQ(h_top, w_bottom + 7);
    EXPECT_EQ(h_bottom - h_top + 1, 20u);
    // The link's 20 × 20 square, on the first line of the grid.
    uint32_t x = kColumn;
    while (x > 1010 && p.at(x, w_top + 10) != kLinkOn) --x;
    ASSERT_GT(x, 1010u);
    const auto [link_top, link_bottom] = run_through(p, x - 6, w_top + 10, kLinkOn);  // clear of the corners
    EXPECT_EQ(link_top, w_top);
    EXPECT_EQ(link_bottom, w_bottom);
}

TEST_F(PropertiesRuns, ATypedWidthWithTheLinkOnScalesBothSidesInOneStep) {
    const test::SnapshotShot shot = type_into(kWidthField, "200");
    EXPECT_EQ(test::strings_at(shot.state, "undo"), std::vector<std::string>{"Free Transform"});
    EXPECT_EQ(bounds(shot.state), (std::vector<double>{0, 0, 200, 100}));
}

TEST_F(PropertiesRuns, AnAngleOfFifteenTurnsTheLayerAndOneTooSmallDoesNothing) {
    const test::SnapshotShot turned = type_into(kAngleField, "15");
    EXPECT_EQ(test::strings_at(turned.state, "undo"), std::vector<std::string>{"Free Transform"});
    EXPECT_NE(bounds(turned.state), (std::vector<double>{0, 0, 100, 50}));
    const test::SnapshotShot tiny = type_into(kAngleField, "0.0005");
    EXPECT_EQ(test::strings_at(tiny.state, "undo"), std::vector<std::string>{});
    EXPECT_EQ(bounds(tiny.state), (std::vector<double>{0, 0, 100, 50}));
    const test::SnapshotShot same = type_into(kWidthField, "100");
    EXPECT_EQ(test::strings_at(same.state, "undo"), std::vector<std::string>{});
}

TEST_F(PropertiesRuns, ASidePast30000PxIsRefusedAndChangesNothing) {
    const test::SnapshotShot shot = type_into(kWidthField, "40000");
    EXPECT_EQ(test::strings_at(shot.state, "undo"), std::vector<std::string>{});
    EXPECT_EQ(bounds(shot.state), (std::vector<double>{0, 0, 100, 50}));
    EXPECT_EQ(test::strings_at(shot.state, "alerts"), std::vector<std::string>{"size must be 1..30000 px"});
}

TEST_F(PropertiesRuns, AGroupShowsTheDocumentsCanvasAt72Ppi) {
    const test::SnapshotShot layer = run({});
    const test::SnapshotShot group = run({"--then-action", "layer.new.group"});
    const test::FramePixels a = test::read_frame_pixels(layer.picture), b = test::read_frame_pixels(group.picture);
    ASSERT_EQ(b.width, 1280u);
    // The layer view's fields (their dark frames) are gone; the Canvas rows show instead.
    EXPECT_GT(a.count(0x0B0B0B, 1070, 376, 1160, 401) + a.count(0x000000, 1070, 376, 1160, 401), 0u);
    EXPECT_NE(a.count_brighter(0x80, 1010, 371, 1280, 461), b.count_brighter(0x80, 1010, 371, 1280, 461));
}

TEST_F(PropertiesRuns, AMasksDensityDragIsOneStepAndAnUnchangedOneNone) {
    // A new layer's mask is the layer edited: the Masks view with its sliders, Density
    // at 100 % (its right end) found where the frame draws it.
    const std::vector<std::string> masked = {"--then-action", "layer.new.layer", "--then-action", "layer.mask.reveal_all"};
    const auto with = [&](std::vector<std::string> steps) {
        steps.insert(steps.begin(), masked.begin(), masked.end());
        return run(steps);
    };
    const std::vector<std::string> made = {"Add Layer 2", "Add Layer Mask"};
    const test::SnapshotShot shown = with({});
    EXPECT_EQ(test::strings_at(shown.state, "undo"), made);
    const auto track = test::noted_rect(shown.state, "properties.mask.density");
    ASSERT_GE(track[0], 0) << shown.run.out;
    const int y = (track[1] + track[3]) / 2, full = track[2] - 4, part = track[0] + (track[2] - track[0]) * 45 / 100;
    const auto point = [&](int x) { return std::to_string(x) + "," + std::to_string(y); };
    const std::string down = point(full) + "," + point(part);
    const test::SnapshotShot dragged = with({"--drag", down});
    EXPECT_EQ(test::strings_at(dragged.state, "undo"), (std::vector<std::string>{"Add Layer 2", "Add Layer Mask", "Mask Density"}));
    // Pressed and let go where it already stands: no second step.
    const test::SnapshotShot again = with({"--drag", down, "--drag", point(part) + "," + point(part)});
    EXPECT_EQ(test::strings_at(again.state, "undo"), (std::vector<std::string>{"Add Layer 2", "Add Layer Mask", "Mask Density"}));
    const test::SnapshotShot moved = with({"--drag", down, "--drag", point(part) + "," + point(track[2] - 12)});
    EXPECT_EQ(test::strings_at(moved.state, "undo").size(), 4u);
}

TEST_F(PropertiesRuns, ACurvesLayersSettingsReadWhatItsPointsMap) {
    // The Settings rows stand 19 px apart in key order (0, 100, 25, 50, 75 %), from the
    // first value the frame notes. A fresh layer's 75 % row reads 191; once the editor's
    // point maps 128 to 191 (its canvas at 435,307), the 50 % row must read the same.
    const std::vector<std::string> layer = {"--then-action", "layer.adjust.curves"};
    const test::SnapshotShot fresh = run(layer);
    const auto edit = test::control_centre(fresh.state, "properties.adjust.edit");
    ASSERT_TRUE(edit) << fresh.run.out;
    const test::SnapshotShot bent = run({"--then-action", "layer.adjust.curves", "--click",
                                         std::to_string((*edit)[0]) + "," + std::to_string((*edit)[1]), "--click",
                                         "563,373", "--key", "Enter"});
    ASSERT_EQ(test::strings_at(bent.state, "undo"), (std::vector<std::string>{"New Curves Layer", "Modify Curves Layer"}));
    const auto first_a = test::noted_rect(fresh.state, "properties.settings.first_value");
    const auto first_b = test::noted_rect(bent.state, "properties.settings.first_value");
    ASSERT_GE(first_a[0], 0);
    ASSERT_EQ(first_b[0], first_a[0]);
    const test::FramePixels a = test::read_frame_pixels(fresh.picture), b = test::read_frame_pixels(bent.picture);
    ASSERT_EQ(b.width, 1280u);
    const uint32_t left = uint32_t(first_a[0]), row_a = uint32_t(first_a[1] + 4 * 19), row_b = uint32_t(first_b[1] + 3 * 19);
    size_t differing = 0, lit = 0;
    for (uint32_t y = 0; y < 19; ++y)
        for (uint32_t x = left; x < left + 74; ++x) {
            differing += a.at(x, row_a + y) != b.at(x, row_b + y);
            lit += b.count_brighter(0x80, x, row_b + y, x + 1, row_b + y + 1);
        }
    EXPECT_GT(lit, 0u);  // the cell holds text
    EXPECT_EQ(differing, 0u) << "the 50 % row does not read 191";
}

TEST(TransformFieldsCommand, TheEditIsTheRotationOrTheBoxOrNothing) {
    struct Case {
        const char* name;
        TransformFieldsEdit typed;
        std::string command;  // empty: none
    };
    const Case cases[] = {
        {"unchanged", {true, {}, 100.f, 50.f, 0.f, 0.f, 0.f}, ""},
        {"wider", {true, {}, 200.f, 100.f, 0.f, 0.f, 0.f}, "properties.transform.box.0.0.200.100"},
        {"moved, rounded", {true, {}, 100.f, 50.f, 3.6f, -2.4f, 0.f}, "properties.transform.box.4.-2.100.50"},
        {"turned: the box plays no part", {true, {}, 300.f, 50.f, 0.f, 0.f, 15.f}, "properties.transform.rotate.15"},
        {"a turn too small counts as the box", {true, {}, 100.f, 50.f, 0.f, 0.f, 0.0005f},
         "properties.transform.box.0.0.100.50"},
        {"width 0 goes as typed (the command makes it 1)", {true, {}, 0.f, 50.f, 0.f, 0.f, 0.f},
         "properties.transform.box.0.0.0.50"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto got = transform_fields_command(c.typed, 100.f, 50.f, 0.f, 0.f);
        EXPECT_EQ(got.value_or(""), c.command);
    }
}

}  // namespace
}  // namespace orvane
