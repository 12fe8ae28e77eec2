#pragma once
// What the benchmarks that save their document for a windowed run share: the document as a
// native package at a path.
#include <cstdint>
#include <fstream>
#include <vector>

#include "io/native/native_package.h"
#include "model/document.h"

namespace orvane::bench {

// False when the package could not be made or written.
inline bool write_native_document(const Document& doc, const char* path) {
    std::vector<uint8_t> bytes;
    if (!write_native_bytes(doc, bytes).ok()) return false;
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

}  // namespace orvane::bench
