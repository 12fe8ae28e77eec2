/*
 * Decompresses a whole zlib or gzip stream through a 16 KiB stack buffer, checking the total
 * against the cap before each append, and returns the bytes only when zlib reported the stream's
 * end.
 */
#include "base/inflate.h"

#include <zlib.h>

#include <algorithm>

namespace orvane {

std::optional<std::vector<uint8_t>> inflate_capped(std::span<const uint8_t> in, size_t cap, int window_bits) {
    z_stream zs{};
    if (inflateInit2(&zs, window_bits) != Z_OK) return std::nullopt;
    std::vector<uint8_t> out;
    zs.next_in = const_cast<Bytef*>(in.data());
    zs.avail_in = uInt(std::min<size_t>(in.size(), 0x7FFFFFFF));
    uint8_t chunk[16384];
    int rc = Z_OK;
    while (rc == Z_OK) {
        zs.next_out = chunk;
        zs.avail_out = sizeof chunk;
        rc = inflate(&zs, Z_NO_FLUSH);
        const size_t produced = sizeof chunk - zs.avail_out;
        if (out.size() + produced > cap) {
            // Any code but Z_STREAM_END makes the function return none after the cleanup below.
            rc = Z_MEM_ERROR;
            break;
        }
        out.insert(out.end(), chunk, chunk + produced);
        if (rc == Z_BUF_ERROR && zs.avail_in == 0) break;  // truncated stream
    }
    inflateEnd(&zs);
    if (rc != Z_STREAM_END) return std::nullopt;
    return out;
}

}  // namespace orvane
