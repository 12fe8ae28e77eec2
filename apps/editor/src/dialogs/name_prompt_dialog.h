#pragma once
// The prompt for a new action's name (actions.new, actions.record without a selected
// action). Nothing draws it yet: it holds the keyboard and playback like any open
// modal, and the state snapshot names it, until the actions panel gives it a body.
#include <string>

#include "app/dialog.h"

namespace orvane {

class NamePromptDialog final : public Dialog {
public:
    explicit NamePromptDialog(std::string text) : text_(std::move(text)) {}

    // The name it proposes ("Action 3").
    const std::string& text() const { return text_; }

    std::string_view id() const override { return "action_name"; }
    bool begin_window() override { return false; }
    DialogAnswer draw(App&) override { return DialogAnswer::Open; }
    void commit(App&) override {}

private:
    std::string text_;
};

}  // namespace orvane
