#pragma once
// The export a state snapshot makes of the active document before it is built.
#include <filesystem>
#include <string>

#include "model/document.h"

namespace orvane {

// Exports with the options that apply when the user chose none, the document's depth
// kept where the format holds it; the user message of the failure, empty on success.
std::string export_document_for_snapshot(const Document& doc, const std::filesystem::path& path);

}  // namespace orvane
