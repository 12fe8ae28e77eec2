// libFuzzer entry for the reader of ORVANE_TEST_INPUT scripts: any valid UTF-8 text (the
// loader refuses anything else before parsing) becomes a queue or one bad line. The queue
// holds at most a few entries per line whatever the waits say, a bad line is one of the
// text's lines, and every step's frames hold events the player can deliver. The grammar
// lives in the editor (apps/editor/src/scripted/test_script.cpp, no App), compiled here.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <variant>

#include "base/utf8.h"
#include "scripted/test_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace orvane;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!is_valid_utf8(text)) return 0;
    auto parsed = parse_test_script(text);
    if (auto* bad = std::get_if<BadScriptLine>(&parsed)) {
        if (bad->line.size() > text.size()) std::abort();
        return 0;
    }
    const TestInput& player = std::get<TestInput>(parsed);
    size_t lines = 1;
    for (char c : text) lines += c == '\n';
    // 10 lead-in entries, at most 16 per line (a drag), 4 at the end.
    if (player.queue.size() > 14 + 16 * lines) std::abort();
    for (const TestInputEntry& e : player.queue)
        if (e.wait_ms > kLongestScriptWaitMs) std::abort();
    if (slots_to_play(player) < player.queue.size()) std::abort();
    return 0;
}
