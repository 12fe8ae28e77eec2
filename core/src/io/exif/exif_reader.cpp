/*
 * Turns a TIFF block into lists of entries that own copies of their value bytes. The byte order
 * and the IFD0 offset come from the 8-byte header; the Exif and GPS directories are then found
 * through pointer entries in IFD0. An error in IFD0 goes to the caller, while one in a linked
 * directory leaves just that directory empty or absent. Positions are computed in 64 bits and
 * compared with the block length before bytes are read.
 */
#include "io/exif/exif_reader.h"

#include <string>

#include "base/byte_reader.h"

namespace orvane {

uint32_t tiff_type_size(uint16_t type) {
    static constexpr uint32_t kSizes[13] = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8};
    return type < 13 ? kSizes[type] : 0;
}

Result<std::vector<IfdEntry>> read_ifd_checked(std::span<const uint8_t> block, ByteOrder order,
                                               uint64_t offset) {
    const uint64_t len = block.size();
    ByteReader in(block);
    // Testing offset > len first keeps the unsigned len - offset from wrapping.
    if (offset > len || len - offset < 2)
        return CoreError::format("EXIF directory at offset " + std::to_string(offset) + " lies outside the " +
                                 std::to_string(len) + "-byte block");
    const uint32_t n = in.u16_at(size_t(offset), order);
    // Every entry needs its tag, type and count (8 bytes); the last one decides.
    if (n > 0 && offset + 2 + 12 * uint64_t(n - 1) + 8 > len)
        return CoreError::format("EXIF directory at offset " + std::to_string(offset) + " declares " +
                                 std::to_string(n) + " entries, more than the block holds");
    std::vector<IfdEntry> entries;
    entries.reserve(n);
    uint64_t copied = 0;
    for (uint32_t i = 0; i < n; ++i) {
        const uint64_t e = offset + 2 + 12 * uint64_t(i);
        IfdEntry entry;
        entry.tag = in.u16_at(size_t(e), order);
        entry.type = in.u16_at(size_t(e + 2), order);
        entry.count = in.u32_at(size_t(e + 4), order);
        const uint64_t type_size = tiff_type_size(entry.type);
        const uint64_t size = uint64_t(entry.count) * type_size;
        // A 32-bit count times at most 8 cannot overflow 64 bits, so the limit sees the true size.
        // A known type with count 0 passes and is kept with an empty value.
        if (type_size == 0 || size > kMaxIfdEntryValueBytes) continue;
        uint64_t data = e + 8;
        // Up to 4 bytes lie in the entry itself at e + 8; from 5 bytes on, that field holds an
        // offset instead. The table check vouches for only 8 bytes of the last entry, so the field
        // needs its own check.
        if (size >= 5) {
            if (e + 12 > len)
                return CoreError::format("EXIF entry " + std::to_string(i) + " at offset " + std::to_string(e) +
                                         " has no room for its value offset");
            data = in.u32_at(size_t(e + 8), order);
        }
        if (data > len || len - data < size) continue;
        // Counted before copying, so the limit holds for memory too: sixteen values of 1048575
        // bytes make 16777200 and pass, a seventeenth fails the directory.
        copied += size;
        if (copied > kMaxIfdValueBytes)
            return CoreError::format("EXIF directory at offset " + std::to_string(offset) + " holds more than " +
                                     std::to_string(kMaxIfdValueBytes) + " bytes of values");
        entry.value.assign(block.begin() + ptrdiff_t(data), block.begin() + ptrdiff_t(data + size));
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::optional<std::vector<IfdEntry>> read_ifd(std::span<const uint8_t> block, ByteOrder order, uint64_t offset) {
    auto r = read_ifd_checked(block, order, offset);
    if (!r.ok()) return std::nullopt;
    return std::move(r).value();
}

namespace {

// The directory that the first entry with `tag` and a 4-byte value points to.
std::optional<std::vector<IfdEntry>> read_linked_ifd(std::span<const uint8_t> block, ByteOrder order,
                                                     const std::vector<IfdEntry>& ifd0, uint16_t tag) {
    for (const IfdEntry& e : ifd0) {
        // The first match decides: if its directory is unreadable, no later duplicate is tried.
        if (e.tag != tag || e.value.size() != 4) continue;
        return read_ifd(block, order, ByteReader(e.value).u32(order));
    }
    return std::nullopt;
}

}  // namespace

Result<ExifDirectories> read_exif_directories(std::span<const uint8_t> block) {
    if (block.size() < 8)
        return CoreError::format("EXIF block of " + std::to_string(block.size()) + " bytes has no TIFF header");
    ExifDirectories dirs;
    dirs.order = exif_byte_order(block);
    auto ifd0 = read_ifd_checked(block, dirs.order, ByteReader(block).u32_at(4, dirs.order));
    ORVANE_TRY(ifd0);
    dirs.ifd0 = std::move(ifd0).value();
    if (auto exif = read_linked_ifd(block, dirs.order, dirs.ifd0, kExifIfdPointerTag)) dirs.exif = std::move(*exif);
    dirs.gps = read_linked_ifd(block, dirs.order, dirs.ifd0, kGpsIfdPointerTag);
    return dirs;
}

}  // namespace orvane
