// The user-facing sentence of a CoreError, in the interface language.
#include "base/core_error.h"
#include "base/text/text_lookup.h"

namespace orvane {
namespace {

constexpr std::string_view kLockedHead = "layer '";
constexpr std::string_view kLockedTail = "' is locked";

std::string joined(std::string_view sentence, const std::string& detail) {
    return translate(sentence) + ": " + detail;
}

std::string message_text(const std::string& text) {
    const bool locked_form = text.size() >= kLockedHead.size() + kLockedTail.size() &&
                             text.compare(0, kLockedHead.size(), kLockedHead) == 0 &&
                             text.compare(text.size() - kLockedTail.size(), kLockedTail.size(), kLockedTail) == 0;
    if (!locked_form) return translate(text);
    const std::string name = text.substr(kLockedHead.size(), text.size() - kLockedHead.size() - kLockedTail.size());
    return replace_placeholder(translate("layer '{}' is locked"), "{}", name);
}

}  // namespace

std::string CoreError::user_message() const {
    std::string out;
    switch (kind_) {
        case Kind::Io: out = joined("the file could not be read or written", text_); break;
        case Kind::Image: out = joined("the image could not be read", text_); break;
        case Kind::Archive:
        case Kind::Manifest: out = joined("the document file is damaged", text_); break;
        case Kind::Format: out = joined("the file could not be read", translate(text_)); break;
        case Kind::LayerNotFound: out = translate("the layer no longer exists"); break;
        case Kind::IsGroup: out = translate("the target layer is a group"); break;
        case Kind::Message: out = message_text(text_); break;
    }
    return capitalize_first(out);
}

}  // namespace orvane
