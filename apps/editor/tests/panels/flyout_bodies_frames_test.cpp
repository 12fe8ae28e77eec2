// The flyouts whose bodies scroll, as the frame draws them over an open document: the
// Brushes rows light the current size of the current kind only, and their cells pick
// tips; "Record Measurements" is grey without a ruler line; a long log scrolls inside
// the body and never spills under the flyout.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/app.h"
#include "layers/brush_library.h"
#include "support/core_document_app.h"
#include "support/frames.h"
#include "ui/control_rects.h"
#include "ui/frame_span_rows.h"
#include "vector_targets.h"

namespace orvane {
namespace {

using Steps = std::vector<std::pair<std::string, std::string>>;

test::FramePixels frame(App& app, const Steps& steps) { return test::frame_after_steps(app, {1280.f, 800.f}, steps); }

// The rectangle the last frame noted under `name`.
std::optional<std::array<float, 4>> noted(const std::string& name) {
    for (const NamedControlRect& c : control_rects())
        if (c.name == name) return c.rect;
    return std::nullopt;
}

std::string middle(const std::array<float, 4>& r) {
    return std::to_string(int((r[0] + r[2]) / 2.f)) + "," + std::to_string(int((r[1] + r[3]) / 2.f));
}

// A cell's fill, read beside its rounded corner where no dot or label reaches.
uint32_t cell_fill(const test::FramePixels& p, const std::array<float, 4>& r) {
    return p.at(uint32_t(r[0]) + 3, uint32_t(r[1]) + 3);
}

TEST(FlyoutBodyFrames, SizeNineAtHalfHardnessLightsTheHardNineCellOnly) {
    auto doc = test::core_document_app(400, 300);
    ASSERT_NE(doc.session, nullptr);
    App& app = *doc.app;
    app.tool_options.brush = {9.f, 0.5f};
    const test::FramePixels shot = frame(app, {{"then-action", "window.brushes"}, {"hover", "10,400"}});
    const auto hard9 = noted("brushes.hard.9"), soft9 = noted("brushes.soft.9"), hard13 = noted("brushes.hard.13");
    ASSERT_TRUE(hard9 && soft9 && hard13);
    EXPECT_EQ(hard9->at(2) - hard9->at(0), 38.f);
    EXPECT_EQ(hard13->at(0) - hard9->at(2), 2.f);  // cells 2 apart
    EXPECT_EQ(cell_fill(shot, *hard9), 0x292929u);
    EXPECT_EQ(cell_fill(shot, *soft9), 0x0B0B0Bu);
    EXPECT_EQ(cell_fill(shot, *hard13), 0x0B0B0Bu);

    // A click on the soft 9 takes size 9 at hardness 0 and lights that cell instead.
    // The flyout stays open from the run before (its command would close it).
    frame(app, {{"click", middle(*soft9)}, {"hover", "10,400"}});
    EXPECT_EQ(app.tool_options.brush, (std::array<float, 2>{9.f, 0.f}));
    const test::FramePixels after = frame(app, {{"hover", "10,400"}});
    EXPECT_EQ(cell_fill(after, *soft9), 0x292929u);
    EXPECT_EQ(cell_fill(after, *hard9), 0x0B0B0Bu);
}

TEST(FlyoutBodyFrames, ALibraryTipsCellPicksItAndIsLitWhileChosen) {
    const std::vector<SampledBrush> kept = brush_library_snapshot();
    replace_brush_library({SampledBrush{"Square", std::vector<float>(16, 1.f), 4, 4},
                           SampledBrush{"Empty", std::vector<float>(16, 0.f), 4, 4}});
    auto doc = test::core_document_app(400, 300);
    App& app = *doc.app;
    frame(app, {{"then-action", "window.brushes"}, {"hover", "10,400"}});
    const auto square = noted("brushes.tip.0"), empty = noted("brushes.tip.1");
    ASSERT_TRUE(square && empty);
    // Each run draws through a texture host of its own: the pictures are made again.
    app.thumbnail_textures.by_key.clear();
    const test::FramePixels shot = frame(app, {{"click", middle(*empty)}, {"hover", "10,400"}});
    replace_brush_library(kept);
    EXPECT_EQ(app.tool_input.sampled_tip, std::optional<size_t>(1));
    EXPECT_EQ(app.tools.tool, "brush");
    EXPECT_EQ(cell_fill(shot, *empty), 0x292929u);
    EXPECT_EQ(cell_fill(shot, *square), 0x0B0B0Bu);
    // The full-coverage tip fills its cell 4 points in, light; the clear one shows the fill.
    EXPECT_EQ(shot.at(uint32_t((*square)[0]) + 19, uint32_t((*square)[1]) + 19), 0xEBEBEBu);
    EXPECT_EQ(shot.at(uint32_t((*square)[0]) + 2, uint32_t((*square)[1]) + 19), 0x0B0B0Bu);
    EXPECT_EQ(shot.at(uint32_t((*empty)[0]) + 19, uint32_t((*empty)[1]) + 19), 0x292929u);
}

TEST(FlyoutBodyFrames, RecordMeasurementsIsGreyWithoutARulerLine) {
    auto doc = test::core_document_app(400, 300);
    App& app = *doc.app;
    // The button's light text pixels, and its fill and outline at its left end's middle.
    struct Look {
        size_t light = 0;
        uint32_t fill = 0, outline = 0;
    };
    const auto look = [&](bool with_line) {
        app.active_view()->measure.reset();
        if (with_line) app.active_view()->measure = std::array<ViewPoint, 2>{ViewPoint{10, 20}, ViewPoint{110, 20}};
        app.layout.flyout = uint8_t(PanelId::MeasurementLog);
        const test::FramePixels p = frame(app, {{"hover", "10,400"}});
        const auto r = noted("measurement_log.record");
        EXPECT_TRUE(r);
        if (!r) return Look{};
        const uint32_t mid = uint32_t((r->at(1) + r->at(3)) / 2);
        return Look{p.count_brighter(150, uint32_t(r->at(0)), uint32_t(r->at(1)), uint32_t(r->at(2)), uint32_t(r->at(3))),
                    p.at(uint32_t(r->at(0)) + 2, mid), p.at(uint32_t(r->at(0)), mid)};
    };
    const Look grey = look(false), lit = look(true);
    EXPECT_GT(lit.light, 40u);
    EXPECT_EQ(lit.fill, 0x262626u) << std::hex << lit.fill;
    // Disabled: the not-interactive fill and outline, its text in the text colour.
    EXPECT_EQ(grey.fill, 0x161616u) << std::hex << grey.fill;
    EXPECT_EQ(grey.outline, 0x333333u) << std::hex << grey.outline;

    // Its click without a line records nothing.
    const auto r = noted("measurement_log.record");
    ASSERT_TRUE(r);
    app.active_view()->measure.reset();
    frame(app, {{"click", middle(*r)}});
    EXPECT_TRUE(app.tool_input.measurements.empty());
}

TEST(FlyoutBodyFrames, ALongLogScrollsInsideTheBody) {
    auto doc = test::core_document_app(400, 300);
    App& app = *doc.app;
    const test::FramePixels empty = frame(app, {{"then-action", "window.measurement_log"}, {"hover", "10,400"}});
    for (int i = 1; i <= 40; ++i) app.tool_input.measurements.push_back("Ruler " + std::to_string(i) + "  line");
    const test::FramePixels full = frame(app, {{"hover", "10,400"}});
    const auto body = noted("flyout.body"), record = noted("measurement_log.record");
    ASSERT_TRUE(body && record);
    // The buttons lie past the body's end, to be scrolled to.
    EXPECT_GT(record->at(1), body->at(3));
    const auto x0 = uint32_t(body->at(0)), x1 = uint32_t(body->at(2)), y1 = uint32_t(body->at(3));
    // Nothing of the list under the flyout: the rows below it are as without lines.
    for (uint32_t y = y1 + 2; y < y1 + 40; ++y)
        for (uint32_t x = x0; x < x1; ++x) ASSERT_EQ(full.at(x, y), empty.at(x, y)) << x << "," << y;
    // A scroll bar along the body's right edge, none without lines.
    const size_t bar = full.count(0x161616, x1 - 10, uint32_t(body->at(1)) + 10, x1, y1 - 10);
    const size_t none = empty.count(0x161616, x1 - 10, uint32_t(body->at(1)) + 10, x1, y1 - 10);
    EXPECT_LT(bar, none);
}

// The flyouts' hints are one style of grey note at 10.5 px: the Notes and Clone Source
// hints take the Brushes hint's line height and its #6E6E6E, not the body text's.
TEST(FlyoutBodyFrames, TheNotesAndCloneSourceHintsAreSmallGreyNotes) {
    auto doc = test::core_document_app(400, 300);
    ASSERT_NE(doc.session, nullptr);
    App& app = *doc.app;
    const auto line_of = [&](const char* panel, const char* hint) -> std::optional<std::array<float, 4>> {
        const test::FramePixels shot = frame(app, {{"then-action", panel}, {"hover", "10,400"}});
        const auto r = noted(hint);
        if (!r) return std::nullopt;
        // Grey ink: the glyphs' cores in #6E6E6E, their edges blended towards the flyout's grey.
        size_t grey = 0;
        for (auto y = uint32_t((*r)[1]); y < uint32_t((*r)[3]); ++y)
            for (auto x = uint32_t((*r)[0]); x < uint32_t((*r)[2]); ++x) {
                const uint32_t c = shot.at(x, y), v = c & 0xFF;
                grey += v >= 0x5A && v <= 0x6E && (c >> 8 & 0xFF) == v && (c >> 16 & 0xFF) == v;
            }
        EXPECT_GT(grey, 20u) << hint;
        return r;
    };
    const auto brushes = line_of("window.brushes", "brushes.hint");
    const auto notes = line_of("window.notes", "notes.hint");
    const auto clone = line_of("window.clone_source", "clone_source.hint");
    ASSERT_TRUE(brushes && notes && clone);
    const float line = (*brushes)[3] - (*brushes)[1];
    EXPECT_LT(line, 15.f) << "the note is smaller than the body text's 17-px lines";
    EXPECT_EQ((*notes)[3] - (*notes)[1], line);
    // The Clone Source hint wraps onto a second line of the same height in the flyout.
    const float clone_height = (*clone)[3] - (*clone)[1];
    EXPECT_TRUE(clone_height == line || clone_height == 2.f * line) << clone_height;
}

// The Notes field is a multi-line field, a child window whose border is its outline: it
// takes the fields' outline by state as the one-line fields do, the selection stroke
// while it holds the keyboard.
TEST(FlyoutBodyFrames, TheNotesFieldIsOutlinedByItsState) {
    test::for_each_vector_target(frame_raster::span_rows_compiled_targets(), [](int64_t) {
        auto doc = test::core_document_app(400, 300);
        ASSERT_NE(doc.session, nullptr);
        App& app = *doc.app;
        const test::FramePixels opened = frame(app, {{"then-action", "window.notes"}, {"hover", "10,400"}});
        const auto hint = noted("notes.hint");
        ASSERT_TRUE(hint);
        // The field's box: from under the hint to a little past its eight rows.
        const uint32_t x0 = uint32_t((*hint)[0]) - 4, x1 = uint32_t((*hint)[2]) + 4;
        const uint32_t y0 = uint32_t((*hint)[3]), y1 = y0 + 180;
        const std::string inside = std::to_string(int((*hint)[0]) + 20) + "," + std::to_string(int((*hint)[3]) + 40);
        const auto outline = [&](const test::FramePixels& p, uint32_t rgb) { return p.count(rgb, x0, y0, x1, y1); };
        EXPECT_GT(outline(opened, 0x3a3a3a), 100u) << "at rest";
        EXPECT_EQ(outline(opened, 0xebebeb), 0u);
        const test::FramePixels hovered = frame(app, {{"hover", inside}});
        EXPECT_GT(outline(hovered, 0x6e6e6e), 100u) << "under the pointer";
        const test::FramePixels typing = frame(app, {{"click", inside}, {"hover", "10,400"}});
        EXPECT_GT(outline(typing, 0xebebeb), 100u) << "holding the keyboard";
    });
}

}  // namespace
}  // namespace orvane
