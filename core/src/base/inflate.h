#pragma once
// Inflating a Deflate stream in memory (zlib): the one decoder of the zlib-wrapped and
// gzip-wrapped streams the program carries or reads.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace orvane {

// zlib's window-bits argument: 15 reads a zlib stream, 31 a gzip member (RFC 1952).
inline constexpr int kInflateZlib = 15;
inline constexpr int kInflateGzip = 31;

// The stream inflated completely, or none (damaged, truncated or over `cap` bytes).
std::optional<std::vector<uint8_t>> inflate_capped(std::span<const uint8_t> in, size_t cap,
                                                   int window_bits = kInflateZlib);

}  // namespace orvane
