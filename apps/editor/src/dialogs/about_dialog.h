#pragma once
// The About box: the program's name and version, closed by its OK button.
#include "app/dialog.h"

namespace orvane {

class AboutDialog final : public Dialog {
public:
    std::string_view id() const override { return "about"; }
    // Only its button closes it.
    bool cancels_on_escape() const override { return false; }
    bool begin_window() override;
    DialogAnswer draw(App& app) override;
    void commit(App&) override {}
};

}  // namespace orvane
