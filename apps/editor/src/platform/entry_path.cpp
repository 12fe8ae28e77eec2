/*
 * Fixes an incoming path to the working folder by its text alone, so the file itself need not
 * exist yet.
 */
#include "platform/entry_path.h"

#include <filesystem>
#include <system_error>

namespace orvane::platform {

std::string entry_path(std::string_view path) {
    if (path.empty()) return {};
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(std::filesystem::path(path), error);
    if (error) return std::string(path);
    return absolute.lexically_normal().string();
}

}  // namespace orvane::platform
