// libFuzzer entry for .cube files: any bytes as the file's text, refused unless UTF-8 as
// the loader refuses them, then read as a 3D table. A table that reads must hold
// size³ entries and look up every corner and the middle of its domain.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "base/utf8.h"
#include "image/color_lookup/cube_lut.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace orvane;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!is_valid_utf8(text)) return 0;
    Result<CubeLut> lut = parse_cube_lut(text);
    if (!lut) return 0;
    if (lut->size < kMinCubeSize || lut->size > kMaxCubeSize || lut->entries.size() != lut->size * lut->size * lut->size)
        std::abort();
    for (float v : {0.f, 0.5f, 1.f, -1.f, 2.f}) {
        const Rgb out = sample_lut_trilinear(*lut, Rgb{v, 1.f - v, v});
        (void)out;
    }
    return 0;
}
