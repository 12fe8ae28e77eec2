// Seeds of the package fuzz target: small packages that hold each part of the model
// (nested groups, layer and vector masks, smart objects with filters and filter masks,
// nested smart objects, selections, alpha channels, deep tiles, EXIF). Every test run
// checks that they open again; with ORVANE_WRITE_PACKAGE_CORPUS naming a folder they are
// also written there, which is how fuzz/corpus/native_package got them:
//   ORVANE_WRITE_PACKAGE_CORPUS=fuzz/corpus/native_package
//     build/release/core/orvane_io_tests --gtest_filter='PackageCorpus.*'   (one line)
#include <gtest/gtest.h>

#include <cstdlib>

#include "io/native/native_package.h"
#include "native_fixture.h"
#include "support/hostile_packages.h"

namespace orvane::native_test {
namespace {

// A power of two, which a half float holds exactly. Tiles filled with one value also compress to
// very little, which keeps the seeds small.
constexpr float kTiny = 0.25f;

// Every fourth sample is alpha and stays 1, the others take the value. Tile i sits at (i, -i), so
// a layer of two tiles has them at (0, 0) and (1, -1) and brings a negative coordinate into the
// package.
Layer flat_layer(uint64_t id, const std::string& name, float value, int tiles = 1) {
    Layer l = raster_layer(id, name);
    for (int i = 0; i < tiles; ++i) fill_color_tile(*l.tiles(), i, -i, [value](size_t k) { return k % 4 == 3 ? 1.f : value; });
    return l;
}

// At 300 pixels the canvas is wider than one 256-pixel tile. next_id must lie above the ids the
// seeds give by hand, which stay below 10.
Document base_document(const std::string& name, uint8_t depth = 8) {
    Document d;
    d.name = name;
    d.width = 300;
    d.height = 200;
    d.bit_depth = depth;
    d.next_id = 100;
    return d;
}

// Pairs each document with the stem of its seed file. The stem is separate from the document's
// name, which may hold spaces: "nested smart" is written as seed_nested_smart.orvane.
std::vector<std::pair<std::string, Document>> seed_documents() {
    std::vector<std::pair<std::string, Document>> seeds;
    {
        Document d = base_document("groups");
        // Built from the inside out, because each group takes over its finished list of children.
        // The result is Outer > Middle > (Inner > (Leaf, Clipped), Empty), where the last group
        // has no children at all.
        LayerChildren deepest;
        deepest.push_back(flat_layer(4, "Leaf", kTiny));
        Layer leaf2 = flat_layer(5, "Clipped", 0.5f);
        leaf2.props.clipped = true;
        leaf2.props.blend_mode = BlendMode::Screen;
        deepest.push_back(std::move(leaf2));
        LayerChildren middle;
        middle.push_back(group_layer(3, "Inner", std::move(deepest)));
        middle.push_back(group_layer(6, "Empty", {}));
        LayerChildren outer;
        outer.push_back(group_layer(2, "Middle", std::move(middle)));
        d.layers.push_back(group_layer(1, "Outer", std::move(outer)));
        seeds.emplace_back("groups", std::move(d));
    }
    {
        Document d = base_document("masks");
        Layer l = flat_layer(1, "Masked", 0.5f);
        Layer m = raster_layer(2, "Mask");
        // A mask layer has colour tiles of 262144 samples, so the limit of 131072 sets exactly the
        // first half to 1 and the rest to 0.
        fill_color_tile(*m.tiles(), 0, 0, [](size_t k) { return k < 131072 ? 1.f : 0.f; });
        LayerMask mask(std::move(m), 0.f);
        mask.feather = 3.f;
        mask.density = 0.5f;
        l.mask = std::move(mask);
        // Only the path is given; the mask's tiles and rectangle are left empty.
        l.vector_mask = VectorMask{sample_path("vmask", 0.f), MaskTiles{}, Rect{}, true, false};
        d.layers.push_back(std::move(l));
        LayerChildren kids;
        kids.push_back(flat_layer(4, "In group", kTiny));
        Layer g = group_layer(3, "Masked group", std::move(kids));
        Layer gm = raster_layer(5, "Group mask");
        fill_color_tile(*gm.tiles(), 0, 0, [](size_t) { return 0.75f; });
        g.mask = LayerMask(std::move(gm), 1.f);
        d.layers.push_back(std::move(g));
        seeds.emplace_back("masks", std::move(d));
    }
    // Wraps a document in a layer that uses every smart object part the seeds need. The inner
    // document is taken by value and moved in, so a holder can itself become a layer of the next
    // inner document, as the nested seed does.
    auto smart_holder = [](uint64_t id, Document inner) {
        Layer holder = flat_layer(id, "Smart", kTiny);
        auto so = std::make_unique<SmartObject>();
        so->document = std::move(inner);
        SmartFilter blur;
        blur.op = "filter.blur.gaussian";
        blur.params = {{"radius", 4.5f}};
        so->filters.push_back(blur);
        SmartFilter grain;
        grain.op = "filter.texture.grain";
        grain.params = {{"type", 2.f}};
        // The first filter keeps the default mode and opacity; this one changes both, so the seed
        // holds the two cases.
        grain.mode = BlendMode::Multiply;
        grain.opacity = 0.5f;
        so->filters.push_back(grain);
        // The corners run round the 300 x 200 canvas of base_document, from the top left by way of
        // the top right.
        so->quad = Quad{Point2f{0.f, 0.f}, Point2f{300.f, 0.f}, Point2f{300.f, 200.f}, Point2f{0.f, 200.f}};
        MaskTiles fm;
        fill_mask_tile(fm, 0, 0, [](size_t k) { return k % 2 ? 1.f : 0.f; });
        so->filter_mask = fm;
        so->link_path = "/photos/inner.orvane";
        holder.smart = std::move(so);
        return holder;
    };
    {
        Document d = base_document("smart");
        // The embedded document has 16 bits against the 8 of its holder, so the depth must be kept
        // per document.
        Document inner = base_document("inner", 16);
        inner.layers.push_back(flat_layer(1, "Inner pixels", 0.5f));
        d.layers.push_back(smart_holder(1, std::move(inner)));
        seeds.emplace_back("smart", std::move(d));
    }
    {
        Document d = base_document("nested smart");
        // Layer id 1 is used at all three levels. Ids need to be unique only within one document.
        Document innermost = base_document("innermost");
        innermost.layers.push_back(flat_layer(1, "Deepest", 0.5f));
        Document inner = base_document("inner");
        inner.layers.push_back(smart_holder(1, std::move(innermost)));
        d.layers.push_back(smart_holder(1, std::move(inner)));
        seeds.emplace_back("nested_smart", std::move(d));
    }
    {
        Document d = base_document("selection and channels");
        d.layers.push_back(flat_layer(1, "Pixels", kTiny));
        MaskTiles sel;
        // The edge falls inside a row: 30000 = 117 * 256 + 48, so row 117 changes from 1 to 0.5
        // after 48 samples.
        fill_mask_tile(sel, 0, 0, [](size_t k) { return k < 30000 ? 1.f : 0.5f; });
        // Tile (-1, 1) covers x from -256 to -1 and y from 256 to 511, wholly off the canvas.
        fill_mask_tile(sel, -1, 1, [](size_t) { return 1.f; });
        d.selection = std::move(sel);
        // The two channels differ in tile position as well as value: "Alpha 1" has 0.75 at (0, 0),
        // "Alpha 2" has 0.25 at (1, 0).
        for (int c = 0; c < 2; ++c) {
            MaskTiles channel;
            fill_mask_tile(channel, c, 0, [c](size_t) { return c ? 0.25f : 0.75f; });
            d.channels.push_back(AlphaChannel{"Alpha " + std::to_string(c + 1), std::move(channel)});
        }
        // A channel without tiles, known only by its entry in the list.
        d.channels.push_back(AlphaChannel{"Empty", MaskTiles{}});
        seeds.emplace_back("selection_channels", std::move(d));
    }
    {
        Document d = base_document("deep", 32);
        // 0.1 has no exact binary form, unlike the other seeds' flat values, and two tiles are
        // asked for here.
        d.layers.push_back(flat_layer(1, "Deep", 0.1f, 2));
        d.exif = std::vector<uint8_t>{'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0, 8, 0, 0, 0, 0, 0};
        d.guides.push_back(Guide{true, 10.f});
        d.info["mode"] = "RGB";
        seeds.emplace_back("deep_exif", std::move(d));
    }
    return seeds;
}

// Saves each seed to memory and opens it again. The variable affects only whether the bytes are
// also written out, so an ordinary run leaves no files.
TEST(PackageCorpus, SeedsOpenAgainAndAreSmall) {
    const char* folder = std::getenv("ORVANE_WRITE_PACKAGE_CORPUS");
    for (auto& [name, doc] : seed_documents()) {
        std::vector<uint8_t> bytes;
        const Status written = write_native_bytes(doc, bytes);
        ASSERT_TRUE(written.ok()) << name << ": " << written.error().fmt();
        EXPECT_LT(bytes.size(), size_t(300000)) << name;
        auto back = read_native_bytes(bytes);
        ASSERT_TRUE(back.ok()) << name << ": " << back.error().fmt();
        // Reached only after the seed was read back, because the ASSERT above ends the test on a
        // failure.
        if (folder) write_bytes(fs::path(folder) / ("seed_" + name + ".orvane"), bytes);
    }
    // One that must be refused: names sharing one stored tile.
    const std::vector<uint8_t> amplifying = test::amplifying_package(64);
    // Refusal is the right result here, and the package is still written as a seed so that the
    // fuzzer starts from this shape too.
    EXPECT_FALSE(read_native_bytes(amplifying).ok());
    if (folder) write_bytes(fs::path(folder) / "seed_amplifying.orvane", amplifying);
}

}  // namespace
}  // namespace orvane::native_test
