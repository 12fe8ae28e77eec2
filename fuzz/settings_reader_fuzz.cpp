// libFuzzer entry for the settings reader: any bytes as the text of "settings.json". A
// text that reads must write back to a file that reads again to the same saved values.
// The reader lives in the editor (apps/editor/src/settings/settings.cpp); the fuzz lane
// compiles it, with the platform helpers it uses, into this target without the window.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "settings/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace orvane;
    auto settings = parse_settings_text(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!settings) return 0;
    const std::string written = settings_file_text(*settings);
    auto again = parse_settings_text(written);
    if (!again || !again->same_saved_values(*settings)) std::abort();
    if (settings_file_text(*again) != written) std::abort();
    return 0;
}
