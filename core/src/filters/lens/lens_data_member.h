#pragma once
// The gzip member "lensfun.json" built into the core at build time (generated source).
#include <cstdint>
#include <span>

namespace orvane {

std::span<const uint8_t> embedded_lens_data_member();

}  // namespace orvane
