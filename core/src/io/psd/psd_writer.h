#pragma once
// Saving a document as an RGB Photoshop file (PSD, or PSB for the large document format)
// with 8-bit channels, or 16-bit ones for a 16-bit document: header, image resources,
// layer records with their blocks, the document's patterns and the merged image.
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "base/result.h"
#include "io/psd/psd_keys.h"
#include "model/document.h"

namespace orvane {

// Whether the path's extension (after the last dot of its file name, any case; a name
// whose only dot comes first has none) is "psb".
bool psd_path_is_psb(const std::filesystem::path& path);

// The whole file in memory, at the depth psd_write_16bit says. Fails only where the file
// cannot hold the document: more layer records than a layer count holds, or (PSD) a
// section longer than its 32-bit length field.
Result<std::vector<uint8_t>> write_psd_body(const Document& doc, bool psb);

// The size check, then the body at the document's output depth (16-bit documents in
// 16 bits, every other in 8).
Result<std::vector<uint8_t>> check_psd_size(const Document& doc, bool psb);

// Replaces the target through the atomic file writer.
Status save_psd_atomically(const std::filesystem::path& target, std::span<const uint8_t> bytes);

// The one entry into the writer: PSD or PSB by the path, checked, written, replaced.
Status save_psd_document(const Document& doc, const std::filesystem::path& target);

}  // namespace orvane
