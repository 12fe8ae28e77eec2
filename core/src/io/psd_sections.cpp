/*
 * Splits a Photoshop file into groups, layers and their channel data in one forward pass, and
 * decodes pixels only when asked. parse keeps the header values, the colour conversion and the
 * position of the merged image; layer_rgba and composite_rgba use them to unpack planes, convert
 * them to tiles and copy those onto an RGBA canvas. The layer list and the source list are filled
 * in step, so one index serves both. The object holds a span of the file's bytes, which must stay
 * alive while the merged image may still be read.
 */
#include "io/psd_sections.h"

#include <algorithm>
#include <cstdlib>

#include "base/memory_limits.h"
#include "io/psd/packbits.h"
#include "io/psd/psd_channels.h"
#include "io/psd/psd_cursor.h"
#include "io/psd/psd_header.h"
#include "io/psd/psd_keys.h"

namespace orvane {
namespace {

using Kind = PsdConversion::Kind;

PsdConversion plain_conversion(uint16_t mode, std::span<const uint8_t> mode_data) {
    PsdConversion c;
    switch (mode) {
    case 2:
        // A palette is 256 entries of three bytes, 768 in all; with a shorter one the indices are
        // shown as grey values.
        if (mode_data.size() >= 768) {
            c.kind = Kind::Indexed;
            c.table.assign(mode_data.begin(), mode_data.end());
        } else {
            c.kind = Kind::Grey;
        }
        break;
    case 3: c.kind = Kind::Rgb; break;
    case 4: c.kind = Kind::Cmyk; break;
    case 9: c.kind = Kind::Lab; break;
    default: c.kind = Kind::Grey; break;  // Bitmap, Grayscale, Duotone, Multichannel
    }
    return c;
}

// The canvas and its tiles (four floats a pixel) must both fit.
uint64_t canvas_need(uint64_t width, uint64_t height) { return width * height * 4 * 5; }

// Each pixel counts 4 bytes of canvas and 16 of tiles, so 1000 × 1000 pixels need 20,000,000
// bytes. Half the usable memory is the limit.
bool canvas_fits(uint64_t width, uint64_t height) { return canvas_need(width, height) <= usable_memory_bytes() / 2; }

// The tiles' pixels as 8-bit RGBA over the canvas.
std::vector<uint8_t> tiles_to_canvas(const TileMap& tiles, uint32_t width, uint32_t height) {
    // Starts as transparent black, which is what remains wherever no tile lies.
    std::vector<uint8_t> out(size_t(width) * height * 4, 0);
    for (const auto& [coord, tile] : tiles.tiles()) {
        for (int32_t ty = 0; ty < kTileSize; ++ty) {
            // Tile coordinates may be negative or lie past the canvas, since a layer can hang over
            // its edge; such pixels are skipped.
            const int64_t y = int64_t(coord.ty) * kTileSize + ty;
            if (y < 0 || y >= height) continue;
            for (int32_t tx = 0; tx < kTileSize; ++tx) {
                const int64_t x = int64_t(coord.tx) * kTileSize + tx;
                if (x < 0 || x >= width) continue;
                const float* p = tile->floats() + (size_t(ty) * kTileSize + size_t(tx)) * 4;
                uint8_t* d = out.data() + (size_t(y) * width + size_t(x)) * 4;
                // Adding 0.5 rounds to the nearest: 0.5 gives 128.
                for (int c = 0; c < 4; ++c) d[c] = uint8_t(std::clamp(p[c], 0.f, 1.f) * 255.f + 0.5f);
            }
        }
    }
    return out;
}

}  // namespace

Result<PsdSections> PsdSections::parse(std::span<const uint8_t> bytes) {
    PsdSections s;
    s.bytes_ = bytes;
    PsdCursor cur(bytes);
    Result<PsdHeader> header = read_psd_header(cur);
    if (!header) return std::move(header).error();
    s.psb_ = header->psb;
    s.channel_count_ = header->channels;
    s.height_ = header->height;
    s.width_ = header->width;
    s.depth_ = header->depth;
    const uint16_t mode = header->mode;
    if (mode > 9 || mode == 5 || mode == 6) return psd_error("only RGB, grey, CMYK, Lab, Indexed and Bitmap documents are supported");
    // Every layer and the composite come as whole canvases.
    if (!canvas_fits(s.width_, s.height_))
        return psd_error(document_memory_refusal(canvas_need(s.width_, s.height_), usable_memory_bytes() / 2));
    const std::span<const uint8_t> mode_data = cur.read_bytes(cur.read_u32());
    // The image resources are read only to move past them.
    cur.read_bytes(cur.read_u32());
    const uint64_t section_length = cur.read_length(s.psb_);
    // Up to this point a file cut short fails the whole parse. Damage found later only costs
    // layers, and the merged image can still be asked for.
    ORVANE_TRY(cur.status());
    s.conversion_ = plain_conversion(mode, mode_data);
    // The position is taken right after the length field, so the merged image is found by the
    // stated length and not by how far the records could be read.
    s.merged_at_ = cur.position() + section_length;

    // Records, bottom first; a damaged one ends the list.
    std::vector<PsdLayerRecord> records;
    // A section too short to hold a length field counts as having no layers.
    const uint64_t info_length = section_length >= 4 ? cur.read_length(s.psb_) : 0;
    if (cur.ok() && info_length >= 2) {
        // The count may be stored negative; only its size matters here. Widening before std::abs
        // lets -32768 become 32768.
        const uint32_t count = uint32_t(std::abs(int32_t(cur.read_i16())));
        for (uint32_t i = 0; i < count && cur.ok(); ++i) {
            PsdLayerRecord r = read_psd_layer_info(cur, s.psb_);
            if (cur.ok()) records.push_back(std::move(r));
        }
    }
    // Channel data follows the records; after a damaged record it cannot be found, and a
    // channel cut off leaves its layer and the rest empty.
    const bool channels_found = cur.ok();
    // One entry per record, in file order, and kept even when unreadable, so damaged layers still
    // appear in the list without pixels.
    std::vector<Source> sources(records.size());
    for (size_t i = 0; i < records.size(); ++i) {
        sources[i].rect = records[i].rect;
        sources[i].readable = channels_found;
        if (!channels_found) continue;
        for (const PsdChannelInfo& ch : records[i].channels) {
            // Channel data has no index and lies in record order, so every channel must be read
            // past, even one that is not kept.
            const std::span<const uint8_t> data = cur.read_bytes(ch.length);
            if (!cur.ok()) {
                sources[i].readable = false;
                break;
            }
            // Keeps transparency (-1) and the colour planes 0 to 3; mask channels have lower ids
            // and are dropped.
            if (ch.id >= -1 && ch.id <= 3) sources[i].channels.emplace_back(ch.id, data);
        }
    }

    // Topmost first, groups opened by their folder record and closed by their divider.
    std::vector<uint32_t> open;
    // Going backwards turns the records divider, A, folder into: open group 1, put A in it, close
    // it. The test k-- > 0 ends the unsigned count without wrapping.
    for (size_t k = records.size(); k-- > 0;) {
        const PsdLayerRecord& r = records[k];
        const bool section = r.section_key != PsdSectionKey::None;
        // A group's blend mode comes from its section block when that holds a key, otherwise from
        // the record itself.
        const std::span<const uint8_t, 4> key =
            r.section_key == PsdSectionKey::WithKey ? std::span<const uint8_t, 4>(r.section_blend_key)
                                                    : std::span<const uint8_t, 4>(r.blend_key);
        const BlendMode mode_of = psd_blend_mode_from_key(key).value_or(BlendMode::Normal);
        if (section && (r.section_type == 1 || r.section_type == 2)) {
            PsdSectionGroup g;
            // Ids start at 1, so the group with id n is groups_[n - 1].
            g.id = uint32_t(s.groups_.size()) + 1;
            g.name = r.name;
            if (!open.empty()) g.parent = open.back();
            g.hidden = r.hidden;
            g.opacity = r.opacity;
            g.blend_mode = mode_of;
            // The index the next layer will get; for a group without layers it is that of whatever
            // layer follows.
            g.first_layer = s.layers_.size();
            s.groups_.push_back(g);
            open.push_back(g.id);
            continue;
        }
        if (section && r.section_type == 3) {
            // A divider with no open group is ignored.
            if (!open.empty()) open.pop_back();
            continue;
        }
        PsdSectionLayer l;
        l.name = r.name;
        l.hidden = r.hidden;
        l.clipped = r.clipping != 0;
        l.blend_mode = psd_blend_mode_from_key(r.blend_key).value_or(BlendMode::Normal);
        l.opacity = r.opacity;
        if (!open.empty()) l.group = open.back();
        s.layers_.push_back(l);
        // Pushed together with the layer above, which turns file order into the topmost-first
        // order of layers_. The sources of folder and divider records are left behind.
        s.sources_.push_back(std::move(sources[k]));
    }
    return s;
}

// No value means the pixels cannot be read; a layer with an empty rectangle gives a fully
// transparent canvas instead.
std::optional<std::vector<uint8_t>> PsdSections::layer_rgba(size_t index) const {
    if (index >= sources_.size() || !sources_[index].readable || !canvas_fits(width_, height_)) return std::nullopt;
    const Source& src = sources_[index];
    // The layer's planes and tiles beside the canvas: a layer claiming more is left out.
    const uint64_t plane_memory =
        psd_plane_memory(uint32_t(src.rect.width), uint32_t(src.rect.height), depth_) * src.channels.size();
    const uint64_t canvas = uint64_t(width_) * height_ * 4;
    if (plane_memory + psd_tile_memory(src.rect) + canvas > usable_memory_bytes() / 2) return std::nullopt;
    // A channel claiming more than its bytes can hold, or pixels without any channel
    // (missing ones read as opaque), mark a damaged record: no pixels.
    const uint64_t plane_bytes = psd_row_bytes(uint64_t(src.rect.width), depth_) * uint64_t(src.rect.height);
    // This test and the next come before any plane is decoded, so a record claiming too much is
    // turned down before memory is spent on it.
    if (!src.rect.empty() && src.channels.empty()) return std::nullopt;
    for (const auto& channel : src.channels)
        if (!src.rect.empty() && plane_bytes > psd_channel_capacity(channel.second)) return std::nullopt;
    PsdPlanes planes;
    for (const auto& [id, data] : src.channels) {
        Result<std::vector<uint8_t>> plane =
            read_psd_channel_data(data, uint32_t(src.rect.width), uint32_t(src.rect.height), depth_, psb_);
        if (!plane) continue;  // a damaged channel stays empty
        // Samples are brought to 8 bits first, so the conversion to tiles handles a single depth.
        planes.emplace_back(id, psd_samples_to_8bit(std::move(plane).value(), uint32_t(src.rect.width), depth_));
    }
    const TileMap tiles = psd_channels_to_tiles(src.rect, planes, {}, conversion_);
    return tiles_to_canvas(tiles, width_, height_);
}

// Returns an empty vector when the merged image cannot be read.
std::vector<uint8_t> PsdSections::composite_rgba() const {
    if (!canvas_fits(width_, height_)) return {};
    PsdCursor cur(bytes_);
    cur.set_position(merged_at_);
    const uint16_t code = cur.read_u16();
    if (!cur.ok()) return {};
    // The number of planes the colour conversion needs, which can differ from the number of
    // channels in the file.
    const uint32_t n = psd_conversion_channels(conversion_);
    const uint64_t row_bytes = psd_row_bytes(width_, depth_);
    const uint64_t plane_size = row_bytes * height_;
    PsdPlanes planes;
    if (code == 2 || code == 3) {
        // One stream, from the compression code on, holds every plane; each is cut from it.
        Result<std::vector<uint8_t>> all =
            read_psd_channel_data(bytes_.subspan(size_t(merged_at_)), width_, height_ * n, depth_, psb_);
        if (!all) return {};
        for (uint32_t c = 0; c < n; ++c) {
            // The planes were decoded as one image n times as tall, so plane c starts at c *
            // plane_size.
            std::vector<uint8_t> plane(all->begin() + c * plane_size, all->begin() + (c + 1) * plane_size);
            planes.emplace_back(int16_t(c), psd_samples_to_8bit(std::move(plane), width_, depth_));
        }
    } else if (code == 0 || code == 1) {
        std::vector<uint64_t> counts;
        if (code == 1) {
            // The table lists the rows of all the file's channels, not just the ones used: with 4
            // channels of 100 rows and n = 3 it has 400 counts, and the first 300 are looked up.
            // Reading fewer would leave the cursor short of the pixel data. Taking the larger of
            // the two numbers keeps each lookup below inside the table.
            const uint64_t rows = uint64_t(std::max<uint32_t>(channel_count_, n)) * height_;
            // Checked before the table is allocated; a count takes 4 bytes in a PSB and 2 in a
            // PSD.
            if (rows * (psb_ ? 4 : 2) > cur.remaining()) return {};
            counts.resize(size_t(rows));
            uint64_t runs = 0;
            for (uint64_t i = 0; i < rows; ++i) {
                counts[size_t(i)] = psb_ ? cur.read_u32() : cur.read_u16();
                runs += counts[size_t(i)];
            }
            if (!cur.ok()) return {};
            // PackBits gives at most 128 bytes for every 2 it reads.
            if (plane_size * n > std::min(runs, cur.remaining()) * 64 + kPsdShortChannelAllowance) return {};
        } else if (plane_size * n > cur.remaining() + kPsdShortChannelAllowance) {
            // Raw planes need their full size in the file, apart from the small shortfall allowed.
            return {};
        }
        for (uint32_t c = 0; c < n; ++c) {
            // Filled with zeros, so rows missing at the end of a short file read as 0.
            std::vector<uint8_t> plane(size_t(plane_size), 0);
            for (uint32_t r = 0; r < height_ && cur.ok(); ++r) {
                const uint64_t len = code == 1 ? counts[size_t(uint64_t(c) * height_ + r)] : row_bytes;
                // Cuts the last row to the bytes that are left, so a short file gives a partial
                // row and not a failed read.
                const uint64_t take = std::min(len, cur.remaining());
                const std::span<const uint8_t> row = cur.read_bytes(take);
                if (code == 1) {
                    if (!unpack_bits_sampled(row, 1, size_t(row_bytes), plane.data() + uint64_t(r) * row_bytes)) break;
                } else {
                    std::copy(row.begin(), row.end(), plane.begin() + ptrdiff_t(uint64_t(r) * row_bytes));
                }
            }
            planes.emplace_back(int16_t(c), psd_samples_to_8bit(std::move(plane), width_, depth_));
        }
    } else {
        return {};
    }
    // The merged image is handled like a layer that covers the canvas exactly.
    const TileMap tiles = psd_channels_to_tiles(Rect{0, 0, int32_t(width_), int32_t(height_)}, planes, {}, conversion_);
    return tiles_to_canvas(tiles, width_, height_);
}

}  // namespace orvane
