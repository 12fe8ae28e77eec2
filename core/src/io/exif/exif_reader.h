#pragma once
// Reading the directories (IFDs) of an EXIF block: a bare TIFF structure (byte-order
// mark, 42, offset of IFD0, then IFDs and values), every offset counted from its first byte.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "base/byte_order.h"
#include "base/result.h"

namespace orvane {

// "II" at the start means little-endian; anything else (normally "MM") big-endian.
inline ByteOrder exif_byte_order(std::span<const uint8_t> block) {
    return block.size() >= 2 && block[0] == 'I' && block[1] == 'I' ? ByteOrder::Little : ByteOrder::Big;
}

// One directory entry with its value bytes (count × type size) as they lie in the block,
// in the block's byte order.
struct IfdEntry {
    uint16_t tag = 0;
    uint16_t type = 0;
    uint32_t count = 0;
    std::vector<uint8_t> value;
    friend bool operator==(const IfdEntry&, const IfdEntry&) = default;
};

// Entries whose value is larger than this are skipped.
inline constexpr uint64_t kMaxIfdEntryValueBytes = 0xFFFFF;
// Entries may share value bytes, so the copies of one directory are capped as a whole:
// a directory holding more than this is unreadable.
inline constexpr uint64_t kMaxIfdValueBytes = uint64_t(16) << 20;

// TIFF field type sizes for the types 1 … 12; 0 for an unknown type.
uint32_t tiff_type_size(uint16_t type);

// The entries of the IFD at `offset`, in file order. Entries of unknown type, of a value
// over kMaxIfdEntryValueBytes or whose value lies outside the block are skipped; an entry
// table that runs past the block makes the whole IFD unreadable (CoreError::format). The
// next-IFD link is not followed.
Result<std::vector<IfdEntry>> read_ifd_checked(std::span<const uint8_t> block, ByteOrder order, uint64_t offset);
std::optional<std::vector<IfdEntry>> read_ifd(std::span<const uint8_t> block, ByteOrder order, uint64_t offset);

// IFD0 of a block with the Exif and GPS directories it points to.
struct ExifDirectories {
    ByteOrder order = ByteOrder::Big;
    std::vector<IfdEntry> ifd0;
    std::vector<IfdEntry> exif;  // empty when absent or unreadable
    std::optional<std::vector<IfdEntry>> gps;  // none when absent or unreadable
};

inline constexpr uint16_t kExifIfdPointerTag = 34665;
inline constexpr uint16_t kGpsIfdPointerTag = 34853;

// CoreError::format when the block is shorter than 8 bytes or IFD0 is unreadable.
Result<ExifDirectories> read_exif_directories(std::span<const uint8_t> block);

}  // namespace orvane
