#pragma once
// Opening a JPEG file as a one-layer document with its decoded rows put in the layer's
// tiles while the file decodes (the tiles' pages mapped meanwhile), so that the picture's
// RGB is never held whole. Files whose picture must be turned upright and files the own
// decoder leaves to the general codec take the steps of decode_image_bytes_as and
// document_from_decoded; every file opens as those steps open it.
#include <filesystem>
#include <span>

#include "model/document.h"
#include "base/result.h"

namespace orvane {

Result<Document> open_jpeg_document(std::span<const uint8_t> bytes, const std::filesystem::path& path);

}  // namespace orvane
