#pragma once
// One GSUB lookup applied at one position of a run's glyphs: single, multiple (into one
// glyph only), alternate (the first), ligature, contextual and chained contextual rules
// with their nested lookups, through extension subtables. Glyph substitution only: the
// lookup flags are carried but never skip a glyph, and reverse chaining never applies.
// Every offset, count and index comes from the font file and is checked before it is read.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace orvane {

// One glyph of the working sequence and the index of the run record it came from.
struct SequenceGlyph {
    uint16_t glyph = 0;
    uint32_t source = 0;
};
// Substitution rewrites glyph ids and removes entries; it never inserts one.
using GlyphSequence = std::vector<SequenceGlyph>;

struct GsubLookup {
    std::span<const uint8_t> bytes;  // from the lookup table to the end of the GSUB table
    std::vector<uint16_t> subtable_offsets;  // relative to the lookup table
    uint16_t type = 0;
    uint16_t flags = 0;
    uint16_t mark_filtering_set = 0;  // read when flag 0x0010 is set
};

// The GSUB table's lookup list, by which nested lookups are found.
struct GsubContext {
    std::span<const uint8_t> lookup_list;  // from the lookup list to the end of the table
    std::vector<uint16_t> lookup_offsets;  // as many as the table really holds
};

struct NestedLookupRecord {
    uint16_t sequence_index = 0;
    uint16_t lookup_index = 0;
};

struct GsubApplied {
    bool applied = false;
    size_t length = 0;  // glyphs the match covers now
};

// The lookup list of a whole GSUB table; none when its header is cut short or it has no list.
std::optional<GsubContext> read_gsub_context(std::span<const uint8_t> gsub);
// The lookup at `index` of the list; none when outside it, at offset 0 or cut short.
std::optional<GsubLookup> read_gsub_lookup(const GsubContext& context, size_t index);

GsubApplied apply_gsub_lookups(const GsubContext& context, const GsubLookup& lookup, GlyphSequence& glyphs,
                               size_t position, int depth);

// Runs the records' lookups inside the match [start, start + length), in stored order,
// down to depth 6; the new match length (at least 1).
size_t apply_nested_lookups(const GsubContext& context, std::span<const NestedLookupRecord> records,
                            GlyphSequence& glyphs, size_t start, size_t length, int depth);

}  // namespace orvane
