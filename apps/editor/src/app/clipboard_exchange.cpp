/*
 * Carries pictures between the program's own clipboard image and the simulated or system
 * clipboard, without reading back what the program itself put there. A paste compares a stored
 * mark (a sequence number when simulated, otherwise the clipboard's change count) with the present
 * value, turns a newer picture into tiles and moves the mark on. Publishing moves the mark for the
 * program's own copy. For the system clipboard a thread encodes the picture and sets the mark
 * through a shared cell of atomics, where numbered writes let an older one give way.
 */
#include "app/clipboard_exchange.h"

#include <thread>

#include "base/ending_threads.h"
#include "base/numeric.h"
#include "image/image_sources.h"
#include "io/core_file_services.h"
#include "io/flat/png_file.h"
#include "io/flat/raster_open.h"
#include "platform/run_log.h"
#include "platform/system.h"
#include "platform/x11_clipboard.h"

namespace orvane {

namespace {

std::string size_text(uint32_t width, uint32_t height) { return std::to_string(width) + "x" + std::to_string(height); }

// A picture whose every alpha byte is 0 comes from a program that leaves alpha unset:
// it is meant opaque.
void opaque_when_alpha_unset(ClipboardPicture& pic) {
    if (pic.rgba.size() < 4) return;
    // One alpha byte other than 0 shows that alpha is in use, and the picture stays as it is.
    for (size_t i = 3; i < pic.rgba.size(); i += 4)
        if (pic.rgba[i] != 0) return;
    for (size_t i = 3; i < pic.rgba.size(); i += 4) pic.rgba[i] = 255;
}

std::optional<ClipboardPicture> outside_picture(ClipboardState& clipboard) {
    if (clipboard.simulated) {
        // Equal numbers mean the newest copy is the program's own or was already taken. With
        // sequence 5 and own_sequence 4 the picture is returned; the paste then sets own_sequence
        // to 5, so the next one gets nothing.
        if (!clipboard.picture || clipboard.sequence == clipboard.own_sequence) return std::nullopt;
        return clipboard.picture;
    }
    const uint64_t own = clipboard.system->own_change.load();
    // Until the write ends there is no change count to compare with, so Paste keeps to the
    // program's own picture.
    if (own == SystemClipboardCell::kOwnWritePending) return std::nullopt;
    // Before any write of its own the program has no count to compare, so whatever the clipboard
    // holds counts as foreign.
    if (own != SystemClipboardCell::kNoOwnWrite && own == platform::clipboard_change_count()) return std::nullopt;
    // No owner, the program's own, or no "image/png" offered: silent.
    const std::optional<std::vector<uint8_t>> png = platform::read_clipboard_png();
    if (!png) return std::nullopt;
    Result<ClipboardPicture> pic = clipboard_picture_from_png(*png);
    // The mark is not moved for a picture that failed to decode, so the next paste tries it again.
    if (!pic) {
        append_run_log_line("clipboard: picture not read (" + pic.error().user_message() + ")");
        return std::nullopt;
    }
    append_run_log_line("clipboard: a " + size_text(pic->width, pic->height) + " picture from another program");
    return std::move(*pic);
}

}  // namespace

std::optional<ClipboardPicture> read_clipboard_for_paste(ClipboardState& clipboard) {
    std::optional<ClipboardPicture> pic = outside_picture(clipboard);
    if (!pic) return std::nullopt;
    opaque_when_alpha_unset(*pic);
    // What was read is now held: the next paste of the same content reads nothing.
    if (clipboard.simulated) clipboard.own_sequence = clipboard.sequence;
    else clipboard.system->own_change.store(platform::clipboard_change_count());
    return pic;
}

void take_outside_picture_for_paste(ClipboardState& clipboard) {
    const std::optional<ClipboardPicture> pic = read_clipboard_for_paste(clipboard);
    // Fewer bytes than the stated size needs are refused before the tiles are built. The product
    // is taken in size_t because 40000 x 4 x 40000 is 6,400,000,000, beyond 32 bits.
    if (!pic || pic->rgba.size() < size_t(pic->width) * 4 * size_t(pic->height)) return;
    TileMap tiles = tiles_from_rgba8(pic->width, pic->height, pic->rgba);
    // The rectangle below comes from the picture's width and height, so dropping tiles does not
    // shrink the pasted area.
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
        // Done with no image too: an outside picture not yet taken then counts as held.
        clipboard.own_sequence = clipboard.sequence;
        return;
    }
    SystemClipboardCell& cell = *clipboard.system;
    // fetch_add returns the old value, so the first write is number 1. Counting before the test
    // for an image makes an older write still encoding give way even when there is nothing to
    // publish.
    const uint64_t write = cell.newest_write.fetch_add(1) + 1;
    if (!image) {
        cell.own_change.store(platform::clipboard_change_count());
        return;
    }
    // Encoding a large picture takes a while: the frame goes on while it is written.
    cell.own_change.store(SystemClipboardCell::kOwnWritePending);
    // The pending mark has to be stored before this start: stored later, it could overwrite the
    // count of a thread already finished, and Paste would go on seeing a pending write. The thread
    // owns the image and a share of the cell, so it does not need `clipboard`.
    process_ending_threads().start([image = std::move(*image), cell = clipboard.system, write]() mutable {
        write_clipboard_image_thread(std::move(image), std::move(cell), write);
    });
}

void write_clipboard_image_thread(ClipboardImage image, std::shared_ptr<SystemClipboardCell> cell, uint64_t write) {
    platform::set_current_thread_name("orvane-clip-out");
    auto newest = [&] { return cell->newest_write.load() == write; };
    Result<std::vector<uint8_t>> png = clipboard_image_png(image);
    std::optional<uint64_t> change;
    // Checked again where the clipboard is taken, so an older picture never lands last.
    if (png && newest()) change = platform::offer_clipboard_png(std::move(*png), newest);
    if (!newest()) return;  // a newer copy is the one to tell about
    if (change)
        append_run_log_line("clipboard: a " + size_text(uint32_t(image.rect.width), uint32_t(image.rect.height)) +
                                      " picture for other programs");
    else
        append_run_log_line("clipboard: picture not written (" +
                                      (png ? std::string("the clipboard could not be taken") : png.error().user_message()) +
                                      ")");
    cell->own_change.store(change ? *change : platform::clipboard_change_count());
}

Result<std::vector<uint8_t>> clipboard_image_png(const ClipboardImage& image) {
    const Rect& r = image.rect;
    // Moves the rectangle's corner to the origin, where the dense read begins: for a corner at
    // (30, -20) the tiles shift by (-30, 20).
    Result<DenseBuffer> dense = read_tiles_dense(image.tiles.shifted(-r.x, -r.y), r.width, r.height);
    if (!dense) return dense.error();
    std::vector<uint8_t> bytes(dense->pixels.size() * 4);
    for (size_t i = 0; i < dense->pixels.size(); ++i) {
        const Rgba& p = dense->pixels[i];
        // × 255 + 0.5, truncated: 0.5 gives 128.
        bytes[i * 4 + 0] = preview_byte(p.r);
        bytes[i * 4 + 1] = preview_byte(p.g);
        bytes[i * 4 + 2] = preview_byte(p.b);
        bytes[i * 4 + 3] = preview_byte(p.a);
    }
    PngEncodeInput in;
    in.width = uint32_t(r.width);
    in.height = uint32_t(r.height);
    in.channels = 4;
    in.samples8 = bytes;
    return encode_png(in);
}

Result<ClipboardPicture> clipboard_picture_from_png(std::span<const uint8_t> png) {
    Result<DecodedImage> decoded = decode_png(png);
    if (!decoded) return decoded.error();
    ThumbnailImage rgba = decoded_image_to_rgba8(*decoded);
    return ClipboardPicture{rgba.width, rgba.height, std::move(rgba.rgba)};
}

}  // namespace orvane
