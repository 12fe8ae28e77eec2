#include "base/text/text_lookup.h"

#include <atomic>
#include <unordered_map>
#include <vector>

#include "base/text/text_table.h"

namespace orvane {
namespace {

std::atomic<unsigned char> g_language{static_cast<unsigned char>(UiLanguage::English)};

using TextMap = std::unordered_map<std::string_view, std::string_view>;

std::atomic<size_t> g_text_map_builds{0};

// Built once on first use (a function-local static is initialised exactly once, even
// when several threads ask together); read without locks afterwards.
const TextMap& text_map() {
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

bool starts_with(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && text.substr(0, prefix.size()) == prefix;
}

}  // namespace

std::optional<UiLanguage> parse_language_code(std::string_view code) {
    if (code.size() < 2) return std::nullopt;
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
    const char a = lower(code[0]);
    const char b = lower(code[1]);
    if (a == 'v' && b == 'i') return UiLanguage::Vietnamese;
    if (a == 'e' && b == 'n') return UiLanguage::English;
    return std::nullopt;
}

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

bool is_text_key(std::string_view text) { return text_map().count(text) != 0; }

size_t text_map_builds() { return g_text_map_builds.load(std::memory_order_relaxed); }

namespace {

constexpr std::string_view kEllipsis = "\xE2\x80\xA6";  // U+2026

// A step named after an operation carries its menu title without the trailing "…";
// the title's own row then gives its translation.
std::string translate_step_label(std::string_view text) {
    if (!is_vietnamese_ui() || text.empty() || is_text_key(text)) return translate(text);
    const TextMap& map = text_map();
    const auto it = map.find(std::string(text) + std::string(kEllipsis));
    if (it == map.end()) return std::string(text);
    std::string_view shown = it->second;
    while (shown.ends_with(kEllipsis)) shown.remove_suffix(kEllipsis.size());
    return std::string(shown);
}

bool is_step_label_key(std::string_view text) {
    return is_text_key(text) || (!text.empty() && is_text_key(std::string(text) + std::string(kEllipsis)));
}

}  // namespace

std::string translate_composite_name(std::string_view text) {
    if (text.size() < 4) return translate_step_label(text);
    if (starts_with(text, "Add ") && !is_step_label_key(text))
        return translate("Add") + " " + std::string(text.substr(4));
    if (text.size() >= 6 && starts_with(text, "Paint ") && !is_step_label_key(text))
        return translate("Paint") + " " + std::string(text.substr(6));
    if (text.size() >= 5 && starts_with(text, "Fade "))
        return translate("Fade") + " " + translate_step_label(text.substr(5));
    return translate_step_label(text);
}

std::string translate_filled(std::string_view text) {
    if (!is_vietnamese_ui() || is_text_key(text)) return translate(text);
    // The rows with one "{}", as the text before it and the text after it.
    struct Pattern {
        std::string_view head, tail, vietnamese;
    };
    static const std::vector<Pattern> patterns = [] {
        std::vector<Pattern> out;
        for (const TextRow& row : translation_table()) {
            const size_t at = row.english.find("{}");
            if (at == std::string_view::npos || row.english.find("{}", at + 2) != std::string_view::npos ||
                row.english.size() == 2)
                continue;
            out.push_back({row.english.substr(0, at), row.english.substr(at + 2), row.vietnamese});
        }
        return out;
    }();
    for (const Pattern& p : patterns) {
        if (text.size() < p.head.size() + p.tail.size() || !starts_with(text, p.head) || !text.ends_with(p.tail))
            continue;
        const std::string_view filling = text.substr(p.head.size(), text.size() - p.head.size() - p.tail.size());
        return replace_placeholder(std::string(p.vietnamese), "{}", filling);
    }
    return std::string(text);
}

std::string replace_placeholder(std::string text, std::string_view placeholder, std::string_view value) {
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
