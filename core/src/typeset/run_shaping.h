#pragma once
// A face run's OpenType substitutions: the language system of 'latn', else 'DFLT', else
// the first script; the requested features' lookups in lookup-list order, each once; the
// result written back over the run's glyph ids, removed glyphs as 0xFFFF. Placement is
// not touched (no GPOS). Everything is read again from the font bytes on every call.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "typeset/face_lookup.h"

namespace orvane {

inline constexpr uint16_t kRemovedGlyphId = 0xFFFF;

// A four-character tag as its big-endian 32-bit value ("liga" → 0x6C696761).
constexpr uint32_t opentype_tag(std::string_view t) {
    return t.size() != 4 ? 0
                         : uint32_t(uint8_t(t[0])) << 24 | uint32_t(uint8_t(t[1])) << 16 |
                               uint32_t(uint8_t(t[2])) << 8 | uint32_t(uint8_t(t[3]));
}

// The bytes of table `tag` of face `face_index` in a font file (a collection too); empty
// when the file has no such face or table, or the table runs past the file's end.
std::span<const uint8_t> find_sfnt_table(std::span<const uint8_t> file, uint32_t face_index, uint32_t tag);

// The substitutions of `features` from a GSUB table over glyph ids; 0xFFFF entries take no part.
void shape_glyph_ids(std::span<const uint8_t> gsub, std::span<const uint32_t> features, std::vector<uint16_t>& glyphs);

// The same with the GSUB table of the run's face; a face without one leaves the run as it is.
void shape_text_run(const ParsedFont& face, std::span<const uint32_t> features, std::vector<uint16_t>& glyphs);

}  // namespace orvane
