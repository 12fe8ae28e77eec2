// The Measurement Log: the line "ruler.record" writes, the log and the icon column it
// changes, and the flyout drawn with its lines after two recordings in a windowless run.
#include "panels/measurement_log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "peer_required.h"
#include "support/app_fixture.h"
#include "support/frame_pixels.h"
#include "support/snapshot_shot.h"
#include "support/test_support.h"

namespace orvane {
namespace {

TEST(MeasurementLog, TheLineGivesLengthUpwardAngleAndStart) {
    const struct {
        ViewPoint start, end;
        size_t number;
        const char* line;
    } cases[] = {
        {{10, 20}, {110, 20}, 1, "Ruler 1  \xC2\xB7  Length 100.0 px  \xC2\xB7  Angle 0.0\xC2\xB0  \xC2\xB7  X 10  Y 20"},
        {{0, 100}, {100, 0}, 2, "Ruler 2  \xC2\xB7  Length 141.4 px  \xC2\xB7  Angle 45.0\xC2\xB0  \xC2\xB7  X 0  Y 100"},
        // Drawn downwards on screen the angle is negative; leftwards it is -180.
        {{0, 0}, {0, 50}, 3, "Ruler 3  \xC2\xB7  Length 50.0 px  \xC2\xB7  Angle -90.0\xC2\xB0  \xC2\xB7  X 0  Y 0"},
        {{110, 20}, {10, 20}, 4, "Ruler 4  \xC2\xB7  Length 100.0 px  \xC2\xB7  Angle -180.0\xC2\xB0  \xC2\xB7  X 110  Y 20"},
        // Whole-number starts are rounded; a start just left of 0 shows no sign.
        {{-0.3f, 7.6f}, {-0.3f, 7.6f}, 5, "Ruler 5  \xC2\xB7  Length 0.0 px  \xC2\xB7  Angle 0.0\xC2\xB0  \xC2\xB7  X 0  Y 8"},
        {{0, 0}, {1000, -0.01f}, 6, "Ruler 6  \xC2\xB7  Length 1000.0 px  \xC2\xB7  Angle 0.0\xC2\xB0  \xC2\xB7  X 0  Y 0"},
        {{0, 0}, {1000, 0.01f}, 7, "Ruler 7  \xC2\xB7  Length 1000.0 px  \xC2\xB7  Angle 0.0\xC2\xB0  \xC2\xB7  X 0  Y 0"},
    };
    for (const auto& c : cases) EXPECT_EQ(measurement_line(c.start, c.end, c.number), c.line);
}

class RecordMeasurement : public ::testing::Test {
protected:
    DocView& add_view() {
        auto made = new_document_view("doc", 400, 300, {0, 0, 0, 0}, 72.f);
        app.add_document(std::move(std::get<DocView>(made)));
        return *app.active_view();
    }
    size_t docked_logs() const {
        return size_t(std::count(app.layout.docked.begin(), app.layout.docked.end(), PanelId::MeasurementLog));
    }
    App app = test::windowed_app();
};

TEST_F(RecordMeasurement, NothingWithoutADocumentOrARulerLine) {
    record_measurement(app);
    add_view();
    record_measurement(app);
    EXPECT_TRUE(app.tool_input.measurements.empty());
    EXPECT_FALSE(app.layout.flyout.has_value());
    EXPECT_EQ(docked_logs(), 0u);
}

TEST_F(RecordMeasurement, EachRecordingIsNumberedAndTheLogIsDockedOnceAndStaysOpen) {
    DocView& view = add_view();
    view.measure = std::array<ViewPoint, 2>{ViewPoint{10, 20}, ViewPoint{110, 20}};
    app.layout.docked = {PanelId::Notes};
    record_measurement(app);
    record_measurement(app);
    ASSERT_EQ(app.tool_input.measurements.size(), 2u);
    EXPECT_EQ(app.tool_input.measurements[0].substr(0, 9), "Ruler 1  ");
    EXPECT_EQ(app.tool_input.measurements[1].substr(0, 9), "Ruler 2  ");
    EXPECT_EQ(app.layout.docked, (std::vector<PanelId>{PanelId::Notes, PanelId::MeasurementLog}));
    ASSERT_TRUE(app.layout.flyout.has_value());
    EXPECT_EQ(*app.layout.flyout, uint8_t(PanelId::MeasurementLog));
    // Another flyout open: recording switches to the log's.
    app.layout.flyout = uint8_t(PanelId::Notes);
    record_measurement(app);
    EXPECT_EQ(*app.layout.flyout, uint8_t(PanelId::MeasurementLog));
    EXPECT_EQ(docked_logs(), 1u);
}

class MeasurementLogRuns : public ::testing::Test {
protected:
    void SetUp() override {
        ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
        dir = test::scratch_folder("measurement-log");
        in = dir / "grey.png";
        ASSERT_EQ(test::run_tool({"convert", "-size", "400x300", "xc:gray50", "PNG24:" + in.string()}).exit_code, 0);
        const test::SnapshotShot probe = run({"--hover", "700,450"});
        const auto p = test::pointer_at(probe.state);
        origin = {700 - p[0], 450 - p[1]};
    }
    test::SnapshotShot run(std::vector<std::string> steps) {
        steps.insert(steps.begin(), {"--tool", "ruler"});
        return test::snapshot_with_steps(in, "1600x1000", steps);
    }
    std::string at(int x, int y) const { return std::to_string(origin[0] + x) + "," + std::to_string(origin[1] + y); }
    // The ruler dragged from (10, 20) to (110, 20) in document pixels.
    std::string line() const { return at(10, 20) + "," + at(110, 20); }
    std::filesystem::path dir, in;
    std::array<int, 2> origin{0, 0};
};

uint64_t measurements_at(const JsonValue& state) {
    const JsonValue* v = state.find("measurements");
    return v && v->kind() == JsonValue::Kind::Number ? v->as_number().u : 9999;
}

TEST_F(MeasurementLogRuns, TwoRecordingsOpenTheLogWithTwoLines) {
    const auto none = run({"--then-action", "ruler.record"});
    EXPECT_EQ(measurements_at(none.state), 0u);
    EXPECT_EQ(none.state.find("flyout")->kind(), JsonValue::Kind::Null);
    const auto empty = run({"--then-action", "window.measurement_log"});
    const auto two = run({"--drag", line(), "--then-action", "ruler.record", "--then-action", "ruler.record"});
    EXPECT_EQ(measurements_at(two.state), 2u);
    ASSERT_NE(two.state.find("flyout"), nullptr);
    EXPECT_EQ(two.state.find("flyout")->as_string(), "measurement log");
    // The flyout hangs left of the strip, 330 wide, its #0B0B0B header at the top; each
    // line puts light text above the buttons, the hint of an empty log only dim text.
    const test::FramePixels frame = test::read_frame_pixels(two.picture), bare = test::read_frame_pixels(empty.picture);
    ASSERT_GT(frame.width, 0u);
    EXPECT_EQ(frame.at(1100, 60), 0x0B0B0Bu);
    const auto light_rows = [](const test::FramePixels& f) {
        uint32_t rows = 0;
        for (uint32_t y = 80; y < 110; ++y) rows += f.count_brighter(150, 975, y, 1290, y + 1) > 0;
        return rows;
    };
    EXPECT_EQ(light_rows(bare), 0u);
    EXPECT_GE(light_rows(frame), 14u) << "two 11-px lines";
    std::filesystem::remove_all(dir);
}

// The options bar's "Record Measurements" works once a line is measured; the flyout's own
// button records too and "Clear" empties the log.
TEST_F(MeasurementLogRuns, TheButtonsRecordAndClear) {
    // The log's buttons sit under its hint, or under two lines.
    const std::string bar_record = "655,36", log_record = "1055,118", log_clear = "1163,134";
    EXPECT_EQ(measurements_at(run({"--click", bar_record}).state), 0u) << "greyed without a line";
    const auto from_bar = run({"--drag", line(), "--click", bar_record});
    EXPECT_EQ(measurements_at(from_bar.state), 1u);
    EXPECT_EQ(from_bar.state.find("flyout")->as_string(), "measurement log");
    EXPECT_EQ(measurements_at(run({"--drag", line(), "--then-action", "window.measurement_log", "--click", log_record})
                                  .state),
              1u);
    EXPECT_EQ(measurements_at(run({"--drag", line(), "--then-action", "ruler.record", "--then-action", "ruler.record",
                                   "--click", log_clear})
                                  .state),
              0u);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace orvane
