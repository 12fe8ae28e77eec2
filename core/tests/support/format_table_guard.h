#pragma once
// The file-format table as it was when the guard was made, put back when it ends: a test
// that clears the table or adds formats of its own leaves the installed one to the tests
// that run after it in the same process.
#include <memory>
#include <vector>

#include "model/format_table.h"

namespace orvane::testing {

class FormatTableGuard {
public:
    FormatTableGuard() : saved_(file_formats()) {}
    ~FormatTableGuard() {
        clear_file_formats();
        for (const auto& format : saved_) add_file_format(*format);
    }
    FormatTableGuard(const FormatTableGuard&) = delete;
    FormatTableGuard& operator=(const FormatTableGuard&) = delete;

private:
    std::vector<std::shared_ptr<const FileFormat>> saved_;
};

}  // namespace orvane::testing
