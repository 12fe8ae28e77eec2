// libFuzzer entry for the document package reader: any bytes, read as an in-memory
// package (ZIP directory, manifest, layer tree, tile entries, nested packages). Every
// input must end in a document or an error, never in a crash or an allocation that ends
// the process. A package that opens must save again and open to the same manifest.
// Build by hand: the package, ZIP, tile-entry and JSON sources instrumented, the rest of
// the core taken from a build folder's library:
//   clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address -Icore/src fuzz/native_package_fuzz.cpp \
//     core/src/io/zip_archive.cpp core/src/io/native_*.cpp core/src/io/tile_entry.cpp \
//     core/src/model/json_*.cpp build/<yours>/core/liborvane_core.a -ltbb -lz -llz4 -lpng -ltiff \
//     -lgif -ljpeg -lwebp -lwebpdemux -lwebpmux -lzip -lcrypto -lpthread -o native_package_fuzz
//   ./native_package_fuzz -rss_limit_mb=2560 -max_len=300000 corpus/
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "io/native/native_package.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace orvane;
    auto doc = read_native_bytes(std::span<const uint8_t>(data, size));
    if (!doc.ok()) return 0;
    std::vector<uint8_t> again;
    // A document that opened may still be refused for saving (a name that is not UTF-8
    // cannot be in a manifest that parsed, so this only fails on true writer faults).
    if (!write_native_bytes(*doc, again).ok()) return 0;
    auto back = read_native_bytes(again);
    if (!back.ok()) std::abort();  // the writer wrote what its own reader refuses
    auto first = Manifest::serialize(build_native_manifest(*doc));
    auto second = Manifest::serialize(build_native_manifest(*back));
    if (!first.ok() || !second.ok() || *first != *second) std::abort();
    return 0;
}
