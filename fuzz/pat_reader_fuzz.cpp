// libFuzzer entry point for the pattern file reader and the embedded pattern lists:
// what is read writes back and reads again as the same number of patterns.
#include <cstddef>
#include <cstdint>
#include <span>

#include "io/pat/pat_reader.h"
#include "io/pat/pat_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    (void)orvane::parse_pat_patterns(bytes);
    auto patterns = orvane::read_pat_file(bytes);
    if (!patterns) return 0;
    auto back = orvane::read_pat_file(orvane::encode_pat_file(*patterns, size % 2 == 0));
    if (!back || back->size() != patterns->size()) __builtin_trap();
    return 0;
}
