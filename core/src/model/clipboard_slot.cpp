/*
 * Guards one process-wide picture with a mutex that each access takes.
 */
#include "model/clipboard_slot.h"

#include <mutex>

namespace orvane {
namespace {

struct Slot {
    std::mutex lock;
    std::optional<ClipboardImage> image;
};

Slot& slot() {
    static Slot s;
    return s;
}

}  // namespace

std::optional<ClipboardImage> clipboard_tiles() {
    std::lock_guard guard(slot().lock);
    // The returned copy is made before the guard unlocks, so no writer can change the picture
    // midway.
    return slot().image;
}

void set_clipboard_tiles(ClipboardImage image) {
    std::lock_guard guard(slot().lock);
    slot().image = std::move(image);
}

void clear_clipboard_tiles() {
    std::lock_guard guard(slot().lock);
    slot().image.reset();
}

}  // namespace orvane
