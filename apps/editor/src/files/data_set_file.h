#pragma once
// Variables data sets: comma-, semicolon- or tab-separated text whose first row names
// the variables and whose other rows hold their values. A double quote turns quoting on
// or off (and is dropped), so a quoted field may hold the separators; fields are trimmed
// of white space; blank lines are skipped.
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace orvane {

using DataSetRows = std::vector<std::vector<std::string>>;

std::vector<std::string> split_data_set_line(std::string_view line);
DataSetRows parse_data_set_rows(std::string_view text);

// The rows of the file, or the message that says why there are none to choose from:
// "The file could not be read" (missing, unreadable, not UTF-8, larger than any data set)
// or "The file has no data rows" (a header alone). Messages in English.
std::variant<DataSetRows, std::string> read_data_set_file(const std::filesystem::path& path);

}  // namespace orvane
