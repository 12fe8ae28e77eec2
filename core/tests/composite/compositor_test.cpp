// Small documents composited and checked against values worked out by hand. Values
// such as 0.3 and 0.7 are off the 8-bit grid, so the float formulas apply unless a
// test says otherwise.
#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#include "composite/compositor.h"
#include "base/parallel.h"
#include "ops/adjust/adjust_ops.h"
#include "pixels/blend/blend_rows_kernel.h"
#include "support/vector_targets.h"

namespace orvane {
namespace {

constexpr float kTol = 1e-5f;

Rgba grey(float v, float a = 1.f) { return Rgba{v, v, v, a}; }

// A raster layer whose pixels are given left to right along row 0 (alpha 0 = absent).
Layer raster(Document& doc, const std::string& name, const std::vector<Rgba>& row) {
    Layer layer = doc.new_raster_layer(name);
    for (size_t x = 0; x < row.size(); ++x)
        if (row[x].a > 0.f) layer.tiles()->write_pixel(int32_t(x), 0, row[x]);
    return layer;
}

Document make_doc(int32_t width, uint8_t depth = 32) {
    Document doc;
    doc.name = "test";
    doc.width = uint32_t(width);
    doc.height = 1;
    doc.bit_depth = depth;
    return doc;
}

std::vector<Rgba> flatten(const Document& doc) {
    DenseBuffer image = composite_visible_layers(doc, Rect{0, 0, int32_t(doc.width), 1});
    std::vector<Rgba> out;
    for (int32_t x = 0; x < int32_t(doc.width); ++x) out.push_back(image.pixel_at(x, 0));
    return out;
}

void expect_pixel(const Rgba& got, const Rgba& want, const char* what) {
    EXPECT_NEAR(got.r, want.r, kTol) << what;
    EXPECT_NEAR(got.g, want.g, kTol) << what;
    EXPECT_NEAR(got.b, want.b, kTol) << what;
    EXPECT_NEAR(got.a, want.a, kTol) << what;
}

TEST(Compositor, HiddenAndZeroOpacityLayersGiveZeros) {
    Document doc = make_doc(2);
    Layer a = raster(doc, "a", {grey(0.3f), grey(0.7f)});
    a.props.visible = false;
    Layer b = raster(doc, "b", {grey(0.3f), grey(0.7f)});
    b.props.opacity = 0.f;
    doc.layers.push_back(std::move(a));
    doc.layers.push_back(std::move(b));
    for (const Rgba& p : flatten(doc)) expect_pixel(p, Rgba{}, "hidden");
    EXPECT_TRUE(composite_visible_layers(doc, Rect{0, 0, 0, 5}).pixels.empty());
}

TEST(Compositor, PassThroughGroupBlendsChildrenWithWhatLiesBelow) {
    // A Multiply child over grey 0.5: through a Pass Through group it multiplies the
    // background (0.5 · 0.5 = 0.25); inside a Normal group it multiplies transparency,
    // keeps its own colour 0.5, and the group then covers the background with 0.5.
    for (BlendMode group_mode : {BlendMode::PassThrough, BlendMode::Normal}) {
        Document doc = make_doc(1);
        doc.layers.push_back(raster(doc, "Background", {grey(0.5f)}));
        Layer group = doc.new_group_layer("g");
        group.props.blend_mode = group_mode;
        Layer child = raster(doc, "child", {grey(0.5f)});
        child.props.blend_mode = BlendMode::Multiply;
        group.children()->push_back(std::move(child));
        doc.layers.push_back(std::move(group));
        const float want = group_mode == BlendMode::PassThrough ? 0.25f : 0.5f;
        expect_pixel(flatten(doc)[0], grey(want), "group mode");
    }
}

TEST(Compositor, PassThroughBelowFullOpacityMixesThroughACopy) {
    // At opacity 0.998 the group takes the copy road with op8 = 254/255:
    // 0.5 + (0.25 − 0.5) · 254/255.
    Document doc = make_doc(1);
    doc.layers.push_back(raster(doc, "Background", {grey(0.5f)}));
    Layer group = doc.new_group_layer("g");
    group.props.opacity = 0.998f;
    Layer child = raster(doc, "child", {grey(0.5f)});
    child.props.blend_mode = BlendMode::Multiply;
    group.children()->push_back(std::move(child));
    doc.layers.push_back(std::move(group));
    expect_pixel(flatten(doc)[0], grey(0.5f + (0.25f - 0.5f) * (254.f / 255.f)), "mixed");

    doc.layers[1].props.opacity = 0.9995f;  // counts as fully opaque: drawn in place
    expect_pixel(flatten(doc)[0], grey(0.25f), "in place");
}

TEST(Compositor, ClippedLayersTakeTheBaseShape) {
    // Base covers pixel 0 only; the clipped layer covers both pixels but shows only
    // where the base is. With opacity 0.5 and fill 0.5 on the clipped layer:
    //  - blended as a group, only its opacity counts: 0.3 + (0.7 − 0.3) · 128/255;
    //  - one by one, opacity · fill: 0.3 + (0.7 − 0.3) · (128/255)².
    for (bool as_group : {true, false}) {
        Document doc = make_doc(2);
        Layer base = raster(doc, "base", {grey(0.3f), Rgba{}});
        base.props.blend_clipped = as_group;
        Layer clip = raster(doc, "clip", {grey(0.7f), grey(0.7f)});
        clip.props.clipped = true;
        clip.props.opacity = 0.5f;
        clip.props.fill = 0.5f;
        doc.layers.push_back(std::move(base));
        doc.layers.push_back(std::move(clip));
        const float q = 128.f / 255.f;
        const float k = as_group ? q : q * q;
        const auto got = flatten(doc);
        expect_pixel(got[0], grey(0.3f + 0.4f * k), as_group ? "as group" : "one by one");
        expect_pixel(got[1], Rgba{}, "outside the base");
    }
}

TEST(Compositor, ClippingToAHiddenBaseOrToTheBottomLayer) {
    Document doc = make_doc(1);
    Layer bottom = raster(doc, "bottom", {grey(0.3f)});
    bottom.props.clipped = true;  // the bottom layer of a list is always a base
    Layer clip = raster(doc, "clip", {grey(0.7f)});
    clip.props.clipped = true;
    doc.layers.push_back(std::move(bottom));
    doc.layers.push_back(std::move(clip));
    expect_pixel(flatten(doc)[0], grey(0.7f), "bottom is a base");
    doc.layers[0].props.visible = false;
    expect_pixel(flatten(doc)[0], Rgba{}, "clipped to a hidden base");
}

TEST(Compositor, KnockoutShallowAndDeep) {
    // Background 0.9 under a Normal group holding a layer 0.3 and above it a knocking
    // layer 0.7 at opacity 0.5 (o = s = 128/255).
    // Shallow: knocks toward the group's empty start: colour 0.3, alpha h = 1 − o;
    //   the knocking layer then goes Normal over that (s over da = 1 − o), and the
    //   group goes over the background.
    // Deep: knocks toward the Background: colour o·0.9 + (1 − o)·0.3, alpha 1.
    const float s = 128.f / 255.f;
    for (uint8_t mode : {kKnockoutShallow, kKnockoutDeep}) {
        Document doc = make_doc(1);
        doc.layers.push_back(raster(doc, "Background", {grey(0.9f)}));
        Layer group = doc.new_group_layer("g");
        group.props.blend_mode = BlendMode::Normal;
        group.children()->push_back(raster(doc, "under", {grey(0.3f)}));
        Layer knock = raster(doc, "knock", {grey(0.7f)});
        knock.props.knockout = mode;
        knock.props.opacity = 0.5f;
        group.children()->push_back(std::move(knock));
        doc.layers.push_back(std::move(group));

        float d, da;
        if (mode == kKnockoutShallow) {
            d = 0.3f;
            da = 1.f - s;
        } else {
            d = s * 0.9f + (1.f - s) * 0.3f;
            da = 1.f;
        }
        const float ra = s + (1.f - s) * da;
        const float c = ((1.f - s) * da * d + (1.f - da) * s * 0.7f + s * da * 0.7f) / ra;
        // The group (alpha ra) goes Normal over the opaque background.
        const float want = (1.f - ra) * 0.9f + ra * c;
        expect_pixel(flatten(doc)[0], grey(want), mode == kKnockoutShallow ? "shallow" : "deep");
    }
}

TEST(Compositor, TopLevelKnockoutRevealsBackgroundOnlyWhenNamedSo) {
    for (const char* bottom_name : {"Background", "Layer 0"}) {
        Document doc = make_doc(1);
        doc.layers.push_back(raster(doc, bottom_name, {grey(0.9f)}));
        doc.layers.push_back(raster(doc, "mid", {grey(0.3f)}));
        Layer knock = raster(doc, "knock", {grey(0.7f, 0.f)});  // no pixels: knocks nothing
        knock.tiles()->write_pixel(0, 0, Rgba{0.7f, 0.7f, 0.7f, 1.f});
        knock.props.knockout = kKnockoutShallow;
        knock.props.fill = 0.f;  // knocks out but draws nothing itself
        doc.layers.push_back(std::move(knock));
        const Rgba got = flatten(doc)[0];
        if (std::string(bottom_name) == "Background")
            expect_pixel(got, grey(0.9f), "reveals Background");
        else
            EXPECT_EQ(got.a, 0.f) << "reveals transparency (the colour is left as it was)";
    }
}

TEST(Compositor, LayerMaskWithDensity) {
    // Mask black at pixel 0, absent at pixel 1 with default 1; density 0.5 turns the
    // hidden 0 into coverage 1 − (1 − 0) · 0.5 = 0.5: 0.2 + (0.8 − 0.2) · 0.5 = 0.5.
    Document doc = make_doc(2);
    doc.layers.push_back(raster(doc, "Background", {grey(0.2f), grey(0.2f)}));
    Layer top = raster(doc, "top", {grey(0.8f), grey(0.8f)});
    Layer mask_layer = raster(doc, "mask", {grey(0.f), Rgba{}});
    LayerMask mask(std::move(mask_layer), 1.f);
    mask.density = 0.5f;
    top.mask = std::move(mask);
    doc.layers.push_back(std::move(top));
    auto got = flatten(doc);
    expect_pixel(got[0], grey(0.5f), "half density");
    expect_pixel(got[1], grey(0.8f), "default reveals");

    doc.layers[1].mask->enabled = false;
    got = flatten(doc);
    expect_pixel(got[0], grey(0.8f), "disabled mask");
}

TEST(Compositor, BlendIfSplitSliders) {
    const float step = 1.f / 255.f;
    struct Case {
        const char* what;
        std::array<float, 4> this_range, under;
        float layer, below;
        float weight;
    };
    const Case cases[] = {
        {"hard cut below", {0.2f, 0.2f, 1, 1}, {0, 0, 1, 1}, 0.19f, 0.9f, 0.f},
        {"at the cut", {0.2f, 0.2f, 1, 1}, {0, 0, 1, 1}, 0.2f, 0.9f, 1.f},
        {"split black", {0, 0.5f, 1, 1}, {0, 0, 1, 1}, 0.25f, 0.9f, (0.25f + step) / (0.5f + step)},
        {"split black, full", {0, 0.5f, 1, 1}, {0, 0, 1, 1}, 0.6f, 0.9f, 1.f},
        {"split white under", {0, 0, 1, 1}, {0, 0, 0.5f, 1}, 0.25f, 1.f, step / (0.5f + step)},
    };
    for (const Case& c : cases) {
        Document doc = make_doc(1);
        doc.layers.push_back(raster(doc, "Background", {grey(c.below)}));
        Layer top = raster(doc, "top", {grey(c.layer)});
        top.props.blend_if = BlendIf{c.this_range, c.under, 0};
        doc.layers.push_back(std::move(top));
        expect_pixel(flatten(doc)[0], grey(c.below + (c.layer - c.below) * c.weight), c.what);
    }
}

TEST(Compositor, OpacityAgainstFill) {
    // Normal: opacity and fill are the same factor.
    {
        Document doc = make_doc(2);
        doc.layers.push_back(raster(doc, "Background", {grey(0.3f), grey(0.3f)}));
        Layer a = raster(doc, "a", {grey(0.7f), Rgba{}});
        a.props.opacity = 0.4f;
        Layer b = raster(doc, "b", {Rgba{}, grey(0.7f)});
        b.props.fill = 0.4f;
        doc.layers.push_back(std::move(a));
        doc.layers.push_back(std::move(b));
        const auto got = flatten(doc);
        expect_pixel(got[0], grey(0.3f + 0.4f * (102.f / 255.f) / 0.4f * 0.4f), "opacity");
        expect_pixel(got[0], got[1], "fill");
    }
    // Color Dodge in an 8-bit document, layer 128/255 over 64/255:
    //  fill 128/255 takes the special path: Sc′ = ⌊(2·128·128 + 255)/510⌋ = 64,
    //  R = (255·64 + (255 − 64) div 2) div (255 − 64) = 16415 div 191 = 85 → 85/255;
    //  opacity 128/255 instead mixes the full-strength result halfway (by 128/255).
    auto dodge = [](float opacity, float fill) {
        Document doc = make_doc(1, 8);
        doc.layers.push_back(raster(doc, "Background", {grey(64.f / 255.f)}));
        Layer top = raster(doc, "top", {grey(128.f / 255.f)});
        top.props.blend_mode = BlendMode::ColorDodge;
        top.props.opacity = opacity;
        top.props.fill = fill;
        doc.layers.push_back(std::move(top));
        return flatten(doc)[0];
    };
    const Rgba full = dodge(1.f, 1.f);
    const Rgba by_fill = dodge(1.f, 128.f / 255.f);
    const Rgba by_opacity = dodge(128.f / 255.f, 1.f);
    expect_pixel(by_fill, grey(85.f / 255.f), "fill inside the blend");
    const float d = 64.f / 255.f, q = 128.f / 255.f;
    expect_pixel(by_opacity, grey(d + (full.r - d) * q), "opacity mixes the full result");
    EXPECT_LT(by_fill.r, full.r);
}

TEST(Compositor, ChannelRestrictionKeepsBlueBelow) {
    Document doc = make_doc(1);
    doc.layers.push_back(raster(doc, "Background", {grey(0.2f)}));
    Layer top = raster(doc, "top", {grey(0.7f)});
    top.props.channels = 3;
    doc.layers.push_back(std::move(top));
    expect_pixel(flatten(doc)[0], Rgba{0.7f, 0.7f, 0.2f, 1.f}, "red and green only");
}

TEST(Compositor, AdjustmentLayerTouchesOnlyVisiblePixels) {
    register_adjust_ops();
    Document doc = make_doc(2);
    doc.layers.push_back(raster(doc, "under", {Rgba{0.2f, 0.4f, 0.9f, 1.f}, Rgba{}}));
    Layer adj = doc.new_raster_layer("Invert");
    adj.adjustment = Adjustment{"image.adjust.invert", {}, {}, {}};
    doc.layers.push_back(std::move(adj));
    auto got = flatten(doc);
    expect_pixel(got[0], Rgba{0.8f, 0.6f, 0.1f, 1.f}, "inverted");
    expect_pixel(got[1], Rgba{}, "transparent stays");

    // An operation the engine refuses leaves what lies below as it was.
    doc.layers[1].adjustment->op = "image.adjust.no_such_op";
    got = flatten(doc);
    expect_pixel(got[0], Rgba{0.2f, 0.4f, 0.9f, 1.f}, "failed op");
}

TEST(Compositor, SameBytesOnEveryPoolSize) {
    Document doc = make_doc(600);
    doc.height = 300;
    Layer a = doc.new_raster_layer("a");
    Layer b = doc.new_raster_layer("b");
    for (int32_t y = 0; y < 300; ++y)
        for (int32_t x = 0; x < 600; ++x) {
            a.tiles()->write_pixel(x, y, Rgba{float(x % 97) / 97.f, float(y % 13) / 13.f, 0.3f, 1.f});
            b.tiles()->write_pixel(x, y, Rgba{0.6f, float((x * y) % 31) / 31.f, 0.1f, float(x % 7) / 7.f});
        }
    b.props.blend_mode = BlendMode::Dissolve;
    b.props.opacity = 0.6f;
    doc.layers.push_back(std::move(a));
    doc.layers.push_back(std::move(b));
    Layer soft = doc.new_raster_layer("soft");
    soft.tiles()->write_pixel(10, 10, Rgba{1, 0, 0, 1});
    soft.props.blend_mode = BlendMode::SoftLight;
    doc.layers.push_back(std::move(soft));
    const Rect rect{-5, -5, 610, 310};
    RecycledPixels one, many;
    {
        ScopedPoolSize pool(1);
        one = composite_visible_layers(doc, rect).pixels;
    }
    {
        ScopedPoolSize pool(15);
        many = composite_visible_layers(doc, rect).pixels;
    }
    ASSERT_EQ(one.size(), many.size());
    EXPECT_EQ(0, std::memcmp(one.data(), many.data(), one.size() * sizeof(Rgba)));
}

// One layer per blend mode over a partly transparent base, colours on the 8-bit levels in
// some places and off them in others, one layer behind a mask and one behind blend-if: the
// same bytes from every vector target and pool size, the portable target included.
TEST(Compositor, SameBytesOnEveryVectorTargetAndPoolSize) {
    Document doc = make_doc(300);
    doc.height = 40;
    auto level = [](int32_t v) { return float(v & 255) / 255.f; };
    for (int m = 0; m < kBlendModeCount; ++m) {
        if (BlendMode(m) == BlendMode::PassThrough) continue;  // a group mode
        Layer layer = doc.new_raster_layer("mode " + std::to_string(m));
        for (int32_t y = 0; y < 40; ++y)
            for (int32_t x = 0; x < 300; ++x) {
                const bool on_grid = (x / 50 + y / 10 + m) % 2 == 0;
                const float off = on_grid ? 0.f : 0.0013f;
                layer.tiles()->write_pixel(
                    x, y,
                    Rgba{level(x * 3 + m * 11) + off, level(y * 7 + x + m), level(x * y + m * 5) + off,
                         m == 0 ? level(128 + x % 128) : level(40 + (x + y + m) % 216) + off * 0.5f});
            }
        layer.props.blend_mode = BlendMode(m);
        layer.props.opacity = m % 3 == 0 ? 1.f : 0.8f;
        if (m == 9) layer.props.blend_if = BlendIf{{0.1f, 0.3f, 0.9f, 1.f}, {0.f, 0.f, 0.6f, 0.8f}, 0};
        if (m == 13) {
            Layer mask_layer = doc.new_raster_layer("mask");
            for (int32_t x = 0; x < 300; ++x) mask_layer.tiles()->write_pixel(x, 5, grey(level(x)));
            layer.mask = LayerMask(std::move(mask_layer), 0.6f);
        }
        doc.layers.push_back(std::move(layer));
    }
    const Rect rect{-3, -2, 305, 44};
    const size_t all_threads = std::max(1u, std::thread::hardware_concurrency());
    RecycledPixels first;
    test::for_each_vector_target(blend_rows_compiled_targets(), [&](int64_t) {
        for (size_t workers : {size_t(1), all_threads}) {
            ScopedPoolSize pool(workers);
            const RecycledPixels got = composite_visible_layers(doc, rect).pixels;
            if (first.empty()) {
                first = got;
                continue;
            }
            ASSERT_EQ(got.size(), first.size());
            EXPECT_EQ(0, std::memcmp(got.data(), first.data(), got.size() * sizeof(Rgba))) << workers << " workers";
        }
    });
    EXPECT_FALSE(first.empty());
}

TEST(Compositor, DenseBufferToTilesCutsAtDocumentPositions) {
    const Rect rect{-2, 254, 4, 3};
    DenseBuffer buffer = zeroed_buffer(rect);
    buffer.pixels[0] = Rgba{1, 0, 0, 1};               // (−2, 254)
    buffer.pixels[size_t(2 * 4 + 3)] = Rgba{0, 1, 0, 0.5f};  // (1, 256)
    TileMap tiles = dense_buffer_to_tiles(buffer);
    EXPECT_EQ(tiles.tile_count(), 2u);
    EXPECT_EQ(tiles.read_pixel(-2, 254), (Rgba{1, 0, 0, 1}));
    EXPECT_EQ(tiles.read_pixel(1, 256), (Rgba{0, 1, 0, 0.5f}));
    EXPECT_TRUE(dense_buffer_to_tiles(zeroed_buffer(Rect{0, 0, 0, 0})).empty());
}

}  // namespace
}  // namespace orvane
