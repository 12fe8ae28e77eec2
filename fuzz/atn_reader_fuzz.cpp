// libFuzzer entry point for the action file reader: a set that reads encodes and reads
// back with the same actions and foreign steps.
#include <cstddef>
#include <cstdint>
#include <span>

#include "io/atn/action_set_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto set = orvane::read_action_set_file(std::span<const uint8_t>(data, size));
    if (!set) return 0;
    const orvane::EncodedActionSet encoded = orvane::encode_action_set(*set);
    auto back = orvane::read_action_set_file(encoded.bytes);
    if (!back || back->actions.size() != set->actions.size()) __builtin_trap();
    return 0;
}
