#pragma once
// The clipboard: simulated in windowless runs (pictures copied from outside arrive
// through scripted steps), else the system's.
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace orvane {

// A picture as 8-bit RGBA.
struct ClipboardPicture {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> rgba;
};

// What the program's writes to the system clipboard leave for Paste to compare with.
struct SystemClipboardCell {
    static constexpr uint64_t kNoOwnWrite = UINT64_MAX;
    static constexpr uint64_t kOwnWritePending = UINT64_MAX - 1;
    // The clipboard's change count after the program's last write; kNoOwnWrite before
    // any, kOwnWritePending while the newest one runs.
    std::atomic<uint64_t> own_change{kNoOwnWrite};
    // The number of the newest write: an older one still encoding gives way to it.
    std::atomic<uint64_t> newest_write{0};
};

struct ClipboardState {
    bool simulated = false;
    std::optional<ClipboardPicture> picture;            // simulated: what another program copied
    std::optional<std::array<uint32_t, 2>> own_copy;    // simulated: size of the program's last copy
    uint64_t outside_count = 0;
    // simulated: raised by every copy, outside or own; own_sequence is the program's last.
    uint64_t sequence = 0;
    uint64_t own_sequence = 0;
    // system: shared with the threads that write the clipboard.
    std::shared_ptr<SystemClipboardCell> system = std::make_shared<SystemClipboardCell>();
};

}  // namespace orvane
