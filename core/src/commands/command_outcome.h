#pragma once
#include <string>

namespace orvane {

// The answer of the document command runner for one id.
struct CommandOutcome {
    enum class Kind { Done, NotCore, Unavailable, Unknown, Error };
    Kind kind = Kind::Unknown;
    std::string error_message;  // the user message, for Error
};

}  // namespace orvane
