#pragma once
// One panel of the workspace: a titled body that the panel column, or a flyout from the
// panel strip, draws under its title bar.
#include <string_view>

namespace orvane {

class App;

class Panel {
public:
    virtual ~Panel() = default;
    // A stable name ("color", "layers").
    virtual std::string_view id() const = 0;
    // The title as written in the source; it is drawn translated.
    virtual std::string_view title() const = 0;
    // The body, drawn in the current window below the title bar.
    virtual void draw(App& app) = 0;
};

}  // namespace orvane
