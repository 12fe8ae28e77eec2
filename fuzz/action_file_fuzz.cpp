// libFuzzer entry for the editor's action files: any bytes as the file's text, read as an
// array of actions or one action. Actions that read write back to a text that, when it
// reads again (a number beyond the float range is written as null, which does not), writes
// the same text again. The reader lives in the editor (settings/action_file.cpp),
// compiled here with the settings' field lists, without the window.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "settings/action_file.h"
#include "settings/settings_records.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace orvane;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Result<std::vector<Action>> actions = parse_action_file_text(text);
    if (!actions) return 0;
    Result<std::string> written = to_json_text(*actions);
    if (!written) return 0;
    Result<std::vector<Action>> again = parse_action_file_text(*written);
    if (!again) return 0;
    Result<std::string> rewritten = to_json_text(*again);
    if (!rewritten || *rewritten != *written) std::abort();
    return 0;
}
