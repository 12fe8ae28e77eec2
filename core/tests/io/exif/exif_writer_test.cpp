// Writing EXIF directories, rebuilding a block for export and splicing it into a JPEG.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "base/byte_reader.h"
#include "io/exif/exif_reader.h"
#include "io/exif/exif_segment.h"
#include "io/exif/exif_writer.h"
#include "io/jpeg/jpeg_encode.h"

namespace orvane {
namespace {

using Bytes = std::vector<uint8_t>;

// Hand-built source blocks, laid out unlike the writer: all long values at the very end.
struct Source {
    // Chooses both the II or MM header and the order of each number build writes. Entry values are
    // copied as given, so multi-byte ones must come from enc16, enc32 or rational of the same
    // Source.
    bool le;
    explicit Source(bool little) : le(little) {}

    Bytes enc16(uint16_t v) const { return le ? Bytes{uint8_t(v), uint8_t(v >> 8)} : Bytes{uint8_t(v >> 8), uint8_t(v)}; }
    Bytes enc32(uint32_t v) const {
        Bytes o;
        // Byte i is taken from bit 8*i in little-endian order and from bit 8*(3-i) in big-endian
        // order, so 6000 (0x1770) becomes 70 17 00 00 or 00 00 17 70.
        for (int i = 0; i < 4; ++i) o.push_back(uint8_t(v >> (le ? 8 * i : 8 * (3 - i))));
        return o;
    }
    Bytes rational(uint32_t n, uint32_t d) const {
        Bytes o = enc32(n), dd = enc32(d);
        o.insert(o.end(), dd.begin(), dd.end());
        return o;
    }

    // IFDs in order; links (ifd index, entry index) → target ifd index patch pointer values;
    // `next_of_first` links IFD0 to the given IFD as its next IFD (a thumbnail IFD1).
    struct Link {
        size_t ifd, entry, target;
    };
    // Works in passes because offsets are known only once the tables are laid down. The tables go
    // out first with zeros where pointers belong, then the long values are appended and their
    // fields patched, and last the links between directories are filled in. No padding is added
    // between long values, so they may start at odd offsets.
    Bytes build(const std::vector<std::vector<IfdEntry>>& ifds, const std::vector<Link>& links,
                int next_of_first = -1) const {
        Bytes b = le ? Bytes{'I', 'I', 42, 0, 8, 0, 0, 0} : Bytes{'M', 'M', 0, 42, 0, 0, 0, 8};
        std::vector<size_t> starts;
        std::vector<std::vector<size_t>> fields(ifds.size());
        for (size_t k = 0; k < ifds.size(); ++k) {
            starts.push_back(b.size());
            append(b, enc16(uint16_t(ifds[k].size())));
            for (const IfdEntry& e : ifds[k]) {
                append(b, enc16(e.tag));
                append(b, enc16(e.type));
                append(b, enc32(e.count));
                // Remembers where the 4-byte value field starts, 8 bytes into the entry, so that
                // the later passes can overwrite it with an offset.
                fields[k].push_back(b.size());
                // A value of up to 4 bytes sits in the field itself, left-aligned and zero-filled.
                // A longer one leaves four zeros here until its offset is known.
                Bytes v = e.value.size() <= 4 ? e.value : Bytes{};
                v.resize(4, 0);
                append(b, v);
            }
            append(b, enc32(0));
        }
        for (size_t k = 0; k < ifds.size(); ++k)
            for (size_t i = 0; i < ifds[k].size(); ++i)
                if (ifds[k][i].value.size() > 4) {
                    // The patch has to come before the append, because the current size of the
                    // block is the offset at which the value is about to start.
                    put(b, fields[k][i], uint32_t(b.size()));
                    append(b, ifds[k][i].value);
                }
        // Links overwrite whatever the entry held, which is why the tests give pointer entries a
        // placeholder of enc32(0). The entry number is the position within the list, not the tag.
        for (const Link& l : links) put(b, fields[l.ifd][l.entry], uint32_t(starts[l.target]));
        // The next-IFD link follows the 2-byte count and the 12-byte entries. With two entries in
        // IFD0 it lies at 8 + 2 + 24 = 34.
        if (next_of_first >= 0) put(b, starts[0] + 2 + 12 * ifds[0].size(), uint32_t(starts[size_t(next_of_first)]));
        return b;
    }
    void put(Bytes& b, size_t pos, uint32_t v) const {
        const Bytes e = enc32(v);
        std::copy(e.begin(), e.end(), b.begin() + ptrdiff_t(pos));
    }
    static void append(Bytes& b, const Bytes& v) { b.insert(b.end(), v.begin(), v.end()); }
};

// The closing zero byte belongs to an EXIF string and is part of its count, so "Canon" goes with a
// count of 6.
Bytes ascii(const std::string& s) {
    Bytes v(s.begin(), s.end());
    v.push_back(0);
    return v;
}

// The count is passed separately and not checked against the value, which lets a test declare more
// data than it supplies.
IfdEntry entry(uint16_t tag, uint16_t type, uint32_t count, Bytes value) { return {tag, type, count, std::move(value)}; }

std::vector<uint16_t> tags_of(const std::vector<IfdEntry>& ifd) {
    std::vector<uint16_t> t;
    for (const IfdEntry& e : ifd) t.push_back(e.tag);
    return t;
}

// Gives the first entry with the tag, or null. The pointer leads into the caller's vector, so that
// directory must stay alive while the result is used.
const IfdEntry* find(const std::vector<IfdEntry>& ifd, uint16_t tag) {
    for (const IfdEntry& e : ifd)
        if (e.tag == tag) return &e;
    return nullptr;
}

// write_ifd ----------------------------------------------------------------------------

TEST(ExifWriteIfd, LayoutPaddingAndValueFields) {
    Bytes out = {0xEE, 0xEE, 0xEE};  // positions count from the start of the output
    const std::vector<IfdEntry> entries = {entry(1, 2, 3, {'a', 'b', 0}), entry(2, 7, 5, {1, 2, 3, 4, 5}),
                                           entry(3, 7, 6, {6, 7, 8, 9, 10, 11}), entry(4, 3, 2, {0x12, 0x34, 0x56, 0x78})};
    auto fields = write_ifd(out, ByteOrder::Big, entries);
    ASSERT_TRUE(fields.ok());
    // The returned positions are those of the value fields, where a caller can patch in a pointer
    // later. The first is 3 bytes of prefix, 2 of count and 8 of tag, type and count, which makes
    // 13; the others follow at steps of 12.
    EXPECT_EQ(*fields, (std::vector<size_t>{3 + 2 + 8, 3 + 2 + 20, 3 + 2 + 32, 3 + 2 + 44}));
    // Long values start after the prefix, the count, four entries and the next-IFD link. The
    // padding evens out the length of a value and not its position: the first starts at the odd
    // offset 57, takes 5 + 1 bytes, and the second starts at 63.
    const size_t area = 3 + 2 + 48 + 4;  // 57
    const Bytes want = {
        0xEE, 0xEE, 0xEE, 0x00, 0x04,
        0x00, 0x01, 0x00, 0x02, 0x00, 0x00, 0x00, 0x03, 'a', 'b', 0x00, 0x00,  // 3 bytes, then one zero
        0x00, 0x02, 0x00, 0x07, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00, uint8_t(area),
        0x00, 0x03, 0x00, 0x07, 0x00, 0x00, 0x00, 0x06, 0x00, 0x00, 0x00, uint8_t(area + 6),  // 5 bytes + pad
        0x00, 0x04, 0x00, 0x03, 0x00, 0x00, 0x00, 0x02, 0x12, 0x34, 0x56, 0x78,
        0x00, 0x00, 0x00, 0x00,  // next IFD
        1, 2, 3, 4, 5, 0, 6, 7, 8, 9, 10, 11,
    };
    EXPECT_EQ(out, want);
}

TEST(ExifWriteIfd, EmptyAndLittleEndian) {
    Bytes out;
    auto fields = write_ifd(out, ByteOrder::Little, std::vector<IfdEntry>{entry(0x0102, 4, 1, {9, 0, 0, 0})});
    ASSERT_TRUE(fields.ok());
    // The tag 0x0102 has two different bytes, so a swapped order would show. The value bytes pass
    // through as given; only the tag, type, count and offsets are encoded by the writer.
    EXPECT_EQ(out, (Bytes{1, 0, 2, 1, 4, 0, 1, 0, 0, 0, 9, 0, 0, 0, 0, 0, 0, 0}));
    out.clear();
    ASSERT_TRUE(write_ifd(out, ByteOrder::Little, std::vector<IfdEntry>{}).ok());
    // An empty directory is still a full one: a zero count and a zero next-IFD link, six bytes in
    // all.
    EXPECT_EQ(out, (Bytes{0, 0, 0, 0, 0, 0}));
}

TEST(ExifWriteIfd, RefusesMoreEntriesThanTheCountHolds) {
    Bytes out = {1, 2};
    // The entry count is a 16-bit field that ends at 65535, so this is the smallest list that
    // cannot be described. A refusal must leave the output as it was, which the two bytes put
    // there beforehand show.
    const std::vector<IfdEntry> many(65536, entry(1, 1, 1, {0}));
    auto fields = write_ifd(out, ByteOrder::Little, many);
    ASSERT_FALSE(fields.ok());
    EXPECT_EQ(fields.error().kind(), CoreError::Kind::Format);
    EXPECT_EQ(out, (Bytes{1, 2}));
}

// rewrite_exif_for_export --------------------------------------------------------------

struct Rebuilt {
    ExifDirectories dirs;
    uint32_t ifd0_next = 0;
};

// Parses a rebuilt block with the reader, so the tests compare directories instead of offsets. It
// uses EXPECT because gtest's ASSERT macros need a function that returns void; on a failed read it
// carries on with empty directories.
Rebuilt reread(const Bytes& block) {
    auto dirs = read_exif_directories(block);
    EXPECT_TRUE(dirs.ok());
    Rebuilt r{dirs.ok() ? dirs.value() : ExifDirectories{}, 0};
    ByteReader in(block);
    const size_t n = size_t(in.u16_at(8, r.dirs.order));
    // Reads the raw link after IFD0, taking the directory to start at offset 8 as the writer
    // places it. Five entries put the link at 8 + 2 + 60 = 70.
    r.ifd0_next = in.u32_at(8 + 2 + 12 * n, r.dirs.order);
    return r;
}

// The pixels were re-encoded at a new size, so tags describing the old storage must not survive.
// Resolution tag 282 goes, orientation 6 becomes 1, and the dimensions become 640 by 480, with
// 40963 added although the source lacks it. The final argument, true, turns color space 65535 into
// 1.
TEST(ExifRewrite, DropsStorageTagsAndRebuildsPointers) {
    Source s(true);
    const Bytes block = s.build(
        {{entry(271, 2, 6, ascii("Canon")), entry(272, 2, 4, ascii("R5x")), entry(274, 3, 1, s.enc16(6)),
          entry(282, 5, 1, s.rational(300, 1)), entry(34665, 4, 1, s.enc32(0))},
         {entry(33434, 5, 1, s.rational(1, 125)), entry(40961, 3, 1, s.enc16(65535)),
          entry(40962, 4, 1, s.enc32(6000))}},
        {{0, 4, 1}});
    auto out = rewrite_exif_for_export(block, 640, 480, true);
    ASSERT_TRUE(out.has_value());
    EXPECT_EQ(Bytes(out->begin(), out->begin() + 8), (Bytes{0x49, 0x49, 0x2A, 0, 8, 0, 0, 0}));
    const Rebuilt r = reread(*out);
    EXPECT_EQ(tags_of(r.dirs.ifd0), (std::vector<uint16_t>{271, 272, 274, 34665}));
    EXPECT_EQ(find(r.dirs.ifd0, 274)->value, s.enc16(1));
    EXPECT_EQ(find(r.dirs.ifd0, 271)->value, ascii("Canon"));
    EXPECT_EQ(tags_of(r.dirs.exif), (std::vector<uint16_t>{33434, 40961, 40962, 40963}));
    EXPECT_EQ(find(r.dirs.exif, 40961)->value, s.enc16(1));
    EXPECT_EQ(find(r.dirs.exif, 40962)->value, s.enc32(640));
    EXPECT_EQ(find(r.dirs.exif, 40963)->value, s.enc32(480));
    EXPECT_EQ(find(r.dirs.exif, 40962)->type, 4);
    EXPECT_FALSE(r.dirs.gps.has_value());
}

TEST(ExifRewrite, WithoutExifPointerExactBytes) {
    // The smallest readable source: a header and an IFD0 with no entries. What comes out is
    // therefore just what the rewrite adds by itself. IFD0 takes 2 + 24 + 4 = 30 bytes from offset
    // 8, which puts the Exif IFD at 38, or 0x26.
    const Bytes block = {'I', 'I', 42, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    auto out = rewrite_exif_for_export(block, 0x0102, 0x0304, false);
    ASSERT_TRUE(out.has_value());
    const Bytes want = {
        0x49, 0x49, 0x2A, 0x00, 0x08, 0x00, 0x00, 0x00,                          // header
        0x02, 0x00,                                                              // IFD0: 2 entries
        0x12, 0x01, 0x03, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00,  // Orientation 1
        0x69, 0x87, 0x04, 0x00, 0x01, 0x00, 0x00, 0x00, 0x26, 0x00, 0x00, 0x00,  // Exif IFD at 38
        0x00, 0x00, 0x00, 0x00,                                                  // no IFD1
        0x03, 0x00,                                                              // Exif IFD: 3 entries
        0x01, 0xA0, 0x03, 0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00,  // ColorSpace uncalibrated
        0x02, 0xA0, 0x04, 0x00, 0x01, 0x00, 0x00, 0x00, 0x02, 0x01, 0x00, 0x00,  // PixelXDimension
        0x03, 0xA0, 0x04, 0x00, 0x01, 0x00, 0x00, 0x00, 0x04, 0x03, 0x00, 0x00,  // PixelYDimension
        0x00, 0x00, 0x00, 0x00,
    };
    EXPECT_EQ(*out, want);
}

TEST(ExifRewrite, BigEndianKeepsValueBytes) {
    Source s(false);
    const Bytes make = ascii("Nikon Corporation");
    // A fraction that could be reduced: it must come back as 10/2500 and not as 1/250, since kept
    // values are copied byte for byte. That works only because the output stays in the byte order
    // of the source.
    const Bytes exposure = s.rational(10, 2500);
    const Bytes block = s.build({{entry(271, 2, uint32_t(make.size()), make), entry(34665, 4, 1, s.enc32(0))},
                                 {entry(33434, 5, 1, exposure), entry(37386, 5, 1, s.rational(50, 1))}},
                                {{0, 1, 1}});
    auto out = rewrite_exif_for_export(block, 10, 20, true);
    ASSERT_TRUE(out.has_value());
    EXPECT_EQ(Bytes(out->begin(), out->begin() + 8), (Bytes{0x4D, 0x4D, 0, 0x2A, 0, 0, 0, 8}));
    const Rebuilt r = reread(*out);
    EXPECT_EQ(r.dirs.order, ByteOrder::Big);
    EXPECT_EQ(find(r.dirs.ifd0, 271)->value, make);
    EXPECT_EQ(find(r.dirs.exif, 33434)->value, exposure);
    EXPECT_EQ(find(r.dirs.ifd0, 274)->value, (Bytes{0, 1}));
    EXPECT_EQ(find(r.dirs.exif, 40962)->value, (Bytes{0, 0, 0, 10}));
}

// Covers what an export must leave behind: the thumbnail directory, the maker note 37500, the
// interoperability pointer 40965 and the blocks under 700, 33723 and 34675. An ordinary tag such
// as 50000 stays. The Exif and GPS entries are given out of order and must come back sorted by
// tag.
TEST(ExifRewrite, ThumbnailMakerNoteInteropAndGps) {
    Source s(true);
    const Bytes note(40, 0x5A);
    const Bytes block = s.build(
        {// IFD0 with stale storage tags, thumbnail pointers and the sub-IFD pointers.
         {entry(256, 4, 1, s.enc32(8)), entry(259, 3, 1, s.enc16(6)), entry(271, 2, 4, ascii("Cam")),
          entry(273, 4, 1, s.enc32(0)), entry(296, 3, 1, s.enc16(2)), entry(513, 4, 1, s.enc32(0)),
          entry(514, 4, 1, s.enc32(0)), entry(700, 1, 6, Bytes(6, 1)), entry(33723, 7, 6, Bytes(6, 2)),
          entry(34665, 4, 1, s.enc32(0)), entry(34675, 7, 6, Bytes(6, 3)), entry(34853, 4, 1, s.enc32(0)),
          entry(50000, 2, 6, ascii("keep!"))},
         // Exif IFD
         {entry(37500, 7, uint32_t(note.size()), note), entry(40964, 2, 6, ascii("a.wav")),
          entry(40965, 4, 1, s.enc32(0)), entry(36867, 2, 20, ascii("2024:01:02 03:04:05"))},
         // GPS IFD, tags out of order
         {entry(4, 5, 3, Bytes(24, 7)), entry(3, 2, 2, ascii("E")), entry(1, 2, 2, ascii("N"))},
         // IFD1 (thumbnail)
         {entry(259, 3, 1, s.enc16(6)), entry(513, 4, 1, s.enc32(0)), entry(514, 4, 1, s.enc32(0))}},
        {{0, 9, 1}, {0, 11, 2}}, 3);
    auto out = rewrite_exif_for_export(block, 8, 8, true);
    ASSERT_TRUE(out.has_value());
    const Rebuilt r = reread(*out);
    EXPECT_EQ(tags_of(r.dirs.ifd0), (std::vector<uint16_t>{271, 274, 34665, 34853, 50000}));
    // IFD1 was reachable only through this link, so zero here means the thumbnail directory is no
    // longer attached.
    EXPECT_EQ(r.ifd0_next, 0u);
    EXPECT_EQ(tags_of(r.dirs.exif), (std::vector<uint16_t>{36867, 40961, 40962, 40963, 40964}));
    ASSERT_TRUE(r.dirs.gps.has_value());
    EXPECT_EQ(tags_of(*r.dirs.gps), (std::vector<uint16_t>{1, 3, 4}));
    EXPECT_EQ(find(*r.dirs.gps, 4)->value, Bytes(24, 7));
}

TEST(ExifRewrite, EmptyOrBrokenGpsDirectoryIsDropped) {
    Source s(true);
    for (bool broken : {false, true}) {
        Bytes block = s.build({{entry(271, 2, 4, ascii("Cam")), entry(34853, 4, 1, s.enc32(0))}, {}}, {{0, 1, 1}});
        // Points the GPS entry far beyond the block. Its value field is at 8 + 2 + 12 + 8 = 30:
        // header, count, the first entry, then 8 bytes into the second. Unbroken, the pointer
        // leads to a directory with no entries. In both cases the pointer tag has to vanish along
        // with the directory.
        if (broken) s.put(block, 8 + 2 + 12 + 8, 0xFFFF0000);
        auto out = rewrite_exif_for_export(block, 1, 1, true);
        ASSERT_TRUE(out.has_value());
        const Rebuilt r = reread(*out);
        EXPECT_EQ(tags_of(r.dirs.ifd0), (std::vector<uint16_t>{271, 274, 34665}));
        EXPECT_FALSE(r.dirs.gps.has_value());
    }
}

TEST(ExifRewrite, DamagedEntriesDropNeighboursStay) {
    Source s(true);
    // Entry 291 claims 0x100000 bytes in a block far smaller than that, and entry 290 has type 13.
    // Neither comes through, yet the valid entries on both sides do, so one bad entry does not
    // cost the whole directory.
    Bytes block = s.build({{entry(271, 2, 4, ascii("Cam")), entry(290, 13, 1, s.enc32(1)),
                            entry(291, 7, 0x100000, Bytes(4, 0)), entry(305, 2, 3, ascii("sw"))}},
                          {});
    auto out = rewrite_exif_for_export(block, 1, 1, true);
    ASSERT_TRUE(out.has_value());
    EXPECT_EQ(tags_of(reread(*out).dirs.ifd0), (std::vector<uint16_t>{271, 274, 305, 34665}));
}

TEST(ExifRewrite, EqualTagsKeepTheirOrder) {
    Source s(true);
    // The two 305 entries are stored as "b" then "a", so a sort that also compared values, or one
    // that was not stable, could swap them.
    Bytes block = s.build({{entry(305, 2, 2, ascii("b")), entry(271, 2, 2, ascii("x")), entry(305, 2, 2, ascii("a"))}},
                          {});
    auto out = rewrite_exif_for_export(block, 1, 1, true);
    ASSERT_TRUE(out.has_value());
    const auto ifd0 = reread(*out).dirs.ifd0;
    ASSERT_EQ(tags_of(ifd0), (std::vector<uint16_t>{271, 274, 305, 305, 34665}));
    EXPECT_EQ(ifd0[2].value, ascii("b"));
    EXPECT_EQ(ifd0[3].value, ascii("a"));
}

TEST(ExifRewrite, UnreadableOrOversizedGivesNone) {
    struct Case {
        const char* name;
        Bytes block;
    };
    Source s(true);
    const std::vector<Case> cases = {
        {"one byte", {'I'}},
        {"short header", {'M', 'M', 0, 42, 0, 0, 0}},
        {"IFD0 outside", {'M', 'M', 0, 42, 0x7F, 0xFF, 0xFF, 0xFF}},
        {"IFD0 table past the end", {'I', 'I', 42, 0, 8, 0, 0, 0, 5, 0, 1, 1, 2, 0, 1, 0, 0, 0}},
        // One kept value of 70,000 bytes makes the block too big for an APP1 segment.
        {"too large", s.build({{entry(50000, 7, 70000, Bytes(70000, 1))}}, {})},
    };
    for (const Case& c : cases) {
        // Both entry points run on each case: the checked one must report a Format error, and the
        // plain one reduces the same failure to an empty optional.
        auto out = rewrite_exif_for_export_checked(c.block, 1, 1, true);
        ASSERT_FALSE(out.ok()) << c.name;
        EXPECT_EQ(out.error().kind(), CoreError::Kind::Format) << c.name;
        EXPECT_FALSE(rewrite_exif_for_export(c.block, 1, 1, true).has_value()) << c.name;
    }
    // The writer pads every value to an even length, so the largest block is 65526 bytes.
    const size_t fixed = 8 + (2 + 3 * 12 + 4) + (2 + 3 * 12 + 4);
    // The fixed part is 8 + 42 + 42 = 92 bytes: the header and two directories of three entries
    // each. That leaves 65527 - 1 - 92 = 65434 bytes for the kept value, an even number that needs
    // no padding.
    const size_t largest = kMaxExifBlockBytes - 1 - fixed;
    const Bytes fits = s.build({{entry(50000, 7, uint32_t(largest), Bytes(largest, 1))}}, {});
    auto out = rewrite_exif_for_export(fits, 1, 1, true);
    ASSERT_TRUE(out.has_value());
    EXPECT_EQ(out->size(), kMaxExifBlockBytes - 1);
    // One more byte is padded to 65436, which makes the block 65528 bytes, one over the limit of
    // 65527.
    const Bytes over = s.build({{entry(50000, 7, uint32_t(largest + 1), Bytes(largest + 1, 1))}}, {});
    EXPECT_FALSE(rewrite_exif_for_export(over, 1, 1, true).has_value());
}

// insert_exif_segment ------------------------------------------------------------------

TEST(ExifSegment, AfterTheEncodersApp0) {
    const Bytes rgb(4 * 4 * 3, 128);
    auto jpeg = encode_jpeg(rgb, 4, 4, 10, 0, 0, std::nullopt, false, false);
    ASSERT_TRUE(jpeg.ok());
    // Pins the layout the later offsets rest on: SOI takes 2 bytes, the APP0 marker 2 and its
    // length 16, so the new segment belongs at 20.
    ASSERT_EQ((Bytes{(*jpeg)[2], (*jpeg)[3], (*jpeg)[4], (*jpeg)[5]}), (Bytes{0xFF, 0xE0, 0, 16}));
    const Bytes block = {'I', 'I', 42, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const Bytes out = insert_exif_segment(*jpeg, block);
    ASSERT_EQ(out.size(), jpeg->size() + 10 + block.size());
    EXPECT_TRUE(std::equal(jpeg->begin(), jpeg->begin() + 20, out.begin()));
    // The segment length counts its own 2 bytes and the 6-byte Exif signature but not the marker,
    // so a 14-byte block gives 22. In total the file grows by the block and 10 bytes.
    const Bytes head = {0xFF, 0xE1, 0, uint8_t(block.size() + 8), 'E', 'x', 'i', 'f', 0, 0};
    EXPECT_TRUE(std::equal(head.begin(), head.end(), out.begin() + 20));
    EXPECT_TRUE(std::equal(block.begin(), block.end(), out.begin() + 30));
    EXPECT_TRUE(std::equal(jpeg->begin() + 20, jpeg->end(), out.begin() + 30 + ptrdiff_t(block.size())));
}

TEST(ExifSegment, InsertionPointAndRefusals) {
    const Bytes block = {1, 2, 3};
    struct Case {
        const char* name;
        Bytes jpeg;
        int at;  // −1: unchanged
    };
    const std::vector<Case> cases = {
        {"no SOI", {0xFF, 0xD9, 0xFF, 0xE0}, -1},
        {"empty", {}, -1},
        {"SOI alone", {0xFF, 0xD8}, 2},
        {"no APP0", {0xFF, 0xD8, 0xFF, 0xDB, 0, 4, 9, 9}, 2},
        {"APP0 of length 4", {0xFF, 0xD8, 0xFF, 0xE0, 0, 4, 7, 7, 0xFF, 0xD9}, 8},
        {"APP0 length cut", {0xFF, 0xD8, 0xFF, 0xE0, 0}, -1},
        {"APP0 past the end", {0xFF, 0xD8, 0xFF, 0xE0, 0, 9, 1, 2}, -1},
        {"APP0 length below 2", {0xFF, 0xD8, 0xFF, 0xE0, 0, 1, 0xFF, 0xD9}, -1},
        {"APP0 filling the file", {0xFF, 0xD8, 0xFF, 0xE0, 0, 2}, 6},
    };
    for (const Case& c : cases) {
        const Bytes out = insert_exif_segment(c.jpeg, block);
        if (c.at < 0) {
            EXPECT_EQ(out, c.jpeg) << c.name;
            continue;
        }
        Bytes want(c.jpeg.begin(), c.jpeg.begin() + c.at);
        // The length 11 is 2 for the field, 6 for the signature and 3 for the block.
        want.insert(want.end(), {0xFF, 0xE1, 0, 11, 'E', 'x', 'i', 'f', 0, 0, 1, 2, 3});
        want.insert(want.end(), c.jpeg.begin() + c.at, c.jpeg.end());
        EXPECT_EQ(out, want) << c.name;
    }
}

TEST(ExifSegment, BlockTooLargeForOneSegmentLeavesJpegUnchanged) {
    const Bytes jpeg = {0xFF, 0xD8, 0xFF, 0xD9};
    // The block is all zeros and no valid EXIF. The insertion looks only at its size, so this
    // isolates the limit.
    const Bytes largest(kMaxExifBlockBytes, 0);
    const Bytes with = insert_exif_segment(jpeg, largest);
    ASSERT_EQ(with.size(), jpeg.size() + 10 + largest.size());
    EXPECT_EQ(with[4], 0xFF);  // 65527 + 8 = 65535
    EXPECT_EQ(with[5], 0xFF);
    EXPECT_EQ(insert_exif_segment(jpeg, Bytes(kMaxExifBlockBytes + 1, 0)), jpeg);
}

}  // namespace
}  // namespace orvane
