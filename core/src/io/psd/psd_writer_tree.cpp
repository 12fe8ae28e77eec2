/*
 * Turns a nested layer list into flat records, choosing for each layer between a group, an
 * adjustment and plain pixels. Groups recurse through append_group back into write_psd_layer_tree,
 * so nesting in the document becomes order in the output. Each sibling fills its own vector on the
 * pool, and the vectors are joined by list position. The adjustment path may flatten the layers
 * below, so it needs the whole sibling list and an index, not just the layer.
 */
#include "io/psd/psd_writer_tree.h"

#include "base/parallel.h"
#include "composite/flatten_documents.h"
#include "io/asl/adjustment_blocks.h"
#include "io/asl/fill_layer_descriptor.h"
#include "io/psd/psd_writer_compress.h"
#include "io/psd/psd_keys.h"
#include "io/psd/psd_writer_layer_channels.h"
#include "model/document.h"

namespace orvane {
namespace {

// The order of the pushes is the nesting: a group holding A and B gives end marker, A, B, group
// record. A reader going from the last record back meets the group before its members.
void append_group(const Layer& group, const Rect& doc_rect, std::vector<PsdWriterRecord>& out) {
    out.push_back(empty_psd_layer_record("</Layer group>"));
    write_psd_layer_tree(*group.children(), doc_rect, out);
    const LayerProps& p = group.props;
    PsdWriterRecord r = empty_psd_layer_record(p.name);
    r.section_type = kPsdOpenGroup;
    r.blend_key = std::string(psd_key_for_blend_mode(p.blend_mode));
    r.opacity = psd_property_byte(p.opacity);
    r.hidden = !p.visible;
    r.blend_if = psd_blend_ranges(p);
    r.clipping = p.clipped ? 1 : 0;
    r.protection = psd_protection_flags(p);
    r.color_label = p.color;
    psd_mask_channel(r, group, doc_rect);
    out.push_back(std::move(r));
}

// The look of the adjustment over the layers below it in the same list, as tiles.
TileMap stamped_adjustment(const LayerChildren& layers, size_t index, const Rect& doc_rect) {
    Document stamp;
    stamp.name = "stamp";
    stamp.width = uint32_t(doc_rect.width);
    stamp.height = uint32_t(doc_rect.height);
    stamp.bit_depth = 8;
    // Takes the layers from the bottom up to and including the adjustment: index 2 copies three
    // layers. Layers above it have no part in the look.
    stamp.layers.assign(layers.begin(), layers.begin() + std::ptrdiff_t(index + 1));
    return flatten_document_to_tile_map(stamp);
}

PsdWriterRecord adjustment_record(const LayerChildren& layers, size_t index, const Rect& doc_rect) {
    const Layer& layer = layers[index];
    if (std::optional<std::vector<PsdBlock>> blocks = encode_psd_adjustment_block(*layer.adjustment)) {
        Layer plain = layer;
        // The block carries the adjustment, so the copy is written as an ordinary layer with no
        // pixels but with its properties and mask.
        plain.adjustment.reset();
        PsdWriterRecord r = psd_channels_from_tiles(plain, TileMap{}, doc_rect);
        r.extra_blocks = std::move(*blocks);
        return r;
    }
    const TileMap look = stamped_adjustment(layers, index, doc_rect);
    // The flattened look was made with the layer's blend mode, opacity, fill and mask in place, so
    // the copy gets neutral ones; keeping them would apply them twice.
    Layer stand_in = layer;
    stand_in.props.blend_mode = BlendMode::Normal;
    stand_in.props.opacity = 1.f;
    stand_in.props.fill = 1.f;
    stand_in.mask.reset();
    stand_in.adjustment.reset();
    return psd_channels_from_tiles(stand_in, look, doc_rect);
}

PsdWriterRecord pixel_record(const Layer& layer, const Rect& doc_rect) {
    // Gives a layer without tiles something to refer to. Siblings may get here on several threads
    // at once, which the one-time initialisation of a static local allows.
    static const TileMap kNoPixels;
    const TileMap* tiles = layer.tiles();
    PsdWriterRecord r = psd_channels_from_tiles(layer, tiles ? *tiles : kNoPixels, doc_rect);
    if (!layer.fill) return r;
    const FillSource& fill = *layer.fill;
    // The block is added to the pixels, not put in their place; a fill of another kind, or one
    // that cannot be encoded, is left with its pixels alone.
    if (fill.kind == "solid") {
        r.extra_blocks.push_back(encode_solid_fill_descriptor(fill.color));
    } else if (fill.kind == "pattern") {
        if (std::optional<Pattern> pattern = psd_fill_pattern(fill))
            r.extra_blocks.push_back(encode_pattern_fill_descriptor(fill, pattern->name));
    } else if (fill.kind == "gradient") {
        if (std::optional<PsdBlock> block = encode_gradient_fill_descriptor(fill)) r.extra_blocks.push_back(*block);
    }
    return r;
}

}  // namespace

std::optional<Pattern> psd_fill_pattern(const FillSource& fill) {
    if (std::optional<Pattern> named = find_library_pattern(fill.pattern)) return named;
    return find_library_pattern("");
}

void write_psd_layer_tree(const LayerChildren& layers, const Rect& doc_rect, std::vector<PsdWriterRecord>& out) {
    // Sibling layers are built on the pool; their records join in list order. The
    // output depth is this thread's: the pool's threads are given it.
    const bool sixteen = psd_write_16bit();
    std::vector<std::vector<PsdWriterRecord>> per_layer = parallel_collect(layers.size(), [&](size_t i) {
        // Set on whichever thread runs the task, so the depth also reaches nested groups, whose
        // own call reads the flag again.
        const PsdDepthGuard depth(sixteen);
        std::vector<PsdWriterRecord> records;
        const Layer& layer = layers[i];
        if (layer.is_group()) append_group(layer, doc_rect, records);
        else if (layer.adjustment) records.push_back(adjustment_record(layers, i, doc_rect));
        else records.push_back(pixel_record(layer, doc_rect));
        return records;
    });
    for (auto& records : per_layer)
        for (PsdWriterRecord& r : records) out.push_back(std::move(r));
}

}  // namespace orvane
