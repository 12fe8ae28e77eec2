#include "io/exif/exif_lens.h"
#include "base/utf8.h"

#include <vector>

#include "base/byte_reader.h"
#include "io/exif/exif_reader.h"

namespace orvane {

namespace {

// Decodes UTF-8, replacing each maximal invalid subpart with U+FFFD.
std::vector<char32_t> decode_utf8_lossy(std::span<const uint8_t> s) {
    std::vector<char32_t> out;
    size_t i = 0;
    while (i < s.size()) {
        const uint8_t b = s[i];
        if (b < 0x80) {
            out.push_back(b);
            ++i;
            continue;
        }
        size_t need = 0;
        char32_t cp = 0;
        uint8_t lo = 0x80, hi = 0xBF;  // allowed range of the second byte
        if (b >= 0xC2 && b <= 0xDF) {
            need = 1;
            cp = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            need = 2;
            cp = b & 0x0F;
            if (b == 0xE0) lo = 0xA0;
            if (b == 0xED) hi = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            need = 3;
            cp = b & 0x07;
            if (b == 0xF0) lo = 0x90;
            if (b == 0xF4) hi = 0x8F;
        } else {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        size_t j = 1;
        bool valid = true;
        for (; j <= need; ++j) {
            if (i + j >= s.size()) {
                valid = false;
                break;
            }
            const uint8_t c = s[i + j];
            const uint8_t min = j == 1 ? lo : 0x80, max = j == 1 ? hi : 0xBF;
            if (c < min || c > max) {
                valid = false;
                break;
            }
            cp = cp << 6 | (c & 0x3F);
        }
        if (valid) {
            out.push_back(cp);
            i += need + 1;
        } else {
            out.push_back(0xFFFD);
            i += j;  // the lead byte and the continuation bytes that were valid
        }
    }
    return out;
}

bool is_white_space(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}


constexpr uint16_t kTypeAscii = 2;
constexpr uint16_t kTypeRational = 5;

std::string text_field(const std::vector<IfdEntry>& ifd, uint16_t tag) {
    for (const IfdEntry& e : ifd)
        if (e.tag == tag && e.type == kTypeAscii) return exif_ascii_text(e.value);
    return {};
}

float rational_field(const std::vector<IfdEntry>& ifd, uint16_t tag, ByteOrder order) {
    for (const IfdEntry& e : ifd) {
        if (e.tag != tag || e.type != kTypeRational || e.value.size() < 8) continue;
        ByteReader value(e.value);
        const uint32_t num = value.u32(order);
        const uint32_t den = value.u32(order);
        return den == 0 ? 0.f : float(num) / float(den);
    }
    return 0.f;
}

}  // namespace

std::string exif_ascii_text(std::span<const uint8_t> bytes) {
    std::vector<char32_t> cps = decode_utf8_lossy(bytes);
    size_t end = cps.size();
    while (end > 0 && cps[end - 1] == 0) --end;
    while (end > 0 && is_white_space(cps[end - 1])) --end;
    size_t begin = 0;
    while (begin < end && is_white_space(cps[begin])) ++begin;
    std::string out;
    for (size_t i = begin; i < end; ++i) append_utf8(out, cps[i]);
    return out;
}

std::optional<LensExif> parse_exif_for_lens_profile(std::span<const uint8_t> block) {
    auto dirs = read_exif_directories(block);
    if (!dirs.ok()) return std::nullopt;
    LensExif lens;
    lens.make = text_field(dirs->ifd0, 271);
    lens.model = text_field(dirs->ifd0, 272);
    lens.lens_model = text_field(dirs->exif, 42036);
    lens.focal_length = rational_field(dirs->exif, 37386, dirs->order);
    lens.f_number = rational_field(dirs->exif, 33437, dirs->order);
    return lens;
}

}  // namespace orvane
