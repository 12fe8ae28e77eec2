#pragma once
// The vector instruction set the kernels dispatch to, forced for a whole run. Test runs of
// the programs set it (ORVANE_TEST_VECTOR_TARGET) so that pinned pixels are checked on every
// instruction set this machine has, as the tests of the kernels do in their own process.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace orvane {

// The instruction sets the kernels were compiled for and this machine runs, best first,
// by Highway's names ("AVX2", "SSE4", "EMU128", …).
std::vector<std::string> runnable_vector_targets();

// Makes every kernel dispatch to the named instruction set from now on; an unknown name or
// one this machine cannot run is an error naming the runnable ones. Names are Highway's,
// in any case; "EMU128" and "SCALAR" both name the portable code (whichever of the two this
// build has, so that either runs on every machine) and "AVX512" names AVX3.
Status force_vector_target(std::string_view name);

}  // namespace orvane
