#include "platform/printing.h"

#include "platform/system.h"

namespace orvane::platform {

bool print_file(const std::filesystem::path& file, bool one_copy) {
    // An argument vector, never a shell line: the document's name needs no quoting.
    if (one_copy) return !spawn_detached({"lp", "-n", "1", "--", file.string()});
    return !spawn_detached({"lp", "--", file.string()});
}

}  // namespace orvane::platform
