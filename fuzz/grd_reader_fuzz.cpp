// libFuzzer entry point for the gradient file reader: what is read writes back and reads
// again as the same number of gradients with the same stop counts.
#include <cstddef>
#include <cstdint>
#include <span>

#include "io/grd/grd_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto read = orvane::read_grd_file(std::span<const uint8_t>(data, size));
    if (!read) return 0;
    auto back = orvane::read_grd_file(orvane::encode_grd_file(read->gradients));
    if (!back || back->gradients.size() != read->gradients.size() || back->noise_gradients != 0) __builtin_trap();
    for (size_t i = 0; i < read->gradients.size(); ++i)
        if (back->gradients[i].stops.size() != read->gradients[i].stops.size()) __builtin_trap();
    return 0;
}
