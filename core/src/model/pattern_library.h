#pragma once
// The process-wide pattern library: named RGBA patterns behind one lock, the built-in
// "Bubbles" pattern, lookup by name and the sampling helpers (wrapped texels, scaling).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "pixels/pixel.h"
#include "model/param_spec.h"

namespace orvane {

// A pattern: width × height RGBA floats in 0 … 1, straight alpha, row by row.
struct Pattern {
    std::string name;
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<float> pixels;
    friend bool operator==(const Pattern&, const Pattern&) = default;
};

// A pattern prepared for sampling at (X / factor, Y / factor).
struct ScaledPattern {
    Pattern pattern;
    float factor = 1.f;
};

// The built-in pattern "Bubbles", 32 × 32.
Pattern default_pattern();

// A copy of the newest library pattern of that name (byte-equal); the empty name gives
// the newest pattern, or "Bubbles" when the library is empty. None for an unknown name
// or when the library became unusable.
std::optional<Pattern> find_library_pattern(const std::string& name);

// The library's names in library order (empty when the library is unusable).
std::vector<std::string> library_pattern_names();

// The names of the given patterns, in order.
std::vector<std::string> collect_pattern_names(const std::vector<Pattern>& patterns);

// The position of the first pattern of that name; the last position when none has it;
// 0 for an empty library.
float pattern_index_by_name(const std::string& name);

// A choice parameter over the library's names ("Bubbles" alone when the library is
// empty): unit "", range 0 … count − 1, default the newest pattern, step 1. Equal name
// lists share one option list; a new one is made only when the names change.
ParamSpec pattern_choice_param(const std::string& key, const std::string& label);

// Appends a pattern; returns its position (none when the library is unusable).
std::optional<size_t> append_library_pattern(Pattern pattern);

// Removes every library pattern whose name is byte-equal to `name`; returns how many went
// (0 when none has it or the library is unusable).
size_t remove_library_patterns(const std::string& name);

// Makes the given patterns the whole library (what loading a library folder does once
// its files are read); false when the library is unusable.
bool replace_library_patterns(std::vector<Pattern> patterns);

// Runs `change` on the library's list under its lock. A change that throws leaves the
// library unusable for the rest of the process; false when it already is.
bool modify_pattern_library(const std::function<void(std::vector<Pattern>&)>& change);

// The texel at (x mod width, y mod height), remainders non-negative; width and height
// are at least 1. Texels the pixel list lacks read as transparent.
Rgba pattern_pixel_wrapped(const Pattern& pattern, uint32_t width, uint32_t height, int32_t x, int32_t y);

// The pattern halved inside its own tile while the factor g = max(factor, 0.01) is at
// most 0.5001, g doubling each time; with eight_bit every mean is rounded to 1/255.
ScaledPattern scale_pattern(const Pattern& pattern, float factor, bool eight_bit);

}  // namespace orvane
