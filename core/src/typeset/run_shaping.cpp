/*
 * Applies a font's GSUB substitutions to a run of glyph ids. shape_text_run locates the table in
 * the face's bytes with find_sfnt_table and passes it to shape_glyph_ids, which packs the glyphs
 * still present into a sequence, applies the lookups chosen by requested_lookups one after
 * another, and writes the result back into the same slots. The id list keeps its length
 * throughout, so callers can go on matching it to their characters.
 */
#include "typeset/run_shaping.h"

#include <algorithm>
#include <optional>

#include "typeset/font_table.h"
#include "typeset/gsub_substitution.h"

namespace orvane {

namespace {

constexpr uint32_t kCollectionTag = opentype_tag("ttcf");
constexpr uint32_t kGsubTag = opentype_tag("GSUB");

// The default language system of the script `tag`, found by halving the sorted list.
std::optional<FontTable> default_language_system(const FontTable& scripts, uint32_t tag) {
    // Six bytes a record, a four-byte tag and a two-byte offset from the start of the list. The
    // caller has checked that the count can be read.
    const uint16_t count = scripts.u16(0);
    if (!scripts.fits(2, size_t(count) * 6)) return std::nullopt;
    size_t lo = 0, hi = count;
    while (lo < hi) {
        const size_t mid = (lo + hi) / 2;
        const uint32_t t = scripts.u32(2 + mid * 6);
        if (t < tag) {
            lo = mid + 1;
        } else if (t > tag) {
            hi = mid;
        } else {
            const std::optional<FontTable> script = scripts.at(scripts.u16(2 + mid * 6 + 4));
            if (!script || !script->fits(0, 2)) return std::nullopt;
            // A script table begins with the offset of its default language system.
            return script->at(script->u16(0));
        }
    }
    return std::nullopt;
}

// A script that is present but yields no language system counts as missing, and the next choice is
// tried. With no result at all, requested_lookups walks the whole feature list.
std::optional<FontTable> chosen_language_system(const std::optional<FontTable>& scripts) {
    if (!scripts || !scripts->fits(0, 2)) return std::nullopt;
    for (const char* tag : {"latn", "DFLT"})
        if (std::optional<FontTable> sys = default_language_system(*scripts, opentype_tag(tag))) return sys;
    if (scripts->u16(0) == 0 || !scripts->fits(2, 6)) return std::nullopt;
    // The first record's offset follows the two-byte count and the four-byte tag, hence 6.
    const std::optional<FontTable> first = scripts->at(scripts->u16(6));
    if (!first || !first->fits(0, 2)) return std::nullopt;
    return first->at(first->u16(0));
}

// Appends the lookup indices of feature record `index` when its tag is requested; false
// once the list is malformed there, which ends the search.
bool collect_feature(const FontTable& features, size_t index, std::span<const uint32_t> wanted,
                     std::vector<uint16_t>& lookups) {
    if (index >= features.u16(0)) return true;  // an index outside the list is skipped
    const size_t record = 2 + index * 6;
    if (!features.fits(record, 6)) return false;
    if (std::find(wanted.begin(), wanted.end(), features.u32(record)) == wanted.end()) return true;
    const std::optional<FontTable> feature = features.at(features.u16(record + 4));
    if (!feature || !feature->fits(0, 4)) return false;
    const uint16_t count = feature->u16(2);
    for (size_t i = 0; i < count; ++i) {
        // Indices appended before the damage stay in the list and are still applied.
        if (!feature->fits(4 + i * 2, 2)) return false;
        lookups.push_back(feature->u16(4 + i * 2));
    }
    return true;
}

std::vector<uint16_t> requested_lookups(const FontTable& gsub, std::span<const uint32_t> wanted) {
    std::vector<uint16_t> lookups;
    const std::optional<FontTable> features = gsub.at(gsub.u16(6));
    if (!features || !features->fits(0, 2)) return lookups;
    if (const std::optional<FontTable> sys = chosen_language_system(gsub.at(gsub.u16(4)))) {
        // The required feature is not applied; only the listed feature indices are walked.
        if (!sys->fits(0, 6)) return lookups;
        const uint16_t count = sys->u16(4);
        for (size_t i = 0; i < count; ++i)
            if (!sys->fits(6 + i * 2, 2) || !collect_feature(*features, sys->u16(6 + i * 2), wanted, lookups)) break;
    } else {
        for (size_t i = 0; i < features->u16(0); ++i)
            if (!collect_feature(*features, i, wanted, lookups)) break;
    }
    // Lookups run in the order of the lookup list, not of the features. Sorting and dropping
    // repeats turns 7, 3, 7 into 3, 7, so a lookup shared by two features runs once.
    std::sort(lookups.begin(), lookups.end());
    lookups.erase(std::unique(lookups.begin(), lookups.end()), lookups.end());
    return lookups;
}

}  // namespace

std::span<const uint8_t> find_sfnt_table(std::span<const uint8_t> file, uint32_t face_index, uint32_t tag) {
    const FontTable f(file);
    size_t start = 0;
    // A collection lists its faces' offsets from byte 12, four bytes each: face 2 is found through
    // the value at byte 20. A plain font file has face 0 only.
    if (f.fits(0, 12) && f.u32(0) == kCollectionTag) {
        if (face_index >= f.u32(8) || !f.fits(12 + size_t(face_index) * 4, 4)) return {};
        start = f.u32(12 + size_t(face_index) * 4);
    } else if (face_index != 0) {
        return {};
    }
    if (!f.fits(start, 12)) return {};
    const uint16_t count = f.u16(start + 4);
    for (size_t i = 0; i < count; ++i) {
        const size_t record = start + 12 + i * 16;
        if (!f.fits(record, 16)) return {};
        if (f.u32(record) != tag) continue;
        // Table offsets count from the start of the file, even inside a collection, so the span is
        // cut from `file` and not from `start`. It is a view and lives only as long as the file's
        // bytes.
        const uint32_t offset = f.u32(record + 8), length = f.u32(record + 12);
        if (!f.fits(offset, length)) return {};
        return file.subspan(offset, length);
    }
    return {};
}

void shape_glyph_ids(std::span<const uint8_t> gsub, std::span<const uint32_t> features, std::vector<uint16_t>& glyphs) {
    std::vector<size_t> live;
    GlyphSequence sequence;
    // source is an index into live, not into glyphs: {5, 0xFFFF, 9} gives the sequence 5 (source
    // 0), 9 (source 1) and live {0, 2}.
    for (size_t i = 0; i < glyphs.size(); ++i)
        if (glyphs[i] != kRemovedGlyphId) {
            sequence.push_back({glyphs[i], uint32_t(live.size())});
            live.push_back(i);
        }
    // Every return from here to the lookup loop leaves the glyph ids as they were.
    if (features.empty() || sequence.empty()) return;
    const FontTable table(gsub);
    if (!table.fits(0, 10)) return;
    const std::optional<GsubContext> context = read_gsub_context(gsub);
    if (!context) return;
    for (const uint16_t index : requested_lookups(table, features)) {
        const std::optional<GsubLookup> lookup = read_gsub_lookup(*context, index);
        if (!lookup) continue;
        for (size_t p = 0; p < sequence.size();) {
            const GsubApplied a = apply_gsub_lookups(*context, *lookup, sequence, p, 0);
            // Steps past what was just substituted, so a lookup does not run again on its own
            // output. At least one step is taken, or a length of 0 would loop for ever.
            p += a.applied ? std::max<size_t>(a.length, 1) : 1;
        }
    }
    // Every slot that took part is marked removed first, then the survivors claim theirs. If two
    // glyphs became one with source 0, the first slot holds it and the second stays 0xFFFF.
    for (const size_t i : live) glyphs[i] = kRemovedGlyphId;
    for (const SequenceGlyph& g : sequence) glyphs[live[g.source]] = g.glyph;
}

void shape_text_run(const ParsedFont& face, std::span<const uint32_t> features, std::vector<uint16_t>& glyphs) {
    if (features.empty()) return;
    shape_glyph_ids(find_sfnt_table(face.bytes(), face.face_index(), kGsubTag), features, glyphs);
}

}  // namespace orvane
