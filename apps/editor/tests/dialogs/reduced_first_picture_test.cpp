// A pointwise adjustment's or a blur's live preview in a window: the frames after new
// values show a first picture worked out beside them on the layers reduced to the canvas's
// level (a blur's radius reduced alike), the exact full-resolution preview replaces it in a
// later frame, OK commits the bytes of a run without the dialog, and a newer value drops
// the older value's work.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/app.h"
#include "canvas/core_session.h"
#include "canvas/display_textures.h"
#include "canvas/doc_view.h"
#include "commands/core_startup.h"
#include "dialogs/operation_dialog.h"
#include "layers/apply_op_to_layer_copy.h"
#include "ops/op_registry.h"
#include "pixels/blend/blend_mode.h"
#include "scoped_op_entry.h"
#include "support/app_fixture.h"
#include "support/canvas_texels.h"
#include "ui/windowless_textures.h"

namespace orvane {
namespace {

// A photo-like opaque background; with `top`, a half-transparent layer over part of it
// in Multiply at 70 %, the one previewed. Sides that are no multiple of the texel boxes.
Document test_document(bool top) {
    Document doc = make_new_document("doc", 1100, 700, {0.2f, 0.6f, 0.9f, 1.f}, 72.f);
    TileMap& bottom = *doc.layers.front().tiles();
    for (int32_t y = 0; y < 700; ++y)
        for (int32_t x = 0; x < 1100; ++x)
            bottom.write_pixel(x, y, Rgba{float((x * 7 + y * 3) % 256) / 255.f, float((y * 5 + x / 3) % 256) / 255.f,
                                          float((x ^ y) % 256) / 255.f, 1.f});
    if (!top) return doc;
    Layer layer = doc.new_raster_layer("Top");
    for (int32_t y = 150; y < 620; ++y)
        for (int32_t x = 90; x < 1010; ++x)
            layer.tiles()->write_pixel(
                x, y, Rgba{((x / 40) % 2) ? 0.9f : 0.1f, float(x % 256) / 255.f, 0.3f, float(1 + (x + y) % 250) / 255.f});
    layer.props.opacity = 0.7f;
    layer.props.blend_mode = BlendMode::Multiply;
    EXPECT_TRUE(doc.insert_layer(LayerPlace{std::nullopt, 1}, std::move(layer)).ok());
    return doc;
}

class ReducedFirstPicture : public ::testing::Test {
protected:
    void open(bool top, float zoom) {
        start_core(CoreServices{});
        auto session = std::make_unique<CoreDocumentSession>(test_document(top));
        core = session.get();
        core->session().active_layer = core->session().document.layers.back().id;
        app.add_document(open_document_view(std::move(session), std::nullopt));
        app.canvas.textures = host;
        view().zoom = zoom;
        update_view_textures(view(), host);
    }
    DocView& view() { return app.docs.documents.front(); }
    const TileMap& layer_tiles() const { return *core->session().document.layers.back().tiles(); }
    OperationDialog* open_dialog(const std::string& op, const ParamMap& values) {
        app.prepare_filter_dialog(*find_op_spec(op), values);
        return dynamic_cast<OperationDialog*>(app.dialogs.top());
    }
    std::vector<std::vector<uint8_t>> canvas_texels() { return test::canvas_texels(view(), *host); }
    std::vector<std::vector<uint8_t>> drawn_with(const TileMap& pixels) {
        return test::drawn_with_top(view(), core->session().document.clone(), pixels);
    }
    // One opaque layer: each texel is the operation run on the mean of its box, the
    // means summed here row by row as the canvas sums its texels.
    std::vector<std::vector<uint8_t>> op_of_box_means(const TileMap& original, const std::string& op,
                                                      const ParamMap& values) {
        const uint8_t level = texture_level_for_zoom(view().zoom);
        const int32_t step = 1 << level, w = 1100, h = 700;
        const int32_t rw = (w + step - 1) / step, rh = (h + step - 1) / step;
        TileMap means;
        for (int32_t oy = 0; oy < rh; ++oy)
            for (int32_t ox = 0; ox < rw; ++ox) {
                float r = 0.f, g = 0.f, b = 0.f, n = 0.f;
                for (int32_t y = oy * step; y < std::min(h, oy * step + step); ++y)
                    for (int32_t x = ox * step; x < std::min(w, ox * step + step); ++x) {
                        const Rgba p = original.read_pixel(x, y);
                        r += p.r * 1.f;
                        g += p.g * 1.f;
                        b += p.b * 1.f;
                        n += 1.f;
                    }
                means.write_pixel(ox, oy, Rgba{r / n, g / n, b / n, n / n});
            }
        LayerOpInputs inputs;
        inputs.context.rect = Rect{0, 0, rw, rh};
        Document reduced = make_new_document("reduced", uint32_t(rw), uint32_t(rh), {0.f, 0.f, 0.f, 1.f}, 72.f);
        *reduced.layers.front().tiles() = apply_op_to_layer_copy(inputs, op, means, values).value();
        std::vector<std::vector<uint8_t>> out;
        for (const TextureChunk& c : view().textures)
            out.push_back(render_view_rect(view(), reduced,
                                           Rect{c.cell.x / step, c.cell.y / step, (c.cell.width + step - 1) / step,
                                                (c.cell.height + step - 1) / step},
                                           0)
                              .rgba);
        return out;
    }

    std::shared_ptr<WindowlessTextureHost> host = std::make_shared<WindowlessTextureHost>();
    App app = test::windowed_app();
    CoreDocumentSession* core = nullptr;
};

struct AdjustmentCase {
    const char* op;
    ParamMap values;
    bool radius_at_level = false;  // the first picture takes the radius divided by 2^level
};

const std::vector<AdjustmentCase>& adjustments() {
    static const std::vector<AdjustmentCase> all{
        {"image.adjust.levels", {{"in_black", 40.f}, {"gamma", 1.6f}, {"in_white", 210.f}, {"rgb_in_black", 40.f},
                                 {"rgb_gamma", 1.6f}, {"rgb_in_white", 210.f}}},
        {"image.adjust.curves", {{"p25", 100.f}, {"p50", 170.f}, {"p75", 230.f}}},
        {"image.adjust.hue_saturation",
         {{"hue", 40.f}, {"saturation", 30.f}, {"master_hue", 40.f}, {"master_saturation", 30.f}}},
        {"filter.blur.gaussian", {{"radius", 12.f}}, true},
        {"filter.blur.box", {{"radius", 6.f}}, true},
    };
    return all;
}

TEST_F(ReducedFirstPicture, TheFirstFrameShowsTheReducedPictureThenTheFullOneAndOkCommitsTodaysBytes) {
    struct Case {
        bool top;
        float zoom;
    };
    for (const Case c : {Case{false, 0.25f}, Case{false, 0.125f}, Case{true, 0.3f}})
        for (const AdjustmentCase& a : adjustments()) {
            SCOPED_TRACE(std::string(a.op) + (c.top ? " over a background" : " alone") + " at " +
                         std::to_string(c.zoom));
            if (!app.docs.documents.empty()) app.close_document(0);
            open(c.top, c.zoom);
            const TileMap original = layer_tiles();
            OperationDialog* dialog = open_dialog(a.op, a.values);
            ASSERT_NE(dialog, nullptr);
            const ParamMap values = dialog->state().values;
            const TileMap full = apply_op_to_layer_copy(core->session(), a.op, original, values).value();

            // The frames after the values: the reduced picture, before the full one is shown.
            dialog->preview(app);
            for (int i = 0; i < 4000 && !dialog->shows_first_picture(view()); ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                dialog->preview(app);
            }
            ASSERT_TRUE(dialog->shows_first_picture(view()));
            update_view_textures(view(), host);
            EXPECT_TRUE(dialog->preview_in_progress());
            const auto first = canvas_texels();
            EXPECT_NE(first, drawn_with(original));
            if (!c.top) {
                ParamMap at_level = values;
                if (a.radius_at_level) at_level["radius"] /= float(1 << texture_level_for_zoom(view().zoom));
                EXPECT_EQ(first, op_of_box_means(original, a.op, at_level));
            }
            EXPECT_TRUE(layer_tiles().shares_all_tiles_with(original));

            // Later frames: the exact full-resolution picture replaces it.
            for (int i = 0; i < 4000 && dialog->preview_in_progress(); ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                dialog->preview(app);
            }
            ASSERT_FALSE(dialog->preview_in_progress());
            update_view_textures(view(), host);
            EXPECT_EQ(canvas_texels(), drawn_with(full));

            app.dialogs.answer(app, *dialog, DialogAnswer::Commit);
            EXPECT_EQ(core->session().history.undo_count(), 1u);
            ASSERT_EQ(layer_tiles().sorted_coords(), full.sorted_coords());
            for (const TileCoord t : full.sorted_coords())
                ASSERT_TRUE(std::equal(full.tile(t.tx, t.ty), full.tile(t.tx, t.ty) + kColorTileFloats,
                                       layer_tiles().tile(t.tx, t.ty)));
        }
}

// In a window, the frame that finds the full-resolution update after a first picture drawn
// whole starts the exact job at once, showing the first picture meanwhile: no second
// stand-in from the canvas's own reduced layers comes before it (one more reduction of the
// layer and composite, in a frame, ahead of the job).
TEST_F(ReducedFirstPicture, TheFullUpdateGoesStraightToTheExactPictureAfterAFirstPicture) {
    open(false, 0.25f);
    const TileMap original = layer_tiles();
    const Rect whole{0, 0, 1100, 700};
    const auto window_frame = [&](OperationDialog& dialog) {
        dialog.preview(app);
        update_view_textures_within(view(), host, whole, 10.0);
    };
    OperationDialog* dialog = open_dialog("image.adjust.curves", {{"p25", 100.f}, {"p50", 170.f}, {"p75", 230.f}});
    ASSERT_NE(dialog, nullptr);
    const TileMap full =
        apply_op_to_layer_copy(core->session(), "image.adjust.curves", original, dialog->state().values).value();

    window_frame(*dialog);
    for (int i = 0; i < 4000 && !dialog->shows_first_picture(view()); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        window_frame(*dialog);
    }
    ASSERT_TRUE(dialog->shows_first_picture(view()));
    const auto first = canvas_texels();
    ASSERT_NE(first, drawn_with(original));
    for (int i = 0; i < 4000 && dialog->preview_in_progress(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_EQ(canvas_texels(), first);
        window_frame(*dialog);
    }
    ASSERT_FALSE(dialog->preview_in_progress());
    EXPECT_FALSE(dialog->shows_first_picture(view()));
    // The landing frame: the exact job runs, the first picture stays on screen.
    EXPECT_TRUE(view().texture_job);
    EXPECT_EQ(canvas_texels(), first);
    for (int i = 0; i < 4000 && (view().texture_job || std::any_of(view().textures.begin(), view().textures.end(),
                                                                 [](const TextureChunk& c) { return c.stale; }));
         ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        update_view_textures_within(view(), host, whole, 10.0);
    }
    EXPECT_EQ(canvas_texels(), drawn_with(full));
    app.dialogs.answer(app, *dialog, DialogAnswer::Cancel);
}

// A pointwise operation whose full-resolution run waits for `release` (its first picture,
// on the reduced area, does not): it writes the level into red.
OpEntry held_pointwise_entry(const std::atomic<bool>& release) {
    OpSpec spec = testing::described_op("image.adjust.test_held", "Held\xE2\x80\xA6", {{"level", 0.f, 1.f, 0.5f}});
    spec.params[0].label = "Level";
    OpEntry entry = fixed_op_entry(
        std::move(spec),
        TileMapKernel([&release](const TileMap& tiles, const MaskTiles*, const ParamMap& p,
                                 const OpContext& context) -> ApplyOpResult {
            if (context.rect.width == 1100)
                while (!release.load()) std::this_thread::yield();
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

TEST_F(ReducedFirstPicture, ANewerValueShowsItsOwnFirstPictureAndTheOlderValuesWorkNeverShows) {
    std::atomic<bool> release{false};
    const testing::ScopedOpEntry op(held_pointwise_entry(release));
    open(false, 0.25f);
    const TileMap original = layer_tiles();
    std::function<void()> dialog_frame;
    const auto canvas_red = [&] {
        update_view_textures(view(), host);
        const StoredTexture* t = host->store().find(ImTextureID(view().textures.at(0).texture.handle()));
        return t ? int(t->rgba.at(0)) : -1;
    };
    const auto frames_until_red = [&](int red) {
        for (int i = 0; i < 4000 && canvas_red() != red; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            dialog_frame();
        }
        return canvas_red();
    };
    OperationDialog* dialog = open_dialog("image.adjust.test_held", ParamMap{{"level", 0.2f}});
    ASSERT_NE(dialog, nullptr);
    dialog_frame = [&] { dialog->preview(app); };
    dialog->preview(app);
    EXPECT_EQ(frames_until_red(51), 51);  // the first picture, the full run held
    ASSERT_TRUE(dialog->preview_in_progress());

    dialog->state().values["level"] = 0.8f;
    dialog->state().changed = true;
    dialog->preview(app);
    release = true;  // the held run does not look at its stop flag: it ends, and is dropped
    EXPECT_EQ(frames_until_red(204), 204);  // the newer value's first picture
    // The held run of 0.2 ends and is dropped: no frame shows it again.
    for (int i = 0; i < 4000 && dialog->preview_in_progress(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        dialog->preview(app);
        ASSERT_EQ(canvas_red(), 204);
    }
    ASSERT_FALSE(dialog->preview_in_progress());
    EXPECT_EQ(canvas_red(), 204);
    EXPECT_EQ(layer_tiles().read_pixel(5, 5).r, 0.8f);
    app.dialogs.answer(app, *dialog, DialogAnswer::Cancel);
    update_view_textures(view(), host);
    EXPECT_EQ(canvas_texels(), drawn_with(original));
}

}  // namespace
}  // namespace orvane
