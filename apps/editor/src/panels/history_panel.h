#pragma once
// The History flyout's body: the active document's initial state, its undo steps and
// its redo steps, one row each; a click moves the document to that row's state
// ("history.state.<position>").
#include <string>
#include <vector>

#include "panels/panel.h"

namespace orvane {

class EditSession;

// The rows of a history: the document's name, the undo steps oldest first, then the
// redo steps next to be redone first, every step name translated.
std::vector<std::string> history_row_texts(const std::string& document_name, const EditSession& session);

class HistoryPanel final : public Panel {
public:
    std::string_view id() const override { return "history"; }
    std::string_view title() const override { return "History"; }
    void draw(App& app) override;
};

}  // namespace orvane
