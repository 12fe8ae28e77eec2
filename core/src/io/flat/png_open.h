#pragma once
// Opening a PNG file as a one-layer document. An 8-bit RGB file that is not interlaced has
// its rows put in the layer's tiles as libpng decodes them (the tiles' pages mapped
// meanwhile when the pool has threads to spare), so that its RGB is never held whole; the
// other kinds, and files whose picture must be turned upright, take the steps of
// decode_image_bytes_as and document_from_decoded. Every file opens as those steps open it.
#include <filesystem>
#include <span>

#include "model/document.h"
#include "base/result.h"

namespace orvane {

Result<Document> open_png_document(std::span<const uint8_t> bytes, const std::filesystem::path& path);

}  // namespace orvane
