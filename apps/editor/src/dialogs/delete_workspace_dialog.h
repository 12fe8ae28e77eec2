#pragma once
// Delete Workspace: one of the saved custom workspaces, or all of them (the index past the
// last one), chosen and deleted. The deletion itself is the workspace code's, handed in
// by the command that opens the dialog.
#include <cstddef>
#include <functional>

#include "app/dialog.h"

namespace orvane {

class DeleteWorkspaceDialog final : public Dialog {
public:
    using Deletion = std::function<void(App& app, size_t index)>;
    explicit DeleteWorkspaceDialog(Deletion deletion) : deletion_(std::move(deletion)) {}

    size_t& chosen() { return chosen_; }

    std::string_view id() const override { return "delete_workspace"; }
    JsonValue snapshot_values() const override;
    std::string title() const override;
    // Delete (or Enter) commits; the choice is kept while the dialog stays open.
    DialogAnswer draw(App& app) override;
    void commit(App& app) override;

private:
    Deletion deletion_;
    size_t chosen_ = 0;
};

}  // namespace orvane
