// Cut, Copy and Paste through the program's clipboard, Layer Via Copy and Cut, placed
// files' names and layers from 8-bit RGBA buffers.
#include "commands/clipboard_commands.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "commands/document_command_rows.h"
#include "commands/document_commands.h"
#include "model/clipboard_slot.h"
#include "selection/mask_shapes.h"
#include "support/layer_commands_fixture.h"

namespace orvane {
namespace {

using test::canvas;
using test::names_of;
using test::solid_layer;
using test::undo_names;

// Components of exactly 0 and 1 let the tests compare pixels with EXPECT_EQ and no tolerance.
const Rgba kRed{1.f, 0.f, 0.f, 1.f};

// One red layer "Layer 1" over the whole canvas, active.
EditSession red_canvas(uint32_t w, uint32_t h, const char* name = "Layer 1") {
    // The session takes the document by move, so the layer has to be in place before the session
    // is built.
    Document doc = canvas(w, h);
    doc.layers.push_back(solid_layer(doc, name, kRed, {0, 0, int32_t(w), int32_t(h)}));
    return EditSession(std::move(doc));
}

// The reference points into the layer vector, which a command may grow, so the tests call this
// again after a command instead of keeping the result. The list must not be empty.
const Layer& top_layer(const EditSession& s) { return s.document.layers.back(); }
// A layer without a visible pixel gives the empty Rect, so a wrong result shows up as a failed
// comparison and not as a read of an empty optional.
Rect content_of(const Layer& layer) { return layer.tiles()->alpha_bounds().value_or(Rect{}); }

TEST(Clipboard, CopyThenPasteCentresANewLayerAndDeselectsInOneStep) {
    // The clipboard slot belongs to no session: whatever an earlier test in this process copied
    // would still be in it.
    clear_clipboard_tiles();
    EditSession s = red_canvas(20, 20);
    s.document.selection = mask_from_rect(Rect{2, 2, 4, 4});
    // With false the active layer is copied, with true the composite. A copy leaves the document
    // as it was, so it adds nothing to the undo list.
    ASSERT_TRUE(copy_to_clipboard(s, false).ok());
    EXPECT_TRUE(s.history.undo_list().empty());
    ASSERT_TRUE(clipboard_tiles());
    // The slot keeps the copied area in document coordinates beside the pixels. The offset for a
    // centred paste is worked out from it, and an in-place paste returns to it.
    EXPECT_EQ(clipboard_tiles()->rect, (Rect{2, 2, 4, 4}));
    Result<LayerId> id = paste_clipboard_as_layer(s, false);
    ASSERT_TRUE(id.ok());
    EXPECT_EQ(names_of(s.document.layers), (std::vector<std::string>{"Layer 1", "Layer 2"}));
    EXPECT_EQ(undo_names(s), std::vector<std::string>{"Paste"});
    EXPECT_EQ(s.active_layer, *id);
    EXPECT_FALSE(s.document.selection);
    // (20 − 4) / 2 − 2 = 6 pixels right and down.
    EXPECT_EQ(content_of(top_layer(s)), (Rect{8, 8, 4, 4}));
    // One undo brings back both the layer list and the selection.
    ASSERT_TRUE(s.undo().ok());
    EXPECT_EQ(s.document.layers.size(), 1u);
    ASSERT_TRUE(s.document.selection);
    // In place: where it was copied from; without a selection only the layer is added.
    s.document.selection.reset();
    ASSERT_TRUE(paste_clipboard_as_layer(s, true).ok());
    EXPECT_EQ(content_of(top_layer(s)), (Rect{2, 2, 4, 4}));
    // The first paste has been undone, so the single entry is the in-place one.
    EXPECT_EQ(undo_names(s), std::vector<std::string>{"Paste"});
}

TEST(Clipboard, AnEmptyClipboardOrAnEmptyAreaChangesNothing) {
    clear_clipboard_tiles();
    EditSession s = red_canvas(8, 8);
    Result<LayerId> pasted = paste_clipboard_as_layer(s, false);
    ASSERT_FALSE(pasted.ok());
    EXPECT_EQ(pasted.error().text(), "clipboard is empty");
    EXPECT_TRUE(s.history.undo_list().empty());
    // A selection off the canvas copies nothing; the slot keeps what it had.
    ASSERT_TRUE(copy_to_clipboard(s, false).ok());
    s.document.selection = mask_from_rect(Rect{20, 20, 4, 4});
    const Status st = copy_to_clipboard(s, false);
    ASSERT_FALSE(st.ok());
    EXPECT_EQ(st.error().text(), "nothing to copy");
    // The earlier copy had no selection and so took the whole 8 × 8 layer. The refused copy has
    // not overwritten it.
    EXPECT_EQ(clipboard_tiles()->rect, (Rect{0, 0, 8, 8}));
    // Cut is refused for the same selection before it erases anything, which is why the pixel is
    // still red and no step exists.
    const Status cut = cut_to_clipboard(s);
    ASSERT_FALSE(cut.ok());
    EXPECT_TRUE(s.history.undo_list().empty());
    EXPECT_EQ(s.document.layers[0].tiles()->read_pixel(1, 1), kRed);
}

TEST(Clipboard, ASoftSelectionKeepsItsEdgeAndALargerPictureCentresOffTheCanvas) {
    EditSession big = red_canvas(40, 40);
    MaskTiles soft;
    // The mask is 1 up to column 19 and 0.5 from column 20 on, so the alpha of a pasted pixel
    // tells which half of the source it came from.
    for (int32_t y = 0; y < 40; ++y)
        for (int32_t x = 0; x < 40; ++x) soft.write_value(x, y, x < 20 ? 1.f : 0.5f);
    big.document.selection = soft;
    ASSERT_TRUE(copy_to_clipboard(big, false).ok());
    EditSession small = red_canvas(10, 10);
    ASSERT_TRUE(paste_clipboard_as_layer(small, false).ok());
    // (10 − 40) / 2 − 0 = −15 both ways.
    EXPECT_EQ(content_of(top_layer(small)), (Rect{-15, -15, 40, 40}));
    // Column -15 of the pasted layer is source column 0, with coverage 1. Column 10 is source
    // column 10 + 15 = 25, with coverage 0.5. Both lie outside the 10-pixel canvas, so the paste
    // must keep pixels beyond its edges.
    EXPECT_EQ(top_layer(small).tiles()->read_pixel(-15, 0).a, 1.f);
    EXPECT_EQ(top_layer(small).tiles()->read_pixel(10, 0).a, 0.5f);
    // In place in another document: the copied coordinates.
    ASSERT_TRUE(paste_clipboard_as_layer(small, true).ok());
    EXPECT_EQ(content_of(top_layer(small)), (Rect{0, 0, 40, 40}));
}

TEST(Clipboard, CutOnTheBackgroundLeavesTheBackgroundColour) {
    EditSession s = red_canvas(8, 8, "Background");
    // Blue differs from the red of the layer, so a filled pixel can be told both from an untouched
    // one and from a transparent one.
    s.background = Rgb{0.f, 0.f, 1.f};
    s.document.selection = mask_from_rect(Rect{0, 0, 2, 2});
    ASSERT_TRUE(cut_to_clipboard(s).ok());
    // Cut goes into the history under the name "Clear"; its copying half leaves no entry of its
    // own.
    EXPECT_EQ(undo_names(s), std::vector<std::string>{"Clear"});
    EXPECT_EQ(s.document.layers[0].tiles()->read_pixel(1, 1), (Rgba{0.f, 0.f, 1.f, 1.f}));
    EXPECT_EQ(s.document.layers[0].tiles()->read_pixel(3, 3), kRed);
    // The slot holds the red from before the fill, so the pixels have to be copied before they are
    // cleared.
    EXPECT_EQ(clipboard_tiles()->tiles.read_pixel(1, 1), kRed);
}

TEST(Clipboard, AnActiveMaskCopiesTheMask) {
    EditSession s = red_canvas(8, 8);
    Layer mask = test::solid_layer(s.document, "Layer Mask", Rgba{0.25f, 0.25f, 0.25f, 1.f}, {0, 0, 8, 8});
    // The id is read here because the mask layer is moved into its owner on the next line.
    const LayerId mask_id = mask.id;
    s.document.layers[0].mask = LayerMask(std::move(mask), 1.f);
    s.active_layer = mask_id;
    ASSERT_TRUE(copy_to_clipboard(s, false).ok());
    // The active id names the mask and not a layer of the list, so the grey of the mask's own
    // tiles is copied instead of the owner's red.
    EXPECT_EQ(clipboard_tiles()->tiles.read_pixel(3, 3), (Rgba{0.25f, 0.25f, 0.25f, 1.f}));
    // Merged: the composite, red.
    ASSERT_TRUE(copy_to_clipboard(s, true).ok());
    // Red 1 tells the composite from the mask, whose copy would read 0.25 here.
    EXPECT_EQ(clipboard_tiles()->tiles.read_pixel(3, 3).r, 1.f);
}

TEST(LayerVia, CopyNamesTheLayerAfterTheUnmaskedLayers) {
    Document doc = canvas(8, 8);
    doc.layers.push_back(solid_layer(doc, "A", kRed, {0, 0, 8, 8}));
    doc.layers.push_back(solid_layer(doc, "B", kRed, {0, 0, 8, 8}));
    doc.layers.push_back(solid_layer(doc, "C", kRed, {0, 0, 8, 8}));
    // B is the one layer with a mask, which leaves A and C to be counted for the new name: 2 + 1
    // gives "Layer 3".
    doc.layers[1].mask = LayerMask(doc.new_raster_layer("Layer Mask"), 1.f);
    EditSession s(std::move(doc));
    s.document.selection = mask_from_rect(Rect{1, 1, 3, 3});
    Result<LayerId> id = new_layer_via_copy_or_cut(s, false);
    ASSERT_TRUE(id.ok());
    EXPECT_EQ(top_layer(s).props.name, "Layer 3");
    EXPECT_EQ(content_of(top_layer(s)), (Rect{1, 1, 3, 3}));
    EXPECT_EQ(undo_names(s), std::vector<std::string>{"Layer Via Copy"});
    EXPECT_FALSE(s.document.selection);
    // Without a selection: the layer duplicated and renamed, one step.
    ASSERT_TRUE(new_layer_via_copy_or_cut(s, false).ok());
    // A, C and "Layer 3" now have no mask, so the count is 3 and the next name "Layer 4".
    EXPECT_EQ(top_layer(s).props.name, "Layer 4");
    // The first call made its new layer active and dropped the selection, so the duplicate is of
    // that 3 × 3 layer and not of C.
    EXPECT_EQ(content_of(top_layer(s)), (Rect{1, 1, 3, 3}));
    EXPECT_EQ(undo_names(s), (std::vector<std::string>{"Layer Via Copy", "Layer Via Copy"}));
}

TEST(LayerVia, CutMovesTheSelectedPixelsAndNeedsASelection) {
    EditSession s = red_canvas(8, 8);
    // Unlike the copy, which duplicates the layer when nothing is selected, the cut refuses and
    // leaves the history alone.
    Result<LayerId> none = new_layer_via_copy_or_cut(s, true);
    ASSERT_FALSE(none.ok());
    EXPECT_EQ(none.error().text(), "nothing selected");
    EXPECT_TRUE(s.history.undo_list().empty());
    s.document.selection = mask_from_rect(Rect{0, 0, 2, 8});
    Result<LayerId> id = new_layer_via_copy_or_cut(s, true);
    ASSERT_TRUE(id.ok());
    EXPECT_EQ(s.active_layer, *id);
    EXPECT_EQ(undo_names(s), std::vector<std::string>{"Layer Via Cut"});
    // The cut strip is columns 0 and 1, so the source's bounds now start at column 2 and are 8 - 2
    // = 6 wide.
    EXPECT_EQ(content_of(s.document.layers[0]), (Rect{2, 0, 6, 8}));
    EXPECT_EQ(content_of(top_layer(s)), (Rect{0, 0, 2, 8}));
    // The erased source, the added layer and the dropped selection belong to one step, so one undo
    // must bring back all of them.
    ASSERT_TRUE(s.undo().ok());
    EXPECT_EQ(s.document.layers.size(), 1u);
    EXPECT_EQ(content_of(s.document.layers[0]), (Rect{0, 0, 8, 8}));
    EXPECT_TRUE(s.document.selection);
}

TEST(PlacedFiles, LayerNamesAndAFileThatCannotBeRead) {
    // The name is the last path component without its last extension. A leading dot does not start
    // an extension, ".." stays whole, and a path that ends in a slash has no component left and
    // falls back to "Layer".
    const std::pair<const char*, const char*> cases[] = {
        {"/tmp/photo.final.jpg", "photo.final"}, {"/tmp/.hidden", ".hidden"}, {"/tmp/..", ".."},
        {"/tmp/", "Layer"}, {"plain", "plain"},
    };
    for (const auto& [path, name] : cases) EXPECT_EQ(placed_layer_name(path), name) << path;
    EditSession s = red_canvas(4, 4);
    // Both functions have the same signature, so their addresses can share one list and both must
    // leave the session untouched on failure.
    for (auto place : {&place_file_embedded, &place_file_linked}) {
        Result<LayerId> placed = place(s, "/nonexistent/file.png", std::nullopt);
        ASSERT_FALSE(placed.ok());
        EXPECT_NE(placed.error().text(), "");
        EXPECT_TRUE(s.history.undo_list().empty());
        EXPECT_EQ(s.document.layers.size(), 1u);
    }
}

TEST(RgbaLayers, TheBufferMustHoldEveryPixel) {
    EditSession s = red_canvas(4, 4);
    // A 2 × 2 picture needs 2 × 2 × 4 = 16 bytes, so 15 is one short.
    const std::vector<uint8_t> short_buffer(15, 255);
    Result<LayerId> bad = add_layer_from_rgba8(s, "Shape", 0, 0, 2, 2, short_buffer);
    ASSERT_FALSE(bad.ok());
    EXPECT_EQ(bad.error().text(), "bad pixel buffer");
    // In 32-bit arithmetic this size would wrap to 1 pixel, 4 bytes, and the 15-byte buffer would
    // seem long enough. The size check must not wrap.
    Result<LayerId> huge = add_layer_from_rgba8(s, "Shape", 0, 0, 0xFFFFFFFFu, 0xFFFFFFFFu, short_buffer);
    ASSERT_FALSE(huge.ok());
    EXPECT_TRUE(s.history.undo_list().empty());
    // A zero width needs zero bytes, so the empty buffer is accepted and a layer without pixels is
    // added.
    ASSERT_TRUE(add_layer_from_rgba8(s, "Empty", 0, 0, 0, 3, {}).ok());
    EXPECT_FALSE(top_layer(s).tiles()->alpha_bounds());
    std::vector<uint8_t> px(16, 0);
    px[12] = 255, px[15] = 255;  // the pixel at (1, 1): opaque red
    ASSERT_TRUE(add_layer_from_rgba8(s, "Shape", 5, 6, 2, 2, px).ok());
    EXPECT_EQ(top_layer(s).props.name, "Shape");
    // The pixels other than (1, 1) have alpha 0, so the bounds are that one pixel moved by the
    // offset: 5 + 1 and 6 + 1.
    EXPECT_EQ(content_of(top_layer(s)), (Rect{6, 7, 1, 1}));
    EXPECT_EQ(undo_names(s), (std::vector<std::string>{"Add Empty", "Add Shape"}));
}

// Black and white columns shrunk from 537 to 472: the triangle filter puts the first
// output centre 0.0689 columns into the source (0.5 / (472 / 537) - 0.5), so it takes
// 0.0689 of the white column beside it (an area average would take 0.121).
TEST(RgbaLayers, AResampledLayerIsShrunkByTheTriangleFilter) {
    EditSession s = red_canvas(600, 20);
    constexpr uint32_t kWidth = 537, kHeight = 4;
    // Everything starts as opaque white. The loops blacken the colour of the even columns, column
    // 0 among them, and leave alpha at 255.
    std::vector<uint8_t> columns(size_t(kWidth) * kHeight * 4, 255);
    for (uint32_t y = 0; y < kHeight; ++y)
        for (uint32_t x = 0; x < kWidth; x += 2)
            for (int c = 0; c < 3; ++c) columns[(size_t(y) * kWidth + x) * 4 + c] = 0;
    ASSERT_TRUE(add_resampled_layer_from_rgba8(s, "Shrunk", 10, 3, kWidth, kHeight, columns, 472, 2).ok());
    EXPECT_EQ(top_layer(s).props.name, "Shrunk");
    EXPECT_EQ(content_of(top_layer(s)), (Rect{10, 3, 472, 2}));
    // Canvas column 10 is output column 0. The source rows are all alike, so shrinking the height
    // from 4 to 2 does not affect the value.
    const Rgba first = top_layer(s).tiles()->read_pixel(10, 3);
    EXPECT_FLOAT_EQ(first.r, 18.f / 255.f);  // 0.0689 × 255 = 17.6, stored in 8 bits
    EXPECT_FLOAT_EQ(first.a, 1.f);
    EXPECT_EQ(undo_names(s), std::vector<std::string>{"Add Shrunk"});
    // Nothing to resample, or nowhere to: refused, nothing recorded.
    for (const auto& [w, h, to_w, to_h] : {std::array<uint32_t, 4>{0, 4, 2, 2}, {2, 2, 0, 1}, {2, 2, 1, 0}}) {
        // The buffer is long enough for each of these sizes, so the refusal comes from the zero
        // side alone.
        Result<LayerId> bad = add_resampled_layer_from_rgba8(s, "Bad", 0, 0, w, h, columns, to_w, to_h);
        ASSERT_FALSE(bad.ok());
        EXPECT_EQ(bad.error().text(), "bad pixel buffer");
    }
    // 600 × 4 × 4 = 9600 bytes are asked for, but the buffer holds 537 × 4 × 4 = 8592.
    EXPECT_FALSE(add_resampled_layer_from_rgba8(s, "Short", 0, 0, 600, 4, columns, 300, 2).ok());
    EXPECT_EQ(undo_names(s), std::vector<std::string>{"Add Shrunk"});
}

TEST(RgbaLayers, NumberedNamesCountEveryNameWithThePrefix) {
    Document doc = canvas(4, 4);
    doc.layers.push_back(doc.new_raster_layer("Ellipse 1"));
    doc.layers.push_back(doc.new_raster_layer("Ellipses"));
    doc.layers.push_back(doc.new_raster_layer("Rectangle 1"));
    // "Ellipse 1" and "Ellipses" both begin with the prefix, so the count is 2 and the next number
    // 3. A prefix that nothing begins with starts at 1.
    EXPECT_EQ(next_numbered_layer_name(doc, "Ellipse"), "Ellipse 3");
    EXPECT_EQ(next_numbered_layer_name(doc, "Polygon"), "Polygon 1");
}

TEST(Clipboard, TheRunnerServesTheClipboardRows) {
    register_clipboard_commands();
    clear_clipboard_tiles();
    EditSession s = red_canvas(8, 8);
    // The runner's message begins with a capital, where the function called directly reports
    // "clipboard is empty".
    EXPECT_EQ(run_document_command(s, "edit.paste", {}).error_message, "Clipboard is empty");
    for (const char* id : {"edit.copy", "edit.paste", "edit.copy_merged", "edit.paste_in_place", "layer.new.via_copy"})
        EXPECT_EQ(run_document_command(s, id, {}).kind, CommandOutcome::Kind::Done) << id;
    // One layer at the start, and one more from each of paste, paste in place and via copy. The
    // two copies add none.
    EXPECT_EQ(s.document.layers.size(), 4u);
    EXPECT_EQ(run_document_command(s, "layer.new.via_cut", {}).error_message, "Nothing selected");
    EXPECT_EQ(run_document_command(s, "edit.cut", {}).kind, CommandOutcome::Kind::Done);
    // Paste Into: the pasted layer masked to the selection.
    ASSERT_EQ(run_document_command(s, "edit.paste", {}).kind, CommandOutcome::Kind::Done);
    // The selection is made after the paste because a paste drops the selection it finds, and
    // Paste Into needs one to build the mask from.
    s.document.selection = mask_from_rect(Rect{0, 0, 4, 4});
    EXPECT_EQ(run_document_command(s, "edit.paste_into", {}).kind, CommandOutcome::Kind::Done);
    EXPECT_TRUE(top_layer(s).mask);
}

}  // namespace
}  // namespace orvane

namespace orvane {
namespace {

TEST(PathRows, TheRunnerAddsAndRasterizesVectorMasks) {
    register_path_commands();
    EditSession s = red_canvas(20, 20);
    SubPath sp;
    sp.closed = true;
    // All three points of an anchor coincide, so the segments are straight and the path is the
    // square from 2 to 12.
    for (const Point2f& p : {Point2f{2, 2}, Point2f{12, 2}, Point2f{12, 12}, Point2f{2, 12}}) sp.anchors.push_back(Anchor{p, p, p});
    s.document.paths.push_back(VecPath{"Path 1", {sp}});
    EXPECT_EQ(run_document_command(s, "layer.vector_mask.current_path", {}).kind, CommandOutcome::Kind::Done);
    // A refused command records no step, which is why the undo names below hold two entries and
    // not three.
    EXPECT_EQ(run_document_command(s, "layer.vector_mask.hide_all", {}).error_message,
              "The layer already has a vector mask");
    EXPECT_EQ(run_document_command(s, "layer.rasterize.vector_mask", {}).kind, CommandOutcome::Kind::Done);
    ASSERT_TRUE(s.document.layers[0].mask);
    // (5, 5) lies inside the square and (15, 15) outside it, so the raster mask shows the one and
    // hides the other.
    EXPECT_EQ(s.document.layers[0].mask->sample(5, 5), 1.f);
    EXPECT_EQ(s.document.layers[0].mask->sample(15, 15), 0.f);
    EXPECT_EQ(undo_names(s), (std::vector<std::string>{"Add Vector Mask", "Rasterize Vector Mask"}));
    // Rasterizing replaced the vector mask with the raster one, so there is nothing left to
    // delete.
    EXPECT_EQ(run_document_command(s, "layer.vector_mask.delete", {}).error_message, "The layer has no vector mask");
}

}  // namespace
}  // namespace orvane
