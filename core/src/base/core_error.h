#pragma once
// The core's error value: every fallible core operation returns its value or one of these.
#include <string>
#include <utility>

#include "base/layer_id.h"

namespace orvane {

class CoreError {
public:
    enum class Kind { Io, Image, Archive, Manifest, Format, LayerNotFound, IsGroup, Message, Stopped };

    static CoreError io(std::string text) { return CoreError(Kind::Io, std::move(text)); }
    static CoreError image(std::string text) { return CoreError(Kind::Image, std::move(text)); }
    static CoreError archive(std::string text) { return CoreError(Kind::Archive, std::move(text)); }
    static CoreError manifest(std::string text) { return CoreError(Kind::Manifest, std::move(text)); }
    static CoreError format(std::string text) { return CoreError(Kind::Format, std::move(text)); }
    static CoreError layer_not_found(LayerId id) { return CoreError(Kind::LayerNotFound, {}, id); }
    static CoreError is_group(LayerId id) { return CoreError(Kind::IsGroup, {}, id); }
    // Work whose stop flag was raised ended early (base/cancel_flag.h): its result was
    // dropped before it was finished, and nobody shows it.
    static CoreError stopped() { return CoreError(Kind::Stopped, {}); }
    // Any other failure: a short lower-case English sentence, which is also its translation key.
    static CoreError message(std::string text) { return CoreError(Kind::Message, std::move(text)); }

    Kind kind() const { return kind_; }
    bool is_stopped() const { return kind_ == Kind::Stopped; }
    // The carried text (library error text, rejected-format text or message sentence).
    const std::string& text() const { return text_; }
    LayerId layer() const { return layer_; }

    // Plain English for logs: "I/O error: …", "layer not found: LayerId(7)", …
    std::string fmt() const;
    // The sentence the user sees, in the interface language, first letter upper-cased.
    std::string user_message() const;
    // The same sentence in English, whatever the interface language: for diagnostics on
    // standard error, which keep one language in every run.
    std::string english_message() const;

    friend bool operator==(const CoreError&, const CoreError&) = default;

private:
    std::string message_in(bool vietnamese) const;
    CoreError(Kind k, std::string text, LayerId id = {}) : kind_(k), text_(std::move(text)), layer_(id) {}
    Kind kind_;
    std::string text_;
    LayerId layer_;
};

}  // namespace orvane
