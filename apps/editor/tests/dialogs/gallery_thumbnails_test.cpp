// The Filter Gallery's thumbnails: the small picture's size, each filter run with its
// defaults on it (a failing one transparent), the order the open categories fill in,
// and the batch kept for the window's life (made on the pool, the same on every run).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <utility>

#include "base/ending_threads.h"
#include "base/parallel.h"
#include "canvas/core_session.h"
#include "canvas/doc_view.h"
#include "commands/core_startup.h"
#include "dialogs/filter_gallery_dialog.h"
#include "dialogs/gallery_thumbnails.h"
#include "io/flat/raster_open.h"
#include "ops/apply_op.h"
#include "ops/op_table.h"
#include "support/recording_texture_host.h"

namespace orvane {
namespace {

TEST(GallerySample, FitsEightyFourBySixtyFour) {
    struct Case {
        uint32_t w, h, longest;
    };
    const Case cases[] = {
        {100, 50, 84},  // wide: the width limits
        {84, 64, 84},   {840, 640, 84},
        {100, 90, 72},  // ⌈100 × 64 / 90⌉ = 72
        {64, 84, 64},   // tall: never below 64
        {0, 0, 64},     // no area counts as 1 × 1: square, so 64
    };
    for (const Case& c : cases) EXPECT_EQ(gallery_sample_longest_side(c.w, c.h), c.longest) << c.w << "x" << c.h;
}

// A 12 × 8 picture of a gradient, opaque.
ThumbnailImage gradient_sample() {
    ThumbnailImage image;
    image.width = 12;
    image.height = 8;
    for (uint32_t y = 0; y < 8; ++y)
        for (uint32_t x = 0; x < 12; ++x)
            image.rgba.insert(image.rgba.end(), {uint8_t(x * 20), uint8_t(y * 30), uint8_t(200 - x * 10), 255});
    return image;
}

class GalleryThumbnailTest : public ::testing::Test {
protected:
    void SetUp() override {
        start_core(CoreServices{});
        auto made = new_document_view("g", 40, 30, {0.2f, 0.5f, 0.8f, 1.f}, 72.f);
        ASSERT_TRUE(std::holds_alternative<DocView>(made));
        view = std::make_unique<DocView>(std::get<DocView>(std::move(made)));
        session = &dynamic_cast<CoreDocumentSession&>(*view->session).session();
    }
    std::unique_ptr<DocView> view;
    EditSession* session = nullptr;
};

TEST_F(GalleryThumbnailTest, AFilterRunsWithItsDefaultsAndAFailingOneIsTransparent) {
    const ThumbnailImage sample = gradient_sample();
    const Rgb black{0.f, 0.f, 0.f}, white{1.f, 1.f, 1.f};
    const ThumbnailImage made = gallery_filter_thumbnail(sample, "filter.artistic.cutout", black, white);
    ASSERT_EQ(made.width, 12u);
    ASSERT_EQ(made.height, 8u);
    // The same as the operation itself, byte for byte.
    OpContext context{Rect{0, 0, 12, 8}, black, white};
    const ApplyOpResult direct =
        apply_op("filter.artistic.cutout", tiles_from_rgba8(12, 8, sample.rgba), nullptr, ParamMap{}, context);
    ASSERT_TRUE(direct) << direct.error().fmt();
    const Rgba p = direct->read_pixel(5, 3);
    const auto byte = [](float v) { return uint8_t(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
    const uint8_t* q = made.rgba.data() + (3 * 12 + 5) * 4;
    EXPECT_EQ((std::array<uint8_t, 4>{q[0], q[1], q[2], q[3]}),
              (std::array<uint8_t, 4>{byte(p.r), byte(p.g), byte(p.b), byte(p.a)}));
    EXPECT_NE(made.rgba, sample.rgba);  // the filter did something

    const ThumbnailImage failed = gallery_filter_thumbnail(sample, "filter.no_such_filter", black, white);
    EXPECT_EQ(failed.width, 12u);
    EXPECT_EQ(failed.height, 8u);
    EXPECT_EQ(failed.rgba, std::vector<uint8_t>(12 * 8 * 4, 0));
}

TEST_F(GalleryThumbnailTest, OpenCategoriesFillInListOrder) {
    const std::vector<std::string> artistic = gallery_filters_in_category("filter.artistic.");
    const std::vector<std::string> sketch = gallery_filters_in_category("filter.sketch.");
    ASSERT_FALSE(artistic.empty());
    ASSERT_FALSE(sketch.empty());
    std::map<std::string, ThumbnailImage> made;
    EXPECT_EQ(next_gallery_thumbnail({}, made), std::nullopt);
    // Sketch opened first still comes after Artistic: the list's order decides.
    EXPECT_EQ(next_gallery_thumbnail({"Sketch", "Artistic"}, made), artistic.front());
    for (const std::string& id : artistic) made[id] = {};
    EXPECT_EQ(next_gallery_thumbnail({"Sketch", "Artistic"}, made), sketch.front());
    made[sketch.front()] = {};
    EXPECT_EQ(next_gallery_thumbnail({"Sketch"}, made), sketch[1]);
    for (const std::string& id : sketch) made[id] = {};
    EXPECT_EQ(next_gallery_thumbnail({"Sketch", "Artistic"}, made), std::nullopt);
}

TEST_F(GalleryThumbnailTest, OneThumbnailAStepOnlyForOpenCategories) {
    auto host = std::make_shared<test::RecordingTextureHost>();
    GalleryThumbnails thumbs;
    std::vector<std::string> expanded = {"Stylize"};  // one filter: Glowing Edges
    EXPECT_TRUE(thumbs.step(*session, expanded, host, true));
    EXPECT_EQ(thumbs.count(), 1u);
    ASSERT_NE(thumbs.picture("filter.stylize.glowing_edges"), nullptr);
    EXPECT_NE(thumbs.texture("filter.stylize.glowing_edges"), nullptr);
    // 40 × 30 fits 84 × 64 by its width: the picture is the document's size.
    EXPECT_EQ(thumbs.picture("filter.stylize.glowing_edges")->width, 40u);
    EXPECT_EQ(thumbs.picture("filter.stylize.glowing_edges")->height, 30u);
    EXPECT_FALSE(thumbs.step(*session, expanded, host, true));  // nothing more to make
    EXPECT_EQ(thumbs.count(), 1u);

    expanded = {"Distort"};
    const size_t distort = gallery_filters_in_category("filter.distort.").size();
    for (size_t i = 0; i < distort; ++i) EXPECT_TRUE(thumbs.step(*session, expanded, host, true));
    EXPECT_EQ(thumbs.count(), 1 + distort);
    EXPECT_EQ(host->made.size(), 1 + distort);
    EXPECT_FALSE(thumbs.step(*session, expanded, host, true));
}

TEST_F(GalleryThumbnailTest, AThumbnailMadeOnThePoolWhileTheWindowGoesOn) {
    GalleryThumbnails thumbs;
    const std::vector<std::string> expanded = {"Stylize"};
    EXPECT_TRUE(thumbs.step(*session, expanded, nullptr, false));  // started
    // Later frames take it once it is done; none is started twice.
    for (int frame = 0; frame < 20000 && thumbs.count() == 0; ++frame) {
        (void)thumbs.step(*session, expanded, nullptr, false);
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    EXPECT_EQ(thumbs.count(), 1u);
    GalleryThumbnails single_thread;
    {
        ScopedPoolSize one(1);
        (void)single_thread.step(*session, expanded, nullptr, true);
    }
    ASSERT_NE(single_thread.picture("filter.stylize.glowing_edges"), nullptr);
    EXPECT_EQ(*single_thread.picture("filter.stylize.glowing_edges"), *thumbs.picture("filter.stylize.glowing_edges"));
}

// Where the pool has no worker (one processor) a thumbnail still comes while the window goes
// on: its own thread makes it.
TEST_F(GalleryThumbnailTest, AThumbnailComesWhereThePoolHasNoWorker) {
    const ScopedPoolSize one(1);
    GalleryThumbnails thumbs;
    const std::vector<std::string> expanded = {"Stylize"};
    EXPECT_TRUE(thumbs.step(*session, expanded, nullptr, false));
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (thumbs.count() == 0 && std::chrono::steady_clock::now() < give_up) {
        (void)thumbs.step(*session, expanded, nullptr, false);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(thumbs.count(), 1u);
}

// The filter of a thumbnail made beside the frames waits while `held`; the filter of
// before comes back once no run is inside it.
class HeldThumbnailFilter {
public:
    explicit HeldThumbnailFilter(std::string id) : id_(std::move(id)) {
        old_ = find_op(id_)->kernel;
        old_pointwise_ = find_op(id_)->pointwise;
        (void)set_op_kernel(id_, TileMapKernel([this](const TileMap& tiles, const MaskTiles*, const ParamMap&,
                                                       const OpContext&) -> ApplyOpResult {
                                ++inside_;
                                while (held.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
                                --inside_;
                                return tiles;
                            }));
    }
    ~HeldThumbnailFilter() {
        held = false;
        while (inside_.load() != 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        (void)set_op_kernel(id_, old_, old_pointwise_);
    }
    HeldThumbnailFilter(const HeldThumbnailFilter&) = delete;
    HeldThumbnailFilter& operator=(const HeldThumbnailFilter&) = delete;
    std::atomic<bool> held{true};

private:
    std::string id_;
    OpKernel old_;
    bool old_pointwise_ = false;
    std::atomic<int> inside_{0};
};

// Closing the window while the first thumbnail flattens a large document does not wait
// for it: the keeper of threads takes it and it ends there. The thumbnail's filter is held
// until the window has closed: a thumbnail done before that has nothing left to hand over.
TEST_F(GalleryThumbnailTest, ClosedWhileTheFirstIsMadeItEndsWithTheKeeper) {
    auto made = new_document_view("big", 4000, 3000, {0.2f, 0.5f, 0.8f, 1.f}, 72.f);
    ASSERT_TRUE(std::holds_alternative<DocView>(made));
    DocView big = std::get<DocView>(std::move(made));
    EditSession& big_session = dynamic_cast<CoreDocumentSession&>(*big.session).session();
    EndingThreads& keeper = process_ending_threads();
    keeper.join_ended();
    HeldThumbnailFilter filter(gallery_filters_in_category("filter.stylize.").front());
    const size_t before = keeper.running();
    {
        GalleryThumbnails thumbs;
        EXPECT_TRUE(thumbs.step(big_session, {"Stylize"}, nullptr, false));
    }
    EXPECT_EQ(keeper.running(), before + 1) << "the closing waited for the thumbnail";
    filter.held = false;
    for (int i = 0; i < 6000 && keeper.running() > before; ++i) {
        keeper.join_ended();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(keeper.running(), before);
}

}  // namespace
}  // namespace orvane
