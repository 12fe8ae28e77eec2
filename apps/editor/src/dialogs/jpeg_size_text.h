#pragma once
// The estimated size of a JPEG file as JPEG Options shows it: whole kilobytes (halves to
// the even neighbour) below one megabyte, else megabytes with one decimal.
#include <cstdint>
#include <string>

namespace orvane {

std::string jpeg_size_text(uint64_t bytes);

}  // namespace orvane
