/*
 * Reads the directories of a block once, then picks fields out of them by tag and type. The camera
 * texts come from IFD0, the lens text and both numbers from the Exif directory. A field that is
 * not found keeps an empty or zero value, so a missing one does not fail the parse.
 */
#include "io/exif/exif_lens.h"
#include "base/utf8.h"

#include <string_view>
#include <vector>

#include "base/byte_reader.h"
#include "io/exif/exif_reader.h"

namespace orvane {

namespace {

constexpr uint16_t kTypeAscii = 2;
constexpr uint16_t kTypeRational = 5;

std::string text_field(const std::vector<IfdEntry>& ifd, uint16_t tag) {
    for (const IfdEntry& e : ifd)
        if (e.tag == tag && e.type == kTypeAscii) return exif_ascii_text(e.value);
    return {};
}

float rational_field(const std::vector<IfdEntry>& ifd, uint16_t tag, ByteOrder order) {
    for (const IfdEntry& e : ifd) {
        // An entry with the wrong type or under 8 bytes is passed over, so a later duplicate can
        // still supply the value. Numerator 28 over denominator 10 gives 2.8.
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
    std::vector<char32_t> cps;
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    for (size_t i = 0; i < text.size();) i += decode_utf8_lossy(text.substr(i), cps.emplace_back());
    // NULs go before white space: "EF \0\0" becomes "EF", while in the other order the NULs would
    // shield the blank.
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
