// The user-facing sentence of a CoreError, in the interface language.
#include "base/core_error.h"
#include "base/text/text_lookup.h"

namespace orvane {
namespace {

// Sentences that carry a name or a word from a file: translated around it.
constexpr std::string_view kNamedSentences[] = {"layer '{}' is locked", "unsupported preset item type {}"};

std::string joined(std::string_view sentence, const std::string& detail, bool vietnamese) {
    return translate_text(sentence, vietnamese) + ": " + detail;
}

std::string message_text(const std::string& text, bool vietnamese) {
    for (const std::string_view sentence : kNamedSentences) {
        const size_t hole = sentence.find("{}");
        const std::string_view head = sentence.substr(0, hole), tail = sentence.substr(hole + 2);
        if (text.size() < head.size() + tail.size() || text.compare(0, head.size(), head) != 0 ||
            text.compare(text.size() - tail.size(), tail.size(), tail) != 0)
            continue;
        const std::string name = text.substr(head.size(), text.size() - head.size() - tail.size());
        return replace_placeholder(translate_text(sentence, vietnamese), "{}", name);
    }
    return translate_filled_text(text, vietnamese);
}

// A reader's message is its file kind and a reason ("not a … file: truncated"); without
// a row for the whole text (as it is, or with its values filled in) each half takes its own.
std::string format_text(const std::string& text, bool vietnamese) {
    if (!vietnamese || is_text_key(text)) return translate_text(text, vietnamese);
    if (std::string filled = translate_filled_text(text, true); filled != text) return filled;
    const size_t colon = text.find(": ");
    if (colon == std::string::npos) return text;
    return translate_filled_text(text.substr(0, colon), true) + ": " + format_text(text.substr(colon + 2), true);
}

}  // namespace

std::string CoreError::message_in(bool vietnamese) const {
    const bool vi = vietnamese;
    std::string out;
    switch (kind_) {
        // The system's texts have no row and stay as they are; a sentence of our own
        // (the .cube reader's "the file is not UTF-8 text") is shown translated.
        case Kind::Io: out = joined("the file could not be read or written", translate_text(text_, vi), vi); break;
        case Kind::Image: out = joined("the image could not be read", text_, vi); break;
        case Kind::Archive:
        case Kind::Manifest: out = joined("the document file is damaged", text_, vi); break;
        case Kind::Format: out = joined("the file could not be read", format_text(text_, vi), vi); break;
        case Kind::LayerNotFound: out = translate_text("the layer no longer exists", vi); break;
        case Kind::IsGroup: out = translate_text("the target layer is a group", vi); break;
        case Kind::Message: out = message_text(text_, vi); break;
        case Kind::Stopped: out = translate_text("stopped", vi); break;
    }
    return capitalize_first(out);
}

std::string CoreError::user_message() const { return message_in(is_vietnamese_ui()); }

std::string CoreError::english_message() const { return message_in(false); }

}  // namespace orvane
