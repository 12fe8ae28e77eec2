#pragma once
// Numbers typed into the editor's text fields, read leniently: units, spaces and other
// letters are dropped, a comma counts as the decimal point; and numbers shown in read-outs
// and fields with a fixed count of decimals.
#include <optional>
#include <string>
#include <string_view>

namespace orvane {

// The text with only the characters of "0123456789.-" kept, in order.
std::string keep_number_chars(std::string_view text);

// "1,5", "1.5 px" and " 1.5" give 1.5; what is left after dropping must be an optional
// leading minus, digits and at most one point (".5" and "5." too), else none ("", "-",
// "1.000,5"). Too large for a float gives infinity, as a typed count must never become
// a loop bound unchecked.
std::optional<float> parse_number_lenient(std::string_view text);

// printf's fixed form with `decimals` digits after the point, the sign always kept: -0.0
// and -0.04 give "-0.0" (a level ruler line's angle reads so), -0.05 gives "-0.1".
std::string fixed_number_text(double value, int decimals);
// The same without the sign of a value that shows as zero: -0.0 and -0.04 give "0.0", for
// the fields and read-outs where "-0.0" would read as a direction or an amount the value
// does not have; -0.05 still gives "-0.1".
std::string unsigned_zero_number_text(double value, int decimals);
// The value a field that shows `decimals` digits draws: +0 for one that would show as a
// signed zero, else the value itself.
float shown_number(float value, int decimals);

}  // namespace orvane
