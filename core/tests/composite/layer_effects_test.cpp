// A layer whose masks hide its effects: the mask weights everything the layer and its
// drop shadow added, as one fade towards the pixels underneath.
#include <gtest/gtest.h>

#include <vector>

#include "composite/layer_effects.h"

namespace orvane {
namespace {

constexpr int32_t kSide = 64;
const Rgba kWhite{1.f, 1.f, 1.f, 1.f};

// A red square (10 … 29)² with a black drop shadow 12 pixels straight down.
Layer square_layer() {
    Layer layer;
    for (int32_t y = 10; y < 30; ++y)
        for (int32_t x = 10; x < 30; ++x) layer.tiles()->write_pixel(x, y, Rgba{1.f, 0.f, 0.f, 1.f});
    LayerStyle style;
    Shadow shadow;
    shadow.angle = 90.f;
    shadow.distance = 12.f;
    shadow.size = 0.f;
    shadow.opacity = 1.f;
    style.drop_shadow = shadow;
    layer.style = style;
    return layer;
}

LayerMask grey_mask(float v, float density) {
    Layer mask_layer;
    for (int32_t y = 0; y < kSide; ++y)
        for (int32_t x = 0; x < kSide; ++x) mask_layer.tiles()->write_pixel(x, y, Rgba{v, v, v, 1.f});
    LayerMask mask(std::move(mask_layer), 0.f);
    mask.density = density;
    return mask;
}

DenseBuffer draw(const Layer& layer) {
    DenseBuffer buffer{Rect{0, 0, kSide, kSide}, RecycledPixels(size_t(kSide) * kSide, kWhite)};
    composite_layer_with_masked_effects(layer, *layer.tiles(), *layer.style, layer.props, buffer);
    return buffer;
}

constexpr int32_t kShadowX = 20, kShadowY = 35, kContentX = 20, kContentY = 20;

struct HideCase {
    const char* name;
    float value, density, weight;  // the mask's grey and density; the expected fade
};

TEST(MaskedEffects, TheLayerMaskFadesContentAndShadowTogether) {
    Layer plain = square_layer();
    const DenseBuffer full = draw(plain);
    ASSERT_LT(full.pixel_at(kShadowX, kShadowY).r, 0.01f);  // the shadow is there
    for (const HideCase& c : std::vector<HideCase>{{"black hides", 0.f, 1.f, 0.f},
                                                   {"half", 0.5f, 1.f, 0.5f},
                                                   {"density 0", 0.f, 0.f, 1.f},
                                                   {"black at density 0.5", 0.f, 0.5f, 0.5f}}) {
        Layer layer = square_layer();
        layer.mask = grey_mask(c.value, c.density);
        layer.props.mask_hides_effects = true;
        const DenseBuffer out = draw(layer);
        for (auto [x, y] : {std::pair{kShadowX, kShadowY}, std::pair{kContentX, kContentY}}) {
            const Rgba f = full.pixel_at(x, y), o = out.pixel_at(x, y);
            EXPECT_NEAR(o.r, 1.f + (f.r - 1.f) * c.weight, 1e-5f) << c.name << " " << x << "," << y;
            EXPECT_NEAR(o.g, 1.f + (f.g - 1.f) * c.weight, 1e-5f) << c.name;
        }
    }
}

TEST(MaskedEffects, WithoutTheFlagTheMaskStaysInsideTheLayer) {
    Layer layer = square_layer();
    layer.mask = grey_mask(0.f, 1.f);
    const DenseBuffer hidden_flag_off = draw(layer);
    // The black mask hides the content and so the shadow cast by it: nothing is drawn.
    EXPECT_EQ(hidden_flag_off.pixel_at(kContentX, kContentY), kWhite);
    layer.mask->enabled = false;
    layer.props.mask_hides_effects = true;
    const DenseBuffer disabled = draw(layer);
    Layer plain = square_layer();
    EXPECT_EQ(disabled.pixels, draw(plain).pixels);
}

TEST(MaskedEffects, VectorMaskHidesOutsideItsTilesAndWeightsMultiply) {
    Layer layer = square_layer();
    VectorMask vm;
    for (int32_t y = 0; y < 32; ++y)
        for (int32_t x = 0; x < kSide; ++x) vm.coverage.write_value(x, y, 0.5f);
    layer.vector_mask = vm;
    layer.props.vector_mask_hides_effects = true;
    Layer plain = square_layer();
    const DenseBuffer full = draw(plain);
    const DenseBuffer out = draw(layer);
    // The coverage's one tile spans the whole buffer: rows from 32 on hold 0 and fade out.
    EXPECT_EQ(out.pixel_at(kShadowX, kShadowY), kWhite);
    EXPECT_NEAR(out.pixel_at(kContentX, kContentY).g, 1.f + (full.pixel_at(kContentX, kContentY).g - 1.f) * 0.5f, 1e-6f);
    layer.mask = grey_mask(0.5f, 1.f);
    layer.props.mask_hides_effects = true;
    const DenseBuffer both = draw(layer);
    EXPECT_NEAR(both.pixel_at(kContentX, kContentY).g, 1.f + (full.pixel_at(kContentX, kContentY).g - 1.f) * 0.25f, 1e-6f);
    layer.mask.reset();
    layer.vector_mask->enabled = false;  // the flag stays set: a disabled mask takes no part
    EXPECT_EQ(draw(layer).pixels, full.pixels);
}

}  // namespace
}  // namespace orvane
