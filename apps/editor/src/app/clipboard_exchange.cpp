#include "app/clipboard_exchange.h"

#include "io/flat/raster_open.h"
#include "model/clipboard_slot.h"

namespace orvane {

void take_outside_picture_for_paste(ClipboardState& clipboard) {
    if (!clipboard.simulated || !clipboard.picture || clipboard.sequence == clipboard.own_sequence) return;
    const ClipboardPicture& pic = *clipboard.picture;
    if (pic.rgba.size() < size_t(pic.width) * 4 * size_t(pic.height)) return;
    TileMap tiles = tiles_from_rgba8(pic.width, pic.height, pic.rgba);
    tiles.prune_empty_tiles();
    set_clipboard_tiles(ClipboardImage{std::move(tiles), Rect{0, 0, int32_t(pic.width), int32_t(pic.height)}});
}

void publish_clipboard(ClipboardState& clipboard) {
    if (!clipboard.simulated) return;
    const std::optional<ClipboardImage> image = clipboard_tiles();
    if (image) {
        clipboard.own_copy = std::array<uint32_t, 2>{uint32_t(image->rect.width), uint32_t(image->rect.height)};
        ++clipboard.sequence;
    }
    clipboard.own_sequence = clipboard.sequence;
}

}  // namespace orvane
