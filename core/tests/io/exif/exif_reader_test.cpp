// Reading EXIF directories and the lens fields from hand-built TIFF blocks.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "io/exif/exif_lens.h"
#include "io/exif/exif_reader.h"

namespace orvane {
namespace {

using Bytes = std::vector<uint8_t>;

// Builds blocks by hand, independently of the writer: values are placed after each table.
struct Raw {
    // Set once, since the header and every number after it must use the same byte order.
    bool le;
    Bytes b;

    // The header says that IFD0 starts at offset 8, which is where the header ends. The first
    // directory appended therefore has to be IFD0.
    explicit Raw(bool little) : le(little) {
        b = le ? Bytes{'I', 'I', 42, 0, 8, 0, 0, 0} : Bytes{'M', 'M', 0, 42, 0, 0, 0, 8};
    }
    void u16(uint16_t v) {
        if (le) b.insert(b.end(), {uint8_t(v), uint8_t(v >> 8)});
        else b.insert(b.end(), {uint8_t(v >> 8), uint8_t(v)});
    }
    void u32(uint32_t v) {
        // Little-endian shifts by 0, 8, 16, 24 and big-endian by 24, 16, 8, 0.
        for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (le ? 8 * i : 8 * (3 - i))));
    }
    // Overwrites four bytes that already exist, to fill in an offset that was not yet known when
    // its entry was written.
    void put_u32(size_t pos, uint32_t v) {
        for (int i = 0; i < 4; ++i) b[pos + size_t(i)] = uint8_t(v >> (le ? 8 * i : 8 * (3 - i)));
    }
    // The enc functions return bytes without appending them, for use as the value of an entry.
    Bytes enc16(uint16_t v) const { return le ? Bytes{uint8_t(v), uint8_t(v >> 8)} : Bytes{uint8_t(v >> 8), uint8_t(v)}; }
    Bytes enc32(uint32_t v) const {
        Bytes o;
        for (int i = 0; i < 4; ++i) o.push_back(uint8_t(v >> (le ? 8 * i : 8 * (3 - i))));
        return o;
    }
    // Numerator first, then denominator, eight bytes in all.
    Bytes rational(uint32_t n, uint32_t d) const {
        Bytes o = enc32(n), dd = enc32(d);
        o.insert(o.end(), dd.begin(), dd.end());
        return o;
    }
    // Appends an IFD at the current end; returns its offset.
    uint32_t ifd(const std::vector<IfdEntry>& entries) {
        const uint32_t at = uint32_t(b.size());
        u16(uint16_t(entries.size()));
        // Remembers where each entry's value field lies, because the offsets of long values are
        // known only after the whole table is written.
        std::vector<size_t> fields;
        for (const IfdEntry& e : entries) {
            u16(e.tag);
            u16(e.type);
            // The count is written as given and not checked against the value's length. The tests
            // for damaged entries depend on this.
            u32(e.count);
            fields.push_back(b.size());
            // Up to four bytes sit in the entry itself, padded with zeros so that each entry stays
            // 12 bytes long. A longer value leaves four zeros here for now.
            Bytes inline_value = e.value.size() <= 4 ? e.value : Bytes{};
            inline_value.resize(4, 0);
            b.insert(b.end(), inline_value.begin(), inline_value.end());
        }
        // The offset of the next directory; zero ends the chain.
        u32(0);
        for (size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].value.size() <= 4) continue;
            // The end of the block is where the value is about to go, so the offset must be taken
            // before the insert.
            put_u32(fields[i], uint32_t(b.size()));
            b.insert(b.end(), entries[i].value.begin(), entries[i].value.end());
        }
        return at;
    }
};

Bytes ascii(const std::string& s) {
    // ASCII values include their final NUL in the count, so "Cam" has count 4 and just fits
    // inline.
    Bytes v(s.begin(), s.end());
    v.push_back(0);
    return v;
}

IfdEntry entry(uint16_t tag, uint16_t type, uint32_t count, Bytes value) { return {tag, type, count, std::move(value)}; }

TEST(ExifReadIfd, ReadsInlineAndOffsetValuesInFileOrder) {
    for (bool le : {true, false}) {
        Raw r(le);
        // Tag 272 comes before 271 to show that the reader keeps the file order and does not sort.
        // "Cam" and the 16-bit value are inline; the nine-byte text and the eight-byte rational go
        // through offsets.
        const std::vector<IfdEntry> in = {entry(272, 2, 4, ascii("Cam")), entry(271, 2, 9, ascii("Maker Co")),
                                          entry(274, 3, 1, r.enc16(6)), entry(282, 5, 1, r.rational(300, 1))};
        r.ifd(in);
        auto got = read_ifd(r.b, le ? ByteOrder::Little : ByteOrder::Big, 8);
        ASSERT_TRUE(got.has_value());
        // Inline values keep only count × size bytes, without the padding of the value field.
        EXPECT_EQ(*got, in);
    }
}

TEST(ExifReadIfd, RefusesOrSkipsDamagedEntries) {
    Raw r(true);
    // Type 13 has no known size, so entry 300 is skipped. Entry 302 claims 0xFFFFFFFF × 8 =
    // 34,359,738,360 bytes, which a 32-bit product would cut down to a small number.
    r.ifd({entry(271, 2, 4, ascii("abc")), entry(300, 13, 1, r.enc32(5)),
           entry(301, 7, 0x100000, Bytes(8, 0)),   // over 1,048,575 bytes: skipped, value field unread
           entry(302, 12, 0xFFFFFFFF, Bytes(8, 0)),  // count × 8 beyond 32 bits
           entry(303, 7, 6, Bytes{1, 2, 3, 4, 5, 6}), entry(272, 2, 3, ascii("xy"))});
    // Entry 303 points outside the block: skipped, its neighbours stay.
    r.put_u32(8 + 2 + 12 * 4 + 8, 0x7FFFFFF0);
    auto got = read_ifd(r.b, ByteOrder::Little, 8);
    ASSERT_TRUE(got.has_value());
    // Four of the six entries are skipped without making the directory unreadable, and the last
    // one is still found after them.
    ASSERT_EQ(got->size(), 2u);
    EXPECT_EQ((*got)[0].tag, 271);
    EXPECT_EQ((*got)[1].tag, 272);
    EXPECT_EQ((*got)[1].value, ascii("xy"));
}

TEST(ExifReadIfd, EntryTableBounds) {
    struct Case {
        const char* name;
        Bytes block;
        // 64 bits wide, so an offset near the 32-bit limit can be passed without wrapping.
        uint64_t offset;
        bool readable;
        size_t entries;
    };
    Raw one(true);
    one.ifd({entry(271, 7, 8, Bytes(8, 7))});
    const size_t field = 8 + 2 + 8;  // start of the only entry's value field
    // Keeps two of the four offset bytes, so the eight-byte value cannot be located.
    Bytes cut_value_field(one.b.begin(), one.b.begin() + ptrdiff_t(field + 2));
    // Both short blocks end after tag, type and count, 18 bytes in. One has a type of unknown
    // size, the other a count of zero.
    Bytes unknown_type_short = {'I', 'I', 42, 0, 8, 0, 0, 0, 1, 0, 0x0F, 0x01, 13, 0, 1, 0, 0, 0};
    Bytes tiny_value_short = {'I', 'I', 42, 0, 8, 0, 0, 0, 1, 0, 0x0F, 0x01, 2, 0, 0, 0, 0, 0};
    // The empty directory ends right after its count, so the next-directory offset is not needed
    // for it to be readable. Three entries need 36 bytes of table and find 24.
    const std::vector<Case> cases = {
        {"empty directory", {'I', 'I', 42, 0, 8, 0, 0, 0, 0, 0}, 8, true, 0},
        {"count past the end", {'I', 'I', 42, 0, 8, 0, 0, 0, 0}, 8, false, 0},
        {"offset far beyond", {'I', 'I', 42, 0, 8, 0, 0, 0, 0, 0}, 0xFFFFFFFFull, false, 0},
        {"table of 3 entries in 2 entries' room", {'I', 'I', 42, 0, 8, 0, 0, 0, 3, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10,
                                                   11, 12, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
         8, false, 0},
        // Only tag, type and count are needed when the value is not read from the offset.
        {"unknown type in its last 8 bytes", unknown_type_short, 8, true, 0},
        {"empty value in its last 8 bytes", tiny_value_short, 8, true, 1},
        {"long value without its offset", cut_value_field, 8, false, 0},
    };
    for (const Case& c : cases) {
        auto got = read_ifd_checked(c.block, ByteOrder::Little, c.offset);
        EXPECT_EQ(got.ok(), c.readable) << c.name;
        if (got.ok()) EXPECT_EQ(got->size(), c.entries) << c.name;
        else EXPECT_EQ(got.error().kind(), CoreError::Kind::Format) << c.name;
    }
}

TEST(ExifReadIfd, SharedValueBytesAreCappedPerDirectory) {
    // 40 entries that all point at one 1,000,000-byte value would copy 40 MB.
    Raw r(true);
    const uint32_t n = 40;
    r.u16(uint16_t(n));
    // Just past the table: 8 for the header, 2 for the count, 12 × 40 = 480 for the entries and 4
    // for the next offset make 494.
    const uint32_t value_at = 8 + 2 + 12 * n + 4;
    for (uint32_t i = 0; i < n; ++i) {
        r.u16(uint16_t(40000 + i));
        r.u16(7);
        // Each value is below the limit of 1,048,575 bytes for a single value, so it is the total
        // that gets the directory refused.
        r.u32(1000000);
        r.u32(value_at);
    }
    r.u32(0);
    r.b.resize(value_at + 1000000, 0xAB);
    auto got = read_ifd_checked(r.b, ByteOrder::Little, 8);
    ASSERT_FALSE(got.ok());
    EXPECT_EQ(got.error().kind(), CoreError::Kind::Format);
    // Sixteen of them stay under the cap.
    r.b[8] = 16;
    // The byte changed is the low half of the entry count. Values are found by absolute offset, so
    // the shorter table still reaches them.
    EXPECT_EQ(read_ifd(r.b, ByteOrder::Little, 8)->size(), 16u);
}

TEST(ExifTypeSize, TiffTypes) {
    // Indexed by TIFF type number; a rational, type 5, takes 8 bytes. Types 0 and 13 are unknown
    // and give 0, as does any far larger number.
    const uint32_t want[14] = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8, 0};
    for (uint16_t t = 0; t < 14; ++t) EXPECT_EQ(tiff_type_size(t), want[t]) << t;
    EXPECT_EQ(tiff_type_size(0xFFFF), 0u);
}

TEST(ExifDirectories, FollowsExifAndGpsPointers) {
    Raw r(false);
    const size_t ifd0_at = r.b.size();
    // The two pointers start as zero because the directories they lead to are not yet placed.
    r.ifd({entry(271, 2, 4, ascii("Cam")), entry(34665, 4, 1, r.enc32(0)), entry(34853, 4, 1, r.enc32(0))});
    const uint32_t exif_at = r.ifd({entry(33437, 5, 1, r.rational(28, 10))});
    const uint32_t gps_at = r.ifd({entry(1, 2, 2, ascii("N"))});
    // Past the count and the first entry, 8 bytes into the second entry, is its value field: 8 + 2
    // + 12 + 8 = 30. The GPS pointer in the third entry is at 42.
    r.put_u32(ifd0_at + 2 + 12 + 8, exif_at);
    r.put_u32(ifd0_at + 2 + 24 + 8, gps_at);
    auto dirs = read_exif_directories(r.b);
    ASSERT_TRUE(dirs.ok());
    EXPECT_EQ(dirs->order, ByteOrder::Big);
    // The pointer entries themselves stay in the IFD0 list.
    EXPECT_EQ(dirs->ifd0.size(), 3u);
    ASSERT_EQ(dirs->exif.size(), 1u);
    EXPECT_EQ(dirs->exif[0].tag, 33437);
    ASSERT_TRUE(dirs->gps.has_value());
    EXPECT_EQ(dirs->gps->at(0).value, ascii("N"));

    // A pointer to nowhere leaves the Exif IFD empty and the GPS IFD absent.
    r.put_u32(ifd0_at + 2 + 12 + 8, 0x00FFFFFF);
    r.put_u32(ifd0_at + 2 + 24 + 8, 0x00FFFFFF);
    dirs = read_exif_directories(r.b);
    ASSERT_TRUE(dirs.ok());
    EXPECT_TRUE(dirs->exif.empty());
    EXPECT_FALSE(dirs->gps.has_value());
}

TEST(ExifDirectories, UnreadableHeaderOrIfd0) {
    // One byte short of a header, then an IFD0 offset far outside the block. An IFD0 with no
    // entries, by contrast, is readable.
    EXPECT_FALSE(read_exif_directories(Bytes{'I', 'I', 42, 0, 8, 0, 0}).ok());
    EXPECT_FALSE(read_exif_directories(Bytes{'I', 'I', 42, 0, 0xF0, 0xFF, 0xFF, 0xFF}).ok());
    EXPECT_TRUE(read_exif_directories(Bytes{'I', 'I', 42, 0, 8, 0, 0, 0, 0, 0}).ok());
}

// Lens fields --------------------------------------------------------------------------

Bytes lens_block(bool le, const std::vector<IfdEntry>& ifd0_extra, const std::vector<IfdEntry>& exif_entries) {
    Raw r(le);
    std::vector<IfdEntry> ifd0 = ifd0_extra;
    // The pointer goes last, after the caller's entries, so its place follows from the size of the
    // list. It is filled in once the Exif directory has been placed.
    ifd0.push_back(entry(34665, 4, 1, r.enc32(0)));
    const size_t at = r.b.size();
    r.ifd(ifd0);
    const uint32_t exif_at = r.ifd(exif_entries);
    r.put_u32(at + 2 + 12 * (ifd0.size() - 1) + 8, exif_at);
    return r.b;
}

TEST(ExifLens, ReadsCameraLensAndNumbers) {
    for (bool le : {true, false}) {
        Raw enc(le);
        // The texts carry padding to be trimmed: spaces and two NULs after the make, a space
        // before the model and a tab after the lens name.
        const Bytes block = lens_block(
            le, {entry(271, 2, 9, Bytes{'N', 'i', 'k', 'o', 'n', ' ', ' ', 0, 0}), entry(272, 2, 5, ascii(" D80"))},
            {entry(33437, 5, 1, enc.rational(28, 10)), entry(37386, 5, 1, enc.rational(35, 1)),
             entry(42036, 2, 11, ascii("AF-S 35mm\t"))});
        auto lens = parse_exif_for_lens_profile(block);
        ASSERT_TRUE(lens.has_value());
        EXPECT_EQ(lens->make, "Nikon");
        EXPECT_EQ(lens->model, "D80");
        EXPECT_EQ(lens->lens_model, "AF-S 35mm");
        EXPECT_EQ(lens->focal_length, 35.0f);
        EXPECT_EQ(lens->f_number, 2.8f);
    }
}

TEST(ExifLens, FirstMatchingEntryDecides) {
    Raw enc(true);
    // An entry of the wrong type does not count as a match, so the make comes from the second 271
    // entry.
    const Bytes block = lens_block(true, {entry(271, 7, 4, ascii("abc")), entry(271, 2, 4, ascii("xyz"))},
                                   {entry(33437, 3, 1, enc.enc16(4)),  // not RATIONAL: passed over
                                    entry(33437, 5, 1, enc.rational(28, 0)), entry(33437, 5, 1, enc.rational(4, 1)),
                                    entry(37386, 5, 1, enc.rational(0xFFFFFFFF, 1))});
    auto lens = parse_exif_for_lens_profile(block);
    ASSERT_TRUE(lens.has_value());
    EXPECT_EQ(lens->make, "xyz");
    EXPECT_EQ(lens->model, "");
    // 28/0 is the first entry of the right type, so it decides and gives 0. The valid 4/1 after it
    // is not consulted.
    EXPECT_EQ(lens->f_number, 0.0f);
    EXPECT_EQ(lens->focal_length, 4294967296.0f);  // the numerator as an unsigned 32-bit number
}

TEST(ExifLens, NoneForUnreadableBlock) {
    EXPECT_FALSE(parse_exif_for_lens_profile(Bytes{'I', 'I', 42, 0}).has_value());
    // IFD0's entry table runs past the end of the block.
    EXPECT_FALSE(parse_exif_for_lens_profile(Bytes{'I', 'I', 42, 0, 8, 0, 0, 0, 2, 0, 1, 1, 2, 0, 4, 0, 0, 0}));
    // No Exif IFD: the camera texts are still read.
    Raw r(true);
    // This block has no pointer to an Exif directory, so the numbers keep their zero default.
    r.ifd({entry(271, 2, 4, ascii("Cam"))});
    auto lens = parse_exif_for_lens_profile(r.b);
    ASSERT_TRUE(lens.has_value());
    EXPECT_EQ(lens->make, "Cam");
    EXPECT_EQ(lens->focal_length, 0.0f);
}

TEST(ExifAsciiText, DecodingAndTrimming) {
    struct Case {
        Bytes in;
        std::string out;
    };
    // The bytes EF BF BD are U+FFFD, the replacement character, in UTF-8. The expected text before
    // "b" is a separate literal because b is a hex digit and would otherwise be read as part of
    // the escape. The string with an inner NUL needs its length given, or it would end at that
    // NUL.
    const std::vector<Case> cases = {
        {{'A', ' ', 0, 0}, "A"},
        {{' ', 0, 'A', 0}, std::string("\0A", 2)},  // an inner NUL is not white space
        {{0xC3, 0xA9, 't', 0xC3, 0xA9}, "\xC3\xA9t\xC3\xA9"},
        {{'a', 0xFF, 'b'}, "a\xEF\xBF\xBD" "b"},
        {{'a', 0xE2, 0x82}, "a\xEF\xBF\xBD"},             // truncated sequence: one replacement
        {{0xED, 0xA0, 0x80}, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // surrogate: each byte replaced
        {{0xF0, 0x9F, 0x98, 0x80}, "\xF0\x9F\x98\x80"},
        {{0xE3, 0x80, 0x80, 'x', 0xC2, 0xA0}, "x"},  // ideographic and no-break spaces trimmed
        {{}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(exif_ascii_text(c.in), c.out);
}

}  // namespace
}  // namespace orvane
