#include "base/write_failure_message.h"

#include "base/text/text_lookup.h"

namespace orvane {
namespace {

std::string message_in(const CoreError& error, bool vietnamese) {
    const auto in = [&](std::string_view text) { return translate_text(text, vietnamese); };
    switch (error.kind()) {
        case CoreError::Kind::Format:
            return capitalize_first(in("the file could not be written") + ": " + in(error.text()));
        case CoreError::Kind::Image:
            return capitalize_first(in("the image could not be written") + ": " + error.text());  // the coder's own text
        default:  // an I/O error's sentence names the write already ("read or written")
            return vietnamese ? error.user_message() : error.english_message();
    }
}

}  // namespace

std::string write_failure_message(const CoreError& error) { return message_in(error, is_vietnamese_ui()); }

std::string english_write_failure_message(const CoreError& error) { return message_in(error, false); }

}  // namespace orvane
