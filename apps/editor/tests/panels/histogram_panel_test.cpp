// The Histogram's counts beside PIL's Image.histogram(), its statistics, and its cache: a
// closed tab never leaves its bins to the view that takes its place, a stroke holds them,
// a big document is counted beside the frames.
#include "panels/histogram_panel.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <numeric>
#include <span>
#include <sstream>
#include <thread>
#include <variant>

#include "app/app.h"
#include "base/parallel.h"
#include "canvas/core_session.h"
#include "canvas/doc_view.h"
#include "io/flat/png_file.h"
#include "model/layer_style.h"
#include "pixels/blend/blend_mode.h"
#include "support/app_fixture.h"
#include "support/gui_context.h"
#include "support/test_support.h"
#include "peer_required.h"

namespace orvane {
namespace {

ThumbnailImage decoded(const std::filesystem::path& png) {
    const std::string bytes = test::read_text(png);
    auto d = decode_png(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    if (!d.ok() || d->layout != PixelLayout::Rgba8) return {};
    return {d->width, d->height, d->u8};
}

TEST(HistogramPanel, CountsMatchPilsHistogram) {
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    ORVANE_REQUIRE_PEER(test::tool_present("/usr/bin/python3", "python3-pil"));
    const auto dir = test::scratch_folder("histogram");
    const struct {
        const char* name;
        std::vector<std::string> make;
    } cases[] = {{"plasma", {"-size", "200x150", "plasma:fractal", "-seed", "7"}},
                 {"gradient", {"-size", "256x64", "gradient:red-blue"}},
                 {"noise", {"-size", "120x90", "xc:gray", "+noise", "Random"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto png = dir / (std::string(c.name) + ".png");
        std::vector<std::string> args = {"convert"};
        args.insert(args.end(), c.make.begin(), c.make.end());
        args.insert(args.end(), {"-alpha", "on", "PNG32:" + png.string()});
        ASSERT_EQ(test::run_tool(args, {}).exit_code, 0);
        const test::ToolRun peer = test::run_tool(
            {"/usr/bin/python3", "-c",
             "import sys\nfrom PIL import Image\nim=Image.open(sys.argv[1]).convert('RGB')\nr=im.histogram()\n"
             "l=im.convert('L').histogram()\nprint(' '.join(map(str,r+l)))",
             png.string()},
            {});
        ASSERT_EQ(peer.exit_code, 0) << peer.err;
        std::istringstream words(peer.out);
        HistogramBins expected;
        for (uint32_t v; words >> v;) expected.push_back(v);
        ASSERT_EQ(expected.size(), 1024u);
        const HistogramBins got = histogram_of_rgba8(decoded(png));
        // Red, green and blue exactly; PIL's L rounds its fixed-point sum, so a level may
        // move by one: compare the luminosity counts by their mean.
        EXPECT_TRUE(std::equal(got.begin(), got.begin() + 768, expected.begin()));
        const auto ours = histogram_statistics(std::span(got).subspan(768, 256));
        const auto pils = histogram_statistics(std::span(expected).subspan(768, 256));
        ASSERT_TRUE(ours && pils);
        EXPECT_NEAR(ours->mean, pils->mean, 0.6);
    }
    std::filesystem::remove_all(dir);
}

TEST(HistogramPanel, StatisticsOfWhiteAndOfNothing) {
    ThumbnailImage white{4, 4, std::vector<uint8_t>(64, 255)};
    const HistogramBins bins = histogram_of_rgba8(white);
    EXPECT_EQ(bins[255], 16u);
    EXPECT_EQ(bins[1023], 16u);
    const auto stats = histogram_statistics(std::span(bins).subspan(768, 256));
    ASSERT_TRUE(stats);
    EXPECT_EQ(histogram_statistics_text(*stats), "Mean: 255.0   Std Dev: 0.0   Median: 255");
    ThumbnailImage clear{4, 4, std::vector<uint8_t>(64, 0)};
    const HistogramBins none = histogram_of_rgba8(clear);
    EXPECT_EQ(std::count(none.begin(), none.end(), 0u), 1024);
    EXPECT_FALSE(histogram_statistics(std::span(none).subspan(768, 256)));
    // 0.299·1 + 0.587·1 + 0.114·2 = 1.114 → 1; a half rounds away from zero.
    ThumbnailImage one{1, 1, {1, 1, 2, 255}};
    EXPECT_EQ(histogram_of_rgba8(one)[768 + 1], 1u);
}

// The exact count held while alive: a count that ended within the frame that asked would
// leave that frame nothing running to look at.
class HeldCount {
public:
    explicit HeldCount(std::atomic<bool>& held) : held_(held) { held_ = true; }
    ~HeldCount() { held_ = false; }
    HeldCount(const HeldCount&) = delete;
    HeldCount& operator=(const HeldCount&) = delete;

private:
    std::atomic<bool>& held_;
};

class HistogramCache : public ::testing::Test {
protected:
    void add(const char* name, float grey) {
        auto made = new_document_view(name, 8, 8, {grey, grey, grey, 1.f}, 72.f);
        app_.add_document(std::get<DocView>(std::move(made)));
    }
    void frame() {
        test::HostFrame host(ImVec2(320, 194), "##histogram host");
        panel_.draw(app_);
    }
    uint32_t white_count() const { return panel_.bins() ? (*panel_.bins())[1023] : 0; }
    test::GuiContext gui_{ImVec2(400, 300)};
    App app_ = test::windowed_app();
    std::atomic<bool> count_held_{false};
    HistogramPanel panel_{[this](const Document& doc) {
        while (count_held_.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return compute_document_histogram(doc);
    }};
};

TEST_F(HistogramCache, AViewTakingAClosedTabsPlaceGetsItsOwnBins) {
    add("white", 1.f);
    add("black", 0.f);
    app_.docs.active_document = 0;
    app_.docs.documents[0].change_counter = 0;
    frame();
    EXPECT_EQ(white_count(), 64u);
    // The white tab closes: the black view now has index 0, an unchanged counter and
    // the same size, yet its own bins come.
    app_.docs.documents.erase(app_.docs.documents.begin());
    app_.docs.active_document = 0;
    app_.docs.documents[0].change_counter = 0;
    frame();
    ASSERT_TRUE(panel_.bins());
    EXPECT_EQ(white_count(), 0u);
    EXPECT_EQ((*panel_.bins())[768], 64u);
}

TEST_F(HistogramCache, ABigDocumentIsCountedOffTheFrameAndTheNewestCountWins) {
    // Above a megapixel the counts are made on the pool: the frame that asks draws the
    // old counts, a later frame takes the new ones, and a change made while a count runs
    // is counted once that one is taken.
    add("big", 1.f);
    app_.docs.active_document = 0;
    const auto settle = [&] {
        for (int i = 0; i < 20000 && (panel_.refreshing() || !panel_.bins() || white_count() == 0); ++i) {
            frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    };
    auto made = new_document_view("big", 1600, 1000, {1.f, 1.f, 1.f, 1.f}, 72.f);
    app_.docs.documents[0] = std::get<DocView>(std::move(made));
    frame();
    settle();
    ASSERT_TRUE(panel_.bins());
    auto* core = dynamic_cast<CoreDocumentSession*>(app_.docs.documents[0].session.get());
    ASSERT_NE(core, nullptr);
    EXPECT_EQ(*panel_.bins(), compute_document_histogram(core->session().document));
    const uint32_t whole = white_count();
    EXPECT_GT(whole, 0u);

    // Half the picture turns black; the frame asking draws the sampled first counts of the
    // new picture while the exact ones are made.
    TileMap& tiles = *core->session().document.layers[0].tiles();
    for (int32_t y = 0; y < 1000; ++y)
        for (int32_t x = 0; x < 800; ++x) tiles.write_pixel(x, y, Rgba{0.f, 0.f, 0.f, 1.f});
    ++app_.docs.documents[0].change_counter;
    frame();
    if (panel_.refreshing()) {
        EXPECT_EQ(*panel_.bins(), *sampled_document_histogram(core->session().document));
        EXPECT_EQ(white_count(), whole / 2);
    }
    // A second change while that count runs: the second one is what stays.
    for (int32_t y = 0; y < 1000; ++y)
        for (int32_t x = 800; x < 1200; ++x) tiles.write_pixel(x, y, Rgba{0.f, 0.f, 0.f, 1.f});
    ++app_.docs.documents[0].change_counter;
    for (int i = 0; i < 20000; ++i) {
        frame();
        if (!panel_.refreshing()) frame();
        if (!panel_.refreshing()) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(panel_.bins());
    EXPECT_FALSE(panel_.refreshing());
    EXPECT_EQ(*panel_.bins(), compute_document_histogram(core->session().document));
    EXPECT_LT(white_count(), whole / 2);
}

// Where the pool has no worker (one processor) the exact counts still come beside the
// frames: their own thread makes them.
TEST_F(HistogramCache, TheExactCountsComeWhereThePoolHasNoWorker) {
    const ScopedPoolSize one(1);
    add("big", 1.f);
    app_.docs.active_document = 0;
    auto made = new_document_view("big", 1600, 1000, {0.2f, 0.6f, 0.9f, 1.f}, 72.f);
    app_.docs.documents[0] = std::get<DocView>(std::move(made));
    frame();
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (panel_.refreshing() && std::chrono::steady_clock::now() < give_up) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        frame();
    }
    ASSERT_FALSE(panel_.refreshing()) << "the exact counts never came";
    auto* core = dynamic_cast<CoreDocumentSession*>(app_.docs.documents[0].session.get());
    ASSERT_NE(core, nullptr);
    ASSERT_TRUE(panel_.bins());
    EXPECT_EQ(*panel_.bins(), compute_document_histogram(core->session().document));
}

// A large document's first counts come in the frame that asks: its layers sampled at the
// centre of each pixel of the 512-px rendering and composited there; the exact counts of
// the rendering replace them. Where a layer does not blend pixel by pixel (a style) the
// frame draws the old counts until the exact ones come.
TEST_F(HistogramCache, ABigDocumentShowsSampledCountsFirstThenTheExactOnes) {
    add("big", 1.f);
    app_.docs.active_document = 0;
    frame();
    auto made = new_document_view("big", 1600, 1000, {0.3f, 0.5f, 0.7f, 1.f}, 72.f);
    app_.docs.documents[0] = std::get<DocView>(std::move(made));
    auto* core = dynamic_cast<CoreDocumentSession*>(app_.docs.documents[0].session.get());
    ASSERT_NE(core, nullptr);
    Document& doc = core->session().document;
    for (int32_t y = 0; y < 1000; ++y)
        for (int32_t x = 0; x < 1600; ++x)
            doc.layers[0].tiles()->write_pixel(
                x, y, Rgba{float((x * 3 + y) % 256) / 255.f, float((y * 7) % 256) / 255.f, float(x % 97) / 96.f, 1.f});
    Layer top = doc.new_raster_layer("Top");
    for (int32_t y = 100; y < 900; ++y)
        for (int32_t x = 200; x < 1400; ++x) top.tiles()->write_pixel(x, y, Rgba{0.9f, 0.2f, 0.4f, 0.6f});
    top.props.blend_mode = BlendMode::Multiply;
    ASSERT_TRUE(doc.insert_layer(LayerPlace{std::nullopt, 1}, std::move(top)).ok());
    const HistogramBins exact = compute_document_histogram(doc);
    for (const bool styled : {false, true}) {
        SCOPED_TRACE(styled ? "styled" : "plain");
        if (styled) doc.layers[1].style = LayerStyle{};
        const std::optional<HistogramBins> before = panel_.bins();
        ++app_.docs.documents[0].change_counter;
        {
            // The exact count is held: a count that ended within the asking frame would
            // replace the first counts before they are looked at.
            const HeldCount held(count_held_);
            frame();
            ASSERT_TRUE(panel_.refreshing());
        }
        ASSERT_TRUE(panel_.bins());
        if (styled) {
            EXPECT_FALSE(sampled_document_histogram(doc));
            EXPECT_EQ(panel_.bins(), before);
        } else {
            const std::optional<HistogramBins> sampled = sampled_document_histogram(doc);
            ASSERT_TRUE(sampled);
            EXPECT_EQ(*panel_.bins(), *sampled);
            EXPECT_NE(*sampled, exact);
            // The same 512 × 320 pixels counted, their luminosity near the rendering's.
            const auto stats = histogram_statistics(std::span(*sampled).subspan(768, 256));
            const auto exact_stats = histogram_statistics(std::span(exact).subspan(768, 256));
            ASSERT_TRUE(stats && exact_stats);
            EXPECT_EQ(std::accumulate(sampled->begin(), sampled->begin() + 256, 0u), 512u * 320u);
            EXPECT_NEAR(stats->mean, exact_stats->mean, 2.0);
        }
        for (int i = 0; i < 20000 && panel_.refreshing(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            frame();
        }
        ASSERT_FALSE(panel_.refreshing());
        EXPECT_EQ(*panel_.bins(), compute_document_histogram(doc));
    }
}

}  // namespace
}  // namespace orvane
