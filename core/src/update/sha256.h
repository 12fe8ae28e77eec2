#pragma once
// SHA-256 (FIPS 180-4) through OpenSSL, written as 64 lower-case hexadecimal digits.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace orvane {

std::string sha256_hex(std::span<const uint8_t> bytes);

// Whether two digest texts are the same: equal length, ASCII letters compared without case.
bool same_sha256_text(std::string_view a, std::string_view b);

// Whether the text is exactly 64 characters of 0-9, a-f, A-F.
bool is_sha256_text(std::string_view text);

// A digest fed piece by piece, for files too large to hold whole.
class Sha256Stream {
public:
    Sha256Stream();
    ~Sha256Stream();
    Sha256Stream(const Sha256Stream&) = delete;
    Sha256Stream& operator=(const Sha256Stream&) = delete;

    void update(std::span<const uint8_t> bytes);
    // The digest of everything fed so far; the stream is spent afterwards.
    std::string finish_hex();

private:
    struct Context;
    std::unique_ptr<Context> context_;
};

}  // namespace orvane
