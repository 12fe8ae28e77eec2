/*
 * Turns a data set file into rows of trimmed strings, the header being row 0. The reader checks
 * size and encoding before it parses; the parser cuts the text into lines and hands each non-blank
 * one to the field splitter.
 */
#include "files/data_set_file.h"

#include "base/utf8.h"
#include "platform/system.h"

namespace orvane {

namespace {

// Far more than a table of values for type layers holds; a larger file is never read whole.
constexpr uint64_t kMaxDataSetBytes = uint64_t(64) << 20;

std::string trimmed(std::string_view s) { return std::string(trim_white_space(s)); }

}  // namespace

// The line a;"b,c", gives three fields: "a", "b,c" and an empty one, because the last field is
// added even when nothing follows the separator.
std::vector<std::string> split_data_set_line(std::string_view line) {
    std::vector<std::string> fields;
    std::string field;
    bool quoted = false;
    for (const char c : line) {
        if (c == '"') {
            quoted = !quoted;
        } else if (!quoted && (c == ',' || c == ';' || c == '\t')) {
            fields.push_back(trimmed(field));
            field.clear();
        } else {
            field += c;
        }
    }
    fields.push_back(trimmed(field));
    return fields;
}

DataSetRows parse_data_set_rows(std::string_view text) {
    DataSetRows rows;
    while (!text.empty()) {
        // Lines are cut before quotes are looked at, so a quoted field ends with its line.
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (trim_white_space(line).empty()) continue;
        rows.push_back(split_data_set_line(line));
    }
    return rows;
}

std::variant<DataSetRows, std::string> read_data_set_file(const std::filesystem::path& path) {
    const std::optional<std::string> text = platform::read_whole_file(path, kMaxDataSetBytes);
    if (!text || !is_valid_utf8(*text)) return std::string("The file could not be read");
    DataSetRows rows = parse_data_set_rows(*text);
    // One row is only the header, so a usable file needs at least two.
    if (rows.size() < 2) return std::string("The file has no data rows");
    return rows;
}

}  // namespace orvane
