/*
 * Moves a document's layers between the in-memory tree and a zip package. Saving goes in two
 * passes over the same tree: build_layer_manifest makes the records, and write_native_layer_tree
 * writes the members those records point to, so both must visit layers and tiles by the same
 * rules. Loading runs from the records alone: read_native_layer_tree looks up each member by a
 * name derived from layer id and coordinates. Tile coding runs on the pool, while zip writes and
 * tile map inserts keep list order on the calling thread. Smart objects re-enter the package
 * writer and reader one nesting level deeper.
 */
#include "io/native/native_layer_members.h"

#include <lz4.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

#include "io/native/native_package.h"
#include "io/native/tile_entry.h"
#include "gallery/gallery_stack_reader.h"
#include "gallery/texture/grain_type_upgrade.h"
#include "base/numeric.h"
#include "base/ordered_pipeline.h"
#include "base/parallel.h"
#include "model/core_services.h"
#include "model/smart_object.h"

namespace orvane {

namespace {

// Tiles decoded at once: enough for the pool, bounded in memory.
constexpr size_t kTileBatch = 64;
// The largest tile entry: the size prefix and an LZ4 block of a whole 32-bit RGBA tile.
constexpr uint64_t kMaxTileEntryBytes = 4 + uint64_t(LZ4_COMPRESSBOUND(int(kColorTileFloats * 4)));
// A nested package compressed with Deflate in a foreign file may not claim more than this.
constexpr uint64_t kMaxDeflatedPackageBytes = uint64_t(1) << 30;

// Both ends are inclusive. With tiles 256 pixels wide, tile -8388608 starts at pixel -2147483648
// and tile 8388607 ends at pixel 2147483647, so an accepted tile's pixel coordinates fit an
// int32_t.
Status check_tile_pair(const TilePair& p) {
    for (int32_t v : p)
        if (v < kMinNativeTileCoord || v > kMaxNativeTileCoord)
            return CoreError::format("tile coordinates (" + std::to_string(p[0]) + ", " + std::to_string(p[1]) +
                                     ") are out of range");
    return {};
}

// Folder "tiles" and id 7 give "tiles/7/". The trailing slash matters, because native_tile_member
// appends the coordinates with no separator of its own.
std::string id_prefix(std::string_view folder, LayerId id) {
    return std::string(folder) + "/" + std::to_string(id.value) + "/";
}

// A tile entry and its CRC, both made on the pool.
struct EncodedTile {
    RecycledBlock entry;
    uint32_t crc = 0;
};

// Encodes the tiles on the pool, a bounded number ahead, while this thread writes the
// finished ones in list order.
template <class Tiles, class Encode>
Status write_tile_run(ZipWriter& zip, const Tiles& tiles, const std::string& prefix, Encode&& encode) {
    // The same sorted list is what build_layer_manifest records, so the members follow the
    // manifest's order.
    const TileList list = sorted_tile_list(tiles);
    Status written;
    size_t next = 0;
    // At most four finished or pending tiles per pool thread are held, which bounds memory when
    // encoding outruns writing.
    parallel_make_consume_in_order(
        list.size(), 4 * pool_thread_limit(),
        [&](size_t i) {
            EncodedTile t;
            t.entry = encode(tiles.tile(list[i][0], list[i][1]));
            // The checksum is computed here, on the pool, so the writing thread only has to pass
            // it on with the finished bytes.
            t.crc = zip_crc32(t.entry.bytes());
            return t;
        },
        [&](EncodedTile t) {
            // Results arrive in list order, so a plain counter is enough to pair each one with its
            // coordinates; only the consumer touches it.
            const TilePair& p = list[next++];
            written = zip.add_stored_member(native_tile_member(prefix, p[0], p[1]), t.entry.bytes(), t.crc);
            // Returning false at the first failed write ends the run, and `written` keeps that
            // error for the caller.
            return written.ok();
        });
    return written;
}

// Reads and decodes the listed tiles a batch at a time on the pool, then puts them in
// list order (a coordinate listed twice keeps the later tile). The first failure in list
// order is returned.
template <class TileRef, class Decode, class Put>
Status read_tile_run(const ZipReader& zip, const TileList& list, const std::string& prefix, Decode&& decode,
                     Put&& put) {
    // The whole list is checked before the first member is read, so a bad coordinate at the end
    // costs no decoding.
    for (const TilePair& p : list) ORVANE_TRY(check_tile_pair(p));
    for (size_t first = 0; first < list.size(); first += kTileBatch) {
        // The last batch may be short: 150 tiles are read as 64, 64 and 22.
        const size_t n = std::min(kTileBatch, list.size() - first);
        auto tiles = parallel_collect(n, [&](size_t i) -> Result<TileRef> {
            const TilePair& p = list[first + i];
            const std::string name = native_tile_member(prefix, p[0], p[1]);
            const ZipMember* member = zip.find(name);
            if (!member) return CoreError::archive("missing member " + name);
            // A recycled block of the largest entry's size, not a zero-filled buffer per tile.
            RecycledBlock entry(kMaxTileEntryBytes);
            auto size = zip.read_into(*member, std::span<uint8_t>(entry.data(), kMaxTileEntryBytes));
            if (!size.ok()) return std::move(size).error();
            // The block was taken at full capacity; the size is cut to the bytes read so that the
            // decoder doesn't see leftovers from the block's earlier use.
            entry.set_size(*size);
            return decode(entry.bytes());
        });
        // Runs after the whole batch is done and on the calling thread, so `put` may change its
        // map without a lock. Tiles already put before a failure are dropped together with the
        // caller's local map.
        for (size_t i = 0; i < n; ++i) {
            if (!tiles[i].ok()) return std::move(tiles[i]).error();
            const TilePair& p = list[first + i];
            put(p[0], p[1], std::move(tiles[i]).value());
        }
    }
    return {};
}

}  // namespace

// Prefix "tiles/7/" with x = -1 and y = 3 gives "tiles/7/-1_3". The writer and the reader both
// build names here, so a change to this form makes existing packages unreadable.
std::string native_tile_member(std::string_view prefix, int32_t x, int32_t y) {
    return std::string(prefix) + std::to_string(x) + "_" + std::to_string(y);
}

Result<std::vector<uint8_t>> read_native_member(const ZipReader& zip, const std::string& name, uint64_t max_size) {
    const ZipMember* m = zip.find(name);
    if (!m) return CoreError::archive("missing member " + name);
    return zip.read(*m, max_size);
}

// `deep` picks the sample format of each entry. It isn't passed to the reading side, where
// decode_tile_entry_into gets only the entry's bytes and the tile to fill.
Status write_color_tile_run(ZipWriter& zip, const TileMap& tiles, const std::string& prefix, bool deep) {
    return write_tile_run(zip, tiles, prefix, [deep](const float* t) {
        return encode_tile_entry_block(std::span<const float>(t, kColorTileFloats), deep);
    });
}

Status write_mask_tile_run(ZipWriter& zip, const MaskTiles& tiles, const std::string& prefix) {
    return write_tile_run(zip, tiles, prefix, [](const float* t) {
        return encode_half_float_tile_block(std::span<const float>(t, kMaskTileFloats));
    });
}

// Each pool task decodes into a tile of its own, and the finished reference is then moved into the
// map. An empty list gives an empty map.
Result<TileMap> read_color_tile_run(const ZipReader& zip, const TileList& list, const std::string& prefix) {
    TileMap map;
    ORVANE_TRY(read_tile_run<ColorTileRef>(
        zip, list, prefix,
        [](std::span<const uint8_t> entry) -> Result<ColorTileRef> {
            ColorTileRef tile = make_zero_tile<kColorTileFloats>();
            ORVANE_TRY(decode_tile_entry_into(entry, std::span<float>(tile->floats(), kColorTileFloats)));
            return tile;
        },
        [&](int32_t x, int32_t y, ColorTileRef tile) { map.put_tile(x, y, std::move(tile)); }));
    return map;
}

Result<MaskTiles> read_mask_tile_run(const ZipReader& zip, const TileList& list, const std::string& prefix,
                                     const std::string& bad_tile_detail) {
    MaskTiles map;
    ORVANE_TRY(read_tile_run<MaskTileRef>(
        zip, list, prefix,
        [&](std::span<const uint8_t> entry) -> Result<MaskTileRef> {
            MaskTileRef tile = make_zero_tile<kMaskTileFloats>();
            ORVANE_TRY(decode_half_float_tile_into(entry, std::span<float>(tile->floats(), kMaskTileFloats)));
            return tile;
        },
        [&](int32_t x, int32_t y, MaskTileRef tile) { map.put_tile(x, y, std::move(tile)); }));
    return map;
}

// Recursively copies a layer's settings and lists its tiles; no pixels are copied. A layer without
// a tile map must have children, since the other branch dereferences them unchecked.
LayerManifest build_layer_manifest(const Layer& layer) {
    LayerManifest m;
    m.id = layer.id;
    m.props = layer.props;
    if (const TileMap* tiles = layer.tiles()) {
        m.kind = "raster";
        m.tiles = sorted_tile_list(*tiles);
    } else {
        m.kind = "group";
        m.children = build_layer_manifests(*layer.children());
    }
    // A mask without a mask layer gets no record here and no members in write_native_layer_tree.
    // check_savable_tree refuses such a mask before a save gets this far.
    if (layer.mask && layer.mask->layer) {
        MaskManifest mask;
        *mask.layer = build_layer_manifest(*layer.mask->layer);
        mask.enabled = layer.mask->enabled;
        mask.default_value = layer.mask->default_value;
        mask.linked = layer.mask->linked;
        mask.density = layer.mask->density;
        mask.feather = layer.mask->feather;
        // In-memory feathers are in the current measure, so the record says so; with 0 the reader
        // would convert the value again.
        mask.feather_units = 1;
        m.mask = std::move(mask);
    }
    m.text = layer.text;
    m.style = layer.style;
    m.adjustment = layer.adjustment;
    m.fill = layer.fill;
    if (layer.vector_mask)
        m.vector_mask = VectorMaskManifest{layer.vector_mask->path, layer.vector_mask->enabled,
                                           layer.vector_mask->invert};
    // Only the settings go into the record. The embedded document is found by layer id, as
    // "smart/{id}.orvane", and the filter mask's pixels through the tile list stored here.
    if (layer.smart) {
        const SmartObject& so = *layer.smart;
        SmartManifest s;
        s.quad = so.quad;
        s.filters = so.filters;
        s.filters_enabled = so.filters_enabled;
        s.linked = so.link_path;
        if (so.filter_mask) s.filter_mask = sorted_tile_list(*so.filter_mask);
        s.stack_mode = so.stack_mode;
        s.filter_mask_enabled = so.filter_mask_enabled;
        m.smart = std::move(s);
    }
    return m;
}

std::vector<LayerManifest> build_layer_manifests(const std::vector<Layer>& layers) {
    std::vector<LayerManifest> out;
    out.reserve(layers.size());
    for (const Layer& l : layers) out.push_back(build_layer_manifest(l));
    return out;
}

// Member names contain only the layer id, not the path through the tree, so ids must be unique
// across groups and mask layers; check_savable establishes that before this runs.
Status write_native_layer_tree(ZipWriter& zip, const Layer& layer, bool deep, int nesting) {
    if (const TileMap* tiles = layer.tiles()) {
        ORVANE_TRY(write_color_tile_run(zip, *tiles, id_prefix("tiles", layer.id), deep));
    } else {
        for (const Layer& child : *layer.children()) ORVANE_TRY(write_native_layer_tree(zip, child, deep, nesting));
    }
    // A mask layer is written as an ordinary layer under its own id, so its pixels also land in
    // "tiles/{id}/" and follow `deep`.
    if (layer.mask && layer.mask->layer) ORVANE_TRY(write_native_layer_tree(zip, *layer.mask->layer, deep, nesting));
    if (layer.smart) {
        std::vector<uint8_t> package;
        // The nested package is built whole in memory before it is added, and the level passed on
        // is what lets check_nesting stop a chain that is too deep.
        ORVANE_TRY(write_native_bytes_nested(layer.smart->document, package, nesting + 1));
        // Stored, because the package's own members are already compressed where that pays, and
        // because the reader puts no size cap on a stored package.
        ORVANE_TRY(zip.add_member("smart/" + std::to_string(layer.id.value) + ".orvane", package, ZipMethod::Stored));
        if (layer.smart->filter_mask)
            ORVANE_TRY(write_mask_tile_run(zip, *layer.smart->filter_mask, id_prefix("smartmask", layer.id)));
    }
    return {};
}

float upgrade_mask_feather(float feather) {
    // The negated comparison also returns NaN unchanged, along with zero, negative and very small
    // feathers. A feather of 10 becomes sqrt(25 + 0.15) / 1.022, about 4.91.
    if (!(feather > 0.05f)) return feather;
    return std::sqrt(0.25f * feather * feather + 0.15f) / 1.022f;
}

// Changes the parameters in place. The grain upgrade is called for every filter and is handed `op`
// so that it can decide for itself, whereas the stack upgrade is guarded here.
void upgrade_gallery_params(const std::string& op, ParamMap& params) {
    upgrade_grain_type_param(op, params);
    if (op == "filter.gallery") upgrade_gallery_stack_params(params);
}

Result<Layer> read_native_layer_tree(const ZipReader& zip, const LayerManifest& record, NativeDecodeBudget& budget,
                                     int nesting) {
    // The layer is built in a local and returned only when everything it needs was read, so a
    // failure anywhere in the subtree yields an error and no partial layer.
    Layer layer;
    layer.id = record.id;
    layer.props = record.props;
    if (record.kind == "group") {
        LayerChildren children;
        children.reserve(record.children.size());
        // Children are appended in record order, which keeps the stacking order of the saved
        // group.
        for (const LayerManifest& child : record.children) {
            auto built = read_native_layer_tree(zip, child, budget, nesting);
            if (!built.ok()) return std::move(built).error();
            children.push_back(std::move(built).value());
        }
        layer.content = std::move(children);
    } else if (record.kind == "raster") {
        auto tiles = read_color_tile_run(zip, record.tiles, id_prefix("tiles", record.id));
        if (!tiles.ok()) return std::move(tiles).error();
        layer.content = std::move(tiles).value();
    } else {
        return CoreError::format("unknown layer kind '" + record.kind + "'");
    }

    if (record.mask) {
        const MaskManifest& mm = *record.mask;
        // The mask's record is a full layer record, so it may be a raster or a group and goes
        // through the same checks.
        auto mask_layer = read_native_layer_tree(zip, *mm.layer, budget, nesting);
        if (!mask_layer.ok()) return std::move(mask_layer).error();
        LayerMask mask(std::move(mask_layer).value(), mm.default_value);
        mask.density = mm.density;
        // A manifest without "feather_units" also reads as 0, although the struct's own default is
        // 1, so such feathers are converted. Any other value is taken as the current measure.
        mask.feather = mm.feather_units == 0 ? upgrade_mask_feather(mm.feather) : mm.feather;
        mask.enabled = mm.enabled;
        mask.linked = mm.linked;
        layer.mask = std::move(mask);
    }

    if (record.smart) {
        const SmartManifest& sm = *record.smart;
        const std::string name = "smart/" + std::to_string(record.id.value) + ".orvane";
        const ZipMember* member = zip.find(name);
        if (!member) return CoreError::archive("missing member " + name);
        // A stored member can't expand beyond the bytes it occupies in the archive, so it needs no
        // cap. A deflated one can, hence the fixed limit.
        const uint64_t limit = member->method == uint16_t(ZipMethod::Stored) ? std::numeric_limits<uint64_t>::max()
                                                                              : kMaxDeflatedPackageBytes;
        auto bytes = zip.read(*member, limit);
        if (!bytes.ok()) return std::move(bytes).error();
        // The nested reader shares this budget object, so all embedded documents together draw on
        // one allowance instead of getting a fresh one each.
        auto embedded = read_native_bytes_nested(*bytes, nesting + 1, budget);
        if (!embedded.ok()) return std::move(embedded).error();
        auto so = std::make_unique<SmartObject>();
        so->document = std::move(embedded).value();
        if (sm.filter_mask) {
            auto fm = read_mask_tile_run(zip, *sm.filter_mask, id_prefix("smartmask", record.id),
                                         "bad filter mask tile");
            if (!fm.ok()) return std::move(fm).error();
            so->filter_mask = std::move(fm).value();
        }
        so->filters = sm.filters;
        // Upgraded on the layer's copy, since the record is const. Parameters from an older file
        // are therefore current as soon as the layer exists.
        for (SmartFilter& f : so->filters) upgrade_gallery_params(f.op, f.params);
        so->link_path = sm.linked;
        so->quad = sm.quad;
        so->filters_enabled = sm.filters_enabled;
        so->filter_mask_enabled = sm.filter_mask_enabled;
        so->stack_mode = sm.stack_mode;
        layer.smart = std::move(so);
    }

    if (record.vector_mask) {
        // The record is a bare tuple, so the order path, enabled, inverted must match what
        // build_layer_manifest stores; swapping the two flags would still compile.
        const auto& [path, enabled, inverted] = *record.vector_mask;
        VectorMask vm;
        vm.path = path;
        vm.invert = inverted;
        vm.bounds = Rect{0, 0, 1, 1};
        vm.enabled = enabled;
        layer.vector_mask = std::move(vm);
    }
    layer.text = record.text;
    layer.style = record.style;
    layer.adjustment = record.adjustment;
    layer.fill = record.fill;
    return layer;
}

// Meant to run once the canvas size is known and the layers are in place. The lambda receives
// itself as an argument because a lambda can't otherwise name itself to recurse.
void refresh_opened_vector_masks(std::vector<Layer>& layers, const Rect& bounds) {
    const std::function<void(VectorMask&)>& rebuild = core_services().rebuild_vector_mask;
    auto walk = [&](auto& self, std::vector<Layer>& list) -> void {
        for (Layer& l : list) {
            if (l.vector_mask) {
                // Set before the rebuild, so that the callback sees the real bounds and not the
                // provisional ones.
                l.vector_mask->bounds = bounds;
                if (rebuild) rebuild(*l.vector_mask);
            }
            if (LayerChildren* children = l.children()) self(self, *children);
        }
    };
    walk(walk, layers);
}

}  // namespace orvane
