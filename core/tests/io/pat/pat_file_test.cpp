// Pattern files and embedded pattern lists: the modes read, the channel forms, the
// writer's layout and ids, the failures and the allocation limits.
#include <gtest/gtest.h>

#include <cstdio>

#include "io/pat/pat_bytes.h"
#include "io/pat/pat_reader.h"
#include "io/pat/pat_writer.h"
#include "support/peer_required.h"
#include "support/temp_folder.h"
#include "support/file_bytes.h"

namespace orvane {
namespace {

using test::pat_file;
using test::pat_record;
using test::PatChannel;
using Bytes = std::vector<uint8_t>;

const std::string kPrefix = "not a Photoshop pattern (.pat) file: ";

// Three different colour values make a swapped channel visible, and alpha applies to each pixel
// alike.
Pattern solid(std::string name, uint32_t w, uint32_t h, float alpha = 1.f) {
    Pattern p{std::move(name), w, h, {}};
    for (uint32_t i = 0; i < w * h; ++i) p.pixels.insert(p.pixels.end(), {1.f, 0.5f, 0.f, alpha});
    return p;
}

// Folds a result into one string, so a test compares the complete message and an unexpected
// success shows up as "ok".
std::string error_of(const Bytes& b) {
    auto r = read_pat_file(b);
    return r.ok() ? "ok" : r.error().text();
}

TEST(PatReader, HeaderFailures) {
    // Three bytes are too few for the signature itself, while the seven bytes further down stop
    // inside the record count. Both must report an early end, not a wrong signature or version.
    EXPECT_EQ(error_of(Bytes{'8', 'B', 'P'}), kPrefix + "file ends early");
    EXPECT_EQ(error_of(Bytes{'8', 'B', 'P', 'S', 0, 1, 0, 0, 0, 0}), kPrefix + "no 8BPT signature");
    EXPECT_EQ(error_of(Bytes{'8', 'B', 'P', 'T', 0, 2, 0, 0, 0, 0}), kPrefix + "unknown version");
    EXPECT_EQ(error_of(Bytes{'8', 'B', 'P', 'T', 0, 1, 0}), kPrefix + "file ends early");
    Bytes bad_record = pat_record(3, 1, 1, "x", {});
    // Byte 3 is the low byte of the record's leading big-endian version, so the record now claims
    // version 2.
    bad_record[3] = 2;
    EXPECT_EQ(error_of(pat_file({bad_record})), kPrefix + "unknown pattern version");
    EXPECT_EQ(error_of(pat_file({pat_record(3, 1, 1, "x", {}, 2)})), kPrefix + "unknown pattern data version");
    // A repeat header as the last byte of a row's data.
    PatChannel rle{true, 8, 0, 0, 1, {0, 1, 0xFE}};
    // The row count says one byte, and that byte, 0xFE (-2), asks for the next byte three times.
    // No value follows it.
    EXPECT_EQ(error_of(pat_file({pat_record(1, 1, 1, "x", {rle})})), kPrefix + "truncated RLE run");
}

TEST(PatReader, ModesAndChannels) {
    // A CMYK record among two is skipped without failing.
    Bytes cmyk = pat_record(4, 1, 1, "cmyk", {PatChannel{true, 8, 0, 0, 0, {9}}});
    // Samples 0 and 255 become a black and a white pixel, grey copied to all three colours and
    // alpha 1 because no alpha channel is written.
    Bytes grey = pat_record(1, 2, 1, "grey", {PatChannel{true, 8, 0, 0, 0, {0, 255}}});
    auto two = read_pat_file(pat_file({cmyk, grey}));
    ASSERT_TRUE(two.ok());
    ASSERT_EQ(two->size(), 1u);
    EXPECT_EQ((*two)[0].name, "grey");
    EXPECT_EQ((*two)[0].pixels, (std::vector<float>{0, 0, 0, 1, 1, 1, 1, 1}));

    // 16-bit samples keep their high byte.
    Bytes wide = pat_record(3, 1, 1, "w", {PatChannel{true, 16, 0, 0, 0, {0x33, 0x01}},
                                           PatChannel{true, 16, 0, 0, 0, {0x66, 0xFF}},
                                           PatChannel{true, 16, 0, 0, 0, {0xFF, 0x00}}});
    auto w = read_pat_file(pat_file({wide}));
    ASSERT_TRUE(w.ok());
    // The low bytes 0x01, 0xFF and 0x00 must leave no trace: 0x66FF reads as 0x66 / 255, not
    // rounded up to 0x67.
    EXPECT_EQ((*w)[0].pixels, (std::vector<float>{0x33 / 255.f, 0x66 / 255.f, 1.f, 1.f}));

    // Grey with alpha in entry 3; short raw data reads as zeros; RLE rows.
    std::vector<PatChannel> with_alpha = {PatChannel{true, 8, 0, 0, 0, {51}}, PatChannel{false, 8, 0, 0, 0, {}}, PatChannel{false, 8, 0, 0, 0, {}},
                                          PatChannel{true, 8, 0, 0, 0, {}}};
    // Two samples replace the single one above, one for each pixel: 51 / 255 = 0.2 and 102 / 255 =
    // 0.4.
    with_alpha[0].data = {51, 102};
    // One alpha byte for two pixels: the first gets 128 / 255 and the second falls back to 0.
    with_alpha[3].data = {128};
    auto a = read_pat_file(pat_file({pat_record(1, 2, 1, "a", with_alpha)}));
    ASSERT_TRUE(a.ok());
    EXPECT_EQ((*a)[0].pixels, (std::vector<float>{0.2f, 0.2f, 0.2f, 128 / 255.f, 0.4f, 0.4f, 0.4f, 0.f}));
    PatChannel rle{true, 8, 0, 0, 1, {}};
    // Two big-endian row counts, 2 and 3, come first. Row one is 0xFF, 9: repeat 9 twice. Row two
    // is 0x01, 7, 8: copy two literal bytes.
    rle.data = {0, 2, 0, 3, 0xFF, 9, 0x01, 7, 8};
    auto r = read_pat_file(pat_file({pat_record(1, 2, 2, "r", {rle})}));
    ASSERT_TRUE(r.ok());
    // Pixels are four floats each, so indices 0, 4, 8 and 12 are the red values of the 2 × 2
    // pixels in row order.
    EXPECT_EQ((*r)[0].pixels[0], 9 / 255.f);
    EXPECT_EQ((*r)[0].pixels[4], 9 / 255.f);
    EXPECT_EQ((*r)[0].pixels[8], 7 / 255.f);
    EXPECT_EQ((*r)[0].pixels[12], 8 / 255.f);

    // Indexed colours come from the table; a channel of another size is dropped.
    auto idx = read_pat_file(pat_file({pat_record(2, 1, 1, "i", {PatChannel{true, 8, 0, 0, 0, {10}}})}));
    ASSERT_TRUE(idx.ok());
    EXPECT_EQ((*idx)[0].pixels, (std::vector<float>{10 / 255.f, 245 / 255.f, 7 / 255.f, 1.f}));
    // The channel is 2 × 1 in a 1 × 1 record. Its 200s must not reach the pixel, which stays black
    // and opaque.
    auto odd = read_pat_file(pat_file({pat_record(1, 1, 1, "o", {PatChannel{true, 8, 2, 1, 0, {200, 200}}})}));
    ASSERT_TRUE(odd.ok());
    EXPECT_EQ((*odd)[0].pixels, (std::vector<float>{0, 0, 0, 1}));
}

TEST(PatReader, SizesTheDataCannotBackAreRefused) {
    // 30000 × 30000 claimed by a record of a few bytes: refused before anything is allocated.
    EXPECT_EQ(error_of(pat_file({pat_record(3, 30000, 30000, "big", {PatChannel{true, 8, 0, 0, 0, {1}}})})),
              kPrefix + "file ends early");
    EXPECT_EQ(error_of(pat_file({pat_record(3, 40000, 1, "wide", {})})), kPrefix + "file ends early");
    // 64 × 64 on 4096 raw bytes of three channels stays readable; the same size on 20 bytes does not.
    EXPECT_EQ(error_of(pat_file({pat_record(1, 64, 64, "ok", {PatChannel{true, 8, 0, 0, 0, Bytes(4096, 3)}})})), "ok");
    // 640 × 640 needs 409600 raw samples. Short raw data is zero-filled only within limits: one
    // missing byte passed in the alpha case above, but 20 bytes for this size are refused.
    EXPECT_EQ(error_of(pat_file({pat_record(1, 640, 640, "no", {PatChannel{true, 8, 0, 0, 0, Bytes(20, 3)}})})),
              kPrefix + "file ends early");
}

// The channel entries of a written record: each entry's length field.
std::vector<uint32_t> entry_lengths(const Bytes& file) {
    ByteReader in(file);
    // Steps over the file header (signature 4, version 2, count 4) and the first record's version,
    // mode, height and width, landing on the name length. Only the first record is examined.
    in.seek(10 + 4 + 4 + 2 + 2);
    const uint32_t units = in.u32_be();
    // The name length counts UTF-16 units of two bytes each; the id after it has a single length
    // byte.
    in.skip(units * 2);
    in.skip(in.u8());
    in.skip(4);
    const uint32_t list_length = in.u32_be();
    const size_t end = in.position() + list_length;
    // The rectangle takes 16 bytes and the channel count 4; the entries start right after them.
    in.skip(20);
    std::vector<uint32_t> lengths;
    // The list length bounds the walk, so bytes after the list are not taken for entries. An
    // unwritten entry is just a zero word with no length, recorded here as 0.
    while (in.position() + 4 <= end) {
        if (in.u32_be() == 0) {
            lengths.push_back(0);
            continue;
        }
        const uint32_t n = in.u32_be();
        lengths.push_back(n);
        in.skip(n);
    }
    return lengths;
}

TEST(PatWriter, ChannelEntriesAndAlpha) {
    const Pattern opaque = solid("Solid", 2, 2);
    // A raw 2 × 2 channel is 23 header bytes plus 4 samples, hence 27. An opaque pattern stops
    // after its three colour entries.
    EXPECT_EQ(entry_lengths(encode_pat_file(std::span(&opaque, 1), false)), (std::vector<uint32_t>{27, 27, 27}));
    Pattern one_clear = opaque;
    // Index 3 is the first pixel's alpha. One pixel below full alpha is enough to make the writer
    // add an alpha channel, which goes in the last of 26 entries and not straight after the
    // colours.
    one_clear.pixels[3] = 0.f;
    const auto lengths = entry_lengths(encode_pat_file(std::span(&one_clear, 1), false));
    ASSERT_EQ(lengths.size(), 26u);
    EXPECT_EQ(lengths.back(), 27u);
    // With the second argument true, even an opaque pattern gets the full 26 entries.
    EXPECT_EQ(entry_lengths(encode_pat_file(std::span(&opaque, 1), true)).size(), 26u);
}

TEST(PatWriter, NamesIdsAndReadingBack) {
    std::vector<Pattern> list = {solid("Rough Stone #2!", 3, 2, 0.5f), solid("a=b", 1, 1), solid("Đá", 1, 1)};
    const Bytes file = encode_pat_file(list, false);
    auto back = read_pat_file(file);
    ASSERT_TRUE(back.ok());
    ASSERT_EQ(back->size(), 3u);
    EXPECT_EQ((*back)[0].name, "Rough Stone #2!");
    // A name containing '=' does not survive the trip: stored names put the display name behind a
    // '=', and here the text before the name's own '=' is lost too.
    EXPECT_EQ((*back)[1].name, "b");
    EXPECT_EQ((*back)[2].name, "Đá");
    // Samples are stored in 8 bits, so 0.5 becomes 127.5, rounds to 128 and comes back as 128 /
    // 255.
    EXPECT_EQ((std::vector<float>((*back)[0].pixels.begin(), (*back)[0].pixels.begin() + 4)),
              (std::vector<float>{1.f, 128 / 255.f, 0.f, 128 / 255.f}));
    // The part before '=' drops spaces and ASCII punctuation but, as the next check shows, keeps
    // letters and signs outside ASCII. The display name after '=' is unchanged.
    EXPECT_EQ(stored_pattern_name("Rough Stone #2!"), "$$$/Presets/Patterns/RoughStone2=Rough Stone #2!");
    EXPECT_EQ(stored_pattern_name("Đá ½"), "$$$/Presets/Patterns/Đá½=Đá ½");
    // The second pattern's id carries its position.
    const std::string id = pattern_id_for_name("a=b", 1);
    // Searches the raw bytes because read_pat_file's patterns are checked by name and pixels only.
    // The same call with another position would not match the file.
    EXPECT_NE(std::search(file.begin(), file.end(), id.begin(), id.end()), file.end());
    EXPECT_EQ(id.substr(8, 6), "-0001-");
}

// Each record follows a 4-byte length that leaves out the zero padding. Since every record starts
// on a multiple of four, padding the total size also pads the record.
Bytes embedded_list(const std::vector<Pattern>& patterns) {
    Bytes out;
    for (const Pattern& p : patterns) {
        const Bytes record = encode_psd_pattern_record(p);
        test::DescBytes len;
        len.u32(uint32_t(record.size()));
        out.insert(out.end(), len.b.begin(), len.b.end());
        out.insert(out.end(), record.begin(), record.end());
        while (out.size() % 4) out.push_back(0);
    }
    return out;
}

TEST(PatEmbedded, ListsReadWithTheirIds) {
    const Bytes list = embedded_list({solid("One", 3, 1), solid("Two", 1, 3, 0.f)});
    auto records = parse_pat_patterns(list);
    ASSERT_TRUE(records.ok());
    ASSERT_EQ(records->size(), 2u);
    // Embedded records are encoded without a list position, so their ids use 0 wherever they
    // stand; in the psd-tools test the second pattern's id does too.
    EXPECT_EQ((*records)[0].id, pattern_id_for_name("One", 0));
    EXPECT_EQ((*records)[1].pattern.pixels[3], 0.f);
}

TEST(PatEmbedded, PsdToolsParsesOurList) {
    test::TempDir dir;
    ASSERT_TRUE(dir.ok());
    const char* python = "/usr/bin/python3";
    // Importing the module, not merely starting the interpreter, is the check, as Python may be
    // installed without psd_tools.
    ORVANE_REQUIRE_PEER(test::tool_answers({python, "-c", "import psd_tools.psd.patterns"}, "python3-psd-tools"));
    const std::string path = dir.file("patterns.bin").string();
    test::write_bytes(path, embedded_list({solid("Alpha Beta", 3, 2), solid("Clear", 2, 2, 0.f)}));
    const std::string script =
        "import sys\n"
        "from psd_tools.psd.patterns import Patterns\n"
        "ps = Patterns.frombytes(open(sys.argv[1], 'rb').read())\n"
        "for p in ps:\n"
        "    print(p.name, p.pattern_id, tuple(p.point), len([c for c in p.data.channels if c.is_written]))\n";
    const auto run = test::run_tool({python, "-c", script, path});
    ASSERT_TRUE(test::succeeded(run, "psd-tools"));
    // The point prints height first, so the 3 × 2 pattern shows (2, 3). The final number counts
    // written channels: 3 for the opaque pattern, 4 for the one with alpha.
    const std::string expect = "$$$/Presets/Patterns/AlphaBeta=Alpha Beta " + pattern_id_for_name("Alpha Beta", 0) +
                               " (2, 3) 3\n$$$/Presets/Patterns/Clear=Clear " + pattern_id_for_name("Clear", 0) +
                               " (2, 2) 4\n";
    EXPECT_EQ(run.out, expect);
}

}  // namespace
}  // namespace orvane
