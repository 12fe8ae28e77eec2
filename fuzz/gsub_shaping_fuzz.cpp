// libFuzzer entry for the GSUB reader: the first byte gives a run of up to 31 glyph ids
// (two bytes each, 0xFFFF allowed), the rest is a GSUB table shaped with every feature
// the Type menu switches; the same bytes are also searched as a font file (face index
// from the first byte's top bits) for its GSUB table.
// A run never grows, and removed glyphs stay removed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "typeset/run_shaping.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace orvane;
    if (size < 1) return 0;
    const size_t count = data[0] & 31u;
    if (size < 1 + count * 2) return 0;
    std::vector<uint16_t> glyphs(count);
    for (size_t i = 0; i < count; ++i) glyphs[i] = uint16_t(data[1 + i * 2] << 8 | data[2 + i * 2]);
    const std::vector<uint16_t> before = glyphs;
    const std::span<const uint8_t> table(data + 1 + count * 2, size - 1 - count * 2);
    static const uint32_t features[] = {opentype_tag("liga"), opentype_tag("clig"), opentype_tag("calt"),
                                        opentype_tag("dlig"), opentype_tag("swsh"), opentype_tag("onum"),
                                        opentype_tag("salt"), opentype_tag("titl"), opentype_tag("ornm"),
                                        opentype_tag("ordn"), opentype_tag("frac")};
    shape_glyph_ids(table, features, glyphs);
    if (glyphs.size() != before.size()) std::abort();
    for (size_t i = 0; i < count; ++i)
        if (before[i] == kRemovedGlyphId && glyphs[i] != kRemovedGlyphId) std::abort();
    const std::span<const uint8_t> found = find_sfnt_table(table, data[0] >> 5, opentype_tag("GSUB"));
    if (!found.empty() && (found.data() < table.data() || found.data() + found.size() > table.data() + table.size())) std::abort();
    shape_glyph_ids(found, features, glyphs);
    return 0;
}
