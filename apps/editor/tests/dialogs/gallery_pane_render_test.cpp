// The Filter Gallery's pane picture: flattened band by band into the same pixels as one
// whole composite, averaged down to the size a window shows it at, put into a texture
// of its own and shown only once whole, and a superseded or abandoned picture stopped
// and joined (no thread left).
#include "dialogs/gallery_pane_render.h"

#include <gtest/gtest.h>

#include <dirent.h>

#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "base/ending_threads.h"
#include "commands/core_startup.h"
#include "composite/compositor.h"
#include "model/edit_session.h"
#include "model/layer_style.h"
#include "support/recording_texture_host.h"

namespace orvane {
namespace {

// A white background and a layer of diagonal stripes (transparent between them) with a
// drop shadow, whose pixels near a band's edge depend on rows across it.
EditSession striped_session(int32_t width, int32_t height) {
    Document doc;
    doc.width = uint32_t(width);
    doc.height = uint32_t(height);
    Layer background = doc.new_raster_layer("Background");
    Layer stripes = doc.new_raster_layer("Stripes");
    const Rect all{0, 0, width, height};
    std::vector<Rgba> white(size_t(width) * size_t(height), Rgba{1.f, 1.f, 1.f, 1.f});
    background.content = TileMap::from_pixel_rows(all, white);
    std::vector<Rgba> ink(size_t(width) * size_t(height), Rgba{0.f, 0.f, 0.f, 0.f});
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            if ((x + y) % 97 < 30)
                ink[size_t(y) * size_t(width) + size_t(x)] =
                    Rgba{float(x % 256) / 255.f, 0.3f, float(y % 256) / 255.f, 1.f};
    stripes.content = TileMap::from_pixel_rows(all, ink);
    LayerStyle style;
    style.drop_shadow = Shadow{};
    style.drop_shadow->size = 10.f;
    style.drop_shadow->distance = 12.f;
    stripes.style = style;
    const LayerId id = stripes.id;
    doc.layers.push_back(std::move(background));
    doc.layers.push_back(std::move(stripes));
    EditSession session(std::move(doc));
    session.active_layer = id;
    return session;
}

// This process's threads of that name.
size_t threads_named(const std::string& name) {
    size_t count = 0;
    if (DIR* dir = opendir("/proc/self/task")) {
        while (const dirent* entry = readdir(dir)) {
            if (entry->d_name[0] == '.') continue;
            std::ifstream comm(std::string("/proc/self/task/") + entry->d_name + "/comm");
            std::string line;
            if (std::getline(comm, line) && line == name) ++count;
        }
        closedir(dir);
    }
    return count;
}

class GalleryPaneRenderTest : public ::testing::Test {
protected:
    void SetUp() override { start_core(CoreServices{}); }
    std::shared_ptr<test::RecordingTextureHost> host = std::make_shared<test::RecordingTextureHost>();
};

TEST_F(GalleryPaneRenderTest, BandsFlattenToTheWholeCompositesPixels) {
    const EditSession session = striped_session(300, 1300);
    const std::atomic<bool> stop{false};
    // The whole document in three bands (the last one short), and a window whose top
    // is no band or checker-cell edge.
    for (const Rect rect : {Rect{0, 0, 300, 1300}, Rect{17, 3, 250, 1030}}) {
        PaneRender render;
        render.rect = rect;
        render.document = std::make_shared<const Document>(session.document.clone());
        ASSERT_TRUE(make_pane_render_in_bands(render, stop));
        EXPECT_FALSE(render.document) << "the copy is let go once flattened";
        EXPECT_EQ(render.pixels, pane_pixels_over_checker(composite_visible_layers(session.document, rect)))
            << rect.x << "," << rect.y;
    }
    PaneRender stopped;
    stopped.rect = Rect{0, 0, 300, 1300};
    stopped.document = std::make_shared<const Document>(session.document.clone());
    const std::atomic<bool> raised{true};
    EXPECT_FALSE(make_pane_render_in_bands(stopped, raised));
    EXPECT_TRUE(stopped.pixels.empty());
}

TEST(PaneBoxReduce, EachPixelIsTheRoundedMeanOfItsBox) {
    // 4 × 2 into 2 × 1: boxes of 2 × 2; 3 × 1 into 2 × 1: boxes [0, 1) and [1, 3).
    const std::vector<uint8_t> four = {0,  0, 0, 255, 10, 1, 0, 255, 100, 200, 3, 255, 101, 201, 4, 255,
                                       10, 2, 1, 255, 11, 2, 0, 255, 100, 200, 3, 255, 102, 202, 4, 255};
    EXPECT_EQ(pane_box_reduce(four, 4, 2, 2, 1),
              (std::vector<uint8_t>{8, 1, 0, 255, 101, 201, 4, 255}));  // 31 / 4 = 7.75 → 8, 5 / 4 → 1, 1 / 4 → 0
    const std::vector<uint8_t> three = {9, 9, 9, 255, 0, 0, 0, 255, 255, 255, 1, 255};
    EXPECT_EQ(pane_box_reduce(three, 3, 1, 2, 1), (std::vector<uint8_t>{9, 9, 9, 255, 128, 128, 1, 255}));
    EXPECT_EQ(pane_box_reduce(three, 3, 1, 3, 1), three) << "the same size keeps every byte";
}

// In a window the picture is averaged down to the size the pane shows it at; the pane
// keeps the picture it had until the next one is whole. A windowless run puts the whole
// picture in at once, in slices of at most kPaneUploadBytes.
TEST_F(GalleryPaneRenderTest, AWindowsPaneTakesThePictureAtItsShownSizeAndOnlyWhenWhole) {
    EditSession session = striped_session(1800, 2000);
    PreviewPane pane = new_preview_pane(1800, 2000, 520.f, 500.f);  // zoom 0.25: shown 450 × 500
    EndingThreads ending;
    GalleryPaneRender render;
    const std::vector<uint8_t> whole =
        pane_pixels_over_checker(composite_visible_layers(session.document, Rect{0, 0, 1800, 2000}));
    const std::vector<uint8_t> shown = pane_box_reduce(whole, 1800, 2000, 450, 500);

    platform::TextureHandle before = nullptr;
    for (uint64_t counter : {0, 1}) {
        size_t steps = 0;
        while (render.step(pane, session, counter, host, false, ending)) {
            EXPECT_EQ(pane.texture.handle(), before) << "until the new picture is whole, counter " << counter;
            ASSERT_LT(++steps, 100000u);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(pane.texture);
        EXPECT_NE(pane.texture.handle(), before);
        before = pane.texture.handle();
        const auto& made = host->made.at(reinterpret_cast<uintptr_t>(before));
        EXPECT_EQ(made.width, 450u);
        EXPECT_EQ(made.height, 500u);
        EXPECT_EQ(made.rgba, shown);
        // Placed as the whole picture would be: the pane's box filled.
        EXPECT_EQ(pane.image_rect, (std::array<float, 4>{35.f, 0.f, 485.f, 500.f}));
    }
    host->fills.clear();
    EXPECT_FALSE(render.step(pane, session, 2, host, true, ending));
    const size_t slice_rows = kPaneUploadBytes / (1800 * 4);
    ASSERT_EQ(host->fills.size(), 3u) << "2000 rows in slices of " << slice_rows;
    for (const auto& fill : host->fills) EXPECT_LE(fill.height, slice_rows);
    EXPECT_EQ(host->made.at(reinterpret_cast<uintptr_t>(pane.texture.handle())).rgba, whole);
}

TEST_F(GalleryPaneRenderTest, SupersededAndAbandonedPicturesAreStoppedAndJoined) {
    EditSession session = striped_session(3000, 3000);
    PreviewPane pane = new_preview_pane(3000, 3000, 520.f, 500.f);
    {
        EndingThreads ending;
        GalleryPaneRender render;
        ASSERT_TRUE(render.step(pane, session, 0, host, false, ending));
        // A newer picture is due while the first is being flattened: that one is stopped
        // and handed over, and the newer starts at once.
        ASSERT_TRUE(render.step(pane, session, 1, host, false, ending));
        EXPECT_EQ(ending.running(), 1u) << "the first picture's thread is held, not detached";
        render.abandon(ending);
        EXPECT_FALSE(render.busy());
        ending.join_all();
        EXPECT_EQ(threads_named("orvane-pane"), 0u) << "no picture's thread is left running";
        EXPECT_FALSE(pane.texture) << "an abandoned picture never shows";
    }
    EXPECT_EQ(threads_named("orvane-pane"), 0u);
}

}  // namespace
}  // namespace orvane
