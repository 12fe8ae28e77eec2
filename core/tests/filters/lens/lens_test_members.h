/*
 * Compresses a text in memory into one complete gzip member with a single deflate call.
 */
#pragma once
// Small gzip members of lens-database JSON for the loader's tests.
#include <zlib.h>

#include <cstdint>
#include <string_view>
#include <vector>

namespace orvane::test {

inline std::vector<uint8_t> gzip_member(std::string_view text) {
    z_stream z{};
    // 31 is the largest window, 15 bits, plus 16, which makes zlib write a gzip header and
    // trailer.
    deflateInit2(&z, 9, Z_DEFLATED, 31, 9, Z_DEFAULT_STRATEGY);
    // deflateBound covers the worst case, so one Z_FINISH call has room for the whole output,
    // which is then cut to its real length.
    std::vector<uint8_t> out(deflateBound(&z, uLong(text.size())) + 64);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    z.avail_in = uInt(text.size());
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

}  // namespace orvane::test
