// libFuzzer entry point for the decoders of PSD layer blocks: the first byte picks a
// fill block ("SoCo", "GdFl", "PtFl"), the vector mask or one of the 17 adjustment keys;
// the rest is the payload. A fill that reads writes back and reads again as the same kind.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "io/asl/adjustment_blocks.h"
#include "io/asl/fill_layer_descriptor.h"
#include "io/asl/vector_mask_records.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static constexpr std::array<const char*, 3> kFillKeys = {"SoCo", "GdFl", "PtFl"};
    if (size == 0) return 0;
    const std::span<const uint8_t> payload(data + 1, size - 1);
    static constexpr std::array<const char*, 17> kAdjustmentKeys = {
        "CgEd", "selc", "grdm", "vibA", "hue2", "thrs", "expA", "clrL", "curv",
        "blnc", "blwh", "brit", "levl", "mixr", "phfl", "post", "nvrt"};
    const uint8_t pick = data[0] % 21;
    if (pick >= 4) {
        (void)orvane::decode_psd_adjustment_block(kAdjustmentKeys[pick - 4], payload);
        return 0;
    }
    if (pick == 3) {
        (void)orvane::parse_psd_path_records(payload, 400.f, 300.f);
        return 0;
    }
    auto fill = orvane::read_fill_layer_descriptor(kFillKeys[pick], payload);
    if (!fill) return 0;
    orvane::PsdBlock block;
    if (fill->kind == "solid") block = orvane::encode_solid_fill_descriptor(fill->color);
    if (fill->kind == "pattern") block = orvane::encode_pattern_fill_descriptor(*fill, fill->pattern);
    if (fill->kind == "gradient") block = *orvane::encode_gradient_fill_descriptor(*fill);
    auto back = orvane::read_fill_layer_descriptor(block.key, block.data);
    if (!back || back->kind != fill->kind) __builtin_trap();
    return 0;
}
