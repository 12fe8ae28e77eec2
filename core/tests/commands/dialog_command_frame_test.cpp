// The dialog-command frame once start_core has filled it: a key the caller leaves out
// keeps the document's value, and the rows read their numbers as the dialogs mean them.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/parallel.h"
#include "base/text/text_lookup.h"
#include "commands/core_startup.h"
#include "commands/document_commands.h"
#include "commands/layer_style_commands.h"
#include "commands/style_previews.h"
#include "composite/compositor.h"
#include "model/pattern_library.h"
#include "ops/dialog_command_runner.h"
#include "model/text_meta.h"
#include "selection/mask_shapes.h"
#include "support/filter_session.h"

namespace orvane {
namespace {

using testing::session_with_layer;

// Oldest step first, in the order of undo_list. The tests below rely on that order when they read
// back() as the step recorded last.
std::vector<std::string> undo_names(const EditSession& s) {
    std::vector<std::string> names;
    for (const UndoEntry& e : s.history.undo_list()) names.push_back(e.step->name());
    return names;
}

// A success gives an empty string, so a command that unexpectedly succeeds fails a comparison with
// its expected message instead of error() being read from an ok status.
std::string error_of(const Status& status) { return status.ok() ? "" : status.error().text(); }

// The rows behind run_dialog_command are filled by start_core, so the fixture calls it before each
// test. Later calls leave the tables as the first one made them, which lets these tests run alone
// or in any order.
class DialogCommandFrame : public ::testing::Test {
protected:
    void SetUp() override { start_core(CoreServices{}); }
};

// An id that exists as a menu command but has no row here is refused with the same message as an
// invented one, and neither leaves an undo step behind.
TEST_F(DialogCommandFrame, IdsWithoutARowAreUnknownCommands) {
    EditSession s = session_with_layer(8, 8, Rgba{1.f, 1.f, 1.f, 1.f});
    EXPECT_EQ(error_of(run_dialog_command(s, "image.adjust.levels", {})), "unknown command image.adjust.levels");
    EXPECT_EQ(error_of(run_dialog_command(s, "no.such.command", {})), "unknown command no.such.command");
    EXPECT_TRUE(undo_names(s).empty());
}

// The cases start from 400 × 200, a ratio of 2:1, so the driving side shows in the result. With
// both sides given and the ratio kept, the side that moved further from the document's size wins,
// and a tie goes to the width.
TEST_F(DialogCommandFrame, ImageSizeTakesTheDocumentsSizeForWhatIsLeftOut) {
    struct Case {
        const char* name;
        ParamMap params;
        uint32_t width, height;
    };
    // Width 800 alone doubles the document, so the height follows to 400; unconstrained, the
    // missing height stays 200. 500 × 300 moves both sides by 100, so the width drives and the
    // height becomes 250. 410 × 100 moves the width by 10 and the height by 100, so the height
    // drives and the width becomes 200.
    const std::vector<Case> cases = {
        {"width alone", {{"width", 800.f}}, 800, 400},
        {"width alone, unconstrained", {{"width", 800.f}, {"constrain", 0.f}}, 800, 200},
        {"both 100 larger: the width drives", {{"width", 500.f}, {"height", 300.f}}, 500, 250},
        {"height moved more", {{"width", 410.f}, {"height", 100.f}}, 200, 100},
    };
    for (const Case& c : cases) {
        EditSession s = session_with_layer(400, 200, Rgba{0.2f, 0.4f, 0.6f, 1.f});
        ASSERT_TRUE(run_dialog_command(s, "image.size", c.params).ok()) << c.name;
        EXPECT_EQ(s.document.width, c.width) << c.name;
        EXPECT_EQ(s.document.height, c.height) << c.name;
        EXPECT_EQ(undo_names(s), std::vector<std::string>{"Image Size"}) << c.name;
    }
    // With resampling off the pixels stay as they are and the resolution alone changes, which
    // still counts as one undo step.
    EditSession s = session_with_layer(400, 200, Rgba{0.2f, 0.4f, 0.6f, 1.f});
    ASSERT_TRUE(run_dialog_command(s, "image.size", {{"do_resample", 0.f}, {"resolution", 300.f}}).ok());
    EXPECT_EQ(s.document.width, 400u);
    EXPECT_EQ(s.document.info.at("resolution"), "300");
    EXPECT_EQ(undo_names(s), std::vector<std::string>{"Image Size"});
    // 300.0005 is close enough to the stored 300 to count as no change: the command succeeds but
    // records nothing, so the history keeps its single step.
    ASSERT_TRUE(run_dialog_command(s, "image.size", {{"resolution", 300.0005f}}).ok());
    EXPECT_EQ(undo_names(s).size(), 1u);
}

// The percentage is turned into a level of 0 to 255 and rounded before blending: 50 % is 127.5 and
// becomes 128, 1 % is 2.55 and becomes 3. White over opaque black makes the red channel equal to
// that level over 255, so it can be compared exactly.
TEST_F(DialogCommandFrame, FillOpacityIsQuantisedToWholeLevels) {
    for (const auto& [percent, level] : std::vector<std::pair<float, float>>{{50.f, 128.f}, {1.f, 3.f}}) {
        EditSession s = session_with_layer(8, 8, Rgba{0.f, 0.f, 0.f, 1.f});
        ASSERT_TRUE(run_dialog_command(s, "edit.fill", {{"contents", 7.f}, {"opacity", percent}}).ok());
        EXPECT_EQ(testing::active_tiles(s).read_pixel(3, 3).r, level / 255.f) << percent;
        EXPECT_EQ(undo_names(s), std::vector<std::string>{"Fill"});
    }
}

// The stroke takes its colour from the parameters although the session has a foreground of its
// own. That foreground must come back unchanged on both the refused and the successful path, so
// both are run on the same session.
TEST_F(DialogCommandFrame, StrokeGivesTheForegroundBackAlsoWhenItFails) {
    EditSession s = session_with_layer(16, 16, Rgba{1.f, 1.f, 1.f, 1.f});
    const Rgb before = s.foreground;
    s.document.selection = mask_from_rect(Rect{4, 4, 8, 8});
    const std::optional<LayerId> active = s.active_layer;
    s.active_layer.reset();  // nothing to stroke on: refused
    EXPECT_FALSE(run_dialog_command(s, "edit.stroke", {{"color_r", 1.f}, {"color_g", 0.f}, {"color_b", 0.f}}).ok());
    EXPECT_EQ(s.foreground, before);
    s.active_layer = active;
    ASSERT_TRUE(run_dialog_command(s, "edit.stroke", {{"color_r", 1.f}, {"color_g", 0.f}, {"color_b", 0.f}}).ok());
    EXPECT_EQ(s.foreground, before);
    // The first selected pixel has turned from white to red, which proves that the given colour
    // was used and not the session's foreground.
    EXPECT_EQ(testing::active_tiles(s).read_pixel(4, 4), (Rgba{1.f, 0.f, 0.f, 1.f}));
}

TEST_F(DialogCommandFrame, SelectionWidthsAreTruncatedOrRounded) {
    // Returns the selection as 1600 values, row by row, so two runs can be compared whole. A
    // document left without a selection reads as zeros. The 12 × 9 selection starts at (10, 10)
    // and keeps at least 10 pixels to each edge, so growing it by 3 is not cut off by the canvas.
    const auto mask_after = [](const char* id, float value, const char* key) {
        EditSession s = session_with_layer(40, 40, Rgba{1.f, 1.f, 1.f, 1.f});
        s.document.selection = mask_from_rect(Rect{10, 10, 12, 9});
        EXPECT_TRUE(run_dialog_command(s, id, {{key, value}}).ok()) << id << value;
        std::vector<float> values;
        for (int32_t y = 0; y < 40; ++y)
            for (int32_t x = 0; x < 40; ++x) values.push_back(s.document.selection ? s.document.selection->read_value(x, y) : 0.f);
        return values;
    };
    // Expand truncates: 2.9 acts as 2. The comparison with 3 that follows shows that the width
    // does matter, so the equality cannot come from a command that ignores its value.
    EXPECT_EQ(mask_after("select.modify.expand", 2.9f, "by"), mask_after("select.modify.expand", 2.f, "by"));
    EXPECT_NE(mask_after("select.modify.expand", 2.9f, "by"), mask_after("select.modify.expand", 3.f, "by"));
    // Smooth rounds instead, with the half going up: 2.5 acts as 3.
    EXPECT_EQ(mask_after("select.modify.smooth", 2.5f, "radius"), mask_after("select.modify.smooth", 3.f, "radius"));
}


TEST_F(DialogCommandFrame, FillModesBehindAndClear) {
    // Left half opaque red, right half transparent; white filled over the whole canvas.
    const auto fill_with_mode = [](float mode) {
        EditSession s = session_with_layer(8, 4, Rgba{0.f, 0.f, 0.f, 0.f});
        for (int32_t y = 0; y < 4; ++y)
            for (int32_t x = 0; x < 4; ++x) s.document.layers[0].tiles()->write_pixel(x, y, Rgba{1.f, 0.f, 0.f, 1.f});
        EXPECT_TRUE(run_dialog_command(s, "edit.fill", {{"contents", 7.f}, {"mode", mode}}).ok()) << mode;
        EXPECT_EQ(undo_names(s), std::vector<std::string>{"Fill"}) << mode;
        // One pixel from each half: x = 1 lies in the red columns 0 to 3, x = 6 in the transparent
        // columns 4 to 7.
        return std::pair{testing::active_tiles(s).read_pixel(1, 1), testing::active_tiles(s).read_pixel(6, 1)};
    };
    const auto [behind_opaque, behind_clear] = fill_with_mode(27.f);
    EXPECT_EQ(behind_opaque, (Rgba{1.f, 0.f, 0.f, 1.f}));  // under the red: nothing shows
    EXPECT_EQ(behind_clear, (Rgba{1.f, 1.f, 1.f, 1.f}));
    // Mode 28 clears where mode 27 fills behind. Alpha alone is compared, since the colour of a
    // fully transparent pixel does not show.
    const auto [cleared_opaque, cleared_clear] = fill_with_mode(28.f);
    EXPECT_EQ(cleared_opaque.a, 0.f);
    EXPECT_EQ(cleared_clear.a, 0.f);
}

TEST_F(DialogCommandFrame, VerticalWarpStylesCountFromAHundred) {
    // The vertical switch is stored in the style number itself: style 8 becomes 100 + 8 = 108 when
    // it is on and stays 8 when it is off. The bend is stored as a fraction, so 30 becomes 0.3.
    for (const auto& [vertical, style] : std::vector<std::pair<float, float>>{{1.f, 108.f}, {0.f, 8.f}}) {
        EditSession s = session_with_layer(40, 20, Rgba{0.3f, 0.5f, 0.7f, 1.f});
        // The session's layer is a raster one. An empty TextMeta gives it the text in which the
        // command stores the warp.
        s.document.layers[0].text = TextMeta{};
        ASSERT_TRUE(run_dialog_command(s, "type.warp", {{"style", 8.f}, {"vertical", vertical}, {"bend", 30.f}}).ok());
        ASSERT_TRUE(s.document.layers[0].text->warp);
        EXPECT_EQ(s.document.layers[0].text->warp->style, style);
        EXPECT_EQ(s.document.layers[0].text->warp->bend, 0.3f);
        EXPECT_EQ(undo_names(s), std::vector<std::string>{"Warp Text"});
    }
}


// Each run on a textured 600 × 300 layer: the fills (colour in Dissolve, a library
// pattern, a history state), the fill layers, Fade and Create Layers give the same
// document at one thread and at all.
// The History panel shows a step under its name through the text lookup: every name these
// dialog commands record has its Vietnamese row.
TEST_F(DialogCommandFrame, EveryStepNameTheDialogCommandsRecordHasAVietnameseRow) {
    // Empty parameters run a dialog with the values it takes for missing keys; a key is given
    // where a run needs a certain choice.
    const std::vector<std::pair<std::string, ParamMap>> runs = {
        {"image.trap", {}},
        {"image.mode.indexed", {}},
        {"edit.convert_profile", {{"profile", 1.f}}},
        {"image.apply_image", {{"blend", 3.f}}},
        {"image.calculations", {}},
        {"image.adjust.match_color", {{"source", 0.f}, {"fade", 50.f}}},
        {"edit.sky_replacement", {}},
        {"filter.neural", {}},
        {"edit.fill", {{"contents", 2.f}}},
    };
    // A fresh session for each run keeps one command's steps out of the next one's history. The
    // columns run from 0 to 23 / 23 = 1 and the rows from 0 to 15 / 15 = 1, so the colour commands
    // get a full range of tones.
    for (const auto& [id, params] : runs) {
        SCOPED_TRACE(id);
        EditSession s = session_with_layer(24, 16, Rgba{0.9f, 0.4f, 0.2f, 1.f});
        TileMap& tiles = *s.document.layers[0].tiles();
        for (int32_t y = 0; y < 16; ++y)
            for (int32_t x = 0; x < 24; ++x) tiles.write_pixel(x, y, Rgba{float(x) / 23.f, float(y) / 15.f, 0.5f, 1.f});
        s.document.selection = mask_from_rect(Rect{6, 4, 8, 6});
        const Status done = run_dialog_command(s, id, params);
        ASSERT_TRUE(done.ok()) << error_of(done);
        const std::vector<std::string> names = undo_names(s);
        ASSERT_FALSE(names.empty());
        EXPECT_TRUE(is_text_key(names.back())) << "no Vietnamese row for the step \"" << names.back() << "\"";
    }
}

// The same for what the effect dialogs, the effect drags, Auto-Blend and the fill-layer
// content dialogs record.
TEST_F(DialogCommandFrame, EveryStepNameOfTheEffectAndFillLayerCommandsHasAVietnameseRow) {
    // Builds the document directly, without commands. The top layer goes in at index 1, above
    // "Bottom", which is why the runs below may read layers[0] as the bottom and layers[1] as the
    // top.
    const auto two_layers = [] {
        EditSession s = session_with_layer(24, 16, Rgba{0.9f, 0.4f, 0.2f, 1.f}, "Bottom");
        Layer top = s.document.new_raster_layer("Top");
        for (int32_t y = 2; y < 12; ++y)
            for (int32_t x = 3; x < 20; ++x) top.tiles()->write_pixel(x, y, Rgba{0.1f, 0.5f, 0.8f, 1.f});
        // The id is taken before the layer is moved into the document, because top must not be
        // read after the move.
        const LayerId id = top.id;
        EXPECT_TRUE(s.document.insert_layer(LayerPlace{std::nullopt, 1}, std::move(top)).ok());
        s.active_layer = id;
        s.selected_layers = {s.document.layers[0].id, id};
        return s;
    };
    using Run = std::function<Status(EditSession&)>;
    // The preview has to be begun before its parameters can be set; if beginning fails, that
    // status is returned and the test reports it. The id is captured by value because the returned
    // function outlives this call.
    const auto effect = [](std::string id) -> Run {
        return [id](EditSession& s) -> Status {
            ORVANE_TRY(begin_style_preview(s, id));
            return set_effect_params(s, {});
        };
    };
    // The style is written straight onto the layer, so the drag is the one command run here. It
    // holds two effects, so that dragging all of them differs from dragging the satin alone.
    const auto dragged = [](bool whole) -> Run {
        return [whole](EditSession& s) {
            const LayerId bottom = s.document.layers[0].id, top = s.document.layers[1].id;
            LayerStyle style;
            style.satin.emplace();
            style.pattern_overlay.emplace();
            s.document.find_layer_mut(top)->style = style;
            return whole ? drag_layer_effects(s, top, bottom, false)
                         : drag_layer_effect(s, top, "layer.style.satin", bottom, false);
        };
    };
    // Makes a fill layer, then changes its content. The second command is given no layer, so it
    // depends on the state the first one leaves in the session. The solid fill is made through
    // run_document_command, the other kinds through the dialog frame.
    const auto fill_then = [](std::string make, std::string change, ParamMap params) -> Run {
        return [=](EditSession& s) -> Status {
            if (make == "layer.fill.solid") {
                EXPECT_EQ(run_document_command(s, make, {}).kind, CommandOutcome::Kind::Done);
            } else {
                ORVANE_TRY(run_dialog_command(s, make, {}));
            }
            return run_dialog_command(s, change, params);
        };
    };
    const std::vector<std::pair<std::string, Run>> runs = {
        {"satin", effect("layer.style.satin")},
        {"pattern overlay", effect("layer.style.pattern_overlay")},
        {"effects dragged", dragged(true)},
        {"one effect dragged", dragged(false)},
        {"auto-blend", [](EditSession& s) { return run_dialog_command(s, "edit.auto_blend", {{"method", 1.f}}); }},
        {"colour fill changed",
         fill_then("layer.fill.solid", "layer.content_options.solid", {{"color_r", 0.3f}, {"color_g", 0.2f}})},
        {"pattern fill changed", fill_then("layer.fill.pattern", "layer.content_options.pattern", {{"scale", 250.f}})},
        {"gradient fill changed", fill_then("layer.fill.gradient", "layer.content_options.gradient", {{"angle", 10.f}})},
    };
    // With several steps in the history, back() is the one checked: for the fill layers that is
    // the content change, which comes after the step that made the layer.
    for (const auto& [what, run] : runs) {
        SCOPED_TRACE(what);
        EditSession s = two_layers();
        const Status done = run(s);
        ASSERT_TRUE(done.ok()) << error_of(done);
        const std::vector<std::string> names = undo_names(s);
        ASSERT_FALSE(names.empty());
        EXPECT_TRUE(is_text_key(names.back())) << "no Vietnamese row for the step \"" << names.back() << "\"";
    }
}

// Runs each command twice on identical documents, first with a pool of one thread and then with
// the normal pool, and compares the composited pixels byte by byte along with the undo names. A
// result that depends on how the work is split among threads fails here.
TEST_F(DialogCommandFrame, FillsFadeAndCreateLayersAreTheSameAtOneThreadAndAll) {
    using Run = std::function<void(EditSession&)>;
    const auto dialog = [](std::string id, ParamMap params) -> Run {
        return [=](EditSession& s) { EXPECT_TRUE(run_dialog_command(s, id, params).ok()) << id; };
    };
    const auto command = [](std::string id) -> Run {
        return [=](EditSession& s) {
            EXPECT_EQ(run_document_command(s, id, {}).kind, CommandOutcome::Kind::Done) << id;
        };
    };
    // Chains two runs on the same session, for commands that need something done before them.
    const auto then = [](Run first, Run second) -> Run {
        return [=](EditSession& s) {
            first(s);
            second(s);
        };
    };
    // 7 × 5 pixels of four channels are 140 floats, running through 0, 0.1 up to 1 and starting
    // again: index 13 gives 2 / 10 = 0.2. As 11 and 4 share no factor, the channels, alpha
    // included, keep shifting from pixel to pixel.
    Pattern ramp{"Ramp", 7, 5, std::vector<float>(size_t(7) * 5 * 4)};
    for (size_t i = 0; i < ramp.pixels.size(); ++i) ramp.pixels[i] = float(i % 11) / 10.f;
    // The pattern library is shared by the whole process, so its patterns are copied here before
    // the ramp replaces them.
    std::vector<Pattern> library;  // put back afterwards for the other tests
    for (const std::string& name : library_pattern_names())
        if (std::optional<Pattern> p = find_library_pattern(name)) library.push_back(std::move(*p));
    ASSERT_TRUE(replace_library_patterns({ramp}));
    // Two runs need a first step: the history fill covers the texture before filling from the
    // saved state, and Fade works on the Desaturate just before it. Create Layers needs no
    // parameters because it uses the effects that document_after puts on the layer.
    const std::vector<std::pair<const char*, Run>> runs = {
        {"dissolve fill", dialog("edit.fill", {{"contents", 7.f}, {"opacity", 60.f}, {"mode", 1.f}})},
        {"pattern fill", dialog("edit.fill", {{"contents", 3.f}, {"opacity", 70.f}, {"mode", 3.f}})},
        {"history fill", then(dialog("edit.fill", {{"contents", 5.f}}), dialog("edit.fill", {{"contents", 4.f}, {"opacity", 40.f}}))},
        {"gradient fill layer", dialog("layer.fill.gradient", {{"dither", 1.f}, {"angle", 15.f}, {"style", 1.f}})},
        {"pattern fill layer", dialog("layer.fill.pattern", {{"scale", 230.f}})},
        {"fade", then(command("image.adjust.desaturate"), dialog("edit.fade", {{"opacity", 37.f}, {"mode", 3.f}}))},
        {"create layers", command("layer.style.create_layer")},
    };
    // The compositing happens in here as well, so it runs under the same pool size as the command.
    const auto document_after = [](const Run& run) {
        EditSession s = session_with_layer(600, 300, Rgba{0.f, 0.f, 0.f, 0.f});
        TileMap& tiles = *s.document.layers[0].tiles();
        // Blocks of 37 × 23 pixels, with one block in three along a row left transparent: x = 0
        // gives 0 and is skipped, x = 37 gives 1 and is painted, x = 111 gives 3 and is skipped
        // again. Alpha steps through 0, 0.25, 0.5, 0.75 and 1, so partly transparent pixels are
        // blended too.
        for (int32_t y = 0; y < 300; ++y)
            for (int32_t x = 0; x < 600; ++x)
                if ((x / 37 + y / 23) % 3)
                    tiles.write_pixel(x, y, Rgba{float(x % 255) / 255.f, float(y % 200) / 255.f, 0.4f, float(x % 5) / 4.f});
        s.document.layers[0].style.emplace();
        s.document.layers[0].style->drop_shadow.emplace();
        s.document.layers[0].style->outer_glow.emplace();
        // The state is saved under the layer's id before the run, so the history fill finds the
        // original texture there after the first fill has changed the layer.
        s.history_state_tiles[*s.active_layer] = std::make_shared<const TileMap>(tiles);
        run(s);
        std::vector<std::string> names = undo_names(s);
        return std::pair{composite_visible_layers(s.document, Rect{0, 0, 600, 300}).pixels, names};
    };
    for (const auto& [name, run] : runs) {
        std::pair<RecycledPixels, std::vector<std::string>> one;
        {
            // The single-thread pool ends with this block, which is why the result is declared
            // outside it and the second run below stands after it.
            const ScopedPoolSize single(1);
            one = document_after(run);
        }
        const auto all = document_after(run);
        // A run that recorded nothing would compare two untouched documents and prove nothing.
        EXPECT_FALSE(one.second.empty()) << name;
        EXPECT_EQ(one.second, all.second) << name;
        // The sizes must match before memcmp, which reads the length of the first buffer from
        // both. Comparing bytes is stricter than comparing floats: 0 and -0 count as different.
        ASSERT_EQ(one.first.size(), all.first.size()) << name;
        EXPECT_EQ(0, std::memcmp(one.first.data(), all.first.data(), one.first.size() * sizeof(Rgba))) << name;
    }
    // Puts the saved patterns back, so tests that follow in this process see the library as it
    // was.
    EXPECT_TRUE(replace_library_patterns(std::move(library)));
}

}  // namespace
}  // namespace orvane
