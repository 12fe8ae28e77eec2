// The canvas frame's named phases as the frame log records them, and the running move
// preview as the frame and the state snapshot read it, through windowless frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/json/json_record.h"
#include "canvas/core_session.h"
#include "peer_required.h"
#include "scripted/state_snapshot.h"
#include "shell/frame_log.h"
#include "support/app_fixture.h"
#include "support/frames.h"
#include "support/gl_child.h"

namespace orvane {
namespace {

constexpr const char* kPhasesTest = "CanvasFramePhases.TheSixCanvasPhasesAreTimedInOrder";

App app_with_document() {
    App app = test::windowed_app();
    auto made = new_document_view("doc", 64, 48, {1, 1, 1, 1}, 72.f);
    app.add_document(std::move(std::get<DocView>(made)));
    return app;
}

// The canvas phases of the last frame, in the order they were timed.
std::vector<std::string> canvas_phases(const App& app) {
    static const std::set<std::string> canvas = {"textures", "picture", "tool", "overlays", "task bar", "rulers"};
    std::vector<std::string> names;
    for (const PhaseTime& p : app.timing.phase_times)
        if (canvas.contains(p.name)) names.emplace_back(p.name);
    return names;
}

bool has_phase(const App& app, std::string_view name) {
    return std::any_of(app.timing.phase_times.begin(), app.timing.phase_times.end(),
                       [&](const PhaseTime& p) { return name == p.name; });
}

void check_phases_in_child() {
    ASSERT_TRUE(frame_log_enabled());
    App app = app_with_document();
    test::play_frames(app, {});
    EXPECT_EQ(canvas_phases(app),
              (std::vector<std::string>{"textures", "picture", "tool", "overlays", "task bar", "rulers"}));
    // The panel column and the frame's commands (an undo run from the menu or a shortcut)
    // are timed too, so that a slow frame spent there is told apart from the canvas's.
    app.input.pending_commands.push_back("edit.undo");
    test::play_frames(app, {});
    EXPECT_TRUE(has_phase(app, "panels"));
    EXPECT_TRUE(has_phase(app, "commands"));
}

// The frame log is read once per process: the check runs in a child that starts with it
// on (its run log going to a scratch folder).
TEST(CanvasFramePhases, TheSixCanvasPhasesAreTimedInOrder) {
    if (std::getenv("ORVANE_CANVAS_PHASES_CHILD")) {
        check_phases_in_child();
        return;
    }
    ORVANE_REQUIRE_PEER(test::tool_present("xvfb-run", "xvfb"));
    const auto dir = test::scratch_folder("canvas-phases");
    const test::ScopedEnv settings("ORVANE_SETTINGS_DIR", dir.string());
    const test::ScopedEnv child("ORVANE_CANVAS_PHASES_CHILD", std::string("1"));
    const test::ChildRun run = test::run_self_under_xvfb(kPhasesTest, "ORVANE_FRAME_LOG", dir);
    ASSERT_EQ(run.spawn_error, 0) << "xvfb-run could not be started";
    std::cout << run.output;
    ASSERT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.output;
    EXPECT_NE(run.output.find(std::string("[       OK ] ") + kPhasesTest), std::string::npos) << run.output;
    std::filesystem::remove_all(dir);
}

std::string snapshot_move_preview(const App& app) {
    auto state = parse_json<JsonValue>(state_snapshot_text(app));
    if (!state) return "<unreadable>";
    const JsonValue* v = state->find("move_preview");
    if (!v) return "<missing>";
    if (v->kind() != JsonValue::Kind::Array) return "null";
    std::string out;
    for (const JsonValue& e : v->as_array()) out += (out.empty() ? "" : ",") + std::to_string(int64_t(e.as_number().as_f64()));
    return out;
}

TEST(CanvasFramePhases, TheSnapshotWritesTheMovePreviewsOffsetAndTheFrameDrawsIt) {
    App app = app_with_document();
    test::play_frames(app, {});
    EXPECT_EQ(snapshot_move_preview(app), "null");
    MovePreview preview;
    preview.x = 4;
    preview.y = 4;
    preview.width = 20;
    preview.height = 10;
    preview.offset_x = 7;
    preview.offset_y = -3;
    preview.tool = app.tools.tool;  // a move begun with the tool in use
    app.canvas.move_preview_state = std::move(preview);
    // While its move drag is pending the preview stays (no texture was made for it here,
    // so the picture had nothing to draw).
    app.tool_input.tool_drag = drag::MoveLayers{{10.f, 10.f}};
    test::play_frames(app, {});
    ASSERT_TRUE(app.canvas.move_preview_state);
    EXPECT_EQ(snapshot_move_preview(app), "7,-3");
    // Without the drag the frame ends it.
    app.tool_input.tool_drag = drag::None{};
    test::play_frames(app, {});
    EXPECT_FALSE(app.canvas.move_preview_state);
    EXPECT_EQ(snapshot_move_preview(app), "null");
}

}  // namespace
}  // namespace orvane
