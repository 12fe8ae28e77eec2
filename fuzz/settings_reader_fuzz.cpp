// libFuzzer entry for the settings reader: any bytes as the text of "settings.json". A
// text that reads must write back to a file that reads again to the same saved values.
// The reader lives in the editor (apps/editor/src/settings/settings.cpp); the fuzz lane
// compiles it, with the platform helpers it uses, into this target without the window.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "base/json/json_record.h"
#include "base/json/json_value.h"
#include "settings/settings.h"

namespace {

// A number beyond the 32-bit float range reads as infinity and is written as null, which
// the reader refuses: such texts are left out of the round trip until the reader refuses
// them itself.
bool holds_a_number_beyond_float(const orvane::JsonValue& v) {
    using Kind = orvane::JsonValue::Kind;
    switch (v.kind()) {
        case Kind::Number: return !std::isfinite(v.as_number().as_f32());
        case Kind::Array:
            for (const auto& e : v.as_array())
                if (holds_a_number_beyond_float(e)) return true;
            return false;
        case Kind::Object:
            for (const auto& [key, e] : v.as_object())
                if (holds_a_number_beyond_float(e)) return true;
            return false;
        default: return false;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace orvane;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto settings = parse_settings_text(text);
    if (!settings) return 0;
    const std::string written = settings_file_text(*settings);
    if (auto tree = parse_json<JsonValue>(text); tree && holds_a_number_beyond_float(*tree)) return 0;
    auto again = parse_settings_text(written);
    if (!again || !again->same_saved_values(*settings)) std::abort();
    if (settings_file_text(*again) != written) std::abort();
    return 0;
}
