#include "canvas/display_textures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <thread>
#include <chrono>

#include "canvas/core_session.h"
#include "composite/lone_layer_rows.h"
#include "model/document.h"
#include "base/numeric.h"
#include "pixels/vector_target.h"

#include <hwy/targets.h>
#include <tbb/global_control.h>
#include "support/recording_texture_host.h"

namespace orvane {
namespace {

DocView view_of(uint32_t w, uint32_t h, std::array<float, 4> background = {1, 1, 1, 1}) {
    auto made = new_document_view("doc", int32_t(w), int32_t(h), background, 72.f);
    return std::move(std::get<DocView>(made));
}

Document& document_of(DocView& v) { return static_cast<CoreDocumentSession&>(*v.session).session().document; }

// How many times each texel of texture `id` (w × h) was written by the given writes.
std::vector<int> write_counts(const std::vector<test::RecordingTextureHost::Update>& writes, uintptr_t id,
                              uint32_t w, uint32_t h) {
    std::vector<int> counts(size_t(w) * h, 0);
    for (const auto& u : writes) {
        if (u.id != id) continue;
        for (uint32_t y = u.y; y < std::min(u.y + u.height, h); ++y)
            for (uint32_t x = u.x; x < std::min(u.x + u.width, w); ++x) ++counts[size_t(y) * w + x];
    }
    return counts;
}

TEST(DisplayTextures, LevelFollowsTheZoom) {
    for (auto [zoom, level] : {std::pair{1.f, 0}, {3.f, 0}, {0.6f, 0}, {0.5f, 1}, {0.3f, 1}, {0.25f, 2}, {0.01f, 4},
                               {0.f, 4}, {-2.f, 4}})
        EXPECT_EQ(texture_level_for_zoom(zoom), level) << zoom;
}

TEST(DisplayTextures, ChunksCoverTheDocumentInCellsNamedByTheirCorner) {
    auto host = std::make_shared<test::RecordingTextureHost>();
    DocView v = view_of(3000, 2000);
    update_view_textures(v, host);
    ASSERT_EQ(v.textures.size(), 6u);
    const char* names[] = {"tile0_0", "tile1024_0", "tile2048_0", "tile0_1024", "tile1024_1024", "tile2048_1024"};
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(v.textures[i].name, names[i]);
    EXPECT_EQ(v.textures[5].width, 952u);
    EXPECT_EQ(v.textures[5].height, 976u);
    EXPECT_TRUE(host->sampling.nearest_magnify);
    EXPECT_FALSE(host->sampling.nearest_minify);
    EXPECT_FALSE(host->sampling.repeat);
    EXPECT_EQ(v.texture_level, 0);
}

TEST(DisplayTextures, ALevelChangeRebuildsAndTheSameLevelKeepsTheTextures) {
    auto host = std::make_shared<test::RecordingTextureHost>();
    DocView v = view_of(2000, 1000);
    v.zoom = 0.6f;
    update_view_textures(v, host);
    ASSERT_EQ(host->made.size(), 2u);
    v.zoom = 0.4f;
    update_view_textures(v, host);
    EXPECT_EQ(host->made.size(), 4u);
    EXPECT_EQ(host->released.size(), 2u);
    EXPECT_EQ(v.texture_level, 1);
    EXPECT_EQ(v.textures[0].width, 512u);
    v.zoom = 0.3f;
    update_view_textures(v, host);
    EXPECT_EQ(host->made.size(), 4u);
    EXPECT_TRUE(host->updates.empty());
}

// Two windows of one document at different zooms draw in turn: each keeps its own
// textures, brought up to date by what changed meanwhile, instead of both being made anew
// in every frame.
TEST(DisplayTextures, WindowsOfOneDocumentKeepTheirOwnTextures) {
    auto host = std::make_shared<test::RecordingTextureHost>();
    DocView v = view_of(2000, 1000);
    auto draw_as = [&](uint64_t window, float zoom) {
        v.view_id = window;  // the record moves into the window drawn, which brings its own view
        v.zoom = zoom;
        update_view_textures(v, host);
    };
    draw_as(1, 1.f);
    draw_as(2, 0.25f);
    ASSERT_EQ(host->made.size(), 4u);  // two cells at each level
    for (int frame = 0; frame < 3; ++frame) {
        draw_as(1, 1.f);
        draw_as(2, 0.25f);
    }
    EXPECT_EQ(host->made.size(), 4u);
    EXPECT_TRUE(host->released.empty());
    EXPECT_TRUE(host->updates.empty());
    EXPECT_EQ(v.texture_level, 2);

    // A change while window 2 draws reaches window 1's textures when it draws next.
    v.dirty_rect = Rect{8, 8, 4, 4};
    draw_as(2, 0.25f);
    ASSERT_EQ(host->updates.size(), 1u);
    EXPECT_EQ(host->updates[0].width, 1u);  // a level-2 texel
    draw_as(1, 1.f);
    ASSERT_EQ(host->updates.size(), 2u);
    EXPECT_EQ(host->updates[1].width, 4u);
    EXPECT_EQ(host->updates[1].x, 8u);
    EXPECT_EQ(v.texture_level, 0);
    draw_as(2, 0.25f);
    EXPECT_EQ(host->updates.size(), 2u);  // nothing left for window 2
    EXPECT_EQ(host->made.size(), 4u);
}

TEST(DisplayTextures, DirtyRectanglesSnapToTheLevelGridPerChunk) {
    auto host = std::make_shared<test::RecordingTextureHost>();
    DocView v = view_of(2000, 100);
    v.zoom = 0.5f;
    update_view_textures(v, host);
    v.dirty_rect = Rect{5, 5, 3, 3};
    update_view_textures(v, host);
    ASSERT_EQ(host->updates.size(), 1u);
    EXPECT_EQ(host->updates[0].x, 2u);
    EXPECT_EQ(host->updates[0].y, 2u);
    EXPECT_EQ(host->updates[0].width, 2u);
    EXPECT_EQ(host->updates[0].height, 2u);
    EXPECT_FALSE(v.dirty_rect);

    // Across the cell border: each chunk gets its own clipped, snapped part.
    host->updates.clear();
    v.dirty_rect = Rect{1020, 0, 9, 1};
    update_view_textures(v, host);
    ASSERT_EQ(host->updates.size(), 2u);
    EXPECT_EQ(host->updates[0].x, 510u);
    EXPECT_EQ(host->updates[0].width, 2u);
    EXPECT_EQ(host->updates[1].x, 0u);
    EXPECT_EQ(host->updates[1].width, 3u);
    EXPECT_EQ(host->updates[1].id, reinterpret_cast<uintptr_t>(v.textures[1].texture.handle()));
}

TEST(DisplayTextures, AChannelThatNoLongerExistsResetsTheViewAndRedrawsAll) {
    auto host = std::make_shared<test::RecordingTextureHost>();
    DocView v = view_of(10, 10);
    update_view_textures(v, host);
    v.view_channel = 4;  // the first alpha channel, which the document lacks
    v.picked_channel = 0;
    update_view_textures(v, host);
    EXPECT_EQ(v.view_channel, 0);
    EXPECT_FALSE(v.picked_channel);
    ASSERT_EQ(host->updates.size(), 1u);
    EXPECT_EQ(host->updates[0].width, 10u);
}

TEST(DisplayTextures, CoverageWeightedBoxesAndExactBytes) {
    DocView v = view_of(4, 2, {0, 0, 0, 0});
    Document& d = document_of(v);
    TileMap& tiles = *d.layers[0].tiles();
    tiles.write_pixel(0, 0, Rgba{1.f, 0.f, 0.f, 128.f / 255.f});
    tiles.write_pixel(2, 0, Rgba{1.f, 1.f, 1.f, 1.f});
    const DisplayImage level0 = render_view_rect(v, d, Rect{0, 0, 4, 2}, 0);
    ASSERT_EQ(level0.width, 4u);
    EXPECT_EQ(std::vector<uint8_t>(level0.rgba.begin(), level0.rgba.begin() + 4), (std::vector<uint8_t>{255, 0, 0, 128}));
    const DisplayImage level1 = render_view_rect(v, d, Rect{0, 0, 4, 2}, 1);
    ASSERT_EQ(level1.width, 2u);
    ASSERT_EQ(level1.height, 1u);
    // One opaque white pixel among three transparent ones.
    EXPECT_EQ(std::vector<uint8_t>(level1.rgba.begin() + 4, level1.rgba.end()), (std::vector<uint8_t>{255, 255, 255, 64}));
    // An odd size at level 1 rounds the texel count up.
    EXPECT_EQ(render_view_rect(v, d, Rect{0, 0, 3, 1}, 1).width, 2u);
}

// The texel of a box at a reduced level, as a texel was first defined: colours weighted by
// clamped alpha and divided by its sum (zero where it is not above 0), alpha the mean, each
// summed row by row, left to right.
std::array<uint8_t, 4> plain_texel(const DenseBuffer& b, int32_t w, int32_t h, int32_t step, int32_t ox, int32_t oy) {
    float sr = 0.f, sg = 0.f, sb = 0.f, sa = 0.f;
    int32_t n = 0;
    for (int32_t y = oy * step; y < std::min((oy + 1) * step, h); ++y)
        for (int32_t x = ox * step; x < std::min((ox + 1) * step, w); ++x) {
            const Rgba& p = b.pixels[size_t(y) * size_t(w) + size_t(x)];
            const float a = clamp01(p.a);
            sr += p.r * a;
            sg += p.g * a;
            sb += p.b * a;
            sa += a;
            ++n;
        }
    if (!(sa > 0.f)) return {0, 0, 0, preview_byte(sa / float(n))};
    return {preview_byte(sr / sa), preview_byte(sg / sa), preview_byte(sb / sa), preview_byte(sa / float(n))};
}

// Every vector target gives each texel those bytes, over odd sizes and awkward samples: NaN,
// signed zeros, denormal and negative alphas, values past 1.
TEST(DisplayTextures, ReducedTexelsKeepThePlainBoxesBytesOnEveryTarget) {
    constexpr float kAwkward[] = {std::numeric_limits<float>::quiet_NaN(), -0.f, 0.f, 1e-42f, -1e-40f, 1.5f, -0.25f,
                                  0.75f, 3e38f, 1.f, 0.5f, 1e-45f, 0.1f, 0.3f, 2.f, 128.f / 255.f};
    constexpr int32_t w = 37, h = 23;
    DenseBuffer buffer;
    buffer.rect = Rect{0, 0, w, h};
    buffer.pixels.resize(size_t(w) * h);
    for (size_t i = 0; i < buffer.pixels.size(); ++i) {
        const uint32_t k = uint32_t(i) * 2654435761u;
        const auto pick = [&](uint32_t s) {
            const uint32_t v = (k >> s) & 63;
            return v < 16 ? kAwkward[v] : float(v) / 63.f;
        };
        buffer.pixels[i] = Rgba{pick(3), pick(9), pick(15), pick(21)};
    }
    const std::vector<std::string> targets = runnable_vector_targets();
    ASSERT_FALSE(targets.empty());
    for (const std::string& target : targets) {
        ASSERT_TRUE(force_vector_target(target).ok()) << target;
        for (const uint8_t level : {uint8_t(1), uint8_t(2), uint8_t(3)}) {
            SCOPED_TRACE(target + " level " + std::to_string(level));
            const int32_t step = 1 << level;
            const DisplayImage texels = display_texels_of(buffer, w, h, level);
            for (int32_t oy = 0; oy < int32_t(texels.height); ++oy)
                for (int32_t ox = 0; ox < int32_t(texels.width); ++ox) {
                    const std::array<uint8_t, 4> want = plain_texel(buffer, w, h, step, ox, oy);
                    const uint8_t* got = &texels.rgba[(size_t(oy) * texels.width + size_t(ox)) * 4];
                    ASSERT_EQ((std::array<uint8_t, 4>{got[0], got[1], got[2], got[3]}), want) << ox << "," << oy;
                }
        }
    }
    hwy::SetSupportedTargetsForTest(0);
}

// A document of one plain layer is turned into texels from the layer's tiles, with no
// composite of the rectangle: the bytes must be those of the composite (here forced by an
// empty second layer, which changes no pixel), at every level, over odd rectangles and
// absent tiles, whatever the pixels hold.
TEST(DisplayTextures, OneLayerTexelsAreTheCompositesBytes) {
    DocView v = view_of(700, 300, {0, 0, 0, 0});
    Document& d = document_of(v);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Rgba odd[] = {{0.2f, 0.4f, 0.6f, 0.5f}, {0.9f, 0.1f, 0.3f, 0.f}, {0.4f, 0.5f, 0.6f, -0.25f},
                        {0.7f, 0.8f, 0.9f, 1.5f}, {0.3f, 0.3f, 0.3f, nan}, {nan, 0.5f, -2.f, 1.f}};
    TileMap& tiles = *d.layers[0].tiles();
    tiles.clear();
    for (int32_t y = 0; y < 300; ++y)
        for (int32_t x = 0; x < 600; ++x)
            if (!(x >= 256 && x < 512 && y < 256))
                tiles.write_pixel(x, y, (x + y) % 5 == 0 ? odd[size_t(x + y) % std::size(odd)]
                                                         : Rgba{float(x % 251) / 251.f, float(y % 241) / 241.f, 0.3f,
                                                                float((x * y) % 7) / 6.f});
    ASSERT_NE(lone_placed_layer_tiles(d), nullptr);
    Document stacked = d;
    ASSERT_TRUE(stacked.insert_layer(LayerPlace{std::nullopt, 1}, stacked.new_raster_layer("empty")).ok());
    ASSERT_EQ(lone_placed_layer_tiles(stacked), nullptr);
    // On the levels' grid (boxes reduced straight from the tiles, the absent one among them)
    // and off it.
    const Rect rects[] = {{0, 0, 700, 300}, {256, 16, 333, 283}, {5, 3, 517, 290}, {250, 250, 13, 9}};
    const std::vector<std::string> targets = runnable_vector_targets();
    ASSERT_FALSE(targets.empty());
    for (const std::string& target : targets) {
        ASSERT_TRUE(force_vector_target(target).ok()) << target;
        for (uint8_t level = 0; level <= 4; ++level)
            for (const Rect& r : rects) {
                SCOPED_TRACE(testing::Message() << target << " level " << int(level) << " at " << r.x << "," << r.y);
                const DisplayImage direct = render_view_rect(ViewPasses{}, d, r, level);
                const DisplayImage composited = render_view_rect(ViewPasses{}, stacked, r, level);
                EXPECT_EQ(direct.width, composited.width);
                EXPECT_EQ(direct.height, composited.height);
                EXPECT_TRUE(direct.rgba == composited.rgba);
            }
    }
    hwy::SetSupportedTargetsForTest(0);
}

TEST(DisplayTextures, QuickMaskTintsWhereItIsEmpty) {
    DocView v = view_of(2, 1, {0.2f, 0.4f, 0.6f, 1.f});
    Document& d = document_of(v);
    const DisplayImage plain = render_view_rect(v, d, Rect{0, 0, 2, 1}, 0);
    Layer mask = d.layers[0].clone();
    mask.tiles()->clear();
    mask.tiles()->write_pixel(0, 0, Rgba{1.f, 1.f, 1.f, 1.f});
    d.quick_mask = std::move(mask);
    const DisplayImage masked = render_view_rect(v, d, Rect{0, 0, 2, 1}, 0);
    EXPECT_EQ(std::vector<uint8_t>(masked.rgba.begin(), masked.rgba.begin() + 4),
              std::vector<uint8_t>(plain.rgba.begin(), plain.rgba.begin() + 4));
    // Half-strength red over (51, 102, 153).
    EXPECT_EQ(std::vector<uint8_t>(masked.rgba.begin() + 4, masked.rgba.end()), (std::vector<uint8_t>{153, 51, 77, 255}));
}

TEST(DisplayTextures, OverlayBlendOnAndOffTheGrid) {
    // Transparent pixels take the tint at its weight.
    Rgba clear{0.f, 0.f, 0.f, 0.f};
    blend_display_pixels(clear, Rgba{1.f, 0.f, 0.f, 1.f}, 0.5f);
    EXPECT_EQ(clear.r, 1.f);
    EXPECT_EQ(clear.a, 0.5f);
    // Weight 0 changes nothing.
    Rgba p{0.3f, 0.3f, 0.3f, 1.f};
    blend_display_pixels(p, Rgba{1.f, 0.f, 0.f, 1.f}, 0.f);
    EXPECT_EQ(p.r, 0.3f);
    // On the grid with both alphas below 1: 8-bit exact.
    Rgba q{0.f, 0.f, 1.f, 102.f / 255.f};
    blend_display_pixels(q, Rgba{1.f, 0.f, 0.f, 1.f}, 51.f / 255.f);
    EXPECT_EQ(q.a, 133.f / 255.f);
    EXPECT_EQ(q.r * 255.f, std::round(q.r * 255.f));
}

TEST(DisplayTextures, SameBytesOnOneThreadAndOnThePool) {
    DocView v = view_of(1500, 1100, {0, 0, 0, 0});
    Document& d = document_of(v);
    TileMap& tiles = *d.layers[0].tiles();
    for (int32_t y = 0; y < 1100; y += 3)
        for (int32_t x = 0; x < 1500; x += 2)
            tiles.write_pixel(x, y, Rgba{float(x % 251) / 251.f, float(y % 241) / 241.f, 0.3f, float((x + y) % 7) / 6.f});
    auto render = [&](uint8_t level) { return render_view_rect(v, d, Rect{0, 0, 1500, 1100}, level).rgba; };
    const auto pooled0 = render(0), pooled2 = render(2);
    tbb::global_control one(tbb::global_control::max_allowed_parallelism, 1);
    EXPECT_EQ(render(0), pooled0);
    EXPECT_EQ(render(2), pooled2);
}

}  // namespace
}  // namespace orvane

namespace orvane {
namespace {

bool settled(const DocView& v) {
    if (v.texture_job || v.dirty_rect) return false;
    for (const TextureChunk& chunk : v.textures)
        if (chunk.stale || chunk.in_flight) return false;
    return true;
}

// The window's frames until nothing waits (a job works beside them): for each frame that
// changed what the window shows, the number of chunks that show a new texture in it; and
// the most textures one frame made (shown or made ahead).
struct SettledFrames {
    std::vector<size_t> shown;
    size_t most_made = 0;
};

std::vector<uintptr_t> shown_handles(const DocView& v) {
    std::vector<uintptr_t> out;
    for (const TextureChunk& chunk : v.textures) out.push_back(reinterpret_cast<uintptr_t>(chunk.texture.handle()));
    return out;
}

SettledFrames frames_until_settled(DocView& v, const std::shared_ptr<test::RecordingTextureHost>& host,
                                   const Rect& visible) {
    SettledFrames frames;
    for (int i = 0; i < 200000 && !settled(v); ++i) {
        const size_t writes = host->updates.size() + host->fills.size(), made = host->next;
        const std::vector<uintptr_t> before = shown_handles(v);
        update_view_textures_within(v, host, visible, 0.0);
        frames.most_made = std::max(frames.most_made, size_t(host->next - made));
        const std::vector<uintptr_t> after = shown_handles(v);
        size_t changed = 0;
        for (size_t k = 0; k < std::min(before.size(), after.size()); ++k) changed += before[k] != after[k];
        if (changed > 0 || host->updates.size() + host->fills.size() != writes) frames.shown.push_back(changed);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return frames;
}

// The made textures' bytes in chunk order.
std::vector<std::vector<uint8_t>> made_bytes(const DocView& v, const test::RecordingTextureHost& host) {
    std::vector<std::vector<uint8_t>> out;
    for (const TextureChunk& chunk : v.textures) {
        const auto it = host.made.find(reinterpret_cast<uintptr_t>(chunk.texture.handle()));
        out.push_back(it == host.made.end() ? std::vector<uint8_t>() : it->second.rgba);
    }
    return out;
}

void paint_pattern(DocView& v, uint32_t w, uint32_t h) {
    TileMap& tiles = *document_of(v).layers[0].tiles();
    for (int32_t y = 0; y < int32_t(h); y += 7)
        for (int32_t x = 0; x < int32_t(w); x += 5)
            tiles.write_pixel(x, y, Rgba{float(x % 251) / 251.f, float(y % 241) / 241.f, 0.5f, 1.f});
}

// A change of the whole picture in a window: while a job works it out, every chunk keeps
// showing its old texture; the chunk on screen gets its new texture in one frame, then the
// other five in one later frame, with the bytes a windowless run makes at once.
TEST(DisplayTextures, ALargeChangeIsShownWholeInOneFrameWhatIsShownFirst) {
    auto host = std::make_shared<test::RecordingTextureHost>();
    DocView v = view_of(3000, 2000);
    update_view_textures(v, host);
    ASSERT_EQ(v.textures.size(), 6u);
    std::vector<uintptr_t> old;
    for (const TextureChunk& chunk : v.textures) old.push_back(reinterpret_cast<uintptr_t>(chunk.texture.handle()));
    paint_pattern(v, 3000, 2000);
    v.mark_changed();
    const Rect visible{2100, 1100, 300, 200};
    const size_t made_before = host->next;
    EXPECT_FALSE(update_view_textures_within(v, host, visible, 0.0));  // the job wakes the loop
    EXPECT_TRUE(v.texture_job);
    EXPECT_TRUE(v.textures[5].in_flight);
    EXPECT_TRUE(v.textures[0].stale);
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(reinterpret_cast<uintptr_t>(v.textures[i].texture.handle()), old[i]) << i;
    EXPECT_EQ(host->next, made_before);
    EXPECT_EQ(frames_until_settled(v, host, visible).shown, (std::vector<size_t>{1, 5}));
    EXPECT_TRUE(host->updates.empty());
    EXPECT_TRUE(host->fills.empty());
    EXPECT_EQ(host->released.size(), 6u);
    DocView fresh = view_of(3000, 2000);
    paint_pattern(fresh, 3000, 2000);
    auto at_once = std::make_shared<test::RecordingTextureHost>();
    update_view_textures(fresh, at_once);
    EXPECT_EQ(made_bytes(v, *host), made_bytes(fresh, *at_once));
}

// A host that remakes mip chains from aligned rectangles gets every partial update on its
// grid (or reaching the texture's edge), the changed texels among them, and the textures
// end with the bytes of textures made afresh from the changed document; small changes
// are drawn in the frame that finds them, large ones once their job ends.
TEST(DisplayTextures, PartialUpdatesLieOnTheHostsGridAndKeepTheBytes) {
    struct Case {
        const char* name;
        float zoom;
        Rect dirty;
    };
    const Case cases[] = {
        {"one pixel at level 0", 1.f, Rect{5, 5, 1, 1}},
        {"across a cell border at level 1", 0.5f, Rect{1019, 3, 9, 2}},
        {"the short last cell at level 2", 0.25f, Rect{1030, 60, 5, 9}},
        {"a tall change at level 0", 1.f, Rect{3, 1, 2, 269}},
        {"a large change through a job at level 0", 1.f, Rect{3, 1, 1001, 297}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto host = std::make_shared<test::RecordingTextureHost>();
        host->alignment = 4;
        DocView v = view_of(1037, 300, {0.2f, 0.4f, 0.6f, 1.f});
        v.zoom = c.zoom;
        update_view_textures(v, host);
        Document& doc = document_of(v);
        TileMap& tiles = *doc.layers[0].tiles();
        for (int32_t y = c.dirty.y; y < c.dirty.y + c.dirty.height; ++y)
            for (int32_t x = c.dirty.x; x < c.dirty.x + c.dirty.width; ++x)
                tiles.write_pixel(x, y, Rgba{float(x % 7) / 6.f, float(y % 5) / 4.f, 0.9f, 1.f});
        v.dirty_rect = c.dirty;
        host->updates.clear();
        const std::vector<size_t> frames = frames_until_settled(v, host, Rect{0, 0, 1037, 300}).shown;
        EXPECT_EQ(frames.size(), 1u) << "shown in one frame";
        ASSERT_FALSE(host->updates.empty());
        for (const auto& u : host->updates) {
            const auto chunk = std::find_if(v.textures.begin(), v.textures.end(), [&](const TextureChunk& t) {
                return reinterpret_cast<uintptr_t>(t.texture.handle()) == u.id;
            });
            ASSERT_NE(chunk, v.textures.end());
            EXPECT_EQ(u.x % 4, 0u);
            EXPECT_EQ(u.y % 4, 0u);
            EXPECT_TRUE((u.x + u.width) % 4 == 0 || u.x + u.width == chunk->width) << u.x << "+" << u.width;
            EXPECT_TRUE((u.y + u.height) % 4 == 0 || u.y + u.height == chunk->height) << u.y << "+" << u.height;
        }
        const auto updated = made_bytes(v, *host);
        auto fresh_host = std::make_shared<test::RecordingTextureHost>();
        v.textures.clear();
        update_view_textures(v, fresh_host);
        EXPECT_EQ(updated, made_bytes(v, *fresh_host));
    }
}

// A view's first textures in a window: nothing is drawn until the chunk on screen is made
// whole, in one frame; the others follow together in a later one; the textures hold the
// same bytes as the ones a windowless run makes at once.
TEST(DisplayTextures, TheFirstBuildInAWindowShowsWhatIsOnScreenFirstAndWhole) {
    DocView whole = view_of(3000, 2000, {0.2f, 0.4f, 0.6f, 1.f});
    DocView spread = view_of(3000, 2000, {0.2f, 0.4f, 0.6f, 1.f});
    for (DocView* v : {&whole, &spread}) {
        paint_pattern(*v, 3000, 2000);
        v->zoom = 0.3f;
    }
    auto at_once = std::make_shared<test::RecordingTextureHost>();
    update_view_textures(whole, at_once);
    ASSERT_EQ(at_once->made.size(), 6u);

    auto host = std::make_shared<test::RecordingTextureHost>();
    const Rect visible{2100, 1100, 300, 200};
    EXPECT_FALSE(update_view_textures_within(spread, host, visible, 0.0));
    ASSERT_EQ(spread.textures.size(), 6u);
    EXPECT_TRUE(host->made.empty());
    for (size_t i = 0; i < 6; ++i) EXPECT_FALSE(spread.textures[i].texture) << i;
    EXPECT_EQ(frames_until_settled(spread, host, visible).shown, (std::vector<size_t>{1, 5}));
    EXPECT_EQ(host->made.size(), 6u);
    EXPECT_TRUE(host->updates.empty());
    EXPECT_EQ(spread.texture_level, whole.texture_level);
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(spread.textures[i].width, whole.textures[i].width) << i;
        EXPECT_EQ(spread.textures[i].height, whole.textures[i].height) << i;
    }
    EXPECT_EQ(made_bytes(spread, *host), made_bytes(whole, *at_once));
}

// A small change while a job works on its chunk is drawn at once into the shown texture,
// and again once the job's older picture is in: the textures end showing the document as
// it is now.
TEST(DisplayTextures, AChangeDuringAJobIsDrawnAgainAfterIt) {
    DocView whole = view_of(1000, 900, {1, 1, 1, 1});
    DocView spread = view_of(1000, 900, {1, 1, 1, 1});
    auto host = std::make_shared<test::RecordingTextureHost>();
    const Rect visible{0, 0, 1000, 900};
    update_view_textures(spread, host);
    paint_pattern(spread, 1000, 900);
    paint_pattern(whole, 1000, 900);
    spread.mark_changed();
    EXPECT_FALSE(update_view_textures_within(spread, host, visible, 0.0));
    ASSERT_TRUE(spread.textures[0].in_flight);
    for (DocView* v : {&whole, &spread}) {
        TileMap& tiles = *document_of(*v).layers[0].tiles();
        for (int32_t x = 0; x < 1000; ++x) tiles.write_pixel(x, 200, Rgba{1.f, 0.f, 0.f, 1.f});
    }
    spread.dirty_rect = Rect{0, 200, 1000, 1};
    const size_t updates = host->updates.size();
    update_view_textures_within(spread, host, visible, 0.0);
    if (spread.texture_job) {
        EXPECT_EQ(host->updates.size(), updates + 1);  // drawn at once
        EXPECT_TRUE(spread.textures[0].redo);
    }
    frames_until_settled(spread, host, visible);
    auto at_once = std::make_shared<test::RecordingTextureHost>();
    update_view_textures(whole, at_once);
    EXPECT_EQ(made_bytes(spread, *host), made_bytes(whole, *at_once));
    EXPECT_FALSE(spread.textures[0].stale);
    EXPECT_FALSE(spread.textures[0].redo);
}

// A change to part of a shown chunk is drawn as that rectangle only, snapped to the level
// grid, in one write.
TEST(DisplayTextures, APartialChangeUploadsOnlyItsRectangle) {
    auto host = std::make_shared<test::RecordingTextureHost>();
    DocView v = view_of(1024, 1024);
    v.zoom = 0.5f;
    update_view_textures(v, host);
    const uintptr_t id = reinterpret_cast<uintptr_t>(v.textures[0].texture.handle());
    v.dirty_rect = Rect{101, 51, 300, 301};  // texels 50 … 200 × 25 … 176
    const Rect visible{0, 0, 1024, 1024};
    EXPECT_EQ(frames_until_settled(v, host, visible).shown.size(), 1u);
    ASSERT_EQ(host->updates.size(), 1u);
    const auto counts = write_counts(host->updates, id, 512, 512);
    for (uint32_t y = 0; y < 512; ++y)
        for (uint32_t x = 0; x < 512; ++x) {
            const bool inside = x >= 50 && x < 201 && y >= 25 && y < 176;
            ASSERT_EQ(counts[size_t(y) * 512 + x], inside ? 1 : 0) << x << "," << y;
        }
}

// After a change of level a window keeps drawing each chunk's texture of the old level
// until the chunk is made at the new one; nothing is left blank meanwhile, and the chunks
// on screen change together.
TEST(DisplayTextures, ALevelChangeInAWindowKeepsTheOldTexturesUntilTheirTurn) {
    auto host = std::make_shared<test::RecordingTextureHost>();
    DocView v = view_of(3000, 2000);
    update_view_textures(v, host);
    ASSERT_EQ(host->made.size(), 6u);
    std::vector<uintptr_t> old;
    for (const TextureChunk& chunk : v.textures) old.push_back(reinterpret_cast<uintptr_t>(chunk.texture.handle()));
    v.zoom = 0.25f;
    const Rect visible{0, 0, 500, 500};
    EXPECT_FALSE(update_view_textures_within(v, host, visible, 0.0));
    EXPECT_EQ(v.texture_level, 2);
    EXPECT_EQ(host->made.size(), 6u);
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(reinterpret_cast<uintptr_t>(v.textures[i].texture.handle()), old[i]) << i;
    EXPECT_TRUE(host->released.empty());
    EXPECT_EQ(frames_until_settled(v, host, visible).shown, (std::vector<size_t>{1, 5}));
    EXPECT_EQ(host->made.size(), 12u);
    EXPECT_EQ(host->released.size(), 6u);
    EXPECT_EQ(v.textures[0].width, 256u);
    EXPECT_EQ(v.textures[5].width, 238u);
    EXPECT_EQ(v.textures[5].height, 244u);
    EXPECT_TRUE(host->updates.empty());
}

// A zoom to 100 % in a window: the chunks of the new level are made beside the frames, and
// their textures ahead of being shown, no more a frame than its share holds (one, with no
// share left), while each chunk shows its texture of the old level; then the chunks on
// screen show theirs in one frame, and the others in one later frame.
TEST(DisplayTextures, ANewLevelsTexturesAreMadeAFewAFrameAndShownTogether) {
    auto host = std::make_shared<test::RecordingTextureHost>();
    DocView v = view_of(3000, 2000);
    paint_pattern(v, 3000, 2000);
    v.zoom = 0.25f;
    update_view_textures(v, host);
    const std::vector<uintptr_t> old = shown_handles(v);
    v.zoom = 1.f;
    const Rect visible{900, 500, 1045, 695};  // four cells on screen
    EXPECT_FALSE(update_view_textures_within(v, host, visible, 0.0));
    EXPECT_EQ(v.texture_level, 0);
    EXPECT_EQ(shown_handles(v), old);
    const SettledFrames frames = frames_until_settled(v, host, visible);
    EXPECT_EQ(frames.shown, (std::vector<size_t>{4, 2}));
    EXPECT_EQ(frames.most_made, 1u);
    for (const TextureChunk& chunk : v.textures) EXPECT_EQ(chunk.width, uint32_t(chunk.cell.width)) << chunk.name;
    DocView fresh = view_of(3000, 2000);
    paint_pattern(fresh, 3000, 2000);
    auto at_once = std::make_shared<test::RecordingTextureHost>();
    update_view_textures(fresh, at_once);
    EXPECT_EQ(made_bytes(v, *host), made_bytes(fresh, *at_once));
}

}  // namespace
}  // namespace orvane
