// libFuzzer entry point for the adjustment preset reader: the first byte picks one of
// the six kinds, the rest is the file. What reads writes back and reads again.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "presets/preset_reader.h"
#include "presets/preset_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static constexpr std::array<const char*, 6> kIds = {
        "image.adjust.curves",      "image.adjust.levels",         "image.adjust.exposure",
        "image.adjust.black_white", "image.adjust.channel_mixer", "image.adjust.hue_saturation"};
    if (size == 0) return 0;
    const char* id = kIds[data[0] % kIds.size()];
    auto values = orvane::read_adjustment_preset(id, std::span<const uint8_t>(data + 1, size - 1));
    if (!values) return 0;
    orvane::ParamMap params;
    for (const orvane::NamedValue& v : *values) params[v.key] = v.value;
    auto bytes = orvane::write_adjustment_preset(id, params);
    if (!bytes || !orvane::read_adjustment_preset(id, *bytes)) __builtin_trap();
    return 0;
}
