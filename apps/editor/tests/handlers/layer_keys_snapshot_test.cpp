// The keys that change the active layer from the keyboard, in windowless runs: a digit sets
// its opacity (a painting tool's opacity instead), Alt+Shift with a letter, "-" or "=" its
// blend mode (the gradient tool's mode instead), an arrow moves the selection with a
// selection tool, and Alt+arrow with the move tool leaves a moved copy.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/frame_pixels.h"
#include "support/snapshot_shot.h"
#include "support/test_support.h"

namespace orvane {
namespace {

class LayerKeys : public ::testing::Test {
protected:
    void SetUp() override {
        dir = test::scratch_folder("layer-keys");
        in = dir / "in.png";
        ASSERT_TRUE(test::write_solid_png(in, 300, 200, 0xFFFFFF));
    }
    // A new layer filled black (Alt+Backspace fills with the foreground), then `steps`.
    test::SnapshotShot run_on_black_layer(const std::vector<std::string>& steps, const std::string& export_to = {}) {
        std::vector<std::string> args = {in.string(), "--lang", "en", "--size", "1280x800",
                                         "--then-action", "layer.new.quick", "--key", "Backspace,a"};
        test::append_steps(args, steps);
        if (!export_to.empty()) args.insert(args.end(), {"--export", export_to});
        return test::snapshot_run_in(dir, args);
    }
    std::filesystem::path dir, in;
};

TEST_F(LayerKeys, ADigitSetsTheLayersOpacityAsOneStepAndThePictureShowsIt) {
    const auto out = dir / "half.png";
    const test::SnapshotShot shot = run_on_black_layer({"key:5"}, out.string());
    test::expect_snapshot_keys(shot, {{"layer_opacity", "0.5"},
                                      {"undo", R"(["Add Layer 2","Fill","Layer Properties"])"}});
    // Black at half over white, in the file and on the canvas the frame drew.
    const test::FramePixels picture = test::read_frame_pixels(out);
    ASSERT_EQ(picture.width, 300u);
    const uint32_t grey = picture.at(150, 100);
    EXPECT_GE(grey & 0xFF, 0x7Fu);
    EXPECT_LE(grey & 0xFF, 0x80u);
    const test::FramePixels frame = test::read_frame_pixels(shot.picture);
    EXPECT_GT(frame.count(grey, 0, 0, frame.width, frame.height), size_t(300 * 200 / 2));
}

TEST_F(LayerKeys, DigitKeysByTool) {
    struct Case {
        std::vector<std::string> steps;
        std::string opacity, undo, paint;
    };
    const Case cases[] = {
        // "0" is 100 %: the layer is already opaque, so no step.
        {{"key:0"}, "1.0", R"(["Add Layer 2","Fill"])", "<any>"},
        {{"key:3", "edit.undo"}, "1.0", R"(["Add Layer 2","Fill"])", "<any>"},
        // A painting tool takes the digit as its own opacity, Shift as its flow.
        {{"key:b", "key:3"}, "1.0", R"(["Add Layer 2","Fill"])", "[0.30000001192092896,1.0]"},
        {{"key:b", "key:7,s"}, "1.0", R"(["Add Layer 2","Fill"])", "[1.0,0.699999988079071]"},
    };
    for (const Case& c : cases) {
        const test::SnapshotShot shot = run_on_black_layer(c.steps);
        std::map<std::string, std::string> keys = {{"layer_opacity", c.opacity}, {"undo", c.undo}};
        if (c.paint != "<any>") keys["paint"] = c.paint;
        SCOPED_TRACE(c.steps.back());
        test::expect_snapshot_keys(shot, keys);
    }
}

TEST_F(LayerKeys, AltShiftKeysSetTheBlendMode) {
    struct Case {
        std::vector<std::string> steps;
        std::string blend, undo, gradient_mode;
    };
    const std::string two_steps = R"(["Add Layer 2","Fill","Layer Properties"])";
    const std::string none = R"(["Add Layer 2","Fill"])";
    const Case cases[] = {
        {{"key:m,as"}, "\"multiply\"", two_steps, "0"},
        {{"key:y,as"}, "\"luminosity\"", two_steps, "0"},
        // "=" steps to the next mode, "-" stops at Normal; Q ("behind") is no layer mode.
        {{"key:=,as"}, "\"dissolve\"", two_steps, "0"},
        {{"key:y,as", "key:=,as"}, "\"luminosity\"", two_steps, "0"},
        {{"key:-,as"}, "\"normal\"", none, "0"},
        {{"key:q,as"}, "\"normal\"", none, "0"},
        // The gradient tool takes the mode as its own painting mode.
        {{"key:g", "key:q,as"}, "\"normal\"", none, "2"},
        {{"key:g", "key:k,as"}, "\"normal\"", none, "4"},
    };
    for (const Case& c : cases) {
        const test::SnapshotShot shot = run_on_black_layer(c.steps);
        SCOPED_TRACE(c.steps.back());
        test::expect_snapshot_keys(shot, {{"layer_blend", c.blend}, {"undo", c.undo}, {"gradient_mode", c.gradient_mode}});
    }
}

TEST_F(LayerKeys, ASessionHoldingTheLayerKeepsItFromTheKeys) {
    // Liquify holds the layer: a digit and Alt+Shift+M change nothing under it; a bracket
    // sizes the brush Liquify paints with.
    const test::SnapshotShot shot = run_on_black_layer({"filter.liquify", "key:5", "key:m,as", "key:]"});
    test::expect_snapshot_keys(shot, {{"layer_opacity", "1.0"}, {"layer_blend", "\"normal\""},
                                      {"undo", R"(["Add Layer 2","Fill"])"}, {"brush", "[35.0,1.0]"}});
    EXPECT_NE(test::key_text(shot.state, "liquify"), "null");
}

TEST_F(LayerKeys, ArrowKeysMoveTheSelectionWithASelectionTool) {
    const test::SnapshotShot shot = test::snapshot_run_in(
        dir, {in.string(), "--lang", "en", "--size", "1280x800", "--then-tool", "marquee_rect", "--then-action",
              "select.all", "--key", "Right,s", "--key", "Down"});
    // 10 pixels right, then 1 down: what stays on the canvas of the whole-canvas selection.
    test::expect_snapshot_keys(shot, {{"undo", R"(["Select","Select","Select"])"}, {"layers", "1"},
                                      {"selection", "[10,1,290,199]"}});
    // Without a selection the arrow changes nothing.
    const test::SnapshotShot bare = test::snapshot_run_in(
        dir, {in.string(), "--lang", "en", "--then-tool", "marquee_rect", "--key", "Right"});
    test::expect_snapshot_keys(bare, {{"undo", "[]"}, {"selection", "null"}});
}

TEST_F(LayerKeys, AltArrowWithTheMoveToolLeavesAMovedCopyAsOneStep) {
    const test::SnapshotShot shot = test::snapshot_run_in(
        dir, {in.string(), "--lang", "en", "--then-action", "layer.new.quick", "--then-action", "select.all",
              "--key", "Backspace,a", "--then-action", "select.none", "--then-tool", "move", "--key", "Right,as"});
    // The copy is the active layer, 10 pixels right of its original.
    test::expect_snapshot_keys(shot, {{"layers", "3"}, {"active", "\"Layer 2 copy\""}, {"active_bounds", "[10,0,300,200]"}});
    const std::vector<std::string> undo = test::strings_at(shot.state, "undo");
    ASSERT_FALSE(undo.empty());
    EXPECT_EQ(undo.back(), "Duplicate Layer");
    EXPECT_EQ(undo.size(), 4u) << "the copy and its move are one step";
}

}  // namespace
}  // namespace orvane
