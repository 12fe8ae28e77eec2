/*
 * Builds documents and packages in memory for the tests and compares two documents down to the
 * bits of their tiles. The feature document contains an embedded one, which nests further copies
 * of itself, so one comparison walks groups, masks and smart objects recursively. The comparison
 * functions report through the test framework and return nothing: a failed ASSERT ends only the
 * function it stands in, and the caller goes on with the next part. Each report carries a path
 * that grows with the recursion and tells where the difference lies.
 */
#pragma once
// Shared by the document package tests: a document that holds every feature of the model,
// a deep comparison of two documents and hand-made packages.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "io/native/native_manifest.h"
#include "io/native/zip_archive.h"
#include "model/document.h"
#include "base/json/json_record.h"
#include "model/smart_object.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"

namespace orvane::native_test {

namespace fs = std::filesystem;

using orvane::test::read_bytes;
using orvane::test::TempDir;
using orvane::test::write_bytes;

// The span only borrows the string's memory, so the string must outlive it and stay unchanged
// meanwhile.
inline std::span<const uint8_t> as_bytes(const std::string& s) {
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

// Every sample of the tile from a formula of its index.
template <class F>
void fill_color_tile(TileMap& map, int32_t tx, int32_t ty, F&& value_of) {
    // The tile is overwritten in full, so nothing depends on what a new tile holds. The formula
    // gets the index of the sample, not of the pixel.
    float* t = map.tile_mut(tx, ty);
    for (size_t i = 0; i < kColorTileFloats; ++i) t[i] = value_of(i);
}
template <class F>
void fill_mask_tile(MaskTiles& map, int32_t tx, int32_t ty, F&& value_of) {
    float* t = map.tile_mut(tx, ty);
    for (size_t i = 0; i < kMaskTileFloats; ++i) t[i] = value_of(i);
}

// Values a half float holds exactly (k / 256 for k < 1024), so 8-bit documents compare equal.
inline float half_exact(size_t i, size_t salt) { return float((i * 7 + salt * 13) % 257) / 256.f; }

// The type of the last constructor argument decides the kind of layer: an empty TileMap makes a
// raster layer, which callers then fill through tiles(), and LayerChildren makes a group.
inline Layer raster_layer(uint64_t id, const std::string& name) {
    LayerProps p;
    p.name = name;
    return Layer(p, LayerId{id}, TileMap{});
}

inline Layer group_layer(uint64_t id, const std::string& name, LayerChildren children) {
    LayerProps p;
    p.name = name;
    p.blend_mode = BlendMode::PassThrough;
    return Layer(p, LayerId{id}, std::move(children));
}

// A closed outline of three anchors and a second subpath with a single anchor at negative
// coordinates. The shift moves only the x values of the outline, so a shift of 1 puts its first
// anchor at x = 11 and paths made with different shifts compare unequal.
inline VecPath sample_path(const std::string& name, float shift) {
    VecPath path;
    path.name = name;
    SubPath sp;
    sp.closed = true;
    sp.anchors.push_back(Anchor{{10.f + shift, 10.f}, {8.f + shift, 12.f}, {12.f + shift, 8.f}});
    sp.anchors.push_back(Anchor{{90.5f + shift, 15.25f}, {90.f + shift, 10.f}, {91.f + shift, 20.f}});
    sp.anchors.push_back(Anchor{{50.f + shift, 80.f}, {60.f + shift, 80.f}, {40.f + shift, 80.f}});
    path.subpaths.push_back(sp);
    SubPath open;
    open.anchors.push_back(Anchor{{-5.f, -5.f}, {-5.f, -5.f}, {-5.f, -5.f}});
    path.subpaths.push_back(open);
    return path;
}

// A document of the given depth whose samples are not half-exact, holding a smart object
// of its own while `depth_left` > 0.
inline Document make_embedded_document(int depth_left, uint8_t bit_depth) {
    // Each level embeds the next with depth_left one lower, and the level at 0 has no smart
    // object. Starting at 2 gives three documents, named Embedded 2, 1 and 0. The given bit depth
    // applies to the outermost only; the inner ones use 16.
    Document d;
    d.name = "Embedded " + std::to_string(depth_left);
    d.width = 300;
    d.height = 200;
    d.bit_depth = bit_depth;
    d.next_id = 5;
    Layer pixels = raster_layer(1, "Pixels");
    // Sample 0 is 0.1, which a half float would change to 0.0999755859375. These tiles therefore
    // compare equal only if they were stored with full precision.
    fill_color_tile(*pixels.tiles(), 0, 0, [](size_t i) { return 0.1f + float(i % 977) * 1e-4f; });
    // A negative tile row and samples below zero, both of which must survive; clamping to 0..1
    // would show up here.
    fill_color_tile(*pixels.tiles(), 1, -1, [](size_t i) { return i % 4 == 3 ? 1.f : -0.3f; });
    d.layers.push_back(std::move(pixels));
    if (depth_left > 0) {
        Layer holder = raster_layer(2, "Inner Smart");
        auto so = std::make_unique<SmartObject>();
        so->document = make_embedded_document(depth_left - 1, 16);
        // The document's own 300 × 200 rectangle, moved by (1, 2).
        so->quad = Quad{Point2f{1.f, 2.f}, Point2f{301.f, 2.f}, Point2f{301.f, 202.f}, Point2f{1.f, 202.f}};
        so->link_path = "/photos/inner.orvane";
        MaskTiles fm;
        fill_mask_tile(fm, 0, 0, [](size_t i) { return half_exact(i, 5); });
        so->filter_mask = fm;
        // The layer takes ownership of the smart object, so its fields must be set before this
        // line.
        holder.smart = std::move(so);
        d.layers.push_back(std::move(holder));
    }
    return d;
}

// The ids run from 1 to 10, counting those of the mask layers, and next_id stays above them. Each
// half_exact tile gets its own salt: at sample 0, salt 1 gives 13/256 and salt 2 gives 26/256, so
// tiles that changed places would be noticed.
inline Document make_feature_document() {
    Document d;
    d.name = "features";
    d.width = 600;
    d.height = 400;
    d.bit_depth = 8;
    d.next_id = 40;

    Layer bg = raster_layer(1, "Background");
    bg.props.opacity = 0.5f;
    bg.props.blend_mode = BlendMode::Multiply;
    bg.props.fill = 0.25f;
    bg.props.link = 3;
    bg.props.locked = true;
    bg.props.lock_pixels = true;
    bg.props.knockout = 1;
    bg.props.color = 4;
    bg.props.channels = 5;
    bg.props.blend_if = BlendIf{{0.1f, 0.2f, 0.8f, 0.9f}, {0.f, 0.05f, 0.95f, 1.f}, 2};
    fill_color_tile(*bg.tiles(), 0, 0, [](size_t i) { return half_exact(i, 1); });
    fill_color_tile(*bg.tiles(), 2, 1, [](size_t i) { return half_exact(i, 2); });
    fill_color_tile(*bg.tiles(), -1, 0, [](size_t) { return 0.f; });  // transparent, still stored
    d.layers.push_back(std::move(bg));

    // A masked, styled layer with a vector mask inside a group.
    Layer styled = raster_layer(3, "Styled");
    fill_color_tile(*styled.tiles(), 1, 1, [](size_t i) { return half_exact(i, 3); });
    // A mask's pixels live in a layer of their own with its own id. The second LayerMask argument
    // is 1 here and 0 for the group's mask, so both values are covered.
    Layer mask_layer = raster_layer(4, "Styled Mask");
    fill_color_tile(*mask_layer.tiles(), 0, 0, [](size_t i) { return half_exact(i, 4); });
    LayerMask mask(std::move(mask_layer), 1.f);
    mask.density = 0.75f;
    mask.feather = 2.5f;
    mask.enabled = false;
    mask.linked = false;
    styled.mask = std::move(mask);
    LayerStyle style;
    style.drop_shadow = Shadow{};
    style.drop_shadow->distance = 12.f;
    style.bevel = Bevel{};
    style.bevel->texture = BevelTexture{"Bubbles", 0.5f, 2.f, true};
    Stroke stroke;
    stroke.fill = 1;
    GradientOverlay go;
    go.stops = {ColorStop{0.f, 0.5f, Rgb{1.f, 0.f, 0.f}}, ColorStop{1.f, 0.3f, Rgb{0.f, 0.f, 1.f}}};
    go.alpha_stops = {AlphaStop{0.f, 0.5f, 1.f}, AlphaStop{1.f, 0.5f, 0.25f}};
    stroke.gradient = go;
    style.stroke = stroke;
    style.copies.drop_shadow.push_back(Shadow{});
    style.off = {"layer.style.drop_shadow#2"};
    // Assigned without a move because the layer comp below uses the same style again.
    styled.style = style;
    styled.vector_mask = VectorMask{sample_path("vmask", 0.f), MaskTiles{}, Rect{}, false, true};

    Layer text = raster_layer(5, "Hello");
    TextMeta tm;
    // The text goes beyond ASCII, so it also checks that multi-byte characters pass through the
    // manifest.
    tm.text = "Hello, thế giới";
    tm.font = "DejaVu Sans";
    tm.size = 24.f;
    tm.color = Rgb{0.2f, 0.4f, 0.6f};
    tm.x = 30.f;
    tm.y = 60.f;
    tm.align = 1;
    tm.ot = {"liga", "-calt"};
    TextRun run;
    // The run stays within the ASCII word at the start, so it covers the same letters whether
    // counted in bytes or in characters.
    run.start = 2;
    run.len = 3;
    run.bold = true;
    run.size = 30.f;
    tm.runs.push_back(run);
    tm.warp = TextWarp{3.f, 0.5f, 0.f, -0.25f};
    text.text = tm;

    // The layers are moved into the group, so styled and text must be complete by now and must not
    // be used afterwards.
    LayerChildren inner;
    inner.push_back(std::move(styled));
    inner.push_back(std::move(text));
    // A group without children must come back as a group, not as a raster layer without tiles.
    Layer empty_group = group_layer(6, "Empty Group", {});
    inner.push_back(std::move(empty_group));
    Layer group = group_layer(2, "Group", std::move(inner));
    Layer group_mask = raster_layer(7, "Group Mask");
    fill_color_tile(*group_mask.tiles(), 0, -2, [](size_t i) { return half_exact(i, 6); });
    group.mask = LayerMask(std::move(group_mask), 0.f);
    group.mask->feather = 0.04f;
    d.layers.push_back(std::move(group));

    // The adjustment sits on a raster layer whose tile map stays empty.
    Layer adjust = raster_layer(8, "Levels");
    adjust.adjustment = Adjustment{"image.adjust.levels", {{"gamma", 1.2f}, {"black", 10.f}}, Rgb{0.f, 0.f, 0.f},
                                   Rgb{1.f, 1.f, 1.f}};
    d.layers.push_back(std::move(adjust));

    Layer fill = raster_layer(9, "Gradient Fill");
    fill.props.fill = 0.5f;  // "fill" stands twice in its record: the number, then the source
    FillSource fs;
    fs.kind = "gradient";
    Gradient g;
    g.name = "Sunset";
    g.group = "Basics";
    g.stops = {GradientStop{0.f, 0.5f, 1, Rgb{}}, GradientStop{1.f, 0.5f, 0, Rgb{1.f, 0.5f, 0.f}}};
    g.alpha_stops = {AlphaStop{0.f, 0.5f, 1.f}};
    fs.gradient = g;
    fs.params = {{"angle", 45.f}, {"style", 1.f}};
    fs.color = Rgb{0.5f, 0.5f, 0.5f};
    fill.fill = fs;
    // An empty path with both flags set, against the filled path of the styled layer, whose flags
    // differ from each other.
    fill.vector_mask = VectorMask{VecPath{}, MaskTiles{}, Rect{}, true, true};
    d.layers.push_back(std::move(fill));

    Layer smart = raster_layer(10, "Smart");
    fill_color_tile(*smart.tiles(), 0, 0, [](size_t i) { return half_exact(i, 7); });
    auto so = std::make_unique<SmartObject>();
    // Three documents deep, 32 bits outside and 16 bits within, under a parent of 8 bits.
    so->document = make_embedded_document(2, 32);
    SmartFilter grain;
    grain.op = "filter.texture.grain";
    grain.params = {{"grain", 3.f}, {"intensity", 40.f}};
    grain.foreground = Rgb{0.1f, 0.2f, 0.3f};
    grain.mode = BlendMode::Screen;
    grain.opacity = 0.6f;
    grain.enabled = false;
    so->filters.push_back(grain);
    // The first filter sets its color, mode, opacity and enabled flag; this one leaves them at
    // their defaults. The order in the list is part of the comparison.
    SmartFilter blur;
    blur.op = "filter.blur.gaussian";
    blur.params = {{"radius", 4.5f}};
    so->filters.push_back(blur);
    so->quad = Quad{Point2f{10.f, 20.f}, Point2f{310.5f, 25.f}, Point2f{300.f, 220.f}, Point2f{12.f, 215.f}};
    MaskTiles fm;
    fill_mask_tile(fm, 0, 0, [](size_t i) { return half_exact(i, 8); });
    // A tile at a negative column, apart from the first, so the coordinates must keep their sign.
    fill_mask_tile(fm, -1, 3, [](size_t i) { return half_exact(i, 9); });
    so->filter_mask = fm;
    so->filters_enabled = false;
    so->filter_mask_enabled = false;
    so->stack_mode = 2;
    smart.smart = std::move(so);
    d.layers.push_back(std::move(smart));

    MaskTiles alpha;
    fill_mask_tile(alpha, 1, 0, [](size_t i) { return half_exact(i, 10); });
    fill_mask_tile(alpha, 0, 1, [](size_t i) { return half_exact(i, 11); });
    d.channels.push_back(AlphaChannel{"Alpha 1", alpha});
    // A channel without tiles must still be there after a round trip, with its name and its place
    // in the list.
    d.channels.push_back(AlphaChannel{"Empty", MaskTiles{}});
    MaskTiles sel;
    // Both 1 and 0.5 are exact as half floats, so the selection can be compared bit for bit.
    fill_mask_tile(sel, 0, 0, [](size_t i) { return i % 3 == 0 ? 1.f : 0.5f; });
    d.selection = sel;
    d.guides = {Guide{true, 120.5f}, Guide{false, 33.f}};
    d.paths = {sample_path("Path 1", 1.f), sample_path("Work Path", 5.f)};
    LayerComp comp;
    comp.name = "Comp A";
    comp.visible = {{LayerId{1}, true}, {LayerId{3}, false}};
    // Layer 1 is listed with no style, which is not the same as being left out of the list.
    comp.styles = {{LayerId{3}, style}, {LayerId{1}, std::nullopt}};
    d.comps.push_back(comp);
    d.info = {{"mode", "RGB"}, {"resolution", "300"}, {"global_light", "120,30"}};
    // The block contains zero bytes, so handling it as a zero-terminated string would cut it short
    // after four bytes.
    d.exif = std::vector<uint8_t>{'E', 'x', 'i', 'f', 0, 0, 'M', 'M', 0, 42, 0, 0, 0, 8};
    return d;
}

template <class Tiles>
void expect_tiles_equal(const Tiles& a, const Tiles& b, const std::string& where) {
    // With equal counts, finding every tile of a in b is enough: b cannot hold an extra one.
    ASSERT_EQ(a.tile_count(), b.tile_count()) << where;
    for (const auto& [coord, tile] : a.tiles()) {
        const float* other = b.tile(coord.tx, coord.ty);
        ASSERT_NE(other, nullptr) << where << " lacks tile " << coord.tx << "," << coord.ty;
        // Compares bits, not values: 0 and -0 count as different, and a NaN equals itself if its
        // bits are the same.
        EXPECT_EQ(std::memcmp(tile->floats(), other, sizeof(tile->data)), 0)
            << where << " tile " << coord.tx << "," << coord.ty << " differs";
    }
}

// If encoding fails, the error text in angle brackets takes the place of the JSON, so the reason
// appears in the test output.
template <class T>
std::string json_of(const T& v) {
    auto text = to_json_text(v);
    return text.ok() ? *text : "<" + text.error().fmt() + ">";
}

// Declared ahead because layers and documents compare each other recursively through smart
// objects. The default for where stands here only, since C++ does not allow it to be repeated at
// the definition.
inline void expect_documents_equal(const Document& a, const Document& b, const std::string& where = "document");

inline void expect_layers_equal(const Layer& a, const Layer& b, const std::string& where) {
    // Adds the layer's id to the path: the pixels of the styled layer's mask are reported as
    // document/2/3/mask/4.
    const std::string at = where + "/" + std::to_string(a.id.value);
    EXPECT_EQ(a.id, b.id) << at;
    EXPECT_EQ(a.props, b.props) << at;
    // Must be an ASSERT: the branches below dereference tiles or children of b on the strength of
    // what a holds.
    ASSERT_EQ(a.is_group(), b.is_group()) << at;
    if (a.tiles()) {
        expect_tiles_equal(*a.tiles(), *b.tiles(), at);
    } else {
        // Stops on unequal counts, as the loop would otherwise index past the end of b's children.
        ASSERT_EQ(a.children()->size(), b.children()->size()) << at;
        for (size_t i = 0; i < a.children()->size(); ++i)
            expect_layers_equal((*a.children())[i], (*b.children())[i], at);
    }
    ASSERT_EQ(a.mask.has_value(), b.mask.has_value()) << at;
    if (a.mask) {
        EXPECT_EQ(a.mask->default_value, b.mask->default_value) << at;
        EXPECT_EQ(a.mask->density, b.mask->density) << at;
        EXPECT_EQ(a.mask->feather, b.mask->feather) << at;
        EXPECT_EQ(a.mask->enabled, b.mask->enabled) << at;
        EXPECT_EQ(a.mask->linked, b.mask->linked) << at;
        // The mask's layer goes through the full comparison, which covers its id, properties and
        // tiles.
        expect_layers_equal(*a.mask->layer, *b.mask->layer, at + "/mask");
    }
    EXPECT_EQ(a.text, b.text) << at;
    EXPECT_EQ(a.style, b.style) << at;
    EXPECT_EQ(a.adjustment, b.adjustment) << at;
    EXPECT_EQ(a.fill, b.fill) << at;
    ASSERT_EQ(a.vector_mask.has_value(), b.vector_mask.has_value()) << at;
    // Only the path and the two flags are compared; the mask's tiles and rectangle do not count as
    // a difference.
    if (a.vector_mask) {
        EXPECT_EQ(a.vector_mask->path, b.vector_mask->path) << at;
        EXPECT_EQ(a.vector_mask->enabled, b.vector_mask->enabled) << at;
        EXPECT_EQ(a.vector_mask->invert, b.vector_mask->invert) << at;
    }
    // Both or neither must hold a smart object before the references below are taken.
    ASSERT_EQ(a.smart != nullptr, b.smart != nullptr) << at;
    if (a.smart) {
        const SmartObject& x = *a.smart;
        const SmartObject& y = *b.smart;
        EXPECT_EQ(x.filters, y.filters) << at;
        EXPECT_EQ(x.link_path, y.link_path) << at;
        EXPECT_EQ(x.quad, y.quad) << at;
        EXPECT_EQ(x.filters_enabled, y.filters_enabled) << at;
        EXPECT_EQ(x.filter_mask_enabled, y.filter_mask_enabled) << at;
        EXPECT_EQ(x.stack_mode, y.stack_mode) << at;
        ASSERT_EQ(x.filter_mask.has_value(), y.filter_mask.has_value()) << at;
        if (x.filter_mask) expect_tiles_equal(*x.filter_mask, *y.filter_mask, at + "/filter mask");
        // Steps into the embedded document, which may hold smart objects again; the recursion ends
        // at a document without any.
        expect_documents_equal(x.document, y.document, at + "/smart");
    }
}

inline void expect_documents_equal(const Document& a, const Document& b, const std::string& where) {  // NOLINT
    EXPECT_EQ(a.name, b.name) << where;
    EXPECT_EQ(a.width, b.width) << where;
    EXPECT_EQ(a.height, b.height) << where;
    EXPECT_EQ(a.bit_depth, b.bit_depth) << where;
    EXPECT_EQ(a.next_id, b.next_id) << where;
    EXPECT_EQ(a.guides, b.guides) << where;
    EXPECT_EQ(a.paths, b.paths) << where;
    // The comps are compared through their JSON text, so a mismatch prints both in readable form.
    EXPECT_EQ(json_of(a.comps), json_of(b.comps)) << where;
    EXPECT_EQ(a.info, b.info) << where;
    EXPECT_EQ(a.exif, b.exif) << where;
    ASSERT_EQ(a.selection.has_value(), b.selection.has_value()) << where;
    if (a.selection) expect_tiles_equal(*a.selection, *b.selection, where + "/selection");
    ASSERT_EQ(a.channels.size(), b.channels.size()) << where;
    for (size_t i = 0; i < a.channels.size(); ++i) {
        EXPECT_EQ(a.channels[i].name, b.channels[i].name) << where;
        // Labelled by index rather than name, which stays clear when two channels share a name or
        // the names differ.
        expect_tiles_equal(a.channels[i].mask, b.channels[i].mask, where + "/channel " + std::to_string(i));
    }
    ASSERT_EQ(a.layers.size(), b.layers.size()) << where;
    for (size_t i = 0; i < a.layers.size(); ++i) expect_layers_equal(a.layers[i], b.layers[i], where);
}

// Writes the manifest text as given, without checking it, so that tests can pack broken ones too.
// The other members are Stored byte for byte in the order given, and a member the manifest does
// not mention is packed all the same.
inline std::vector<uint8_t> make_package(const std::string& manifest,
                                         const std::vector<std::pair<std::string, std::vector<uint8_t>>>& members = {}) {
    std::vector<uint8_t> out;
    ZipMemorySink sink(out);
    ZipWriter zip(sink);
    EXPECT_TRUE(zip.add_member("manifest.json", as_bytes(manifest), ZipMethod::Deflate).ok());
    for (const auto& [name, bytes] : members) EXPECT_TRUE(zip.add_member(name, bytes, ZipMethod::Stored).ok());
    // Must come before out is returned: it writes the central directory, and a reader finds the
    // members through that.
    EXPECT_TRUE(zip.finish().ok());
    return out;
}

}  // namespace orvane::native_test
