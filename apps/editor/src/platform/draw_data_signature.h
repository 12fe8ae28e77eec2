#pragma once
// A frame's draw commands summed up in one number, so that the window loop can tell a
// frame that would draw exactly what the window shows already.
#include <cstdint>

struct ImDrawData;

namespace orvane::platform {

// Every vertex, index and command (clip rectangle, texture, offsets, count) of every list,
// and the display's place and size.
uint64_t draw_data_signature(const ImDrawData& data);

}  // namespace orvane::platform
