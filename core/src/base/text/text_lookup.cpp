/*
 * Turns English interface text into Vietnamese when that language is selected, and otherwise hands
 * the text back unchanged. Lookups go through a map from English to Vietnamese built from the
 * translation table; texts with values already filled in are matched against the table's "{}" keys
 * instead, and composite names are taken apart and translated piece by piece. The selected
 * language is one process-wide atomic that the short forms read, while the forms with a bool
 * parameter take the choice from the caller. Text without a translation comes back as it was
 * given.
 */
#include "base/text/text_lookup.h"

#include <atomic>
#include <unordered_map>
#include <vector>

#include "base/text/text_table.h"

namespace orvane {
namespace {

// Relaxed access is enough: the value stands alone and no other data is published through it.
std::atomic<unsigned char> g_language{static_cast<unsigned char>(UiLanguage::English)};

using TextMap = std::unordered_map<std::string_view, std::string_view>;

std::atomic<size_t> g_text_map_builds{0};

// Built once on first use (a function-local static is initialised exactly once, even
// when several threads ask together); read without locks afterwards.
const TextMap& text_map() {
    // The map holds views and not copies, so the table's characters must outlive it. Should an
    // English text occur twice, emplace keeps the first row.
    static const TextMap map = [] {
        g_text_map_builds.fetch_add(1, std::memory_order_relaxed);
        TextMap m;
        const auto rows = translation_table();
        m.reserve(rows.size());
        for (const TextRow& row : rows) m.emplace(row.english, row.vietnamese);
        return m;
    }();
    return map;
}

// The keys that hold "{}", for texts built by filling them in.
const std::vector<TextRow>& template_rows() {
    // Table order is kept, and it matters: translate_filled_text takes the first row that fits.
    static const std::vector<TextRow> rows = [] {
        std::vector<TextRow> out;
        for (const TextRow& row : translation_table())
            if (row.english.find("{}") != std::string_view::npos) out.push_back(row);
        return out;
    }();
    return rows;
}

// The values that fill `key`'s placeholders to give `text`, each at least one byte; none
// when the text is not of that form.
std::optional<std::vector<std::string_view>> placeholder_values(std::string_view key, std::string_view text) {
    // The key is cut into the literal pieces around its placeholders, always one more than there
    // are placeholders. "New {} Layer" gives "New " and " Layer", so "New Curves Layer" yields the
    // value "Curves". The values are views into `text`.
    std::vector<std::string_view> literals;
    for (size_t pos = 0;;) {
        const size_t hit = key.find("{}", pos);
        literals.push_back(key.substr(pos, hit == std::string_view::npos ? std::string_view::npos : hit - pos));
        if (hit == std::string_view::npos) break;
        pos = hit + 2;
    }
    const std::string_view head = literals.front(), tail = literals.back();
    // Room for both ends and one byte per value; this also keeps head and tail from overlapping in
    // the text.
    if (text.size() < head.size() + tail.size() + (literals.size() - 1)) return std::nullopt;
    if (text.substr(0, head.size()) != head || text.substr(text.size() - tail.size()) != tail) return std::nullopt;
    const std::string_view middle = text.substr(head.size(), text.size() - head.size() - tail.size());
    std::vector<std::string_view> values;
    size_t at = 0;
    for (size_t i = 1; i + 1 < literals.size(); ++i) {
        // Searching from at + 1 keeps the value from being empty. The earliest match is taken and
        // not revisited: "{} of {}" against "1 of 2 of 3" gives "1" and "2 of 3".
        const size_t hit = middle.find(literals[i], at + 1);
        if (hit == std::string_view::npos) return std::nullopt;
        values.push_back(middle.substr(at, hit - at));
        at = hit + literals[i].size();
    }
    if (at >= middle.size()) return std::nullopt;
    values.push_back(middle.substr(at));
    return values;
}

bool starts_with(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && text.substr(0, prefix.size()) == prefix;
}

}  // namespace

// Only the first two letters count, in either case, so "vi-VN" and "VI" both select Vietnamese.
std::optional<UiLanguage> parse_language_code(std::string_view code) {
    if (code.size() < 2) return std::nullopt;
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
    const char a = lower(code[0]);
    const char b = lower(code[1]);
    if (a == 'v' && b == 'i') return UiLanguage::Vietnamese;
    if (a == 'e' && b == 'n') return UiLanguage::English;
    return std::nullopt;
}

// An unrecognised code returns false and leaves the current language in place.
bool set_ui_language(std::string_view code) {
    auto language = parse_language_code(code);
    if (!language) return false;
    set_ui_language(*language);
    return true;
}

void set_ui_language(UiLanguage language) {
    g_language.store(static_cast<unsigned char>(language), std::memory_order_relaxed);
}

UiLanguage ui_language() { return static_cast<UiLanguage>(g_language.load(std::memory_order_relaxed)); }

bool is_vietnamese_ui() { return ui_language() == UiLanguage::Vietnamese; }

std::string translate_text(std::string_view text, bool vietnamese) {
    if (!vietnamese) return std::string(text);
    const TextMap& map = text_map();
    auto it = map.find(text);
    return std::string(it == map.end() ? text : it->second);
}

std::string translate(std::string_view text) { return translate_text(text, is_vietnamese_ui()); }

// A row for the exact text wins over any template. Otherwise the values found in the text go into
// the translation's placeholders from left to right, themselves untranslated.
std::string translate_filled_text(std::string_view text, bool vietnamese) {
    if (!vietnamese || is_text_key(text)) return translate_text(text, vietnamese);
    for (const TextRow& row : template_rows()) {
        const auto values = placeholder_values(row.english, text);
        if (!values) continue;
        std::string out;
        size_t pos = 0, used = 0;
        for (size_t hit; (hit = row.vietnamese.find("{}", pos)) != std::string_view::npos; pos = hit + 2) {
            // Leaves the surplus "{}" at or after pos, where the check below finds it and rejects
            // the row.
            if (used == values->size()) break;
            out.append(row.vietnamese.substr(pos, hit - pos));
            out.append((*values)[used++]);
        }
        // A translation with other placeholders than its key cannot be filled.
        if (used != values->size() || row.vietnamese.find("{}", pos) != std::string_view::npos) continue;
        out.append(row.vietnamese.substr(pos));
        return out;
    }
    return std::string(text);
}

bool is_text_key(std::string_view text) { return text_map().count(text) != 0; }

size_t text_map_builds() { return g_text_map_builds.load(std::memory_order_relaxed); }

namespace {

constexpr std::string_view kEllipsis = "\xE2\x80\xA6";  // U+2026

// A history label made of an operation's menu title without its "…" reads as the
// menu row does, again without the "…".
std::string translate_title(std::string_view text) {
    if (!is_vietnamese_ui() || is_text_key(text)) return translate(text);
    // If "Curves" has no row but "Curves…" does, that row's translation is used with its trailing
    // "…" cut off.
    const std::string menu = std::string(text) + std::string(kEllipsis);
    if (!is_text_key(menu)) return std::string(text);
    std::string out = translate(menu);
    while (out.ends_with(kEllipsis)) out.resize(out.size() - kEllipsis.size());
    return out;
}

}  // namespace

// Tries the forms from most to least specific and ends with a plain title lookup. In English the
// pieces are joined back into the text that came in.
std::string translate_composite_name(std::string_view text) {
    if (text.size() < 4) return translate_title(text);
    // This must come before the prefix rules, or a menu title that begins with "Add " would be
    // split into a translated verb and an untranslated rest.
    if (!is_text_key(text) && is_text_key(std::string(text) + std::string(kEllipsis))) return translate_title(text);
    // "New … Layer" and "Modify … Layer" of adjustment and fill layers.
    constexpr std::string_view kLayer = " Layer";
    // The strict size test demands a name between verb and suffix: "New Layer" has 9 bytes, not
    // more than 4 + 6, and falls through. "New Curves Layer" has 16, leaving the 6 bytes of
    // "Curves" to be translated as a title and set into the translated pattern.
    for (const auto& [verb, pattern] : {std::pair<std::string_view, std::string_view>{"New ", "New {} Layer"},
                                        std::pair<std::string_view, std::string_view>{"Modify ", "Modify {} Layer"}})
        if (text.size() > verb.size() + kLayer.size() && starts_with(text, verb) && text.ends_with(kLayer) &&
            !is_text_key(text))
            return replace_placeholder(translate(pattern), "{}",
                                       translate_title(text.substr(verb.size(), text.size() - verb.size() - kLayer.size())));
    // A menu title without its "…" has been given its row above.
    if (starts_with(text, "Add ") && !is_text_key(text))
        return translate("Add") + " " + std::string(text.substr(4));
    if (text.size() >= 6 && starts_with(text, "Paint ") && !is_text_key(text))
        return translate("Paint") + " " + std::string(text.substr(6));
    // Unlike the rest after "Add " or "Paint ", what follows here is looked up as a title of its
    // own.
    if (text.size() >= 5 && starts_with(text, "Fade "))
        return translate("Fade") + " " + translate_title(text.substr(5));
    return translate_title(text);
}

std::string translate_filled(std::string_view text) { return translate_filled_text(text, is_vietnamese_ui()); }

// Replaces every occurrence in one pass. The search goes on behind each placeholder in the source
// text, so a value that itself contains the placeholder is not expanded again.
std::string replace_placeholder(std::string text, std::string_view placeholder, std::string_view value) {
    // An empty placeholder would match at every position without advancing, and the loop would not
    // end.
    if (placeholder.empty()) return text;
    std::string out;
    out.reserve(text.size() + value.size());
    size_t pos = 0;
    for (;;) {
        const size_t hit = text.find(placeholder, pos);
        if (hit == std::string::npos) break;
        out.append(text, pos, hit - pos);
        out.append(value);
        pos = hit + placeholder.size();
    }
    out.append(text, pos, std::string::npos);
    return out;
}

}  // namespace orvane
