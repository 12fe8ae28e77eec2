#pragma once
// One display texture of a view: a 1024 × 1024 cell of the document at a reduced level.
#include <cstdint>
#include <optional>
#include <string>

#include "base/rect.h"
#include "platform/texture_host.h"

namespace orvane {

// Cells start at document (0, 0) and step by this many pixels.
inline constexpr int32_t kTextureCellSize = 1024;

struct TextureChunk {
    Rect cell;               // document pixels, clipped to the document
    uint32_t width = 0;      // texels: ⌈cell width / 2^level⌉
    uint32_t height = 0;
    std::string name;        // "tile<x>_<y>"
    platform::OwnedTexture texture;
    std::optional<Rect> stale;  // document pixels changed since the texture was drawn
    // A texture of the current level filled a piece at a time in a window, shown in place
    // of `texture` once whole; its top `built_rows` texel rows are drawn.
    platform::OwnedTexture building;
    uint32_t built_rows = 0;
    // The part a job works out beside the frames (canvas/visible_area_job.h), and what the
    // frames drew into the chunk meanwhile, drawn again once the job's older picture is in.
    std::optional<Rect> in_flight;
    std::optional<Rect> redo;
};

}  // namespace orvane
