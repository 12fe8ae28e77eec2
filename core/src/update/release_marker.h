#pragma once
// Release builds carry a fixed 30-byte text among their constant data; a program without
// it is a development build and is never installed as an update.
#include <cstdint>
#include <span>
#include <string_view>

namespace orvane {

// The marker with its bytes reversed, so that the checking code never carries the marker
// itself and is not mistaken for a release build by its own check.
inline constexpr std::string_view kReleaseMarkerReversed = "6202-KRAM-DLIUB-ESAELER-ENAVRO";

// Whether the bytes hold the marker as one contiguous run.
bool holds_release_marker(std::span<const uint8_t> program);

}  // namespace orvane
