// A change of the canvas on a large picture in a window (a crop, a turn, a flip, Canvas
// Size, Image Size, Rotate Canvas, Trim, Reveal All, the crop tool's commit, straight or
// turned, the layers flattened, merged, merged down or stamped, a layer or two made a smart
// object, a smart object's filters switched or cleared, its stack mode or transform reset,
// a layer's effects made layers or drawn into it, a gradient or pattern fill layer, an
// adjustment layer masked by the selection, a layer mask made from transparency or the
// selection or applied, a neural filter):
// the new layers are worked out beside the frames while the pointer is the busy one and the
// status line shows the share done, and the frame that finds them ready records the one
// step a windowless run records, with the same bytes (on every vector target where pixels
// are resampled). Escape leaves the document as it was; a document changed meanwhile drops
// the result and says so; a change asked for meanwhile waits for the first and starts from
// its result.
#include <gtest/gtest.h>

#include <hwy/targets.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/app.h"
#include "app/canvas_change_work.h"
#include "canvas/core_session.h"
#include "canvas/doc_view.h"
#include "commands/core_startup.h"
#include "dialogs/operation_dialog.h"
#include "ops/op_registry.h"
#include "pixels/vector_target.h"
#include "support/app_fixture.h"
#include "tools/crop_tool.h"
#include "tools/selection_work_frame.h"

namespace orvane {
namespace {

// Pixels over layers beyond a frame's share: 2600 × 1800 on two layers.
constexpr uint32_t kWidth = 2600, kHeight = 1800;

// A plain background with a pattern in its middle, and a half-clear layer reaching past
// the right edge (for Reveal All), part of it selected.
Document test_document() {
    Document doc = make_new_document("doc", kWidth, kHeight, {0.2f, 0.6f, 0.9f, 1.f}, 72.f);
    TileMap& back = *doc.layers.front().tiles();
    for (int32_t y = 300; y < 1500; y += 3)
        for (int32_t x = 400 + (y / 3) % 2; x < 2200; x += 2)
            back.write_pixel(x, y, Rgba{float((x * 7 + y) % 256) / 255.f, float((x ^ y) % 256) / 255.f,
                                        float(y % 256) / 255.f, 1.f});
    Layer top = doc.new_raster_layer("Layer 1");
    TileMap& tiles = *top.tiles();
    for (int32_t y = 100; y < 900; y += 2)
        for (int32_t x = 1000; x < 2700; x += 3)
            tiles.write_pixel(x, y, Rgba{float(x % 256) / 255.f, 0.3f, float((x + y) % 256) / 255.f,
                                         float(64 + (x * y) % 192) / 255.f});
    doc.layers.push_back(std::move(top));
    MaskTiles selection;
    for (int32_t y = 250; y < 1400; ++y)
        for (int32_t x = 333; x < 2100; ++x) selection.write_value(x, y, x < 373 ? float(x - 333) / 40.f : 1.f);
    doc.selection = std::move(selection);
    return doc;
}

::testing::AssertionResult same_tiles(const TileMap& x, const TileMap& y, const std::string& what) {
    if (x.sorted_coords() != y.sorted_coords()) return ::testing::AssertionFailure() << what << " tiles";
    for (const TileCoord c : x.sorted_coords())
        if (!std::equal(x.tile(c.tx, c.ty), x.tile(c.tx, c.ty) + kColorTileFloats, y.tile(c.tx, c.ty),
                        [](float p, float q) { return std::bit_cast<uint32_t>(p) == std::bit_cast<uint32_t>(q); }))
            return ::testing::AssertionFailure() << what << " tile " << c.tx << "," << c.ty << " differs";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult same_document(const Document& a, const Document& b) {
    if (a.width != b.width || a.height != b.height)
        return ::testing::AssertionFailure() << "size " << a.width << "x" << a.height << " vs " << b.width << "x"
                                             << b.height;
    if (a.layers.size() != b.layers.size()) return ::testing::AssertionFailure() << "layer count";
    if (a.selection.has_value() != b.selection.has_value()) return ::testing::AssertionFailure() << "selection";
    for (size_t i = 0; i < a.layers.size(); ++i) {
        const Layer& p = a.layers[i];
        const Layer& q = b.layers[i];
        const std::string layer = "layer " + std::to_string(i);
        if (!(p.props == q.props)) return ::testing::AssertionFailure() << layer << " props";
        if (auto same = same_tiles(*p.tiles(), *q.tiles(), layer); !same) return same;
        if (p.mask.has_value() != q.mask.has_value()) return ::testing::AssertionFailure() << layer << " mask";
        if (!p.mask) continue;
        if (p.mask->default_value != q.mask->default_value)
            return ::testing::AssertionFailure() << layer << " mask default";
        if (auto same = same_tiles(*p.mask->layer->tiles(), *q.mask->layer->tiles(), layer + " mask"); !same)
            return same;
    }
    return ::testing::AssertionSuccess();
}

std::vector<std::string> undo_names(const EditSession& s) {
    std::vector<std::string> names;
    for (const auto& entry : s.history.undo_list()) names.push_back(entry.step->name());
    return names;
}

// How a case asks for its change: a menu command, a dialog's OK, or the crop tool's commit.
enum class Ask { Command, Dialog, CropTool };

struct ChangeCase {
    const char* name;
    Ask ask;
    const char* id;  // the command (none for the crop tool)
    ParamMap params;  // the dialog's values
    CropBox box;      // the crop tool's box and angle
    float angle;
    bool resampled;   // pixels are resampled: checked on every vector target
    const char* label;
    bool all_layers_selected = false;  // both layers are the command's targets
    bool smart = false;  // the top layer is a smart object with a smart filter
    bool styled = false;  // the top layer has a drop shadow and an inner shadow
    const char* busy = nullptr;  // the status line's label where it is not the step's
    bool masked = false;  // the top layer has a layer mask
};

const std::vector<ChangeCase>& change_cases() {
    static const std::vector<ChangeCase> cases = {
        {"crop to the selection", Ask::Command, "image.crop", {}, {}, 0.f, false, "Crop"},
        {"turn clockwise", Ask::Command, "image.rotate.90_cw", {}, {}, 0.f, false, "Rotate Canvas 90° CW"},
        {"turn counter-clockwise", Ask::Command, "image.rotate.90_ccw", {}, {}, 0.f, false, "Rotate Canvas 90° CCW"},
        {"half turn", Ask::Command, "image.rotate.180", {}, {}, 0.f, false, "Rotate Canvas 180°"},
        {"flip across", Ask::Command, "image.rotate.flip_h", {}, {}, 0.f, false, "Flip Canvas Horizontal"},
        {"flip upside down", Ask::Command, "image.rotate.flip_v", {}, {}, 0.f, false, "Flip Canvas Vertical"},
        {"reveal all", Ask::Command, "image.reveal_all", {}, {}, 0.f, false, "Reveal All"},
        {"flatten", Ask::Command, "layer.flatten", {}, {}, 0.f, false, "Flatten Image"},
        {"merge visible", Ask::Command, "layer.merge_visible", {}, {}, 0.f, false, "Merge Visible"},
        {"merge down", Ask::Command, "layer.merge_down", {}, {}, 0.f, false, "Merge Down"},
        {"stamp visible", Ask::Command, "layer.stamp_visible", {}, {}, 0.f, false, "Stamp Visible"},
        {"convert to a smart object", Ask::Command, "layer.smart.convert", {}, {}, 0.f, false, "Convert to Smart Object"},
        {"two layers to one smart object", Ask::Command, "layer.smart.convert", {}, {}, 0.f, false,
         "Convert to Smart Object", true},
        {"convert for smart filters", Ask::Command, "filter.convert_smart", {}, {}, 0.f, false, "Convert to Smart Object"},
        {"effects made layers", Ask::Command, "layer.style.create_layer", {}, {}, 0.f, false, "Create Layers", false,
         false, true},
        {"layer style rasterized", Ask::Command, "layer.rasterize.layer_style", {}, {}, 0.f, false,
         "Rasterize Layer Style", false, false, true},
        {"a gradient fill layer", Ask::Dialog, "layer.fill.gradient", {{"angle", 30.f}}, {}, 0.f, false,
         "New Gradient Fill Layer", false, false, false, "Gradient Fill"},
        {"a pattern fill layer", Ask::Dialog, "layer.fill.pattern", {{"scale", 40.f}, {"angle", 15.f}}, {}, 0.f,
         false, "New Pattern Fill Layer", false, false, false, "Pattern Fill"},
        {"a Levels layer over the selection", Ask::Command, "layer.adjust.levels", {}, {}, 0.f, false,
         "New Levels Layer", false, false, false, "Levels"},
        {"a mask from transparency", Ask::Command, "layer.mask.from_transparency", {}, {}, 0.f, false,
         "Add Layer Mask"},
        {"a mask from the selection", Ask::Command, "layer.mask.hide_selection", {}, {}, 0.f, false,
         "Add Layer Mask"},
        {"a layer mask applied", Ask::Command, "layer.mask.apply", {}, {}, 0.f, false, "Apply Layer Mask", false,
         false, false, nullptr, true},
        {"a neural filter", Ask::Dialog, "filter.neural", {{"filter", 4.f}, {"strength", 60.f}}, {}, 0.f, false,
         "Neural Filters"},
        {"super zoom", Ask::Dialog, "filter.neural", {{"filter", 2.f}, {"strength", 50.f}}, {}, 0.f, false,
         "Neural Filters"},
        {"smart filters switched off", Ask::Command, "layer.smart_filter.disable", {}, {}, 0.f, false,
         "Disable Smart Filters", false, true},
        {"smart filters cleared", Ask::Command, "layer.smart_filter.clear", {}, {}, 0.f, false, "Clear Smart Filters",
         false, true},
        {"filter mask switched off", Ask::Command, "layer.smart_filter.disable_mask", {}, {}, 0.f, false,
         "Disable Filter Mask", false, true},
        {"a smart object's stack mode", Ask::Command, "layer.smart.stack.median", {}, {}, 0.f, false, "Stack Mode", false,
         true},
        {"a smart object's transform reset", Ask::Command, "layer.smart.reset_transform", {}, {}, 0.f, false,
         "Reset Transform", false, true},
        {"trim by the top-left colour", Ask::Dialog, "image.trim", {{"based", 1.f}}, {}, 0.f, false, "Trim"},
        {"canvas size in white", Ask::Dialog, "image.canvas_size",
         {{"width", 3001.f}, {"height", 1999.f}, {"anchor", 2.f}, {"extension", 2.f}}, {}, 0.f, false, "Canvas Size"},
        {"image size", Ask::Dialog, "image.size",
         {{"width", 1901.f}, {"height", 1303.f}, {"constrain", 0.f}, {"do_resample", 1.f}, {"resample", 3.f},
          {"resolution", 150.f}},
         {}, 0.f, true, "Image Size"},
        {"rotate canvas by an angle", Ask::Dialog, "image.rotate.arbitrary", {{"angle", 17.25f}}, {}, 0.f, true,
         "Rotate Canvas"},
        {"crop tool", Ask::CropTool, nullptr, {}, CropBox{100.4f, 50.2f, 2000.6f, 1500.3f}, 0.f, false, "Crop"},
        {"turned crop tool", Ask::CropTool, nullptr, {}, CropBox{300.f, 200.f, 2100.f, 1400.f}, 12.5f, true, "Crop"},
    };
    return cases;
}

// The test document with its top layer made a smart object, blurred as a smart filter
// (whose mask the content's bounds make), its quad's corner pulled (for Reset Transform).
const Document& smart_document() {
    static const Document doc = [] {
        CoreDocumentSession making(test_document());
        EditSession& s = making.session();
        s.active_layer = s.document.layers.back().id;
        EXPECT_EQ(making.run_command("layer.smart.convert").kind, CommandOutcome::Kind::Done);
        EXPECT_EQ(making.run_operation("filter.blur.gaussian", {{"radius", 3.f}}).kind, CommandOutcome::Kind::Done);
        // Reset Transform has something to reset: the object's quad turned a little.
        Layer& layer = s.document.layers.back();
        EXPECT_TRUE(layer.smart);
        if (layer.smart) layer.smart->quad[1].y += 40.f;
        return s.document.clone();
    }();
    return doc;
}

// The test document with a drop shadow and an inner shadow on its top layer.
Document styled_document() {
    Document doc = test_document();
    LayerStyle style;
    style.drop_shadow = Shadow{};
    style.drop_shadow->distance = 14.f;
    style.drop_shadow->size = 9.f;
    style.inner_shadow = Shadow{};
    style.inner_shadow->blend = BlendMode::Normal;
    doc.layers.back().style = std::move(style);
    return doc;
}

// The test document with a layer mask on its top layer: a soft band hidden, feathered.
Document masked_document() {
    Document doc = test_document();
    Layer mask_layer = doc.new_raster_layer("Layer Mask");
    TileMap& grey = *mask_layer.tiles();
    for (int32_t y = 0; y < int32_t(kHeight); y += 1)
        for (int32_t x = 1200; x < 1900; ++x) {
            const float v = float((x - 1200) % 350) / 350.f;
            grey.write_pixel(x, y, Rgba{v, v, v, 1.f});
        }
    LayerMask mask(std::move(mask_layer), 1.f);
    mask.feather = 6.f;
    doc.layers.back().mask = std::move(mask);
    return doc;
}

const Document& original_for(const ChangeCase& c) {
    static const Document plain = test_document();
    static const Document styled = styled_document();
    static const Document masked = masked_document();
    return c.smart ? smart_document() : c.styled ? styled : c.masked ? masked : plain;
}

App windowless_app() {
    App app = test::windowed_app();
    app.run.settings_frozen = true;
    return app;
}

CoreDocumentSession& open(App& app, Document doc) {
    auto session = std::make_unique<CoreDocumentSession>(std::move(doc));
    CoreDocumentSession& core = *session;
    core.session().active_layer = core.session().document.layers.back().id;
    app.add_document(open_document_view(std::move(session), std::nullopt));
    return core;
}

void ask(App& app, const ChangeCase& c) {
    if (c.all_layers_selected) {
        auto* core = dynamic_cast<CoreDocumentSession*>(app.active_view()->session.get());
        ASSERT_NE(core, nullptr);
        EditSession& s = core->session();
        s.selected_layers.clear();
        for (const Layer& layer : s.document.layers) s.selected_layers.push_back(layer.id);
    }
    switch (c.ask) {
        case Ask::Command: app.run_core_command(c.id); break;
        case Ask::Dialog: {
            app.prepare_filter_dialog(*find_op_spec(c.id), c.params);
            auto* dialog = dynamic_cast<OperationDialog*>(app.dialogs.top());
            ASSERT_NE(dialog, nullptr);
            app.dialogs.answer(app, *dialog, DialogAnswer::Commit);
            break;
        }
        case Ask::CropTool:
            app.tools.tool = "crop";
            app.crop.box = c.box;
            app.crop.angle = c.angle;
            app.crop.fill_choice = 0;
            commit_crop(app);
            break;
    }
}

// Frames until no selection work is under way (nor deferred).
void frames_until_done(App& app) {
    for (int i = 0; i < 4000; ++i) {
        finish_selection_work(app);
        if (!app.selection_work.running()) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    FAIL() << "the work did not end";
}

class CanvasChangeWork : public ::testing::Test {
protected:
    void SetUp() override { start_core(CoreServices{}); }
    void TearDown() override { hwy::SetSupportedTargetsForTest(0); }
};

TEST_F(CanvasChangeWork, TheStepComesBesideTheFramesWithTheBytesOfAWindowlessRun) {
    for (const ChangeCase& c : change_cases()) {
        SCOPED_TRACE(c.name);
        const Document& original = original_for(c);
        const std::vector<std::string> targets =
            c.resampled ? runnable_vector_targets() : std::vector<std::string>{runnable_vector_targets().front()};
        for (const std::string& target : targets) {
            SCOPED_TRACE(target);
            ASSERT_TRUE(force_vector_target(target).ok());
            App alone = windowless_app();
            CoreDocumentSession& in_frame = open(alone, original.clone());
            ask(alone, c);
            ASSERT_FALSE(alone.selection_work.running());
            ASSERT_EQ(undo_names(in_frame.session()), std::vector<std::string>{c.label});

            App app = test::windowed_app();
            CoreDocumentSession& core = open(app, original.clone());
            ask(app, c);
            ASSERT_TRUE(app.selection_work.running()) << "worked out in its frame";
            // Meanwhile the document is as before, the pointer busy, the share shown.
            EXPECT_TRUE(same_document(core.session().document, original));
            EXPECT_TRUE(undo_names(core.session()).empty());
            show_selection_work_busy(app);
            ASSERT_TRUE(app.tool_input.cursor.has_value());
            EXPECT_EQ(cursor_kind_text(*app.tool_input.cursor), "system:Progress");
            const std::string head = std::string(c.busy ? c.busy : c.label) + ": working out the new canvas, ";
            EXPECT_TRUE(app.messages.status.starts_with(head) && app.messages.status.ends_with("% (Esc stops)"))
                << app.messages.status;
            frames_until_done(app);
            EXPECT_TRUE(app.messages.status.empty()) << app.messages.status;
            EXPECT_TRUE(app.messages.alerts.empty());
            EXPECT_EQ(undo_names(core.session()), undo_names(in_frame.session()));
            EXPECT_TRUE(same_document(core.session().document, in_frame.session().document));
            // The same step: undone it gives the picture of before, redone the result again.
            ASSERT_TRUE(core.session().undo().ok());
            EXPECT_TRUE(same_document(core.session().document, original));
            ASSERT_TRUE(core.session().redo().ok());
            EXPECT_TRUE(same_document(core.session().document, in_frame.session().document));
        }
    }
}

TEST_F(CanvasChangeWork, EscapeLeavesTheDocumentAsItWas) {
    for (const ChangeCase& c : change_cases()) {
        SCOPED_TRACE(c.name);
        const Document& original = original_for(c);
        App app = test::windowed_app();
        CoreDocumentSession& core = open(app, original.clone());
        ask(app, c);
        ASSERT_TRUE(app.selection_work.running());
        show_selection_work_busy(app);
        EXPECT_TRUE(drop_selection_work(app));
        EXPECT_FALSE(app.selection_work.running());
        EXPECT_TRUE(app.messages.status.empty()) << app.messages.status;
        for (int i = 0; i < 20; ++i) {
            finish_selection_work(app);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_TRUE(undo_names(core.session()).empty());
        EXPECT_TRUE(same_document(core.session().document, original));
    }
}

TEST_F(CanvasChangeWork, ADocumentChangedMeanwhileDropsTheResultAndSaysSo) {
    App app = test::windowed_app();
    CoreDocumentSession& core = open(app, test_document());
    app.run_core_command("image.rotate.90_cw");
    ASSERT_TRUE(app.selection_work.running());
    app.run_core_command("select.deselect");
    ASSERT_EQ(undo_names(core.session()), std::vector<std::string>{"Deselect"});
    frames_until_done(app);
    EXPECT_EQ(app.messages.status,
              "Rotate Canvas 90° CW was not applied: the document changed while it was worked out");
    EXPECT_EQ(undo_names(core.session()), std::vector<std::string>{"Deselect"});
    EXPECT_EQ(core.session().document.width, kWidth);
}

TEST_F(CanvasChangeWork, AChangeAskedForMeanwhileStartsFromTheFirstOnesResult) {
    const Document original = test_document();
    App alone = windowless_app();
    CoreDocumentSession& in_frame = open(alone, original.clone());
    App app = test::windowed_app();
    CoreDocumentSession& core = open(app, original.clone());
    for (App* each : {&alone, &app}) {
        each->run_core_command("image.rotate.90_cw");
        each->run_core_command("image.crop");  // no selection after the turn: refused
        each->run_core_command("image.rotate.flip_v");
    }
    EXPECT_TRUE(undo_names(core.session()).empty());
    frames_until_done(app);
    ASSERT_EQ(undo_names(in_frame.session()), (std::vector<std::string>{"Rotate Canvas 90° CW", "Flip Canvas Vertical"}));
    EXPECT_EQ(undo_names(core.session()), undo_names(in_frame.session()));
    EXPECT_TRUE(same_document(core.session().document, in_frame.session().document));
    EXPECT_EQ(app.messages.alerts, alone.messages.alerts);
}

// With two layers targeted Merge Down merges the targets (Merge Layers), in its frame as
// before: what it records depends on the targets the frame sees.
TEST_F(CanvasChangeWork, MergeDownOfSeveralTargetsStaysInItsFrame) {
    const Document original = test_document();
    App alone = windowless_app();
    CoreDocumentSession& in_frame = open(alone, original.clone());
    App app = test::windowed_app();
    CoreDocumentSession& core = open(app, original.clone());
    for (App* each : {&alone, &app}) {
        CoreDocumentSession& session = each == &app ? core : in_frame;
        session.session().selected_layers = {original.layers.front().id, original.layers.back().id};
        each->run_core_command("layer.merge_down");
    }
    EXPECT_FALSE(app.selection_work.running());
    ASSERT_EQ(undo_names(core.session()).size(), 1u);
    EXPECT_EQ(undo_names(core.session()), undo_names(in_frame.session()));
    EXPECT_EQ(core.session().document.layers.size(), 1u);
    EXPECT_TRUE(same_document(core.session().document, in_frame.session().document));
}

TEST_F(CanvasChangeWork, ASmallPictureChangesInItsFrame) {
    App app = test::windowed_app();
    CoreDocumentSession& core = open(app, make_new_document("small", 900, 700, {1.f, 1.f, 1.f, 1.f}, 72.f));
    app.run_core_command("image.rotate.90_cw");
    EXPECT_FALSE(app.selection_work.running());
    EXPECT_EQ(core.session().document.width, 700u);
}

}  // namespace
}  // namespace orvane
