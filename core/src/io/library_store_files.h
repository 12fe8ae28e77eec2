#pragma once
// Writing a library store (one manifest naming images by position, and the images) so
// that a failed save leaves the names and the images paired: the files are encoded
// before anything is written, each replaces its old file atomically, the manifest last,
// and when one cannot be written the files already replaced get their old bytes back.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "base/result.h"

namespace orvane {

struct StoreFile {
    std::string name;  // file name inside the folder
    std::vector<uint8_t> bytes;
};

// Creates the folder with its parents (I/O error), then writes the files in order as
// above; the first failure is returned after the earlier files were put back.
Status write_store_files(const std::filesystem::path& folder, const std::vector<StoreFile>& files);

// The text as the bytes of a file.
std::vector<uint8_t> text_bytes(const std::string& text);

}  // namespace orvane
