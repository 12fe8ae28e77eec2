// The layer-level verdict in the editor: a layer command that cannot run on the active
// layer is greyed in its menu and its shortcut does nothing, in the frame and in a
// windowless run.
#include <gtest/gtest.h>

#include <algorithm>

#include "base/json/json_record.h"
#include "base/json/json_value.h"
#include "canvas/core_session.h"
#include "commands/catalogue.h"
#include "peer_required.h"
#include "support/app_fixture.h"
#include "support/frame_pixels.h"
#include "support/snapshot_shot.h"
#include "support/test_support.h"

namespace orvane {
namespace {

void press_ctrl(App& app, Key key) {
    ModifierSet m;
    m.ctrl = m.command = true;
    app.input.frame_events = {InputEvent::key_event(key, true, m)};
    app.handle_keys();
    app.input.frame_events.clear();
}

// The menu item's enabled state as the menu bar draws it.
bool menu_item_enabled(const App& app, const char* id) {
    const MenuItem* item = find_menu_item(app.menu.menus, id);
    EXPECT_NE(item, nullptr) << id;
    return item && is_command_enabled(app, item->id, item->available);
}

TEST(LayerAvailability, MergeDownOnALoneBackgroundIsGreyedAndItsShortcutSwallowed) {
    App app = test::windowed_app();
    Document doc = make_new_document("d", 8, 8, {1, 1, 1, 1}, 72.f);
    app.add_document(open_document_view(std::make_unique<CoreDocumentSession>(std::move(doc)), std::nullopt));
    EXPECT_FALSE(menu_item_enabled(app, "layer.merge_down"));
    EXPECT_FALSE(menu_item_enabled(app, "layer.flatten"));
    press_ctrl(app, Key::E);
    EXPECT_TRUE(app.input.pending_commands.empty());

    // With a second layer both come back, and the shortcut queues its command.
    auto& core = static_cast<CoreDocumentSession&>(*app.active_view()->session);
    Layer extra = core.session().document.new_raster_layer("Layer 1");
    core.session().document.layers.push_back(std::move(extra));
    core.session().active_layer = core.session().document.layers.back().id;
    EXPECT_TRUE(menu_item_enabled(app, "layer.merge_down"));
    EXPECT_TRUE(menu_item_enabled(app, "layer.flatten"));
    press_ctrl(app, Key::E);
    EXPECT_EQ(app.input.pending_commands, (std::vector<std::string>{"layer.merge_down"}));
}

std::vector<std::string> strings_of(const JsonValue* array) {
    std::vector<std::string> out;
    if (array && array->kind() == JsonValue::Kind::Array)
        for (const JsonValue& v : array->as_array()) out.push_back(v.kind() == JsonValue::Kind::String ? v.as_string() : "<?>");
    return out;
}

struct KeyRun {
    std::vector<std::string> undo;
    std::vector<std::string> alerts;
};

KeyRun run_with(const std::vector<std::string>& steps) {
    const auto dir = test::scratch_folder("layer-availability");
    const auto in = dir / "in.png", shot = dir / "shot.png";
    EXPECT_EQ(test::run_tool({"convert", "-size", "32x24", "gradient:red-blue", "-depth", "8", "PNG32:" + in.string()})
                  .exit_code,
              0);
    std::vector<std::string> args = {in.string(), "--lang", "en", "--snapshot", shot.string()};
    args.insert(args.end(), steps.begin(), steps.end());
    const test::ProgramRun run = test::run_program({"-u ORVANE_TEST_INPUT", "-u ORVANE_SETTINGS_DIR"}, args);
    EXPECT_EQ(run.exit_code, 0) << run.err;
    const Result<JsonValue> state = parse_json<JsonValue>(run.out);
    EXPECT_TRUE(state && state->kind() == JsonValue::Kind::Object) << run.out;
    if (!state || state->kind() != JsonValue::Kind::Object) return {};
    return KeyRun{strings_of(state->find("undo")), strings_of(state->find("alerts"))};
}

TEST(LayerAvailability, TheMergeDownShortcutDoesNothingInAWindowlessRunUntilALayerLiesBelow) {
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    const KeyRun lone = run_with({"--key", "E,c"});
    EXPECT_EQ(lone.undo, std::vector<std::string>{});
    EXPECT_EQ(lone.alerts, std::vector<std::string>{});
    const KeyRun two = run_with({"--action", "layer.new.layer", "--key", "E,c"});
    EXPECT_EQ(two.undo, (std::vector<std::string>{"Add Layer 2", "Merge Down"}));
    EXPECT_EQ(two.alerts, std::vector<std::string>{});
}

// Filter > Last Filter is greyed until a filter has run: its row is drawn in the disabled
// grey and a click on it adds no step; after a filter its row names that filter in full white.
TEST(LayerAvailability, LastFilterIsGreyedUntilAFilterHasRun) {
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    const auto dir = test::scratch_folder("last-filter-row");
    const auto in = dir / "in.png";
    ASSERT_EQ(test::run_tool({"convert", "-size", "64x48", "gradient:red-blue", "-depth", "8", "PNG32:" + in.string()})
                  .exit_code,
              0);
    // At 1280 × 800 the Filter title is at x 318 and its first row, Last Filter, at y 27 … 42.
    const std::vector<std::string> open_menu = {"--click", "318,10"};
    const auto brightest_in_row = [](const test::SnapshotShot& shot) {
        const test::FramePixels frame = test::read_frame_pixels(shot.picture);
        uint32_t most = 0;
        for (uint32_t y = 27; y < 42; ++y)
            for (uint32_t x = 310; x < 480; ++x) {
                const uint32_t c = frame.at(x, y);
                most = std::max({most, c >> 16 & 0xFF, c >> 8 & 0xFF, c & 0xFF});
            }
        return most;
    };
    const test::SnapshotShot fresh = test::snapshot_with_steps(in, "1280x800", open_menu);
    EXPECT_LT(brightest_in_row(fresh), 170u) << "drawn as an enabled row";
    const test::SnapshotShot clicked = test::snapshot_with_steps(in, "1280x800", {"--click", "318,10", "--click", "360,34"});
    EXPECT_EQ(test::strings_at(clicked.state, "undo"), std::vector<std::string>{});

    std::vector<std::string> after_filter = {"--action", "filter.blur.average"};
    after_filter.insert(after_filter.end(), open_menu.begin(), open_menu.end());
    const test::SnapshotShot ran = test::snapshot_with_steps(in, "1280x800", after_filter);
    EXPECT_GE(brightest_in_row(ran), 200u);
    after_filter.insert(after_filter.end(), {"--click", "360,34"});
    const test::SnapshotShot again = test::snapshot_with_steps(in, "1280x800", after_filter);
    EXPECT_EQ(test::strings_at(again.state, "undo"), (std::vector<std::string>{"Average", "Average"}));
}

}  // namespace
}  // namespace orvane
