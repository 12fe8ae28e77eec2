/*
 * Finds artboards in the layer tree and measures their content. An artboard is not a type of its
 * own but a group recognised by its name, and the searches here rest on that one test. One path
 * looks for the artboard around the active layer, falls back to the first in the tree and joins
 * the bounds of everything in it; the other walks the whole tree and collects a label per
 * artboard. The pointers returned refer into the caller's tree and hold only while it is
 * unchanged.
 */
#include "canvas/artboards.h"

#include <algorithm>
#include <cstring>

#include "canvas/content_bounds.h"

namespace orvane {

bool is_artboard(const Layer& layer) {
    // The length is tested first so that memcmp never reads past a short name. The prefix is
    // case-sensitive: a group called Artboard 2 or Artboards passes, artboard 2 does not.
    return layer.is_group() && layer.props.name.size() >= 8 && std::memcmp(layer.props.name.data(), "Artboard", 8) == 0;
}

bool layer_tree_contains(const Layer& layer, LayerId id) {
    if (layer.id == id) return true;
    if (const LayerChildren* children = layer.children())
        for (const Layer& child : *children)
            if (layer_tree_contains(child, id)) return true;
    return false;
}

// Returns the innermost artboard that holds the active layer, or is it. For a layer in a plain
// group inside Artboard 1, the inner call finds nothing and the answer is Artboard 1.
const Layer* find_active_artboard(const LayerChildren& layers, std::optional<LayerId> active) {
    if (!active || layers.empty()) return nullptr;
    for (const Layer& g : layers) {
        if (!g.is_group() || !layer_tree_contains(g, *active)) continue;
        if (const Layer* inner = find_active_artboard(*g.children(), active)) return inner;
        // The first group containing the id settles the answer, so its siblings are not searched.
        return is_artboard(g) ? &g : nullptr;
    }
    return nullptr;
}

// Depth first, a parent before its children, so an outer artboard wins over one nested in it.
const Layer* first_artboard(const Layer& layer) {
    if (!layer.is_group()) return nullptr;
    if (is_artboard(layer)) return &layer;
    for (const Layer& child : *layer.children())
        if (const Layer* found = first_artboard(child)) return found;
    return nullptr;
}

std::optional<Rect> group_content_bounds(const Layer& layer) {
    if (!layer.is_group()) return raster_content_bounds(layer);
    std::optional<Rect> running;
    for (const Layer& child : *layer.children()) {
        const std::optional<Rect> r = group_content_bounds(child);
        if (!r) continue;
        if (!running) {
            running = r;
        } else if (running->width == 0 || running->height == 0) {
            running = r;
        } else if (r->width != 0 && r->height != 0) {
            running = Rect::bounding(*running, *r);
        }
    }
    return running;
}

std::optional<Rect> active_artboard_bounds(const LayerChildren& roots, std::optional<LayerId> active) {
    const Layer* a = find_active_artboard(roots, active);
    // The fallback runs only while nothing is found, and stops at the first root that holds an
    // artboard.
    for (auto it = roots.begin(); !a && it != roots.end(); ++it) a = first_artboard(*it);
    return a ? group_content_bounds(*a) : std::nullopt;
}

namespace {

void collect_labels(const LayerChildren& layers, std::vector<ArtboardLabel>& out) {
    for (const Layer& layer : layers) {
        if (!layer.is_group()) continue;
        if (is_artboard(layer)) {
            const auto& children = *layer.children();
            // Only direct children count, and only the first raster among them: if it has no
            // bounds, or there is none, the artboard gets no label.
            const auto first_raster = std::find_if(children.begin(), children.end(),
                                                   [](const Layer& c) { return c.is_raster(); });
            if (first_raster != children.end())
                if (const auto bounds = raster_content_bounds(*first_raster))
                    out.push_back({layer.props.name, *bounds});
        }
        // Runs for plain groups and artboards alike, so nested artboards are labelled too, after
        // the one around them.
        collect_labels(*layer.children(), out);
    }
}

}  // namespace

std::vector<ArtboardLabel> artboard_labels(const LayerChildren& roots) {
    std::vector<ArtboardLabel> out;
    collect_labels(roots, out);
    return out;
}

}  // namespace orvane
