/*
 * Opens a Photoshop document from a path or from bytes already in memory. The path route reads the
 * whole file and passes the bytes on with the file's stem as name; read_psd gets the first try,
 * and PsdSections parses the same bytes only after it fails. The fallback puts groups and layers
 * into one sorted list, so that a parent is normally made before its children, and inserts them
 * one by one. The format-table row wraps the path route and moves the result into an OpenedFile.
 */
#include "io/psd/psd_open.h"

#include <algorithm>
#include <map>

#include "base/file_bytes.h"
#include "base/utf8.h"
#include "io/flat/raster_open.h"
#include "io/psd_sections.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

// The file name without its last extension (".psd" is its own stem; ".." has none).
std::optional<std::string> document_stem(const fs::path& path) {
    // "art.v2.psd" gives "art.v2". A path that ends in a separator has an empty file name and
    // gives no stem, which later becomes "Untitled".
    const fs::path file = path.filename();
    if (file.empty() || file == ".." || file == ".") return std::nullopt;
    const fs::path stem = file.stem();
    if (stem.empty()) return std::nullopt;
    return lossy_path_text(stem);
}

// Groups and layers in one sortable form. A layer's position is its own index and a group's is the
// index of its first layer, so both lie on the same scale.
struct Entry {
    bool group = false;
    size_t index = 0;  // into the layers or the groups
    std::optional<uint32_t> parent;
    size_t position = 0;
    int depth = 0;
};

// Counts ancestors: 0 for a root group, 1 for a group inside it. The limit of 64 steps ends the
// walk when parent ids form a loop, and an unknown parent id ends it early.
int group_depth(const std::vector<PsdSectionGroup>& groups, const std::map<uint32_t, size_t>& by_id,
                const PsdSectionGroup& g) {
    int depth = 0;
    std::optional<uint32_t> parent = g.parent;
    for (int step = 0; step < 64 && parent; ++step) {
        const auto found = by_id.find(*parent);
        if (found == by_id.end()) break;
        ++depth;
        parent = groups[found->second].parent;
    }
    return depth;
}

// Pass-through makes sense only for a group, so a plain layer with that mode becomes Normal.
BlendMode fallback_mode(BlendMode mode, bool group) {
    return mode == BlendMode::PassThrough && !group ? BlendMode::Normal : mode;
}

Result<PsdRead> fallback_document(const PsdSections& sections, const std::string& name, const CoreError& first) {
    PsdRead out;
    Document& doc = out.document;
    doc.name = name;
    doc.width = sections.width();
    doc.height = sections.height();
    const auto& layers = sections.layers();
    const auto& groups = sections.groups();
    std::map<uint32_t, size_t> by_id;
    for (size_t i = 0; i < groups.size(); ++i) by_id.emplace(groups[i].id, i);

    std::vector<Entry> entries;
    for (size_t i = 0; i < groups.size(); ++i) {
        entries.push_back({true, i, groups[i].parent, groups[i].first_layer, group_depth(groups, by_id, groups[i])});
    }
    for (size_t i = 0; i < layers.size(); ++i) entries.push_back({false, i, layers[i].group, i, 0});
    // At the same position a group goes before a layer and an outer group before an inner one. If
    // outer group, inner group and layer all sit at 2, they come out in just that order, and each
    // parent is in the map before its child looks it up.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.position != b.position) return a.position < b.position;
        if (a.group != b.group) return a.group;
        return a.group && a.depth < b.depth;
    });

    std::map<uint32_t, LayerId> made;
    // Four bytes per pixel over the whole canvas: 100 by 50 gives 20000. The width is widened to
    // 64 bits first so that large sizes do not wrap.
    const uint64_t canvas = uint64_t(doc.width) * doc.height * 4;
    for (const Entry& e : entries) {
        std::optional<LayerId> parent;
        if (e.parent) {
            const auto found = made.find(*e.parent);
            if (found == made.end()) {
                out.warnings.push_back("group " + std::to_string(*e.parent) +
                                       " referenced before definition; item placed at root");
            } else {
                parent = found->second;
            }
        }
        Layer layer;
        if (e.group) {
            const PsdSectionGroup& g = groups[e.index];
            layer = doc.new_group_layer(g.name);
            layer.props.visible = !g.hidden;
            layer.props.opacity = g.opacity / 255.f;
            layer.props.blend_mode = fallback_mode(g.blend_mode, true);
            // The id must be noted here, because the layer is moved into the document at the end
            // of the loop body.
            made[g.id] = layer.id;
        } else {
            const PsdSectionLayer& l = layers[e.index];
            layer = doc.new_raster_layer(l.name);
            layer.props.visible = !l.hidden;
            layer.props.opacity = l.opacity / 255.f;
            layer.props.blend_mode = fallback_mode(l.blend_mode, false);
            if (l.clipped) out.warnings.push_back("layer '" + l.name + "' uses a clipping mask, which is not supported yet");
            std::optional<std::vector<uint8_t>> rgba = sections.layer_rgba(e.index);
            // The buffer is read as canvas-sized RGBA from the document's origin. A shorter one
            // would be read past its end, so that layer stays empty with a warning; a longer one
            // is accepted.
            if (rgba && rgba->size() >= canvas) {
                TileMap tiles = tiles_from_rgba8(doc.width, doc.height, *rgba);
                tiles.prune_empty_tiles();
                layer.content = std::move(tiles);
            } else {
                out.warnings.push_back("layer '" + l.name + "' has unexpected pixel data size; left empty");
            }
        }
        ORVANE_TRY(doc.insert_layer(LayerPlace{parent, 0}, std::move(layer)));
    }
    // With no groups or layers to insert, the merged picture becomes the one layer. The layer is
    // added even if that picture is too short, so the document still has something in it.
    if (doc.layers.empty()) {
        Layer background = doc.new_raster_layer("Background");
        const std::vector<uint8_t> composite = sections.composite_rgba();
        if (composite.size() >= canvas) background.content = tiles_from_rgba8(doc.width, doc.height, composite);
        ORVANE_TRY(doc.insert_layer(LayerPlace{std::nullopt, 0}, std::move(background)));
    }
    out.warnings.push_back("layer masks were not imported (" + first.fmt() + ")");
    return out;
}

}  // namespace

// The first result is kept until the end because its error goes into the fallback's last warning.
// If both readers fail, the caller gets the section reader's error.
Result<PsdRead> assemble_psd_document(std::span<const uint8_t> bytes, const std::optional<std::string>& name) {
    const std::string doc_name = name.value_or("Untitled");
    Result<PsdRead> own = read_psd(bytes, doc_name);
    if (own) return own;
    Result<PsdSections> sections = PsdSections::parse(bytes);
    if (!sections) return sections.error();
    return fallback_document(*sections, doc_name, own.error());
}

Result<PsdRead> open_psd_document(const fs::path& path) {
    Result<std::vector<uint8_t>> bytes = read_whole_file(path);
    if (!bytes) return std::move(bytes).error();
    return assemble_psd_document(*bytes, document_stem(path));
}

FileFormat psd_file_format(std::string name, std::vector<std::string> extensions) {
    FileFormat row;
    row.name = std::move(name);
    row.extensions = std::move(extensions);
    // The bytes handed in are ignored and the file is read from its path, which also supplies the
    // document's name.
    row.read = [](const fs::path& path, std::span<const uint8_t>) -> Result<OpenedFile> {
        Result<PsdRead> read = open_psd_document(path);
        if (!read) return std::move(read).error();
        OpenedFile opened{std::move(read->document), std::move(read->warnings), {}};
        for (PatternRecord& p : read->patterns) opened.patterns.push_back(std::move(p.pattern));
        return opened;
    };
    return row;
}

}  // namespace orvane
