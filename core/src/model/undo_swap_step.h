#pragma once
// The undo step that exchanges one document member with the value it holds.
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>

#include "model/document.h"
#include "model/undo_command.h"

namespace orvane {

// Apply and revert both swap the held value with the document's `Member`, so the step
// goes back and forth any number of times. `Memory`, a function of the held value, gives
// the bytes the step reports to the history; without one it reports none.
template <auto Member, auto Memory = nullptr>
class SwapMemberStep : public UndoCommand {
public:
    using Value = std::remove_cvref_t<decltype(std::declval<Document&>().*Member)>;

    SwapMemberStep(std::string name, Value value) : name_(std::move(name)), value_(std::move(value)) {}

    std::string name() const final { return name_; }
    Status apply(Document& doc) final {
        std::swap(doc.*Member, value_);
        return {};
    }
    Status revert(Document& doc) final { return apply(doc); }
    uint64_t memory() const final {
        if constexpr (std::is_null_pointer_v<decltype(Memory)>)
            return 0;
        else
            return Memory(value_);
    }

private:
    std::string name_;
    Value value_;
};

}  // namespace orvane
