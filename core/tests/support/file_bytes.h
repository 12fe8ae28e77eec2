#pragma once
// Whole-file reads and writes for tests. A file that cannot be read reads as empty (the
// comparison that follows says what is wrong); a write that fails fails the test.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::test {

inline std::vector<uint8_t> read_bytes(const std::filesystem::path& path) {
    std::ifstream f(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

inline std::string read_text(const std::filesystem::path& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

inline void write_text(const std::filesystem::path& path, std::string_view text) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(text.data(), std::streamsize(text.size()));
    f.close();
    EXPECT_TRUE(f.good()) << "cannot write " << path;
}

inline void write_bytes(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
    write_text(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

inline void write_bytes(const std::filesystem::path& path, std::initializer_list<uint8_t> bytes) {
    write_bytes(path, std::span<const uint8_t>(bytes.begin(), bytes.size()));
}

}  // namespace orvane::test
