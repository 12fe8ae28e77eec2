// libFuzzer entry for the update manifest: any bytes, read and checked. An accepted
// manifest must hold only packages that pass the checks again one by one.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "update/sha256.h"
#include "update/update_manifest.h"
#include "update/update_names.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace orvane;
    const Result<Release> release = check_update_manifest(std::span<const uint8_t>(data, size));
    if (!release.ok()) return 0;
    for (const auto* asset : {&release->mac, &release->windows, &release->windows_arm64, &release->linux,
                              &release->linux_arm64}) {
        if (!*asset) continue;
        if (!is_allowed_update_url((*asset)->url) || !is_sha256_text((*asset)->sha256) || (*asset)->size == 0)
            std::abort();
        for (const auto& [name, digest] : (*asset)->files)
            if (!is_safe_relative_name(name) || !is_sha256_text(digest)) std::abort();
    }
    return 0;
}
