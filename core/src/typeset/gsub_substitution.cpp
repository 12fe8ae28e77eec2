/*
 * Applies the substitution lookups of a font's GSUB table to a glyph sequence, in place and at one
 * position per call. A caller reads the context, then a lookup, then applies it; the subtables are
 * tried in order until one applies. Contextual subtables first match the neighbouring glyphs, then
 * run nested lookups, which re-enter the same path one level deeper. An empty result means no
 * match or malformed data and leaves the glyphs untouched; otherwise the result tells how many
 * glyphs the match now covers. No substitution here makes the sequence longer.
 */
#include "typeset/gsub_substitution.h"

#include <algorithm>

#include "typeset/font_table.h"

namespace orvane {

namespace {

// The nested lookups started at depth 5 run at depth 6; a contextual rule matched there still
// counts as applied, but its own records are ignored.
constexpr int kMaxNestingDepth = 5;  // nested lookups run while depth ≤ this
constexpr int kMaxExtensionHops = 8;  // an extension pointing at extensions cannot loop

// The coverage index of `g`, by halving over the sorted glyphs or ranges.
std::optional<uint32_t> coverage_index(const std::optional<FontTable>& coverage, uint16_t g) {
    // A null or outside offset arrives here as a missing table and covers nothing.
    if (!coverage || !coverage->fits(0, 4)) return std::nullopt;
    const FontTable& t = *coverage;
    const uint16_t count = t.u16(2);
    // Format 1 lists glyph ids, and the index is the place in that list: in 5, 9, 20 glyph 9 has
    // index 1.
    if (t.u16(0) == 1) {
        if (!t.fits(4, size_t(count) * 2)) return std::nullopt;
        size_t lo = 0, hi = count;
        while (lo < hi) {
            const size_t mid = (lo + hi) / 2;
            const uint16_t v = t.u16(4 + mid * 2);
            if (v == g) return uint32_t(mid);
            if (v < g) lo = mid + 1;
            else hi = mid;
        }
        return std::nullopt;
    }
    if (t.u16(0) == 2) {
        if (!t.fits(4, size_t(count) * 6)) return std::nullopt;
        size_t lo = 0, hi = count;
        while (lo < hi) {
            const size_t mid = (lo + hi) / 2;
            const size_t r = 4 + mid * 6;
            // Format 2 ranges are first glyph, last glyph, index of the first. For 10, 14, 3 glyph
            // 12 gives 3 + (12 - 10) = 5.
            if (g < t.u16(r)) hi = mid;
            else if (g > t.u16(r + 2)) lo = mid + 1;
            else return uint32_t(t.u16(r + 4)) + (g - t.u16(r));
        }
    }
    return std::nullopt;
}

bool covers(const std::optional<FontTable>& coverage, uint16_t g) { return coverage_index(coverage, g).has_value(); }

// The class of `g`; 0 for glyphs the definition does not list or a missing definition.
uint16_t glyph_class(const std::optional<FontTable>& def, uint16_t g) {
    // Six bytes are the whole header of format 1. Format 2 has only four, but one that ends before
    // six can hold no range, so 0 is the right answer there too.
    if (!def || !def->fits(0, 6)) return 0;
    const FontTable& t = *def;
    if (t.u16(0) == 1) {
        const uint16_t start = t.u16(2), count = t.u16(4);
        // Format 1 stores one class per glyph from `start` on: with start 40 and count 3, glyph 41
        // reads the class at 6 + 1 * 2 = 8, and glyph 43 is past the list. Testing g < start first
        // keeps the subtraction from going negative.
        if (g < start || g - start >= count || !t.fits(6 + size_t(g - start) * 2, 2)) return 0;
        return t.u16(6 + size_t(g - start) * 2);
    }
    if (t.u16(0) == 2) {
        const uint16_t count = t.u16(2);
        if (!t.fits(4, size_t(count) * 6)) return 0;
        size_t lo = 0, hi = count;
        while (lo < hi) {
            const size_t mid = (lo + hi) / 2;
            const size_t r = 4 + mid * 6;
            if (g < t.u16(r)) hi = mid;
            else if (g > t.u16(r + 2)) lo = mid + 1;
            else return t.u16(r + 4);
        }
    }
    return 0;
}

// The `count` nested lookup records at `at`; none when cut short.
std::optional<std::vector<NestedLookupRecord>> nested_records(const FontTable& t, size_t at, uint16_t count) {
    // Checked as a whole before the vector is sized, so a rule with a cut-off record list is
    // refused before it changes a glyph.
    if (!t.fits(at, size_t(count) * 4)) return std::nullopt;
    std::vector<NestedLookupRecord> records(count);
    for (size_t i = 0; i < count; ++i) records[i] = {t.u16(at + i * 4), t.u16(at + i * 4 + 2)};
    return records;
}

// How one position of a rule is compared: glyph ids (format 1), classes (format 2), or
// a coverage table per position (format 3).
struct Matcher {
    enum class Kind { Glyphs, Classes, Coverages } kind = Kind::Glyphs;
    // Used by the Coverages kind alone and null otherwise. It points at the caller's subtable, so
    // a matcher must not outlive that subtable.
    const FontTable* owner = nullptr;   // where the coverage offsets are relative to
    std::optional<FontTable> class_def;
    bool matches(uint16_t value, uint16_t glyph) const {
        switch (kind) {
            case Kind::Glyphs: return value == glyph;
            case Kind::Classes: return glyph_class(class_def, glyph) == value;
            // Here the value is not a glyph or class but an offset from `owner` to a coverage
            // table; a null offset matches no glyph.
            case Kind::Coverages: return covers(owner->at(value), glyph);
        }
        return false;
    }
};

// `count` values at `at` of `t` against the glyphs from `first` on, step +1 or -1.
bool sequence_matches(const FontTable& t, size_t at, size_t count, const Matcher& m, const GlyphSequence& glyphs,
                      size_t first, bool backwards) {
    // This bounds the font data only. The glyphs are indexed without a check, so each caller must
    // first make sure that `count` glyphs exist in the chosen direction.
    if (!t.fits(at, count * 2)) return false;
    for (size_t i = 0; i < count; ++i) {
        // Backwards, the first stored value belongs to the nearest glyph: with first = 4 and three
        // values, glyphs 4, 3 and 2 are compared. With count 0 `first` is never used, so position
        // - 1 may wrap at position 0.
        const size_t p = backwards ? first - i : first + i;
        if (!m.matches(t.u16(at + i * 2), glyphs[p].glyph)) return false;
    }
    return true;
}

GsubApplied apply_matched_rule(const GsubContext& context, const FontTable& t, size_t records_at, uint16_t record_count,
                               GlyphSequence& glyphs, size_t position, size_t length, int depth) {
    const std::optional<std::vector<NestedLookupRecord>> records = nested_records(t, records_at, record_count);
    if (!records) return {};
    // A matched rule counts as applied even with no records, which stops the search through later
    // rules. The length returned is the matched one adjusted for glyphs that nested ligatures
    // removed.
    return {true, apply_nested_lookups(context, *records, glyphs, position, length, depth)};
}

// A contextual rule (SequenceRule / ClassSequenceRule) at the start of `rule`.
GsubApplied apply_context_rule(const GsubContext& context, const FontTable& rule, const Matcher& m, GlyphSequence& glyphs,
                               size_t position, int depth) {
    if (!rule.fits(0, 4)) return {};
    const uint16_t glyph_count = rule.u16(0), record_count = rule.u16(2);
    // The count includes the glyph at `position`, which the subtable's coverage has already
    // accepted. A rule of 3 glyphs therefore stores 2 values, at 4 and 6, and its records start at
    // 8. A count of 0 must go first, or glyph_count - 1u would wrap.
    if (glyph_count == 0 || position + glyph_count > glyphs.size()) return {};
    if (!sequence_matches(rule, 4, glyph_count - 1u, m, glyphs, position + 1, false)) return {};
    return apply_matched_rule(context, rule, 4 + (glyph_count - 1u) * 2, record_count, glyphs, position, glyph_count,
                              depth);
}

// A chained rule (ChainedSequenceRule / ChainedClassSequenceRule) at the start of `rule`.
GsubApplied apply_chained_rule(const GsubContext& context, const FontTable& rule, const Matcher& back,
                               const Matcher& input, const Matcher& ahead, GlyphSequence& glyphs, size_t position,
                               int depth) {
    // Every count sits behind an array of variable size, so `at` walks forward and is checked
    // before each count is read. With 1 glyph behind, 2 input and 1 ahead, the counts are at 0, 4,
    // 8 and 12 and the records start at 14.
    if (!rule.fits(0, 2)) return {};
    size_t at = 0;
    const uint16_t back_count = rule.u16(at);
    at += 2;
    // The position test keeps the backward walk from running off the front of the sequence.
    if (position < back_count || !sequence_matches(rule, at, back_count, back, glyphs, position - 1, true)) return {};
    at += size_t(back_count) * 2;
    if (!rule.fits(at, 2)) return {};
    const uint16_t input_count = rule.u16(at);
    at += 2;
    if (input_count == 0 || position + input_count > glyphs.size()) return {};
    if (!sequence_matches(rule, at, input_count - 1u, input, glyphs, position + 1, false)) return {};
    at += (input_count - 1u) * 2;
    if (!rule.fits(at, 2)) return {};
    const uint16_t ahead_count = rule.u16(at);
    at += 2;
    // Glyphs ahead must exist and match, but they are only context: the length handed on is the
    // input count, so nested records cannot start at them.
    if (position + input_count + ahead_count > glyphs.size()) return {};
    if (!sequence_matches(rule, at, ahead_count, ahead, glyphs, position + input_count, false)) return {};
    at += size_t(ahead_count) * 2;
    if (!rule.fits(at, 2)) return {};
    return apply_matched_rule(context, rule, at + 2, rule.u16(at), glyphs, position, input_count, depth);
}

// The rules of the rule set at entry `index` of the offset array at `sets_at`, tried in
// stored order; `try_rule` applies one.
template <class TryRule>
GsubApplied apply_rule_set(const FontTable& st, size_t sets_at, uint16_t set_count, size_t index, TryRule&& try_rule) {
    // The index is a coverage index or a glyph class, depending on the subtable's format. A null
    // set offset means there are no rules for that index.
    if (index >= set_count || !st.fits(sets_at + index * 2, 2)) return {};
    const std::optional<FontTable> set = st.at(st.u16(sets_at + index * 2));
    if (!set || !set->fits(0, 2)) return {};
    const uint16_t rule_count = set->u16(0);
    if (!set->fits(2, size_t(rule_count) * 2)) return {};
    for (size_t r = 0; r < rule_count; ++r) {
        const std::optional<FontTable> rule = set->at(set->u16(2 + r * 2));
        if (!rule) continue;
        // The first rule that applies wins, so the order in the font is the order of preference; a
        // rule that fails to match or is cut short lets the next one try.
        if (const GsubApplied a = try_rule(*rule); a.applied) return a;
    }
    return {};
}

GsubApplied apply_single(const FontTable& st, GlyphSequence& glyphs, size_t position) {
    if (!st.fits(0, 6)) return {};
    const uint16_t g = glyphs[position].glyph;
    const std::optional<uint32_t> ci = coverage_index(st.at(st.u16(2)), g);
    if (!ci) return {};
    if (st.u16(0) == 1) {
        // The sum relies on the wrap to express negative steps: a stored 65535 turns glyph 10 into
        // 65545 mod 65536 = 9.
        glyphs[position].glyph = uint16_t(g + st.u16(4));  // wraps modulo 65536
        return {true, 1};
    }
    if (st.u16(0) == 2) {
        // The coverage may list more glyphs than there are substitutes, so the index is checked
        // against the count as well as the table's end.
        if (*ci >= st.u16(4) || !st.fits(6 + size_t(*ci) * 2, 2)) return {};
        glyphs[position].glyph = st.u16(6 + size_t(*ci) * 2);
        return {true, 1};
    }
    return {};
}

// Multiple (only into exactly one glyph) and alternate (the first) substitution share a
// layout: a coverage, then per covered glyph a list of glyphs.
GsubApplied apply_glyph_list(const FontTable& st, GlyphSequence& glyphs, size_t position, bool alternate) {
    if (!st.fits(0, 6) || st.u16(0) != 1) return {};
    const std::optional<uint32_t> ci = coverage_index(st.at(st.u16(2)), glyphs[position].glyph);
    if (!ci || *ci >= st.u16(4) || !st.fits(6 + size_t(*ci) * 2, 2)) return {};
    const std::optional<FontTable> list = st.at(st.u16(6 + size_t(*ci) * 2));
    if (!list || !list->fits(0, 4)) return {};
    const uint16_t count = list->u16(0);
    // An alternate list may hold several glyphs and the first is taken. A multiple list of any
    // other size than one is refused, which keeps one glyph in, one glyph out.
    if (alternate ? count < 1 : count != 1) return {};
    glyphs[position].glyph = list->u16(2);
    return {true, 1};
}

GsubApplied apply_ligature(const FontTable& st, GlyphSequence& glyphs, size_t position) {
    if (!st.fits(0, 6) || st.u16(0) != 1) return {};
    const std::optional<uint32_t> ci = coverage_index(st.at(st.u16(2)), glyphs[position].glyph);
    if (!ci || *ci >= st.u16(4) || !st.fits(6 + size_t(*ci) * 2, 2)) return {};
    const std::optional<FontTable> set = st.at(st.u16(6 + size_t(*ci) * 2));
    if (!set || !set->fits(0, 2)) return {};
    const uint16_t count = set->u16(0);
    if (!set->fits(2, size_t(count) * 2)) return {};
    for (size_t i = 0; i < count; ++i) {
        const std::optional<FontTable> lig = set->at(set->u16(2 + i * 2));
        if (!lig || !lig->fits(0, 4)) continue;
        const uint16_t components = lig->u16(2);
        // The component count includes the first glyph, so 3 components need two more glyphs after
        // `position`. Zero is tested first because components - 1u would wrap.
        if (components == 0 || position + components - 1 >= glyphs.size()) continue;
        // Ligatures are tried in stored order and the first match ends the search, so a font has
        // to list the f-f-i ligature before f-f for the longer one to be reached.
        if (!sequence_matches(*lig, 4, components - 1u, Matcher{}, glyphs, position + 1, false)) continue;
        glyphs[position].glyph = lig->u16(0);
        // Only the glyph id of the first entry is replaced; the entries of the other components
        // are removed. Positions after this one shift down, which nested lookups make up for
        // through the change in size.
        glyphs.erase(glyphs.begin() + std::ptrdiff_t(position + 1), glyphs.begin() + std::ptrdiff_t(position + components));
        return {true, 1};
    }
    return {};
}

GsubApplied apply_context(const GsubContext& context, const FontTable& st, GlyphSequence& glyphs, size_t position,
                          int depth) {
    if (!st.fits(0, 2)) return {};
    const uint16_t g = glyphs[position].glyph;
    const auto rule = [&](const Matcher& m) {
        // The matcher is copied into the returned callable, while the context, glyphs and position
        // stay references, which is enough because the callable is used up within this call.
        return [&, m](const FontTable& r) { return apply_context_rule(context, r, m, glyphs, position, depth); };
    };
    switch (st.u16(0)) {
        case 1: {
            if (!st.fits(0, 6)) return {};
            const std::optional<uint32_t> ci = coverage_index(st.at(st.u16(2)), g);
            if (!ci) return {};
            return apply_rule_set(st, 6, st.u16(4), *ci, rule(Matcher{}));
        }
        case 2: {
            // The coverage is only a gate in format 2. The rule set is chosen by the class of the
            // glyph, and class 0, the unlisted glyphs, has a set of its own at index 0.
            if (!st.fits(0, 8) || !covers(st.at(st.u16(2)), g)) return {};
            Matcher m{Matcher::Kind::Classes, &st, st.at(st.u16(4))};
            return apply_rule_set(st, 8, st.u16(6), glyph_class(m.class_def, g), rule(m));
        }
        case 3: {
            if (!st.fits(0, 6)) return {};
            const uint16_t glyph_count = st.u16(2), record_count = st.u16(4);
            // Format 3 holds a single rule directly in the subtable. For 3 glyphs the coverages
            // are at 6, 8 and 10 and the records start at 12; the first is tested here, the others
            // from 8 on below.
            if (glyph_count == 0 || !st.fits(6, size_t(glyph_count) * 2) || !covers(st.at(st.u16(6)), g)) return {};
            if (position + glyph_count > glyphs.size()) return {};
            const Matcher m{Matcher::Kind::Coverages, &st, std::nullopt};
            if (!sequence_matches(st, 8, glyph_count - 1u, m, glyphs, position + 1, false)) return {};
            return apply_matched_rule(context, st, 6 + size_t(glyph_count) * 2, record_count, glyphs, position,
                                      glyph_count, depth);
        }
    }
    return {};
}

GsubApplied apply_chained_context(const GsubContext& context, const FontTable& st, GlyphSequence& glyphs,
                                  size_t position, int depth) {
    if (!st.fits(0, 2)) return {};
    const uint16_t g = glyphs[position].glyph;
    const auto rule = [&](const Matcher& back, const Matcher& input, const Matcher& ahead) {
        return [&, back, input, ahead](const FontTable& r) {
            return apply_chained_rule(context, r, back, input, ahead, glyphs, position, depth);
        };
    };
    switch (st.u16(0)) {
        case 1: {
            if (!st.fits(0, 6)) return {};
            const std::optional<uint32_t> ci = coverage_index(st.at(st.u16(2)), g);
            if (!ci) return {};
            return apply_rule_set(st, 6, st.u16(4), *ci, rule(Matcher{}, Matcher{}, Matcher{}));
        }
        case 2: {
            if (!st.fits(0, 12) || !covers(st.at(st.u16(2)), g)) return {};
            const Matcher back{Matcher::Kind::Classes, &st, st.at(st.u16(4))};
            const Matcher input{Matcher::Kind::Classes, &st, st.at(st.u16(6))};
            const Matcher ahead{Matcher::Kind::Classes, &st, st.at(st.u16(8))};
            // Each of the three parts has its own class definition, so one glyph may have
            // different classes behind, in and after the input. The input's definition picks the
            // rule set.
            return apply_rule_set(st, 12, st.u16(10), glyph_class(input.class_def, g), rule(back, input, ahead));
        }
        case 3: {
            // Format 3 is one rule whose positions each name a coverage; the input's
            // first coverage decides whether the subtable is tried at all.
            size_t at = 2;
            // The table is walked as in a chained rule, except that the input array holds its
            // first position too. The input therefore takes input_count * 2 bytes, and the
            // comparison further down starts at input_at + 2.
            if (!st.fits(at, 2)) return {};
            const size_t back_at = at + 2, back_count = st.u16(at);
            at = back_at + back_count * 2;
            if (!st.fits(at, 2)) return {};
            const size_t input_at = at + 2, input_count = st.u16(at);
            if (input_count == 0 || !st.fits(input_at, 2) || !covers(st.at(st.u16(input_at)), g)) return {};
            at = input_at + input_count * 2;
            if (!st.fits(at, 2)) return {};
            const size_t ahead_at = at + 2, ahead_count = st.u16(at);
            at = ahead_at + ahead_count * 2;
            if (!st.fits(at, 2)) return {};
            const Matcher m{Matcher::Kind::Coverages, &st, std::nullopt};
            // Has to come before the three comparisons, which index the glyphs unchecked.
            if (position < back_count || position + input_count + ahead_count > glyphs.size()) return {};
            if (!sequence_matches(st, back_at, back_count, m, glyphs, position - 1, true)) return {};
            if (!sequence_matches(st, input_at + 2, input_count - 1, m, glyphs, position + 1, false)) return {};
            if (!sequence_matches(st, ahead_at, ahead_count, m, glyphs, position + input_count, false)) return {};
            return apply_matched_rule(context, st, at + 2, st.u16(at), glyphs, position, input_count, depth);
        }
    }
    return {};
}

GsubApplied apply_subtable(const GsubContext& context, uint16_t type, const FontTable& st, GlyphSequence& glyphs,
                           size_t position, int depth) {
    // Extension subtables, type 7, are unwrapped by the caller before this switch; whatever type
    // is left without a case is treated as no match.
    switch (type) {
        case 1: return apply_single(st, glyphs, position);
        case 2: return apply_glyph_list(st, glyphs, position, false);
        case 3: return apply_glyph_list(st, glyphs, position, true);
        case 4: return apply_ligature(st, glyphs, position);
        case 5: return apply_context(context, st, glyphs, position, depth);
        case 6: return apply_chained_context(context, st, glyphs, position, depth);
        default: return {};  // 8, reverse chaining, never applies
    }
}

}  // namespace

std::optional<GsubContext> read_gsub_context(std::span<const uint8_t> gsub) {
    const FontTable header(gsub);
    // Ten bytes are the fixed header, with the major version at 0 and the offset of the lookup
    // list at 8.
    if (!header.fits(0, 10) || header.u16(0) != 1) return std::nullopt;
    const std::optional<FontTable> list = header.at(header.u16(8));
    if (!list || !list->fits(0, 2)) return std::nullopt;
    GsubContext context;
    context.lookup_list = list->bytes();
    // A list cut short keeps the offsets it really holds.
    const size_t count = std::min<size_t>(list->u16(0), (list->size() - 2) / 2);
    // A list of 10 bytes that claims 100 lookups keeps (10 - 2) / 2 = 4. Null offsets stay in
    // place so that lookup indexes still line up; reading such a lookup gives none.
    context.lookup_offsets.resize(count);
    for (size_t i = 0; i < count; ++i) context.lookup_offsets[i] = list->u16(2 + i * 2);
    return context;
}

std::optional<GsubLookup> read_gsub_lookup(const GsubContext& context, size_t index) {
    if (index >= context.lookup_offsets.size()) return std::nullopt;
    const std::optional<FontTable> t = FontTable(context.lookup_list).at(context.lookup_offsets[index]);
    if (!t || !t->fits(0, 6)) return std::nullopt;
    GsubLookup lookup;
    lookup.bytes = t->bytes();
    lookup.type = t->u16(0);
    lookup.flags = t->u16(2);
    const uint16_t count = t->u16(4);
    // Unlike the lookup list, a subtable array cut short makes the whole lookup unreadable.
    if (!t->fits(6, size_t(count) * 2)) return std::nullopt;
    lookup.subtable_offsets.resize(count);
    for (size_t i = 0; i < count; ++i) lookup.subtable_offsets[i] = t->u16(6 + i * 2);
    // Flag 0x0010 announces one more value, stored right after the subtable offsets: with 2
    // subtables it is at 6 + 4 = 10.
    if (lookup.flags & 0x0010) {
        if (!t->fits(6 + size_t(count) * 2, 2)) return std::nullopt;
        lookup.mark_filtering_set = t->u16(6 + size_t(count) * 2);
    }
    return lookup;
}

GsubApplied apply_gsub_lookups(const GsubContext& context, const GsubLookup& lookup, GlyphSequence& glyphs,
                               size_t position, int depth) {
    if (position >= glyphs.size() || lookup.subtable_offsets.empty()) return {};
    const FontTable table(lookup.bytes);
    for (const uint16_t offset : lookup.subtable_offsets) {
        if (offset >= table.size()) continue;
        FontTable st(table.bytes().subspan(offset));
        uint16_t type = lookup.type;
        bool readable = true;
        // An extension subtable names the real type at 2 and a 32-bit offset, counted from its own
        // start, at 4. The loop goes on while the target is itself an extension; a broken one
        // skips this subtable and leaves the others to be tried.
        for (int hops = 0; type == 7 && readable; ++hops) {
            readable = hops < kMaxExtensionHops && st.fits(0, 8) && st.u16(0) == 1;
            if (!readable) break;
            const uint32_t target = st.u32(4);
            type = st.u16(2);
            readable = target != 0 && target < st.size();
            if (readable) st = FontTable(st.bytes().subspan(target));
        }
        if (!readable) continue;
        // The first subtable that applies ends the lookup for this position.
        if (const GsubApplied a = apply_subtable(context, type, st, glyphs, position, depth); a.applied) return a;
    }
    return {};
}

size_t apply_nested_lookups(const GsubContext& context, std::span<const NestedLookupRecord> records,
                            GlyphSequence& glyphs, size_t start, size_t length, int depth) {
    if (depth > kMaxNestingDepth) return length;
    for (const NestedLookupRecord& r : records) {
        // The sequence index counts from the start of the match in its current state, so after an
        // earlier record has joined glyphs the same index refers to a later glyph of the text.
        const size_t p = start + r.sequence_index;
        // Tested against the current length on each round, since earlier records may have
        // shortened the match; a record that now falls outside is skipped and the rest still run.
        if (p >= start + length || p >= glyphs.size()) continue;
        const std::optional<GsubLookup> lookup = read_gsub_lookup(context, r.lookup_index);
        if (!lookup) continue;
        const size_t before = glyphs.size();
        apply_gsub_lookups(context, *lookup, glyphs, p, depth + 1);
        // Signed, because a ligature may take in glyphs beyond the match: with length 2, joining
        // three glyphs into one gives 2 - 2 = 0, raised to 1 below. Unsigned arithmetic would wrap
        // if the result fell below zero.
        const std::ptrdiff_t grown = std::ptrdiff_t(length) + std::ptrdiff_t(glyphs.size()) - std::ptrdiff_t(before);
        length = size_t(std::max<std::ptrdiff_t>(grown, 1));
    }
    return length;
}

}  // namespace orvane
