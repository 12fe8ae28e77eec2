/*
 * Reduces key presses to one byte and holds the latest in a process-wide atomic until it is taken.
 */
#include "ui/paste_key_hook.h"

#include <atomic>

namespace orvane::ui {
namespace {

std::atomic<uint8_t> g_pending_paste_keys{0};

}  // namespace

uint8_t paste_key_record(const InputEvent& event) {
    if (event.kind != InputEvent::Kind::Key || !event.pressed) return 0;
    const ModifierSet& m = event.modifiers;
    const uint8_t alt = m.alt ? 4 : 0;
    if (m.ctrl && event.key == Key::V) return uint8_t(1 | (m.shift ? 2 : 0) | alt);
    // Shift is part of this chord, so bit 1 stays clear: Shift+Alt+Insert gives 5.
    if (!m.ctrl && m.shift && event.key == Key::Insert) return uint8_t(1 | alt);
    return 0;
}

void paste_key_hook(const FrameBatch& events) {
    // Events that record 0 are skipped, so a key release cannot erase a waiting press.
    for (const InputEvent& e : events)
        if (const uint8_t record = paste_key_record(e)) g_pending_paste_keys.store(record);
}

uint8_t take_pending_paste_keys() { return g_pending_paste_keys.exchange(0); }

}  // namespace orvane::ui
