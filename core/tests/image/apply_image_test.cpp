// Apply Image and Calculations: sources, channels, the amount rules and the alpha that
// never changes; the channel blends and where their results go.
#include "image/apply_image.h"

#include <gtest/gtest.h>

#include "image/image_sources.h"
#include "support/layer_commands_fixture.h"

namespace orvane {
namespace {

constexpr float kTol = 1e-6f;

// Blending is float arithmetic, so colour gets a tolerance. Alpha must match exactly: a command
// that recomputed it, even to within rounding, would fail here.
void expect_rgba_near(const Rgba& got, const Rgba& want) {
    EXPECT_NEAR(got.r, want.r, kTol);
    EXPECT_NEAR(got.g, want.g, kTol);
    EXPECT_NEAR(got.b, want.b, kTol);
    EXPECT_EQ(got.a, want.a);
}

// Bottom "Base" (active) and an upper layer covering only the left half.
struct TwoLayers {
    EditSession session{Document{}};
    LayerId base, top;
};

// The base fills columns 0 to 3 of the canvas and the top layer only 0 and 1, so the right half
// shows what happens where the source has no pixel. The base is active because Apply Image writes
// to the active layer.
TwoLayers two_layers(Rgba base_colour, Rgba top_colour) {
    Document doc = test::canvas(4, 2);
    Layer base = test::solid_layer(doc, "Base", base_colour, Rect{0, 0, 4, 2});
    Layer top = test::solid_layer(doc, "Top", top_colour, Rect{0, 0, 2, 2});
    TwoLayers out;
    out.base = base.id;
    out.top = top.id;
    doc.layers.push_back(std::move(base));
    doc.layers.push_back(std::move(top));
    out.session = EditSession(std::move(doc));
    out.session.active_layer = out.base;
    return out;
}

// The lookup is dereferenced unchecked, so id must name an existing layer with tiles. The
// reference points into the session and must not outlive it.
const TileMap& tiles_of(const EditSession& s, LayerId id) { return **s.document.layer_tiles(id); }

// The composite is the top colour in columns 0 and 1 and the base colour further right; the
// selection scales how far each target pixel moves towards it.
TEST(ApplyImage, MergedNormalGivesTheCompositeInsideTheSelectionAndKeepsAlpha) {
    TwoLayers d = two_layers({0.2f, 0.3f, 0.4f, 1.f}, {0.9f, 0.1f, 0.5f, 1.f});
    // A transparent pixel of the target keeps its (stray) colour; a half-transparent one
    // takes the composite's colour with its own alpha.
    TileMap& base = **d.session.document.layer_tiles_mut(d.base);
    base.write_pixel(1, 1, {0.7f, 0.7f, 0.7f, 0.f});
    base.write_pixel(1, 0, {0.2f, 0.3f, 0.4f, 0.5f});
    MaskTiles selection;
    for (int32_t x = 0; x < 4; ++x) selection.write_value(x, 0, 1.f);
    // Row 1 has just this pixel selected, at half: red becomes 0.2 + 0.5 · (0.9 − 0.2) = 0.55. The
    // rest of the row is not written and counts as 0.
    selection.write_value(0, 1, 0.5f);
    d.session.document.selection = selection;
    ASSERT_TRUE(apply_image(d.session, ApplyImageParams{}).ok());
    const TileMap& out = tiles_of(d.session, d.base);
    expect_rgba_near(out.read_pixel(0, 0), {0.9f, 0.1f, 0.5f, 1.f});
    expect_rgba_near(out.read_pixel(1, 0), {0.9f, 0.1f, 0.5f, 0.5f});
    // Where the composite is the base itself nothing moves.
    expect_rgba_near(out.read_pixel(3, 0), {0.2f, 0.3f, 0.4f, 1.f});
    // Half selected: half-way; unselected and transparent pixels untouched.
    expect_rgba_near(out.read_pixel(0, 1), {0.55f, 0.2f, 0.45f, 1.f});
    EXPECT_EQ(out.read_pixel(1, 1), (Rgba{0.7f, 0.7f, 0.7f, 0.f}));
    EXPECT_EQ(out.read_pixel(2, 1), (Rgba{0.2f, 0.3f, 0.4f, 1.f}));
    EXPECT_EQ(d.session.history.undo_list().back().step->name(), "Apply Image");
}

// A black target makes the result readable as amount times value: 0.5 · 0.8 = 0.4, and inverted
// 0.5 · (1 − 0.8) = 0.1. The source is grey, 0.8 in all three components, so channel 4 must land
// on the same 0.4 as channel 0.
TEST(ApplyImage, HalfTransparentSourceMovesHalfwayUnlessTheChannelIsTransparency) {
    struct Case {
        uint32_t channel;
        bool invert;
        float want;
    };
    // Source (0.8, 0.8, 0.8, 0.5) onto black: RGB moves half-way to 0.8; Transparency
    // takes the full blend of its alpha 0.5; inverted RGB half-way to 0.2.
    for (const Case c : {Case{0, false, 0.4f}, Case{5, false, 0.5f}, Case{0, true, 0.1f}, Case{4, false, 0.4f}}) {
        TwoLayers d = two_layers({0.f, 0.f, 0.f, 1.f}, {0.8f, 0.8f, 0.8f, 0.5f});
        ApplyImageParams p;
        // Naming the top layer reads it alone; the merged picture is opaque over this base and
        // would hide the source's alpha of 0.5.
        p.source_id = d.top;
        p.channel = c.channel;
        p.invert = c.invert;
        ASSERT_TRUE(apply_image(d.session, p).ok());
        expect_rgba_near(tiles_of(d.session, d.base).read_pixel(0, 0), {c.want, c.want, c.want, 1.f});
        // Where the source is transparent its amount is 0, except for Transparency.
        const float outside = c.channel == 5 ? (c.invert ? 1.f : 0.f) : 0.f;
        expect_rgba_near(tiles_of(d.session, d.base).read_pixel(3, 0), {outside, outside, outside, 1.f});
    }
}

// The index runs over the blend modes without Pass Through. 26 still names a mode; 27 is past the
// end and falls back to Normal instead of failing.
TEST(ApplyImage, BlendIndicesSkipPassThrough) {
    EXPECT_EQ(apply_image_blend_mode(0), BlendMode::Normal);
    EXPECT_EQ(apply_image_blend_mode(1), BlendMode::Dissolve);
    EXPECT_EQ(apply_image_blend_mode(3), BlendMode::Multiply);
    EXPECT_EQ(apply_image_blend_mode(26), BlendMode::Luminosity);
    EXPECT_EQ(apply_image_blend_mode(27), BlendMode::Normal);
    // Multiply at 50 %: 0.5 · 0.4 half-way from 0.5.
    TwoLayers d = two_layers({0.5f, 0.5f, 0.5f, 1.f}, {0.4f, 0.4f, 0.4f, 1.f});
    ApplyImageParams p;
    p.blend = 3;
    p.opacity = 50.f;
    ASSERT_TRUE(apply_image(d.session, p).ok());
    expect_rgba_near(tiles_of(d.session, d.base).read_pixel(0, 0), {0.35f, 0.35f, 0.35f, 1.f});
}

// Each case breaks one precondition. The base is the bottom layer, so source 1 finds nothing under
// it; 999 matches no layer; the last two make the target itself unusable. A refusal must leave no
// undo step behind.
TEST(ApplyImage, TargetAndSourceErrorsRecordNothing) {
    struct Case {
        uint32_t source;
        uint64_t source_id;
        bool active_is_group;
        bool no_active;
        const char* text;
    };
    for (const Case c : {Case{1, 0, false, false, "there is no layer below"},
                         Case{0, 999, false, false, "the source layer no longer exists"},
                         Case{0, 0, true, false, "the target layer is a group"},
                         Case{0, 0, false, true, "no active layer"}}) {
        Document doc = test::canvas(2, 2);
        Layer base = test::solid_layer(doc, "Base", {1, 0, 0, 1}, Rect{0, 0, 2, 2});
        const LayerId base_id = base.id;
        Layer group = test::group_of(doc, "Group", {});
        const LayerId group_id = group.id;
        doc.layers.push_back(std::move(base));
        doc.layers.push_back(std::move(group));
        EditSession s(std::move(doc));
        s.active_layer = c.active_is_group ? std::optional(group_id) : std::optional(base_id);
        if (c.no_active) s.active_layer.reset();
        ApplyImageParams p;
        p.source = c.source;
        p.source_id = LayerId{c.source_id};
        const Status st = apply_image(s, p);
        ASSERT_FALSE(st.ok());
        EXPECT_TRUE(st.error().text() == c.text || st.error().fmt() == c.text) << st.error().fmt();
        EXPECT_TRUE(s.history.undo_list().empty());
    }
}

// The greys 0.1, 0.6 and 0.9 tell which layer was read. From the bottom the stack is Low, the
// group holding Inner, and the adjustment layer.
TEST(ImageSources, TopLayerSkipsAdjustmentsAndGroupsAndLayerBelowSkipsToAPixelLayer) {
    Document doc = test::canvas(1, 1);
    Layer low = test::solid_layer(doc, "Low", {0.1f, 0.1f, 0.1f, 1}, Rect{0, 0, 1, 1});
    Layer inner = test::solid_layer(doc, "Inner", {0.6f, 0.6f, 0.6f, 1}, Rect{0, 0, 1, 1});
    Layer adjustment = test::solid_layer(doc, "Levels", {0.9f, 0.9f, 0.9f, 1}, Rect{0, 0, 1, 1});
    // The layer still carries its 0.9 pixels, so a lookup that forgot to skip adjustment layers
    // would return 0.9 instead of failing.
    adjustment.adjustment = Adjustment{};
    const LayerId adjustment_id = adjustment.id;
    Layer group = test::group_of(doc, "Group", {});
    group.children()->push_back(std::move(inner));
    doc.layers.push_back(std::move(low));
    doc.layers.push_back(std::move(group));
    doc.layers.push_back(std::move(adjustment));
    EditSession s(std::move(doc));
    Result<DenseBuffer> top = read_image_source(s, 2, LayerId{});
    ASSERT_TRUE(top.ok());
    EXPECT_FLOAT_EQ(top->pixels[0].r, 0.6f);
    // Below the adjustment layer: the group is passed over, the raster layer below found.
    s.active_layer = adjustment_id;
    // Source 1 is relative to the active layer and, unlike source 2, does not look inside the
    // group: Inner's 0.6 is ignored and Low's 0.1 returned.
    Result<DenseBuffer> below = read_image_source(s, 1, LayerId{});
    ASSERT_TRUE(below.ok());
    EXPECT_FLOAT_EQ(below->pixels[0].r, 0.1f);
}

// a is the first source's value and b the second's. Index 2 branches on b: at b = 0.4 it gives 2 ·
// 0.8 · 0.4 = 0.64, at b = 0.8 it gives 1 − 2 · 0.6 · 0.2 = 0.76. Index 3 adds and clamps 1.3 to
// 1, index 4 is b − a clamped at 0, and 8 as well as the unknown 42 return a.
TEST(Calculations, ChannelBlendsByName) {
    struct Case {
        uint32_t index;
        float a, b, want;
    };
    for (const Case c : {Case{0, 0.5f, 0.4f, 0.2f}, Case{1, 0.5f, 0.5f, 0.75f}, Case{2, 0.8f, 0.4f, 0.64f},
                         Case{2, 0.4f, 0.8f, 0.76f}, Case{3, 0.7f, 0.6f, 1.f}, Case{4, 0.2f, 0.7f, 0.5f},
                         Case{4, 0.7f, 0.2f, 0.f}, Case{5, 0.2f, 0.7f, 0.5f}, Case{6, 0.2f, 0.7f, 0.7f},
                         Case{7, 0.2f, 0.7f, 0.2f}, Case{8, 0.3f, 0.9f, 0.3f}, Case{42, 0.3f, 0.9f, 0.3f}})
        EXPECT_NEAR(blend_channel_values_by_mode(c.index, c.a, c.b), c.want, 1e-6f) << c.index;
}

// The canvas spans two tiles: Left fills columns 0 to 255, exactly tile 0, and black Right the 44
// columns in tile 1. Tile 1 would hold nothing but zeros, so it is not stored.
TEST(Calculations, GrayNormalStoresTheLumaAndLeavesZerosAbsent) {
    Document doc = test::canvas(300, 1);
    Layer left = test::solid_layer(doc, "Left", {0.2f, 0.4f, 0.6f, 1}, Rect{0, 0, 256, 1});
    Layer right = test::solid_layer(doc, "Right", {0.f, 0.f, 0.f, 1}, Rect{256, 0, 44, 1});
    doc.layers.push_back(std::move(left));
    doc.layers.push_back(std::move(right));
    doc.channels.push_back(AlphaChannel{"Alpha 1", {}});
    doc.channels.push_back(AlphaChannel{"Alpha 2", {}});
    EditSession s(std::move(doc));
    CalculationsParams p;
    // Blend 8 returns the first source's value unchanged, so the channel holds the grey itself:
    // 0.0598 + 0.2348 + 0.0684 = 0.363.
    p.blend = 8;
    ASSERT_TRUE(calculations(s, p).ok());
    ASSERT_EQ(s.document.channels.size(), 3u);
    const AlphaChannel& made = s.document.channels.back();
    EXPECT_EQ(made.name, "Alpha 3");
    EXPECT_NEAR(made.mask.read_value(10, 0), 0.299f * 0.2f + 0.587f * 0.4f + 0.114f * 0.6f, 1e-6f);
    EXPECT_FALSE(made.mask.has_tile(1, 0));
    EXPECT_EQ(s.history.undo_list().back().step->name(), "Calculations");
}

TEST(Calculations, OpacityZeroKeepsSourceTwoAndSelectionResultSelects) {
    Document doc = test::canvas(2, 1);
    Layer one = test::solid_layer(doc, "One", {0.9f, 0.1f, 0.1f, 1}, Rect{0, 0, 2, 1});
    Layer two = test::solid_layer(doc, "Two", {0.1f, 0.3f, 0.1f, 1}, Rect{0, 0, 2, 1});
    const LayerId one_id = one.id, two_id = two.id;
    doc.layers.push_back(std::move(one));
    doc.layers.push_back(std::move(two));
    EditSession s(std::move(doc));
    CalculationsParams p;
    p.first = CalcSource{0, one_id, 0, false};
    p.second = CalcSource{0, two_id, 1, false};
    p.blend = 4;
    // At opacity 0 the blend contributes nothing and the second source, Green of Two, comes
    // through as 0.3.
    p.opacity = 0.f;
    p.to_selection = true;
    ASSERT_TRUE(calculations(s, p).ok());
    ASSERT_TRUE(s.document.selection.has_value());
    EXPECT_FLOAT_EQ(s.document.selection->read_value(1, 0), 0.3f);
    EXPECT_EQ(s.history.undo_list().back().step->name(), "Select");
    // Subtract at full opacity: source 2 − source 1 = 0.3 − 0.1 with Green of One.
    p.first.channel = 1;
    p.opacity = 100.f;
    ASSERT_TRUE(calculations(s, p).ok());
    EXPECT_NEAR(s.document.selection->read_value(0, 0), 0.2f, 1e-6f);
}

// One source that cannot be read is enough to fail the whole calculation. The first source keeps
// its defaults; the second asks for a layer under the only one.
TEST(Calculations, LayerBelowOnTheBottomLayerFails) {
    Document doc = test::canvas(2, 1);
    Layer one = test::solid_layer(doc, "One", {0.9f, 0.1f, 0.1f, 1}, Rect{0, 0, 2, 1});
    const LayerId id = one.id;
    doc.layers.push_back(std::move(one));
    EditSession s(std::move(doc));
    s.active_layer = id;
    CalculationsParams p;
    p.second.source = 1;
    const Status st = calculations(s, p);
    ASSERT_FALSE(st.ok());
    EXPECT_EQ(st.error().text(), "there is no layer below");
    EXPECT_TRUE(s.history.undo_list().empty());
}

}  // namespace
}  // namespace orvane
