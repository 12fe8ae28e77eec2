#pragma once
// How much memory this process may use: the least of the machine's physical memory, the
// memory limit of its control group and its address-space and data limits.
#include <cstdint>
#include <string>

namespace orvane {

uint64_t usable_memory_bytes();

// "1.5 GiB", "640 MiB": a size for messages, one decimal, binary units.
std::string memory_size_text(uint64_t bytes);

}  // namespace orvane
