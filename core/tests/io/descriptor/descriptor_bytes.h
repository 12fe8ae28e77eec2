#pragma once
// Hand-built descriptor bytes for the reader tests: every piece appended as the format
// lays it out, independently of the writer.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::test {

struct DescBytes {
    std::vector<uint8_t> b;

    DescBytes& u8(uint8_t v) { b.push_back(v); return *this; }
    DescBytes& u16(uint16_t v) { return u8(uint8_t(v >> 8)).u8(uint8_t(v)); }
    DescBytes& u32(uint32_t v) { return u16(uint16_t(v >> 16)).u16(uint16_t(v)); }
    DescBytes& f64(double v) {
        uint64_t bits;
        static_assert(sizeof bits == sizeof v);
        __builtin_memcpy(&bits, &v, 8);
        return u32(uint32_t(bits >> 32)).u32(uint32_t(bits));
    }
    DescBytes& raw(std::string_view s) { b.insert(b.end(), s.begin(), s.end()); return *this; }
    // An identifier: 0 and 4 bytes, or the length and the bytes.
    DescBytes& id(std::string_view s) { return u32(s.size() == 4 ? 0 : uint32_t(s.size())).raw(s); }
    // A Unicode string of ASCII text and `nuls` NUL units.
    DescBytes& ustr(std::string_view s, int nuls = 1) {
        u32(uint32_t(s.size() + nuls));
        for (char c : s) u16(uint8_t(c));
        for (int i = 0; i < nuls; ++i) u16(0);
        return *this;
    }
    // A descriptor header: empty name, class id, item count.
    DescBytes& head(std::string_view class_id, uint32_t count) { return ustr("").id(class_id).u32(count); }
    DescBytes& key(std::string_view k, std::string_view type) { return id(k).raw(type); }
    DescBytes& doub(std::string_view k, double v) { return key(k, "doub").f64(v); }
    DescBytes& text(std::string_view k, std::string_view s) { return key(k, "TEXT").ustr(s); }
};

}  // namespace orvane::test
