// libFuzzer entry for the PSD open front: the document reader, and when it refuses, the
// section reader's document assembled from its groups and layers. Every input ends in a
// document or a "PSD: " failure.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>

#include "io/psd/psd_open.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace orvane;
    // Small canvases only: the fallback holds a whole canvas per layer, which a large but
    // honest claim may allocate.
    if (size >= 22) {
        const uint64_t height = uint64_t(data[14]) << 24 | uint64_t(data[15]) << 16 | uint64_t(data[16]) << 8 | data[17];
        const uint64_t width = uint64_t(data[18]) << 24 | uint64_t(data[19]) << 16 | uint64_t(data[20]) << 8 | data[21];
        if (width * height > (uint64_t(1) << 20)) return 0;
    }
    Result<PsdRead> read = assemble_psd_document(std::span<const uint8_t>(data, size), "fuzz");
    if (!read) {
        if (!std::string_view(read.error().text()).starts_with("PSD: ")) std::abort();
        return 0;
    }
    if (read->document.layers.empty()) std::abort();
    return 0;
}
