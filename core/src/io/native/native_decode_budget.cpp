/*
 * Adds up what a package manifest would occupy once decoded and charges it against a fixed limit.
 * The layer walk recurses through children and masks, and sums and products stop at the largest
 * 64-bit value instead of wrapping, so an absurd tile count still looks too big to a claim.
 */
#include "io/native/native_decode_budget.h"

#include <limits>
#include <string>

#include "base/memory_limits.h"
#include "pixels/tile_map.h"

namespace orvane {

namespace {

constexpr uint64_t kColorTileBytes = kColorTileFloats * sizeof(float);
constexpr uint64_t kMaskTileBytes = kMaskTileFloats * sizeof(float);

uint64_t add(uint64_t a, uint64_t b) {
    return a > std::numeric_limits<uint64_t>::max() - b ? std::numeric_limits<uint64_t>::max() : a + b;
}

uint64_t tiles(uint64_t count, uint64_t each) {
    return count > std::numeric_limits<uint64_t>::max() / each ? std::numeric_limits<uint64_t>::max() : count * each;
}

// A name the archive does not list counts as 0 bytes.
uint64_t member_size(const ZipReader& zip, const std::string& name) {
    const ZipMember* m = zip.find(name);
    return m ? m->uncompressed : 0;
}

uint64_t layer_claim(const LayerManifest& layer, const ZipReader& zip) {
    uint64_t bytes = tiles(layer.tiles.size(), kColorTileBytes);
    for (const LayerManifest& child : layer.children) bytes = add(bytes, layer_claim(child, zip));
    if (layer.mask) bytes = add(bytes, layer_claim(*layer.mask->layer, zip));
    if (layer.smart) {
        if (layer.smart->filter_mask) bytes = add(bytes, tiles(layer.smart->filter_mask->size(), kMaskTileBytes));
        // Only the nested package's own uncompressed size is added here, not the tiles its
        // manifest lists.
        bytes = add(bytes, member_size(zip, "smart/" + std::to_string(layer.id.value) + ".orvane"));
    }
    return bytes;
}

}  // namespace

Status NativeDecodeBudget::claim(uint64_t bytes) {
    // Compared by subtraction, which cannot wrap because claimed_ never exceeds limit_. With limit
    // 100 and 70 claimed, a claim of 40 exceeds 30: it fails, reports 110 and leaves 70.
    if (bytes > limit_ - claimed_)
        return CoreError::message(document_memory_refusal(add(claimed_, bytes), limit_));
    claimed_ += bytes;
    return {};
}

uint64_t default_native_decode_budget() { return document_memory_budget(); }

uint64_t native_manifest_claim(const Manifest& m, const ZipReader& zip) {
    uint64_t bytes = 0;
    for (const LayerManifest& layer : m.layers) bytes = add(bytes, layer_claim(layer, zip));
    if (m.selection) bytes = add(bytes, tiles(m.selection->size(), kMaskTileBytes));
    for (const auto& channel : m.channels) bytes = add(bytes, tiles(channel.second.size(), kMaskTileBytes));
    if (m.exif) bytes = add(bytes, member_size(zip, "exif.bin"));
    return bytes;
}

}  // namespace orvane
