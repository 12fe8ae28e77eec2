/*
 * Turns one list into another, holding no state and returning a new value from each builder. An
 * entry that can't be resolved still gets its place in the result, with a substitute: the
 * operation's id, a JSON null, a 0 or an empty text. Results can therefore be matched to the input
 * by position, counted from the end for the filter rows and the history.
 */
#include "ui/list_builders.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "base/text/text_lookup.h"
#include "ops/op_registry.h"
#include "ui/number_text.h"

namespace orvane::ui {

// The index points back into the caller's numbering, not the row order: three filters with
// first_index 1 give rows with indices 3, 2 and 1.
std::vector<SmartFilterRow> smart_filter_rows(std::span<const SmartFilter> filters, size_t first_index) {
    std::vector<SmartFilterRow> rows;
    rows.reserve(filters.size());
    // The test comes before the decrement, so the body sees size - 1 down to 0 and an empty list
    // runs no step. A test for k >= 0 would never end, as size_t can't be negative.
    for (size_t k = filters.size(); k-- > 0;) {
        const SmartFilter& f = filters[k];
        std::string label = f.op;
        if (const std::optional<OpSpec> spec = find_op_spec(f.op)) {
            label = translate(spec->title);
            // The ellipsis takes several bytes, so its whole length is cut each time and no broken
            // character is left.
            constexpr std::string_view kEllipsis = "\u2026";
            while (label.ends_with(kEllipsis)) label.resize(label.size() - kEllipsis.size());
        }
        rows.push_back({std::move(label), k + first_index, f.enabled});
    }
    return rows;
}

std::vector<std::string> history_step_labels(std::span<const std::string> step_names) {
    std::vector<std::string> out;
    out.reserve(step_names.size());
    for (size_t k = step_names.size(); k-- > 0;) out.push_back(translate_composite_name(step_names[k]));
    return out;
}

std::vector<std::string> bullet_lines(std::span<const char* const> english) {
    std::vector<std::string> out;
    out.reserve(english.size());
    for (const char* text : english) out.push_back("\u2022 " + translate(text));
    return out;
}

std::vector<MenuEntry> language_menu_items(std::span<const InterfaceLanguage> languages) {
    std::vector<MenuEntry> out;
    out.reserve(languages.size());
    for (const InterfaceLanguage& l : languages) out.push_back(new_menu_item("app.language." + l.code, l.name));
    return out;
}

JsonValue guides_to_json(std::span<const GuideLine> guides) {
    JsonValue::Array out;
    out.reserve(guides.size());
    for (const GuideLine& g : guides) {
        // JSON has no form for NaN or infinity. A vertical guide at 120 becomes [true, 120].
        JsonValue position = std::isfinite(g.position) ? JsonValue::number(JsonNumber::from_f64(double(g.position)))
                                                        : JsonValue();
        out.push_back(JsonValue::array({JsonValue::boolean(g.vertical), std::move(position)}));
    }
    return JsonValue::array(std::move(out));
}

std::vector<float> parse_number_texts(std::span<const std::string> texts, bool enabled) {
    std::vector<float> out;
    out.reserve(texts.size());
    // A number too large for a float parses as infinity, not as a failure, so it isn't replaced by
    // 0.
    for (const std::string& t : texts) out.push_back(enabled ? parse_number_lenient(t).value_or(0.f) : 0.f);
    return out;
}

std::vector<std::string> read_named_files(const std::filesystem::path& folder, std::span<const std::string> names) {
    std::vector<std::string> out;
    out.reserve(names.size());
    for (const std::string& name : names) {
        // Binary mode keeps line endings as they are in the file. An empty file and one that can't
        // be opened both give an empty string.
        std::ifstream in(folder / name, std::ios::binary);
        std::ostringstream text;
        if (in) text << in.rdbuf();
        out.push_back(in ? text.str() : std::string());
    }
    return out;
}

}  // namespace orvane::ui
