#include "app/clipboard_exchange.h"

#include <thread>

#include "base/numeric.h"
#include "image/image_sources.h"
#include "io/core_file_services.h"
#include "io/flat/png_file.h"
#include "io/flat/raster_open.h"
#include "platform/system.h"
#include "platform/x11_clipboard.h"

namespace orvane {

std::optional<ClipboardPicture> read_clipboard_for_paste(const ClipboardState& clipboard) {
    if (clipboard.simulated) {
        if (!clipboard.picture || clipboard.sequence == clipboard.own_sequence) return std::nullopt;
        return clipboard.picture;
    }
    const uint64_t own = clipboard.system->own_change.load();
    if (own == SystemClipboardCell::kOwnWritePending) return std::nullopt;
    if (own != SystemClipboardCell::kNoOwnWrite && own == platform::clipboard_change_count()) return std::nullopt;
    const std::optional<std::vector<uint8_t>> png = platform::read_clipboard_png();
    if (!png) return std::nullopt;
    return clipboard_picture_from_png(*png);
}

void take_outside_picture_for_paste(ClipboardState& clipboard) {
    const std::optional<ClipboardPicture> pic = read_clipboard_for_paste(clipboard);
    if (!pic || pic->rgba.size() < size_t(pic->width) * 4 * size_t(pic->height)) return;
    TileMap tiles = tiles_from_rgba8(pic->width, pic->height, pic->rgba);
    tiles.prune_empty_tiles();
    set_clipboard_tiles(ClipboardImage{std::move(tiles), Rect{0, 0, int32_t(pic->width), int32_t(pic->height)}});
}

void publish_clipboard(ClipboardState& clipboard) {
    std::optional<ClipboardImage> image = clipboard_tiles();
    if (clipboard.simulated) {
        if (image) {
            clipboard.own_copy = std::array<uint32_t, 2>{uint32_t(image->rect.width), uint32_t(image->rect.height)};
            ++clipboard.sequence;
        }
        clipboard.own_sequence = clipboard.sequence;
        return;
    }
    SystemClipboardCell& cell = *clipboard.system;
    const uint64_t write = cell.newest_write.fetch_add(1) + 1;
    if (!image) {
        cell.own_change.store(platform::clipboard_change_count());
        return;
    }
    // Encoding a large picture takes a while: the frame goes on while it is written.
    cell.own_change.store(SystemClipboardCell::kOwnWritePending);
    std::thread(write_clipboard_image_thread, std::move(*image), clipboard.system, write).detach();
}

void write_clipboard_image_thread(ClipboardImage image, std::shared_ptr<SystemClipboardCell> cell, uint64_t write) {
    platform::set_current_thread_name("orvane-clip-out");
    auto newest = [&] { return cell->newest_write.load() == write; };
    Result<std::vector<uint8_t>> png = clipboard_image_png(image);
    std::optional<uint64_t> change;
    // Checked again where the clipboard is taken, so an older picture never lands last.
    if (png && newest()) change = platform::offer_clipboard_png(std::move(*png), newest);
    if (newest()) cell->own_change.store(change ? *change : platform::clipboard_change_count());
}

Result<std::vector<uint8_t>> clipboard_image_png(const ClipboardImage& image) {
    const Rect& r = image.rect;
    Result<DenseBuffer> dense = read_tiles_dense(image.tiles.shifted(-r.x, -r.y), r.width, r.height);
    if (!dense) return dense.error();
    std::vector<uint8_t> bytes(dense->pixels.size() * 4);
    for (size_t i = 0; i < dense->pixels.size(); ++i) {
        const Rgba& p = dense->pixels[i];
        bytes[i * 4 + 0] = to_byte(p.r);
        bytes[i * 4 + 1] = to_byte(p.g);
        bytes[i * 4 + 2] = to_byte(p.b);
        bytes[i * 4 + 3] = to_byte(p.a);
    }
    PngEncodeInput in;
    in.width = uint32_t(r.width);
    in.height = uint32_t(r.height);
    in.channels = 4;
    in.samples8 = bytes;
    return encode_png(in);
}

std::optional<ClipboardPicture> clipboard_picture_from_png(std::span<const uint8_t> png) {
    Result<DecodedImage> decoded = decode_png(png);
    if (!decoded) return std::nullopt;
    ThumbnailImage rgba = decoded_image_to_rgba8(*decoded);
    return ClipboardPicture{rgba.width, rgba.height, std::move(rgba.rgba)};
}

}  // namespace orvane
