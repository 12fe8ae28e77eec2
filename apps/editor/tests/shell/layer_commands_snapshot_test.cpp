// The layer commands reached from a windowless run: `--action` ids go through the
// dispatcher to the document-command table, and the snapshot shows the layers and the
// undo list they leave.
#include <gtest/gtest.h>

#include "base/json/json_record.h"
#include "base/json/json_value.h"
#include "case_name.h"
#include "peer_required.h"
#include "support/snapshot_shot.h"
#include "support/test_support.h"

namespace orvane {
namespace {

struct LayerCase {
    const char* what;
    std::vector<std::string> actions;
    uint64_t layers;
    const char* active;
    std::vector<std::string> undo;
};

class LayerCommandsInASnapshot : public ::testing::TestWithParam<LayerCase> {};

std::vector<std::string> strings_of(const JsonValue* array) {
    std::vector<std::string> out;
    if (array && array->kind() == JsonValue::Kind::Array)
        for (const JsonValue& v : array->as_array()) out.push_back(v.kind() == JsonValue::Kind::String ? v.as_string() : "<?>");
    return out;
}

TEST_P(LayerCommandsInASnapshot, ShowTheirLayersAndUndoLabels) {
    const LayerCase& c = GetParam();
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    const auto dir = test::scratch_folder("layer-commands");
    const auto in = dir / "in.png", shot = dir / "shot.png", out = dir / "out.png";
    ASSERT_EQ(test::run_tool({"convert", "-size", "64x48", "gradient:red-blue", "-depth", "8", "PNG32:" + in.string()})
                  .exit_code,
              0);
    std::vector<std::string> args = {in.string(), "--lang", "en", "--snapshot", shot.string()};
    // "key:Enter" answers the dialog the command before it opened; "type:…" types into it.
    test::append_steps(args, c.actions);
    args.insert(args.end(), {"--export", out.string()});
    const test::ProgramRun run = test::run_program({"-u ORVANE_TEST_INPUT", "-u ORVANE_SETTINGS_DIR"}, args);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const Result<JsonValue> state = parse_json<JsonValue>(run.out);
    ASSERT_TRUE(state && state->kind() == JsonValue::Kind::Object) << run.out;
    const JsonValue* layers = state->find("layers");
    ASSERT_TRUE(layers && layers->kind() == JsonValue::Kind::Number) << run.out;
    EXPECT_EQ(layers->as_number().u, c.layers);
    const JsonValue* active = state->find("active");
    ASSERT_TRUE(active && active->kind() == JsonValue::Kind::String) << run.out;
    EXPECT_EQ(active->as_string(), c.active);
    EXPECT_EQ(strings_of(state->find("undo")), c.undo);
    EXPECT_EQ(strings_of(state->find("alerts")), std::vector<std::string>{});

    // Every command here keeps the picture: the export shows the opened pixels.
    test::ToolOptions merged;
    merged.merge_err = true;
    const test::ToolRun ae = test::run_tool({"compare", "-metric", "AE", in.string(), out.string(), "null:"}, merged);
    EXPECT_EQ(ae.out, "0");
}

INSTANTIATE_TEST_SUITE_P(
    Snapshot, LayerCommandsInASnapshot,
    ::testing::Values(
        LayerCase{"duplicate", {"layer.duplicate", "key:Enter"}, 2, "Background copy", {"Duplicate Layer"}},
        // The name field has the keys and its text selected: typing replaces it.
        LayerCase{"duplicate renamed", {"layer.duplicate", "type:Kept", "key:Enter"}, 2, "Kept", {"Duplicate Layer"}},
        LayerCase{"rename", {"layer.rename", "type:Sky", "key:Enter"}, 1, "Sky", {"Rename Layer"}},
        LayerCase{"rename cancelled", {"layer.rename", "type:Sky", "key:Escape"}, 1, "Background", {}},
        LayerCase{"duplicate cancelled", {"layer.duplicate", "key:Escape"}, 1, "Background", {}},
        LayerCase{"duplicate then flatten", {"layer.duplicate", "key:Enter", "layer.flatten"}, 1, "Background",
                  {"Duplicate Layer", "Flatten Image"}},
        LayerCase{"new group moved to the back", {"layer.new.group", "layer.arrange.back"}, 2, "Group 1",
                  {"Add Group 1", "Move Layer"}},
        LayerCase{"stamp then merge down", {"layer.stamp_visible", "layer.merge_down"}, 1, "Background",
                  {"Stamp Visible", "Merge Down"}},
        LayerCase{"new layer", {"layer.new.layer"}, 2, "Layer 2", {"Add Layer 2"}},
        // Numbered by the layers in the tree, groups and their children counted.
        LayerCase{"quick layers numbered by the tree", {"layer.new.quick", "layer.new.group", "layer.new.quick"}, 4,
                  "Layer 4", {"Add Layer 2", "Add Group 1", "Add Layer 4"}},
        LayerCase{"new layer undone", {"layer.new.layer", "edit.undo"}, 1, "Background", {}}),
    test::NameFromWhat());

}  // namespace
}  // namespace orvane
