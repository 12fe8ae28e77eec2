#include "model/undo_steps.h"

#include <limits>
#include <utility>

namespace orvane {

CompoundStep::CompoundStep(std::string name, std::vector<UndoCommandPtr> steps)
    : name_(std::move(name)), steps_(std::move(steps)) {}

Status CompoundStep::apply(Document& doc) {
    for (size_t k = 0; k < steps_.size(); ++k) {
        Status applied = steps_[k]->apply(doc);
        if (applied.ok()) continue;
        for (size_t j = k; j-- > 0;) {
            Status reverted = steps_[j]->revert(doc);
            if (!reverted.ok()) return reverted;
        }
        return applied;
    }
    return {};
}

Status CompoundStep::revert(Document& doc) {
    for (size_t j = steps_.size(); j-- > 0;) ORVANE_TRY(steps_[j]->revert(doc));
    return {};
}

uint64_t CompoundStep::memory() const {
    uint64_t total = 0;
    for (const UndoCommandPtr& s : steps_) {
        const uint64_t m = s->memory();
        total = m > std::numeric_limits<uint64_t>::max() - total ? std::numeric_limits<uint64_t>::max() : total + m;
    }
    return total;
}

}  // namespace orvane
