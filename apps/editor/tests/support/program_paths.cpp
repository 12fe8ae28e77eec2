/*
 * Returns paths fixed at compile time from four macros; leaving any of them undefined stops
 * compilation.
 */
#include "support/program_paths.h"

namespace orvane::test {

const char* editor_program() { return ORVANE_EXE; }
const char* next_build_editor_program() { return ORVANE_NEXT_BUILD_EXE; }
const char* source_tree() { return ORVANE_SOURCE_DIR; }
const char* core_driver_program() { return ORVANE_CORE_DRIVER; }

}  // namespace orvane::test
