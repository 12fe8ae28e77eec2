// libFuzzer entry for the GIF decoder: our code around the library (size and limit
// checks, layouts, orientation, profiles) on any bytes. Built with the fuzz lane
// (cmake -DORVANE_FUZZ=ON with clang); by hand: ./fuzz_gif_decode -rss_limit_mb=2560 corpus/gif_decode
#include "raster_decode_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return orvane::fuzz::decode_as(orvane::FlatImageFormat::Gif, data, size);
}
