// A live preview followed through a drag in a window, the dialog opened as the menu opens
// it: each value's first picture works only on the cells the canvas shows, at its level;
// a newer value lets the picture under way end and show, drops that value's
// full-resolution work and skips the values in between, so a drag whose pictures take
// longer than its values come (a shared processor) still shows its pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/app.h"
#include "base/cancel_flag.h"
#include "canvas/core_session.h"
#include "canvas/display_textures.h"
#include "canvas/doc_view.h"
#include "canvas/preview_texels.h"
#include "canvas/view_geometry.h"
#include "commands/core_startup.h"
#include "dialogs/operation_dialog.h"
#include "ops/op_registry.h"
#include "scoped_op_entry.h"
#include "support/app_fixture.h"
#include "ui/windowless_textures.h"

namespace orvane {
namespace {

constexpr int32_t kWidth = 2100, kHeight = 1100;  // 3 × 2 cells of the canvas, the last ones cut

// What the test operation's runs saw: the value of each reduced (first picture) and
// full-resolution run, and the tiles a reduced run was given.
struct Runs {
    std::mutex mutex;
    std::vector<float> reduced, full;
    std::vector<size_t> reduced_tiles;
    std::atomic<int> reduced_started{0};
    std::atomic<bool> reduced_held{false};  // a reduced run waits while it is set
    std::atomic<bool> full_held{false};     // and a full-resolution one while this is
};
Runs runs;

// A pointwise operation writing its level into red, whose reduced runs can be held.
OpEntry drag_entry() {
    OpSpec spec = testing::described_op("image.adjust.test_drag", "Drag\xE2\x80\xA6", {{"level", 0.f, 1.f, 0.5f}});
    spec.params[0].label = "Level";
    OpEntry entry = fixed_op_entry(
        std::move(spec), TileMapKernel([](const TileMap& tiles, const MaskTiles*, const ParamMap& p,
                                          const OpContext& context) -> ApplyOpResult {
            const float level = p.at("level");
            const bool reduced = context.rect.width < kWidth;
            if (reduced) ++runs.reduced_started;
            while ((reduced ? runs.reduced_held : runs.full_held).load() && !stop_raised()) std::this_thread::yield();
            if (stop_raised()) return CoreError::stopped();
            {
                const std::lock_guard lock(runs.mutex);
                (reduced ? runs.reduced : runs.full).push_back(level);
                if (reduced) runs.reduced_tiles.push_back(tiles.tile_count());
            }
            TileMap out = tiles;
            for (const TileCoord c : tiles.sorted_coords()) {
                float* t = out.tile_mut(c.tx, c.ty);
                for (size_t i = 0; i < kColorTileFloats; i += 4) t[i] = level;
            }
            return out;
        }));
    entry.pointwise = true;
    return entry;
}

Document photo_like() {
    Document doc = make_new_document("drag", kWidth, kHeight, {1.f, 1.f, 1.f, 1.f}, 72.f);
    TileMap& tiles = *doc.layers.front().tiles();
    for (int32_t y = 0; y < kHeight; ++y)
        for (int32_t x = 0; x < kWidth; ++x)
            tiles.write_pixel(x, y, Rgba{0.2f, float((x + y) % 256) / 255.f, float((x * 3) % 256) / 255.f, 1.f});
    return doc;
}

class PreviewDrag : public ::testing::Test {
protected:
    void SetUp() override {
        start_core(CoreServices{});
        {
            const std::lock_guard lock(runs.mutex);
            runs.reduced.clear();
            runs.full.clear();
            runs.reduced_tiles.clear();
        }
        runs.reduced_started = 0;
        runs.reduced_held = false;
        runs.full_held = false;
        auto session = std::make_unique<CoreDocumentSession>(photo_like());
        core = session.get();
        app.add_document(open_document_view(std::move(session), std::nullopt));
        app.canvas.textures = host;
        view().zoom = 0.5f;  // level 1
        view().pan = {0.f, 0.f};
        view().needs_fit = false;
        settle();
    }
    DocView& view() { return app.docs.documents.front(); }
    Rect shown() const {
        if (!app.canvas.canvas_rect) return Rect{0, 0, kWidth, kHeight};
        const auto& r = *app.canvas.canvas_rect;
        return visible_document_rect(app.docs.documents.front(), CanvasRect{{r[0], r[1]}, {r[2], r[3]}})
            .value_or(Rect{});
    }
    void frame(OperationDialog& dialog) {
        dialog.preview(app);
        update_view_textures_within(view(), host, shown(), 0.0);
    }
    void settle() {
        for (int i = 0; i < 20000; ++i) {
            update_view_textures_within(view(), host, shown(), 0.0);
            if (!view().texture_job && !view().textures.empty() &&
                std::none_of(view().textures.begin(), view().textures.end(),
                             [](const TextureChunk& c) { return c.stale || c.in_flight || c.building; }))
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ADD_FAILURE() << "the canvas never settled";
    }
    // The dialog as the menu command opens it.
    OperationDialog* open(float level) {
        app.prepare_filter_dialog(*find_op_spec("image.adjust.test_drag"), ParamMap{{"level", level}});
        return dynamic_cast<OperationDialog*>(app.dialogs.top());
    }
    void set_level(OperationDialog& dialog, float level) {
        dialog.state().values["level"] = level;
        dialog.state().changed = true;
    }
    // The red of the shown first picture's first cell, when one is shown.
    std::optional<float> first_picture_red() {
        const PreviewTexels* texels = shown_preview_texels(view());
        if (!texels || texels->images.empty() || texels->images[0].rgba.empty()) return std::nullopt;
        return float(texels->images[0].rgba[0]) / 255.f;
    }

    const testing::ScopedOpEntry op{drag_entry()};
    std::shared_ptr<WindowlessTextureHost> host = std::make_shared<WindowlessTextureHost>();
    App app = test::windowed_app();
    CoreDocumentSession* core = nullptr;
};

// The canvas shows the top-left cell alone: the first picture holds that cell's texels and
// no other's, and the operation ran on the tiles under it and a tile around, not on the
// whole reduced layer.
TEST_F(PreviewDrag, TheFirstPictureWorksOnlyOnTheCellsShown) {
    app.canvas.canvas_rect = std::array<float, 4>{0.f, 0.f, 300.f, 200.f};  // 600 × 400 document pixels
    ASSERT_LT(shown().right(), 1024);
    ASSERT_LT(shown().bottom(), 1024);
    runs.full_held = true;  // the first picture stays until Cancel
    OperationDialog* dialog = open(0.6f);
    ASSERT_NE(dialog, nullptr);
    std::optional<float> red;
    for (int i = 0; i < 20000 && !red; ++i) {
        frame(*dialog);
        red = first_picture_red();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(red.has_value()) << "a first picture was shown";
    EXPECT_NEAR(*red, 0.6f, 1.f / 255.f);
    const PreviewTexels& texels = *shown_preview_texels(view());
    EXPECT_EQ(texels.level, 1);
    ASSERT_EQ(texels.cells.size(), 6u);
    for (size_t k = 0; k < texels.cells.size(); ++k)
        EXPECT_EQ(texels.images[k].rgba.empty(), k != 0) << "cell " << k;
    {
        const std::lock_guard lock(runs.mutex);
        ASSERT_EQ(runs.reduced_tiles.size(), 1u);
        // The reduced layer is 1050 × 550: 5 × 3 tiles; the shown cell's 4 × 4 and a tile around
        // reach 3 × 3 of them.
        EXPECT_EQ(runs.reduced_tiles[0], 9u);
    }
    app.dialogs.answer(app, *dialog, DialogAnswer::Cancel);
    app.ending_threads.join_all();  // the stopped full run ends before the next test
}

// A drag: the first value's picture is under way when two newer values come. That picture
// shows; the first value's full-resolution run never happens, the value in between is
// skipped, and the newest gets its picture and its full-resolution run, which OK commits.
TEST_F(PreviewDrag, ANewerValueDropsTheOlderWorkButThePictureUnderWayShows) {
    runs.reduced_held = true;
    OperationDialog* dialog = open(0.2f);
    ASSERT_NE(dialog, nullptr);
    frame(*dialog);
    for (int i = 0; i < 20000 && runs.reduced_started == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(runs.reduced_started, 1);
    set_level(*dialog, 0.4f);
    frame(*dialog);
    set_level(*dialog, 0.8f);
    frame(*dialog);
    runs.full_held = true;  // each first picture stays until the newest one is seen
    runs.reduced_held = false;
    std::vector<float> shown_reds;
    for (int i = 0; i < 20000 && !(shown_reds.size() > 1 && std::abs(shown_reds.back() - 0.8f) < 1.f / 255.f); ++i) {
        frame(*dialog);
        if (const std::optional<float> red = first_picture_red();
            red && (shown_reds.empty() || std::abs(shown_reds.back() - *red) > 0.5f / 255.f))
            shown_reds.push_back(*red);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    runs.full_held = false;
    for (int i = 0; i < 20000 && dialog->preview_in_progress(); ++i) {
        frame(*dialog);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_FALSE(shown_reds.empty());
    EXPECT_NEAR(shown_reds.front(), 0.2f, 1.f / 255.f) << "the picture under way showed";
    EXPECT_NEAR(shown_reds.back(), 0.8f, 1.f / 255.f);
    {
        const std::lock_guard lock(runs.mutex);
        EXPECT_EQ(runs.reduced, (std::vector<float>{0.2f, 0.8f})) << "0.4 was skipped";
        EXPECT_EQ(runs.full, std::vector<float>{0.8f}) << "only the newest value's full-resolution run";
    }
    app.dialogs.answer(app, *dialog, DialogAnswer::Commit);
    EXPECT_EQ(core->session().history.undo_count(), 1u);
    EXPECT_FLOAT_EQ(core->session().document.layers.front().tiles()->read_pixel(1500, 700).r, 0.8f);
}

}  // namespace
}  // namespace orvane
