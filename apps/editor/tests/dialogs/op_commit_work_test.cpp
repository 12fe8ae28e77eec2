// An operation dialog's OK on a large picture in a window: the layer's new pixels are
// worked out beside the frames while the pointer is the busy one and the status line shows
// the share done; the frame that finds them ready records the same one step, with the same
// bytes, that the run in the frame records. Escape drops the work and leaves the document
// and its undo list as before the OK; a document changed meanwhile drops the result and
// says so; a second OK meanwhile waits without holding a frame and starts from the first
// one's pixels (Escape drops both). The Filter Gallery's OK and the commands without a
// dialog that rewrite a layer (Invert, Desaturate, Last Filter, a filter without
// parameters) take the same path, and a played action waits for such a step before its
// next one.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/app.h"
#include "canvas/core_session.h"
#include "canvas/display_textures.h"
#include "canvas/doc_view.h"
#include "canvas/reduced_layers.h"
#include "commands/core_startup.h"
#include "dialogs/filter_gallery_dialog.h"
#include "dialogs/op_commit_frame.h"
#include "dialogs/operation_dialog.h"
#include "commands/dialog_preview.h"
#include "image/recent_filters.h"
#include "layers/smart_filters.h"
#include "model/fade_record.h"
#include "ops/op_registry.h"
#include "scoped_op_entry.h"
#include "support/app_fixture.h"
#include "ui/windowless_textures.h"

namespace orvane {
namespace {

// Over the size a frame rewrites itself: 11 × 8 tiles of 256.
constexpr uint32_t kWidth = 2600, kHeight = 1800;

Document patterned_document() {
    Document doc = make_new_document("doc", kWidth, kHeight, {0.2f, 0.6f, 0.9f, 1.f}, 72.f);
    TileMap& tiles = *doc.layers.front().tiles();
    for (int32_t y = 0; y < int32_t(kHeight); y += 5)
        for (int32_t x = (y / 5) % 3; x < int32_t(kWidth); x += 3)
            tiles.write_pixel(x, y, Rgba{float((x * 7 + y) % 256) / 255.f, float((x ^ y) % 256) / 255.f,
                                         float(y % 256) / 255.f, float(128 + (x + y) % 128) / 255.f});
    return doc;
}

// Part of the picture selected, with a soft edge.
MaskTiles soft_selection() {
    MaskTiles m;
    for (int32_t y = 200; y < 1500; ++y)
        for (int32_t x = 300; x < 2300; ++x) m.write_value(x, y, x < 340 ? float(x - 300) / 40.f : 1.f);
    return m;
}

::testing::AssertionResult same_pixels(const TileMap& a, const TileMap& b) {
    if (a.sorted_coords() != b.sorted_coords()) return ::testing::AssertionFailure() << "other tiles";
    for (const TileCoord c : a.sorted_coords())
        if (!std::equal(a.tile(c.tx, c.ty), a.tile(c.tx, c.ty) + kColorTileFloats, b.tile(c.tx, c.ty)))
            return ::testing::AssertionFailure() << "tile " << c.tx << "," << c.ty << " differs";
    return ::testing::AssertionSuccess();
}

std::vector<std::string> undo_names(const EditSession& s) {
    std::vector<std::string> names;
    for (const auto& entry : s.history.undo_list()) names.push_back(entry.step->name());
    return names;
}

struct CommitCase {
    const char* name;
    const char* op;
    ParamMap params;
    bool selected;
    const char* label;
    bool smart = false;  // the layer is a smart object: the operation becomes its smart filter
};

// The patterned document with its layer converted to a smart object.
Document smart_patterned_document() {
    CoreDocumentSession converting(patterned_document());
    converting.session().active_layer = converting.session().document.layers.front().id;
    EXPECT_EQ(converting.run_command("layer.smart.convert").kind, CommandOutcome::Kind::Done);
    return converting.session().document.clone();
}

const std::vector<CommitCase>& commit_cases() {
    static const std::vector<CommitCase> cases = {
        {"blur", "filter.blur.gaussian", {{"radius", 7.5f}}, false, "Gaussian Blur"},
        {"blur in a soft selection", "filter.blur.gaussian", {{"radius", 3.f}}, true, "Gaussian Blur"},
        {"levels", "image.adjust.levels", {{"in_black", 20.f}, {"gamma", 1.4f}, {"in_white", 230.f}}, false, "Levels"},
        {"emboss in a soft selection", "filter.stylize.emboss", {}, true, "Emboss"},
        // Offset uncovers the Background, which is made opaque over the background colour.
        {"offset on the background", "filter.other.offset", {{"dx", 333.f}, {"dy", -91.f}, {"edges", 0.f}},
         false, "Offset"},
        {"a smart object's new smart filter", "filter.blur.gaussian", {{"radius", 6.f}}, false, "Gaussian Blur", true},
    };
    return cases;
}

class OpCommitWorkOnApp : public ::testing::Test {
protected:
    void SetUp() override { start_core(CoreServices{}); }

    CoreDocumentSession& open(Document doc) {
        auto session = std::make_unique<CoreDocumentSession>(std::move(doc));
        CoreDocumentSession& core = *session;
        core.session().active_layer = core.session().document.layers.front().id;
        app.add_document(open_document_view(std::move(session), std::nullopt));
        return core;
    }
    // OK of the operation's dialog opened on these values: the values it committed.
    ParamMap press_ok(const char* op, const ParamMap& params) {
        app.prepare_filter_dialog(*find_op_spec(op), params);
        auto* dialog = dynamic_cast<OperationDialog*>(app.dialogs.top());
        EXPECT_NE(dialog, nullptr);
        if (!dialog) return {};
        ParamMap values = dialog->state().values;
        app.dialogs.answer(app, *dialog, DialogAnswer::Commit);
        return values;
    }
    // The run in the frame, as windowless runs and OK before made it, on a copy.
    static std::unique_ptr<CoreDocumentSession> run_alone(const Document& doc, const char* op, const ParamMap& values) {
        auto alone = std::make_unique<CoreDocumentSession>(doc.clone());
        alone->session().active_layer = alone->session().document.layers.front().id;
        EXPECT_EQ(alone->run_operation(op, values).kind, CommandOutcome::Kind::Done);
        return alone;
    }
    // Frames until the work is no longer under way.
    void frames_until_done() {
        for (int i = 0; i < 3000 && app.op_commit_work.running(); ++i) {
            finish_op_commit_work(app);
            if (app.op_commit_work.running()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_FALSE(app.op_commit_work.running());
    }
    const TileMap& layer_tiles(CoreDocumentSession& core) { return *core.session().document.layers.front().tiles(); }

    App app = test::windowed_app();
};

TEST_F(OpCommitWorkOnApp, TheStepComesBesideTheFramesWithTheBytesOfARunInTheFrame) {
    for (const CommitCase& c : commit_cases()) {
        SCOPED_TRACE(c.name);
        Document doc = c.smart ? smart_patterned_document() : patterned_document();
        if (c.selected) doc.selection = soft_selection();
        const Document copy = doc.clone();
        CoreDocumentSession& core = open(std::move(doc));
        const TileMap before = layer_tiles(core);
        const ParamMap values = press_ok(c.op, c.params);
        const auto alone = run_alone(copy, c.op, values);
        ASSERT_TRUE(app.op_commit_work.running()) << "the OK was worked out in its frame";
        show_op_commit_busy(app);
        ASSERT_TRUE(app.tool_input.cursor.has_value());
        EXPECT_EQ(cursor_kind_text(*app.tool_input.cursor), "system:Progress");
        const std::string head = std::string(c.label) + ": applying, ";
        EXPECT_TRUE(app.messages.status.starts_with(head) && app.messages.status.ends_with("% done (Esc stops)"))
            << app.messages.status;
        EXPECT_EQ(core.session().history.undo_count(), 0u) << "nothing is recorded while the work runs";
        EXPECT_TRUE(layer_tiles(core).shares_all_tiles_with(before));

        frames_until_done();
        EXPECT_EQ(undo_names(core.session()), std::vector<std::string>{c.label});
        EXPECT_TRUE(same_pixels(layer_tiles(core), *alone->session().document.layers.front().tiles()));
        EXPECT_NE(alone->session().document.layers.front().tiles()->sorted_coords().size(), 0u);
        ASSERT_TRUE(core.session().last_filter.has_value());
        EXPECT_EQ(core.session().last_filter->op, c.op);
        EXPECT_TRUE(app.messages.status.empty()) << app.messages.status;
        EXPECT_TRUE(app.messages.alerts.empty());
        if (c.smart) {
            const Layer& smart = core.session().document.layers.front();
            ASSERT_TRUE(smart.smart);
            ASSERT_EQ(smart.smart->filters.size(), 1u) << "the operation became the object's smart filter";
            EXPECT_EQ(smart.smart->filters.front().op, c.op);
        }
        // Undo gives back the pixels of before the OK.
        ASSERT_TRUE(core.session().undo().ok());
        EXPECT_TRUE(same_pixels(layer_tiles(core), before));
        if (c.smart) {
            EXPECT_TRUE(core.session().document.layers.front().smart->filters.empty());
        }
        app.close_document(app.docs.active_document);
    }
}

// OK of a dialog opened on a smart object's existing filter (its own dialog, or its blending
// options): the object is rendered with the edited filter beside the frames, and the step
// is the one the run in the frame records.
TEST_F(OpCommitWorkOnApp, AnEditedSmartFiltersOkComesBesideTheFramesWithTheBytesOfARunInTheFrame) {
    struct EditCase {
        const char* name;
        const char* op;
        ParamMap params;
        const char* label;
    };
    const EditCase cases[] = {
        {"the filter's own dialog", "filter.blur.gaussian", {{"radius", 11.f}}, "Gaussian Blur"},
        {"its blending options", "layer.smart_filter.blending", {{"opacity", 40.f}, {"mode", 3.f}},
         "Edit Filter Blending Options"},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        CoreDocumentSession filtered(smart_patterned_document());
        filtered.session().active_layer = filtered.session().document.layers.front().id;
        ASSERT_EQ(filtered.run_operation("filter.blur.gaussian", {{"radius", 3.f}}).kind, CommandOutcome::Kind::Done);
        const Document copy = filtered.session().document.clone();
        const LastFilter last_before = *filtered.session().last_filter;
        CoreDocumentSession& core = open(copy.clone());
        core.session().last_filter = last_before;
        const TileMap before = layer_tiles(core);

        const std::optional<OpSpec> spec =
            std::string_view(c.op) == kSmartFilterBlendingOp ? find_op_spec(c.op) : find_filter_op_spec(c.op);
        ASSERT_TRUE(spec.has_value());
        app.prepare_filter_dialog(*spec, c.params);
        auto* dialog = dynamic_cast<OperationDialog*>(app.dialogs.top());
        ASSERT_NE(dialog, nullptr);
        dialog->edit_smart_filter(0);
        const ParamMap values = dialog->state().values;
        app.dialogs.answer(app, *dialog, DialogAnswer::Commit);
        ASSERT_TRUE(app.op_commit_work.running()) << "the edit was rendered in its frame";
        show_op_commit_busy(app);
        EXPECT_TRUE(app.messages.status.starts_with(std::string(c.label) + ": applying, ")) << app.messages.status;
        EXPECT_EQ(core.session().history.undo_count(), 0u);
        EXPECT_TRUE(layer_tiles(core).shares_all_tiles_with(before));
        frames_until_done();

        // The run in the frame: the edit handed to the dialog's preview, then its commit.
        CoreDocumentSession alone(copy.clone());
        EditSession& s = alone.session();
        s.active_layer = s.document.layers.front().id;
        s.last_filter = last_before;
        pending_smart_filter_edit(s) = PendingSmartFilterEdit{0, c.op};
        ASSERT_TRUE(begin_dialog_preview(s, c.op).ok());
        ASSERT_TRUE(commit_dialog_command(s, values).ok());
        end_dialog_preview(s);

        EXPECT_EQ(undo_names(core.session()), std::vector<std::string>{c.label});
        EXPECT_EQ(undo_names(core.session()), undo_names(s));
        EXPECT_TRUE(same_pixels(layer_tiles(core), *s.document.layers.front().tiles()));
        EXPECT_FALSE(layer_tiles(core).shares_all_tiles_with(before));
        const SmartObject& beside = *core.session().document.layers.front().smart;
        const SmartObject& in_frame = *s.document.layers.front().smart;
        ASSERT_EQ(beside.filters.size(), 1u) << "the filter was edited, not added";
        ASSERT_EQ(in_frame.filters.size(), 1u);
        EXPECT_EQ(beside.filters.front().params, in_frame.filters.front().params);
        EXPECT_EQ(beside.filters.front().opacity, in_frame.filters.front().opacity);
        EXPECT_EQ(beside.filters.front().mode, in_frame.filters.front().mode);
        ASSERT_TRUE(core.session().last_filter.has_value());
        EXPECT_EQ(core.session().last_filter->op, s.last_filter->op);
        EXPECT_EQ(core.session().last_filter->params, s.last_filter->params);
        EXPECT_TRUE(app.messages.alerts.empty());
        ASSERT_TRUE(core.session().undo().ok());
        EXPECT_TRUE(same_pixels(layer_tiles(core), before));
        app.close_document(app.docs.active_document);
    }
}

TEST_F(OpCommitWorkOnApp, EscapeDropsTheWorkAndLeavesTheDocumentAsBeforeTheOk) {
    CoreDocumentSession& core = open(patterned_document());
    const TileMap before = layer_tiles(core);
    press_ok("filter.blur.gaussian", {{"radius", 40.f}});
    ASSERT_TRUE(app.op_commit_work.running());
    show_op_commit_busy(app);
    EXPECT_TRUE(drop_op_commit_work(app));
    EXPECT_FALSE(app.op_commit_work.running());
    EXPECT_TRUE(app.messages.status.empty()) << app.messages.status;
    EXPECT_FALSE(drop_op_commit_work(app)) << "nothing else runs";
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    for (int i = 0; i < 5; ++i) finish_op_commit_work(app);
    EXPECT_EQ(core.session().history.undo_count(), 0u);
    EXPECT_TRUE(layer_tiles(core).shares_all_tiles_with(before));
    EXPECT_FALSE(core.session().last_filter.has_value());
}

// While the OK's work runs, the layer holds its pixels of before the preview again (the run
// starts from them), but the canvas keeps showing the preview; the result then takes its
// place, or Escape gives back the picture of before.
TEST_F(OpCommitWorkOnApp, TheCanvasKeepsThePreviewWhileTheOkIsWorkedOut) {
    std::atomic<bool> release{true};
    OpSpec spec = testing::described_op("filter.test.held_red", "Held Red\xE2\x80\xA6", {{"level", 0.f, 1.f, 0.5f}});
    spec.params[0].label = "Level";
    // Writes the level into red once `release` is raised.
    const testing::ScopedOpEntry op(
        fixed_op_entry(std::move(spec), PixelKernel([&release](float* rgba, size_t count, const ParamMap& p, const OpContext&) {
                           while (!release.load()) std::this_thread::yield();
                           for (size_t i = 0; i < count; ++i) rgba[4 * i] = p.at("level");
                       })));
    auto host = std::make_shared<WindowlessTextureHost>();
    app.canvas.textures = host;
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape while it works" : "worked out");
        release = true;
        CoreDocumentSession& core =
            open(make_new_document("doc", kWidth, kHeight, {0.2f, 0.6f, 0.9f, 1.f}, 72.f));
        DocView& view = app.docs.documents.back();
        const Rect whole{0, 0, int32_t(kWidth), int32_t(kHeight)};
        // A window's frames: the textures brought up to date within the frame's share, a job
        // beside the frames followed until it has shown its picture.
        const auto frames = [&] {
            for (int i = 0; i < 2000; ++i) {
                finish_op_commit_work(app);
                update_view_textures_within(view, host, whole, 0.05);
                if (i >= 3 && !view.texture_job && !view.first_picture_area) return;
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        };
        const auto canvas_red = [&] {
            const StoredTexture* t = host->store().find(ImTextureID(view.textures.at(0).texture.handle()));
            return t ? int(t->rgba.at(0)) : -1;
        };
        frames();
        ASSERT_EQ(canvas_red(), 51);
        app.prepare_filter_dialog(*find_op_spec("filter.test.held_red"), ParamMap{{"level", 0.5f}});
        auto* dialog = dynamic_cast<OperationDialog*>(app.dialogs.top());
        ASSERT_NE(dialog, nullptr);
        dialog->preview(app);
        for (int i = 0; i < 2000 && dialog->preview_in_progress(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            dialog->preview(app);
        }
        frames();
        ASSERT_EQ(canvas_red(), 128) << "the preview shows";

        release = false;
        app.dialogs.answer(app, *dialog, DialogAnswer::Commit);
        ASSERT_TRUE(app.op_commit_work.running());
        frames();
        EXPECT_EQ(layer_tiles(core).read_pixel(0, 0).r, 0.2f) << "the run starts from the pixels of before";
        EXPECT_EQ(canvas_red(), 128) << "the canvas keeps the preview while the OK is worked out";
        if (escape) {
            EXPECT_TRUE(drop_op_commit_work(app));
            release = true;
            frames();
            EXPECT_EQ(core.session().history.undo_count(), 0u);
            EXPECT_EQ(canvas_red(), 51) << "Escape gives back the picture of before";
        } else {
            release = true;
            frames_until_done();
            frames();
            EXPECT_EQ(undo_names(core.session()), std::vector<std::string>{"Held Red"});
            EXPECT_EQ(canvas_red(), 128) << "the result shows";
            // Undone, the picture of before comes back.
            ASSERT_TRUE(core.session().undo().ok());
            view.mark_changed();
            frames();
            EXPECT_EQ(canvas_red(), 51);
        }
        app.close_document(app.docs.active_document);
    }
}

// The frame that shows an OK's result reduces nothing itself: the work beside the frames
// also reduced the new pixels to the canvas's level, to the very bytes a reduction there makes.
TEST_F(OpCommitWorkOnApp, TheResultComesReducedToTheCanvasLevel) {
    auto host = std::make_shared<WindowlessTextureHost>();
    app.canvas.textures = host;
    CoreDocumentSession& core = open(patterned_document());
    DocView& view = app.docs.documents.back();
    view.zoom = 0.5f;
    const Rect whole{0, 0, int32_t(kWidth), int32_t(kHeight)};
    // The view's first textures and the layers reduced ahead, as a window's frames make them.
    for (int i = 0; i < 3000; ++i) {
        update_view_textures_within(view, host, whole, 0.05);
        if (i >= 3 && !view.texture_job && view.reduced_layers && !view.reduced_layers->reducing_ahead()) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(view.texture_level, 1);
    press_ok("filter.blur.gaussian", {{"radius", 7.5f}});
    ASSERT_TRUE(app.op_commit_work.running());
    frames_until_done();
    ASSERT_EQ(undo_names(core.session()), std::vector<std::string>{"Gaussian Blur"});
    update_view_textures_within(view, host, whole, 0.05);  // the frame that shows the result
    ASSERT_TRUE(view.reduced_layers);
    EXPECT_EQ(view.reduced_layers->last_reduced(), 0u) << "the frame reduced the new pixels itself";
    const Document& doc = core.session().document;
    ReducedLayers fresh;
    const std::optional<Document> here = fresh.document_at(doc, 1), kept = view.reduced_layers->document_at(doc, 1);
    ASSERT_TRUE(here && kept);
    EXPECT_TRUE(same_pixels(*kept->layers.front().tiles(), *here->layers.front().tiles()));
}

TEST_F(OpCommitWorkOnApp, ADocumentChangedMeanwhileDropsTheResultAndSaysSo) {
    CoreDocumentSession& core = open(patterned_document());
    press_ok("filter.blur.gaussian", {{"radius", 12.f}});
    ASSERT_TRUE(app.op_commit_work.running());
    // An edit in the meantime, made at once.
    ASSERT_EQ(core.run_operation("filter.stylize.solarize", {}).kind, CommandOutcome::Kind::Done);
    const TileMap solarized = layer_tiles(core);
    frames_until_done();
    EXPECT_EQ(undo_names(core.session()), std::vector<std::string>{"Solarize"});
    EXPECT_TRUE(layer_tiles(core).shares_all_tiles_with(solarized)) << "the blur of the old pixels never shows";
    EXPECT_EQ(app.messages.status, "Gaussian Blur was not applied: the document changed while it was worked out");
}

TEST_F(OpCommitWorkOnApp, EscapeAlsoDropsAnOkAskedForMeanwhile) {
    CoreDocumentSession& core = open(patterned_document());
    const TileMap before = layer_tiles(core);
    press_ok("filter.blur.gaussian", {{"radius", 30.f}});
    press_ok("filter.stylize.emboss", {});
    ASSERT_TRUE(app.op_commit_work.running());
    EXPECT_TRUE(drop_op_commit_work(app));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    for (int i = 0; i < 5; ++i) finish_op_commit_work(app);
    EXPECT_FALSE(app.op_commit_work.running());
    EXPECT_TRUE(undo_names(core.session()).empty());
    EXPECT_TRUE(layer_tiles(core).shares_all_tiles_with(before));
}

TEST_F(OpCommitWorkOnApp, ASecondOkMeanwhileStartsFromTheFirstOnesPixels) {
    Document doc = patterned_document();
    const Document copy = doc.clone();
    CoreDocumentSession& core = open(std::move(doc));
    const ParamMap blur = press_ok("filter.blur.gaussian", {{"radius", 5.f}});
    ASSERT_TRUE(app.op_commit_work.running());
    const ParamMap emboss = press_ok("filter.stylize.emboss", {});
    const auto alone = run_alone(copy, "filter.blur.gaussian", blur);
    ASSERT_EQ(alone->run_operation("filter.stylize.emboss", emboss).kind, CommandOutcome::Kind::Done);
    // The second OK waited for nothing: it is asked for again once the first is recorded.
    EXPECT_TRUE(undo_names(core.session()).empty());
    ASSERT_TRUE(app.op_commit_work.running());
    show_op_commit_busy(app);
    EXPECT_TRUE(app.messages.status.starts_with("Gaussian Blur: applying, ")) << app.messages.status;
    frames_until_done();
    EXPECT_EQ(undo_names(core.session()), (std::vector<std::string>{"Gaussian Blur", "Emboss"}));
    EXPECT_TRUE(same_pixels(layer_tiles(core), *alone->session().document.layers.front().tiles()));
}

TEST_F(OpCommitWorkOnApp, ASmallPictureIsStillRewrittenInTheFrame) {
    Document doc = make_new_document("small", 900, 600, {0.5f, 0.5f, 0.5f, 1.f}, 72.f);
    CoreDocumentSession& core = open(std::move(doc));
    press_ok("filter.blur.gaussian", {{"radius", 2.f}});
    EXPECT_FALSE(app.op_commit_work.running());
    EXPECT_EQ(undo_names(core.session()), std::vector<std::string>{"Gaussian Blur"});
}

// Commands without a dialog and the Filter Gallery's OK: the command id, or the gallery
// opened on a filter and its OK.
struct PlainCase {
    const char* name;
    const char* id;  // a command, or a filter the gallery opens on
    bool gallery;
    bool selected;
    const char* label;
    const char* last_filter;  // the session's last filter after the step; null: none
};

const std::vector<PlainCase>& plain_cases() {
    static const std::vector<PlainCase> cases = {
        {"invert", "image.adjust.invert", false, false, "Invert", nullptr},
        {"invert in a soft selection", "image.adjust.invert", false, true, "Invert", nullptr},
        {"desaturate", "image.adjust.desaturate", false, false, "Desaturate", nullptr},
        // The newest recent filter is a Gaussian Blur run before.
        {"last filter", "filter.last", false, true, "Gaussian Blur", "filter.blur.gaussian"},
        {"a filter without parameters", "filter.stylize.solarize", false, false, "Solarize", "filter.stylize.solarize"},
        {"gallery OK", "filter.sketch.photocopy", true, false, "Filter Gallery", "filter.gallery"},
    };
    return cases;
}

class PlainCommitOnApp : public OpCommitWorkOnApp {
protected:
    // The step: the command run as a menu runs it, or the gallery's OK; the operation and
    // values the run in the frame makes of it.
    std::pair<std::string, ParamMap> run_step(const PlainCase& c) {
        if (!c.gallery) {
            app.run_core_command(c.id);
            return {c.id, {}};
        }
        open_filter_gallery(app, std::string(c.id), std::nullopt);
        auto* dialog = dynamic_cast<FilterGalleryDialog*>(app.dialogs.top());
        EXPECT_NE(dialog, nullptr);
        if (!dialog) return {};
        ParamMap values = gallery_dialog_params(dialog->state());
        app.dialogs.answer(app, *dialog, DialogAnswer::Commit);
        return {"filter.gallery", values};
    }
    static std::unique_ptr<CoreDocumentSession> run_alone_plain(const Document& doc, const std::pair<std::string, ParamMap>& step,
                                                                bool gallery) {
        auto alone = std::make_unique<CoreDocumentSession>(doc.clone());
        alone->session().active_layer = alone->session().document.layers.front().id;
        const CommandOutcome out = gallery ? alone->run_operation(step.first, step.second) : alone->run_command(step.first);
        EXPECT_EQ(out.kind, CommandOutcome::Kind::Done) << out.error_message;
        return alone;
    }
    static void prepare_recent(const PlainCase& c) {
        clear_recent_filters();
        if (std::string_view(c.id) != "filter.last") return;
        CoreDocumentSession small(make_new_document("small", 64, 64, {0.5f, 0.5f, 0.5f, 1.f}, 72.f));
        small.session().active_layer = small.session().document.layers.front().id;
        ASSERT_EQ(small.run_operation("filter.blur.gaussian", {{"radius", 4.5f}}).kind, CommandOutcome::Kind::Done);
    }
};

TEST_F(PlainCommitOnApp, TheStepComesBesideTheFramesWithTheBytesLabelAndLastFilterOfARunInTheFrame) {
    for (const PlainCase& c : plain_cases()) {
        SCOPED_TRACE(c.name);
        prepare_recent(c);
        Document doc = patterned_document();
        if (c.selected) doc.selection = soft_selection();
        const Document copy = doc.clone();
        CoreDocumentSession& core = open(std::move(doc));
        const TileMap before = layer_tiles(core);
        const auto step = run_step(c);
        ASSERT_TRUE(app.op_commit_work.running()) << "the step was worked out in its frame";
        show_op_commit_busy(app);
        ASSERT_TRUE(app.tool_input.cursor.has_value());
        EXPECT_EQ(cursor_kind_text(*app.tool_input.cursor), "system:Progress");
        EXPECT_TRUE(app.messages.status.starts_with(std::string(c.label) + ": applying, ")) << app.messages.status;
        EXPECT_EQ(core.session().history.undo_count(), 0u) << "nothing is recorded while the work runs";
        EXPECT_TRUE(layer_tiles(core).shares_all_tiles_with(before));
        frames_until_done();
        const std::vector<std::string> recent_beside = recent_filters_list();

        prepare_recent(c);
        const auto alone = run_alone_plain(copy, step, c.gallery);
        EXPECT_EQ(undo_names(core.session()), std::vector<std::string>{c.label});
        EXPECT_EQ(undo_names(core.session()), undo_names(alone->session()));
        EXPECT_TRUE(same_pixels(layer_tiles(core), *alone->session().document.layers.front().tiles()));
        EXPECT_FALSE(layer_tiles(core).shares_all_tiles_with(before));
        // The same last and recent filters, and Fade fades the same step from the same pixels.
        EXPECT_EQ(core.session().last_filter.has_value(), c.last_filter != nullptr);
        EXPECT_EQ(alone->session().last_filter.has_value(), c.last_filter != nullptr);
        if (c.last_filter && core.session().last_filter && alone->session().last_filter) {
            EXPECT_EQ(core.session().last_filter->op, c.last_filter);
            EXPECT_EQ(core.session().last_filter->params, alone->session().last_filter->params);
        }
        EXPECT_EQ(recent_beside, recent_filters_list());
        const FadeRecord* fade = current_fade_record(core.session());
        ASSERT_NE(fade, nullptr);
        EXPECT_EQ(fade->label, c.label);
        EXPECT_TRUE(fade->pixels.shares_all_tiles_with(before));
        EXPECT_TRUE(app.messages.status.empty()) << app.messages.status;
        EXPECT_TRUE(app.messages.alerts.empty());
        app.close_document(app.docs.active_document);
    }
    clear_recent_filters();
}

TEST_F(PlainCommitOnApp, EscapeDropsTheStepAndLeavesTheDocumentAsBefore) {
    for (const PlainCase& c : plain_cases()) {
        if (std::string_view(c.id) != "image.adjust.invert" && !c.gallery) continue;
        SCOPED_TRACE(c.name);
        clear_recent_filters();
        CoreDocumentSession& core = open(patterned_document());
        const TileMap before = layer_tiles(core);
        run_step(c);
        ASSERT_TRUE(app.op_commit_work.running());
        show_op_commit_busy(app);
        EXPECT_TRUE(drop_op_commit_work(app));
        EXPECT_TRUE(app.messages.status.empty()) << app.messages.status;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        for (int i = 0; i < 5; ++i) finish_op_commit_work(app);
        EXPECT_EQ(core.session().history.undo_count(), 0u);
        EXPECT_TRUE(layer_tiles(core).shares_all_tiles_with(before));
        EXPECT_FALSE(core.session().last_filter.has_value());
        EXPECT_TRUE(recent_filters_list().empty());
        EXPECT_EQ(current_fade_record(core.session()), nullptr);
        app.close_document(app.docs.active_document);
    }
}

// Two commands on a small picture stay in their frame; a mask's Invert is not the layer's.
TEST_F(PlainCommitOnApp, ASmallPictureIsStillRewrittenInTheFrame) {
    CoreDocumentSession& core = open(make_new_document("small", 900, 600, {0.5f, 0.5f, 0.5f, 1.f}, 72.f));
    app.run_core_command("image.adjust.invert");
    EXPECT_FALSE(app.op_commit_work.running());
    app.run_core_command("image.adjust.desaturate");
    EXPECT_FALSE(app.op_commit_work.running());
    EXPECT_EQ(undo_names(core.session()), (std::vector<std::string>{"Invert", "Desaturate"}));
}

// A played action's step worked out beside the frames is recorded before its next step
// (here one that is not worked out apart) runs, which would otherwise find the document
// changed and drop it.
TEST_F(PlainCommitOnApp, APlayedActionWaitsForTheStepBesideTheFrames) {
    Document doc = patterned_document();
    const Document copy = doc.clone();
    CoreDocumentSession& core = open(std::move(doc));
    for (const char* id : {"image.adjust.invert", "select.all"}) {
        ActionStep step;
        step.id = id;
        app.actions.playback_steps.push_back(std::move(step));
    }
    for (int i = 0; i < 3000 && (!app.actions.playback_steps.empty() || app.op_commit_work.running()); ++i) {
        finish_op_commit_work(app);
        app.play_actions(nullptr);
        if (app.op_commit_work.running()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    frames_until_done();
    const std::vector<std::string> names = undo_names(core.session());
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names.front(), "Invert");
    EXPECT_TRUE(app.messages.status.empty()) << app.messages.status;
    auto alone = std::make_unique<CoreDocumentSession>(copy.clone());
    alone->session().active_layer = alone->session().document.layers.front().id;
    alone->run_command("image.adjust.invert");
    EXPECT_TRUE(same_pixels(layer_tiles(core), *alone->session().document.layers.front().tiles()));
}

// Edit > Fade's OK after an Invert: the blend back onto the pixels of before is worked out
// beside the frames and recorded as the in-frame run records it (the Fade record used up);
// Escape leaves the Invert and its Fade record as they were.
TEST_F(PlainCommitOnApp, FadesOkComesBesideTheFramesAndEscapeKeepsWhatItWouldFade) {
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "escape" : "ok");
        Document doc = patterned_document();
        doc.selection = soft_selection();
        const Document copy = doc.clone();
        CoreDocumentSession& core = open(std::move(doc));
        ASSERT_EQ(core.run_command("image.adjust.invert").kind, CommandOutcome::Kind::Done);
        const TileMap inverted = layer_tiles(core);
        const ParamMap values = press_ok("edit.fade", {{"opacity", 40.f}, {"mode", 3.f}});
        ASSERT_TRUE(app.op_commit_work.running()) << "Fade was worked out in its frame";
        show_op_commit_busy(app);
        EXPECT_TRUE(app.messages.status.starts_with("Fade Invert: applying, ")) << app.messages.status;
        EXPECT_EQ(undo_names(core.session()), std::vector<std::string>{"Invert"});
        if (escape) {
            EXPECT_TRUE(drop_op_commit_work(app));
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            for (int i = 0; i < 5; ++i) finish_op_commit_work(app);
            EXPECT_EQ(undo_names(core.session()), std::vector<std::string>{"Invert"});
            EXPECT_TRUE(layer_tiles(core).shares_all_tiles_with(inverted));
            ASSERT_NE(current_fade_record(core.session()), nullptr) << "the Invert can still be faded";
            EXPECT_EQ(current_fade_record(core.session())->label, "Invert");
        } else {
            frames_until_done();
            auto alone = std::make_unique<CoreDocumentSession>(copy.clone());
            alone->session().active_layer = alone->session().document.layers.front().id;
            ASSERT_EQ(alone->run_command("image.adjust.invert").kind, CommandOutcome::Kind::Done);
            ASSERT_EQ(alone->run_operation("edit.fade", values).kind, CommandOutcome::Kind::Done);
            EXPECT_EQ(undo_names(core.session()), (std::vector<std::string>{"Invert", "Fade Invert"}));
            EXPECT_EQ(undo_names(core.session()), undo_names(alone->session()));
            EXPECT_TRUE(same_pixels(layer_tiles(core), *alone->session().document.layers.front().tiles()));
            EXPECT_EQ(current_fade_record(core.session()), nullptr) << "a Fade cannot be faded";
            EXPECT_FALSE(core.session().last_filter.has_value());
            EXPECT_TRUE(app.messages.status.empty()) << app.messages.status;
        }
        EXPECT_TRUE(app.messages.alerts.empty());
        app.close_document(app.docs.active_document);
    }
}

}  // namespace
}  // namespace orvane
