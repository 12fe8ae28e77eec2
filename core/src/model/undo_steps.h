#pragma once
// The grouping step: several steps recorded, undone and redone as one user action.
// The other kinds of steps live by family in undo_steps_pixels.h (pixels and tiles),
// undo_steps_layers.h (the layer tree and one layer's records) and
// undo_steps_document.h (the document-wide records).
#include <cstdint>
#include <string>
#include <vector>

#include "model/undo_command.h"

namespace orvane {

class CompoundStep final : public UndoCommand {
public:
    // The members in the order in which they were (or are to be) applied.
    CompoundStep(std::string name, std::vector<UndoCommandPtr> steps);

    std::string name() const override { return name_; }
    // Applies the members in order; when member k fails, reverts k−1 … 0 and returns
    // member k's error (or the first failing revert's error).
    Status apply(Document& doc) override;
    // Reverts the members from the last to the first, stopping at the first failure.
    Status revert(Document& doc) override;
    // The sum of the members' memory.
    uint64_t memory() const override;

    const std::vector<UndoCommandPtr>& steps() const { return steps_; }

private:
    std::string name_;
    std::vector<UndoCommandPtr> steps_;
};

}  // namespace orvane
