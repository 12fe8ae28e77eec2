// libFuzzer entry for camera raw development: any bytes through LibRaw's memory open,
// developed with the program's fixed settings and converted to 16-bit RGB. LibRaw is the
// system's (it is loaded at run time, as the program loads it); without it every input
// ends at once. A picture must hold the samples its size says.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>

#include "io/raw/camera_raw.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace orvane;
    static const std::optional<LibRawApi> api = load_libraw_from(std::nullopt, kLibRawFallbackNames);
    if (!api || !api->open_buffer) return 0;
    Result<CameraRawImage> raw = decode_raw_bytes_with(*api, std::span<const uint8_t>(data, size));
    if (!raw) return 0;
    if (raw->samples.size() != size_t(raw->width) * raw->height * 3) std::abort();
    if (!camera_raw_to_decoded(std::move(raw).value())) std::abort();
    return 0;
}
