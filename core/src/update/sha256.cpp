/*
 * Feeds bytes to an OpenSSL digest context and writes the result as hexadecimal text, with helpers
 * that check and compare such text. A stream is set up by its constructor, takes any number of
 * updates and is then finished once; sha256_hex runs that sequence for bytes already in memory.
 * OpenSSL failures end the process instead of reaching the caller.
 */
#include "update/sha256.h"

#include <openssl/evp.h>

#include <array>
#include <cstdlib>

#include "update/ascii_case.h"

namespace orvane {

struct Sha256Stream::Context {
    EVP_MD_CTX* md = nullptr;
};

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

// A failure of OpenSSL's digest here means the library itself is unusable (no memory for a
// context); there is no digest to return and none may be made up.
void require(int ok) {
    if (ok != 1) std::abort();
}

}  // namespace

Sha256Stream::Sha256Stream() : context_(std::make_unique<Context>()) {
    context_->md = EVP_MD_CTX_new();
    if (!context_->md) std::abort();
    require(EVP_DigestInit_ex(context_->md, EVP_sha256(), nullptr));
}

Sha256Stream::~Sha256Stream() { EVP_MD_CTX_free(context_->md); }

void Sha256Stream::update(std::span<const uint8_t> bytes) {
    // An empty span may carry a null data pointer, and adding nothing leaves the digest as it is.
    if (!bytes.empty()) require(EVP_DigestUpdate(context_->md, bytes.data(), bytes.size()));
}

std::string Sha256Stream::finish_hex() {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    require(EVP_DigestFinal_ex(context_->md, digest.data(), &length));
    std::string hex;
    hex.reserve(size_t(length) * 2);
    // High four bits first: a byte of 0xA7 gives "a7", so 32 bytes become 64 digits.
    for (unsigned int i = 0; i < length; ++i) {
        hex += kHexDigits[digest[i] >> 4];
        hex += kHexDigits[digest[i] & 15];
    }
    return hex;
}

std::string sha256_hex(std::span<const uint8_t> bytes) {
    Sha256Stream stream;
    stream.update(bytes);
    return stream.finish_hex();
}

bool same_sha256_text(std::string_view a, std::string_view b) { return equal_ignoring_ascii_case(a, b); }

bool is_sha256_text(std::string_view text) {
    if (text.size() != 64) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return false;
    return true;
}

}  // namespace orvane
