// The Type menu's commands on whole type layers, end to end: windowless runs on a white
// 200 × 100 picture with the DejaVu fonts from their fixed folder, a type layer made with
// the type tool, then Create Work Path, Convert to Shape or Replace All Missing Fonts;
// the snapshot's paths, layers and undo list read back.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "peer_required.h"
#include "support/path_anchor_counts.h"
#include "support/snapshot_shot.h"

namespace orvane {
namespace {

constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu";

using test::text_at;

using test::subpath_counts;

// A field of the active type layer's text record ("text"), "<none>" without one.
std::string layer_text_field(const JsonValue& state, std::string_view field) {
    const JsonValue* v = test::state_key(state, "text");
    const JsonValue* t = v && v->kind() == JsonValue::Kind::Object ? v->find(field) : nullptr;
    return t && t->kind() == JsonValue::Kind::String ? t->as_string() : std::string("<none>");
}

class TypeLayerCommandsSnapshot : public ::testing::Test {
protected:
    void SetUp() override {
        ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
        dir = test::scratch_folder("type-layer-runs");
        in = dir / "white.png";
        ASSERT_EQ(test::run_tool({"convert", "-size", "200x100", "xc:white", "PNG24:" + in.string()}).exit_code, 0);
    }

    test::SnapshotShot run(const std::filesystem::path& file, std::vector<std::string> steps) {
        std::vector<std::string> args{file.string(), "--lang", "en"};
        args.insert(args.end(), steps.begin(), steps.end());
        return test::snapshot_run(args);
    }
    // "Hi" typed at the canvas centre and committed, then the given steps.
    test::SnapshotShot typed(std::vector<std::string> then) {
        std::vector<std::string> steps{"--then-action", "type.begin", "--type", "Hi", "--then-action", "type.commit"};
        steps.insert(steps.end(), then.begin(), then.end());
        return run(in, steps);
    }

    test::ScopedEnv fonts{"ORVANE_FONT_DIR", std::string(kDejaVu)};
    std::filesystem::path dir, in;
};

TEST_F(TypeLayerCommandsSnapshot, CreateWorkPathHoldsTheGlyphContoursAsOneStep) {
    const auto r = typed({"--then-action", "type.create_work_path"});
    ASSERT_EQ(r.run.exit_code, 0) << r.run.err;
    EXPECT_EQ(test::strings_at(r.state, "undo"), (std::vector<std::string>{"Add Hi", "Create Work Path"}));
    EXPECT_EQ(test::strings_at(r.state, "paths"), std::vector<std::string>{"Work Path"});
    // H is one contour, i two (stem and dot).
    EXPECT_EQ(subpath_counts(r.state), std::vector<size_t>{3});
    EXPECT_EQ(test::strings_at(r.state, "alerts"), std::vector<std::string>{});
    // The type layer stays a type layer.
    EXPECT_EQ(layer_text_field(r.state, "text"), "Hi");
    // Running it again replaces the work path with the same outlines: no second step.
    const auto again = typed({"--then-action", "type.create_work_path", "--then-action", "type.create_work_path"});
    ASSERT_EQ(again.run.exit_code, 0) << again.run.err;
    EXPECT_EQ(test::strings_at(again.state, "undo"), (std::vector<std::string>{"Add Hi", "Create Work Path"}));
    EXPECT_EQ(test::strings_at(again.state, "paths"), std::vector<std::string>{"Work Path"});
}

TEST_F(TypeLayerCommandsSnapshot, ConvertToShapeRasterisesAndRenamesAsOneStep) {
    const auto r = typed({"--then-action", "type.convert_to_shape"});
    ASSERT_EQ(r.run.exit_code, 0) << r.run.err;
    EXPECT_EQ(test::strings_at(r.state, "undo"), (std::vector<std::string>{"Add Hi", "Convert to Shape"}));
    EXPECT_EQ(test::strings_at(r.state, "paths"), std::vector<std::string>{"Work Path"});
    // Background and the converted layer: two layers in all.
    EXPECT_EQ(text_at(r.state, "active"), "Shape 2");
    EXPECT_EQ(layer_text_field(r.state, "text"), "<none>");
    // Undoing the one step gives the type layer back and the path list as it was.
    const auto undone = typed({"--then-action", "type.convert_to_shape", "--then-action", "edit.undo"});
    ASSERT_EQ(undone.run.exit_code, 0) << undone.run.err;
    EXPECT_EQ(test::strings_at(undone.state, "paths"), std::vector<std::string>{});
    EXPECT_EQ(layer_text_field(undone.state, "text"), "Hi");
}

// With the work path already holding the outlines, Convert to Shape records no path step
// and must not fold the earlier Create Work Path into its own.
TEST_F(TypeLayerCommandsSnapshot, ConvertToShapeKeepsAnEarlierStepApart) {
    const auto r = typed({"--then-action", "type.create_work_path", "--then-action", "type.convert_to_shape"});
    ASSERT_EQ(r.run.exit_code, 0) << r.run.err;
    EXPECT_EQ(test::strings_at(r.state, "undo"),
              (std::vector<std::string>{"Add Hi", "Create Work Path", "Convert to Shape"}));
    EXPECT_EQ(text_at(r.state, "active"), "Shape 2");
}

TEST_F(TypeLayerCommandsSnapshot, WithoutATypeLayerTheCommandsDoNothing) {
    const auto r = run(in, {"--then-action", "type.create_work_path", "--then-action", "type.convert_to_shape",
                            "--then-action", "type.replace_missing"});
    ASSERT_EQ(r.run.exit_code, 0) << r.run.err;
    EXPECT_EQ(test::strings_at(r.state, "undo"), std::vector<std::string>{});
    EXPECT_EQ(test::strings_at(r.state, "paths"), std::vector<std::string>{});
    EXPECT_EQ(test::strings_at(r.state, "alerts"), std::vector<std::string>{});
}

// A package saved with DejaVu Sans opened where only DejaVu Serif is installed: the type
// layer's family is missing and takes the type tool's font in one "Edit Type" step.
TEST_F(TypeLayerCommandsSnapshot, ReplaceMissingFontsGivesTheLayerTheToolsFont) {
    const auto package = dir / "typed.orvane";
    const auto saved = typed({"--export", package.string()});
    ASSERT_EQ(saved.run.exit_code, 0) << saved.run.err;
    ASSERT_EQ(layer_text_field(saved.state, "font"), "DejaVu Sans");
    const auto serif_only = dir / "serif-only";
    std::filesystem::create_directories(serif_only);
    std::filesystem::copy_file(std::filesystem::path(kDejaVu) / "DejaVuSerif.ttf", serif_only / "DejaVuSerif.ttf",
                               std::filesystem::copy_options::overwrite_existing);
    test::ScopedEnv serif{"ORVANE_FONT_DIR", serif_only.string()};
    const auto r = run(package, {"--then-action", "type.replace_missing"});
    ASSERT_EQ(r.run.exit_code, 0) << r.run.err;
    EXPECT_EQ(test::strings_at(r.state, "undo"), std::vector<std::string>{"Edit Type"});
    EXPECT_EQ(layer_text_field(r.state, "font"), "DejaVu Serif");
    EXPECT_EQ(text_at(r.state, "type_font"), "DejaVu Serif");
    // Once replaced nothing is missing: the second command records nothing.
    const auto twice = run(package, {"--then-action", "type.replace_missing", "--then-action", "type.resolve_missing"});
    ASSERT_EQ(twice.run.exit_code, 0) << twice.run.err;
    EXPECT_EQ(test::strings_at(twice.state, "undo"), std::vector<std::string>{"Edit Type"});
}

}  // namespace
}  // namespace orvane
