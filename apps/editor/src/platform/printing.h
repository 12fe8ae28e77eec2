#pragma once
// Printing a file: handed to the system's print spooler (`lp`), which is not waited for.
#include <filesystem>

namespace orvane::platform {

// Starts the spooler on the file; `one_copy` asks for exactly one copy. Answers whether
// the spooler could be started.
bool print_file(const std::filesystem::path& file, bool one_copy);

}  // namespace orvane::platform
