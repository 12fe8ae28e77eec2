#pragma once
// ZIP archives (the PKWARE format) as the document package uses them: members written
// whole, Stored or Deflate-compressed, with a fixed DOS time of 1980-01-01 00:00:00 and
// no permissions, encryption or alignment; ZIP64 records only where the classic fields
// cannot hold a count, size or offset. The reader takes the central directory of any
// archive (ZIP64 included), checks it against the local headers, finds members by exact
// name and reads them whole, checking sizes against the archive before allocating and
// the CRC after reading.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/result.h"

namespace orvane {

enum class ZipMethod : uint16_t { Stored = 0, Deflate = 8 };

// The CRC-32 a member's header records for these bytes.
uint32_t zip_crc32(std::span<const uint8_t> data);

// Where a written archive goes, in order.
class ZipSink {
public:
    virtual ~ZipSink() = default;
    virtual Status write(std::span<const uint8_t> bytes) = 0;
    // The pieces in order (a member's header and data); a file sink hands them to the
    // system in one write.
    virtual Status write_pieces(std::span<const std::span<const uint8_t>> pieces);
};

// Appends to a byte buffer.
class ZipMemorySink final : public ZipSink {
public:
    explicit ZipMemorySink(std::vector<uint8_t>& out) : out_(out) {}
    Status write(std::span<const uint8_t> bytes) override;

private:
    std::vector<uint8_t>& out_;
};

struct ZipWriterOptions {
    // Writes ZIP64 records for every member and the end of the archive even when the
    // classic fields would do (lets tests check the ZIP64 form on small archives).
    bool force_zip64 = false;
};

class ZipWriter {
public:
    explicit ZipWriter(ZipSink& sink, ZipWriterOptions options = {}) : sink_(sink), options_(options) {}

    // One whole member. Deflate uses `level` (0 … 9). Errors: the sink's, or the archive
    // error when the name is empty, too long or already used, or the archive is finished.
    Status add_member(std::string_view name, std::span<const uint8_t> data, ZipMethod method, int level = 6);
    // A Stored member whose CRC-32 the caller computed (with zip_crc32, on the pool while
    // earlier members are written); the same bytes as add_member(name, data, Stored).
    Status add_stored_member(std::string_view name, std::span<const uint8_t> data, uint32_t crc);
    // Writes the central directory and the end records; nothing can be added afterwards.
    Status finish();

    size_t member_count() const { return entries_.size(); }

private:
    struct Entry {
        std::string name;
        ZipMethod method;
        uint32_t crc;
        uint64_t compressed;
        uint64_t uncompressed;
        uint64_t offset;
    };
    Status emit(std::span<const uint8_t> bytes);
    Status emit_pieces(std::span<const std::span<const uint8_t>> pieces);
    Status check_new_member(std::string_view name) const;
    Status add_packed_member(std::string_view name, ZipMethod method, std::span<const uint8_t> stored,
                             uint64_t uncompressed, uint32_t crc);

    ZipSink& sink_;
    ZipWriterOptions options_;
    std::vector<Entry> entries_;
    std::unordered_map<std::string, size_t> names_;
    uint64_t position_ = 0;
    bool finished_ = false;
};

// Random access to the bytes of an archive.
class ZipSource {
public:
    virtual ~ZipSource() = default;
    virtual uint64_t size() const = 0;
    // Exactly out.size() bytes from `offset`; the I/O error when they cannot be read.
    virtual Status read_at(uint64_t offset, std::span<uint8_t> out) const = 0;
};

// An archive held in memory; the bytes must outlive the source.
class ZipMemorySource final : public ZipSource {
public:
    explicit ZipMemorySource(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    uint64_t size() const override { return bytes_.size(); }
    Status read_at(uint64_t offset, std::span<uint8_t> out) const override;

private:
    std::span<const uint8_t> bytes_;
};

// An archive file, read with positioned reads (the file stays open while the source lives).
class ZipFileSource final : public ZipSource {
public:
    static Result<std::unique_ptr<ZipFileSource>> open(const std::filesystem::path& path);
    ~ZipFileSource() override;
    ZipFileSource(const ZipFileSource&) = delete;
    ZipFileSource& operator=(const ZipFileSource&) = delete;
    uint64_t size() const override { return size_; }
    Status read_at(uint64_t offset, std::span<uint8_t> out) const override;

private:
    ZipFileSource(int fd, uint64_t size) : fd_(fd), size_(size) {}
    int fd_;
    uint64_t size_;
};

struct ZipMember {
    std::string name;
    uint16_t flags = 0;
    uint16_t method = 0;
    uint32_t crc = 0;
    uint64_t compressed = 0;
    uint64_t uncompressed = 0;
    uint64_t local_offset = 0;
    uint64_t data_offset = 0;  // where its data starts, after the local header
};

class ZipReader {
public:
    // Reads the central directory and every member's local header (archive error when
    // the directory is missing or damaged, when a name differs from its local header,
    // when a member lies outside the archive or two members share bytes; I/O error when
    // the source fails).
    static Result<ZipReader> open(std::shared_ptr<const ZipSource> source);

    // The member of this exact name (the first one when a name repeats), or null.
    const ZipMember* find(std::string_view name) const;
    const std::vector<ZipMember>& members() const { return members_; }

    // The member's bytes, inflated when compressed. A declared size above `max_size` is
    // refused with the invalid-format error before anything is allocated; damaged data,
    // an unknown method, encryption or a CRC mismatch give the archive error.
    Result<std::vector<uint8_t>> read(const ZipMember& member, uint64_t max_size) const;
    // The same into the front of `room` (room.size() is the largest size allowed), with
    // the same checks and errors; the number of bytes it holds.
    Result<size_t> read_into(const ZipMember& member, std::span<uint8_t> room) const;

private:
    explicit ZipReader(std::shared_ptr<const ZipSource> source) : source_(std::move(source)) {}
    // What read() checks before allocating, and its reading and CRC check once `out`
    // (exactly the member's size) is there.
    Status check_member(const ZipMember& member, uint64_t max_size) const;
    Status read_checked(const ZipMember& member, std::span<uint8_t> out) const;
    std::shared_ptr<const ZipSource> source_;
    std::vector<ZipMember> members_;
    std::unordered_map<std::string, size_t> index_;
};

}  // namespace orvane
