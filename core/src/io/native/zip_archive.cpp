/*
 * Writes and reads ZIP archives, with ZIP64 records where sizes, offsets or counts outgrow the
 * classic fields. ZipWriter sends each member's header and data to a sink as it is added, tracks
 * the offset in position_, and writes the central directory from entries_ in finish(), which must
 * come last. ZipReader::open works backwards: it finds the end record, loads the directory and
 * checks each local header against it, so later reads can rely on the stored data offsets. A read
 * then checks the declared sizes before allocating, unpacks, and compares the CRC.
 */
#include "io/native/zip_archive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <system_error>

#include "base/byte_reader.h"
#include "base/byte_writer.h"
#include "base/file_bytes.h"

namespace orvane {

namespace {

constexpr uint32_t kLocalSig = 0x04034b50;
constexpr uint32_t kCentralSig = 0x02014b50;
constexpr uint32_t kEndSig = 0x06054b50;
constexpr uint32_t kZip64EndSig = 0x06064b50;
constexpr uint32_t kZip64LocatorSig = 0x07064b50;
constexpr uint16_t kZip64ExtraId = 0x0001;
// In a 32-bit size or offset field this value means that the real one is in the ZIP64 extra field.
// A true value of 0xFFFFFFFF therefore needs ZIP64 too, and the tests use >=.
constexpr uint32_t kMax32 = 0xFFFFFFFFu;
constexpr uint16_t kMax16 = 0xFFFFu;
// Day in bits 0 to 4, month from bit 5, years since 1980 from bit 9: 0x0021 is month 1, day 1,
// year 0. With a constant date the output does not depend on the clock.
constexpr uint16_t kDosDate = 0x0021;  // 1980-01-01
constexpr uint16_t kDosTime = 0;       // 00:00:00
// Lengths of the fixed parts only; names, extra fields and comments follow them.
constexpr size_t kLocalHeaderBytes = 30;
constexpr size_t kCentralHeaderBytes = 46;
constexpr size_t kEndBytes = 22;
constexpr size_t kZip64EndBytes = 56;
constexpr size_t kZip64LocatorBytes = 20;
// Deflate cannot expand data by more than about 1032 : 1.
constexpr uint64_t kMaxInflateRatio = 1032;

CoreError archive_error(std::string text) { return CoreError::archive(std::move(text)); }

CoreError io_error(int err) {
    return CoreError::io(std::system_category().message(err) + " (os error " + std::to_string(err) + ")");
}

// Raw Deflate (no zlib header), as ZIP stores it. zlib counts in 32 bits per call, so
// large inputs go through in chunks.
Result<std::vector<uint8_t>> deflate_raw(std::span<const uint8_t> data, int level) {
    z_stream z{};
    // Negative window bits select raw Deflate, here with a 32 KiB window; inflate_raw has to use
    // the same -15.
    if (deflateInit2(&z, std::clamp(level, 0, 9), Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return archive_error("cannot start the Deflate encoder");
    std::vector<uint8_t> out(size_t(deflateBound(&z, uLong(data.size()))) + 64);
    size_t in_done = 0;
    size_t out_done = 0;
    for (;;) {
        const size_t in_chunk = std::min<size_t>(data.size() - in_done, size_t(1) << 30);
        // The first allocation normally suffices; doubling covers the case where it does not.
        if (out_done == out.size()) out.resize(out.size() * 2);
        const size_t room = std::min<size_t>(out.size() - out_done, size_t(1) << 30);
        z.next_in = const_cast<Bytef*>(data.data() + in_done);
        z.avail_in = uInt(in_chunk);
        z.next_out = out.data() + out_done;
        z.avail_out = uInt(room);
        // Z_FINISH goes with the call that holds the last input. If the output fills up first,
        // later passes offer the rest and the condition holds again, as zlib requires once
        // finishing has begun. Empty data finishes on the first call.
        const int rc = deflate(&z, in_done + in_chunk == data.size() ? Z_FINISH : Z_NO_FLUSH);
        in_done += in_chunk - z.avail_in;
        out_done += room - z.avail_out;
        if (rc == Z_STREAM_END) break;
        // Z_BUF_ERROR only means that this call could make no progress with the room it had, so
        // the loop continues with more.
        if (rc != Z_OK && rc != Z_BUF_ERROR) {
            deflateEnd(&z);
            return archive_error("Deflate encoding failed");
        }
    }
    deflateEnd(&z);
    out.resize(out_done);
    return out;
}

// Inflates raw Deflate data that must expand to exactly out.size() bytes.
Status inflate_raw(std::span<const uint8_t> in, std::span<uint8_t> out) {
    z_stream z{};
    if (inflateInit2(&z, -15) != Z_OK) return archive_error("cannot start the Deflate decoder");
    uint8_t spare = 0;  // zlib refuses a null output pointer even for no room
    size_t in_done = 0;
    size_t out_done = 0;
    for (;;) {
        const size_t in_chunk = std::min<size_t>(in.size() - in_done, size_t(1) << 30);
        const size_t out_chunk = std::min<size_t>(out.size() - out_done, size_t(1) << 30);
        z.next_in = const_cast<Bytef*>(in.empty() ? &spare : in.data() + in_done);
        z.avail_in = uInt(in_chunk);
        z.next_out = out.empty() ? &spare : out.data() + out_done;
        z.avail_out = uInt(out_chunk);
        const int rc = inflate(&z, Z_NO_FLUSH);
        const size_t consumed = in_chunk - z.avail_in;
        const size_t produced = out_chunk - z.avail_out;
        in_done += consumed;
        out_done += produced;
        if (rc == Z_STREAM_END) break;
        // A truncated stream ends in calls that neither consume nor produce anything. Without this
        // test the loop would never end on one.
        if ((rc != Z_OK && rc != Z_BUF_ERROR) || (consumed == 0 && produced == 0)) {
            inflateEnd(&z);
            // If the output is already full, the stream wanted to go on past the declared size;
            // otherwise the data is broken or cut off.
            return archive_error(out_done == out.size() ? "compressed data longer than its declared size"
                                                        : "damaged compressed data");
        }
    }
    inflateEnd(&z);
    // The stream ended properly but left part of `out` unwritten.
    if (out_done != out.size()) return archive_error("compressed data shorter than its declared size");
    return {};
}

}  // namespace

// ---- Writing ----

Status ZipMemorySink::write(std::span<const uint8_t> bytes) {
    out_.insert(out_.end(), bytes.begin(), bytes.end());
    return {};
}

// Writes in order and stops at the first failure, by which time earlier pieces have already gone
// out.
Status ZipSink::write_pieces(std::span<const std::span<const uint8_t>> pieces) {
    for (const std::span<const uint8_t>& p : pieces) ORVANE_TRY(write(p));
    return {};
}

Status ZipWriter::emit(std::span<const uint8_t> bytes) {
    ORVANE_TRY(sink_.write(bytes));
    // Advances only after a successful write; member offsets and the directory's own offset are
    // taken from this count.
    position_ += bytes.size();
    return {};
}

Status ZipWriter::emit_pieces(std::span<const std::span<const uint8_t>> pieces) {
    ORVANE_TRY(sink_.write_pieces(pieces));
    for (const std::span<const uint8_t>& p : pieces) position_ += p.size();
    return {};
}

// The name length has a 16-bit field in both headers. Duplicates are refused because readers look
// members up by name.
Status ZipWriter::check_new_member(std::string_view name) const {
    if (finished_) return archive_error("the archive is already finished");
    if (name.empty() || name.size() > kMax16) return archive_error("invalid member name");
    if (names_.count(std::string(name)) != 0) return archive_error("member name already used: " + std::string(name));
    return {};
}

Status ZipWriter::add_member(std::string_view name, std::span<const uint8_t> data, ZipMethod method, int level) {
    if (method != ZipMethod::Deflate) return add_packed_member(name, method, data, data.size(), zip_crc32(data));
    // add_packed_member checks again, but checking here refuses a bad name before the work of
    // compressing.
    ORVANE_TRY(check_new_member(name));
    auto deflated = deflate_raw(data, level);
    if (!deflated.ok()) return std::move(deflated).error();
    // The size and CRC recorded are those of the original data, not of the deflated bytes.
    return add_packed_member(name, method, *deflated, data.size(), zip_crc32(data));
}

// The caller supplies the CRC to spare a second pass over the data. It must be that of `data`,
// since ZipReader compares it on reading.
Status ZipWriter::add_stored_member(std::string_view name, std::span<const uint8_t> data, uint32_t crc) {
    return add_packed_member(name, ZipMethod::Stored, data, data.size(), crc);
}

Status ZipWriter::add_packed_member(std::string_view name, ZipMethod method, std::span<const uint8_t> stored,
                                    uint64_t uncompressed, uint32_t crc) {
    ORVANE_TRY(check_new_member(name));
    // position_ still points at the start of the local header here, which is the offset the
    // directory must record.
    Entry e{std::string(name), method, crc, stored.size(), uncompressed, position_};
    const bool zip64_sizes = options_.force_zip64 || e.compressed >= kMax32 || e.uncompressed >= kMax32;

    std::vector<uint8_t> header;
    ByteWriter h(header);
    h.put_u32_le(kLocalSig);
    // Version needed to extract: 4.5 for ZIP64, 2.0 for Deflate.
    h.put_u16_le(zip64_sizes ? 45 : 20);
    // No flags: sizes and CRC are known before the header is written, so no data descriptor
    // follows the data.
    h.put_u16_le(0);
    h.put_u16_le(uint16_t(method));
    h.put_u16_le(kDosTime);
    h.put_u16_le(kDosDate);
    h.put_u32_le(e.crc);
    h.put_u32_le(zip64_sizes ? kMax32 : uint32_t(e.compressed));
    h.put_u32_le(zip64_sizes ? kMax32 : uint32_t(e.uncompressed));
    h.put_u16_le(uint16_t(name.size()));
    // A 4-byte field header and two 8-byte sizes. The local form carries both sizes even if only
    // one is large, so both 32-bit fields are marked above.
    h.put_u16_le(zip64_sizes ? 20 : 0);
    h.put_text(name);
    if (zip64_sizes) {
        h.put_u16_le(kZip64ExtraId);
        h.put_u16_le(16);
        h.put_u64_le(e.uncompressed);
        h.put_u64_le(e.compressed);
    }
    const std::span<const uint8_t> pieces[2] = {header, stored};
    ORVANE_TRY(emit_pieces(pieces));
    // Recorded only after the write succeeded. The name goes in before the move below empties it.
    names_.emplace(e.name, entries_.size());
    entries_.push_back(std::move(e));
    return {};
}

Status ZipWriter::finish() {
    if (finished_) return archive_error("the archive is already finished");
    // Set before any output, so a finish that fails halfway cannot be run again and no member can
    // follow it.
    finished_ = true;
    const bool force = options_.force_zip64;
    const uint64_t cd_offset = position_;
    for (const Entry& e : entries_) {
        const bool big_u = force || e.uncompressed >= kMax32;
        const bool big_c = force || e.compressed >= kMax32;
        const bool big_o = force || e.offset >= kMax32;
        // Eight bytes for each value that does not fit. If only the offset is too large, extra is
        // 8 and the whole field, with its id and length, is 12.
        const uint16_t extra = uint16_t((big_u + big_c + big_o) * 8);
        const bool zip64 = extra != 0;
        std::vector<uint8_t> header;
        ByteWriter h(header);
        h.put_u32_le(kCentralSig);
        h.put_u16_le(zip64 ? 45 : 20);  // made by: MS-DOS, so no permissions are implied
        h.put_u16_le(zip64 ? 45 : 20);
        h.put_u16_le(0);
        h.put_u16_le(uint16_t(e.method));
        h.put_u16_le(kDosTime);
        h.put_u16_le(kDosDate);
        h.put_u32_le(e.crc);
        h.put_u32_le(big_c ? kMax32 : uint32_t(e.compressed));
        h.put_u32_le(big_u ? kMax32 : uint32_t(e.uncompressed));
        h.put_u16_le(uint16_t(e.name.size()));
        h.put_u16_le(zip64 ? uint16_t(extra + 4) : 0);
        h.put_u16_le(0);  // comment
        h.put_u16_le(0);  // disk
        h.put_u16_le(0);  // internal attributes
        h.put_u32_le(0);  // external attributes
        h.put_u32_le(big_o ? kMax32 : uint32_t(e.offset));
        h.put_text(e.name);
        if (zip64) {
            h.put_u16_le(kZip64ExtraId);
            h.put_u16_le(extra);
            // The order is fixed by the format and absent values leave no gap; apply_zip64_extra
            // takes them in the same order.
            if (big_u) h.put_u64_le(e.uncompressed);
            if (big_c) h.put_u64_le(e.compressed);
            if (big_o) h.put_u64_le(e.offset);
        }
        ORVANE_TRY(emit(header));
    }
    const uint64_t cd_size = position_ - cd_offset;
    const uint64_t count = entries_.size();
    // One value past its limit brings in the ZIP64 end record. 65,535 members already need it, as
    // 0xFFFF is the marker itself.
    const bool zip64_end = force || count >= kMax16 || cd_size >= kMax32 || cd_offset >= kMax32;
    std::vector<uint8_t> tail;
    ByteWriter end(tail);
    if (zip64_end) {
        const uint64_t record_offset = position_;
        end.put_u32_le(kZip64EndSig);
        // The record's size field leaves out the signature and itself, 12 bytes, so it reads 44.
        end.put_u64_le(kZip64EndBytes - 12);
        end.put_u16_le(45);
        end.put_u16_le(45);
        end.put_u32_le(0);
        end.put_u32_le(0);
        // Entries on this disk, then entries in total; equal because there is a single disk.
        end.put_u64_le(count);
        end.put_u64_le(count);
        end.put_u64_le(cd_size);
        end.put_u64_le(cd_offset);
        // The locator must stand directly before the classic end record: readers look for it
        // exactly 20 bytes ahead of that.
        end.put_u32_le(kZip64LocatorSig);
        end.put_u32_le(0);
        end.put_u64_le(record_offset);
        end.put_u32_le(1);
    }
    end.put_u32_le(kEndSig);
    end.put_u16_le(0);
    end.put_u16_le(0);
    // With ZIP64 all four fields carry markers, even those whose values would fit.
    end.put_u16_le(zip64_end ? kMax16 : uint16_t(count));
    end.put_u16_le(zip64_end ? kMax16 : uint16_t(count));
    end.put_u32_le(zip64_end ? kMax32 : uint32_t(cd_size));
    end.put_u32_le(zip64_end ? kMax32 : uint32_t(cd_offset));
    end.put_u16_le(0);
    return emit(tail);
}

// ---- Sources ----

Status ZipMemorySource::read_at(uint64_t offset, std::span<uint8_t> out) const {
    // Compared by subtraction, since offset + out.size() could wrap around.
    if (offset > bytes_.size() || out.size() > bytes_.size() - offset)
        return CoreError::io("read beyond the end of the data");
    if (!out.empty()) std::memcpy(out.data(), bytes_.data() + offset, out.size());
    return {};
}

Result<std::unique_ptr<ZipFileSource>> ZipFileSource::open(const std::filesystem::path& path) {
    Result<RegularFile> file = RegularFile::open(path);
    if (!file.ok()) return std::move(file).error();
    const uint64_t size = file->size();
    // release() hands the descriptor over, and the source's destructor closes it.
    return std::unique_ptr<ZipFileSource>(new ZipFileSource(file->release(), size));
}

ZipFileSource::~ZipFileSource() {
    if (fd_ >= 0) ::close(fd_);
}

// pread takes its own offset and leaves the descriptor's position alone, so reads do not depend on
// the order of earlier ones. It may return fewer bytes than asked, hence the loop.
Status ZipFileSource::read_at(uint64_t offset, std::span<uint8_t> out) const {
    size_t done = 0;
    while (done < out.size()) {
        const ssize_t n = ::pread(fd_, out.data() + done, out.size() - done, off_t(offset + done));
        if (n < 0) {
            if (errno == EINTR) continue;
            return io_error(errno);
        }
        // The file ended before `out` was full, as when it was shortened after its size was taken.
        if (n == 0) return CoreError::io("unexpected end of file");
        done += size_t(n);
    }
    return {};
}

// ---- Reading ----

namespace {

// What the end records say about the central directory, with the ZIP64 values in place of the
// classic ones when a locator is present.
struct EndRecord {
    uint64_t count = 0;
    uint64_t cd_size = 0;
    uint64_t cd_offset = 0;
    uint64_t position = 0;  // where the central directory must end
};

Result<EndRecord> find_end_record(const ZipSource& src) {
    const uint64_t size = src.size();
    if (size < kEndBytes) return archive_error("not a ZIP archive");
    // A trailing comment can be up to 65,535 bytes long, so the record starts somewhere in the
    // last 65,557 bytes.
    const uint64_t tail_len = std::min<uint64_t>(size, kEndBytes + kMax16);
    std::vector<uint8_t> tail(tail_len);
    ORVANE_TRY(src.read_at(size - tail_len, tail));
    ByteReader t(tail);
    // Starts one past the last possible place because the loop tests before it decrements: in a
    // 22-byte file `at` begins at 1 and the first test is at 0.
    size_t at = tail_len - kEndBytes + 1;
    bool found = false;
    while (at-- > 0) {
        // The signature may occur by chance in other bytes, so the comment length stored at offset
        // 20 must also fit in what is left.
        if (t.u32_le_at(at) == kEndSig && at + kEndBytes + t.u16_le_at(at + 20) <= tail_len) {
            found = true;
            break;
        }
    }
    if (!found) return archive_error("not a ZIP archive");
    ByteReader e(t.bytes_at(at, kEndBytes));
    EndRecord r;
    r.position = size - tail_len + at;
    // Number of this disk and of the disk where the directory starts.
    if (e.u16_le_at(4) != 0 || e.u16_le_at(6) != 0) return archive_error("multi-disk archives are not supported");
    r.count = e.u16_le_at(10);
    r.cd_size = e.u32_le_at(12);
    r.cd_offset = e.u32_le_at(16);
    // The locator is tried whether or not the classic fields hold markers, and a valid ZIP64
    // record replaces all three values.
    if (r.position >= kZip64LocatorBytes) {
        uint8_t loc[kZip64LocatorBytes];
        ORVANE_TRY(src.read_at(r.position - kZip64LocatorBytes, loc));
        ByteReader locator(loc);
        if (locator.u32_le_at(0) == kZip64LocatorSig) {
            const uint64_t rec_off = locator.u64_le_at(8);
            // The record must lie wholly before the locator; the first test keeps the subtraction
            // in the second from wrapping.
            if (rec_off > r.position - kZip64LocatorBytes ||
                r.position - kZip64LocatorBytes - rec_off < kZip64EndBytes)
                return archive_error("damaged ZIP64 end record");
            uint8_t rec[kZip64EndBytes];
            ORVANE_TRY(src.read_at(rec_off, rec));
            ByteReader record(rec);
            if (record.u32_le_at(0) != kZip64EndSig) return archive_error("damaged ZIP64 end record");
            r.count = record.u64_le_at(32);
            r.cd_size = record.u64_le_at(40);
            r.cd_offset = record.u64_le_at(48);
            // The directory now has to end before the ZIP64 record rather than before the classic
            // one.
            r.position = rec_off;
        }
    }
    if (r.cd_offset > r.position || r.cd_size > r.position - r.cd_offset)
        return archive_error("central directory outside the archive");
    // An entry takes at least 46 bytes, so a 460-byte directory can hold no more than 10. This
    // bounds the memory ZipReader::open reserves for the declared count.
    if (r.count > r.cd_size / kCentralHeaderBytes) return archive_error("damaged central directory");
    return r;
}

// Replaces the 0xFFFFFFFF fields of a central header by the values of its ZIP64 extra field.
bool apply_zip64_extra(std::span<const uint8_t> extra, ZipMember& m, bool need_u, bool need_c, bool need_o) {
    ByteReader fields(extra);
    while (fields.remaining() >= 4) {
        const uint16_t id = fields.u16_le();
        const uint16_t size = fields.u16_le();
        if (size > fields.remaining()) return false;
        ByteReader body(fields.bytes(size));
        if (id == kZip64ExtraId) {
            auto take = [&](uint64_t& v) {
                if (body.remaining() < 8) return false;
                v = body.u64_le();
                return true;
            };
            // Only the marked values are present, one after another. If the offset alone is
            // marked, it is the first eight bytes of the field.
            if (need_u && !take(m.uncompressed)) return false;
            if (need_c && !take(m.compressed)) return false;
            if (need_o && !take(m.local_offset)) return false;
            return true;
        }
    }
    // Without a ZIP64 field the header is valid only if none of its values was a marker.
    return !(need_u || need_c || need_o);
}

// Reads each member's local header and checks it against the central directory: the
// same name, the data inside the archive before the directory, and no two members
// sharing bytes. A directory that points many names at one stored block would otherwise
// let a small file claim any amount of memory. Fills each member's data offset.
Status check_member_layout(const ZipSource& src, std::vector<ZipMember>& members, uint64_t cd_offset) {
    std::vector<uint8_t> header;
    for (ZipMember& m : members) {
        if (m.local_offset > cd_offset || cd_offset - m.local_offset < kLocalHeaderBytes)
            return archive_error("member outside the archive: " + m.name);
        header.resize(kLocalHeaderBytes + m.name.size());
        // The name must fit before the directory as well, or the read below would run into it.
        if (cd_offset - m.local_offset < header.size()) return archive_error("damaged member header: " + m.name);
        ORVANE_TRY(src.read_at(m.local_offset, header));
        ByteReader h(header);
        if (h.u32_le_at(0) != kLocalSig) return archive_error("damaged member header: " + m.name);
        const size_t local_name_len = h.u16_le_at(26);
        const std::span<const uint8_t> local_name = h.bytes_at(kLocalHeaderBytes, m.name.size());
        if (local_name_len != m.name.size() || !std::equal(local_name.begin(), local_name.end(), m.name.begin()))
            return archive_error("member name differs from its local header: " + m.name);
        // The local extra field's length is read here because it may differ from the central one:
        // with force_zip64 the writer makes it 20 bytes locally and 28 in the directory. A 13-byte
        // name at offset 100 with no extra field puts the data at 143.
        m.data_offset = m.local_offset + kLocalHeaderBytes + local_name_len + h.u16_le_at(28);
        if (m.data_offset > cd_offset || m.compressed > cd_offset - m.data_offset)
            return archive_error("member outside the archive: " + m.name);
    }
    // Sorting pointers leaves `members` in directory order, which the indexes held by ZipReader
    // depend on.
    std::vector<const ZipMember*> by_offset;
    by_offset.reserve(members.size());
    for (const ZipMember& m : members) by_offset.push_back(&m);
    std::sort(by_offset.begin(), by_offset.end(),
              [](const ZipMember* a, const ZipMember* b) { return a->local_offset < b->local_offset; });
    for (size_t i = 1; i < by_offset.size(); ++i) {
        const ZipMember& before = *by_offset[i - 1];
        // Comparing neighbours is enough: once each member ends no later than the next begins, no
        // pair can overlap. Two members at the same offset fail too, since the header alone takes
        // 30 bytes.
        if (before.data_offset + before.compressed > by_offset[i]->local_offset)
            return archive_error("members overlap: " + before.name + " and " + by_offset[i]->name);
    }
    return {};
}

}  // namespace

Result<ZipReader> ZipReader::open(std::shared_ptr<const ZipSource> source) {
    auto end = find_end_record(*source);
    if (!end.ok()) return std::move(end).error();
    std::vector<uint8_t> cd;
    // find_end_record has already held this size within the archive's own length.
    cd.resize(size_t(end->cd_size));
    ORVANE_TRY(source->read_at(end->cd_offset, cd));

    // The source is copied rather than moved, because it is still read below.
    ZipReader reader(source);
    reader.members_.reserve(size_t(end->count));
    ByteReader dir(cd);
    size_t at = 0;
    for (uint64_t i = 0; i < end->count; ++i) {
        // `at` never passes cd.size(), as each entry's full length is checked before it is added,
        // so the subtraction cannot wrap.
        if (cd.size() - at < kCentralHeaderBytes || dir.u32_le_at(at) != kCentralSig)
            return archive_error("damaged central directory");
        ByteReader h(dir.bytes_at(at, cd.size() - at));
        const size_t name_len = h.u16_le_at(28);
        const size_t extra_len = h.u16_le_at(30);
        const size_t comment_len = h.u16_le_at(32);
        if (cd.size() - at - kCentralHeaderBytes < name_len + extra_len + comment_len)
            return archive_error("damaged central directory");
        ZipMember m;
        m.flags = h.u16_le_at(8);
        m.method = h.u16_le_at(10);
        m.crc = h.u32_le_at(16);
        m.compressed = h.u32_le_at(20);
        m.uncompressed = h.u32_le_at(24);
        m.local_offset = h.u32_le_at(42);
        const std::span<const uint8_t> name = h.bytes_at(kCentralHeaderBytes, name_len);
        m.name.assign(name.begin(), name.end());
        // The three flags are worked out from the raw 32-bit fields before the call replaces any
        // of them.
        if (!apply_zip64_extra(h.bytes_at(kCentralHeaderBytes + name_len, extra_len), m, m.uncompressed == kMax32,
                               m.compressed == kMax32, m.local_offset == kMax32))
            return archive_error("damaged ZIP64 field of " + m.name);
        if (m.local_offset > source->size() || m.compressed > source->size() - m.local_offset)
            return archive_error("member outside the archive: " + m.name);
        at += kCentralHeaderBytes + name_len + extra_len + comment_len;
        // Stored before the move, which takes m.name away. For a repeated name the index keeps the
        // first member.
        reader.index_.emplace(m.name, reader.members_.size());
        reader.members_.push_back(std::move(m));
    }
    // Runs once all members are known, since overlap can only be judged across the whole list.
    ORVANE_TRY(check_member_layout(*source, reader.members_, end->cd_offset));
    return reader;
}

// Returns null for an unknown name; otherwise the pointer refers into the reader's own list.
const ZipMember* ZipReader::find(std::string_view name) const {
    const auto it = index_.find(std::string(name));
    return it == index_.end() ? nullptr : &members_[it->second];
}

// Runs before any buffer is sized from m.uncompressed, so a declared size is limited by max_size
// and by what the stored bytes could produce.
Status ZipReader::check_member(const ZipMember& m, uint64_t max_size) const {
    if (m.uncompressed > max_size)
        return CoreError::format("member " + m.name + " declares " + std::to_string(m.uncompressed) +
                                 " bytes, more than the " + std::to_string(max_size) + " allowed");
    // Bit 0 of the flags marks an encrypted member.
    if (m.flags & 1) return archive_error("encrypted member: " + m.name);
    if (m.method != uint16_t(ZipMethod::Stored) && m.method != uint16_t(ZipMethod::Deflate))
        return archive_error("unsupported compression method " + std::to_string(m.method) + ": " + m.name);
    // Stored data has equal sizes. For Deflate, 100 compressed bytes may declare at most 104,224;
    // the extra 1024 leaves slack for very small members.
    if (m.method == uint16_t(ZipMethod::Stored) ? m.compressed != m.uncompressed
                                                 : m.uncompressed > m.compressed * kMaxInflateRatio + 1024)
        return archive_error("inconsistent sizes of " + m.name);

    // The reader checked the member's local header and extent when it opened.
    if (m.data_offset > source_->size() || m.compressed > source_->size() - m.data_offset)
        return archive_error("member outside the archive: " + m.name);
    return {};
}

// Expects check_member to have passed and `out` to be exactly m.uncompressed bytes long. On an
// error `out` may already hold some or all of the data.
Status ZipReader::read_checked(const ZipMember& m, std::span<uint8_t> out) const {
    if (m.method == uint16_t(ZipMethod::Stored)) {
        ORVANE_TRY(source_->read_at(m.data_offset, out));
    } else {
        std::vector<uint8_t> packed(size_t(m.compressed));
        ORVANE_TRY(source_->read_at(m.data_offset, packed));
        ORVANE_TRY(inflate_raw(packed, out));
    }
    // The CRC covers the unpacked bytes, so it is checked after inflating.
    if (zip_crc32(out) != m.crc) return archive_error("CRC mismatch in " + m.name);
    return {};
}

Result<std::vector<uint8_t>> ZipReader::read(const ZipMember& m, uint64_t max_size) const {
    ORVANE_TRY(check_member(m, max_size));
    std::vector<uint8_t> out(size_t(m.uncompressed));
    ORVANE_TRY(read_checked(m, out));
    return out;
}

// Unpacks straight into the caller's memory, whose size serves as the limit. Only the first
// m.uncompressed bytes are written, and that count is returned.
Result<size_t> ZipReader::read_into(const ZipMember& m, std::span<uint8_t> room) const {
    ORVANE_TRY(check_member(m, room.size()));
    ORVANE_TRY(read_checked(m, room.first(size_t(m.uncompressed))));
    return size_t(m.uncompressed);
}

}  // namespace orvane
