#pragma once
// The About box: the program's name, version and engine in a 300-px column, closed by its
// OK button, Enter or Escape.
#include <string>

#include "app/dialog.h"

namespace orvane {

// "Version 0.1.0 (build 890)", "Version" translated.
std::string about_version_line();

class AboutDialog final : public Dialog {
public:
    std::string_view id() const override { return "about"; }
    std::string title() const override;
    bool reads_own_keys() const override { return true; }
    DialogAnswer draw(App& app) override;
    void commit(App&) override {}
};

}  // namespace orvane
