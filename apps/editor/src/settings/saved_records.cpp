/*
 * Trims a typed name by narrowing a view from both ends, then copies what is left.
 */
#include "settings/saved_records.h"

namespace orvane {

// A name of blanks alone gives an empty string; inner blanks stay.
std::string trimmed_record_name(std::string_view typed) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!typed.empty() && blank(typed.front())) typed.remove_prefix(1);
    while (!typed.empty() && blank(typed.back())) typed.remove_suffix(1);
    return std::string(typed);
}

}  // namespace orvane
