#pragma once
// Whether a name holds nothing but white space (Unicode's White_Space property), the test
// by which a new channel or layer comp gets a numbered name instead.
#include <string_view>

namespace orvane {

bool is_blank_text(std::string_view text);

}  // namespace orvane
