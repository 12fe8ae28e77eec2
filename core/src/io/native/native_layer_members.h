#pragma once
// The layer tree in a document package: each layer's manifest record, and the members
// that hold its pixels ("tiles/{id}/{x}_{y}"), its smart object's embedded document
// ("smart/{id}.orvane", a whole nested package) and the smart object's filter mask
// ("smartmask/{id}/{x}_{y}"). Groups recurse into their children, masks into their mask
// layer, smart objects into a nested package.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "io/native/native_decode_budget.h"
#include "io/native/native_manifest.h"
#include "io/native/zip_archive.h"
#include "model/layer.h"
#include "model/param_map.h"
#include "base/result.h"

namespace orvane {

// Smart objects nested inside one another that a package may hold; a deeper one is
// refused when reading and when saving ("invalid file format" either way).
inline constexpr int kMaxNativePackageNesting = 16;
// Tile coordinates whose pixels have 32-bit coordinates (|x|, |y| below 2^23).
inline constexpr int32_t kMaxNativeTileCoord = (int32_t(1) << 23) - 1;
inline constexpr int32_t kMinNativeTileCoord = -(int32_t(1) << 23);

// The tiles of a tile store as [x, y] pairs, sorted by x, then y (signed).
template <class Tiles>
TileList sorted_tile_list(const Tiles& tiles) {
    TileList list;
    list.reserve(tiles.tile_count());
    for (const auto& entry : tiles.tiles()) list.push_back(TilePair{entry.first.tx, entry.first.ty});
    std::sort(list.begin(), list.end());
    return list;
}

// The member of one tile: the run's prefix ("tiles/7/", "selection/"), x, "_" and y.
std::string native_tile_member(std::string_view prefix, int32_t x, int32_t y);

// One run of tile members, in sorted order: RGBA tiles as tile entries (32-bit floats
// when `deep`), mask tiles always as half floats.
Status write_color_tile_run(ZipWriter& zip, const TileMap& tiles, const std::string& prefix, bool deep);
Status write_mask_tile_run(ZipWriter& zip, const MaskTiles& tiles, const std::string& prefix);
// The tiles a record lists, read from the run's members; a listed coordinate outside the
// tile range is an invalid format, a missing member the archive error. A mask tile that
// does not hold 65,536 samples fails with `bad_tile_detail`.
Result<TileMap> read_color_tile_run(const ZipReader& zip, const TileList& list, const std::string& prefix);
Result<MaskTiles> read_mask_tile_run(const ZipReader& zip, const TileList& list, const std::string& prefix,
                                     const std::string& bad_tile_detail);
// A named member read whole (archive error when missing).
Result<std::vector<uint8_t>> read_native_member(const ZipReader& zip, const std::string& name, uint64_t max_size);

// The manifest record of a layer with its children and mask layer, recursively.
LayerManifest build_layer_manifest(const Layer& layer);
std::vector<LayerManifest> build_layer_manifests(const std::vector<Layer>& layers);

// Writes the members of the layer's subtree: its tiles (or its children's members), its
// mask layer's, then its smart object's package and filter mask. `deep` (bit depth above
// 8) stores layer tiles as 32-bit floats. `nesting` counts the packages around this one.
Status write_native_layer_tree(ZipWriter& zip, const Layer& layer, bool deep, int nesting = 0);

// Rebuilds a layer and its subtree from its record and the package's members. Vector
// masks get provisional bounds (0, 0, 1, 1); the package reader rebuilds them. Nested
// packages claim their own contents from `budget` (the caller has claimed this one's).
Result<Layer> read_native_layer_tree(const ZipReader& zip, const LayerManifest& record, NativeDecodeBudget& budget,
                                     int nesting = 0);

// Brings a smart filter's stored parameters up to date: "filter.texture.grain" without
// "grain" derives it from the older "type", and so does each Grain effect of a
// "filter.gallery" stack. Anything else is left as it is.
void upgrade_gallery_params(const std::string& op, ParamMap& params);

// The feather of a mask stored in the older measure (feather_units 0), in pixels.
float upgrade_mask_feather(float feather);

// Gives every vector mask of the layers (groups descended) the bounds and rebuilds it
// through CoreServices::rebuild_vector_mask (the path module's rasteriser); without
// one an opened vector mask keeps its path, flags and bounds with an empty coverage.
void refresh_opened_vector_masks(std::vector<Layer>& layers, const Rect& bounds);

}  // namespace orvane
