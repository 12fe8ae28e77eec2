// Packages checked by independent programs: python3's zipfile with lz4 and numpy decode
// what the writer stores (members, methods, dates, manifest and every tile's samples),
// pngcheck checks the thumbnail, and python writes ZIP64 archives for the reader.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include "io/native/native_fixture.h"
#include "io/native/native_package.h"
#include "io/native/zip_archive.h"
#include "support/file_bytes.h"
#include "support/peer_required.h"
#include "support/run_tool.h"

namespace orvane {
namespace {

using namespace native_test;
using test::run_tool;
using test::ToolOptions;
using test::ToolRun;
using test::write_text;

// Runs a program with its errors in its output, in the order written.
ToolRun run_program(const std::vector<std::string>& argv) {
    // A script's traceback goes to stderr. Merging it into out means the "<< r.out" on each check
    // shows why a python assertion failed.
    ToolOptions options;
    options.merge_err = true;
    return run_tool(argv, options);
}

constexpr const char* kPython = "/usr/bin/python3";

::testing::AssertionResult python_ready() {
    // Tries the imports that the scripts rely on, so a missing module is reported here by name and
    // not as a puzzling failure halfway through a decode.
    const ToolRun r = run_program({kPython, "-c", "import zipfile, lz4.block, numpy"});
    if (r.exit_code == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "python3 with lz4 (python3-lz4) and numpy is needed as a peer: " << r.out;
}

// Checks the container rules, then writes every tile the manifests list (nested packages
// included) as raw little-endian 32-bit floats named after its member.
constexpr const char* kDecodeScript = R"PY(
import io, json, os, struct, sys, zipfile
import lz4.block
import numpy as np

def decode(entry, n):
    size = struct.unpack('<I', entry[:4])[0]
    raw = lz4.block.decompress(entry[4:], uncompressed_size=size)
    if size == 4 * n:
        p = np.frombuffer(raw, np.uint8).reshape(4, n).astype(np.uint32)
        return ((p[0] << 24) | (p[1] << 16) | (p[2] << 8) | p[3]).astype('<u4').view('<f4')
    assert size == 2 * n, (size, n)
    p = np.frombuffer(raw, np.uint8).reshape(2, n).astype(np.uint16)
    return ((p[0] << 8) | p[1]).astype('<u2').view('<f2').astype('<f4')

def walk(data, prefix, out):
    z = zipfile.ZipFile(io.BytesIO(data))
    infos = z.infolist()
    assert infos[0].filename == 'manifest.json', infos[0].filename
    for i in infos:
        deflated = i.filename in ('manifest.json', 'exif.bin')
        assert i.compress_type == (zipfile.ZIP_DEFLATED if deflated else zipfile.ZIP_STORED), i.filename
        assert i.date_time == (1980, 1, 1, 0, 0, 0), (i.filename, i.date_time)
        assert i.flag_bits & 1 == 0 and i.external_attr == 0, i.filename
    assert z.testzip() is None
    m = json.loads(z.read('manifest.json'))
    assert m['format'] == 'orvane'
    names = [i.filename for i in infos]
    print(prefix + 'members', len(names), 'version', m['version'])
    def tiles(member_prefix, pairs, n):
        assert pairs == sorted(pairs), pairs
        for x, y in pairs:
            name = '%s%d_%d' % (member_prefix, x, y)
            samples = decode(z.read(name), n)
            with open(os.path.join(out, (prefix + name).replace('/', '~')), 'wb') as f:
                f.write(samples.tobytes())
    def layer(rec):
        tiles('tiles/%d/' % rec['id'], rec.get('tiles', []), 262144)
        for c in rec.get('children', []):
            layer(c)
        if rec.get('mask'):
            layer(rec['mask']['layer'])
        if rec.get('smart'):
            if rec['smart'].get('filter_mask') is not None:
                tiles('smartmask/%d/' % rec['id'], rec['smart']['filter_mask'], 65536)
            walk(z.read('smart/%d.orvane' % rec['id']), prefix + 'smart%d~' % rec['id'], out)
    for rec in m['layers']:
        layer(rec)
    for i, (name, pairs) in enumerate(m.get('channels', [])):
        tiles('channels/%d/' % i, pairs, 65536)
    if m.get('selection') is not None:
        tiles('selection/', m['selection'], 65536)
    if 'thumbnail.png' in names:
        png = z.read('thumbnail.png')
        w, h = struct.unpack('>II', png[16:24])
        assert png[24] == 8 and png[25] == 6, 'not 8-bit RGBA'
        assert max(w, h) <= 256
        if prefix == '':
            with open(os.path.join(out, 'thumbnail.png'), 'wb') as f:
                f.write(png)
        print(prefix + 'thumbnail', w, h)

walk(open(sys.argv[1], 'rb').read(), '', sys.argv[2])
)PY";


// Gives the flat file name under which the decode script stored a member, and must match the
// script's own replace('/', '~'). For example, prefix "smart10~" and member "tiles/3/0_-1" give
// "smart10~tiles~3~0_-1", so no subfolders are needed.
std::string tile_file(const std::string& prefix, const std::string& member) {
    std::string name = prefix + member;
    for (char& c : name)
        if (c == '/') c = '~';
    return name;
}

// Walks the model's tiles and looks up the peer's file for each. It asks only for tiles(), giving
// coordinates with a tile pointer, so colour layers and masks share it; floats is the sample count
// of one tile. The comparison is by bytes, so the sign of a zero counts too, and it relies on a
// little-endian host because the script writes '<f4'.
template <class Tiles>
void expect_peer_tiles(const fs::path& dir, const std::string& prefix, const std::string& member_prefix,
                       const Tiles& tiles, size_t floats) {
    for (const auto& [coord, tile] : tiles.tiles()) {
        const std::string member = member_prefix + std::to_string(coord.tx) + "_" + std::to_string(coord.ty);
        const auto bytes = read_bytes(dir / tile_file(prefix, member));
        // The size has to be settled first: memcmp below takes its length from the file, and a
        // longer file would read past the end of the tile. ASSERT leaves this helper only, so the
        // caller goes on with its next set of tiles.
        ASSERT_EQ(bytes.size(), floats * 4) << prefix << member;
        EXPECT_EQ(std::memcmp(bytes.data(), tile->floats(), bytes.size()), 0) << prefix << member;
    }
}

// Declared ahead because documents and layers call each other: a smart object's layer holds a
// whole document.
void expect_peer_layer(const fs::path& dir, const std::string& prefix, const Layer& layer);

// Follows the same route as walk() in the script: layers, then channels, then the selection.
// Channels are found by their index and not by their name, as the script numbers them with
// enumerate.
void expect_peer_document(const fs::path& dir, const std::string& prefix, const Document& doc) {
    for (const Layer& l : doc.layers) expect_peer_layer(dir, prefix, l);
    for (size_t i = 0; i < doc.channels.size(); ++i)
        expect_peer_tiles(dir, prefix, "channels/" + std::to_string(i) + "/", doc.channels[i].mask, kMaskTileFloats);
    if (doc.selection) expect_peer_tiles(dir, prefix, "selection/", *doc.selection, kMaskTileFloats);
}

// Visits the layer's own tiles, its children, its mask and its smart object, as layer() does in
// the script. A mask is a layer with an id of its own, so its pixels are looked up under "tiles/"
// with the mask layer's id and not the owner's.
void expect_peer_layer(const fs::path& dir, const std::string& prefix, const Layer& layer) {
    const std::string id = std::to_string(layer.id.value);
    if (const TileMap* tiles = layer.tiles()) expect_peer_tiles(dir, prefix, "tiles/" + id + "/", *tiles, kColorTileFloats);
    if (const LayerChildren* children = layer.children())
        for (const Layer& c : *children) expect_peer_layer(dir, prefix, c);
    if (layer.mask) expect_peer_layer(dir, prefix, *layer.mask->layer);
    if (layer.smart) {
        if (layer.smart->filter_mask)
            expect_peer_tiles(dir, prefix, "smartmask/" + id + "/", *layer.smart->filter_mask, kMaskTileFloats);
        // The prefix grows with each level, for example "smart10~" and then "smart10~smart3~". Ids
        // may repeat between an outer and an embedded document, and without the prefix their tile
        // files would overwrite each other.
        expect_peer_document(dir, prefix + "smart" + id + "~", layer.smart->document);
    }
}

// Saves a document, lets the script unpack and check it, then compares the files the script left
// behind with the model still in memory. Our own reader takes no part, so a mistake made alike in
// writer and reader cannot hide here.
TEST(NativePeer, PythonDecodesTheSamePixelsAndPngcheckAcceptsTheThumbnail) {
    TempDir dir;
    ORVANE_REQUIRE_PEER(python_ready());
    const Document doc = make_feature_document();
    const fs::path package = dir.file("features.orvane");
    ASSERT_TRUE(save_native_document(doc, package).ok());
    write_text(dir.file("decode.py"), kDecodeScript);
    const fs::path out = dir.file("tiles");
    // The script opens its output files directly in this folder and does not create it.
    fs::create_directory(out);
    const ToolRun r = run_program({kPython, dir.file("decode.py").string(), package.string(), out.string()});
    // A failed assertion in the script ends it early with only some of the tiles written, so the
    // comparisons below make sense only after a clean exit.
    ASSERT_EQ(r.exit_code, 0) << r.out;
    EXPECT_NE(r.out.find("members 16 version 1"), std::string::npos) << r.out;
    // Lines about an embedded package begin with its prefix. This one shows that the script went
    // into the smart object of layer 10 and found another manifest version there than in the outer
    // package.
    EXPECT_NE(r.out.find("smart10~members 6 version 2"), std::string::npos) << r.out;
    // The longer side is brought to 256. A 3:2 picture then has a short side of 256 * 2 / 3 =
    // 170.67, which rounds to 171.
    EXPECT_NE(r.out.find("thumbnail 256 171"), std::string::npos) << r.out;
    // The 8-bit document's half floats and the 32-bit embedded document's exact floats
    // come out of the peer as the very samples of the model.
    expect_peer_document(out, "", doc);

    // The script extracts the thumbnail of the outermost package only, where its prefix is empty,
    // so this is the features document's own. The -v option makes pngcheck print the size and
    // colour type looked for below.
    const ToolRun png = run_program({"/usr/bin/pngcheck", "-v", (out / "thumbnail.png").string()});
    EXPECT_EQ(png.exit_code, 0) << png.out;
    EXPECT_NE(png.out.find("256 x 171"), std::string::npos) << png.out;
    EXPECT_NE(png.out.find("RGB+alpha"), std::string::npos) << png.out;
}

// Shared by both ZIP64 tests. testzip() reads every member and checks its CRC, returning None when
// all agree; the first and last entries then show that order and contents survived.
constexpr const char* kZip64ReadScript = R"PY(
import sys, zipfile
z = zipfile.ZipFile(sys.argv[1])
infos = z.infolist()
assert z.testzip() is None
print('count', len(infos))
print('first', infos[0].filename, z.read(infos[0].filename).decode())
print('last', infos[-1].filename, z.read(infos[-1].filename).decode())
)PY";

TEST(NativePeer, MoreThan65535MembersAreWrittenAsZip64) {
    TempDir dir;
    ORVANE_REQUIRE_PEER(python_ready());
    // The classic end record counts members in 16 bits, so 65535 is its ceiling and 70000 can only
    // be stated by the ZIP64 records.
    constexpr size_t kCount = 70000;
    std::vector<uint8_t> bytes;
    {
        // The sink appends to bytes, which is declared outside this block because the finished
        // archive is used after sink and writer are gone.
        ZipMemorySink sink(bytes);
        ZipWriter zip(sink);
        for (size_t i = 0; i < kCount; ++i) {
            const std::string text = "m" + std::to_string(i);
            // Methods alternate: even members are deflated and odd ones stored. The two that
            // python prints, m0 and m69999, therefore cover one of each.
            ASSERT_TRUE(zip.add_member("tiles/1/" + std::to_string(i) + "_0", as_bytes(text),
                                       i % 2 ? ZipMethod::Stored : ZipMethod::Deflate)
                            .ok());
        }
        // The central directory can be written only once all members are known, so bytes is not a
        // readable archive before this call.
        ASSERT_TRUE(zip.finish().ok());
    }
    write_bytes(dir.file("many.zip"), bytes);
    write_text(dir.file("read.py"), kZip64ReadScript);
    const ToolRun r = run_program({kPython, dir.file("read.py").string(), dir.file("many.zip").string()});
    ASSERT_EQ(r.exit_code, 0) << r.out;
    EXPECT_NE(r.out.find("count 70000\nfirst tiles/1/0_0 m0\nlast tiles/1/69999_0 m69999"), std::string::npos)
        << r.out;

    // Reads the same bytes with our own reader, whose member count must also come from the ZIP64
    // records.
    auto zip = ZipReader::open(std::make_shared<ZipMemorySource>(bytes));
    ASSERT_TRUE(zip.ok()) << zip.error().fmt();
    ASSERT_EQ(zip->members().size(), kCount);
    auto last = zip->read(*zip->find("tiles/1/69999_0"), 100);
    ASSERT_TRUE(last.ok());
    EXPECT_EQ(std::string(last->begin(), last->end()), "m69999");
}

// Goes both ways with archives far too small to need ZIP64: python reads ours, then we read
// python's. This covers the records without gigabytes of data.
TEST(NativePeer, Zip64RecordsOfSmallArchivesReadEverywhere) {
    TempDir dir;
    ORVANE_REQUIRE_PEER(python_ready());
    // Our ZIP64 form (every size and offset in the extra field) read by python.
    std::vector<uint8_t> ours;
    {
        ZipMemorySink sink(ours);
        // The option forces the ZIP64 form, which two members of a few bytes would not call for by
        // themselves.
        ZipWriter zip(sink, ZipWriterOptions{true});
        ASSERT_TRUE(zip.add_member("first", as_bytes("alpha alpha alpha"), ZipMethod::Deflate).ok());
        ASSERT_TRUE(zip.add_member("last", as_bytes("omega"), ZipMethod::Stored).ok());
        ASSERT_TRUE(zip.finish().ok());
    }
    write_bytes(dir.file("ours.zip"), ours);
    write_text(dir.file("read.py"), kZip64ReadScript);
    const ToolRun r = run_program({kPython, dir.file("read.py").string(), dir.file("ours.zip").string()});
    ASSERT_EQ(r.exit_code, 0) << r.out;
    // The whole output is compared, not searched. As errors are merged into it, even a warning
    // from python would fail this check.
    EXPECT_EQ(r.out, "count 2\nfirst first alpha alpha alpha\nlast last omega\n");

    // A package whose members python wrote with ZIP64 headers opens as the same document.
    const Document doc = make_embedded_document(1, 32);
    std::vector<uint8_t> plain;
    ASSERT_TRUE(write_native_bytes(doc, plain).ok());
    write_bytes(dir.file("plain.orvane"), plain);
    // Copies the members in their old order, so manifest.json stays first. A ZipInfo made from a
    // name alone defaults to the stored method, so the manifest arrives uncompressed and the
    // reader has to go by the method in the header. force_zip64 adds the ZIP64 extra field to the
    // local headers despite the small sizes.
    const std::string rewrite = R"PY(
import sys, zipfile
src = zipfile.ZipFile(sys.argv[1])
with zipfile.ZipFile(sys.argv[2], 'w') as dst:
    for i in src.infolist():
        with dst.open(zipfile.ZipInfo(i.filename), 'w', force_zip64=True) as f:
            f.write(src.read(i.filename))
)PY";
    write_text(dir.file("rewrite.py"), rewrite);
    const ToolRun w = run_program({kPython, dir.file("rewrite.py").string(), dir.file("plain.orvane").string(),
                                     dir.file("python.orvane").string()});
    ASSERT_EQ(w.exit_code, 0) << w.out;
    auto back = open_native_document(dir.file("python.orvane"));
    ASSERT_TRUE(back.ok()) << back.error().fmt();
    Document expected = doc.clone();
    // The document opened from python.orvane is expected to carry the file's stem as its name, so
    // the copy is renamed before the comparison.
    expected.name = "python";
    expect_documents_equal(expected, *back);
}

}  // namespace
}  // namespace orvane
