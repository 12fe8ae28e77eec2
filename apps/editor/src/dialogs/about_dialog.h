#pragma once
// The About box: the program's name and version, closed by its OK button or Escape.
#include "app/dialog.h"

namespace orvane {

class AboutDialog final : public Dialog {
public:
    std::string_view id() const override { return "about"; }
    bool begin_window() override;
    DialogAnswer draw(App& app) override;
    void commit(App&) override {}
};

}  // namespace orvane
