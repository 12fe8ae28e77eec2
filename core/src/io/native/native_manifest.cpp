/*
 * Converts the manifest to pretty-printed JSON and back; parsing views the caller's bytes as text
 * without copying them first.
 */
#include "io/native/native_manifest.h"

#include <string_view>

namespace orvane {

Result<std::string> Manifest::serialize(const Manifest& manifest) { return to_json_text(manifest, JsonStyle::Pretty); }

Result<Manifest> Manifest::deserialize(std::span<const uint8_t> bytes) {
    return parse_json<Manifest>(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace orvane
