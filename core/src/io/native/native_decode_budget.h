#pragma once
// The memory one open of a document package may claim. Every manifest is counted before
// anything it lists is decoded: each listed tile at its decoded size, EXIF and the bytes
// of each nested package; a nested package's own manifest is counted when it is reached.
// A package that claims more than is left fails with a "not enough memory" message
// before its first tile is read, however small the file.
#include <cstdint>

#include "base/result.h"
#include "io/native/native_manifest.h"
#include "io/native/zip_archive.h"

namespace orvane {

class NativeDecodeBudget {
public:
    explicit NativeDecodeBudget(uint64_t limit_bytes) : limit_(limit_bytes) {}

    // Takes `bytes` from what is left; the error (nothing taken) when they do not fit.
    Status claim(uint64_t bytes);

    uint64_t limit() const { return limit_; }
    uint64_t claimed() const { return claimed_; }

private:
    uint64_t limit_;
    uint64_t claimed_ = 0;
};

// What one open may claim (document_memory_budget): half of what this process may use.
uint64_t default_native_decode_budget();

// What the manifest of one package claims: its layer, mask, filter-mask, channel and
// selection tiles decoded, its EXIF and the stored bytes of its nested packages.
uint64_t native_manifest_claim(const Manifest& manifest, const ZipReader& zip);

}  // namespace orvane
