// libFuzzer entry point for the swatch readers (.aco and .ase): the swatches read write
// back in both forms and read again.
#include <cstddef>
#include <cstdint>
#include <span>

#include "io/swatches/swatch_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    (void)orvane::read_aco_file(bytes);
    (void)orvane::read_ase_file(bytes);
    auto swatches = orvane::read_swatch_file(bytes);
    if (!swatches) return 0;
    for (const orvane::Swatch& s : *swatches)
        if (s.name.empty() || !(s.r >= 0.f && s.r <= 1.f && s.g >= 0.f && s.g <= 1.f && s.b >= 0.f && s.b <= 1.f))
            __builtin_trap();
    auto ase = orvane::read_ase_file(orvane::write_ase_file(*swatches));
    if (!ase || ase->size() != swatches->size()) __builtin_trap();
    if (!swatches->empty() && !orvane::read_aco_file(orvane::write_aco_file(*swatches))) __builtin_trap();
    return 0;
}
