#pragma once
// What a developing process sends back to the program that started it, on the pipe that
// is its descriptor kRawDevelopResultFd: one fixed header, then the picture's samples or
// the error's text. Both ends are the same build on the same machine, so the numbers are
// in the machine's own byte order.
#include <cstdint>

namespace orvane {

inline constexpr int kRawDevelopResultFd = 3;
inline constexpr char kRawDevelopMagic[4] = {'O', 'R', 'D', '1'};

enum class RawDevelopAnswer : uint8_t { Picture = 0, Error = 1 };

struct RawDevelopHeader {
    char magic[4];
    RawDevelopAnswer answer;
    uint8_t error_kind;  // CoreError::Kind, for an error
    uint8_t unused[2];
    // A picture: its width and height, then width × height × 3 samples of 16 bits.
    // An error: the text's length in bytes, then the text.
    uint32_t first;
    uint32_t second;
};
static_assert(sizeof(RawDevelopHeader) == 16);

// An error's text longer than this is not believed.
inline constexpr uint32_t kRawDevelopMaxErrorText = 4096;

}  // namespace orvane
