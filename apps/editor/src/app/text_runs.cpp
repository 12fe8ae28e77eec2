/*
 * Keeps styled ranges, counted in UTF-16 units, true to a text held as UTF-8. After an edit
 * `keep_runs_with_text` compares the text with the copy the ranges were last matched to, reduces
 * the difference to one splice and shifts the ranges by it. Settings are changed by spreading the
 * ranges over single units and gathering equal neighbours again. Where ranges overlap, the last
 * one wins as a whole, both when writing and when reading.
 */
#include "app/text_runs.h"

#include <algorithm>

#include "app/type_edit.h"
#include "base/utf8.h"

namespace orvane {

namespace {

bool continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

TextRun without_range(TextRun run) {
    run.start = run.len = 0;
    return run;
}

// The settings a range repeats from the text itself are dropped.
void drop_repeated(TextRun& run, const TextMeta& meta) {
    if (run.color && *run.color == meta.color) run.color.reset();
    if (run.font && *run.font == meta.font) run.font.reset();
    if (run.size && *run.size == meta.size) run.size.reset();
    if (run.bold && *run.bold == meta.bold) run.bold.reset();
    if (run.italic && *run.italic == meta.italic) run.italic.reset();
    if (run.underline && *run.underline == meta.underline) run.underline.reset();
    if (run.strike && *run.strike == meta.strike) run.strike.reset();
}

bool sets_nothing(const TextRun& run) {
    return !run.color && !run.font && !run.size && !run.bold && !run.italic && !run.underline && !run.strike;
}

}  // namespace

uint32_t utf16_length(std::string_view text) {
    uint32_t units = 0;
    while (!text.empty()) {
        char32_t cp = 0;
        // At least one byte is consumed each round, so the loop ends on any input. An "a" followed
        // by an emoji beyond U+FFFF is 5 bytes and counts 3 units.
        const size_t used = std::max<size_t>(decode_utf8_lossy(text, cp), 1);
        units += cp >= 0x10000 ? 2 : 1;
        text.remove_prefix(std::min(used, text.size()));
    }
    return units;
}

// Compares bytes, then steps back to character starts. From "é" (C3 A9) to "è" (C3 A8) the shared
// C3 is given up again, and the splice is one unit for one unit at 0.
TextSplice text_splice(std::string_view before, std::string_view after) {
    size_t prefix = 0;
    const size_t shorter = std::min(before.size(), after.size());
    while (prefix < shorter && before[prefix] == after[prefix]) ++prefix;
    while (prefix > 0 && prefix < before.size() && continuation(before[prefix])) --prefix;
    // The suffix may not reach into the prefix: for "aa" to "aaa" the prefix takes both letters,
    // the suffix none, and the splice is 1 unit inserted at 2.
    size_t suffix = 0;
    while (suffix < shorter - prefix && before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix]) ++suffix;
    while (suffix > 0 && continuation(before[before.size() - suffix])) --suffix;
    return TextSplice{utf16_length(before.substr(0, prefix)),
                      utf16_length(before.substr(prefix, before.size() - suffix - prefix)),
                      utf16_length(after.substr(prefix, after.size() - suffix - prefix))};
}

void shift_text_runs(std::vector<TextRun>& runs, const TextSplice& splice) {
    if (splice.removed == 0 && splice.inserted == 0) return;
    // Sums are made in 64 bits so that start plus length cannot wrap. Replacing 4 units at 3 by 1
    // gives `cut_end` 7 and `grown_end` 4: a range [2,5) becomes [2,4), and [5,9) becomes [4,6).
    const uint64_t at = splice.at, cut_end = uint64_t(splice.at) + splice.removed, grown_end = at + splice.inserted;
    const auto moved = [&](uint64_t p) { return p - splice.removed + splice.inserted; };
    std::vector<TextRun> kept;
    for (TextRun run : runs) {
        const uint64_t s = run.start, e = uint64_t(run.start) + run.len;
        uint64_t ns = 0, ne = 0;
        if (s < at) ns = s;
        // A range starting at the splice covers what replaces its first character, and
        // at the very start also what is typed before it.
        else if (s == at) ns = splice.removed > 0 || at == 0 ? s : grown_end;
        else ns = s >= cut_end ? moved(s) : grown_end;
        if (e < at) ne = e;
        else if (e == at) ne = splice.removed == 0 ? grown_end : at;
        else if (e <= cut_end) ne = grown_end;
        else ne = moved(e);
        if (ne <= ns) continue;
        run.start = uint32_t(ns);
        run.len = uint32_t(ne - ns);
        kept.push_back(std::move(run));
    }
    runs = std::move(kept);
}

void set_run_settings(TextMeta& meta, uint32_t start, uint32_t end, const std::function<void(TextRun&)>& set) {
    const uint32_t length = utf16_length(meta.text);
    // One entry for each unit. A later range overwrites the entry whole instead of merging with
    // it, which matches what `character_settings_at` shows.
    std::vector<TextRun> at(length);
    for (const TextRun& run : meta.runs)
        for (uint64_t p = run.start; p < std::min<uint64_t>(uint64_t(run.start) + run.len, length); ++p)
            at[p] = without_range(run);
    for (uint32_t p = start; p < std::min(end, length); ++p) set(at[p]);
    std::vector<TextRun> runs;
    for (uint32_t p = 0; p < length; ++p) {
        drop_repeated(at[p], meta);
        if (sets_nothing(at[p])) continue;
        // Joins only units that touch and agree in settings; a unit that sets nothing leaves a
        // gap, and the ranges on either side stay apart.
        if (!runs.empty() && runs.back().start + runs.back().len == p && without_range(runs.back()) == at[p]) {
            ++runs.back().len;
            continue;
        }
        TextRun run = at[p];
        run.start = p;
        run.len = 1;
        runs.push_back(std::move(run));
    }
    meta.runs = std::move(runs);
}

TextMeta character_settings_at(const TextMeta& meta, uint32_t at) {
    TextMeta shown = meta;
    for (auto run = meta.runs.rbegin(); run != meta.runs.rend(); ++run) {
        // The first test keeps the unsigned subtraction from wrapping, and subtracting avoids a
        // sum that could overflow.
        if (at < run->start || at - run->start >= run->len) continue;
        if (run->color) shown.color = *run->color;
        if (run->font) shown.font = *run->font;
        if (run->size) shown.size = *run->size;
        if (run->bold) shown.bold = *run->bold;
        if (run->italic) shown.italic = *run->italic;
        if (run->underline) shown.underline = *run->underline;
        if (run->strike) shown.strike = *run->strike;
        break;
    }
    return shown;
}

void keep_runs_with_text(TypeEditSession& session) {
    if (session.runs_text == session.text) return;
    if (!session.text_meta.runs.empty())
        shift_text_runs(session.text_meta.runs, text_splice(session.runs_text, session.text));
    // Updated even when there are no ranges, so that ranges added later are shifted from the right
    // text.
    session.runs_text = session.text;
}

std::optional<std::pair<uint32_t, uint32_t>> selected_units(const TypeEditSession& session) {
    if (session.kind == TypeEditKind::None) return std::nullopt;
    // The two ends are byte offsets in either order and may lie past the text, so they are sorted
    // and clamped. In "éa", ends 3 and 2 give the units 1 to 2.
    const size_t a = std::min({session.selection_start, session.selection_end, session.text.size()});
    const size_t b = std::min(std::max(session.selection_start, session.selection_end), session.text.size());
    if (a == b) return std::nullopt;
    const std::string_view text = session.text;
    return std::pair{utf16_length(text.substr(0, a)), utf16_length(text.substr(0, b))};
}

void hold_type_field_keys(TypeEditSession& session, int frame) {
    if (session.kind == TypeEditKind::None) return;
    session.keys_lent = true;
    session.keys_held_frame = frame;
}

}  // namespace orvane
