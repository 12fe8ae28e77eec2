#pragma once
// Small RGBA images of documents, files, layers, alpha channels and smart-filter masks,
// computed from the model on demand (callers cache them). Large canvases are flattened
// and reduced a band of rows at a time, never as one float image of the whole canvas.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "model/document.h"
#include "model/thumbnail_image.h"
#include "base/layer_id.h"
#include "base/result.h"
#include "pixels/tile_map.h"

namespace orvane {

struct ThumbnailSize {
    uint32_t width = 1;
    uint32_t height = 1;
    friend bool operator==(const ThumbnailSize&, const ThumbnailSize&) = default;
};

// The size within `longest` on the longer side, never larger than the source and never
// below 1 × 1 (a source without area gives 1 × 1).
ThumbnailSize thumbnail_fit_size(uint32_t width, uint32_t height, uint32_t longest);

// The flattened document, converted to bytes and shrunk by area averaging to the fit
// of its size. Groups of rows are flattened and reduced on the pool, each on its own.
Result<ThumbnailImage> render_document_thumbnail_rgba8(const Document& doc, uint32_t longest);

// An 8-bit image shrunk by area averaging (each channel on its own, alpha included)
// to width × height (no larger than the image); the image itself when it fits already.
ThumbnailImage shrink_rgba8_area_average(const ThumbnailImage& image, uint32_t width, uint32_t height);

// The thumbnail of a file through the format table: the picture of the row that opens
// it (a package's stored thumbnail, a flat file's decoded image) shrunk to fit, else the
// opened document rendered. The first step that fails returns its error unchanged.
Result<ThumbnailImage> load_file_thumbnail(const std::filesystem::path& path, uint32_t longest);

// Nine samples per output pixel of the map's area (0, 0, width, height), averaged with
// alpha weighting (colour not darkened by transparency).
ThumbnailImage downsample_tiles_rgba8(const TileMap& tiles, uint32_t width, uint32_t height,
                                      uint32_t longest);

// The map's area (0, 0, width, height) pixel for pixel as straight RGBA bytes.
ThumbnailImage tiles_to_rgba8(const TileMap& tiles, uint32_t width, uint32_t height);

// One layer's pixels over the canvas; a mask layer as grey over its owner's default
// value. None for an unknown id or a group.
std::optional<ThumbnailImage> render_layer_content_preview(const Document& doc, LayerId id,
                                                           uint32_t longest);

// The alpha channel at the index as grey, sampled at pixel centres; none when out of range.
std::optional<ThumbnailImage> render_channel_thumbnail_rgba8(const Document& doc, size_t index,
                                                             uint32_t longest);

// The smart-filter mask of the layer as grey; none without layer, smart object or mask.
std::optional<ThumbnailImage> render_filter_mask_thumbnail_rgba8(const Document& doc, LayerId id,
                                                                 uint32_t longest);

}  // namespace orvane
