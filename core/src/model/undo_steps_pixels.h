#pragma once
// Undo steps that change one layer's pixels: whole tile maps (with the smart object
// they were rendered from), single tiles of a brush stroke, and whole-pixel shifts.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/layer_id.h"
#include "base/result.h"
#include "pixels/tile_map.h"
#include "pixels/tile_row_bands.h"
#include "model/remaking_step.h"
#include "model/undo_command.h"

namespace orvane {

struct SmartObject;

// A layer's smart-object slot and tile map as one value.
struct LayerPixels {
    std::unique_ptr<SmartObject> smart;
    TileMap tiles;

    LayerPixels();
    LayerPixels(std::unique_ptr<SmartObject> smart, TileMap tiles);
    LayerPixels(LayerPixels&&) noexcept;
    LayerPixels& operator=(LayerPixels&&) noexcept;
    ~LayerPixels();
};

// Replaces the layer's smart-object slot and tile map by the given ones and returns
// the previous ones. The layer is looked up for writing (quick mask, side layers,
// tree). LayerNotFound for an unknown id, IsGroup when the layer has no tile map; on
// an error the given pair is destroyed and the layer is left as it was.
Result<LayerPixels> swap_layer_pixels_for_undo(Document& doc, LayerId id, std::unique_ptr<SmartObject> smart,
                                               TileMap tiles);

// Exchanges a layer's smart object and tiles (a smart object re-rendered, a filter
// applied). Clears the document's mask caches after applying and reverting.
class PixelStep final : public UndoCommand {
public:
    // `smart` null: the layer's smart-object slot becomes empty.
    PixelStep(LayerId id, std::unique_ptr<SmartObject> smart, TileMap tiles, std::string name);
    ~PixelStep() override;

    std::string name() const override { return name_; }
    // "applied twice" / "reverted twice" when called in the wrong state.
    Status apply(Document& doc) override;
    Status revert(Document& doc) override;
    // The tiles of both pairs and the smart objects' embedded documents.
    uint64_t memory() const override;

private:
    Status exchange(Document& doc, std::optional<LayerPixels>& from, std::optional<LayerPixels>& to,
                    const char* twice_text);

    std::string name_;
    LayerId id_;
    std::optional<LayerPixels> pending_;
    std::optional<LayerPixels> stored_;
};

// Puts a whole tile map as the layer's pixels.
class ReplaceLayerTiles final : public UndoCommand {
public:
    ReplaceLayerTiles(LayerId id, TileMap tiles, std::string name);

    std::string name() const override { return name_; }
    // "applied twice" / "reverted twice" when called in the wrong state.
    Status apply(Document& doc) override;
    Status revert(Document& doc) override;
    // (tiles pending + tiles stored) × kColorTileBytes.
    uint64_t memory() const override;

private:
    Status exchange(Document& doc, std::optional<TileMap>& from, std::optional<TileMap>& to, const char* twice_text);

    std::string name_;
    LayerId id_;
    std::optional<TileMap> pending_;
    std::optional<TileMap> stored_;
};

// One tile position of a stroke and the tile there (null = no tile).
struct StrokeTileEntry {
    int32_t tx = 0;
    int32_t ty = 0;
    ColorTileRef tile;
};

// A tile a stroke wrote in place, and the rows of it the stroke changed as they were.
struct StrokeBandEntry {
    int32_t tx = 0;
    int32_t ty = 0;
    std::shared_ptr<TileRowBands> bands;
};

// The tiles a brush stroke touched.
//
// Made from before and after lists, apply puts the after tiles and revert the before ones.
// Made by a stroke whose dabs are in the layer already (InLayer), the step holds only the
// side the layer does not: while applied, the tiles from before and the old rows of tiles
// written in place; once reverted, what the layer held. Each revert and apply exchanges them
// with the layer, so a stroke's tiles stay the layer's own and the next stroke can write them
// in place too. The first apply (execute's) finds the dabs there and does nothing.
class StrokeTiles final : public UndoCommand {
public:
    StrokeTiles(std::string label, LayerId id, std::vector<StrokeTileEntry> before,
                std::vector<StrokeTileEntry> after);
    struct InLayer {};
    StrokeTiles(InLayer, std::string label, LayerId id, std::vector<StrokeTileEntry> before,
                std::vector<StrokeBandEntry> banded);

    std::string name() const override { return label_; }
    Status apply(Document& doc) override;
    // "reverted twice" for an InLayer step already reverted.
    Status revert(Document& doc) override;
    // Tiles held × kColorTileBytes, plus the kept rows.
    uint64_t memory() const override;

    // The layer's whole map as it was before the stroke (tiles shared, those written in place
    // copied with their old rows) while the step is applied.
    Result<TileMap> pixels_before(const Document& doc) const;

private:
    Status exchange(Document& doc);

    std::string label_;
    LayerId id_;
    std::vector<StrokeTileEntry> before_;
    std::vector<StrokeTileEntry> after_;
    std::vector<StrokeBandEntry> banded_;
    bool exchanges_ = false;
    bool in_layer_ = false;
};

// Moves a layer's pixels by whole pixels; reverting moves them back.
class ShiftLayerStep final : public UndoCommand, public RemakingStep {
public:
    // A shift of INT32_MIN is taken as −INT32_MAX so that it can be reversed. `made`, when
    // given, is the layer's pixels already shifted by (dx, dy) (a move's last offset made
    // beside the frames): the first apply takes them instead of shifting again.
    ShiftLayerStep(std::string name, LayerId id, int32_t dx, int32_t dy, std::optional<TileMap> made = std::nullopt);

    std::string name() const override { return name_; }
    Status apply(Document& doc) override;
    Status revert(Document& doc) override;
    // The shift of the whole layer, unless it is by whole tiles (a renaming of its tiles).
    std::vector<LayerRemake> remakes(bool undoing) const override;
    void take_remade(bool undoing, size_t index, uint64_t from, TileMap made) override;

private:
    // Sets the layer's tiles shifted by (dx, dy): the remade ones when they were made from
    // the tiles it holds, else shifted here.
    Status shift(Document& doc, bool undoing, int32_t dx, int32_t dy);

    struct Remade {
        bool undoing = false;
        uint64_t from = 0;
        TileMap tiles;
    };
    std::string name_;
    LayerId id_;
    int32_t dx_;
    int32_t dy_;
    std::optional<TileMap> made_;
    std::optional<Remade> remade_;
};

}  // namespace orvane
