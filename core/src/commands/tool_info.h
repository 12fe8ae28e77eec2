#pragma once
// One tool of the tool catalogue, as the toolbox, the options bar and the shortcut
// letters know it.
#include <string>

namespace orvane {

struct ToolInfo {
    std::string id;        // "marquee_rect"
    std::string name;      // English name, "Rectangular Marquee Tool"
    std::string shortcut;  // one upper-case ASCII letter, or empty
    std::string group;     // the flyout group the tool shares a toolbox slot with
    bool enabled = true;   // only enabled tools answer a shortcut letter
    friend bool operator==(const ToolInfo&, const ToolInfo&) = default;
};

}  // namespace orvane
