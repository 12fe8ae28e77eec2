#include "composite/flatten_documents.h"

#include <algorithm>
#include <cmath>

#include "base/numeric.h"
#include "base/parallel.h"
#include "composite/compositor.h"

namespace orvane {
namespace {

// Composites the canvas one band of tile rows at a time and hands each band to `take`.
template <class F>
void for_each_composite_band(const Document& doc, F&& take) {
    const int32_t width = saturate_cast<int32_t>(double(doc.width));
    const int32_t height = saturate_cast<int32_t>(double(doc.height));
    if (width <= 0) return;
    for (int32_t y0 = 0; y0 < height; y0 += kFlattenBandRows) {
        const Rect band{0, y0, width, std::min(kFlattenBandRows, height - y0)};
        take(composite_visible_layers(doc, band));
    }
}

// The alpha survives 8-bit quantising: trunc(clamp(a, 0, 1) × 255 + 0.5) ≥ 1 (NaN does not).
bool alpha_is_nonzero_in_8_bits(float a) {
    if (std::isnan(a)) return false;
    return std::trunc(std::clamp(a, 0.f, 1.f) * 255.f + 0.5f) >= 1.f;
}

// The band's part of tile column tx as a tile (zeros beyond the band), or null when no
// pixel there keeps its alpha in 8 bits.
ColorTileRef kept_tile_of_band(const DenseBuffer& band, int32_t tx) {
    const int32_t x0 = tx * kTileSize;
    const int32_t x1 = int32_t(std::min<int64_t>(x0 + kTileSize, band.rect.right()));
    const int32_t y1 = int32_t(band.rect.bottom());
    bool kept = false;
    for (int32_t y = band.rect.y; y < y1 && !kept; ++y)
        for (int32_t x = x0; x < x1 && !kept; ++x) kept = alpha_is_nonzero_in_8_bits(band.pixel_at(x, y).a);
    if (!kept) return nullptr;
    ColorTileRef tile = make_zero_tile<kColorTileFloats>();
    float* out = tile->floats();
    for (int32_t y = band.rect.y; y < y1; ++y)
        for (int32_t x = x0; x < x1; ++x) {
            const Rgba& p = band.pixel_at(x, y);
            float* px = out + (size_t(in_tile(y)) * kTileSize + size_t(in_tile(x))) * 4;
            px[0] = p.r;
            px[1] = p.g;
            px[2] = p.b;
            px[3] = p.a;
        }
    return tile;
}

}  // namespace

TileMap flatten_document_to_tile_map(const Document& doc) {
    TileMap out;
    for_each_composite_band(doc, [&](const DenseBuffer& image) {
        for (int32_t y = image.rect.y; y < int32_t(image.rect.bottom()); ++y)
            for (int32_t x = 0; x < image.rect.width; ++x) {
                const Rgba p = image.pixel_at(x, y);
                if (p.a > 0.f) out.write_pixel(x, y, p);
            }
    });
    return out;
}

TileMap flatten_document_to_kept_tiles(const Document& doc) {
    TileMap out;
    for_each_composite_band(doc, [&](const DenseBuffer& band) {
        const int32_t ty = tile_of(band.rect.y);
        const size_t columns = size_t(tile_of(int32_t(band.rect.right() - 1))) + 1;
        // Each column writes its own slot; the tiles go in in column order.
        std::vector<ColorTileRef> tiles = parallel_collect(
            columns, [&](size_t tx) { return kept_tile_of_band(band, int32_t(tx)); });
        for (size_t tx = 0; tx < columns; ++tx)
            if (tiles[tx]) out.put_tile(int32_t(tx), ty, std::move(tiles[tx]));
    });
    return out;
}

TileMap flatten_document_to_dense_tiles(const Document& doc) {
    TileMap out;
    // A band is one tile row, so its tiles are whole entries of the canvas's tiles.
    for_each_composite_band(doc, [&](const DenseBuffer& band) {
        TileMap part = dense_buffer_to_tiles(band);
        for (const TileCoord& c : part.sorted_coords()) out.put_tile(c.tx, c.ty, part.shared_tile(c.tx, c.ty));
    });
    return out;
}

std::vector<TileMap> flatten_documents_to_tile_maps(const std::vector<const Document*>& docs) {
    std::vector<TileMap> maps;
    maps.reserve(docs.size());
    for (const Document* doc : docs) maps.push_back(flatten_document_to_tile_map(*doc));
    return maps;
}

}  // namespace orvane
