/*
 * Parses two big-endian palette formats from memory into sRGB swatches and serialises swatches
 * back into them. The dispatching readers test for the "ASEF" signature and hand anything without
 * it to the .aco parser. Both parsers convert other colour spaces to RGB, pass each colour through
 * make for clamping, and give unnamed swatches a hex name once parsing is done. Several reads are
 * often followed by a single ok() check, so the parsers rely on ByteReader remembering a failed
 * read. The writers emit RGB entries only, whatever space a colour was read from.
 */
#include "io/swatches/swatch_files.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/byte_reader.h"
#include "base/byte_writer.h"
#include "base/utf16.h"
#include "pixels/colour_transfer.h"

namespace orvane {

namespace {

CoreError not_aco() { return CoreError::message("not a Photoshop swatch (.aco) file"); }
CoreError not_ase() { return CoreError::message("not an Adobe Swatch Exchange (.ase) file"); }
CoreError ends_early() { return CoreError::message("swatch file ends early"); }

// Only NaN differs from itself. It has to be caught first, because std::clamp would hand NaN back
// and the later float-to-integer casts would be undefined.
float clamp01(float v) { return v != v ? 0.f : std::clamp(v, 0.f, 1.f); }

uint8_t channel_byte(float v) { return uint8_t(clamp01(v) * 255.f + 0.5f); }

Swatch make(std::string name, float r, float g, float b) { return Swatch{std::move(name), clamp01(r), clamp01(g), clamp01(b)}; }

// Runs after parsing, on colours that are already clamped, so the hex name describes the colour
// actually stored.
void name_unnamed(std::vector<Swatch>& swatches) {
    for (Swatch& s : swatches)
        if (s.name.empty()) s.name = swatch_hex_name(s.r, s.g, s.b);
}

// The hue is counted in sixths of the circle, not degrees, and must not be negative, since it
// picks a table row. For h = 1.5, s = v = 1: row 1, f = 0.5, q = 0.5, p = 0, giving (0.5, 1, 0).
void hsb_to_rgb(float h, float s, float v, float out[3]) {
    const float whole = std::floor(h);
    // The modulo matters for a hue of exactly 6, which a full-scale 16-bit value yields: it wraps
    // to row 0 with f = 0, the same red as hue 0.
    const int i = int(whole) % 6;
    const float f = h - whole;
    const float p = v * (1.f - s), q = v * (1.f - f * s), t = v * (1.f - (1.f - f) * s);
    const float table[6][3] = {{v, t, p}, {q, v, p}, {p, v, t}, {p, q, v}, {t, p, v}, {v, p, q}};
    std::copy(table[i], table[i] + 3, out);
}

// The colour of an .aco entry; false for a space that is skipped.
bool aco_color(uint16_t space, uint16_t w, uint16_t x, uint16_t y, uint16_t z, float rgb[3]) {
    const auto u = [](uint16_t c) { return float(c) / 65535.f; };
    switch (space) {
        case 0: rgb[0] = u(w), rgb[1] = u(x), rgb[2] = u(y); return true;
        case 1: hsb_to_rgb(u(w) * 6.f, u(x), u(y), rgb); return true;
        // Here 65535 means no ink, so the stored values are already the light left over and
        // multiply directly, with z as the black factor. Case 9 runs the other way.
        case 2: rgb[0] = u(w) * u(z), rgb[1] = u(x) * u(z), rgb[2] = u(y) * u(z); return true;
        // All three are hundredths, and the last two are signed: 0xF63C reads as -2500, so -25.
        // Without the int16_t cast it would become 630.36.
        case 7: swatch_lab_to_srgb(float(w) / 100.f, float(int16_t(x)) / 100.f, float(int16_t(y)) / 100.f, rgb); return true;
        // 0 is white and 10000 is black; larger values are capped so the result can't go negative.
        case 8: rgb[0] = rgb[1] = rgb[2] = 1.f - float(std::min<uint16_t>(w, 10000)) / 10000.f; return true;
        case 9: {
            // Ink in ten-thousandths, where 10000 is full coverage. For w, x, y, z = 0, 5000,
            // 10000, 2000, k is 0.8 and the colour is (0.8, 0.4, 0).
            const auto ink = [](uint16_t c) { return float(std::min<uint16_t>(c, 10000)) / 10000.f; };
            const float k = 1.f - ink(z);
            rgb[0] = (1.f - ink(w)) * k, rgb[1] = (1.f - ink(x)) * k, rgb[2] = (1.f - ink(y)) * k;
            return true;
        }
        // rgb stays unset here, so the caller may read it only after a true result.
        default: return false;
    }
}

// Appends a NUL that is not part of units, so callers must write a length of units.size() + 1.
void put_units(ByteWriter& w, const std::vector<uint16_t>& units) {
    for (uint16_t u : units) w.put_u16_be(u);
    w.put_u16_be(0);
}

}  // namespace

std::string swatch_hex_name(float r, float g, float b) {
    // Exactly "#", six digits and the terminator; channel_byte never exceeds 255, so no channel
    // needs a third digit.
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X", channel_byte(r), channel_byte(g), channel_byte(b));
    return buf;
}

void swatch_lab_to_srgb(float l, float a, float b, float rgb[3]) {
    const float fy = (l + 16.f) / 116.f, fx = fy + a / 500.f, fz = fy - b / 200.f;
    // Inverse of the Lab curve: a cube above 6/29, a straight line below it, meeting at the
    // threshold. For l = 0, t is 4/29 and the result is 0.
    const auto g = [](float t) { return t > 0.20689656f ? t * t * t : (t - 0.13793103f) * 0.12841856f; };
    // Scales by the D50 white point; l = 100 with a = b = 0 gives exactly that white. The next
    // three lines adapt it to D65, and the matrix after them yields linear sRGB.
    const float X = g(fx) * 0.9642f, Y = g(fy), Z = g(fz) * 0.8251f;
    const float x = 0.9555766f * X - 0.0230393f * Y + 0.0631636f * Z;
    const float y = -0.0282895f * X + 1.0099416f * Y + 0.0210077f * Z;
    const float z = 0.0122982f * X - 0.020483f * Y + 1.3299098f * Z;
    const float lin[3] = {3.2404542f * x - 1.5371385f * y - 0.4985314f * z,
                          -0.969266f * x + 1.8760108f * y + 0.041556f * z,
                          0.0556434f * x - 0.2040259f * y + 1.0572252f * z};
    for (int i = 0; i < 3; ++i) {
        // Lab reaches colours outside sRGB, so each channel is cut to range before the gamma curve
        // is applied.
        rgb[i] = linear_to_srgb(clamp01(lin[i]));
    }
}

// A file may hold several blocks, and a later one replaces the earlier result instead of adding to
// it, because version 2 repeats the version 1 colours with names. A block with a count of 0 is
// valid and gives an empty list.
Result<std::vector<Swatch>> read_aco_file(std::span<const uint8_t> bytes) {
    if (bytes.empty()) return not_aco();
    ByteReader in(bytes);
    std::vector<Swatch> result;
    bool first = true;
    while (in.remaining() > 0) {
        if (in.remaining() < 2) return ends_early();
        const uint16_t version = in.u16_be();
        if (version != 1 && version != 2) {
            // An unknown version at the start means another format; after a good block it is taken
            // as trailing data and ends the loop.
            if (first) return not_aco();
            break;
        }
        const uint16_t count = in.u16_be();
        if (!in.ok()) return ends_early();
        std::vector<Swatch> block;
        for (uint16_t i = 0; i < count; ++i) {
            const uint16_t space = in.u16_be();
            const uint16_t w = in.u16_be(), x = in.u16_be(), y = in.u16_be(), z = in.u16_be();
            std::string name;
            if (version == 2) {
                const uint32_t units = in.u32_be();
                // The 32-bit unit count comes from the file, so it is checked against the
                // remaining bytes before the name is read.
                if (!in.ok() || !in.fits(in.position(), size_t(units) * 2)) return ends_early();
                name = decode_utf16_be_trimmed(in.bytes(size_t(units) * 2), units);
            }
            if (!in.ok()) return ends_early();
            float rgb[3];
            // An unsupported colour space drops the entry without an error. Its fields and name
            // are already consumed, so the next entry still starts in the right place.
            if (aco_color(space, w, x, y, z, rgb)) block.push_back(make(std::move(name), rgb[0], rgb[1], rgb[2]));
        }
        // A later block that yields no colours must not wipe out an earlier one: three version 1
        // colours followed by an empty version 2 block stay three.
        if (first || !block.empty()) result = std::move(block);
        first = false;
    }
    name_unnamed(result);
    return result;
}

namespace {

// OtherModel is an intact entry in an unsupported colour model; it is skipped without counting as
// damage.
enum class AseEntry : uint8_t { Read, OtherModel, Damaged };

// One colour entry, read from its own block only: a name or values that run past the
// block make the entry damaged.
AseEntry read_ase_colour(std::span<const uint8_t> block, std::vector<Swatch>& out) {
    ByteReader in(block);
    const uint16_t units = in.u16_be();
    if (!in.ok() || !in.fits(in.position(), size_t(units) * 2)) return AseEntry::Damaged;
    std::string name = decode_utf16_be_trimmed(in.bytes(size_t(units) * 2), units);
    const auto model = in.bytes(4);
    if (!in.ok()) return AseEntry::Damaged;
    // Model tags are four bytes including the padding space, hence "RGB " and "LAB ".
    const auto is = [&](const char* m) { return std::memcmp(model.data(), m, 4) == 0; };
    const int n = is("RGB ") || is("LAB ") ? 3 : is("CMYK") ? 4 : is("Gray") ? 1 : 0;
    if (n == 0) return AseEntry::OtherModel;
    float v[4];
    for (int k = 0; k < n; ++k) v[k] = in.f32_be();
    // Checked before anything is pushed, so a truncated entry leaves out unchanged.
    if (!in.ok()) return AseEntry::Damaged;
    if (is("RGB ")) {
        out.push_back(make(std::move(name), v[0], v[1], v[2]));
    } else if (is("CMYK")) {
        const float k = 1.f - v[3];
        out.push_back(make(std::move(name), (1.f - v[0]) * k, (1.f - v[1]) * k, (1.f - v[2]) * k));
    } else if (is("Gray")) {
        out.push_back(make(std::move(name), v[0], v[0], v[0]));
    } else {
        float rgb[3];
        // Lightness is stored as a fraction and scaled to 0 … 100; a and b are used as they stand.
        swatch_lab_to_srgb(v[0] * 100.f, v[1], v[2], rgb);
        out.push_back(make(std::move(name), rgb[0], rgb[1], rgb[2]));
    }
    return AseEntry::Read;
}

}  // namespace

Result<SwatchFile> read_ase_entries(std::span<const uint8_t> bytes) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "ASEF", 4) != 0) return not_ase();
    ByteReader in(bytes);
    // Only the first half of the version is tested; the two bytes after it are ignored.
    if (in.u16_be_at(4) != 1) return not_ase();
    const uint32_t blocks = in.u32_be_at(8);
    in.seek(12);
    SwatchFile out;
    for (uint32_t i = 0; i < blocks; ++i) {
        // A file that stops before a block the header counts, or inside one, was cut:
        // reading on would keep a part of it without a word.
        const uint16_t type = in.u16_be();
        const uint32_t length = in.u32_be();
        if (!in.ok() || !in.fits(in.position(), length)) return ends_early();
        // Takes the whole block by its stated length, so a damaged or skipped entry can't shift
        // the start of the next one.
        const std::span<const uint8_t> block = in.bytes(length);
        if (type == 0x0001 && read_ase_colour(block, out.swatches) == AseEntry::Damaged) ++out.damaged_entries;
    }
    name_unnamed(out.swatches);
    return out;
}

Result<std::vector<Swatch>> read_ase_file(std::span<const uint8_t> bytes) {
    Result<SwatchFile> read = read_ase_entries(bytes);
    if (!read.ok()) return std::move(read).error();
    // The damaged-entry count is dropped here; callers that need it use read_ase_entries.
    return std::move(read->swatches);
}

Result<std::vector<Swatch>> read_swatch_file(std::span<const uint8_t> bytes) {
    if (bytes.size() > 3 && std::memcmp(bytes.data(), "ASEF", 4) == 0) return read_ase_file(bytes);
    return read_aco_file(bytes);
}

Result<SwatchFile> read_swatch_file(std::span<const uint8_t> bytes, std::string_view file_name) {
    const bool exchange = bytes.size() > 3 && std::memcmp(bytes.data(), "ASEF", 4) == 0;
    if (exchange) return read_ase_entries(bytes);
    Result<std::vector<Swatch>> aco = read_aco_file(bytes);
    if (aco.ok()) return SwatchFile{std::move(aco.value()), 0};
    // Neither format reads: the refusal names the one the file's name promised.
    if (names_swatch_exchange_file(file_name)) return read_ase_entries(bytes);
    return std::move(aco).error();
}

bool names_swatch_exchange_file(std::string_view file_name) {
    constexpr std::string_view kExtension = ".ase";
    // A bare ".ase" with nothing before the dot does not count.
    if (file_name.size() <= kExtension.size()) return false;
    const std::string_view tail = file_name.substr(file_name.size() - kExtension.size());
    for (size_t i = 0; i < tail.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(tail[i])) != kExtension[i]) return false;
    return true;
}

std::vector<uint8_t> write_aco_file(std::span<const Swatch> swatches) {
    std::vector<uint8_t> out;
    ByteWriter w(out);
    const size_t n = std::min<size_t>(swatches.size(), 65535);
    const auto channel = [](float v) { return uint16_t(clamp01(v) * 65535.f + 0.5f); };
    // Both versions carry the same colours; a reader that knows only version 1 can stop after the
    // first block.
    for (uint16_t version : {uint16_t(1), uint16_t(2)}) {
        w.put_u16_be(version);
        w.put_u16_be(uint16_t(n));
        for (size_t i = 0; i < n; ++i) {
            const Swatch& s = swatches[i];
            w.put_u16_be(0);
            w.put_u16_be(channel(s.r));
            w.put_u16_be(channel(s.g));
            w.put_u16_be(channel(s.b));
            // The fourth channel field is present in every entry, though RGB uses three.
            w.put_u16_be(0);
            if (version == 2) {
                const std::vector<uint16_t> units = utf16_units(s.name);
                w.put_u32_be(uint32_t(units.size() + 1));
                put_units(w, units);
            }
        }
    }
    return out;
}

std::vector<uint8_t> write_ase_file(std::span<const Swatch> swatches) {
    std::vector<uint8_t> out;
    ByteWriter w(out);
    w.put_text("ASEF");
    w.put_u16_be(1);
    w.put_u16_be(0);
    w.put_u32_be(uint32_t(swatches.size()));
    for (const Swatch& s : swatches) {
        std::vector<uint16_t> units = utf16_units(s.name);
        // The length field counts the NUL too, in 16 bits: longer names are cut.
        if (units.size() > 65534) {
            units.resize(65534);
            // The cut may fall inside a surrogate pair; a leading half left alone would be invalid
            // UTF-16, so it goes too.
            if (units.back() >= 0xD800 && units.back() <= 0xDBFF) units.pop_back();
        }
        const uint32_t u = uint32_t(units.size() + 1);
        w.put_u16_be(0x0001);
        // The 20 fixed bytes are the name length (2), model tag (4), three floats (12) and the
        // closing type field (2). For "Red", u is 4 with the NUL, so the length is 28.
        w.put_u32_be(2 * u + 20);
        w.put_u16_be(uint16_t(u));
        put_units(w, units);
        w.put_text("RGB ");
        w.put_f32_be(clamp01(s.r));
        w.put_f32_be(clamp01(s.g));
        w.put_f32_be(clamp01(s.b));
        w.put_u16_be(2);
    }
    return out;
}

}  // namespace orvane
