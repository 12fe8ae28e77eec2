// Every layer effect drawn around a red disc (radius 10 about (32, 32), hard edged) on a
// white backdrop, with values worked out by hand at chosen pixels. Column 32 crosses the
// disc from row 22 to row 42; (31, 42) and (31, 22) already lie outside it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "composite/composite_context.h"
#include "composite/compositor.h"
#include "composite/effect_plane.h"
#include "composite/effect_renderer.h"
#include "composite/layer_effects.h"
#include "base/parallel.h"
#include "model/pattern_registration.h"
#include "composite/effect_renderer_work.h"
#include "pixels/blend/blend_rows_kernel.h"
#include "support/vector_targets.h"

namespace orvane {
namespace {

constexpr int32_t kSide = 64;
constexpr float kTol = 2e-6f;
const Rgba kRed{1.f, 0.f, 0.f, 1.f};
const Rgba kWhite{1.f, 1.f, 1.f, 1.f};
const Rgba kBlack{0.f, 0.f, 0.f, 1.f};

bool in_disc(int32_t x, int32_t y) { return (x - 32) * (x - 32) + (y - 32) * (y - 32) <= 100; }

TileMap disc_tiles() {
    TileMap tiles;
    for (int32_t y = 0; y < kSide; ++y)
        for (int32_t x = 0; x < kSide; ++x)
            if (in_disc(x, y)) tiles.write_pixel(x, y, kRed);
    return tiles;
}

struct Options {
    float fill = 1.f;
    BlendMode mode = BlendMode::Normal;
    float opacity = 1.f;
    bool blend_interior = false;
    bool transparency_shapes = true;
    Rect rect{0, 0, kSide, kSide};
};

struct Image {
    Rect rect;
    std::vector<Rgba> pixels;
    Rgba at(int32_t x, int32_t y) const {
        return pixels[size_t(y - rect.y) * size_t(rect.width) + size_t(x - rect.x)];
    }
};

Image render(const LayerStyle& style, const Options& o = {}) {
    static const TileMap tiles = disc_tiles();
    Image image{o.rect, std::vector<Rgba>(size_t(o.rect.width) * size_t(o.rect.height), kWhite)};
    render_layer_effects(tiles, nullptr, nullptr, style, o.fill, o.mode, o.opacity, o.blend_interior,
                         o.transparency_shapes, image.pixels, o.rect);
    return image;
}

void expect_rgba(const Rgba& got, const Rgba& want, const std::string& what) {
    EXPECT_NEAR(got.r, want.r, kTol) << what;
    EXPECT_NEAR(got.g, want.g, kTol) << what;
    EXPECT_NEAR(got.b, want.b, kTol) << what;
    EXPECT_NEAR(got.a, want.a, kTol) << what;
}

struct Probe {
    int32_t x, y;
    Rgba want;
};

void expect_probes(const Image& image, std::initializer_list<Probe> probes, const std::string& what) {
    for (const Probe& p : probes)
        expect_rgba(image.at(p.x, p.y), p.want, what + " at (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")");
}

// Multiply black at the quantised 0.75 leaves 64/255 of the backdrop.
constexpr float k75 = 191.f / 255.f;
const float kShadowed = 64.f / 255.f;

Rgba grey(float v) { return {v, v, v, 1.f}; }

TEST(EffectRenderer, OffsetsAndMargins) {
    EXPECT_EQ(effect_offset(120.f, 10.f), std::make_pair(5, 9));  // right and down
    EXPECT_EQ(effect_offset(90.f, 5.f), std::make_pair(0, 5));
    EXPECT_EQ(effect_offset(0.f, 3.f), std::make_pair(-3, 0));
    EXPECT_EQ(effect_offset(NAN, 3.f), std::make_pair(0, 0));
    EXPECT_EQ(effect_offset(180.f, 1e30f).first, INT32_MAX);  // saturates
    LayerStyle s;
    s.drop_shadow = Shadow{};
    s.drop_shadow->distance = 5.f;
    s.drop_shadow->size = 5.f;
    EXPECT_EQ(effect_working_margin(s), 12);
    LayerStyle stroke;
    stroke.stroke = Stroke{};
    stroke.stroke->size = 3.f;
    EXPECT_EQ(effect_working_margin(stroke), 5);
    LayerStyle bevel;
    bevel.bevel = Bevel{};
    bevel.bevel->size = 5.f;
    bevel.bevel->soften = 2.f;
    EXPECT_EQ(effect_working_margin(bevel), 9);
    LayerStyle overlay;
    overlay.color_overlay = Overlay{};
    overlay.inner_shadow = Shadow{};
    overlay.inner_glow = Glow{};
    overlay.satin = Satin{};
    EXPECT_EQ(effect_working_margin(overlay), 0);
    // NaN is ignored, a margin no parameter range allows is capped.
    s.drop_shadow->distance = NAN;
    EXPECT_EQ(effect_working_margin(s), 0);
    s.drop_shadow->distance = 1e12f;
    EXPECT_EQ(effect_working_margin(s), kMaxEffectMargin);
}

TEST(EffectRenderer, NoiseDependsOnlyOnTheDocumentPosition) {
    EXPECT_EQ(effect_noise(3, 4, kEffectNoiseSeed), effect_noise(3, 4, kEffectNoiseSeed));
    EXPECT_NE(effect_noise(3, 4, kEffectNoiseSeed), effect_noise(4, 3, kEffectNoiseSeed));
    // (0, 0) with seed 0 hashes to 0: r = 0 gives −1.
    EXPECT_EQ(effect_noise(0, 0, 0), -1.f);
    for (int32_t i = -50; i < 50; ++i) {
        const float v = effect_noise(i * 37, -i * 11, kGlowJitterSeed);
        EXPECT_GE(v, -1.f);
        EXPECT_LT(v, 1.f);
    }
}

TEST(EffectRenderer, DropShadowOffsetAndSpread) {
    LayerStyle s;
    Shadow d;
    d.angle = 90.f;  // straight down by 5: the shadow's disc spans rows 27 … 47
    d.distance = 5.f;
    d.size = 4.f;
    d.spread = 1.f;  // grown by 4, no blur
    s.drop_shadow = d;
    expect_probes(render(s),
                  {{32, 32, kRed},
                   {32, 44, grey(kShadowed)},
                   {32, 51, grey(kShadowed)},  // distance 4 from the shadow's disc
                   {32, 52, kWhite},
                   {32, 16, kWhite}},
                  "drop shadow");
    // Knock-out off with fill 0: the shadow shows through the empty layer.
    s.drop_shadow->knocks_out = false;
    Options o;
    o.fill = 0.f;
    // (32, 22) lies 5 above the shadow's disc, beyond its spread.
    expect_probes(render(s, o), {{32, 40, grey(kShadowed)}, {32, 22, kWhite}}, "shadow through fill 0");
    s.drop_shadow->knocks_out = true;
    expect_probes(render(s, o), {{32, 40, kWhite}, {32, 44, grey(kShadowed)}}, "knocked out");
}

TEST(EffectRenderer, InnerShadow) {
    LayerStyle s;
    Shadow d;
    d.angle = 90.f;
    d.distance = 5.f;
    d.size = 0.f;
    s.inner_shadow = d;
    expect_probes(render(s),
                  {{32, 26, Rgba{kShadowed, 0.f, 0.f, 1.f}},  // above it lies (32, 21), outside
                   {32, 27, kRed},
                   {32, 32, kRed},
                   {32, 20, kWhite}},
                  "inner shadow");
}

TEST(EffectRenderer, OuterGlowPrecise) {
    LayerStyle s;
    Glow g;
    g.blend = BlendMode::Normal;
    g.color = {0.f, 0.f, 1.f};
    g.precise = true;
    g.size = 10.f;
    g.range = 0.5f;
    s.outer_glow = g;
    // (32, 45) lies 3 below the disc: plane 0.5 · (1 − 3/11), range 128/255.
    const float t = 0.5f * (1.f - 3.f / 11.f) / (128.f / 255.f);
    const float a = t * k75;
    expect_probes(render(s), {{32, 45, Rgba{1.f - a, 1.f - a, 1.f, 1.f}}, {32, 55, kWhite}, {32, 32, kRed}},
                  "outer glow");
}

TEST(EffectRenderer, InnerGlowEdgeAndCenter) {
    LayerStyle s;
    Glow g;
    g.blend = BlendMode::Normal;
    g.color = {1.f, 1.f, 0.f};
    g.precise = true;
    g.size = 10.f;
    g.range = 0.5f;
    s.inner_glow = g;
    // (32, 23) is a diagonal step from (31, 22) outside the disc.
    const float w = std::min(0.5f * (1.f - 1.4142135f / 11.f) / (128.f / 255.f), 1.f);
    expect_probes(render(s), {{32, 23, Rgba{1.f, w * k75, 0.f, 1.f}}, {32, 20, kWhite}}, "inner glow edge");
    s.inner_glow->center = true;
    const Image c = render(s);
    expect_rgba(c.at(32, 23), Rgba{1.f, (1.f - w) * k75, 0.f, 1.f}, "inner glow centre");
    // A Center glow grows towards the middle.
    EXPECT_GT(c.at(32, 32).g, 0.6f);
    EXPECT_GT(c.at(32, 32).g, c.at(32, 23).g);
}

TEST(EffectRenderer, Satin) {
    LayerStyle s;
    Satin satin;
    satin.angle = 0.f;  // offsets (−3, 0) and (3, 0)
    satin.distance = 3.f;
    satin.size = 0.f;
    satin.invert = false;
    s.satin = satin;
    const float k = 1.f - 128.f / 255.f;
    expect_probes(render(s), {{41, 32, Rgba{k, 0.f, 0.f, 1.f}}, {32, 32, kRed}, {45, 32, kWhite}}, "satin");
    s.satin->invert = true;
    expect_probes(render(s), {{41, 32, kRed}, {32, 32, Rgba{k, 0.f, 0.f, 1.f}}}, "inverted satin");
}

TEST(EffectRenderer, ColorOverlayAndOpacityRounding) {
    LayerStyle s;
    Overlay o;
    o.color = {0.f, 1.f, 0.f};
    o.opacity = 0.3f;  // drawn as 77/255
    s.color_overlay = o;
    const float a = 77.f / 255.f;
    expect_probes(render(s), {{32, 32, Rgba{1.f - a, a, 0.f, 1.f}}, {2, 2, kWhite}}, "colour overlay");
    // Without transparency shapes the overlay covers the whole rectangle.
    Options off;
    off.transparency_shapes = false;
    s.color_overlay->opacity = 1.f;
    expect_probes(render(s, off), {{2, 2, Rgba{0.f, 1.f, 0.f, 1.f}}, {32, 32, Rgba{0.f, 1.f, 0.f, 1.f}}},
                  "overlay without shapes");
}

// A gradient overlay from black to white at 90°.
GradientOverlay black_to_white() {
    GradientOverlay g;
    g.from = {0.f, 0.f, 0.f};
    g.to = {1.f, 1.f, 1.f};
    g.angle = 90.f;
    return g;
}

TEST(EffectRenderer, GradientOverlayLinearAndReversed) {
    LayerStyle s;
    GradientOverlay g = black_to_white();
    g.scale = 0.5f;  // the box 22 … 43 gives half a length of 10.5 · 0.5
    s.gradient_overlay = g;
    const float t = (0.5f / 5.25f + 1.f) * 0.5f;
    const float mid = -t * t * t + 1.5f * t * t + 0.5f * t;
    expect_probes(render(s), {{32, 27, kWhite}, {32, 38, kBlack}, {32, 32, grey(mid)}, {2, 2, kWhite}},
                  "gradient overlay");
    s.gradient_overlay->reverse = true;
    expect_probes(render(s), {{32, 27, kBlack}, {32, 38, kWhite}}, "reversed");
    s.gradient_overlay->style = 3;  // reflected: 0 on the centre line, 1 at both edges
    expect_probes(render(s), {{32, 27, kBlack}, {32, 38, kBlack}}, "reflected reversed");
}

TEST(EffectRenderer, PatternOverlay) {
    Pattern checker{"effect test checker", 2, 2,
                    {0.2f, 0.4f, 0.6f, 1.f, 0.8f, 0.6f, 0.4f, 1.f, 0.f, 0.f, 1.f, 1.f, 1.f, 1.f, 0.f, 0.5f}};
    register_global_patterns({checker});
    LayerStyle s;
    PatternOverlay p;
    p.pattern = "effect test checker";
    s.pattern_overlay = p;
    expect_probes(render(s),
                  {{32, 32, Rgba{0.2f, 0.4f, 0.6f, 1.f}},
                   {33, 32, Rgba{0.8f, 0.6f, 0.4f, 1.f}},
                   {32, 33, Rgba{0.f, 0.f, 1.f, 1.f}},
                   {33, 33, Rgba{1.f, 0.5f, 0.f, 1.f}},  // half-transparent texel over red
                   {2, 2, kWhite}},
                  "pattern overlay");
    // Scale 0.5 halves the tile once: every texel becomes the mean of the four.
    s.pattern_overlay->scale = 0.5f;
    const Image half = render(s);
    expect_rgba(half.at(32, 32), half.at(33, 33), "halved pattern is uniform");
    // An unknown pattern draws nothing.
    s.pattern_overlay->pattern = "no such pattern";
    expect_probes(render(s), {{32, 32, kRed}, {33, 33, kRed}}, "unknown pattern");
}

TEST(EffectRenderer, StrokeInsideCentreOutside) {
    struct Case {
        uint8_t position;
        float size;
        std::vector<Probe> probes;
    };
    const float partial = 3.f - 3.236068f + 1.f;  // (32, 39): 3.236 from (31, 42)
    const float partial_centre = 2.f - 2.236068f + 1.f;
    const Case cases[] = {
        {0, 3.f, {{32, 45, kBlack}, {32, 46, kWhite}, {32, 42, kRed}, {32, 32, kRed}}},
        {1, 3.f,
         {{32, 40, kBlack}, {32, 39, Rgba{1.f - partial, 0.f, 0.f, 1.f}}, {32, 38, kRed}, {32, 43, kWhite}}},
        {2, 4.f,
         {{32, 44, kBlack},
          {32, 45, kWhite},
          {32, 42, kBlack},
          {32, 41, kBlack},
          {32, 40, Rgba{1.f - partial_centre, 0.f, 0.f, 1.f}},
          {32, 39, kRed}}},
    };
    for (const Case& c : cases) {
        LayerStyle s;
        Stroke stroke;
        stroke.position = c.position;
        stroke.size = c.size;
        s.stroke = stroke;
        const Image image = render(s);
        for (const Probe& p : c.probes)
            expect_rgba(image.at(p.x, p.y), p.want,
                        "stroke " + std::to_string(c.position) + " at (" + std::to_string(p.x) + ", " +
                            std::to_string(p.y) + ")");
    }
}

TEST(EffectRenderer, StrokeHidesTheShadowUnderIt) {
    LayerStyle s;
    Shadow d;
    d.angle = 90.f;
    d.distance = 5.f;
    d.size = 0.f;
    s.drop_shadow = d;
    Stroke stroke;
    stroke.size = 3.f;
    stroke.color = {0.f, 0.f, 1.f};
    s.stroke = stroke;
    expect_probes(render(s), {{32, 45, Rgba{0.f, 0.f, 1.f, 1.f}}, {32, 47, grey(kShadowed)}}, "stroke over shadow");
}

TEST(EffectRenderer, BevelEveryStyleWithGlossContour) {
    // Altitude 90 and the Cone gloss contour put every flat pixel in full shadow: the
    // inner painting darkens the disc's middle, the outer painting the far backdrop.
    const Rgba dark_red{kShadowed, 0.f, 0.f, 1.f};
    struct Case {
        uint8_t style;
        Rgba middle;
        Rgba far;
    };
    const Case cases[] = {
        {0, dark_red, kWhite},
        {1, kRed, grey(kShadowed)},
        {2, dark_red, grey(kShadowed)},
        {3, dark_red, grey(kShadowed)},
        {4, kRed, kWhite},
    };
    for (const Case& c : cases) {
        LayerStyle s;
        Bevel b;
        b.style = c.style;
        b.altitude = 90.f;
        b.gloss = 1;
        s.bevel = b;
        const Image image = render(s);
        expect_rgba(image.at(32, 32), c.middle, "bevel middle, style " + std::to_string(c.style));
        expect_rgba(image.at(2, 2), c.far, "bevel far, style " + std::to_string(c.style));
    }
}

TEST(EffectRenderer, InnerBevelLightsTopAndShadesBottom) {
    LayerStyle s;
    s.bevel = Bevel{};
    const Image image = render(s);
    EXPECT_GT(image.at(32, 23).g, 0.2f);  // Screen white on the top edge
    EXPECT_EQ(image.at(32, 23).r, 1.f);
    EXPECT_LT(image.at(32, 41).r, 0.8f);  // Multiply black on the bottom edge
    expect_rgba(image.at(32, 32), kRed, "flat middle");
    expect_rgba(image.at(2, 2), kWhite, "outside");
    // Emboss lights the rise above the top edge (Screen white on white changes
    // nothing); Pillow Emboss paints the outside with the direction reversed, in shadow.
    s.bevel->style = 2;
    expect_rgba(render(s).at(32, 20), kWhite, "emboss outside the top edge");
    s.bevel->style = 3;
    EXPECT_LT(render(s).at(32, 20).r, 0.9f);
}

TEST(EffectRenderer, OpacityAndFill) {
    LayerStyle s;
    Overlay o;
    o.color = {0.f, 1.f, 0.f};
    s.color_overlay = o;
    Shadow d;
    d.angle = 90.f;
    d.size = 0.f;
    s.drop_shadow = d;
    Options zero;
    zero.opacity = 0.f;
    const Image unchanged = render(s, zero);
    for (const Rgba& p : unchanged.pixels) ASSERT_EQ(p, kWhite);
    // Opacity 0.5 mixes content and effects together with the backdrop.
    Options half;
    half.opacity = 128.f / 255.f;
    expect_rgba(render(s, half).at(32, 32), Rgba{1.f - 128.f / 255.f, 1.f, 1.f - 128.f / 255.f, 1.f}, "half");
    // Fill 0 leaves out the content but draws the overlay; with interior blending the
    // overlay goes with the content.
    Options fill0;
    fill0.fill = 0.f;
    expect_rgba(render(s, fill0).at(32, 32), Rgba{0.f, 1.f, 0.f, 1.f}, "fill 0");
    fill0.blend_interior = true;
    expect_rgba(render(s, fill0).at(32, 32), kWhite, "fill 0 interior");
    LayerStyle stroke_only;
    stroke_only.stroke = Stroke{};
    expect_rgba(render(stroke_only, fill0).at(32, 45), kBlack, "stroke stays with fill 0");
}

TEST(EffectRenderer, CopiesDrawBeforeTheMainInstance) {
    LayerStyle s;
    Overlay main;
    main.color = {0.f, 0.f, 1.f};
    main.opacity = 0.5f;
    Overlay first;
    first.color = {0.f, 1.f, 0.f};
    Overlay second;
    second.color = {1.f, 1.f, 0.f};
    s.color_overlay = main;
    s.copies.color_overlay = {first, second};
    // Second copy, then first (green, opaque), then the main at 128/255.
    const float a = 128.f / 255.f;
    expect_rgba(render(s).at(32, 32), Rgba{0.f, 1.f - a, a, 1.f}, "instance order");
}

TEST(EffectRenderer, OverlappingRectanglesAgree) {
    LayerStyle s;
    Shadow d;
    d.noise = 0.4f;
    d.size = 6.f;
    s.drop_shadow = d;
    Glow g;
    g.noise = 0.3f;
    g.gradient = GradientOverlay{};
    g.jitter = 0.5f;
    s.outer_glow = g;
    s.stroke = Stroke{};
    const Image whole = render(s);
    Options part;
    part.rect = Rect{16, 8, 40, 40};
    const Image piece = render(s, part);
    for (int32_t y = 8; y < 48; ++y)
        for (int32_t x = 16; x < 56; ++x) ASSERT_EQ(piece.at(x, y), whole.at(x, y)) << x << ", " << y;
}

TEST(EffectRenderer, DissolveBufferStartsTransparent) {
    LayerStyle s;
    s.stroke = Stroke{};
    const TileMap tiles = disc_tiles();
    const DenseBuffer b = render_layer_effects_buffer(tiles, nullptr, nullptr, s, 1.f, Rect{0, 0, kSide, kSide});
    ASSERT_EQ(b.pixels.size(), size_t(kSide) * kSide);
    EXPECT_EQ(b.pixels[size_t(32) * kSide + 32], kRed);
    EXPECT_EQ(b.pixels[size_t(45) * kSide + 32], kBlack);
    EXPECT_EQ(b.pixels[size_t(2) * kSide + 2], Rgba{});
}

// A style using every effect, noise and jitter included.
LayerStyle everything() {
    LayerStyle s;
    Shadow d;
    d.noise = 0.3f;
    d.size = 7.5f;
    d.contour = 5;
    d.anti_aliased = true;
    s.drop_shadow = d;
    s.copies.drop_shadow = {Shadow{}};
    Shadow inner;
    inner.size = 4.f;
    inner.noise = 0.2f;
    s.inner_shadow = inner;
    Glow outer;
    outer.size = 12.f;
    outer.noise = 0.2f;
    outer.gradient = GradientOverlay{};
    outer.jitter = 0.3f;
    s.outer_glow = outer;
    Glow ig;
    ig.size = 9.f;
    ig.contour = 7;
    ig.anti_aliased = true;
    s.inner_glow = ig;
    Bevel b;
    b.technique = 2;
    b.soften = 1.5f;
    b.gloss = 3;
    b.gloss_aa = true;
    b.shape = BevelShape{6, 0.4f, true};
    b.texture = BevelTexture{"", 0.7f, 0.5f, true};
    s.bevel = b;
    Overlay o;
    o.color = {0.1f, 0.7f, 0.3f};
    o.opacity = 0.2f;
    s.color_overlay = o;
    GradientOverlay go;
    go.style = 2;
    go.opacity = 0.4f;
    go.stops = {{0.f, 0.3f, {1.f, 0.f, 0.f}}, {0.6f, 0.5f, {0.f, 0.f, 1.f}}, {1.f, 0.5f, {1.f, 1.f, 0.f}}};
    go.alpha_stops = {{0.f, 0.5f, 1.f}, {1.f, 0.5f, 0.2f}};
    s.gradient_overlay = go;
    Stroke st;
    st.position = 2;
    st.size = 5.f;
    st.fill = 1;
    st.gradient = GradientOverlay{};
    st.gradient->style = 5;
    s.stroke = st;
    s.satin = Satin{};
    PatternOverlay p;
    p.scale = 0.3f;
    p.opacity = 0.5f;
    s.pattern_overlay = p;
    return s;
}

std::vector<uint8_t> bytes_of(const std::vector<Rgba>& pixels) {
    std::vector<uint8_t> out(pixels.size() * sizeof(Rgba));
    std::memcpy(out.data(), pixels.data(), out.size());
    return out;
}

TEST(EffectRenderer, DeterministicOnEveryRunAndPoolSize) {
    const LayerStyle s = everything();
    std::vector<uint8_t> first;
    for (size_t workers : {size_t(1), size_t(15), size_t(1), size_t(15)}) {
        ScopedPoolSize pool(workers);
        const std::vector<uint8_t> got = bytes_of(render(s).pixels);
        if (first.empty())
            first = got;
        else
            ASSERT_EQ(got, first) << workers << " workers";
    }
}

// A composite sets the thread's depth and document rectangle for itself only: an effect
// render after it (a PSD's layer effects, Create Layers, a preview) gives what it gave
// before, whichever document was composited.
TEST(EffectRenderer, ACompositeLeavesNoSettingsForTheNextRender) {
    LayerStyle s;
    s.gradient_overlay = black_to_white();
    Options whole_document;
    whole_document.transparency_shapes = false;  // the gradient spans the document
    for (const Options& o : {Options{}, whole_document}) {
        const std::vector<uint8_t> before = bytes_of(render(s, o).pixels);
        Document doc;
        doc.width = 300;
        doc.height = 20;
        doc.bit_depth = 8;
        Layer layer = doc.new_raster_layer("disc");
        *layer.tiles() = disc_tiles();
        doc.layers.push_back(std::move(layer));
        composite_visible_layers(doc, Rect{0, 0, 300, 20});
        EXPECT_TRUE(bytes_of(render(s, o).pixels) == before) << "transparency shapes " << o.transparency_shapes;
    }
}

TEST(EffectRenderer, DeterministicThroughTheCompositor) {
    Document doc;
    doc.width = kSide;
    doc.height = kSide;
    doc.bit_depth = 8;
    Layer layer = doc.new_raster_layer("disc");
    *layer.tiles() = disc_tiles();
    layer.style = everything();
    layer.props.opacity = 0.9f;
    layer.props.fill = 0.6f;
    doc.layers.push_back(std::move(layer));
    RecycledPixels first;
    for (size_t workers : {size_t(1), size_t(15), size_t(15)}) {
        ScopedPoolSize pool(workers);
        const DenseBuffer image = composite_visible_layers(doc, Rect{0, 0, kSide, kSide});
        if (first.empty()) {
            first = image.pixels;
            // The style is drawn: the stroke reaches outside the disc.
            EXPECT_GT(image.pixel_at(32, 44).a, 0.f);
        } else {
            ASSERT_EQ(std::memcmp(image.pixels.data(), first.data(), first.size() * sizeof(Rgba)), 0)
                << workers << " workers";
        }
    }
}

// The merge of the outer and inner buffers and its mix into the destination run as a row
// kernel: on every vector target it gives the bits of mix_pixels pixel by pixel, with
// transparent and half-covered pixels, weights at and below 0 (the pixel kept) and NaN, and
// a row whose length is no multiple of the vector.
TEST(EffectRenderer, MixRowKernelGivesMixPixelsBitsOnEveryVectorTarget) {
    const std::vector<Rgba> p = {{0.2f, 0.4f, 0.6f, 1.f}, {0.f, 0.f, 0.f, 0.f}, {0.3f, 0.1f, 0.9f, 0.37f},
                                 {1.f, 1.f, 1.f, 0.5f},   {0.7f, 0.2f, 0.1f, 0.f}, {0.11f, 0.23f, 0.31f, 0.77f},
                                 {0.5f, 0.5f, 0.5f, 1.f}, {0.9f, 0.8f, 0.7f, 0.01f}, {0.f, 1.f, 0.f, 0.63f},
                                 {0.25f, 0.5f, 0.75f, 0.2f}, {0.6f, 0.6f, 0.1f, 1.f}};
    std::vector<Rgba> x(p.rbegin(), p.rend());
    x[3] = {0.f, 0.f, 0.f, 0.f};
    const std::vector<float> weights = {0.3f,  1.f, 0.f, -0.2f, 0.77f, std::nanf(""), 0.5f, 1.f, 0.123f, 0.9f, 0.0001f};
    auto bits = [](const Rgba& c) {
        uint32_t b[4];
        std::memcpy(b, &c, sizeof b);
        return std::vector<uint32_t>(b, b + 4);
    };
    test::for_each_vector_target(blend_rows_compiled_targets(), [&](int64_t) {
        for (const bool per_pixel : {false, true}) {
            for (const float weight : {1.f, 0.45f}) {
                std::vector<Rgba> out(p.size());
                mix_pixel_row_kernel(&out[0].r, &p[0].r, &x[0].r, per_pixel ? weights.data() : nullptr, weight,
                                     p.size());
                for (size_t i = 0; i < p.size(); ++i) {
                    const float w = per_pixel ? weights[i] : weight;
                    const Rgba want = per_pixel && !(w > 0.f) ? p[i] : effects::mix_pixels(p[i], x[i], w);
                    EXPECT_EQ(bits(out[i]), bits(want)) << "pixel " << i << " weight " << w;
                }
            }
        }
    });
}

// The effects paint through the vector row kernel: on every vector target, in every mode, a
// painted row gives the bits of paint pixel by pixel, over transparent, partly covered (on
// and off the 8-bit grid) and opaque pixels, with strengths of NaN, ±0, a denormal, above 1
// and infinite, in rows whose lengths are no multiple of the vector.
TEST(EffectRenderer, PaintRowGivesPaintBitsOnEveryVectorTarget) {
    const std::vector<Rgba> backdrop = {
        {0.2f, 0.4f, 0.6f, 1.f},        {0.f, 0.f, 0.f, 0.f},          {0.3f, 0.1f, 0.9f, 0.37f},
        {1.f, 1.f, 1.f, 128.f / 255.f}, {0.7f, 0.2f, 0.1f, 0.f},       {51.f / 255.f, 0.f, 1.f, 77.f / 255.f},
        {0.5f, 0.5f, 0.5f, 1.f},        {0.9f, 0.8f, 0.7f, 0.01f},     {0.f, 1.f, 0.f, 161.f / 255.f},
        {0.25f, 0.5f, 0.75f, 0.2f},     {0.6f, 0.6f, 0.1f, 1.f},       {1.f, 0.f, 0.f, 1.f / 255.f},
        {0.f, 0.f, 1.f, 254.f / 255.f}, {0.33f, 0.66f, 0.99f, 0.5f},   {0.f, 0.f, 0.f, 1.f},
        {1.f, 1.f, 1.f, 1.f},           {102.f / 255.f, 1.f, 0.f, 0.6f}, {0.4f, 0.4f, 0.4f, 0.4f},
        {0.8f, 0.1f, 0.3f, 0.9f}};
    const std::vector<Rgba> colours = {{0.f, 0.f, 0.f, 1.f},  {1.f, 0.5f, 0.25f, 1.f}, {51.f / 255.f, 1.f, 0.f, 1.f},
                                       {0.31f, 0.72f, 0.05f, 1.f}, {1.f, 1.f, 1.f, 1.f}};
    const float denormal = std::numeric_limits<float>::denorm_min();
    const std::vector<float> strengths = {0.3f,   1.f,      0.f,    -0.f,          -0.2f, std::nanf(""), 2.5f,
                                          128.f / 255.f, denormal, 1e-30f, INFINITY,     0.77f, 51.f / 255.f, 0.5f,
                                          1.f / 255.f,   -INFINITY, 0.999f, 77.f / 255.f,  0.123f};
    ASSERT_EQ(strengths.size(), backdrop.size());
    auto bits = [](const Rgba& c) {
        uint32_t b[4];
        std::memcpy(b, &c, sizeof b);
        return std::vector<uint32_t>(b, b + 4);
    };
    test::for_each_vector_target(blend_rows_compiled_targets(), [&](int64_t) {
        for (int code = 0; code < kBlendModeCount; ++code) {
            const BlendMode mode = BlendMode(code);
            for (size_t shift = 0; shift < colours.size(); ++shift) {
                std::vector<Rgba> colour(backdrop.size());
                for (size_t i = 0; i < colour.size(); ++i) colour[i] = colours[(i + shift) % colours.size()];
                for (const size_t count : {backdrop.size(), size_t(3)}) {
                    std::vector<Rgba> got(backdrop.begin(), backdrop.begin() + ptrdiff_t(count));
                    effects::paint_row(got.data(), colour.data(), strengths.data(), count, mode);
                    for (size_t i = 0; i < count; ++i) {
                        Rgba want = backdrop[i];
                        effects::paint(want, {colour[i].r, colour[i].g, colour[i].b}, mode, strengths[i]);
                        EXPECT_EQ(bits(got[i]), bits(want)) << "mode " << code << " pixel " << i;
                    }
                }
            }
        }
    });
}

}  // namespace
}  // namespace orvane
