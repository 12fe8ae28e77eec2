#include "composite/flatten_documents.h"

#include <algorithm>

#include "composite/compositor.h"
#include "base/numeric.h"

namespace orvane {

TileMap flatten_document_to_tile_map(const Document& doc) {
    TileMap out;
    const int32_t width = saturate_cast<int32_t>(double(doc.width));
    const int32_t height = saturate_cast<int32_t>(double(doc.height));
    for (int32_t y0 = 0; y0 < height; y0 += kFlattenBandRows) {
        const Rect band{0, y0, width, std::min(kFlattenBandRows, height - y0)};
        const DenseBuffer image = composite_visible_layers(doc, band);
        for (int32_t y = band.y; y < band.bottom(); ++y)
            for (int32_t x = 0; x < width; ++x) {
                const Rgba p = image.pixel_at(x, y);
                if (p.a > 0.f) out.write_pixel(x, y, p);
            }
    }
    return out;
}

std::vector<TileMap> flatten_documents_to_tile_maps(const std::vector<const Document*>& docs) {
    std::vector<TileMap> maps;
    maps.reserve(docs.size());
    for (const Document* doc : docs) maps.push_back(flatten_document_to_tile_map(*doc));
    return maps;
}

}  // namespace orvane
