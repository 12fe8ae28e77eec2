/*
 * Moves pixels between the document, the clipboard slot, files and raw RGBA buffers, and turns
 * what arrives into new layers. Pasted, copied and raw pixels become a TileMap in canvas
 * coordinates and all go through insert_tiles_as_layer, while files are handed to the smart-object
 * placement. A command of several steps opens a StepGroup before its first change, and finish then
 * merges the group under one label or takes all of it back. Checks such as an empty slot or a
 * short buffer come before any change.
 */
#include "commands/clipboard_commands.h"

#include <limits>
#include <optional>
#include <utility>

#include "commands/layer_insertion.h"
#include "commands/smart_object_placement.h"
#include "composite/compositor.h"
#include "image/clear_selected_pixels.h"
#include "io/flat/raster_open.h"
#include "model/clipboard_slot.h"
#include "model/document_open.h"
#include "model/file_names.h"
#include "model/step_take_back.h"
#include "pixels/resample_raster.h"
#include "pixels/blur/blur_dense_buffer.h"
#include "selection/copy_source_pixels.h"
#include "selection/mask_reads.h"

namespace orvane {
namespace {


// What copy-like commands take, as the clipboard holds it.
Result<ClipboardImage> source_pixels(const EditSession& session, bool merged) {
    Result<CopiedPixels> copied = copy_source_pixels(session, merged);
    if (!copied) return std::move(copied).error();
    return ClipboardImage{std::move(copied->tiles), copied->bounds};
}

// The number comes from a count and not from the existing names: a document with 3 layers gives
// "Layer 4", whatever those are called.
std::string next_layer_name(const Document& doc) { return "Layer " + std::to_string(doc.layer_count() + 1); }

// Layers of the tree less those with a layer mask.
size_t unmasked_layer_count(const Document& doc) {
    // The guard below keeps the unsigned difference from wrapping: 5 layers with 2 mask pairs give
    // 3, and more pairs than layers give 0.
    const size_t all = doc.layer_count(), masked = doc.mask_id_pairs().size();
    return all > masked ? all - masked : 0;
}

// The tiles are moved into the layer as they are, so a caller has to shift them to their canvas
// position beforehand.
Result<LayerId> insert_tiles_as_layer(EditSession& session, std::string name, TileMap tiles) {
    Layer layer = session.document.new_raster_layer(std::move(name));
    *layer.tiles() = std::move(tiles);
    return insert_layer_above_active(session, std::move(layer));
}

// The steps since `group` began joined under `label`, or all taken back on failure.
template <class T>
Result<T> finish(EditSession& session, EditSession::StepGroup& group, Result<T> result, const char* label) {
    // The group must have been opened before the command's first step; a step recorded earlier
    // would be neither merged nor taken back.
    if (!result) return failed_after_taking_back(session, group, std::move(result).error());
    group.merge(label);
    return result;
}

Result<LayerId> via_copy_without_selection(EditSession& session) {
    EditSession::StepGroup group(session);
    Result<LayerId> id = duplicate_active_layer(session);
    if (id) {
        // The duplicate is already in the tree when it is counted, so a document of one unmasked
        // layer gives "Layer 2". The path with a selection counts before inserting and adds 1
        // instead.
        const Status renamed =
            rename_active_layer(session, "Layer " + std::to_string(unmasked_layer_count(session.document)));
        // A failed rename replaces the id with its error, which makes finish take back the
        // duplicate as well.
        if (!renamed) id = renamed.error();
    }
    return finish(session, group, std::move(id), "Layer Via Copy");
}

}  // namespace

Status copy_to_clipboard(EditSession& session, bool merged) {
    Result<ClipboardImage> taken = source_pixels(session, merged);
    if (!taken) return taken.error();
    set_clipboard_tiles(std::move(*taken));
    return {};
}

Status cut_to_clipboard(EditSession& session) {
    // A failed copy returns here, so nothing is cleared from the layer unless its pixels have
    // reached the slot.
    ORVANE_TRY(copy_to_clipboard(session, false));
    return clear_selected_pixels(session);
}

Result<LayerId> paste_clipboard_as_layer(EditSession& session, bool in_place) {
    std::optional<ClipboardImage> image = clipboard_tiles();
    if (!image) return CoreError::message("clipboard is empty");
    const Document& doc = session.document;
    int32_t dx = 0, dy = 0;
    if (!in_place) {
        // Computed in 64 bits and relative to where the picture was copied: on an 800 wide canvas,
        // a picture 200 wide at x 50 gives (800 - 200) / 2 - 50 = 250, which puts its left edge at
        // 300. A picture wider than the canvas hangs over on both sides.
        dx = int32_t((int64_t(doc.width) - image->rect.width) / 2 - image->rect.x);
        dy = int32_t((int64_t(doc.height) - image->rect.height) / 2 - image->rect.y);
    }
    EditSession::StepGroup group(session);
    Result<LayerId> id = insert_tiles_as_layer(session, next_layer_name(doc), image->tiles.shifted(dx, dy));
    // Deselecting happens inside the group, so it is merged into "Paste"; if it fails, the pasted
    // layer is taken back too.
    if (id && session.document.selection) {
        const Status deselected = session.set_selection(std::nullopt);
        if (!deselected) id = deselected.error();
    }
    return finish(session, group, std::move(id), "Paste");
}

Result<LayerId> new_layer_via_copy_or_cut(EditSession& session, bool cut) {
    if (!session.document.selection) {
        if (cut) return CoreError::message("nothing selected");
        return via_copy_without_selection(session);
    }
    // Read before the insertion, because the cut below must find the source again once the new
    // layer exists.
    Result<LayerId> source = active_raster_layer_id(session);
    if (!source) return source.error();
    Result<ClipboardImage> taken = source_pixels(session, false);
    if (!taken) return taken.error();
    // The new layer is not in the tree yet, hence the 1: two unmasked layers give "Layer 3".
    const size_t n = unmasked_layer_count(session.document) + 1;
    EditSession::StepGroup group(session);
    Result<LayerId> id = insert_tiles_as_layer(session, "Layer " + std::to_string(n), std::move(taken->tiles));
    if (id && cut) {
        const LayerId made = *id;
        // The clearing works on the active layer, so the source is made active just for that call,
        // and the new layer again afterwards even if it failed. This has to come before
        // deselecting, since the selection says which pixels to clear.
        session.active_layer = *source;
        const Status cleared = clear_selected_pixels(session);
        session.active_layer = made;
        if (!cleared) id = cleared.error();
    }
    if (id) {
        const Status deselected = session.set_selection(std::nullopt);
        if (!deselected) id = deselected.error();
    }
    return finish(session, group, std::move(id), cut ? "Layer Via Cut" : "Layer Via Copy");
}

namespace {

// The file opened by its extension (then its content) and placed; the reader's error
// is returned before anything changes.
Result<LayerId> place_file(EditSession& session, const std::filesystem::path& path,
                           std::optional<std::array<float, 2>> point, bool linked) {
    Result<Document> opened = open_document_by_extension(path);
    if (!opened) return std::move(opened).error();
    // Whether a link is present is all that separates a linked from an embedded placement; the
    // path is passed on as given, not made absolute.
    std::optional<std::string> link;
    if (linked) link = path.string();
    return place_document_as_smart_object(session, placed_layer_name(path), std::move(*opened), point,
                                          std::move(link));
}

}  // namespace

Result<LayerId> place_file_embedded(EditSession& session, const std::filesystem::path& path,
                                    std::optional<std::array<float, 2>> point) {
    return place_file(session, path, point, false);
}

Result<LayerId> place_file_linked(EditSession& session, const std::filesystem::path& path,
                                  std::optional<std::array<float, 2>> point) {
    return place_file(session, path, point, true);
}

std::string placed_layer_name(const std::filesystem::path& path) {
    const std::filesystem::path name = path.filename();
    // A path that ends in a separator, such as "photos/", has an empty filename.
    if (name.empty()) return "Layer";
    if (name == "..") return "..";
    return smart_object_name_for_path(path);
}

namespace {

// The bytes a width × height RGBA buffer holds; none when `pixels` is shorter or the size
// is not addressable (w × 4 × h fits in 64 bits for 32-bit sizes).
std::optional<size_t> rgba8_buffer_bytes(uint32_t width, uint32_t height, std::span<const uint8_t> pixels) {
    const uint64_t needed = uint64_t(width) * 4 * uint64_t(height);
    // A 2 × 3 picture needs 24 bytes. A longer buffer is accepted and the callers read just its
    // first part; a zero side gives 0 and not none, which the two callers treat differently.
    if (needed > std::numeric_limits<size_t>::max() || pixels.size() < needed) return std::nullopt;
    return size_t(needed);
}

}  // namespace

Result<LayerId> add_layer_from_rgba8(EditSession& session, std::string name, int32_t x, int32_t y, uint32_t width,
                                     uint32_t height, std::span<const uint8_t> pixels) {
    const std::optional<size_t> needed = rgba8_buffer_bytes(width, height, pixels);
    if (!needed) return CoreError::message("bad pixel buffer");
    TileMap tiles;
    // A size without area still makes a layer, one that has no tiles.
    if (*needed > 0) {
        tiles = tiles_from_rgba8(width, height, pixels.first(*needed));
        tiles.prune_empty_tiles();
        tiles = tiles.shifted(x, y);
    }
    return insert_tiles_as_layer(session, std::move(name), std::move(tiles));
}

Result<LayerId> add_resampled_layer_from_rgba8(EditSession& session, std::string name, int32_t x, int32_t y,
                                               uint32_t width, uint32_t height, std::span<const uint8_t> pixels,
                                               uint32_t to_width, uint32_t to_height) {
    const std::optional<size_t> needed = rgba8_buffer_bytes(width, height, pixels);
    // The sides are cast to int32_t for the rectangles below, where a larger value would not fit.
    constexpr uint32_t kSideLimit = uint32_t(std::numeric_limits<int32_t>::max());
    // Zero sides are refused here as the scale factors below divide by the source's width and
    // height.
    if (!needed || *needed == 0 || to_width == 0 || to_height == 0 || width > kSideLimit || height > kSideLimit ||
        to_width > kSideLimit || to_height > kSideLimit)
        return CoreError::message("bad pixel buffer");
    const TileMap source = tiles_from_rgba8(width, height, pixels.first(*needed));
    // The two factors are target over source, so 200 pixels brought to 50 give 0.25. Both
    // rectangles start at the origin; the move to (x, y) follows after the resampling.
    Result<TileMap> resized = resample_raster(source, Rect{0, 0, int32_t(width), int32_t(height)},
                                              Rect{0, 0, int32_t(to_width), int32_t(to_height)},
                                              float(to_width) / float(width), float(to_height) / float(height),
                                              uint32_t(ResampleMethod::Bilinear));
    if (!resized) return std::move(resized).error();
    resized->prune_empty_tiles();
    return insert_tiles_as_layer(session, std::move(name), resized->shifted(x, y));
}

std::string next_numbered_layer_name(const Document& doc, const std::string& prefix) {
    // The match is on plain text: with the prefix "Shape", both "Shape 1" and "Shapes old" count,
    // so the next name is "Shape 3".
    size_t count = 0;
    for (const LayerAtDepth& at : doc.collect_layers())
        if (at.layer->props.name.starts_with(prefix)) ++count;
    return prefix + " " + std::to_string(count + 1);
}

}  // namespace orvane
