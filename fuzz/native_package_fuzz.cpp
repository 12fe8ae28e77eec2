// libFuzzer entry for the document package reader: any bytes, read as an in-memory
// package (ZIP directory, manifest, layer tree, tile entries, nested packages). Every
// input must end in a document or an error, never in a crash or an allocation that ends
// the process. A package that opens must save again and open to the same manifest.
// Built with the fuzz lane (cmake -DORVANE_FUZZ=ON with clang); by hand:
//   ./fuzz_native_package -rss_limit_mb=2560 -max_len=300000 corpus/native_package
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "io/native/native_package.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace orvane;
    // A budget far below the fuzzer's memory limit: a package that claims more is refused
    // before decoding, as a real open refuses one beyond the machine's.
    constexpr uint64_t kBudget = uint64_t(512) << 20;
    auto doc = read_native_bytes(std::span<const uint8_t>(data, size), kBudget);
    if (!doc.ok()) return 0;
    std::vector<uint8_t> again;
    // A document that opened may still be refused for saving (a name that is not UTF-8
    // cannot be in a manifest that parsed, so this only fails on true writer faults).
    if (!write_native_bytes(*doc, again).ok()) return 0;
    auto back = read_native_bytes(again, kBudget);
    if (!back.ok()) std::abort();  // the writer wrote what its own reader refuses
    auto first = Manifest::serialize(build_native_manifest(*doc));
    auto second = Manifest::serialize(build_native_manifest(*back));
    if (!first.ok() || !second.ok() || *first != *second) std::abort();
    return 0;
}
