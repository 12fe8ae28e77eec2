// The Info panel's readings: CMYK percentages, the document sizes, the layer count, the
// samplers' lines, and the colour under the pointer in a windowless run's snapshot.
#include "panels/info_panel.h"

#include <gtest/gtest.h>

#include <string_view>

#include <array>

#include "canvas/core_session.h"
#include "support/app_fixture.h"
#include "support/frame_pixels.h"
#include "support/snapshot_shot.h"
#include "support/test_support.h"
#include "peer_required.h"

namespace orvane {
namespace {

// Black is what the largest channel lacks of 1, and each ink is its channel's shortfall against
// that largest one. For 200, 100, 50 black is 1 - 200/255, about 22 percent, magenta is 100/200 =
// 50 and yellow 150/200 = 75. Pure black has a largest channel of 0 to divide by, so its inks must
// read 0. The last row leaves the 0 to 1 range and counts as 0, 1, 0.
TEST(InfoPanel, CmykPercentagesOfThePrimaries) {
    const struct {
        std::array<float, 3> rgb;
        std::array<int, 4> cmyk;
    } cases[] = {{{0, 0, 0}, {0, 0, 0, 100}},      {{1, 1, 1}, {0, 0, 0, 0}},     {{1, 0, 0}, {0, 100, 100, 0}},
                 {{0.5f, 0.5f, 0.5f}, {0, 0, 0, 50}}, {{200.f / 255, 100.f / 255, 50.f / 255}, {0, 50, 75, 22}},
                 {{-1, 2, 0}, {100, 0, 100, 0}}};
    for (const auto& c : cases) EXPECT_EQ(info_cmyk_percent(c.rgb), c.cmyk) << c.rgb[0] << " " << c.rgb[1];
}

TEST(InfoPanel, DocumentSizesInKilobytesThenMegabytes) {
    // The first figure is three bytes a pixel whatever the layers, the second four bytes a pixel
    // for each layer: 3,000,000 / 1,048,576 gives 2.86 and 4,000,000 / 1,048,576 gives 3.81.
    EXPECT_EQ(document_sizes_text(1000, 1000, 1), "Doc: 2.86M/3.81M");
    EXPECT_EQ(document_sizes_text(100, 100, 1), "Doc: 29.3K/39.1K");
    EXPECT_EQ(document_sizes_text(100, 100, 0), "Doc: 29.3K/39.1K");  // an empty tree counts one
    // Three layers take 100 x 100 x 4 x 3 = 120,000 bytes, which is 117.2K after division by 1024.
    EXPECT_EQ(document_sizes_text(100, 100, 3), "Doc: 29.3K/117.2K");
}

TEST(InfoPanel, AGroupOfTwoCountsThree) {
    Document doc = make_new_document("g", 8, 8, {1, 1, 1, 1}, 72.f);
    Layer group = doc.new_raster_layer("Group");
    // An empty child list turns the raster layer into a group, so that children() has a list to
    // push into.
    group.content = LayerChildren{};
    group.children()->push_back(doc.new_raster_layer("a"));
    group.children()->push_back(doc.new_raster_layer("b"));
    std::vector<Layer> tree;
    tree.push_back(std::move(group));
    EXPECT_EQ(count_document_layers(tree), 3u);
    // The count itself stays 0 for an empty tree; raising it to one is left to
    // document_sizes_text.
    EXPECT_EQ(count_document_layers({}), 0u);
}

TEST(InfoPanel, SamplersOffTheDocumentKeepTheirNumbers) {
    App app = test::windowed_app();
    EXPECT_FALSE(sample_document_color_at(app, 1, 1));
    Document doc = make_new_document("s", 10, 10, {1.f, 0.5f, 0.f, 1.f}, 72.f);
    app.add_document(open_document_view(std::make_unique<CoreDocumentSession>(std::move(doc)), std::nullopt));
    // The second point lies left of the document and yields no line, yet the third is still #3:
    // the number is the sampler's place in the list, not a count of lines written.
    const std::vector<ViewPoint> samplers = {{1.5f, 2.f}, {-0.5f, 3.f}, {9.9f, 9.9f}, {0.f, 0.f}};
    EXPECT_EQ(color_sampler_lines(samplers, app),
              (std::vector<std::string>{"#1: 255 128 0", "#3: 255 128 0", "#4: 255 128 0"}));
    // x = 10 is already outside, since the columns run from 0 to 9.
    EXPECT_FALSE(sample_document_color_at(app, 10.f, 0.f));
    // The NaN is not what fails here: it reads as column 0, and y = 20 is past the height of 10.
    EXPECT_FALSE(sample_document_color_at(app, std::nanf(""), 20.f));
    EXPECT_TRUE(sample_document_color_at(app, std::nanf(""), 0.f));  // NaN reads as 0
}

TEST(InfoPanel, TheSnapshotReadsTheColourUnderThePointer) {
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    const auto dir = test::scratch_folder("info-panel");
    const auto png = dir / "in.png";
    ASSERT_EQ(test::run_tool({"convert", "-size", "400x300", "xc:rgb(200,100,50)", png.string()}, {}).exit_code, 0);
    auto run = [&](const char* hover) {
        return test::snapshot_run({png.string(), "--lang", "en", "--size", "1600x1000", "--then-action", "window.info",
                                   "--hover", hover});
    };
    const test::SnapshotShot over = run("600,400");
    const JsonValue* rgb = over.state.find("pointer_rgb");
    // A missing key or a null value has to stop the test here, before as_array is called on it.
    ASSERT_TRUE(rgb && rgb->kind() == JsonValue::Kind::Array) << over.run.out;
    std::vector<int64_t> channels;
    for (const JsonValue& v : rgb->as_array()) channels.push_back(int64_t(v.as_number().as_f64()));
    EXPECT_EQ(channels, (std::vector<int64_t>{200, 100, 50}));
    // Left of the document: a pointer with a negative X, but no colour.
    const test::SnapshotShot left = run("300,400");
    EXPECT_LT(test::pointer_at(left.state)[0], 0);
    ASSERT_NE(left.state.find("pointer_rgb"), nullptr);
    EXPECT_EQ(left.state.find("pointer_rgb")->kind(), JsonValue::Kind::Null);
    std::filesystem::remove_all(dir);
}

using test::noted_rect;

// The Move tool's hint is longer than the flyout is wide: it wraps inside the panel, in
// both languages, instead of being cut at its right edge.
TEST(InfoPanel, TheToolHintWrapsInsideThePanel) {
    const auto dir = test::scratch_folder("info-hint");
    const auto png = dir / "in.png";
    ASSERT_TRUE(test::write_solid_png(png, 64, 48, 0x3366CC));
    for (const char* lang : {"en", "vi"}) {
        const test::SnapshotShot shot =
            test::snapshot_run({png.string(), "--lang", lang, "--size", "1280x800", "--then-action", "window.info"});
        ASSERT_EQ(shot.run.exit_code, 0) << shot.run.err;
        const std::array<int, 4> hint = noted_rect(shot.state, "info.hint"), body = noted_rect(shot.state, "info.body");
        // A negative edge must stop the test before the casts below, where it would wrap to a huge
        // unsigned column.
        ASSERT_GE(hint[0], 0) << lang << shot.run.out;
        ASSERT_GE(body[0], 0) << lang;
        EXPECT_LE(hint[2], body[2]) << lang;
        const test::FramePixels frame = test::read_frame_pixels(shot.picture);
        ASSERT_GT(frame.width, 0u);
        // The right limit is the panel's, not the hint's, so the last count covers the panel's
        // final three columns.
        const auto y0 = uint32_t(hint[1]), y1 = uint32_t(hint[3]), right = uint32_t(body[2]);
        // Text below the first line, and none touching the panel's right edge.
        EXPECT_GT(frame.count_brighter(60, uint32_t(hint[0]), y0 + 14, right, y1), 20u) << lang;
        EXPECT_EQ(frame.count_brighter(60, right - 3, y0, right, y1), 0u) << lang;
    }
}

}  // namespace
}  // namespace orvane
