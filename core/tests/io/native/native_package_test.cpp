// The document package: round trips of every model feature, the member layout, the
// errors of damaged or foreign packages, the limits on what a file may declare, and the
// atomic save.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <cmath>
#include <limits>

#include "io/native/native_fixture.h"
#include "io/native/native_layer_members.h"
#include "io/native/native_package.h"
#include "io/native/tile_entry.h"
#include "support/format_table_guard.h"
#include "io/core_file_services.h"
#include "model/document_open.h"

namespace orvane {
namespace {

using namespace native_test;

// The names come in the order in which the reader lists the members, which the layout tests
// compare with the order of writing.
std::vector<std::string> member_names(std::span<const uint8_t> package) {
    auto zip = ZipReader::open(std::make_shared<ZipMemorySource>(package));
    EXPECT_TRUE(zip.ok());
    std::vector<std::string> names;
    if (zip.ok())
        for (const ZipMember& m : zip->members()) names.push_back(m.name);
    return names;
}

std::string manifest_text(std::span<const uint8_t> package) {
    auto zip = ZipReader::open(std::make_shared<ZipMemorySource>(package));
    EXPECT_TRUE(zip.ok());
    if (!zip.ok()) return {};
    // The lookup result is dereferenced directly, so the package passed in must hold
    // manifest.json. The second argument caps the size of the read at 16 MiB.
    auto bytes = zip->read(*zip->find("manifest.json"), 1 << 24);
    EXPECT_TRUE(bytes.ok());
    return bytes.ok() ? std::string(bytes->begin(), bytes->end()) : std::string();
}

std::vector<uint8_t> package_of(const Document& doc) {
    std::vector<uint8_t> out;
    const Status s = write_native_bytes(doc, out);
    EXPECT_TRUE(s.ok()) << (s.ok() ? "" : s.error().fmt());
    return out;
}

// The trip runs model, file, model, file. The first half compares models, the second compares
// bytes, which also catches values that are read back equal but written differently.
TEST(NativePackage, EveryFeatureRoundTripsAndSavesAgainByteIdentical) {
    TempDir dir;
    const Document original = make_feature_document();
    const fs::path first = dir.file("features.orvane");
    const Status saved = save_native_document(original, first);
    ASSERT_TRUE(saved.ok()) << saved.error().fmt();
    EXPECT_TRUE(orvane::test::hidden_temporary_files(dir.path()).empty());

    auto reopened = open_native_document(first);
    ASSERT_TRUE(reopened.ok()) << reopened.error().fmt();
    expect_documents_equal(original, *reopened);
    // Opening rebuilds each vector mask for the canvas.
    const Layer& fill = reopened->layers[3];
    ASSERT_TRUE(fill.vector_mask.has_value());
    EXPECT_EQ(fill.vector_mask->bounds, (Rect{0, 0, 600, 400}));

    // The second file has another name than the first, so identical bytes also show that the
    // target path has no influence on the contents.
    const fs::path second = dir.file("features.orvane.again");
    ASSERT_TRUE(save_native_document(*reopened, second).ok());
    EXPECT_EQ(read_bytes(first), read_bytes(second));
}

TEST(NativePackage, DeepDocumentsKeepEverySampleBit) {
    Document doc = make_embedded_document(0, 16);
    // Near 0.1 half floats lie about 0.00006 apart, so steps of 0.0000001 would collapse into runs
    // of equal values if the tile were stored that way. The infinity in sample 0 must survive as
    // well.
    fill_color_tile(*doc.layers[0].tiles(), 0, 0, [](size_t i) {
        return i == 0 ? std::numeric_limits<float>::infinity() : float(i) * 1.0e-7f + 0.1f;
    });
    const auto bytes = package_of(doc);
    auto back = read_native_bytes(bytes);
    ASSERT_TRUE(back.ok()) << back.error().fmt();
    expect_documents_equal(doc, *back);
    // A 16-bit document is written as version 2, while the 8-bit blank document further down is
    // written as version 1.
    EXPECT_NE(manifest_text(bytes).find("\"version\": 2"), std::string::npos);
}

TEST(NativePackage, EightBitDocumentsStoreHalfFloats) {
    Document doc;
    doc.name = "n";
    doc.width = doc.height = 10;
    Layer l = raster_layer(1, "L");
    fill_color_tile(*l.tiles(), 0, 0, [](size_t) { return 0.1f; });
    doc.layers.push_back(std::move(l));
    auto back = read_native_bytes(package_of(doc));
    ASSERT_TRUE(back.ok());
    // The half float nearest to 0.1 is 1638/16384, which is exactly 0.0999755859375. Any sample
    // would do, as the tile was filled with one value.
    EXPECT_EQ(back->layers[0].tiles()->tile(0, 0)[5], 0.0999755859375f);
}

TEST(NativePackage, MembersStandInTheirOrder) {
    const auto bytes = package_of(make_feature_document());
    // Tiles are ordered by x and then by y: channels/0/0_1 stands before channels/0/1_0. A smart
    // object's package and its filter mask tiles follow the tiles of the layer that owns them. The
    // members of the whole document come after the layers, with the selection last.
    const std::vector<std::string> expected = {
        "manifest.json",
        "tiles/1/-1_0", "tiles/1/0_0", "tiles/1/2_1",
        "tiles/3/1_1", "tiles/4/0_0", "tiles/7/0_-2",
        "tiles/10/0_0", "smart/10.orvane", "smartmask/10/-1_3", "smartmask/10/0_0",
        "exif.bin", "thumbnail.png",
        "channels/0/0_1", "channels/0/1_0",
        "selection/0_0",
    };
    EXPECT_EQ(member_names(bytes), expected);
    // The nested package is complete: its own manifest, tiles, smart object and thumbnail.
    auto zip = ZipReader::open(std::make_shared<ZipMemorySource>(bytes));
    ASSERT_TRUE(zip.ok());
    // The limit is the largest possible number, so the size of the nested package does not matter
    // here.
    auto nested = zip->read(*zip->find("smart/10.orvane"), UINT64_MAX);
    ASSERT_TRUE(nested.ok());
    const std::vector<std::string> inner = {"manifest.json", "tiles/1/0_0", "tiles/1/1_-1", "smart/2.orvane",
                                            "smartmask/2/0_0", "thumbnail.png"};
    EXPECT_EQ(member_names(*nested), inner);
}

TEST(NativePackage, EmptyDocumentHoldsManifestAndThumbnailOnly) {
    // No layer is added and next_id is left alone, so the manifest below also pins the model's
    // default of 1 for it.
    Document doc;
    doc.name = "blank";
    doc.width = 64;
    doc.height = 32;
    const auto bytes = package_of(doc);
    EXPECT_EQ(member_names(bytes), (std::vector<std::string>{"manifest.json", "thumbnail.png"}));
    // The exact text fixes the format: two spaces of indent, an empty list on one line, no line
    // break at the end and no keys for parts the document lacks.
    EXPECT_EQ(manifest_text(bytes),
              "{\n  \"format\": \"orvane\",\n  \"version\": 1,\n  \"name\": \"blank\",\n  \"width\": 64,\n"
              "  \"height\": 32,\n  \"next_id\": 1,\n  \"layers\": [],\n  \"bit_depth\": 8\n}");
}

TEST(NativePackage, OpeningNamesTheDocumentAfterTheFile) {
    TempDir dir;
    Document doc = make_embedded_document(0, 8);
    // The stored name differs from the file's name so that the two sources can be told apart.
    // Opening by path takes the file name without its extension; reading from bytes has no path
    // and keeps the stored name.
    doc.name = "stored name";
    const fs::path path = dir.file("My File.orvane");
    ASSERT_TRUE(save_native_document(doc, path).ok());
    auto opened = open_native_document(path);
    ASSERT_TRUE(opened.ok());
    EXPECT_EQ(opened->name, "My File");
    auto embedded = read_native_bytes(read_bytes(path));
    ASSERT_TRUE(embedded.ok());
    EXPECT_EQ(embedded->name, "stored name");
}

TEST(NativePackage, InstalledReaderOpensByExtension) {
    const testing::FormatTableGuard formats;
    TempDir dir;
    // With the table emptied first, the open below can succeed only through what
    // install_core_file_services() registers.
    clear_file_formats();
    install_core_file_services();
    // The extension is in capitals, so the lookup has to ignore case.
    const fs::path path = dir.file("doc.ORVANE");
    ASSERT_TRUE(save_native_document(make_embedded_document(0, 8), path).ok());
    auto opened = open_document_by_extension(path);
    ASSERT_TRUE(opened.ok()) << opened.error().fmt();
    EXPECT_EQ(opened->layers.size(), 1u);
}

TEST(NativePackage, ThumbnailIsReadWithoutDecoding) {
    TempDir dir;
    const fs::path path = dir.file("t.orvane");
    ASSERT_TRUE(save_native_document(make_embedded_document(0, 8), path).ok());
    auto thumb = read_native_thumbnail(path);
    ASSERT_TRUE(thumb.ok());
    ASSERT_TRUE(thumb->has_value());
    // Every PNG file begins with these eight bytes. Comparing them is enough to show that the
    // thumbnail member came back as stored image data.
    const std::vector<uint8_t> png_signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    EXPECT_TRUE(std::equal(png_signature.begin(), png_signature.end(), (*thumb)->begin()));

    // A package without a thumbnail is a normal result: the call succeeds and the optional is
    // empty. A file that does not exist is an Io error instead.
    const fs::path bare = dir.file("bare.orvane");
    write_bytes(bare, make_package(R"({"format":"orvane","version":1,"name":"b","width":1,"height":1,)"
                                  R"("next_id":1,"layers":[]})"));
    auto none = read_native_thumbnail(bare);
    ASSERT_TRUE(none.ok());
    EXPECT_FALSE(none->has_value());
    EXPECT_EQ(read_native_thumbnail(dir.file("missing.orvane")).error().kind(), CoreError::Kind::Io);
}

// ---- Errors of foreign or damaged packages ----

std::string manifest_with(const std::string& layers, const std::string& extra = "") {
    // `layers` holds layer records joined by commas, without the brackets. `extra` goes behind the
    // closing bracket of the list and must therefore begin with a comma of its own, as in
    // `,"exif":true`.
    return R"({"format":"orvane","version":1,"name":"x","width":100,"height":100,"next_id":5,"layers":[)" + layers +
           "]" + extra + "}";
}

// Stored as half floats, a mask tile takes 131072 bytes and a colour tile 524288, four times as
// much. Each helper therefore yields an entry that is well formed but of the wrong size for the
// other's place.
std::vector<uint8_t> mask_entry() { return encode_half_float_tile(std::vector<float>(kMaskTileFloats, 0.5f)); }
std::vector<uint8_t> color_entry() { return encode_tile_entry(std::vector<float>(kColorTileFloats, 0.5f), false); }

struct ErrorCase {
    const char* what;
    std::string manifest;
    // Left empty when the manifest alone is at fault, or when the point of the case is that a
    // listed member is absent.
    std::vector<std::pair<std::string, std::vector<uint8_t>>> members;
    CoreError::Kind kind;
    std::string plain;  // fmt(), or its start when it ends with "…"
    std::string user;   // user_message(), or its start
};

// A wanted text that ends in the ellipsis matches as a prefix: "manifest error: …" accepts
// whatever follows the space. A lone ellipsis leaves an empty prefix and matches any text, which
// suits cases where the wording is already checked elsewhere.
bool starts_or_equals(const std::string& got, const std::string& want) {
    const std::string ellipsis = "\u2026";
    if (want.size() >= ellipsis.size() && want.compare(want.size() - ellipsis.size(), ellipsis.size(), ellipsis) == 0)
        return got.rfind(want.substr(0, want.size() - ellipsis.size()), 0) == 0;
    // Without the ellipsis the texts must agree in full.
    return got == want;
}

TEST(NativePackage, ErrorsOfDamagedAndForeignPackages) {
    // One raster layer that lists tile (0, 0). The cases that use it differ in what stands under
    // tiles/1/0_0: nothing, damaged data, an entry of the wrong size or one that is too large.
    const std::string raster = R"({"id":1,"name":"L","visible":true,"locked":false,"opacity":1,)"
                               R"("blend_mode":"normal","kind":"raster","tiles":[[0,0]]})";
    // The kind follows the source of the trouble: Manifest when the JSON cannot be read, Archive
    // when a member is missing, Format when a value or entry is unacceptable, and Message for
    // repeated ids. Ids must be unique across the whole tree, masks included, which is why a mask
    // clashes with the group two levels above it. The largest 64-bit id is refused, since the id
    // after it would wrap to 0.
    const std::vector<ErrorCase> cases = {
        {"format in another case", R"({"format":"Orvane","version":1,"name":"x","width":1,"height":1,)"
                                   R"("next_id":1,"layers":[]})",
         {}, CoreError::Kind::Format, "invalid file format: not an orvane document",
         "The file could not be read: not an orvane document"},
        {"newer version", R"({"format":"orvane","version":3,"name":"x","width":1,"height":1,)"
                          R"("next_id":1,"layers":[]})",
         {}, CoreError::Kind::Format, "invalid file format: document version 3 is newer than supported 2",
         "The file could not be read: document version 3 is newer than supported 2"},
        {"missing tile member", manifest_with(raster), {}, CoreError::Kind::Archive,
         "archive error: missing member tiles/1/0_0", "The document file is damaged: missing member tiles/1/0_0"},
        {"unknown layer kind", manifest_with(R"({"id":1,"name":"L","visible":true,"locked":false,"opacity":1,)"
                                             R"("blend_mode":"normal","kind":"Raster"})"),
         {}, CoreError::Kind::Format, "invalid file format: unknown layer kind 'Raster'",
         "The file could not be read: unknown layer kind 'Raster'"},
        {"damaged tile entry", manifest_with(raster), {{"tiles/1/0_0", {0x00, 0x00, 0x08, 0x00, 0xff, 0x13}}},
         CoreError::Kind::Format, "invalid file format: tile decompression failed: \u2026",
         "The file could not be read: tile decompression failed: \u2026"},
        {"mask entry as a layer tile", manifest_with(raster), {{"tiles/1/0_0", mask_entry()}},
         CoreError::Kind::Format, "invalid file format: entry has 131072 bytes, expected 524288",
         "The file could not be read: entry has 131072 bytes, expected 524288"},
        {"layer entry as a selection tile", manifest_with("", R"(,"selection":[[0,0]])"),
         {{"selection/0_0", color_entry()}}, CoreError::Kind::Format,
         "invalid file format: entry has 524288 bytes, expected 131072", "The file could not be read: \u2026"},
        {"missing selection tile", manifest_with("", R"(,"selection":[[0,0]])"), {}, CoreError::Kind::Archive,
         "archive error: missing member selection/0_0", "The document file is damaged: \u2026"},
        {"exif flagged but absent", manifest_with("", R"(,"exif":true)"), {}, CoreError::Kind::Archive,
         "archive error: missing member exif.bin", "The document file is damaged: missing member exif.bin"},
        {"manifest that is no JSON", "{\"format\": orvane}", {}, CoreError::Kind::Manifest, "manifest error: \u2026",
         "The document file is damaged: \u2026"},
        {"manifest with a second value", manifest_with("") + " {}", {}, CoreError::Kind::Manifest,
         "manifest error: trailing characters at line 1 column \u2026", "The document file is damaged: \u2026"},
        {"repeated top-level id", manifest_with(R"({"id":3,"name":"A","visible":true,"locked":false,"opacity":1,)"
                                                R"("blend_mode":"normal","kind":"group"},)"
                                                R"({"id":3,"name":"B","visible":true,"locked":false,"opacity":1,)"
                                                R"("blend_mode":"normal","kind":"group"})"),
         {}, CoreError::Kind::Message, "invalid operation: duplicate layer id LayerId(3)",
         "Duplicate layer id LayerId(3)"},
        {"mask id repeating a layer id deeper in the tree",
         manifest_with(R"({"id":3,"name":"A","visible":true,"locked":false,"opacity":1,"blend_mode":"normal",)"
                       R"("kind":"group","children":[{"id":4,"name":"C","visible":true,"locked":false,)"
                       R"("opacity":1,"blend_mode":"normal","kind":"raster","mask":{"layer":{"id":3,"name":"M",)"
                       R"("visible":true,"locked":false,"opacity":1,"blend_mode":"normal","kind":"raster"},)"
                       R"("enabled":true,"default":1}}]})"),
         {}, CoreError::Kind::Message, "invalid operation: duplicate layer id LayerId(3)", "\u2026"},
        // What a file may declare.
        {"width 0", R"({"format":"orvane","version":1,"name":"x","width":0,"height":1,"next_id":1,"layers":[]})",
         {}, CoreError::Kind::Format, "invalid file format: canvas size 0 x 1 is outside 1 to 30000 pixels",
         "The file could not be read: \u2026"},
        {"height 30001",
         R"({"format":"orvane","version":1,"name":"x","width":5,"height":30001,"next_id":1,"layers":[]})", {},
         CoreError::Kind::Format, "invalid file format: canvas size 5 x 30001 is outside 1 to 30000 pixels", "\u2026"},
        {"bit depth 12", manifest_with("", R"(,"bit_depth":12)"), {}, CoreError::Kind::Format,
         "invalid file format: bit depth 12 is not 8, 16 or 32", "\u2026"},
        {"tile far outside any canvas",
         manifest_with(R"({"id":1,"name":"L","visible":true,"locked":false,"opacity":1,)"
                       R"("blend_mode":"normal","kind":"raster","tiles":[[8388608,0]]})"),
         {}, CoreError::Kind::Format, "invalid file format: tile coordinates (8388608, 0) are out of range", "\u2026"},
        {"oversized tile member", manifest_with(raster), {{"tiles/1/0_0", std::vector<uint8_t>(3u << 20, 0)}},
         CoreError::Kind::Format, "invalid file format: member tiles/1/0_0 declares 3145728 bytes, \u2026", "\u2026"},
        {"largest layer id", manifest_with(R"({"id":18446744073709551615,"name":"L","visible":true,)"
                                           R"("locked":false,"opacity":1,"blend_mode":"normal","kind":"group"})"),
         {}, CoreError::Kind::Format, "invalid file format: layer id 18446744073709551615 is out of range", "\u2026"},
    };
    for (const ErrorCase& c : cases) {
        // The package is built in memory from the manifest and the listed members, so a case can
        // hold combinations that the writer would not produce.
        auto opened = read_native_bytes(make_package(c.manifest, c.members));
        ASSERT_FALSE(opened.ok()) << c.what;
        EXPECT_EQ(opened.error().kind(), c.kind) << c.what << ": " << opened.error().fmt();
        EXPECT_TRUE(starts_or_equals(opened.error().fmt(), c.plain)) << c.what << ": " << opened.error().fmt();
        EXPECT_TRUE(starts_or_equals(opened.error().user_message(), c.user))
            << c.what << ": " << opened.error().user_message();
    }
}

TEST(NativePackage, ArchiveLevelErrors) {
    EXPECT_EQ(read_native_bytes(std::vector<uint8_t>{'n', 'o', 't', ' ', 'z', 'i', 'p'}).error().fmt(),
              "archive error: not a ZIP archive");
    // This archive is a valid ZIP whose one member has another name, so the error must come from
    // the missing manifest and not from the archive itself.
    std::vector<uint8_t> no_manifest;
    {
        ZipMemorySink sink(no_manifest);
        ZipWriter zip(sink);
        ASSERT_TRUE(zip.add_member("other.json", as_bytes("{}"), ZipMethod::Stored).ok());
        ASSERT_TRUE(zip.finish().ok());
    }
    EXPECT_EQ(read_native_bytes(no_manifest).error().fmt(), "archive error: missing member manifest.json");

    // A flipped byte in a Stored member fails its CRC.
    Document doc = make_embedded_document(0, 8);
    // The member's position is looked up through the reader, and then the byte is changed in this
    // same vector.
    std::vector<uint8_t> bytes = package_of(doc);
    auto zip = ZipReader::open(std::make_shared<ZipMemorySource>(bytes));
    ASSERT_TRUE(zip.ok());
    const ZipMember* tile = zip->find("tiles/1/0_0");
    ASSERT_NE(tile, nullptr);
    // A ZIP local header has 30 fixed bytes followed by the name, so ten more bytes reach into the
    // tile's data. Flipping one bit leaves names and sizes intact, and the checksum is what has to
    // notice it.
    bytes[tile->local_offset + 30 + tile->name.size() + 10] ^= 0x40;
    auto damaged = read_native_bytes(bytes);
    ASSERT_FALSE(damaged.ok());
    EXPECT_EQ(damaged.error().fmt(), "archive error: CRC mismatch in tiles/1/0_0");

    // Every truncation fails cleanly.
    const std::vector<uint8_t> whole = package_of(doc);
    // The cuts range from an empty input to the loss of the last byte. ZIP keeps its directory at
    // the end, so even that one byte belongs to a structure the reader needs.
    for (size_t cut : {size_t(0), size_t(10), whole.size() / 3, whole.size() / 2, whole.size() - 1}) {
        std::vector<uint8_t> part(whole.begin(), whole.begin() + std::ptrdiff_t(cut));
        EXPECT_FALSE(read_native_bytes(part).ok()) << cut;
    }
}

// Members read into the caller's memory give what read() gives, with its errors.
TEST(NativePackage, MembersReadIntoGivenMemoryAsWhole) {
    std::vector<uint8_t> archive;
    std::vector<uint8_t> text(5000);
    // Seven repeating characters compress well, so the stored and the deflated member hold the
    // same text in very different forms.
    for (size_t i = 0; i < text.size(); ++i) text[i] = uint8_t("orvane "[i % 7]);
    {
        ZipMemorySink sink(archive);
        ZipWriter zip(sink);
        ASSERT_TRUE(zip.add_member("stored", text, ZipMethod::Stored).ok());
        ASSERT_TRUE(zip.add_member("deflated", text, ZipMethod::Deflate).ok());
        ASSERT_TRUE(zip.finish().ok());
    }
    auto zip = ZipReader::open(std::make_shared<ZipMemorySource>(archive));
    ASSERT_TRUE(zip.ok());
    for (const char* name : {"stored", "deflated"}) {
        const ZipMember* m = zip->find(name);
        ASSERT_NE(m, nullptr);
        // The buffer is 100 bytes larger than needed and filled with 0xEE, so a write past the
        // member's end shows up in the byte right behind it.
        std::vector<uint8_t> room(text.size() + 100, 0xEE);
        auto n = zip->read_into(*m, room);
        ASSERT_TRUE(n.ok()) << name;
        EXPECT_EQ(*n, text.size());
        EXPECT_TRUE(std::equal(text.begin(), text.end(), room.begin())) << name;
        EXPECT_EQ(room[text.size()], 0xEE) << name;  // nothing past the member
        // One byte too little must be refused, with the same error that read() gives when its
        // limit is that size.
        std::vector<uint8_t> small(text.size() - 1);
        auto refused = zip->read_into(*m, small);
        ASSERT_FALSE(refused.ok());
        EXPECT_EQ(refused.error().fmt(), zip->read(*m, small.size()).error().fmt());
    }
}

TEST(NativePackage, ForeignMemberOrderOpensTheSame) {
    const std::string manifest =
        manifest_with(R"({"id":1,"name":"L","visible":true,"locked":false,"opacity":1,)"
                      R"("blend_mode":"normal","kind":"raster","tiles":[[1,0],[0,0]]})",
                      R"(,"selection":[])");
    // Tiles before the manifest, in reverse order; the manifest lists them unsorted.
    std::vector<uint8_t> out;
    ZipMemorySink sink(out);
    ZipWriter zip(sink);
    // The two tiles hold different values, 0.5 and 0.25, so swapping them would show. They also
    // differ in encoding and in ZIP method.
    ASSERT_TRUE(zip.add_member("tiles/1/1_0", color_entry(), ZipMethod::Stored).ok());
    ASSERT_TRUE(zip.add_member("tiles/1/0_0", encode_tile_entry(std::vector<float>(kColorTileFloats, 0.25f), true),
                               ZipMethod::Deflate)
                    .ok());
    // The manifest is added last, so the reader must find it by name and cannot count on its being
    // the first member.
    ASSERT_TRUE(zip.add_member("manifest.json", as_bytes(manifest), ZipMethod::Stored)
                    .ok());
    // The archive can be read only after finish(), which writes the closing directory.
    ASSERT_TRUE(zip.finish().ok());
    auto doc = read_native_bytes(out);
    ASSERT_TRUE(doc.ok()) << doc.error().fmt();
    const TileMap& tiles = *doc->layers[0].tiles();
    EXPECT_EQ(tiles.tile(1, 0)[0], 0.5f);
    EXPECT_EQ(tiles.tile(0, 0)[0], 0.25f);  // a byte-planar entry in an 8-bit document
    ASSERT_TRUE(doc->selection.has_value());
    EXPECT_TRUE(doc->selection->empty());
}

TEST(NativePackage, NextIdComesAfterEveryStoredId) {
    struct Case {
        uint64_t stored;
        uint64_t expected;
    };
    // The highest id, 12, belongs to a mask inside a child layer, so a search limited to the top
    // level or to plain layers would come out too low. The mask has a feather of 4 and no
    // feather_units, which selects the older measure: 0.25 * 16 + 0.15 is 4.15, its root about
    // 2.037, and divided by 1.022 that is about 1.993.
    const std::string layers =
        R"({"id":9,"name":"G","visible":true,"locked":false,"opacity":1,"blend_mode":"normal","kind":"group",)"
        R"("children":[{"id":4,"name":"C","visible":true,"locked":false,"opacity":1,"blend_mode":"normal",)"
        R"("kind":"raster","mask":{"layer":{"id":12,"name":"M","visible":true,"locked":false,"opacity":1,)"
        R"("blend_mode":"normal","kind":"raster"},"enabled":true,"default":1,"feather":4}}]})";
    // The result is the larger of the stored number and 13, one past the highest id. Stored values
    // of 0 and 2 are raised to 13, 13 stays as it is, and 50 is kept because a higher stored value
    // is respected.
    for (const Case c : {Case{0, 13}, Case{2, 13}, Case{13, 13}, Case{50, 50}}) {
        const std::string manifest = R"({"format":"orvane","version":1,"name":"x","width":10,"height":10,)"
                                     R"("next_id":)" +
                                     std::to_string(c.stored) + R"(,"layers":[)" + layers + "]}";
        auto doc = read_native_bytes(make_package(manifest));
        ASSERT_TRUE(doc.ok()) << doc.error().fmt();
        EXPECT_EQ(doc->next_id, c.expected) << c.stored;
        // The older feather measure is converted: sqrt(0.25 * 16 + 0.15) / 1.022.
        EXPECT_NEAR((*doc->layers[0].children())[0].mask->feather, 1.9934f, 1e-4f);
    }
    // Without layers there is no highest id, and a stored 0 still becomes 1. The case also shows
    // that version 0 is accepted.
    const std::string empty = R"({"format":"orvane","version":0,"name":"x","width":1,"height":1,)"
                              R"("next_id":0,"layers":[]})";
    auto doc = read_native_bytes(make_package(empty));
    ASSERT_TRUE(doc.ok());
    EXPECT_EQ(doc->next_id, 1u);
}

// Smart objects nested `levels` deep, built by hand so the depth is not limited by the writer.
std::vector<uint8_t> nested_packages(int levels) {
    const std::string leaf = R"({"format":"orvane","version":1,"name":"leaf","width":1,"height":1,)"
                             R"("next_id":1,"layers":[]})";
    std::vector<uint8_t> inner = make_package(leaf);
    // Each turn wraps the package built so far as the smart object of layer 1 in a new one. With 0
    // levels the bare leaf comes back; with 2 the leaf lies inside two packages.
    for (int i = 0; i < levels; ++i) {
        const std::string m = manifest_with(
            R"({"id":1,"name":"S","visible":true,"locked":false,"opacity":1,"blend_mode":"normal",)"
            R"("kind":"raster","smart":{"quad":[[0,0],[1,0],[1,1],[0,1]]}})");
        inner = make_package(m, {{"smart/1.orvane", inner}});
    }
    return inner;
}

TEST(NativePackage, NestingDepthIsLimited) {
    // Both sides of the limit are tried: the deepest nesting allowed opens, and one level more is
    // refused.
    EXPECT_TRUE(read_native_bytes(nested_packages(kMaxNativePackageNesting)).ok());
    auto deep = read_native_bytes(nested_packages(kMaxNativePackageNesting + 1));
    ASSERT_FALSE(deep.ok());
    EXPECT_EQ(deep.error().fmt(), "invalid file format: smart objects are nested more than 16 levels deep");

    // Groups nested past what the manifest reader accepts.
    std::string layer = R"({"id":1,"name":"L","visible":true,"locked":false,"opacity":1,"blend_mode":"normal",)"
                        R"("kind":"raster"})";
    // The innermost layer has id 1 and the groups get 2 to 71, so no id repeats and the refusal
    // can come only from the depth. It is raised while the JSON is parsed, hence the Manifest
    // kind.
    for (int i = 0; i < 70; ++i)
        layer = R"({"id":)" + std::to_string(i + 2) +
                R"(,"name":"G","visible":true,"locked":false,"opacity":1,"blend_mode":"normal",)"
                R"("kind":"group","children":[)" +
                layer + "]}";
    auto groups = read_native_bytes(make_package(manifest_with(layer)));
    ASSERT_FALSE(groups.ok());
    EXPECT_EQ(groups.error().kind(), CoreError::Kind::Manifest);
    EXPECT_NE(groups.error().text().find("recursion limit exceeded"), std::string::npos);
}

TEST(NativePackage, SmartFilterParametersAreUpgraded) {
    struct Case {
        std::string op;
        ParamMap params;
        ParamMap expected;
    };
    // "grain" is derived from "type", which itself stays in place. 4.5 gives 8, not the 7 that
    // type 4 gives in the gallery test, so fractions are not cut off. Types outside the range take
    // the value at its end: -3 gives 0 and 12 gives 9. Nothing is added if "grain" is already
    // there, if "type" is missing, or if the operation is another one.
    const std::vector<Case> cases = {
        {"filter.texture.grain", {{"type", 2.f}}, {{"type", 2.f}, {"grain", 3.f}}},
        {"filter.texture.grain", {{"type", 4.5f}}, {{"type", 4.5f}, {"grain", 8.f}}},
        {"filter.texture.grain", {{"type", -3.f}}, {{"type", -3.f}, {"grain", 0.f}}},
        {"filter.texture.grain", {{"type", 12.f}}, {{"type", 12.f}, {"grain", 9.f}}},
        {"filter.texture.grain", {{"type", 7.f}, {"grain", 1.f}}, {{"type", 7.f}, {"grain", 1.f}}},
        {"filter.texture.grain", {{"intensity", 7.f}}, {{"intensity", 7.f}}},
        {"filter.blur.gaussian", {{"type", 2.f}}, {{"type", 2.f}}},
    };
    for (const Case& c : cases) {
        // The upgrade changes the map in place, so it works on a copy of the case's input.
        ParamMap p = c.params;
        upgrade_gallery_params(c.op, p);
        EXPECT_EQ(p, c.expected) << c.op;
    }
    // The same upgrade must also happen while a package is opened: type 6 in the stored filter has
    // to arrive with a grain of 5.
    const std::string m = manifest_with(
        R"({"id":1,"name":"S","visible":true,"locked":false,"opacity":1,"blend_mode":"normal","kind":"raster",)"
        R"("smart":{"quad":[[0,0],[1,0],[1,1],[0,1]],"filters":[{"op":"filter.texture.grain","params":{"type":6}}],)"
        R"("filter_mask":[]}})");
    const std::string leaf = R"({"format":"orvane","version":1,"name":"leaf","width":1,"height":1,)"
                             R"("next_id":1,"layers":[]})";
    auto doc = read_native_bytes(make_package(m, {{"smart/1.orvane", make_package(leaf)}}));
    ASSERT_TRUE(doc.ok()) << doc.error().fmt();
    const SmartObject& so = *doc->layers[0].smart;
    EXPECT_EQ(so.filters[0].params.at("grain"), 5.f);
    ASSERT_TRUE(so.filter_mask.has_value());  // an empty list is an empty mask, not none
    EXPECT_TRUE(so.filter_mask->empty());
}

TEST(NativePackage, GrainEffectsInsideAStoredGalleryStackAreUpgraded) {
    // Effect 0 is Grain (index 37) in the older form, effect 1 Craquelure (36) with a "type"
    // of its own, effect 2 Grain already current.
    ParamMap p = {{"n", 3.f},       {"e0", 37.f},     {"0.type", 4.f}, {"0.intensity", 40.f}, {"e1", 36.f},
                  {"1.type", 4.f},  {"e2", 37.f},     {"2.type", 4.f}, {"2.grain", 1.f}};
    // The expected map is the input plus a single key, so the comparison also proves that the rest
    // is untouched. Effect 1 has a "type" but is no Grain, and effect 2 already has its grain of
    // 1, which must not be replaced.
    ParamMap expected = p;
    expected.emplace("0.grain", 7.f);
    upgrade_gallery_params("filter.gallery", p);
    EXPECT_EQ(p, expected);
    // The same map under another id is not a stack.
    ParamMap other = {{"e0", 37.f}, {"0.type", 4.f}};
    // The id must match exactly; merely beginning with "filter.gallery" is not enough.
    upgrade_gallery_params("filter.gallery.x", other);
    EXPECT_FALSE(other.contains("0.grain"));

    // Here the stack goes through the package reader. Its type 12 is out of range and ends at 9,
    // just as it does for the single filter.
    const std::string m = manifest_with(
        R"({"id":1,"name":"S","visible":true,"locked":false,"opacity":1,"blend_mode":"normal","kind":"raster",)"
        R"("smart":{"quad":[[0,0],[1,0],[1,1],[0,1]],"filters":[{"op":"filter.gallery","params":)"
        R"({"n":1,"e0":37,"0.type":12}}],"filter_mask":[]}})");
    const std::string leaf = R"({"format":"orvane","version":1,"name":"leaf","width":1,"height":1,)"
                             R"("next_id":1,"layers":[]})";
    auto doc = read_native_bytes(make_package(m, {{"smart/1.orvane", make_package(leaf)}}));
    ASSERT_TRUE(doc.ok()) << doc.error().fmt();
    const ParamMap& stored = doc->layers[0].smart->filters[0].params;
    ASSERT_TRUE(stored.contains("0.grain"));
    EXPECT_EQ(stored.at("0.grain"), 9.f);
    EXPECT_EQ(stored.at("0.type"), 12.f);
}

// ---- Saving ----

TEST(NativePackage, WriterRefusesWhatItsReaderWouldRefuse) {
    // One target file is used for all cases. It is filled with the old bytes before each save, so
    // a refused save that touched it would be noticed.
    TempDir dir;
    const fs::path target = dir.file("keep.orvane");
    const std::vector<uint8_t> old = {'o', 'l', 'd'};
    struct Case {
        const char* what;
        Document doc;
        std::string plain;
    };
    std::vector<Case> cases;
    {
        Document d = make_embedded_document(0, 8);
        // JSON has no way to write NaN, so this document fails while its manifest is being
        // serialized.
        d.layers[0].props.opacity = std::nanf("");
        cases.push_back({"NaN opacity", std::move(d), "manifest error: \u2026"});
    }
    {
        Document d = make_embedded_document(0, 8);
        d.width = 0;
        cases.push_back({"no width", std::move(d), "invalid operation: cannot save: canvas size 0 x 200 \u2026"});
    }
    {
        Document d = make_embedded_document(0, 8);
        d.bit_depth = 12;
        cases.push_back({"bit depth", std::move(d), "invalid operation: cannot save: bit depth 12 is not 8, 16 or 32"});
    }
    {
        Document d = make_embedded_document(0, 8);
        // The mask's layer gets id 1, the id of the layer that owns it. The writer reports it in
        // the same words as the reader.
        Layer mask_layer = raster_layer(1, "same id as its owner");
        d.layers[0].mask = LayerMask(std::move(mask_layer), 0.f);
        cases.push_back({"duplicate mask id", std::move(d), "invalid operation: duplicate layer id LayerId(1)"});
    }
    {
        Document d = make_embedded_document(0, 8);
        // This is one step beyond -8388608, or minus 2 to the power of 23, so it tries the
        // negative side of the coordinate range; the reader's case above uses the positive side.
        fill_color_tile(*d.layers[0].tiles(), -8388609, 0, [](size_t) { return 1.f; });
        cases.push_back({"tile far away", std::move(d), "invalid operation: cannot save: tile coordinates \u2026"});
    }
    {
        Document d = make_embedded_document(0, 8);
        // The byte 0xff occurs nowhere in valid UTF-8, so the name cannot be put into the
        // manifest.
        d.layers[0].props.name = std::string("bad \xff utf-8");
        cases.push_back({"name not UTF-8", std::move(d), "manifest error: \u2026"});
    }
    {
        // One level deeper than the reader accepts.
        Document d = make_embedded_document(0, 8);
        // The condition is <=, so the loop runs once more than the limit allows. Each turn moves
        // the document so far into a new smart object and the new outer document back into d,
        // which avoids copying the growing nest.
        for (int i = 0; i <= kMaxNativePackageNesting; ++i) {
            Document outer = make_embedded_document(0, 8);
            auto so = std::make_unique<SmartObject>();
            so->document = std::move(d);
            outer.layers[0].smart = std::move(so);
            d = std::move(outer);
        }
        cases.push_back({"nesting", std::move(d), "invalid operation: cannot save: smart objects are nested \u2026"});
    }
    for (const Case& c : cases) {
        write_bytes(target, old);
        const Status s = save_native_document(c.doc, target);
        ASSERT_FALSE(s.ok()) << c.what;
        EXPECT_TRUE(starts_or_equals(s.error().fmt(), c.plain)) << c.what << ": " << s.error().fmt();
        EXPECT_EQ(read_bytes(target), old) << c.what;
        EXPECT_TRUE(orvane::test::hidden_temporary_files(dir.path()).empty()) << c.what;
    }
}

// The process may write files up to `bytes` while this lives: a write beyond fails with
// "File too large" instead of raising SIGXFSZ. Both are put back afterwards.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        // By default SIGXFSZ ends the process. It is ignored before the limit is lowered, so that
        // an oversized write returns an error to the caller.
        old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &old_);
        // Only the soft limit changes. The hard limit is kept from the old values, since an
        // ordinary process could not raise it again afterwards.
        rlimit lower = old_;
        lower.rlim_cur = bytes;
        set_ = ::setrlimit(RLIMIT_FSIZE, &lower) == 0;
    }
    // Undone in reverse order: the limit goes back first, so the old signal action is never in
    // force while the low limit still holds.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, old_handler_);
    }
    // To be checked before the save under test; if the limit could not be set, the save would meet
    // no obstacle and the test would prove nothing.
    bool set() const { return set_; }

private:
    rlimit old_{};
    void (*old_handler_)(int) = SIG_DFL;
    bool set_ = false;
};

// Noise does not compress: each tile's member is about half a megabyte.
Document incompressible_document() {
    Document d;
    d.name = "noise";
    d.width = 512;
    d.height = 512;
    d.bit_depth = 8;
    Layer layer = d.new_raster_layer("Noise");
    // The start value is fixed, so each run produces the same noise and the package size stays the
    // same between runs.
    uint32_t h = 2166136261u;
    for (int32_t ty = 0; ty < 2; ++ty)
        for (int32_t tx = 0; tx < 2; ++tx)
            fill_color_tile(*layer.tiles(), tx, ty, [&](size_t) {
                // The lambda holds h by reference, so the sequence runs on from tile to tile
                // instead of starting over in each.
                h = (h ^ (h >> 13)) * 16777619u + 1u;
                // The values are multiples of 1/1024 below 1. Half floats represent these exactly,
                // so the 8-bit form loses nothing.
                return float(h % 1024) / 1024.f;
            });
    d.layers.push_back(std::move(layer));
    return d;
}

// A save whose writing fails anywhere (in the manifest, amid the tiles, in the closing
// directory) reports the system's error, keeps the old file and leaves no temporary file.
TEST(NativePackage, AFailedWriteIsReportedAndKeepsTheOldFile) {
    const Document doc = incompressible_document();
    std::vector<uint8_t> whole;
    // The package written in memory serves twice: its size places the last limit, and its bytes
    // are compared with the file saved at the end.
    ASSERT_TRUE(write_native_bytes(doc, whole).ok());
    // With more than 1 MiB in total, the limit of 700000 bytes is sure to fall inside the package
    // and not beyond its end.
    ASSERT_GT(whole.size(), size_t(1) << 20);
    TempDir dir;
    const fs::path target = dir.file("doc.orvane");
    const std::vector<uint8_t> old{'o', 'l', 'd'};
    // The limits hit three stages: 100 bytes end within the manifest, 700000 amid the tiles, and
    // 40 bytes short of the whole size in the closing directory.
    for (const rlim_t limit : {rlim_t(100), rlim_t(700000), rlim_t(whole.size() - 40)}) {
        write_bytes(target, old);
        Status s;
        {
            // The limit lives only for the save. It has to be gone before the next round, and
            // before the final save, which must be able to write the whole file.
            FileSizeLimit cap(limit);
            ASSERT_TRUE(cap.set());
            s = save_native_document(doc, target);
        }
        ASSERT_FALSE(s.ok()) << limit;
        EXPECT_EQ(s.error().kind(), CoreError::Kind::Io) << limit;
        // The number is taken from EFBIG instead of being written out, so the check follows the
        // platform's own value.
        EXPECT_NE(s.error().fmt().find("os error " + std::to_string(EFBIG)), std::string::npos) << s.error().fmt();
        EXPECT_EQ(read_bytes(target), old) << limit;
        EXPECT_TRUE(orvane::test::hidden_temporary_files(dir.path()).empty()) << limit;
    }
    // The same document saves to the same path once the limit is gone, so the earlier failures
    // left nothing in the way.
    ASSERT_TRUE(save_native_document(doc, target).ok());
    EXPECT_EQ(read_bytes(target), whole);
}

TEST(NativePackage, SaveNeverFollowsALinkAtTheTemporaryName) {
    TempDir dir;
    const fs::path elsewhere = dir.file("elsewhere.txt");
    write_bytes(elsewhere, std::vector<uint8_t>{'s', 'a', 'f', 'e'});
    // The link has the name a temporary file for doc.orvane could have. If the save simply opened
    // that name for writing, it would follow the link and overwrite elsewhere.txt.
    fs::create_symlink(elsewhere, dir.file(".doc.orvane.tmp"));
    ASSERT_TRUE(save_native_document(make_embedded_document(0, 8), dir.file("doc.orvane")).ok());
    EXPECT_EQ(read_bytes(elsewhere), (std::vector<uint8_t>{'s', 'a', 'f', 'e'}));
    EXPECT_TRUE(read_native_bytes(read_bytes(dir.file("doc.orvane"))).ok());
    // symlink_status examines the link itself. A plain exists() would follow it and report on
    // elsewhere.txt, which is still there.
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir.file(".doc.orvane.tmp"))));
    EXPECT_TRUE(orvane::test::hidden_temporary_files(dir.path()).empty());
}

TEST(NativePackage, FailedRenameLeavesTheTargetAndNoTemporaryFile) {
    TempDir dir;
    // A non-empty folder cannot be replaced by a file.
    const fs::path target = dir.file("busy.orvane");
    // The folder is not empty, so moving the finished file onto it must fail. This puts the error
    // at the last step of the save, when a temporary file may already exist and has to be removed.
    fs::create_directory(target);
    write_bytes(target / "inside", std::vector<uint8_t>{1});
    const Status s = save_native_document(make_embedded_document(0, 8), target);
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.error().kind(), CoreError::Kind::Io);
    EXPECT_TRUE(fs::is_directory(target));
    EXPECT_TRUE(fs::exists(target / "inside"));
    EXPECT_TRUE(orvane::test::hidden_temporary_files(dir.path()).empty());

    // Here the parent folder is missing, so the save cannot create a file beside its target. That
    // is reported as an Io error too, with the user message for reading and writing.
    const Status missing = save_native_document(make_embedded_document(0, 8), dir.file("no/such/folder.orvane"));
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().kind(), CoreError::Kind::Io);
    EXPECT_TRUE(missing.error().user_message().rfind("The file could not be read or written: ", 0) == 0);
}

}  // namespace
}  // namespace orvane
