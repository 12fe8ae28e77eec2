#pragma once
// The styled ranges of a text kept in step with its editing: a setting given to some of
// the characters, and the ranges moved along when characters are typed or deleted.
// Positions are UTF-16 code units of the text, as the ranges count them.
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>

#include "model/text_meta.h"

namespace orvane {

// One change of a text: `removed` units at `at` gave way to `inserted` units.
struct TextSplice {
    uint32_t at = 0;
    uint32_t removed = 0;
    uint32_t inserted = 0;
    bool operator==(const TextSplice&) const = default;
};

// The one splice that turns `before` into `after` (their common start and end kept),
// whole characters only.
TextSplice text_splice(std::string_view before, std::string_view after);

// The ranges moved along a splice. Characters typed inside or at the end of a range
// take its settings (typing goes on in the style before the caret); characters that
// replace others take the settings of the first one replaced; a range left empty goes.
void shift_text_runs(std::vector<TextRun>& runs, const TextSplice& splice);

// `set` applied to the characters [start, end) of `meta` (whose `text` is current):
// afterwards the ranges do not overlap, neighbours with the same settings are one range,
// and a setting equal to the text's own is not repeated in a range.
void set_run_settings(TextMeta& meta, uint32_t start, uint32_t end, const std::function<void(TextRun&)>& set);

// The settings of the character at `at` as they are drawn: the text's own, overridden
// by the last range that holds it.
TextMeta character_settings_at(const TextMeta& meta, uint32_t at);

// The UTF-16 length of the UTF-8 text `text`.
uint32_t utf16_length(std::string_view text);

struct TypeEditSession;

// The styled ranges of the running edit moved along whatever changed its text since
// they were last (typing, a glyph or the placeholder appended).
void keep_runs_with_text(TypeEditSession& session);

// The characters selected in the running edit's field (UTF-16 units, start before end),
// none when nothing is selected.
std::optional<std::pair<uint32_t, uint32_t>> selected_units(const TypeEditSession& session);

}  // namespace orvane
