#pragma once
// The interface of every undo step. A step applies itself to a document (also for
// redo) and takes itself back (undo); it holds only what it needs to go back and forth.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/layer_id.h"
#include "base/result.h"
#include "pixels/tile_map.h"

namespace orvane {

class Document;

// Bytes of one 256 × 256 RGBA float tile and of one 256 × 256 float mask tile, as
// counted by the history's memory budget (shared or not).
inline constexpr uint64_t kColorTileBytes = 1048576;
inline constexpr uint64_t kMaskTileBytes = 262144;

// A layer's pixels that a step's revert or apply works out anew from what the layer holds
// (a Move's shift of the whole layer): the work from the layer's tiles to the tiles it
// leaves, pure, so that it may run on another thread on a tile-sharing copy.
struct LayerRemake {
    LayerId id;
    std::function<TileMap(const TileMap&)> make;
};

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

    // The per-pixel work of the next revert (`undoing`) or apply, in the order it does it;
    // none for a step whose move exchanges what it holds.
    virtual std::vector<LayerRemake> remakes(bool /*undoing*/) const { return {}; }
    // Remake `index` of remakes(undoing), made from the layer's tiles of revision `from`: the
    // next revert or apply takes it instead of working it out while the layer still holds
    // that revision (the same pixels, so the same bytes), and drops it otherwise.
    virtual void take_remade(bool /*undoing*/, size_t /*index*/, uint64_t /*from*/, TileMap /*made*/) {}

protected:
    UndoCommand() = default;
    UndoCommand(const UndoCommand&) = delete;
    UndoCommand& operator=(const UndoCommand&) = delete;
};

// A step is owned through one owning handle; destroying it releases what it holds.
using UndoCommandPtr = std::unique_ptr<UndoCommand>;

}  // namespace orvane
