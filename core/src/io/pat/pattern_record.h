#pragma once
// A pattern as Photoshop files carry it: the pattern and its id, which pattern fills and
// overlays refer to.
#include <cstdint>
#include <string>
#include <string_view>

#include "model/pattern_library.h"

namespace orvane {

struct PatternRecord {
    Pattern pattern;
    std::string id;
    friend bool operator==(const PatternRecord&, const PatternRecord&) = default;
};

// The 32-bit FNV-1a hash of the bytes (offset basis 2166136261, prime 16777619).
uint32_t fnv1a32(std::string_view bytes);

// The id the writers give a pattern: the name's hash as 8 hex digits, "-", the pattern's
// position in its file as 4 hex digits, then "-11d5-838b-ff55e75fb875" (lower case).
std::string pattern_id_for_name(std::string_view name, uint32_t position);

}  // namespace orvane
