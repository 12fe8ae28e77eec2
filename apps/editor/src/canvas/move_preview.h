#pragma once
// The live preview of a layer move: the layer rendered once into a texture that the
// canvas picture draws over the composite at the move's offset, while the layer itself
// is hidden. The move tool starts and ends it; the picture phase and the state
// snapshot read it.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <imgui.h>

#include "base/layer_id.h"
#include "base/rect.h"
#include "platform/texture_host.h"

namespace orvane {

struct MovePreview {
    platform::OwnedTexture texture;  // straight RGBA8, linear both ways, clamped
    LayerId layer;                   // hidden while the preview runs
    int32_t x = 0, y = 0;            // the moved bounds' top-left corner, document pixels
    int32_t width = 0, height = 0;   // the moved bounds' size, document pixels
    int32_t offset_x = 0, offset_y = 0;  // the current move offset; (0, 0) at the start
    float opacity = 1.f;             // layer opacity × fill
    // The document the layer belongs to: the preview ends there, whichever view is
    // active by then.
    uint64_t document_id = 0;
    // The tool chosen when the move began: choosing another one ends the preview.
    std::string tool;
};

class Document;

// Straight RGBA8, rows top first.
struct MovePreviewImage {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> rgba;
};

// The layer's pixels over `bounds` (positive size) reduced to an image whose longer side
// is `longest` (at least 1): each image pixel averages, weighted by alpha, a grid of
// samples about two per image pixel each way, so the cost follows the image, not the
// layer. None when the layer is missing or holds no pixels.
std::optional<MovePreviewImage> render_move_preview_image(const Document& doc, LayerId layer, const Rect& bounds,
                                                          uint32_t longest);

// The vertex colour the texture is drawn with: white at alpha ⌊q·255 + 0.5⌋ with
// q = round(clamp(opacity, 0, 1)·255) / 255 (NaN counts as 0). The texels stay straight,
// so white at that alpha blends as the premultiplied grey tint would.
ImU32 move_preview_tint(float opacity);

}  // namespace orvane
