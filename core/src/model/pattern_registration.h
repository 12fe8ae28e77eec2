#pragma once
// Adding patterns read from files or built in to the shared pattern library.
#include <cstddef>
#include <vector>

#include "model/pattern_library.h"

namespace orvane {

// Under the library's lock, each pattern replaces the name, pixels and size of the first
// library pattern with a byte-equal name (keeping its place) or is appended. Returns the
// number of patterns given; 0, with nothing added, when the library is unusable.
size_t register_global_patterns(std::vector<Pattern> patterns);

// The patterns of a file the user opened: each is appended unless the library already
// holds an equal one (name, size and pixels); a same-named library pattern is never
// replaced. Returns the number appended; 0 when the library is unusable.
size_t add_opened_patterns(std::vector<Pattern> patterns);

}  // namespace orvane
