// The dialogs' preview pane: its fit and the rectangle it shows, the checkerboard its
// picture sits on, the zoom steps and their labels, and when it renders (only when its
// keys change; holding it shows the document without the preview and probes its middle).
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "commands/core_startup.h"
#include "commands/dialog_preview.h"
#include "composite/compositor.h"
#include "dialogs/preview_pane.h"
#include "model/edit_session.h"
#include "platform/window_cursors.h"
#include "support/gui_context.h"
#include "support/recording_texture_host.h"

namespace orvane {
namespace {

// A 40 × 30 document of one opaque layer: red left of x = 20, green from there.
EditSession two_colour_session() {
    Document doc;
    doc.width = 40;
    doc.height = 30;
    Layer layer = doc.new_raster_layer("Layer 1");
    for (int32_t y = 0; y < 30; ++y)
        for (int32_t x = 0; x < 40; ++x)
            layer.tiles()->write_pixel(x, y, x < 20 ? Rgba{1.f, 0.f, 0.f, 1.f} : Rgba{0.f, 1.f, 0.f, 1.f});
    const LayerId id = layer.id;
    doc.layers.push_back(std::move(layer));
    EditSession session(std::move(doc));
    session.active_layer = id;
    return session;
}

TEST(PreviewPane, FitsTheDocumentWithoutEnlargingIt) {
    const PreviewPane small = new_preview_pane(40, 30, 520.f, 500.f);
    EXPECT_FLOAT_EQ(small.zoom, 1.f);
    EXPECT_FLOAT_EQ(small.centre[0], 20.f);
    EXPECT_FLOAT_EQ(small.centre[1], 15.f);
    const PreviewPane wide = new_preview_pane(2080, 500, 520.f, 500.f);
    EXPECT_FLOAT_EQ(wide.zoom, 0.25f);
    const PreviewPane none = new_preview_pane(0, 0, 520.f, 500.f);
    EXPECT_FLOAT_EQ(none.zoom, 1.f);
}

TEST(PreviewPane, TheRectangleStaysInsideTheDocument) {
    PreviewPane pane = new_preview_pane(1000, 800, 200.f, 100.f);
    pane.zoom = 1.f;
    EXPECT_EQ(preview_pane_rect(pane, 1000, 800), (std::array<int32_t, 4>{400, 350, 200, 100}));
    // Dragged far past the right and top edges: against them, the centre kept clamped.
    pane.centre = {5000.f, -300.f};
    EXPECT_EQ(preview_pane_rect(pane, 1000, 800), (std::array<int32_t, 4>{800, 0, 200, 100}));
    EXPECT_FLOAT_EQ(pane.centre[0], 900.f);
    EXPECT_FLOAT_EQ(pane.centre[1], 50.f);
    // A document smaller than the pane is shown whole.
    PreviewPane whole = new_preview_pane(40, 30, 520.f, 500.f);
    EXPECT_EQ(preview_pane_rect(whole, 40, 30), (std::array<int32_t, 4>{0, 0, 40, 30}));
    // At zoom 2 the pane shows half as many document pixels.
    pane.zoom = 2.f;
    pane.centre = {500.f, 400.f};
    EXPECT_EQ(preview_pane_rect(pane, 1000, 800), (std::array<int32_t, 4>{450, 375, 100, 50}));
}

TEST(PreviewPane, ZoomStepsAndTheirLabels) {
    struct Step {
        float from, in, out;
    };
    const Step steps[] = {{0.37f, 0.5f, 1.f / 3.f}, {1.f, 2.f, 0.5f}, {8.f, 8.f, 4.f}, {0.125f, 0.25f, 0.125f},
                          {1.f / 3.f, 0.5f, 0.25f}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.from);
        EXPECT_FLOAT_EQ(preview_pane_zoom_step(s.from, true), s.in);
        EXPECT_FLOAT_EQ(preview_pane_zoom_step(s.from, false), s.out);
    }
    const std::pair<float, const char*> labels[] = {{0.125f, "12.5%"}, {1.f / 3.f, "33.3%"}, {0.5f, "50%"},
                                                    {1.f, "100%"},     {8.f, "800%"},        {0.37f, "37%"}};
    for (const auto& [zoom, label] : labels) EXPECT_EQ(preview_pane_zoom_label(zoom), label) << zoom;
}

TEST(PreviewPane, PixelsSitOnACheckerboardOfEightPixelCells) {
    DenseBuffer flat;
    flat.rect = Rect{100, 50, 17, 9};
    flat.pixels.assign(size_t(17) * 9, Rgba{0.f, 0.f, 0.f, 0.f});
    flat.pixels[1] = Rgba{1.f, 0.f, 0.f, 1.f};                  // opaque red at (1, 0)
    flat.pixels[size_t(8) * 17 + 9] = Rgba{0.f, 0.f, 1.f, 0.5f};  // half blue at (9, 8)
    const std::vector<uint8_t> rgba = pane_pixels_over_checker(flat);
    ASSERT_EQ(rgba.size(), size_t(17) * 9 * 4);
    const auto at = [&](int x, int y) {
        const uint8_t* p = rgba.data() + (size_t(y) * 17 + size_t(x)) * 4;
        return std::array<int, 4>{p[0], p[1], p[2], p[3]};
    };
    EXPECT_EQ(at(0, 0), (std::array<int, 4>{255, 255, 255, 255}));  // a white cell
    EXPECT_EQ(at(8, 0), (std::array<int, 4>{204, 204, 204, 255}));  // the next cell, 0.8 grey
    EXPECT_EQ(at(16, 0), (std::array<int, 4>{255, 255, 255, 255}));
    EXPECT_EQ(at(0, 8), (std::array<int, 4>{204, 204, 204, 255}));
    EXPECT_EQ(at(1, 0), (std::array<int, 4>{255, 0, 0, 255}));
    // Half blue over white (cell 1 + 1 = even): 0.5 × 255 + 0.5 truncated, blue full.
    EXPECT_EQ(at(9, 8), (std::array<int, 4>{128, 128, 255, 255}));
}

class PreviewPaneRender : public ::testing::Test {
protected:
    void SetUp() override { start_core(CoreServices{}); }
    std::shared_ptr<test::RecordingTextureHost> host = std::make_shared<test::RecordingTextureHost>();
};

TEST_F(PreviewPaneRender, RendersOnlyWhenItsKeysChange) {
    EditSession session = two_colour_session();
    PreviewPane pane = new_preview_pane(40, 30, 520.f, 500.f);
    render_preview_pane(pane, session, 0, host);
    ASSERT_EQ(host->made.size(), 1u);
    const auto& first = host->made.begin()->second;
    EXPECT_EQ(first.width, 40u);
    EXPECT_EQ(first.height, 30u);
    EXPECT_EQ(first.rgba[0], 255);                    // red at the left
    EXPECT_EQ(first.rgba[(size_t(39)) * 4 + 1], 255);  // green at the right
    // Centred in the pane at zoom 1, filtered (not magnified).
    EXPECT_EQ(pane.image_rect, (std::array<float, 4>{240.f, 235.f, 280.f, 265.f}));
    EXPECT_FALSE(host->sampling.nearest_magnify);

    render_preview_pane(pane, session, 0, host);
    EXPECT_EQ(host->made.size(), 1u);  // nothing changed: no new picture
    render_preview_pane(pane, session, 1, host);
    EXPECT_EQ(host->made.size(), 2u);  // a preview update
    pane.zoom = 2.f;
    render_preview_pane(pane, session, 1, host);
    EXPECT_EQ(host->made.size(), 3u);
    EXPECT_TRUE(host->sampling.nearest_magnify);  // crisp pixels above 1:1
    EXPECT_EQ(host->released.size(), 2u);         // each older picture freed
}

TEST_F(PreviewPaneRender, HoldingShowsTheOriginalAndLeavesThePreviewInPlace) {
    EditSession session = two_colour_session();
    const Status begun = begin_dialog_preview(session, "image.adjust.threshold");
    ASSERT_TRUE(begun.ok()) << begun.error().fmt();
    ASSERT_TRUE(update_dialog_preview(session, ParamMap{}).ok());
    PreviewPane pane = new_preview_pane(40, 30, 520.f, 500.f);
    render_preview_pane(pane, session, 1, host);
    const std::vector<uint8_t> previewed = host->made.rbegin()->second.rgba;
    EXPECT_EQ(previewed[0], 0);  // red falls below the threshold: black
    EXPECT_EQ(previewed[1], 0);
    EXPECT_FALSE(pane.probe_valid);

    pane.show_original = true;
    render_preview_pane(pane, session, 1, host);
    EXPECT_EQ(pane.original_renders, 1u);
    ASSERT_TRUE(pane.probe_valid);
    // The middle pixel (20, 15) of the original is green.
    EXPECT_EQ(pane.probe_rgb, (std::array<uint8_t, 3>{0, 255, 0}));
    EXPECT_EQ(host->made.rbegin()->second.rgba[0], 255);  // the original's red

    // The document still shows the preview once the pointer lets go.
    pane.show_original = false;
    render_preview_pane(pane, session, 1, host);
    EXPECT_EQ(host->made.rbegin()->second.rgba, previewed);
    end_dialog_preview(session);
}

TEST_F(PreviewPaneRender, HoldingWithoutAPreviewProbesNothing) {
    EditSession session = two_colour_session();
    PreviewPane pane = new_preview_pane(40, 30, 520.f, 500.f);
    pane.show_original = true;
    render_preview_pane(pane, session, 0, host);
    EXPECT_EQ(pane.original_renders, 0u);
    EXPECT_FALSE(pane.probe_valid);
    EXPECT_EQ(host->made.size(), 1u);
}

}  // namespace
}  // namespace orvane

namespace orvane {
namespace {

TEST_F(PreviewPaneRender, ThePreviewGoesBackInPlaceWhenTheOriginalsWorkFails) {
    EditSession session = two_colour_session();
    ASSERT_TRUE(begin_dialog_preview(session, "image.adjust.threshold").ok());
    ASSERT_TRUE(update_dialog_preview(session, ParamMap{}).ok());
    const Rect all{0, 0, 40, 30};
    const float previewed = composite_visible_layers(session.document, all).pixels[0].r;
    EXPECT_EQ(previewed, 0.f);  // red below the threshold: black
    float seen = -1.f;
    EXPECT_THROW(with_original_shown(session,
                                     [&] {
                                         seen = composite_visible_layers(session.document, all).pixels[0].r;
                                         throw std::runtime_error("the composite failed");
                                     }),
                 std::runtime_error);
    EXPECT_EQ(seen, 1.f);  // the original's red while held
    EXPECT_EQ(composite_visible_layers(session.document, all).pixels[0].r, previewed);
    end_dialog_preview(session);
    // Without a preview nothing is swapped and the work does not run.
    bool ran = false;
    EXPECT_FALSE(with_original_shown(session, [&] { ran = true; }));
    EXPECT_FALSE(ran);
}

// Over the pane the pointer is the open hand, the closed hand while the pane is held and
// dragged, and neither once the pointer leaves it.
TEST(PreviewPane, ThePointerIsAnOpenHandOverItAndAClosedHandWhileDragging) {
    test::GuiContext gui(ImVec2(400, 400));
    PreviewPane pane = new_preview_pane(40, 30, 206.f, 206.f);
    struct Step {
        ImVec2 at;
        bool down;
        platform::WindowCursor hand;
    };
    // The pane lies at the host window's padding, (8, 8) … (214, 214).
    const Step steps[] = {{{300, 300}, false, platform::WindowCursor::None},
                          {{100, 100}, false, platform::WindowCursor::OpenHand},
                          {{100, 100}, true, platform::WindowCursor::ClosedHand},
                          {{140, 120}, true, platform::WindowCursor::ClosedHand},
                          {{140, 120}, false, platform::WindowCursor::OpenHand},
                          {{300, 300}, false, platform::WindowCursor::None}};
    for (const Step& s : steps) {
        test::GuiContext::point(s.at, s.down);
        (void)platform::take_requested_window_cursor();  // as the window does before each frame
        {
            test::HostFrame host(ImVec2(400, 400));
            draw_preview_pane(pane);
        }
        EXPECT_EQ(platform::requested_window_cursor(), s.hand) << s.at.x << "," << s.at.y << (s.down ? " held" : "");
    }
    (void)platform::take_requested_window_cursor();
}

// The zoom row under a 206-px pane: a leading space of 206 / 2 − 11 − 14 − 28 − 14 = 36 px,
// then the zoom-out button (22 px), the 56-px label and the zoom-in button, 14 px apart.
TEST(PreviewPane, TheZoomRowStartsWithItsLeadingSpaceAlone) {
    test::GuiContext gui(ImVec2(400, 400));
    PreviewPane pane = new_preview_pane(40, 30, 206.f, 206.f);
    test::GuiContext::point(ImVec2(390, 390), false);
    float pane_left = 0.f, zoom_in_left = 0.f, zoom_in_right = 0.f;
    {
        test::HostFrame host(ImVec2(400, 400));
        pane_left = ImGui::GetCursorScreenPos().x;
        draw_preview_pane(pane);
        zoom_in_left = ImGui::GetItemRectMin().x;
        zoom_in_right = ImGui::GetItemRectMax().x;
    }
    (void)platform::take_requested_window_cursor();
    EXPECT_FLOAT_EQ(zoom_in_left - pane_left, 36.f + 22.f + 14.f + 56.f + 14.f);
    EXPECT_FLOAT_EQ(zoom_in_right - zoom_in_left, 22.f);
}

}  // namespace
}  // namespace orvane
