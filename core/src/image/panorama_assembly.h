#pragma once
// The photomerge assembly: open images stitched side by side into a new document, each
// image placed at the offset where its luma best matches the one before it.
#include <cstdint>
#include <vector>

#include "base/rect.h"
#include "base/result.h"
#include "model/document.h"
#include "pixels/tile_map.h"

namespace orvane {

// Luma values of a grid over a rectangle: cell (i, j) samples the pixel
// (rect.x + trunc(i · step), rect.y + trunc(j · step)), alpha ignored, absent tiles 0.
struct LumaGrid {
    std::vector<float> values;  // row-major
    int32_t width = 0;
    int32_t height = 0;
    float at(int32_t x, int32_t y) const { return values[size_t(y) * size_t(width) + size_t(x)]; }
};
LumaGrid sample_luma_grid(const TileMap& tiles, const Rect& rect, float step);

// Where `current` lies relative to `previous` (both full images at their origins, of the
// given sizes): a coarse search on grids of about 160 cells, refined at full resolution.
// (0, 0) when no candidate overlaps enough.
struct PanoramaOffset {
    int32_t dx = 0;
    int32_t dy = 0;
};
PanoramaOffset find_panorama_offset(const TileMap& previous, int32_t wp, int32_t hp, const TileMap& current,
                                    int32_t wc, int32_t hc);

// A new document "Untitled_Panorama1" of the union of the placed images, one layer per
// image named like its document (the first at the bottom), with blend masks when `blend`
// is set. The documents are not changed. Fails with "choose two or more images" or "the
// area is too large to process".
Result<Document> merge_documents_with_masks(const std::vector<const Document*>& documents, bool blend);

}  // namespace orvane
