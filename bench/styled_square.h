#pragma once
// A 2000 × 2000 document whose one layer carries heavy effects: the photo picture inset on a
// layer of its own over white, with a 250-pixel outside stroke, a wide outer glow and a drop
// shadow far from the layer, as a painter sets a poster's title block.
#include <cstdint>

#include "model/document.h"
#include "model/layer_style.h"
#include "photo_picture.h"

namespace orvane::bench {

inline constexpr int32_t kSquareSide = 2000, kSquareInset = 450;

inline LayerStyle square_style(float stroke_size) {
    LayerStyle style;
    style.stroke = Stroke{};
    style.stroke->size = stroke_size;
    style.stroke->color = {0.8f, 0.1f, 0.1f};
    style.outer_glow = Glow{};
    style.outer_glow->size = 120.f;
    style.drop_shadow = Shadow{};
    style.drop_shadow->distance = 600.f;
    style.drop_shadow->size = 40.f;
    return style;
}

// Layers bottom up: white "Background", the styled "Photo" (index 1).
inline Document styled_square_document() {
    Document doc = make_new_document("square", uint32_t(kSquareSide), uint32_t(kSquareSide), {1.f, 1.f, 1.f, 1.f}, 72.f);
    Layer layer = doc.new_raster_layer("Photo");
    const int32_t side = kSquareSide - 2 * kSquareInset;
    for (int32_t y = 0; y < side; ++y)
        for (int32_t x = 0; x < side; ++x)
            layer.tiles()->write_pixel(x + kSquareInset, y + kSquareInset,
                                       Rgba{photo_sample(x, y, 0), photo_sample(x, y, 1), photo_sample(x, y, 2), 1.f});
    layer.style = square_style(250.f);
    doc.layers.push_back(std::move(layer));
    return doc;
}

}  // namespace orvane::bench
