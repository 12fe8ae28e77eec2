// The operation dialog on an App without a window: what it offers when it opens, the
// live preview on the active layer (worked out on the pool beside the frames), and what
// OK and Cancel leave behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "app/app.h"
#include "base/recycled_memory.h"
#include "canvas/core_session.h"
#include "canvas/display_textures.h"
#include "canvas/doc_view.h"
#include "commands/core_startup.h"
#include "dialogs/linked_params.h"
#include "dialogs/op_dialog_record.h"
#include "dialogs/operation_dialog.h"
#include "filters/lens/lens_database.h"
#include "image/initial_op_params.h"
#include "image/recent_filters.h"
#include "ops/op_registry.h"
#include "scoped_op_entry.h"
#include "support/app_fixture.h"
#include "ui/windowless_textures.h"

namespace orvane {
namespace {

ParamSpec param(std::string key, std::string label, float min, float max, float def) {
    ParamSpec p;
    p.key = std::move(key);
    p.label = std::move(label);
    p.min = min;
    p.max = max;
    p.default_value = def;
    return p;
}

OpSpec spec_of(std::string id, std::vector<ParamSpec> params) {
    OpSpec s;
    s.id = std::move(id);
    s.title = "Test\xE2\x80\xA6";
    s.scope = "pixels";
    s.params = std::move(params);
    return s;
}

TEST(CollectDialogParamValues, StartsFromTheGivenValuesAndTheDefaultsOfTheRest) {
    const OpSpec spec = spec_of("filter.test.two", {param("a", "A", 0, 10, 1), param("b", "B", 0, 10, 2)});
    struct Case {
        const char* what;
        ParamMap initial;
        ParamMap expected;
    };
    for (const Case& c : std::vector<Case>{
             {"an empty map gives the defaults", {}, {{"a", 1.f}, {"b", 2.f}}},
             {"one given value, defaults for the rest", {{"b", 7.f}}, {{"a", 1.f}, {"b", 7.f}}},
             {"keys that are no parameters are dropped", {{"a", 3.f}, {"profile_lens", 5.f}}, {{"a", 3.f}, {"b", 2.f}}},
         }) {
        SCOPED_TRACE(c.what);
        const OpDialog d = collect_dialog_param_values(spec, c.initial);
        EXPECT_EQ(d.values, c.expected);
        EXPECT_EQ(d.op_id, "filter.test.two");
        EXPECT_TRUE(d.preview_available);
        EXPECT_TRUE(d.changed);
    }
}

// Image Size opens on the document: its size and its resolution (never 0 ppi); with
// Constrain Proportions the other side follows an edited one in the document's proportion.
TEST(ImageSizeDialog, OpensOnTheDocumentAndKeepsItsProportionWhileConstrained) {
    auto made = new_document_view("d", 400, 200, {1.f, 1.f, 1.f, 1.f}, 300.f);
    ASSERT_TRUE(std::holds_alternative<DocView>(made));
    DocView view = std::get<DocView>(std::move(made));
    const auto& session = dynamic_cast<const CoreDocumentSession&>(*view.session).session();
    const auto spec = initial_op_params(session, "image.size");
    ASSERT_TRUE(spec);
    OpDialog d = collect_dialog_param_values(*spec, {});
    EXPECT_EQ(d.values.at("resolution"), 300.f);
    EXPECT_EQ(d.values.at("width"), 400.f);
    EXPECT_EQ(d.values.at("height"), 200.f);
    std::vector<std::string> labels;
    for (const ParamSpec& p : d.specs) labels.push_back(p.label);
    EXPECT_EQ(std::count(labels.begin(), labels.end(), "Resample"), 1);  // one field of that name

    d.values["width"] = 801.f;
    follow_linked_param(d, "width");
    EXPECT_EQ(d.values.at("height"), 401.f);  // 400.5 rounded
    d.values["height"] = 50.f;
    follow_linked_param(d, "height");
    EXPECT_EQ(d.values.at("width"), 100.f);
    d.values["height"] = 30000.f;
    follow_linked_param(d, "height");
    EXPECT_EQ(d.values.at("width"), 30000.f);  // within the field's range
    d.values["constrain"] = 0.f;
    d.values["width"] = 640.f;
    follow_linked_param(d, "width");
    EXPECT_EQ(d.values.at("height"), 30000.f);
    follow_linked_param(d, "resolution");  // no pair: nothing moves
    EXPECT_EQ(d.values.at("width"), 640.f);
}

TEST(OpDialogNeeded, UnlabelledParametersOpenNoDialogButShearAndCurvesAlwaysOpen) {
    const std::vector<ParamSpec> hidden{param("n", "", 0, 14, 0)};
    EXPECT_FALSE(op_dialog_needed(collect_dialog_param_values(spec_of("filter.test.hidden", hidden), {})));
    EXPECT_TRUE(op_dialog_needed(collect_dialog_param_values(spec_of("filter.test.shown", {param("a", "A", 0, 1, 0)}), {})));
    for (const char* id : {"filter.distort.shear", "image.adjust.curves", "layer.adjust.curves"})
        EXPECT_TRUE(op_dialog_needed(collect_dialog_param_values(spec_of(id, hidden), {}))) << id;
}

// Red = the "level" parameter over an 8 × 8 blue document.
class OperationDialogOnApp : public ::testing::Test {
protected:
    void SetUp() override {
        start_core(CoreServices{});
        clear_recent_filters();
        auto session = std::make_unique<CoreDocumentSession>(make_new_document("doc", 8, 8, {0.f, 0.f, 1.f, 1.f}, 72.f));
        core = session.get();
        app.add_document(open_document_view(std::move(session), std::nullopt));
    }
    void TearDown() override { clear_recent_filters(); }

    static OpEntry red_entry(std::string id, std::string label) {
        OpSpec spec = testing::described_op(id, "Red\xE2\x80\xA6", {{"level", 0.f, 1.f, 0.5f}});
        spec.params[0].label = std::move(label);
        return fixed_op_entry(std::move(spec), PixelKernel([](float* rgba, size_t count, const ParamMap& p, const OpContext&) {
                                  for (size_t i = 0; i < count; ++i) rgba[4 * i] = p.at("level");
                              }));
    }
    // An operation whose kernel waits for `release` before it writes the level into red,
    // counting its runs in `runs` when given.
    static OpEntry held_entry(std::string id, std::string title, const std::atomic<bool>& release,
                              std::atomic<int>* runs = nullptr) {
        OpSpec spec = testing::described_op(id, title, {{"level", 0.f, 1.f, 0.5f}});
        spec.params[0].label = "Level";
        return fixed_op_entry(std::move(spec),
                              PixelKernel([&release, runs](float* rgba, size_t count, const ParamMap& p, const OpContext&) {
                                  if (runs) ++*runs;
                                  while (!release.load()) std::this_thread::yield();
                                  for (size_t i = 0; i < count; ++i) rgba[4 * i] = p.at("level");
                              }));
    }
    std::vector<float> layer_floats() const {
        const float* t = core->session().document.layers.back().tiles()->tile(0, 0);
        return t ? std::vector<float>(t, t + kColorTileFloats) : std::vector<float>{};
    }
    OperationDialog* open_dialog() { return dynamic_cast<OperationDialog*>(app.dialogs.top()); }
    // The frames after a change of values, until the preview worked out on the pool shows.
    void preview_until_shown(OperationDialog& dialog) {
        dialog.preview(app);
        for (int i = 0; i < 2000 && dialog.preview_in_progress(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            dialog.preview(app);
        }
        ASSERT_FALSE(dialog.preview_in_progress());
    }

    App app = test::windowed_app();
    CoreDocumentSession* core = nullptr;
};

TEST_F(OperationDialogOnApp, ThePreviewShowsTheValuesAndCancelPutsTheLayerBackWithoutAStep) {
    const testing::ScopedOpEntry op(red_entry("filter.test.red", "Level"));
    const std::vector<float> before = layer_floats();
    app.prepare_filter_dialog(*find_op_spec("filter.test.red"), std::nullopt);
    OperationDialog* dialog = open_dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->id(), "filter.test.red");
    EXPECT_EQ(dialog->state().values, (ParamMap{{"level", 0.5f}}));
    EXPECT_TRUE(app.modal_open());

    preview_until_shown(*dialog);
    EXPECT_EQ(layer_floats()[0], 0.5f);
    EXPECT_EQ(core->session().history.undo_count(), 0u);
    app.actions.playback_steps.push_back(ActionStep{"image.invert", std::nullopt, true, false, std::nullopt});

    app.dialogs.answer(app, *dialog, DialogAnswer::Cancel);
    EXPECT_EQ(app.dialogs.top(), nullptr);
    EXPECT_EQ(layer_floats(), before);
    EXPECT_EQ(core->session().history.undo_count(), 0u);
    EXPECT_TRUE(app.actions.playback_steps.empty());  // Cancel stops a running playback
    EXPECT_TRUE(recent_filters_list().empty());
    EXPECT_TRUE(app.dialogs.last_op_params.empty());
}

// A slow preview does not hold the frame: the frame that starts it returns at once and
// asks for another, the canvas keeps its pixels until the work is done, and Cancel while
// it runs waits for it and puts the layer back.
TEST_F(OperationDialogOnApp, ThePreviewIsWorkedOutBesideTheFramesAndShownWhenDone) {
    std::atomic<bool> release{false};
    std::atomic<int> runs{0};
    const testing::ScopedOpEntry op(held_entry("filter.test.slow", "Slow\xE2\x80\xA6", release, &runs));
    const std::vector<float> before = layer_floats();
    for (const bool cancel_while_running : {false, true}) {
        SCOPED_TRACE(cancel_while_running ? "cancelled while running" : "shown");
        release = false;
        app.run.frame_after.reset();
        app.prepare_filter_dialog(*find_op_spec("filter.test.slow"), std::nullopt);
        OperationDialog* dialog = open_dialog();
        ASSERT_NE(dialog, nullptr);
        dialog->preview(app);
        EXPECT_TRUE(dialog->preview_in_progress());
        EXPECT_TRUE(app.run.frame_after.has_value());
        dialog->preview(app);  // a frame while it runs
        EXPECT_EQ(layer_floats(), before);
        if (cancel_while_running) {
            std::thread releaser([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                release = true;
            });
            app.dialogs.answer(app, *dialog, DialogAnswer::Cancel);
            releaser.join();
            EXPECT_EQ(layer_floats(), before);
        } else {
            release = true;
            preview_until_shown(*dialog);
            EXPECT_EQ(layer_floats()[0], 0.5f);
            app.dialogs.answer(app, *dialog, DialogAnswer::Cancel);
            EXPECT_EQ(layer_floats(), before);
        }
        EXPECT_EQ(app.dialogs.top(), nullptr);
        EXPECT_EQ(core->session().history.undo_count(), 0u);
    }
    EXPECT_GT(runs.load(), 0);
}

// While a newer value is worked out, the canvas keeps the preview it drew but the layer
// no longer holds those pixels beside the original and the new result: nothing keeps
// them alive (the Layers tab's picture included), no texture is drawn again from the
// original, and the newer value then shows as without the wait.
TEST_F(OperationDialogOnApp, TheDrawnPreviewStaysWhileTheNextIsWorkedOutWithoutItsPixels) {
    std::atomic<bool> release{true};
    const testing::ScopedOpEntry op(held_entry("filter.test.held", "Held\xE2\x80\xA6", release));
    auto host = std::make_shared<WindowlessTextureHost>();
    app.canvas.textures = host;
    DocView& view = app.docs.documents.front();
    const std::vector<float> before = layer_floats();
    // What a frame draws: the stale textures; after a change, the Layers tab's picture,
    // which remembers the content revision of the tiles it was made from, as its panel does.
    const auto frame = [&] {
        update_view_textures(view, host);
        if (view.thumbnails_counter == view.change_counter) return;
        view.thumbnails_counter = view.change_counter;
        const Layer& layer = core->session().document.layers.back();
        view.layer_thumbnails[layer.id].revision = layer.tiles()->revision();
    };
    const auto canvas_red = [&] {
        const StoredTexture* t = host->store().find(ImTextureID(view.textures.at(0).texture.handle()));
        return t ? int(t->rgba.at(0)) : -1;
    };
    frame();
    app.prepare_filter_dialog(*find_op_spec("filter.test.held"), ParamMap{{"level", 0.5f}});
    OperationDialog* dialog = open_dialog();
    ASSERT_NE(dialog, nullptr);
    preview_until_shown(*dialog);
    frame();
    ASSERT_EQ(layer_floats()[0], 0.5f);
    EXPECT_EQ(canvas_red(), 128);
    const ColorTileRef shown = core->session().document.layers.back().tiles()->shared_tile(0, 0);

    release = false;
    dialog->state().values["level"] = 1.f;
    dialog->state().changed = true;
    dialog->preview(app);
    ASSERT_TRUE(dialog->preview_in_progress());
    const uint64_t updates = host->updates();
    for (int i = 0; i < 3; ++i) {
        dialog->preview(app);
        frame();
    }
    EXPECT_EQ(layer_floats(), before);  // the original again, the very floats
    EXPECT_EQ(canvas_red(), 128);       // still the preview the canvas drew
    EXPECT_EQ(host->updates(), updates);
    for (int i = 0; i < 2000 && shown.use_count() > 1; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(shown.use_count(), 1);  // freed but for this test's own hold

    release = true;
    preview_until_shown(*dialog);
    frame();
    EXPECT_EQ(layer_floats()[0], 1.f);
    EXPECT_EQ(canvas_red(), 255);
    // OK works the values out again: the preview it drops is not kept beside the result.
    const ColorTileRef previewed = core->session().document.layers.back().tiles()->shared_tile(0, 0);
    app.dialogs.answer(app, *dialog, DialogAnswer::Commit);
    EXPECT_EQ(layer_floats()[0], 1.f);
    EXPECT_EQ(core->session().history.undo_count(), 1u);
    // Let go on a thread of its own, as the OK does not wait for the preview.
    for (int i = 0; i < 2000 && previewed.use_count() > 1; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(previewed.use_count(), 1);
}

// While a newer value is worked out, a zoom to another texture level and a pan keep
// showing the preview the canvas drew (its textures scaled), not the original the layer
// holds again; the newer value then shows at the new level, and Cancel meanwhile shows
// the original there.
TEST_F(OperationDialogOnApp, TheDrawnPreviewStaysThroughAZoomAndPanWhileTheNextIsWorkedOut) {
    std::atomic<bool> release{true};
    const testing::ScopedOpEntry op(held_entry("filter.test.zoomed", "Zoomed\xE2\x80\xA6", release));
    auto host = std::make_shared<WindowlessTextureHost>();
    app.canvas.textures = host;
    DocView& view = app.docs.documents.front();
    const auto canvas_red = [&] {
        const StoredTexture* t = host->store().find(ImTextureID(view.textures.at(0).texture.handle()));
        return t ? int(t->rgba.at(0)) : -1;
    };
    for (const bool cancel : {true, false}) {  // Cancel first: the layer stays the blue original
        SCOPED_TRACE(cancel ? "cancelled" : "newer value shown");
        view.zoom = 1.f;
        update_view_textures(view, host);
        app.prepare_filter_dialog(*find_op_spec("filter.test.zoomed"), ParamMap{{"level", 0.5f}});
        OperationDialog* dialog = open_dialog();
        ASSERT_NE(dialog, nullptr);
        preview_until_shown(*dialog);
        update_view_textures(view, host);
        ASSERT_EQ(view.texture_level, 0);
        ASSERT_EQ(canvas_red(), 128);

        release = false;
        dialog->state().values["level"] = 1.f;
        dialog->state().changed = true;
        dialog->preview(app);
        ASSERT_TRUE(dialog->preview_in_progress());
        dialog->preview(app);  // the frame that lets the drawn preview's pixels go
        ASSERT_EQ(layer_floats()[0], 0.f);
        const uint64_t creations = host->creations(), updates = host->updates();
        view.zoom = 0.5f;  // level 1
        view.pan = {3.f, -2.f};
        for (int i = 0; i < 3; ++i) {
            dialog->preview(app);
            update_view_textures(view, host);
        }
        EXPECT_EQ(view.texture_level, 0);
        EXPECT_EQ(canvas_red(), 128);
        EXPECT_EQ(host->creations(), creations);
        EXPECT_EQ(host->updates(), updates);

        if (cancel) {
            std::thread releaser([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                release = true;
            });
            app.dialogs.answer(app, *dialog, DialogAnswer::Cancel);
            releaser.join();
        } else {
            release = true;
            preview_until_shown(*dialog);
        }
        update_view_textures(view, host);
        EXPECT_EQ(view.texture_level, 1);
        EXPECT_EQ(view.textures.at(0).width, 4u);
        EXPECT_EQ(canvas_red(), cancel ? 0 : 255);
        if (!cancel) {
            app.dialogs.answer(app, *dialog, DialogAnswer::Commit);
            EXPECT_EQ(layer_floats()[0], 1.f);
            EXPECT_EQ(core->session().history.undo_count(), 1u);
        }
        EXPECT_EQ(app.dialogs.top(), nullptr);
    }
}

TEST_F(OperationDialogOnApp, OkCommitsOneStepAndTheNextOpeningOffersTheConfirmedValues) {
    const testing::ScopedOpEntry op(red_entry("filter.test.red", "Level"));
    app.prepare_filter_dialog(*find_op_spec("filter.test.red"), ParamMap{{"level", 0.25f}});
    OperationDialog* dialog = open_dialog();
    ASSERT_NE(dialog, nullptr);
    dialog->preview(app);
    dialog->preview(app);  // nothing changed since: no second pass
    app.dialogs.answer(app, *dialog, DialogAnswer::Commit);

    EXPECT_EQ(app.dialogs.top(), nullptr);
    EXPECT_EQ(layer_floats()[0], 0.25f);
    ASSERT_EQ(core->session().history.undo_count(), 1u);
    EXPECT_EQ(core->session().history.undo_list().back().step->name(), "Red");
    EXPECT_EQ(recent_filters_list(), std::vector<std::string>{"filter.test.red"});

    // Undo goes back to the pixels of before the dialog, not to the preview's.
    ASSERT_TRUE(core->session().undo().ok());
    EXPECT_EQ(layer_floats()[0], 0.f);

    app.prepare_filter_dialog(*find_op_spec("filter.test.red"), std::nullopt);
    ASSERT_NE(open_dialog(), nullptr);
    EXPECT_EQ(open_dialog()->state().values, (ParamMap{{"level", 0.25f}}));
}

// The blocks a preview's work freed are kept for its next update while the dialog is
// open, and given back once no dialog is left.
TEST_F(OperationDialogOnApp, ClosingTheLastDialogGivesTheRecycledBlocksBack) {
    const testing::ScopedOpEntry op(red_entry("filter.test.red", "Level"));
    for (const DialogAnswer answer : {DialogAnswer::Commit, DialogAnswer::Cancel}) {
        app.prepare_filter_dialog(*find_op_spec("filter.test.red"), std::nullopt);
        OperationDialog* dialog = open_dialog();
        ASSERT_NE(dialog, nullptr);
        preview_until_shown(*dialog);
        const size_t scratch = kRecycledBlockMinBytes * 4;  // as a finished pass leaves its buffers
        release_block(acquire_block(scratch), scratch);
#if !defined(__SANITIZE_ADDRESS__)
        EXPECT_GE(recycled_bytes_held(), scratch);
#endif
        app.dialogs.answer(app, *dialog, answer);
        EXPECT_EQ(app.dialogs.top(), nullptr);
        app.ending_threads.join_all();  // the preview's pixels are freed beside the frames
        EXPECT_EQ(recycled_bytes_held(), 0u);
    }
}

// A dialog answered while its preview is still being worked out: the update ends inside
// OK's answer, or after Cancel's on its own thread, and the buffers its end lets go are
// given back once it has ended and no dialog is left, rather than kept until another
// dialog closes.
TEST_F(OperationDialogOnApp, AnswerWhileThePreviewRunsGivesBackWhatItsEndFreed) {
    std::atomic<bool> release{false};
    constexpr size_t kScratch = kRecycledBlockMinBytes * 4;
    OpSpec spec = testing::described_op("filter.test.scratch", "Scratch\xE2\x80\xA6", {{"level", 0.f, 1.f, 0.5f}});
    spec.params[0].label = "Level";
    const testing::ScopedOpEntry op(fixed_op_entry(
        std::move(spec), PixelKernel([&release](float* rgba, size_t count, const ParamMap& p, const OpContext&) {
            while (!release.load()) std::this_thread::yield();
            release_block(acquire_block(kScratch), kScratch);  // as a finished pass leaves its buffers
            for (size_t i = 0; i < count; ++i) rgba[4 * i] = p.at("level");
        })));
    for (const DialogAnswer answer : {DialogAnswer::Cancel, DialogAnswer::Commit}) {
        release = false;
        app.prepare_filter_dialog(*find_op_spec("filter.test.scratch"), std::nullopt);
        OperationDialog* dialog = open_dialog();
        ASSERT_NE(dialog, nullptr);
        dialog->preview(app);
        ASSERT_TRUE(dialog->preview_in_progress());
        std::thread releaser([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            release = true;
        });
        app.dialogs.answer(app, *dialog, answer);
        releaser.join();
        EXPECT_EQ(app.dialogs.top(), nullptr);
        app.ending_threads.join_all();
        EXPECT_EQ(recycled_bytes_held(), 0u) << (answer == DialogAnswer::Commit ? "OK" : "Cancel");
    }
}

// Cancel (Escape) while the update is being worked out waits for nothing: the layer has
// its pixels of before and the dialog is gone as the answer returns, the update still
// running on its own thread, kept by the keeper, which joins it once it has ended.
TEST_F(OperationDialogOnApp, CancelWhileThePreviewRunsPutsTheLayerBackWithoutWaitingForIt) {
    const std::vector<float> before = layer_floats();
    std::atomic<bool> started{false}, release{false}, finished{false};
    OpSpec spec = testing::described_op("filter.test.slow", "Slow\xE2\x80\xA6", {{"level", 0.f, 1.f, 0.5f}});
    spec.params[0].label = "Level";
    const testing::ScopedOpEntry op(fixed_op_entry(
        std::move(spec), PixelKernel([&](float* rgba, size_t count, const ParamMap& p, const OpContext&) {
            started = true;
            while (!release.load()) std::this_thread::yield();
            for (size_t i = 0; i < count; ++i) rgba[4 * i] = p.at("level");
            finished = true;
        })));
    app.prepare_filter_dialog(*find_op_spec("filter.test.slow"), std::nullopt);
    OperationDialog* dialog = open_dialog();
    ASSERT_NE(dialog, nullptr);
    dialog->preview(app);
    ASSERT_TRUE(dialog->preview_in_progress());
    while (!started.load()) std::this_thread::yield();  // the update is under way
    // Lets the work end should the answer wait for it, so that such a fault fails, not hangs.
    std::mutex mutex;
    std::condition_variable answered;
    bool done = false;
    std::thread watchdog([&] {
        std::unique_lock lock(mutex);
        answered.wait_for(lock, std::chrono::seconds(10), [&] { return done; });
        release = true;
    });
    app.dialogs.answer(app, *dialog, DialogAnswer::Cancel);
    EXPECT_FALSE(finished.load()) << "the answer waited for the update";
    EXPECT_EQ(app.dialogs.top(), nullptr);
    EXPECT_EQ(layer_floats(), before);
    EXPECT_EQ(core->session().history.undo_count(), 0u);
    EXPECT_GE(app.ending_threads.running(), 1u) << "the update's thread is kept until it ends";
    {
        const std::lock_guard lock(mutex);
        done = true;
    }
    answered.notify_one();
    watchdog.join();
    app.ending_threads.join_all();
    EXPECT_TRUE(finished.load());
    EXPECT_EQ(layer_floats(), before) << "the update's end changes nothing";
    EXPECT_EQ(app.ending_threads.running(), 0u);
}

TEST_F(OperationDialogOnApp, ADefaultTheDocumentSetWinsOverTheRememberedValue) {
    OpSpec two = testing::described_op("filter.test.two", "Two\xE2\x80\xA6",
                                       {{"level", 0.f, 1.f, 0.5f}, {"gain", 0.f, 1.f, 0.5f}});
    for (ParamSpec& p : two.params) p.label = p.key;
    const testing::ScopedOpEntry op(
        fixed_op_entry(two, PixelKernel([](float*, size_t, const ParamMap&, const OpContext&) {})));
    app.dialogs.last_op_params["filter.test.two"] = ParamMap{{"level", 0.25f}, {"gain", 0.75f}};
    // As initial_op_params hands it over: "level" starts where the document is.
    OpSpec from_document = *find_op_spec("filter.test.two");
    from_document.params[0].default_value = 0.9f;
    app.prepare_filter_dialog(from_document, std::nullopt);
    ASSERT_NE(open_dialog(), nullptr);
    EXPECT_EQ(open_dialog()->state().values, (ParamMap{{"level", 0.9f}, {"gain", 0.75f}}));
}

TEST_F(OperationDialogOnApp, OpeningAnotherOperationDialogDropsTheFirstWithItsPreview) {
    const testing::ScopedOpEntry red(red_entry("filter.test.red", "Level"));
    const testing::ScopedOpEntry other(red_entry("filter.test.other", "Level"));
    const std::vector<float> before = layer_floats();
    app.prepare_filter_dialog(*find_op_spec("filter.test.red"), ParamMap{{"level", 0.75f}});
    ASSERT_NE(open_dialog(), nullptr);
    preview_until_shown(*open_dialog());
    ASSERT_EQ(layer_floats()[0], 0.75f);

    app.prepare_filter_dialog(*find_op_spec("filter.test.other"), std::nullopt);
    EXPECT_EQ(app.dialogs.open_dialogs().size(), 1u);
    ASSERT_NE(open_dialog(), nullptr);
    EXPECT_EQ(open_dialog()->id(), "filter.test.other");
    EXPECT_EQ(layer_floats(), before);
    EXPECT_EQ(core->session().history.undo_count(), 0u);
}

TEST_F(OperationDialogOnApp, AnOperationWithNothingToSetRunsAtOnce) {
    const testing::ScopedOpEntry op(red_entry("filter.test.hidden_red", ""));
    app.prepare_filter_dialog(*find_op_spec("filter.test.hidden_red"), std::nullopt);
    EXPECT_EQ(app.dialogs.top(), nullptr);
    EXPECT_EQ(core->session().history.undo_count(), 1u);
    EXPECT_EQ(layer_floats()[0], 0.5f);
}

TEST_F(OperationDialogOnApp, APreviewTheLayerRefusesAlertsAndLeavesTheDialogOpen) {
    const testing::ScopedOpEntry op(red_entry("filter.test.red", "Level"));
    core->session().document.layers.back().props.locked = true;
    const std::vector<float> before = layer_floats();
    app.prepare_filter_dialog(*find_op_spec("filter.test.red"), std::nullopt);
    ASSERT_NE(open_dialog(), nullptr);
    open_dialog()->preview(app);
    EXPECT_EQ(app.messages.alerts, std::deque<std::string>{"Layer is locked"});
    EXPECT_NE(open_dialog(), nullptr);
    EXPECT_EQ(layer_floats(), before);
}

}  // namespace
}  // namespace orvane

namespace orvane {
namespace {

// A little-endian EXIF block of a camera the database lacks ("Nob", "Z"), a lens model and
// a focal length of 35 mm.
std::vector<uint8_t> lens_only_exif(const std::string& lens) {
    std::vector<uint8_t> b = {'I', 'I', 42, 0, 8, 0, 0, 0};
    auto u16 = [&](uint32_t v) { b.insert(b.end(), {uint8_t(v), uint8_t(v >> 8)}); };
    auto u32 = [&](uint32_t v) { b.insert(b.end(), {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}); };
    u16(3);  // IFD0: Make and Model (inline), the Exif pointer
    u16(271), u16(2), u32(4), b.insert(b.end(), {'N', 'o', 'b', 0});
    u16(272), u16(2), u32(2), b.insert(b.end(), {'Z', 0, 0, 0});
    u16(34665), u16(4), u32(1), u32(50), u32(0);
    u16(2);  // Exif IFD: FocalLength, LensModel
    u16(37386), u16(5), u32(1), u32(80);
    u16(42036), u16(2), u32(uint32_t(lens.size() + 1)), u32(88);
    u32(0);
    u32(35), u32(1);
    b.insert(b.end(), lens.begin(), lens.end());
    b.push_back(0);
    return b;
}

class LensCorrectionDialogOnApp : public ::testing::Test {
protected:
    void SetUp() override {
        start_core(CoreServices{});
        Document doc = make_new_document("photo", 8, 8, {0.f, 0.f, 1.f, 1.f}, 72.f);
        doc.exif = lens_only_exif("AF-S DX Zoom-Nikkor 18-55mm f/3.5-5.6G VR");
        app.add_document(open_document_view(std::make_unique<CoreDocumentSession>(std::move(doc)), std::nullopt));
    }
    const ParamMap& opened_values() {
        auto* dialog = dynamic_cast<OperationDialog*>(app.dialogs.top());
        EXPECT_NE(dialog, nullptr);
        static const ParamMap none;
        return dialog ? dialog->state().values : none;
    }
    App app = test::windowed_app();
};

TEST_F(LensCorrectionDialogOnApp, OpeningProposesTheLensOfThePhotograph) {
    app.prepare_filter_dialog(*find_op_spec("filter.lens_correction"), std::nullopt);
    const ParamMap& v = opened_values();
    ASSERT_TRUE(v.contains("profile_lens"));
    ASSERT_GE(v.at("profile_lens"), 1.f);
    EXPECT_EQ(lens_database().lenses.at(size_t(v.at("profile_lens")) - 1).model,
              "Nikon AF-S DX Zoom-Nikkor 18-55mm f/3.5-5.6G VR");
    EXPECT_EQ(v.at("profile_focal"), 35.f);
    EXPECT_EQ(v.at("profile_camera"), 0.f);  // an unknown camera: the registered default
    EXPECT_EQ(v.at("auto_scale"), 1.f);
}

TEST_F(LensCorrectionDialogOnApp, ParametersHoldingAProfileGetNoProposal) {
    app.prepare_filter_dialog(*find_op_spec("filter.lens_correction"), ParamMap{{"profile_lens", 0.f}});
    const ParamMap& v = opened_values();
    EXPECT_EQ(v.at("profile_lens"), 0.f);
    EXPECT_EQ(v.at("profile_focal"), 0.f);
}

}  // namespace
}  // namespace orvane
