#pragma once
// The Channels tab: the composite, red, green and blue rows and one row per alpha
// channel, with their eyes; a click changes what the view shows, a second click on the
// picked alpha channel loads it as the selection.
#include "panels/panel.h"

namespace orvane {

class ChannelsPanel final : public Panel {
public:
    std::string_view id() const override { return "channels"; }
    std::string_view title() const override { return "Channels"; }
    void draw(App& app) override;
};

}  // namespace orvane
