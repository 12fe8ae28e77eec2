#pragma once
// The grey textures that Texturizer, Glass, Conté Crayon, Rough Pastels and Underpainting
// lay over a picture: four seamless procedural ones and a library pattern made grey, their
// resampling, and the relief a textured filter draws from one.
#include <cstdint>
#include <vector>

#include "model/param_map.h"
#include "model/pattern_library.h"

namespace orvane {

// Grey values 0 … 255 (whole numbers as floats), row by row; width and height ≥ 1.
struct GalleryTexture {
    uint32_t width = 1;
    uint32_t height = 1;
    std::vector<float> values;
};

// "texture" rounded (negative counts as 0; missing: Brick): 0 Brick 128 × 64, 1 Burlap
// 96², 2 Canvas 64², 3 Sandstone 128², above 3 the pattern that "texture_pattern" picks
// (the newest when the name is unknown; "Bubbles" for an empty library or a pattern
// without pixels).
GalleryTexture generate_gallery_texture(const ParamMap& params);

// Resampled by `factor` (rows, then columns, linear with whole-number rounding); a copy
// when |factor − 1| < 0.0001.
GalleryTexture scale_gallery_texture(const GalleryTexture& texture, float factor);

// round((0.3 R + 0.59 G + 0.11 B) × 255) of every pattern pixel, alpha ignored, unclamped.
std::vector<float> pattern_grey_plane(const Pattern& pattern);

// What a textured filter holds: the scaled texture, the signed relief amount and the
// light step (dx, dy), y growing downward.
struct GalleryTextureState {
    GalleryTexture texture;
    float amount = 0.f;
    int32_t dx = 0;
    int32_t dy = 1;
};

// The state of "texture", "texture_pattern", "scaling", "relief", "light" and "invert";
// missing keys read as 0 (an empty map: amount 0, light from the bottom).
GalleryTextureState prepare_gallery_texture(const ParamMap& params);

// The relief offset at document pixel (x, y) in 1/255 steps: the amount times the sum of
// the eight wrapped neighbours weighted −sign(ox·dx + oy·dy), rounded half away from zero.
int32_t texture_relief(const GalleryTextureState& state, int32_t x, int32_t y);

// texture_relief over one period of the texture, worked out once on the pool: the relief
// repeats with the texture, so a filter copies a row of it instead of taking eight wrapped
// taps at every pixel.
class TextureReliefPeriod {
public:
    explicit TextureReliefPeriod(const GalleryTextureState& state);
    // texture_relief(state, x + i, y) for i < count.
    void row(int32_t x, int32_t y, int32_t count, int32_t* out) const;

private:
    int64_t width_, height_;
    std::vector<int32_t> values_;
};

}  // namespace orvane
