#pragma once
// The sentence the user sees for an error met while writing a file: a rejected format or
// an encoder's failure is named as a failed write, not a failed read.
#include <string>

#include "base/core_error.h"

namespace orvane {

// In the interface language, first letter upper-cased, as CoreError::user_message.
std::string write_failure_message(const CoreError& error);
// The same in English, for diagnostics on standard error.
std::string english_write_failure_message(const CoreError& error);

}  // namespace orvane
