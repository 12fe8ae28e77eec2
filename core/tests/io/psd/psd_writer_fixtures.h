#pragma once
// Small documents for the PSD writer's tests: layers of one colour over a rectangle,
// groups, adjustment layers at their defaults with a few values changed.
#include <map>
#include <optional>
#include <string>

#include "io/psd/psd_utilities.h"
#include "model/document.h"
#include "ops/op_registry.h"
#include "pixels/tile_map.h"

namespace orvane::test {

inline Document blank_document(uint32_t w, uint32_t h, uint8_t depth = 8) {
    Document doc;
    doc.name = "doc";
    doc.width = w;
    doc.height = h;
    doc.bit_depth = depth;
    return doc;
}

inline void fill_rect(TileMap& tiles, const Rect& r, const Rgba& c) {
    for (int32_t y = r.y; y < r.bottom(); ++y)
        for (int32_t x = r.x; x < r.right(); ++x) tiles.write_pixel(x, y, c);
}

inline Layer colour_layer(Document& doc, std::string name, const Rect& r, const Rgba& c) {
    Layer l = doc.new_raster_layer(std::move(name));
    fill_rect(*l.tiles(), r, c);
    return l;
}

inline Layer group_of(Document& doc, std::string name, std::vector<Layer> children) {
    Layer g = doc.new_group_layer(std::move(name));
    *g.children() = std::move(children);
    return g;
}

// An adjustment layer of the operation at its defaults, with `values` set.
inline Layer adjustment_layer(Document& doc, std::string name, const std::string& op,
                              const std::map<std::string, float>& values) {
    Layer l = doc.new_raster_layer(std::move(name));
    Adjustment a;
    a.op = op;
    if (std::optional<OpSpec> spec = find_op_spec(op)) a.params = default_op_param_map(*spec);
    for (const auto& [k, v] : values) a.params[k] = v;
    l.adjustment = a;
    return l;
}

}  // namespace orvane::test
