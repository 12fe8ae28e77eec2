/*
 * Rebuilds an EXIF block from the filtered entries of a source block plus fresh ones, laid out as
 * an 8-byte header, IFD0, Exif and then GPS. IFD0 is written before the directories it points to,
 * so its pointer entries start as 0 and are patched when each target's position is known.
 * write_ifd supports this by returning where each value field lies. The offsets it stores count
 * from the start of the output buffer, which must therefore begin with the TIFF header.
 */
#include "io/exif/exif_writer.h"

#include <algorithm>
#include <string>

#include "base/byte_writer.h"

namespace orvane {

Result<std::vector<size_t>> write_ifd(std::vector<uint8_t>& out, ByteOrder order,
                                      std::span<const IfdEntry> entries) {
    const uint64_t start = out.size();
    const uint64_t n = entries.size();
    if (n > 0xFFFF)
        return CoreError::format("an EXIF directory holds at most 65535 entries, not " + std::to_string(n));
    // The value area follows the 2-byte count, 12 bytes per entry and the 4-byte next-IFD offset:
    // 3 entries at position 8 put it at 8 + 2 + 36 + 4 = 50.
    const uint64_t area_start = start + 2 + 12 * n + 4;
    // The sum includes the padding byte of odd lengths, so a 5-byte value counts as 6. Both limits
    // are tested before the first write, which is what leaves the output untouched on an error.
    uint64_t area_len = 0;
    for (const IfdEntry& e : entries)
        if (e.value.size() > 4) area_len += e.value.size() + (e.value.size() & 1);
    if (area_start + area_len > 0xFFFFFFFFu)
        return CoreError::format("an EXIF directory of " + std::to_string(area_start + area_len) +
                                 " bytes does not fit 32-bit offsets");

    std::vector<uint8_t> area;
    area.reserve(size_t(area_len));
    std::vector<size_t> value_fields;
    value_fields.reserve(size_t(n));
    out.reserve(size_t(area_start + area_len));
    ByteWriter w(out);
    ByteWriter values(area);
    w.put_u16(uint16_t(n), order);
    for (const IfdEntry& e : entries) {
        w.put_u16(e.tag, order);
        w.put_u16(e.type, order);
        w.put_u32(e.count, order);
        value_fields.push_back(w.position());
        if (e.value.size() > 4) {
            // The offset is taken before the value is appended, so it names the value's first
            // byte.
            w.put_u32(uint32_t(area_start + area.size()), order);
            values.put_bytes(e.value);
            values.pad_to(2);
        } else {
            // Short values sit at the front of the field in either byte order, with zeros behind
            // them.
            w.put_bytes(e.value);
            w.put_zeros(4 - e.value.size());
        }
    }
    w.put_u32(0, order);
    w.put_bytes(area);
    return value_fields;
}

namespace {

// IFD0 tags that describe how the source pixels were stored, or that are rebuilt.
bool dropped_from_ifd0(uint16_t tag) {
    // The orientation and pointer tags must be listed because the rebuild adds its own. A
    // surviving old pointer would sort ahead of the new one and be patched in its place.
    return (tag >= 254 && tag <= 259) || tag == 262 || tag == 273 || tag == 274 || (tag >= 277 && tag <= 284) ||
           tag == 296 || (tag >= 320 && tag <= 325) || tag == 338 || tag == 513 || tag == 514 ||
           (tag >= 529 && tag <= 532) || tag == 700 || tag == 33723 || tag == kExifIfdPointerTag ||
           tag == 34675 || tag == kGpsIfdPointerTag;
}

constexpr uint16_t kMakerNoteTag = 37500;
constexpr uint16_t kColorSpaceTag = 40961;
constexpr uint16_t kPixelXDimensionTag = 40962;
constexpr uint16_t kPixelYDimensionTag = 40963;
constexpr uint16_t kInteropPointerTag = 40965;
constexpr uint16_t kOrientationTag = 274;
constexpr uint16_t kTypeShort = 3;
constexpr uint16_t kTypeLong = 4;

// The value is encoded in the block's byte order here, since write_ifd copies value bytes as they
// are.
IfdEntry short_entry(uint16_t tag, uint16_t v, ByteOrder order) {
    IfdEntry e{tag, kTypeShort, 1, {}};
    ByteWriter(e.value).put_u16(v, order);
    return e;
}

IfdEntry long_entry(uint16_t tag, uint32_t v, ByteOrder order) {
    IfdEntry e{tag, kTypeLong, 1, {}};
    ByteWriter(e.value).put_u32(v, order);
    return e;
}

// Stable, so entries with the same tag keep their source order.
void sort_by_tag(std::vector<IfdEntry>& entries) {
    std::stable_sort(entries.begin(), entries.end(),
                     [](const IfdEntry& a, const IfdEntry& b) { return a.tag < b.tag; });
}

// Gives entries.size() when the tag is absent. The result is used as an index without a test, so
// the tag must have been added beforehand.
size_t index_of_tag(const std::vector<IfdEntry>& entries, uint16_t tag) {
    return size_t(std::find_if(entries.begin(), entries.end(), [&](const IfdEntry& e) { return e.tag == tag; }) -
                  entries.begin());
}

CoreError too_large(size_t bytes) {
    return CoreError::format("the rebuilt EXIF block of " + std::to_string(bytes) + " bytes exceeds " +
                             std::to_string(kMaxExifBlockBytes) + " bytes");
}

}  // namespace

Result<std::vector<uint8_t>> rewrite_exif_for_export_checked(std::span<const uint8_t> block, uint32_t width,
                                                             uint32_t height, bool srgb) {
    auto read = read_exif_directories(block);
    ORVANE_TRY(read);
    ExifDirectories& dirs = read.value();
    const ByteOrder order = dirs.order;
    // An empty GPS directory counts as absent, and no pointer to it is written.
    const bool keep_gps = dirs.gps.has_value() && !dirs.gps->empty();

    std::vector<IfdEntry> ifd0;
    for (IfdEntry& e : dirs.ifd0)
        if (!dropped_from_ifd0(e.tag)) ifd0.push_back(std::move(e));
    ifd0.push_back(short_entry(kOrientationTag, 1, order));
    // The placeholder has to be present before IFD0 is written, because the number of entries
    // fixes the layout. The Exif pointer is unconditional, as that directory gets at least the
    // three entries added below.
    ifd0.push_back(long_entry(kExifIfdPointerTag, 0, order));
    if (keep_gps) ifd0.push_back(long_entry(kGpsIfdPointerTag, 0, order));
    // Sorting comes before writing, so that an index into this list also fits the value positions
    // write_ifd returns.
    sort_by_tag(ifd0);

    std::vector<IfdEntry> exif;
    // Values are carried over byte for byte, so a kept interoperability pointer would still hold
    // an offset into the source block.
    for (IfdEntry& e : dirs.exif)
        if (e.tag != kMakerNoteTag && e.tag != kColorSpaceTag && e.tag != kPixelXDimensionTag &&
            e.tag != kPixelYDimensionTag && e.tag != kInteropPointerTag)
            exif.push_back(std::move(e));
    exif.push_back(short_entry(kColorSpaceTag, srgb ? 1 : 65535, order));
    exif.push_back(long_entry(kPixelXDimensionTag, width, order));
    exif.push_back(long_entry(kPixelYDimensionTag, height, order));
    sort_by_tag(exif);

    std::vector<uint8_t> out;
    if (order == ByteOrder::Little)
        out = {0x49, 0x49, 0x2A, 0x00, 0x08, 0x00, 0x00, 0x00};
    else
        out = {0x4D, 0x4D, 0x00, 0x2A, 0x00, 0x00, 0x00, 0x08};

    ByteWriter w(out);
    auto ifd0_fields = write_ifd(out, order, ifd0);
    ORVANE_TRY(ifd0_fields);
    if (out.size() > kMaxExifBlockBytes) return too_large(out.size());
    // The current size is where the next directory will start, so the patch must come before the
    // write that appends it.
    w.patch_u32((*ifd0_fields)[index_of_tag(ifd0, kExifIfdPointerTag)], uint32_t(out.size()), order);
    ORVANE_TRY(write_ifd(out, order, exif));
    if (keep_gps) {
        if (out.size() > kMaxExifBlockBytes) return too_large(out.size());
        w.patch_u32((*ifd0_fields)[index_of_tag(ifd0, kGpsIfdPointerTag)], uint32_t(out.size()), order);
        sort_by_tag(*dirs.gps);
        ORVANE_TRY(write_ifd(out, order, *dirs.gps));
    }
    // Covers whichever directory was written last; the earlier tests stop before more is appended
    // to a block already over the limit.
    if (out.size() > kMaxExifBlockBytes) return too_large(out.size());
    return out;
}

std::optional<std::vector<uint8_t>> rewrite_exif_for_export(std::span<const uint8_t> block, uint32_t width,
                                                            uint32_t height, bool srgb) {
    auto r = rewrite_exif_for_export_checked(block, width, height, srgb);
    if (!r.ok()) return std::nullopt;
    return std::move(r).value();
}

}  // namespace orvane
