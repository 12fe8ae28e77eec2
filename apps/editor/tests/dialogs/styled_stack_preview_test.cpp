// A live preview in a window on a layer with a drop shadow under a Levels adjustment layer,
// the stack a painter edits: the first picture of the new values at the canvas's level is
// worked out beside the frames, then the full-resolution one; every frame shows one whole
// picture (the one before, a first picture, an exact one), never chunks of two; OK commits
// the bytes of a run without the dialog, which the last preview showed; Cancel while the
// full-resolution work runs stops it and brings the picture of before back.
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
#include "base/cancel_flag.h"
#include "canvas/preview_texels.h"
#include "canvas/reduced_layers.h"
#include "commands/core_startup.h"
#include "commands/document_commands.h"
#include "dialogs/operation_dialog.h"
#include "layers/apply_op_to_layer_copy.h"
#include "model/layer_style.h"
#include "ops/op_registry.h"
#include "scoped_op_entry.h"
#include "support/app_fixture.h"
#include "support/canvas_texels.h"
#include "support/styled_stack.h"
#include "ui/windowless_textures.h"

namespace orvane {
namespace {

constexpr int32_t kWidth = 2100, kHeight = 1100;  // 3 × 2 chunks, the last ones cut

// A photo-like background; over it a half-covering layer with a drop shadow (the one
// previewed), and a Levels adjustment layer over both.
Document styled_stack() { return test::styled_stack(kWidth, kHeight, Rect{150, 120, 1750, 860}); }

class StyledStackPreview : public ::testing::Test {
protected:
    void SetUp() override {
        start_core(CoreServices{});
        auto session = std::make_unique<CoreDocumentSession>(styled_stack());
        core = session.get();
        core->session().active_layer = core->session().document.layers[1].id;
        app.add_document(open_document_view(std::move(session), std::nullopt));
        app.canvas.textures = host;
        view().zoom = 0.25f;
        settle_window(view(), host);
        before = canvas();
    }
    DocView& view() { return app.docs.documents.front(); }
    const TileMap& copy_tiles() const { return *core->session().document.layers[1].tiles(); }
    OperationDialog* open_dialog(const std::string& op, const ParamMap& values) {
        app.prepare_filter_dialog(*find_op_spec(op), values);
        return dynamic_cast<OperationDialog*>(app.dialogs.top());
    }
    test::ChunkTexels canvas() { return test::canvas_texels(view(), *host); }
    static bool canvas_settled(const DocView& v) {
        return !v.texture_job && !v.first_picture_area && !v.textures.empty() &&
               !(v.reduced_layers && v.reduced_layers->composing_ahead()) &&
               std::none_of(v.textures.begin(), v.textures.end(),
                            [](const TextureChunk& c) { return c.stale || c.in_flight || c.building; });
    }
    // Window frames until the canvas shows the document exactly.
    static void settle_window(DocView& v, const std::shared_ptr<WindowlessTextureHost>& h) {
        for (int i = 0; i < 20000; ++i) {
            update_view_textures_within(v, h, Rect{0, 0, kWidth, kHeight}, 0.0);
            if (canvas_settled(v)) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ADD_FAILURE() << "the canvas never settled";
    }
    // What a window's canvas draws of the document with the copy holding `pixels`.
    test::ChunkTexels drawn_with(const TileMap& pixels) {
        auto copy = std::make_unique<CoreDocumentSession>(core->session().document.clone());
        *copy->session().document.layers[1].tiles() = pixels;
        DocView fresh = open_document_view(std::move(copy), std::nullopt);
        fresh.zoom = view().zoom;
        const auto h = std::make_shared<WindowlessTextureHost>();
        settle_window(fresh, h);
        return test::canvas_texels(fresh, *h);
    }
    // The first picture the view is given, chunk by chunk, when it has one.
    std::optional<test::ChunkTexels> first_picture() {
        const PreviewTexels* texels = shown_preview_texels(view());
        if (!texels) return std::nullopt;
        test::ChunkTexels out;
        for (const TextureChunk& c : view().textures) out.push_back(preview_texels_of_rect(*texels, c.cell).rgba);
        return out;
    }
    bool settled(const OperationDialog& dialog) { return !dialog.preview_in_progress() && canvas_settled(view()); }

    // One window frame: the dialog's step, then the textures with no share of time to
    // spare, so that whatever is drawn a piece at a time shows as such.
    void frame(OperationDialog& dialog) {
        dialog.preview(app);
        update_view_textures_within(view(), host, Rect{0, 0, kWidth, kHeight}, 0.0);
    }

    // The first picture the view is given now, named after its place in `known`.
    void remember_first_picture(std::vector<std::pair<std::string, test::ChunkTexels>>& known) {
        if (const std::optional<test::ChunkTexels> first = first_picture();
            first && std::none_of(known.begin(), known.end(), [&](const auto& k) { return k.second == *first; }))
            known.emplace_back("first" + std::to_string(known.size()), *first);
    }

    // Frames until nothing waits; each frame's canvas named by the picture it shows of
    // `known` (first pictures are added as the view is given them), "mixed" otherwise.
    std::vector<std::string> frames_until_settled(OperationDialog& dialog,
                                                  std::vector<std::pair<std::string, test::ChunkTexels>>& known) {
        std::vector<std::string> shown;
        for (int i = 0; i < 20000; ++i) {
            frame(dialog);
            remember_first_picture(known);
            const test::ChunkTexels now = canvas();
            const auto it = std::find_if(known.begin(), known.end(), [&](const auto& k) { return k.second == now; });
            const std::string name = it == known.end() ? "mixed" : it->first;
            if (shown.empty() || shown.back() != name) shown.push_back(name);
            if (settled(dialog)) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return shown;
    }

    std::shared_ptr<WindowlessTextureHost> host = std::make_shared<WindowlessTextureHost>();
    App app = test::windowed_app();
    CoreDocumentSession* core = nullptr;
    test::ChunkTexels before;
};

struct PreviewCase {
    const char* op;
    ParamMap a, b;
};

const std::vector<PreviewCase>& previews() {
    static const std::vector<PreviewCase> all{
        {"image.adjust.levels",
         {{"in_black", 40.f}, {"gamma", 1.6f}, {"rgb_in_black", 40.f}, {"rgb_gamma", 1.6f}},
         {{"in_white", 180.f}, {"rgb_in_white", 180.f}}},
        {"image.adjust.curves", {{"p25", 100.f}, {"p75", 230.f}}, {{"p25", 30.f}, {"p50", 90.f}}},
        {"image.adjust.hue_saturation",
         {{"hue", 40.f}, {"saturation", 30.f}, {"master_hue", 40.f}, {"master_saturation", 30.f}},
         {{"hue", -70.f}, {"master_hue", -70.f}}},
    };
    return all;
}

TEST_F(StyledStackPreview, TheFirstPictureThenTheFullOneEachWholeAndOkCommitsWhatWasShown) {
    const TileMap original = copy_tiles();
    for (const PreviewCase& c : previews()) {
        SCOPED_TRACE(c.op);
        OperationDialog* dialog = open_dialog(c.op, c.a);
        ASSERT_NE(dialog, nullptr);
        const ParamMap values = dialog->state().values;
        const TileMap full = apply_op_to_layer_copy(core->session(), c.op, original, values).value();
        std::vector<std::pair<std::string, test::ChunkTexels>> known{{"before", before}, {"full", drawn_with(full)}};
        const std::vector<std::string> shown = frames_until_settled(*dialog, known);
        ASSERT_EQ(known.size(), 3u) << "one first picture was given";
        EXPECT_NE(known[2].second, before);
        EXPECT_NE(known[2].second, known[1].second);
        EXPECT_EQ(shown, (std::vector<std::string>{"before", "first2", "full"})) << ::testing::PrintToString(shown);
        const test::ChunkTexels previewed = canvas();
        app.dialogs.answer(app, *dialog, DialogAnswer::Commit);
        EXPECT_EQ(core->session().history.undo_count(), 1u);
        ASSERT_EQ(copy_tiles().sorted_coords(), full.sorted_coords());
        for (const TileCoord t : full.sorted_coords())
            ASSERT_TRUE(std::equal(full.tile(t.tx, t.ty), full.tile(t.tx, t.ty) + kColorTileFloats,
                                   copy_tiles().tile(t.tx, t.ty)));
        settle_window(view(), host);
        EXPECT_EQ(canvas(), previewed) << "the committed picture is the one the preview showed";
        ASSERT_EQ(run_document_command(core->session(), "edit.undo", {}).kind, CommandOutcome::Kind::Done);
        view().mark_changed();
        settle_window(view(), host);
    }
}

// The canvas keeps its layers reduced to its level once a window has drawn them; a dialog's
// first picture starts from those, reducing none of the layers again.
TEST_F(StyledStackPreview, TheFirstPictureStartsFromTheLayersTheCanvasKeepsReduced) {
    const Document& doc = core->session().document;
    auto kept_by_canvas = [&] {
        return view().reduced_layers && view().reduced_layers->kept_document_at(doc, view().texture_level);
    };
    for (int i = 0; i < 20000 && !kept_by_canvas(); ++i) {
        update_view_textures_within(view(), host, Rect{0, 0, kWidth, kHeight}, 0.0);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(kept_by_canvas()) << "the window's frames reduced the layers ahead";
    OperationDialog* dialog = open_dialog("image.adjust.levels", previews()[0].a);
    ASSERT_NE(dialog, nullptr);
    std::vector<std::pair<std::string, test::ChunkTexels>> known{{"before", before}};
    frames_until_settled(*dialog, known);
    ASSERT_EQ(known.size(), 2u) << "one first picture was given";
    EXPECT_EQ(dialog->reduced_layers_preview().layers_reduced_last(), 0u);
}

// The newer value comes while the canvas draws the older value's exact picture beside
// the frames: the frames keep showing whole pictures, the original never beside a preview.
TEST_F(StyledStackPreview, ANewValueWhileTheExactPictureIsDrawnShowsNoChunkOfAnotherPicture) {
    const TileMap original = copy_tiles();
    for (const PreviewCase& c : previews()) {
        SCOPED_TRACE(c.op);
        OperationDialog* dialog = open_dialog(c.op, c.a);
        ASSERT_NE(dialog, nullptr);
        const TileMap full_a = apply_op_to_layer_copy(core->session(), c.op, original, dialog->state().values).value();
        std::vector<std::pair<std::string, test::ChunkTexels>> known{{"before", before}, {"full_a", drawn_with(full_a)}};
        for (int i = 0; i < 20000 && !(view().texture_job && !dialog->preview_in_progress()); ++i) {
            frame(*dialog);
            remember_first_picture(known);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(view().texture_job) << "the exact picture of the first value is being drawn";
        for (const auto& [key, value] : c.b) dialog->state().values[key] = value;
        dialog->state().changed = true;
        const TileMap full_b = apply_op_to_layer_copy(core->session(), c.op, original, dialog->state().values).value();
        known.emplace_back("full_b", drawn_with(full_b));
        const std::vector<std::string> shown = frames_until_settled(*dialog, known);
        EXPECT_EQ(std::count(shown.begin(), shown.end(), "mixed"), 0) << ::testing::PrintToString(shown);
        EXPECT_EQ(shown.back(), "full_b");
        app.dialogs.answer(app, *dialog, DialogAnswer::Cancel);
        settle_window(view(), host);
    }
}

// A pointwise operation whose full-resolution run waits until it is stopped (its first
// picture, on the reduced layer, does not), then says so in `ended`: it writes the level
// into red.
std::atomic<bool> ended{false};
OpEntry held_entry() {
    OpSpec spec = testing::described_op("image.adjust.test_held", "Held\xE2\x80\xA6", {{"level", 0.f, 1.f, 0.5f}});
    spec.params[0].label = "Level";
    OpEntry entry = fixed_op_entry(
        std::move(spec),
        TileMapKernel([](const TileMap& tiles, const MaskTiles*, const ParamMap& p,
                         const OpContext& context) -> ApplyOpResult {
            if (context.rect.width == kWidth) {
                while (!stop_raised()) std::this_thread::yield();
                ended = true;
            }
            TileMap out = tiles;
            for (const TileCoord c : tiles.sorted_coords()) {
                float* t = out.tile_mut(c.tx, c.ty);
                for (size_t i = 0; i < kColorTileFloats; i += 4) t[i] = p.at("level");
            }
            return out;
        }));
    entry.pointwise = true;
    return entry;
}

// Cancel while the full-resolution work runs: the work is stopped, the dialog ends, the next
// frames show the picture of before (the first picture never stays), the layer holds its
// pixels of before.
TEST_F(StyledStackPreview, CancelStopsTheWorkAndBringsThePictureOfBeforeBack) {
    const testing::ScopedOpEntry op(held_entry());
    const TileMap original = copy_tiles();
    OperationDialog* dialog = open_dialog("image.adjust.test_held", ParamMap{{"level", 0.9f}});
    ASSERT_NE(dialog, nullptr);
    std::vector<std::pair<std::string, test::ChunkTexels>> known{{"before", before}};
    for (int i = 0; i < 20000 && !first_picture(); ++i) {
        frame(*dialog);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(first_picture()) << "the first picture came while the full run was held";
    ASSERT_TRUE(dialog->preview_in_progress());
    app.dialogs.answer(app, *dialog, DialogAnswer::Cancel);
    EXPECT_EQ(app.dialogs.top(), nullptr);
    EXPECT_TRUE(copy_tiles().shares_all_tiles_with(original));
    app.ending_threads.join_all();  // the stopped work ends on its own thread
    EXPECT_TRUE(ended) << "the work was stopped";
    settle_window(view(), host);
    EXPECT_EQ(canvas(), before);
}

}  // namespace
}  // namespace orvane
