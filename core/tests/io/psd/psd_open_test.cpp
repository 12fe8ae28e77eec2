// The PSD open front: its fallback to the section reader, the patterns a file brings,
// and files cut at every length.
#include <gtest/gtest.h>

#include <zlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "base/parallel.h"
#include "composite/flatten_documents.h"
#include "io/pat/pat_writer.h"
#include "io/psd/psd_open.h"
#include "support/psd_test_files.h"
#include "model/pattern_library.h"
#include "model/pattern_registration.h"
#include "support/temp_folder.h"

namespace orvane {
namespace {

using namespace orvane::test;

// Channel -1 is the PSD transparency channel, filled with 255 so the layer is opaque. Channel 0 is
// the one colour plane, which makes the record fit single-channel files. The planes hold size *
// size samples, so bottom and right have to stay in step with them.
TestRecord solid_layer(std::string name, uint8_t grey, int32_t size = 2) {
    TestRecord r;
    r.name = std::move(name);
    r.bottom = size;
    r.right = size;
    r.channels = {{-1, raw_channel(Bytes(size_t(size * size), 255))}, {0, raw_channel(Bytes(size_t(size * size), grey))}};
    return r;
}

// Bottom first: "Back", then a group "G" holding "In 1" (clipped) and "In 2", then "Top".
std::vector<TestRecord> grouped_records() {
    std::vector<TestRecord> records;
    records.push_back(solid_layer("Back", 10));
    // Bottom-first order puts the type 3 divider before the members and the type 1 folder record
    // after them. Moving either one changes which layers land in the group.
    TestRecord divider;
    divider.name = "</Layer group>";
    divider.blocks = section_block(3);
    records.push_back(divider);
    records.push_back(solid_layer("In 1", 20));
    // Applies to "In 1", the record just pushed. The section reader is expected to drop the flag
    // with a warning.
    records.back().clipping = 1;
    records.push_back(solid_layer("In 2", 30));
    TestRecord folder;
    folder.name = "G";
    // Bit 0x02 of the record flags means hidden, so the group must come back with visible false.
    folder.flags = 0x02;
    folder.blocks = section_block(1, "pass");
    records.push_back(folder);
    records.push_back(solid_layer("Top", 40));
    records.back().opacity = 128;
    return records;
}

// Lists one level only. A group gives its own name, and its members need a second call on
// children().
std::vector<std::string> names_of(const LayerChildren& list) {
    std::vector<std::string> out;
    for (const Layer& l : list) out.push_back(l.props.name);
    return out;
}

// Mode 7 forces the fallback, so the checks below describe what the section reader keeps (names,
// nesting, visibility, opacity, pass-through blending) and what it loses (clipping and masks).
TEST(PsdOpen, SectionReaderTakesOverWhenTheReaderRefuses) {
    TestPsd f;
    f.mode = 7;  // Multichannel: refused by the document reader, read as grey by the other
    f.channels = 1;
    f.layers = grouped_records();
    Result<PsdRead> read = assemble_psd_document(psd_bytes(f), std::string("multi"));
    ASSERT_TRUE(read) << read.error().fmt();
    const Document& doc = read->document;
    EXPECT_EQ(doc.name, "multi");
    EXPECT_EQ(names_of(doc.layers), (std::vector<std::string>{"Back", "G", "Top"}));
    const Layer& group = doc.layers[1];
    ASSERT_TRUE(group.is_group());
    EXPECT_FALSE(group.props.visible);
    EXPECT_EQ(group.props.blend_mode, BlendMode::PassThrough);
    EXPECT_EQ(names_of(*group.children()), (std::vector<std::string>{"In 1", "In 2"}));
    EXPECT_FALSE((*group.children())[0].props.clipped);
    EXPECT_EQ(doc.layers[2].props.opacity, 128 / 255.f);
    // Sample 40 of the single grey plane is repeated in r, g and b, and the 255 in channel -1
    // gives alpha 1.
    const Rgba grey = doc.layers[2].tiles()->read_pixel(1, 1);
    EXPECT_EQ(grey, (Rgba{40 / 255.f, 40 / 255.f, 40 / 255.f, 1.f}));
    // Order matters here: the section reader's own remarks come first, then the document reader's
    // refusal, quoted in brackets.
    EXPECT_EQ(read->warnings,
              (std::vector<std::string>{"layer 'In 1' uses a clipping mask, which is not supported yet",
                                        "layer masks were not imported (invalid file format: PSD: only RGB, grey, "
                                        "CMYK, Lab, Indexed and Bitmap documents are supported)"}));
}

TEST(PsdOpen, DamagedRecordKeepsTheLayersBeforeIt) {
    TestPsd f;
    f.mode = 1;
    f.channels = 1;
    f.layers = std::vector<TestRecord>{solid_layer("Kept", 50), solid_layer("Broken", 60)};
    f.merged = raw_merged(1, 2, 2, {99});
    Bytes bytes = psd_bytes(f);
    const std::string text(bytes.begin(), bytes.end());
    // The inner find returns the first record's signature; starting one byte later makes the outer
    // find stop at the second. Changing that byte damages "Broken" and leaves "Kept" as it was.
    const size_t second = text.find("8BIMnorm", text.find("8BIMnorm") + 1);
    bytes[second] = 'X';
    Result<PsdRead> read = assemble_psd_document(bytes, std::nullopt);
    ASSERT_TRUE(read) << read.error().fmt();
    // With no name passed in, the document is called "Untitled".
    EXPECT_EQ(read->document.name, "Untitled");
    EXPECT_EQ(names_of(read->document.layers), std::vector<std::string>{"Kept"});
    EXPECT_EQ(read->warnings.back(), "layer masks were not imported (invalid file format: PSD: bad layer record signature)");
}

TEST(PsdOpen, ZipMergedImageIsInflatedByTheSectionReader) {
    TestPsd f;
    f.mode = 1;
    f.channels = 1;
    Bytes merged;
    // Compression code 2 is ZIP without prediction. The document reader refuses it for the merged
    // image, which hands the file to the section reader.
    put_u16(merged, 2);
    // compressBound gives the worst-case size. compress then stores the real length in size, and
    // the resize drops the unused tail, which would otherwise end up in the file.
    uLongf size = compressBound(4);
    Bytes packed(size);
    const Bytes plane{0, 85, 170, 255};
    compress(packed.data(), &size, plane.data(), 4);
    packed.resize(size);
    put_bytes(merged, packed);
    f.merged = merged;
    Result<PsdRead> read = assemble_psd_document(psd_bytes(f), std::nullopt);
    ASSERT_TRUE(read) << read.error().fmt();
    ASSERT_EQ(names_of(read->document.layers), std::vector<std::string>{"Background"});
    // The plane is stored row by row, so in a 2-pixel-wide image (1, 0) is sample 1, value 85, and
    // (1, 1) is sample 3, value 255. Checking both would expose swapped rows and columns.
    EXPECT_EQ(read->document.layers[0].tiles()->read_pixel(1, 1), (Rgba{1.f, 1.f, 1.f, 1.f}));
    EXPECT_EQ(read->document.layers[0].tiles()->read_pixel(1, 0), (Rgba{85 / 255.f, 85 / 255.f, 85 / 255.f, 1.f}));
    EXPECT_EQ(read->warnings, std::vector<std::string>{"layer masks were not imported (invalid file format: PSD: "
                                                       "ZIP-compressed image data is not supported)"});
}

// Pixels are RGBA floats, four per pixel, so 2 × 1 needs eight values. The red argument changes
// only the first pixel, which lets two patterns share a name and still differ.
Pattern small_pattern(std::string name, float red) {
    Pattern p;
    p.name = std::move(name);
    p.width = 2;
    p.height = 1;
    p.pixels = {red, 0.f, 0.f, 1.f, 0.f, 1.f, 0.f, 1.f};
    return p;
}

Bytes pattern_block(const Pattern& p) {
    const Bytes record = encode_psd_pattern_record(p);
    Bytes data;
    // The length is written before the padding is added, so it counts the record alone. The zeros
    // after it bring the block's data to a multiple of four bytes.
    put_u32(data, uint32_t(record.size()));
    put_bytes(data, record);
    while (data.size() % 4) data.push_back(0);
    return tagged_block("Patt", data);
}

TEST(PsdOpen, PatternsComeBackWithTheDocumentAndAreAddedOnlyByTheOpen) {
    // The pattern library outlives a single test, so the test sets its starting content here and
    // empties it at the end.
    replace_library_patterns({small_pattern("Red", 1.f), small_pattern("Same", 0.f)});
    TestPsd f;
    f.layers = std::vector<TestRecord>{solid_layer("L", 1)};
    f.global_blocks = pattern_block(small_pattern("Red", 0.2f));
    put_bytes(f.global_blocks, pattern_block(small_pattern("Same", 0.f)));
    TempDir dir;
    // Two dots in the name check that only the last extension is removed, giving "poster.final".
    const std::filesystem::path path = dir.file("poster.final.psd");
    {
        const Bytes bytes = psd_bytes(f);
        // The stream is a temporary, closed at the end of this statement, so the bytes are on disk
        // before the file is read back.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    const FileFormat row = psd_file_format("PSD", {"psd"});
    Result<OpenedFile> opened = row.read(path, {});
    ASSERT_TRUE(opened) << opened.error().fmt();
    EXPECT_EQ(opened->document.name, "poster.final");
    ASSERT_EQ(opened->patterns.size(), 2u);
    EXPECT_EQ(opened->patterns[0].name, "Red");
    // Reading registers nothing (thumbnails read too).
    EXPECT_EQ(library_pattern_names(), (std::vector<std::string>{"Red", "Same"}));
    // The open adds the differing "Red" beside the library's and skips the equal "Same".
    EXPECT_EQ(add_opened_patterns(std::move(opened->patterns)), 1u);
    // "Red" may appear twice because a name alone does not make a duplicate: the file's red is 0.2
    // and the library's is 1.
    EXPECT_EQ(library_pattern_names(), (std::vector<std::string>{"Red", "Same", "Red"}));
    // Of two patterns with one name, the lookup returns the one added last.
    EXPECT_EQ(find_library_pattern("Red")->pixels[0], 0.2f);
    replace_library_patterns({});
}

// A cut file may still open, for instance with fewer layers, so success is accepted at any length.
// What is fixed is the form of a failure: kind Format and a text starting with "PSD: ".
TEST(PsdOpen, EveryPrefixOpensOrFailsWithThePsdPrefix) {
    std::vector<Bytes> fixtures;
    TestPsd grouped;
    grouped.layers = grouped_records();
    grouped.resources = resource_block(1037, Bytes{0, 0, 0, 90});
    fixtures.push_back(psd_bytes(grouped));
    TestPsd psb;
    psb.psb = true;
    psb.mode = 1;
    psb.channels = 1;
    psb.layers = std::vector<TestRecord>{solid_layer("P", 7, 3)};
    fixtures.push_back(psd_bytes(psb));
    TestPsd merged;
    merged.channels = 4;
    merged.mode = 4;
    merged.merged = raw_merged(4, 2, 2, {1, 2, 3, 4});
    fixtures.push_back(psd_bytes(merged));
    for (const Bytes& whole : fixtures) {
        // Runs from the empty file up to and including the whole one, copying each prefix so that
        // the buffer really ends at n.
        for (size_t n = 0; n <= whole.size(); ++n) {
            const Bytes prefix(whole.begin(), whole.begin() + ptrdiff_t(n));
            Result<PsdRead> read = assemble_psd_document(prefix, std::nullopt);
            if (!read) {
                EXPECT_TRUE(read.error().text().starts_with("PSD: ")) << n << ": " << read.error().fmt();
                EXPECT_EQ(read.error().kind(), CoreError::Kind::Format);
            }
        }
        // Without this, a reader that refused everything would pass the loop above.
        EXPECT_TRUE(assemble_psd_document(whole, std::nullopt));
    }
}

// Tiles are sparse, so the coordinate lists are compared first; after that each coordinate exists
// in both maps. memcmp asks for bit-identical floats, with no tolerance.
bool same_tiles(const TileMap& a, const TileMap& b) {
    if (a.sorted_coords() != b.sorted_coords()) return false;
    for (const TileCoord& c : a.sorted_coords())
        if (std::memcmp(a.tile(c.tx, c.ty), b.tile(c.tx, c.ty), kColorTileFloats * sizeof(float)) != 0) return false;
    return true;
}

bool same_layers(const LayerChildren& a, const LayerChildren& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // Ids are compared too, so layers must be numbered in the same order whatever the thread
        // count.
        if (a[i].props != b[i].props || a[i].id != b[i].id || a[i].mask.has_value() != b[i].mask.has_value()) return false;
        if (a[i].tiles() && !same_tiles(*a[i].tiles(), *b[i].tiles())) return false;
        if (a[i].mask && !same_tiles(*a[i].mask->layer->tiles(), *b[i].mask->layer->tiles())) return false;
        if (a[i].children() && !same_layers(*a[i].children(), *b[i].children())) return false;
    }
    return true;
}

TEST(PsdOpen, OneThreadAndAllThreadsReadTheSamePixels) {
    TestPsd own;
    own.layers = grouped_records();
    (*own.layers)[2].mask = TestMask{0, 0, 2, 2, 0, 0};
    (*own.layers)[2].channels.push_back({-2, raw_channel({10, 0, 200, 0})});
    // Copied after the mask was added, so both files carry the same records. Mode 7 then sends
    // this one through the section reader, and the loop covers both paths.
    TestPsd fallback = own;
    fallback.mode = 7;
    fallback.channels = 1;
    for (const TestPsd& f : {own, fallback}) {
        const Bytes bytes = psd_bytes(f);
        std::optional<Result<PsdRead>> one;
        {
            // The pool has one thread only inside this scope. The second read must stay outside
            // it, or the test would compare two single-threaded runs.
            ScopedPoolSize single(1);
            one = assemble_psd_document(bytes, std::nullopt);
        }
        Result<PsdRead> all = assemble_psd_document(bytes, std::nullopt);
        ASSERT_TRUE(*one && all);
        EXPECT_TRUE(same_layers((*one)->document.layers, all->document.layers));
        EXPECT_EQ((*one)->warnings, all->warnings);
        TileMap flat_one;
        {
            ScopedPoolSize single(1);
            // Flattening is repeated on one thread as well, so the compositor is held to the same
            // rule as the readers.
            flat_one = flatten_document_to_tile_map((*one)->document);
        }
        EXPECT_TRUE(same_tiles(flat_one, flatten_document_to_tile_map(all->document)));
    }
}

// A file that cannot be read is told apart from one with bad content: Io here, Format in the
// prefix test.
TEST(PsdOpen, UnreadableFileIsAnIoError) {
    TempDir dir;
    Result<PsdRead> read = open_psd_document(dir.file("missing.psd"));
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error().kind(), CoreError::Kind::Io);
}

}  // namespace
}  // namespace orvane
