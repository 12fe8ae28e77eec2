#pragma once
// Paths as they arrive from outside the program: a file named on the command line, a
// dropped file, a script's step or a scripted dialog answer. A relative one means the
// working folder of that moment, so it is fixed to it at once: later the document's
// folder, the recent files and where Save As starts are the file's own, whatever the
// working folder is then.
#include <string>
#include <string_view>

namespace orvane::platform {

// The path made absolute against the working folder and lexically normal ("a/./b/../c"
// is "a/c"; links are not followed). An empty path stays empty, and a path stays as given
// when the working folder cannot be read (it was removed meanwhile).
std::string entry_path(std::string_view path);

}  // namespace orvane::platform
