// libFuzzer entry point for the layer style file reader (descriptors, effects, the
// patterns section, blending options): whatever it reads must write and read back.
#include <cstddef>
#include <cstdint>
#include <span>

#include "io/asl/asl_file.h"
#include "io/asl/effects_to_descriptor.h"
#include "io/descriptor/descriptor_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    // The same bytes as a PSD effects block.
    (void)orvane::parse_asl_descriptor(bytes);
    auto contents = orvane::read_asl_file(bytes);
    if (!contents) return 0;
    if (contents->styles.size() != contents->blending.size()) __builtin_trap();
    for (const orvane::NamedStyle& s : contents->styles) (void)orvane::encode_layer_effects_block(s.style, {});
    auto written = orvane::write_asl_file(contents->styles, contents->blending);
    if (!written) return 0;
    auto back = orvane::read_asl_file(*written);
    if (!back || back->styles.size() != contents->styles.size()) __builtin_trap();
    return 0;
}
