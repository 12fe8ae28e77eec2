#pragma once
// Small layered documents for the layer-command tests: solid raster layers and groups
// built by name, and the lookups the tests read the result with.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/document.h"
#include "model/edit_session.h"
#include "pixels/pixel.h"

namespace orvane::test {

// A raster layer covering (x, y, w, h) with one straight-alpha colour.
inline Layer solid_layer(Document& doc, std::string name, Rgba colour, Rect area) {
    Layer layer = doc.new_raster_layer(std::move(name));
    for (int32_t y = area.y; y < int32_t(area.bottom()); ++y)
        for (int32_t x = area.x; x < int32_t(area.right()); ++x) layer.tiles()->write_pixel(x, y, colour);
    return layer;
}

inline Layer group_of(Document& doc, std::string name, std::vector<Layer> children) {
    Layer group = doc.new_group_layer(std::move(name));
    for (Layer& child : children) group.children()->push_back(std::move(child));
    return group;
}

inline Document canvas(uint32_t w, uint32_t h) {
    Document doc;
    doc.name = "layers";
    doc.width = w;
    doc.height = h;
    return doc;
}

// The names of a list, bottom first.
inline std::vector<std::string> names_of(const LayerChildren& list) {
    std::vector<std::string> names;
    for (const Layer& layer : list) names.push_back(layer.props.name);
    return names;
}

inline std::vector<std::string> undo_names(const EditSession& s) {
    std::vector<std::string> names;
    for (const UndoEntry& e : s.history.undo_list()) names.push_back(e.step->name());
    return names;
}

inline const Layer* named(const Document& doc, const std::string& name) {
    for (const LayerAtDepth& entry : doc.collect_layers())
        if (entry.layer->props.name == name) return entry.layer;
    return nullptr;
}

inline LayerId id_of(const Document& doc, const std::string& name) {
    const Layer* layer = named(doc, name);
    return layer ? layer->id : LayerId{};
}

}  // namespace orvane::test
