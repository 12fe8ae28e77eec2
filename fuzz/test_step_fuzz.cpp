// libFuzzer entry for the step reader of snapshot runs and scripts: the first line is the
// kind word (a switch without its dashes), the rest the value. A step that reads gives
// the frames of its kind, each a batch the frame feed can take.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "scripted/test_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace orvane;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const size_t nl = text.find('\n');
    const std::string_view kind = text.substr(0, nl);
    const std::string_view value = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
    (void)parse_step_modifiers(value);
    (void)parse_key_name(value);
    auto step = parse_test_step(kind, value);
    if (!step) return 0;
    const auto frames = step_frames(*step);
    if (frames.empty() || frames.size() > 16) std::abort();
    auto listed = parse_command_line_steps({CommandLineStep{std::string(kind), std::string(value)}});
    if (!std::holds_alternative<std::vector<InputStep>>(listed)) std::abort();
    return 0;
}
