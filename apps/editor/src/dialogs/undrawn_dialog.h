#pragma once
// A dialog this build opens by name but does not draw yet (the preferences): it holds
// the keyboard and playback like any open modal and the state snapshot names it;
// nothing answers it.
#include <string>

#include "app/dialog.h"

namespace orvane {

class UndrawnDialog final : public Dialog {
public:
    explicit UndrawnDialog(std::string id) : id_(std::move(id)) {}

    std::string_view id() const override { return id_; }
    bool begin_window() override { return false; }
    DialogAnswer draw(App&) override { return DialogAnswer::Open; }
    void commit(App&) override {}

private:
    std::string id_;
};

}  // namespace orvane
