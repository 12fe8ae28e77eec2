#pragma once
// The Brushes flyout's rows of cells: the library's tips as pictures, and round tips of
// given sizes, soft or hard. Cells are 38 × 38 points, 2 apart; a click reports the
// cell's tip.
#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/thumbnail_textures.h"
#include "platform/texture_host.h"

namespace orvane {

// Where the library tips' pictures are kept for the run, and the host that makes them.
struct TipPictures {
    ThumbnailTextures& cache;
    std::shared_ptr<platform::TextureHost> host;
};

// The key a library tip's picture is kept under: "tip:", the index, ":" and the name, so
// a tip that moves in the library gets the picture of its own.
std::string brush_tip_key(size_t index, std::string_view name);

// A cell per library index of `tips`, in order, lit while hovered or when it is
// `selected`, with the tip's picture 4 points in and its name as the tooltip. A click
// writes the index into `picked`. An index the library no longer holds is an empty cell
// that can still be picked.
void draw_brush_tip_list(std::span<const size_t> tips, std::optional<size_t> selected, TipPictures pictures,
                         const std::vector<std::string>& names, std::optional<size_t>& picked);

struct RoundTipPick {
    float size = 0.f;
    bool hard = false;
    friend bool operator==(const RoundTipPick&, const RoundTipPick&) = default;
};

// The round dot's diameter for a tip of `size` px: log2(size + 1) × 3.2 + 4, at most `cell`.
float round_tip_dot_diameter(float size, float cell);
// The size as the cell's label: its shortest decimal form ("12", "2.5").
std::string round_tip_size_text(float size);

// One row of round tips of `sizes`, hard ones when `hard`, soft (fading to the rim)
// otherwise. The cell of the current size is lit when its kind is the current hardness's
// (hard from 0.5). A click writes (size, hard) into `picked`.
void draw_default_tip_choices(std::span<const float> sizes, float brush_size, float brush_hardness, bool hard,
                              std::optional<RoundTipPick>& picked);

}  // namespace orvane
