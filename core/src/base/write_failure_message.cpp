#include "base/write_failure_message.h"

#include "base/text/text_lookup.h"

namespace orvane {
namespace {

std::string message_in(const CoreError& error, bool vietnamese) {
    const auto in = [&](std::string_view text) { return translate_text(text, vietnamese); };
    switch (error.kind()) {
        case CoreError::Kind::Format:
            return capitalize_first(in("the file could not be written") + ": " +
                                    translate_filled_text(error.text(), vietnamese));
        // The package writer's own failures (a manifest it cannot write, an archive it cannot
        // finish): nothing on disk is damaged.
        case CoreError::Kind::Archive:
        case CoreError::Kind::Manifest:
            return capitalize_first(in("the document file could not be written") + ": " + error.text());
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
