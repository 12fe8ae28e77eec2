#pragma once
// Small mappings from one of the program's lists to the list a panel, menu or report
// shows: one entry per input entry, in input order, unless a builder says otherwise.
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/json/json_value.h"
#include "commands/catalogue.h"
#include "model/smart_object.h"

namespace orvane::ui {

struct SmartFilterRow {
    std::string label;
    size_t index = 0;
    bool enabled = true;
    friend bool operator==(const SmartFilterRow&, const SmartFilterRow&) = default;
};
// Last filter first; the label is the operation's translated title without trailing "…"
// (the id itself for an operation the registry lacks); index = position + first_index.
std::vector<SmartFilterRow> smart_filter_rows(std::span<const SmartFilter> filters, size_t first_index);
// The names newest first, each through translate_composite_name.
std::vector<std::string> history_step_labels(std::span<const std::string> step_names);
// Each English text translated and after "• ".
std::vector<std::string> bullet_lines(std::span<const char* const> english);

struct InterfaceLanguage {
    std::string code;
    std::string name;
};
// "app.language." + code, labelled with the language's own name, no shortcut.
std::vector<MenuEntry> language_menu_items(std::span<const InterfaceLanguage> languages);

struct GuideLine {
    float position = 0.f;
    bool vertical = false;
};
// [vertical, position] per guide; a position that is not finite as null.
JsonValue guides_to_json(std::span<const GuideLine> guides);
// Each text read leniently (0 when it does not parse); all 0 when not enabled.
std::vector<float> parse_number_texts(std::span<const std::string> texts, bool enabled);
// The text of folder/name per name, empty when it cannot be read.
std::vector<std::string> read_named_files(const std::filesystem::path& folder, std::span<const std::string> names);

}  // namespace orvane::ui
