/*
 * Builds the English log line of an error by putting a prefix for its kind before the carried text
 * or layer id; nothing is translated here.
 */
#include "base/core_error.h"

namespace orvane {

std::string CoreError::fmt() const {
    switch (kind_) {
        case Kind::Io: return "I/O error: " + text_;
        case Kind::Image: return "image error: " + text_;
        case Kind::Archive: return "archive error: " + text_;
        case Kind::Manifest: return "manifest error: " + text_;
        case Kind::Format: return "invalid file format: " + text_;
        case Kind::LayerNotFound: return "layer not found: " + layer_.text();
        // The id is left out; layer() still returns it.
        case Kind::IsGroup: return "the target layer is a group";
        case Kind::Message: return "invalid operation: " + text_;
        case Kind::Stopped: return "stopped";
    }
    return text_;
}

}  // namespace orvane
