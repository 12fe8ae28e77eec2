#pragma once
// The file-swap self-test: a copy of the program runs from a test folder and holds a
// library mapped, while the swap, its roll-back, the note and the clean-up run on its
// files exactly as an update would. Eight "PASS"/"FAIL" lines, then the verdict.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace orvane {

// `--check-swap-in-use FOLDER` and `--check-swap-hold LIBRARY HELD RELEASE`, when they are
// the whole command line: the exit code of the run; nothing for any other command line.
std::optional<int> run_swap_switches(const std::vector<std::string>& args);

// 0 when every check passed, 1 when one failed, 2 when the test could not be set up.
int run_swap_self_test(const std::filesystem::path& folder);

// Maps the library, writes "held" into `held`, waits up to 60 s for `release`, unmaps.
int run_swap_hold(const std::filesystem::path& library, const std::filesystem::path& held,
                  const std::filesystem::path& release);

}  // namespace orvane
