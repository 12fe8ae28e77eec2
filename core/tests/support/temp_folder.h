#pragma once
// A fresh folder under the system's temporary directory, removed with everything in it
// when the test is done.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::test {

class TempDir {
public:
    explicit TempDir(std::string_view prefix = "orvane-test") {
        std::string tmpl = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
        if (mkdtemp(tmpl.data()))
            path_ = tmpl;
        else
            ADD_FAILURE() << "cannot make a temporary folder from " << tmpl << ": " << std::strerror(errno);
    }
    ~TempDir() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // False when the folder could not be made (the constructor has failed the test).
    bool ok() const { return !path_.empty(); }
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path file(std::string_view name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// The hidden temporary files (".….tmp") in a folder: what a writer must never leave.
inline std::vector<std::string> hidden_temporary_files(const std::filesystem::path& dir) {
    std::vector<std::string> found;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(".") && name.ends_with(".tmp")) found.push_back(name);
    }
    return found;
}

}  // namespace orvane::test
