#pragma once
// Layer style files (.asl, "8BSL"): named styles with their effects and blending
// options, and a patterns section of the patterns the effects use. A reading failure is
// a format CoreError "not a Photoshop layer style (.asl) file: " and a reason; a damaged
// style block costs only that style.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/result.h"
#include "io/pat/pattern_record.h"
#include "model/layer_style.h"
#include "model/param_map.h"

namespace orvane {

struct NamedStyle {
    std::string name;
    LayerStyle style;
    friend bool operator==(const NamedStyle&, const NamedStyle&) = default;
};

struct AslContents {
    std::vector<NamedStyle> styles;
    std::vector<std::optional<ParamMap>> blending;  // one per style
    std::vector<Pattern> patterns;
    // Style blocks that did not read and were left out (the file's other styles are kept).
    size_t damaged_styles = 0;
};

struct AslStyle {
    NamedStyle named;
    std::optional<ParamMap> blending;
};

Result<AslContents> read_asl_file(std::span<const uint8_t> bytes);
// One style block, its pattern references resolved through the section's patterns.
Result<AslStyle> read_asl_style(std::span<const uint8_t> block, std::span<const PatternRecord> patterns);

// The styles with their blending options (matched by position; a style past the end of
// `blending` has none), the patterns they use taken from the pattern library. Fails only
// when the patterns section it made does not read back.
Result<std::vector<uint8_t>> write_asl_file(std::span<const NamedStyle> styles,
                                            std::span<const std::optional<ParamMap>> blending);

// The pattern names the styles use, each once, in order of first use (empty names skipped).
std::vector<std::string> collect_style_pattern_names(std::span<const NamedStyle> styles);

}  // namespace orvane
