/*
 * Turns part of a document into a library entry in three stages: pick the area, read its pixels,
 * append the result. The pattern reads the composite of the visible layers; the brush reads the
 * active layer's own tiles and weighs them by the selection. Errors found while picking the area
 * return before a library is changed.
 */
#include "layers/library_definitions.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "composite/compositor.h"
#include "layers/brush_library.h"
#include "model/pattern_library.h"
#include "selection/mask_reads.h"

namespace orvane {
namespace {

// An empty string is blank too, as all_of holds for an empty range. Bytes from tab to carriage
// return count as white space along with the space.
bool is_blank(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); });
}

Rect canvas_of(const Document& doc) { return Rect{0, 0, int32_t(doc.width), int32_t(doc.height)}; }

// Rectangles that merely touch or lie apart give nothing instead of an empty rectangle, so callers
// test only the optional. (0, 0, 10, 10) with (6, 4, 10, 10) gives (6, 4, 4, 6).
std::optional<Rect> clip_to(const Rect& a, const Rect& b) {
    const int64_t x0 = std::max<int64_t>(a.x, b.x), y0 = std::max<int64_t>(a.y, b.y);
    const int64_t x1 = std::min(a.right(), b.right()), y1 = std::min(a.bottom(), b.bottom());
    if (x1 <= x0 || y1 <= y0) return std::nullopt;
    return Rect{int32_t(x0), int32_t(y0), int32_t(x1 - x0), int32_t(y1 - y0)};
}

}  // namespace

Result<size_t> define_pattern_from_selection(const EditSession& session, const std::string& name) {
    const Document& doc = session.document;
    Rect area = canvas_of(doc);
    if (doc.selection) {
        const std::optional<Rect> bounds = mask_nonzero_bounds(*doc.selection, area);
        if (!bounds) return CoreError::message("selection is empty");
        area = *bounds;
    }
    if (area.width > kMaxPatternSide || area.height > kMaxPatternSide)
        return CoreError::message("patterns can be at most 4000 × 4000 px");
    const DenseBuffer picture = composite_visible_layers(doc, area);
    Pattern pattern{{}, uint32_t(area.width), uint32_t(area.height), {}};
    pattern.pixels.reserve(picture.pixels.size() * 4);
    for (const Rgba& p : picture.pixels) pattern.pixels.insert(pattern.pixels.end(), {p.r, p.g, p.b, p.a});
    size_t position = 0;
    // Name and position are worked out inside the callback, from the same list the pattern is
    // appended to: with four patterns present a blank name becomes "Pattern 5" at position 4.
    const bool usable = modify_pattern_library([&](std::vector<Pattern>& list) {
        pattern.name = is_blank(name) ? "Pattern " + std::to_string(list.size() + 1) : name;
        position = list.size();
        list.push_back(std::move(pattern));
    });
    if (!usable) return CoreError::message("pattern list unavailable");
    return position;
}

Result<size_t> define_brush_from_layer(const EditSession& session, const std::string& name) {
    const Document& doc = session.document;
    auto id = session.active_layer_id();
    ORVANE_TRY(id);
    auto tiles = doc.layer_tiles(*id);
    ORVANE_TRY(tiles);
    const TileMap& pixels = **tiles;
    const MaskTiles* selection = doc.selection ? &*doc.selection : nullptr;
    std::optional<Rect> area = selection ? mask_nonzero_bounds(*selection, canvas_of(doc)) : std::nullopt;
    if (!area) {
        const std::optional<Rect> content = pixels.alpha_bounds();
        if (content) area = clip_to(*content, canvas_of(doc));
    }
    // An empty area makes a 0 × 0 tip, which no image file can hold.
    if (!area) return CoreError::message("nothing to define a brush from");
    // Kept at 1 or more, so small areas are not enlarged. A 5000 × 3000 area gives step 2 and a
    // 2500 × 1500 tip whose last column reads offset 4998.
    const double step = std::max(double(std::max(area->width, area->height)) / kMaxBrushTipSide, 1.0);
    const uint32_t w = uint32_t(std::ceil(double(area->width) / step));
    const uint32_t h = uint32_t(std::ceil(double(area->height) / step));
    SampledBrush brush{{}, std::vector<float>(size_t(w) * h), w, h};
    for (uint32_t j = 0; j < h; ++j)
        for (uint32_t i = 0; i < w; ++i) {
            const int32_t x = area->x + int32_t(double(i) * step);
            const int32_t y = area->y + int32_t(double(j) * step);
            const Rgba p = pixels.read_pixel(x, y);
            const float m = selection ? selection->read_value(x, y) : 1.f;
            const float l = 0.299f * p.r + 0.587f * p.g + 0.114f * p.b;
            // Dark opaque pixels give a full tip value, white or transparent ones none; the clamp
            // catches colours outside 0 to 1.
            brush.tip[size_t(j) * w + i] = std::clamp((1.f - l) * p.a * m, 0.f, 1.f);
        }
    brush.name = is_blank(name) ? "Sampled Brush " + std::to_string(brush_library_names().size() + 1) : name;
    return brush_library_add(std::move(brush));
}

}  // namespace orvane
