/*
 * Derives pattern ids from names, so equal names at equal positions give equal ids.
 */
#include "io/pat/pattern_record.h"

#include <cstdio>

namespace orvane {

uint32_t fnv1a32(std::string_view bytes) {
    uint32_t h = 2166136261u;
    for (char c : bytes) {
        // The cast keeps bytes above 127 from being sign-extended into the hash.
        h ^= uint8_t(c);
        h *= 16777619u;
    }
    return h;
}

std::string pattern_id_for_name(std::string_view name, uint32_t position) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%08x-%04x-11d5-838b-ff55e75fb875", fnv1a32(name), position & 0xFFFFu);
    return buf;
}

}  // namespace orvane
