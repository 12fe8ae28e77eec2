// What the PSD writer writes, the PSD reader reads back: the layer tree, each layer's
// properties and pixels, masks, depth and the canvas, over a table of documents.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "io/psd/psd_reader.h"
#include "io/psd/psd_writer.h"
#include "io/psd/psd_writer_fixtures.h"

namespace orvane {
namespace {

using namespace orvane::test;

const Rgba kRed{1.f, 0.f, 0.f, 1.f};
// Alpha 0.5 is 127.5 of 255, between two 8-bit levels, so storing it in a byte moves it by half a
// level, the largest error the comparisons accept.
const Rgba kHalfGreen{0.f, 1.f, 0.f, 0.5f};
const Rgba kGrey{0.4f, 0.4f, 0.4f, 1.f};

Document background_only() {
    Document doc = blank_document(9, 5);
    doc.layers.push_back(colour_layer(doc, "Background", Rect{0, 0, 9, 5}, kGrey));
    return doc;
}

// Each property that expect_same_tree compares gets a value here that differs between layers, so a
// reader that filled in one fixed value for all of them would fail.
Document layers_with_properties() {
    Document doc = blank_document(12, 8);
    doc.layers.push_back(colour_layer(doc, "Base", Rect{0, 0, 12, 8}, kGrey));
    Layer a = colour_layer(doc, "Multiply half", Rect{2, 1, 5, 4}, kRed);
    // 128/255 is exactly one stored byte, so the opacity should come back without rounding loss.
    a.props.opacity = 128.f / 255.f;
    a.props.blend_mode = BlendMode::Multiply;
    Layer b = colour_layer(doc, "Hidden", Rect{6, 3, 3, 3}, kHalfGreen);
    b.props.visible = false;
    Layer c = colour_layer(doc, "Clipped", Rect{0, 0, 4, 4}, kRed);
    c.props.clipped = true;
    c.props.blend_mode = BlendMode::Screen;
    // The loop goes through pointers because the elements of a braced list are const and could
    // only be copied. The order a, b, c is the order in the document, and the three locals are
    // moved-from afterwards.
    for (Layer* l : {&a, &b, &c}) doc.layers.push_back(std::move(*l));
    return doc;
}

// Two levels of groups, with a pixel layer before the inner group and another after the outer one.
// If the end of a group were lost, "Ébauche" would turn up as a child and the sizes of the layer
// lists would differ.
Document nested_groups() {
    Document doc = blank_document(10, 10);
    doc.layers.push_back(colour_layer(doc, "Bottom", Rect{0, 0, 10, 10}, kGrey));
    Layer inner = group_of(doc, "Inner", {colour_layer(doc, "Deep", Rect{1, 1, 2, 2}, kRed)});
    Layer outer = group_of(doc, "Outer", {colour_layer(doc, "First", Rect{3, 3, 3, 3}, kHalfGreen), std::move(inner)});
    doc.layers.push_back(std::move(outer));
    // The name starts with a letter outside ASCII, so a codec that kept only ASCII names would
    // fail the name comparison.
    doc.layers.push_back(colour_layer(doc, "Ébauche", Rect{5, 0, 5, 2}, kRed));
    return doc;
}

Document masked_layer() {
    Document doc = blank_document(8, 8);
    doc.layers.push_back(colour_layer(doc, "Base", Rect{0, 0, 8, 8}, kGrey));
    Layer painted = colour_layer(doc, "Masked", Rect{0, 0, 8, 8}, kRed);
    // The mask's pixels cover 3 by 3 of the 8 by 8 canvas. Sampling the whole canvas later
    // therefore also compares the mask's value outside its own rectangle.
    painted.mask = LayerMask(colour_layer(doc, "m", Rect{2, 2, 3, 3}, Rgba{1.f, 1.f, 1.f, 1.f}), 0.f);
    doc.layers.push_back(std::move(painted));
    return doc;
}

Document sixteen_bit() {
    Document doc = blank_document(6, 4, 16);
    // These colours show a loss of depth: 0.25 in the next layer is 63.75 of 255, so 8-bit storage
    // would shift it by about 0.001, while the 16-bit tolerance is below 0.00001.
    doc.layers.push_back(colour_layer(doc, "Base", Rect{0, 0, 6, 4}, Rgba{0.3f, 0.6f, 0.9f, 1.f}));
    doc.layers.push_back(colour_layer(doc, "Top", Rect{1, 1, 2, 2}, Rgba{0.25f, 0.5f, 0.75f, 0.5f}));
    return doc;
}

// Walks the canvas, not the layer's rectangle, so stray pixels outside the rectangle are found
// too; anything beyond the canvas goes unchecked. A failed ASSERT leaves only this function, and
// the caller goes on with the next layer.
void expect_same_pixels(const Layer& wrote, const Layer& read, const Document& doc, float tolerance) {
    const TileMap* a = wrote.tiles();
    const TileMap* b = read.tiles();
    // Once both are known to be null or both set, testing a alone is enough for b as well.
    ASSERT_EQ(a == nullptr, b == nullptr) << wrote.props.name;
    if (a == nullptr) return;
    for (int32_t y = 0; y < int32_t(doc.height); ++y)
        for (int32_t x = 0; x < int32_t(doc.width); ++x) {
            const Rgba p = a->read_pixel(x, y);
            const Rgba q = b->read_pixel(x, y);
            // Fully transparent pixels carry no colour in the file.
            if (p.a == 0.f && q.a == 0.f) continue;
            // Transparency comes back from its high byte alone, also in 16-bit files.
            for (int c = 0; c < 4; ++c)
                ASSERT_NEAR((&p.r)[c], (&q.r)[c], c == 3 ? 0.5f / 255.f + 1e-6f : tolerance) << wrote.props.name << " at " << x << "," << y << " channel " << c;
        }
}

// Compares by position, so the order of layers counts as much as their content, and calls itself
// for the children of groups.
void expect_same_tree(const std::vector<Layer>& wrote, const std::vector<Layer>& read, const Document& doc, float tolerance) {
    // Must stop here on a mismatch, because the loop indexes both lists with the same i.
    ASSERT_EQ(wrote.size(), read.size());
    for (size_t i = 0; i < wrote.size(); ++i) {
        const Layer& w = wrote[i];
        const Layer& r = read[i];
        // The traces nest through the recursion, so a failure inside "Deep" also prints "Inner"
        // and "Outer".
        SCOPED_TRACE(w.props.name);
        EXPECT_EQ(r.props.name, w.props.name);
        EXPECT_EQ(r.props.visible, w.props.visible);
        EXPECT_NEAR(r.props.opacity, w.props.opacity, 0.5f / 255.f);
        EXPECT_EQ(r.props.blend_mode, w.props.blend_mode);
        EXPECT_EQ(r.props.clipped, w.props.clipped);
        EXPECT_EQ(r.mask.has_value(), w.mask.has_value());
        // The EXPECT above does not stop the function, so both masks are tested again before they
        // are dereferenced.
        if (w.mask && r.mask) {
            for (int32_t y = 0; y < int32_t(doc.height); ++y)
                for (int32_t x = 0; x < int32_t(doc.width); ++x)
                    ASSERT_NEAR(r.mask->sample(x, y), w.mask->sample(x, y), 0.5f / 255.f) << x << "," << y;
        }
        const LayerChildren* wc = w.children();
        const LayerChildren* rc = r.children();
        // Guards the recursion: when wc is set, rc is too.
        ASSERT_EQ(wc == nullptr, rc == nullptr);
        if (wc != nullptr) {
            expect_same_tree(*wc, *rc, doc, tolerance);
        } else {
            expect_same_pixels(w, r, doc, tolerance);
        }
    }
}

TEST(PsdRoundTrip, OurReaderReadsBackWhatWeWrote) {
    struct Case {
        const char* label;
        Document doc;
        bool psb;
    };
    std::vector<Case> cases;
    cases.push_back({"background only", background_only(), false});
    cases.push_back({"properties", layers_with_properties(), false});
    cases.push_back({"nested groups", nested_groups(), false});
    cases.push_back({"mask", masked_layer(), false});
    cases.push_back({"16-bit", sixteen_bit(), false});
    // Same document as the "properties" case, so a failure in this one alone points to the PSB
    // form.
    cases.push_back({"PSB", layers_with_properties(), true});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Despite its name, the call yields the encoded file, which goes to the reader straight
        // from memory.
        Result<std::vector<uint8_t>> bytes = check_psd_size(c.doc, c.psb);
        // A failed write or read ends the whole test, and the cases after it do not run.
        ASSERT_TRUE(bytes) << bytes.error().fmt();
        Result<PsdRead> read = read_psd(*bytes, "round trip");
        ASSERT_TRUE(read) << read.error().fmt();
        const Document& back = read->document;
        EXPECT_EQ(back.width, c.doc.width);
        EXPECT_EQ(back.height, c.doc.height);
        EXPECT_EQ(back.bit_depth, c.doc.bit_depth);
        // Half a level of the written depth, and a hair for the float of the stored sample.
        const float tolerance = (c.doc.bit_depth == 16 ? 0.5f / 65535.f : 0.5f / 255.f) + 1e-6f;
        // The written document supplies the canvas size for the walk, even if the size read back
        // was wrong.
        expect_same_tree(c.doc.layers, back.layers, c.doc, tolerance);
    }
}

}  // namespace
}  // namespace orvane
