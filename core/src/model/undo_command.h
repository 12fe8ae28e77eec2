#pragma once
// The interface of every undo step. A step applies itself to a document (also for
// redo) and takes itself back (undo); it holds only what it needs to go back and forth.
#include <cstdint>
#include <memory>
#include <string>

#include "base/result.h"

namespace orvane {

class Document;

// Bytes of one 256 × 256 RGBA float tile and of one 256 × 256 float mask tile, as
// counted by the history's memory budget (shared or not).
inline constexpr uint64_t kColorTileBytes = 1048576;
inline constexpr uint64_t kMaskTileBytes = 262144;

class UndoCommand {
public:
    virtual ~UndoCommand() = default;

    // The step's name as the History list shows it ("Delete Layer").
    virtual std::string name() const = 0;
    // Makes the change in the document; also used for redo.
    virtual Status apply(Document& doc) = 0;
    // Takes the change back (undo).
    virtual Status revert(Document& doc) = 0;
    // Bytes the step holds now, for the history's memory budget.
    virtual uint64_t memory() const { return 0; }

protected:
    UndoCommand() = default;
    UndoCommand(const UndoCommand&) = delete;
    UndoCommand& operator=(const UndoCommand&) = delete;
};

// A step is owned through one owning handle; destroying it releases what it holds.
using UndoCommandPtr = std::unique_ptr<UndoCommand>;

}  // namespace orvane
