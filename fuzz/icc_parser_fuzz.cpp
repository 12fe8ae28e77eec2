// libFuzzer entry point for the ICC profile parser, the conversion to sRGB and the
// working-space recognition:
//   clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -Icore/src
//     fuzz/icc_parser_fuzz.cpp core/src/io/icc_*.cpp core/src/model/core_error.cpp
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>

#include "io/icc/icc_convert.h"
#include "io/icc/icc_reader.h"
#include "io/icc/icc_working_space.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> profile(data, size);
    (void)orvane::recognize_working_space(profile);
    auto t = orvane::parse_icc_profile(profile);
    if (!t) return 0;
    const float samples[][4] = {{0, 0, 0, 0}, {1, 1, 1, 1}, {0.5f, 0.25f, 0.75f, 0.1f}, {-1, 2, NAN, 0.5f}};
    for (const auto& s : samples) {
        for (size_t n = 0; n <= 4; ++n) {
            const auto rgb = orvane::icc_color_to_srgb(*t, std::span<const float>(s, n));
            for (float v : rgb)
                if (!(v >= 0.f && v <= 1.f)) __builtin_trap();
        }
    }
    return 0;
}
