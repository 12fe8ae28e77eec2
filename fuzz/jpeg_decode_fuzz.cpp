// libFuzzer entry point for the own JPEG decoder:
//   clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -Icore/src
//     fuzz/jpeg_decode_fuzz.cpp core/src/io/jpeg_*.cpp core/src/model/core_error.cpp -ltbb
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "io/jpeg/jpeg_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The caller hands the decoder only files that begin with FF D8.
    std::vector<uint8_t> file = {0xFF, 0xD8};
    file.insert(file.end(), data, data + size);
    // A small working limit keeps each run fast while still reaching every code path.
    auto result = orvane::decode_jpeg_rgb8(file, uint64_t(64) << 20);
    if (result.ok() && result->has_value()) {
        const orvane::JpegRgbImage& img = **result;
        if (img.rgb.size() != size_t(img.width) * img.height * 3) __builtin_trap();
    }
    return 0;
}
