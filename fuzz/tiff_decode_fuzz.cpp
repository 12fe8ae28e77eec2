// libFuzzer entry for the TIFF decoder: our code around the library (size and limit
// checks, layouts, orientation, profiles) on any bytes. Built with the fuzz lane
// (cmake -DORVANE_FUZZ=ON with clang); by hand: ./fuzz_tiff_decode -rss_limit_mb=2560 corpus/tiff_decode
#include "raster_decode_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return orvane::fuzz::decode_as(orvane::FlatImageFormat::Tiff, data, size);
}
