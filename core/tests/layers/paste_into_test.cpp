/*
 * Pastes into a selection through paste_into and checks where the picture lands, which mask it
 * gets and what the undo list holds. Each session starts as a one-layer red canvas from picture(),
 * and the paste itself is passed in as a callable, so a refused or failing paste can be driven
 * without a clipboard. A successful call has to fold the paste, its move and its mask into a
 * single undo entry.
 */
#include "layers/paste_into.h"

#include <gtest/gtest.h>

#include <memory>

#include "model/undo_steps.h"
#include "model/undo_steps_document.h"
#include "model/undo_steps_layers.h"
#include "selection/mask_shapes.h"
#include "support/layer_commands_fixture.h"

namespace orvane {
namespace {

using test::canvas;
using test::solid_layer;
using test::undo_names;
using Names = std::vector<std::string>;

// A paste as the clipboard's would be: a 10 × 10 picture centred on the 100 × 60 canvas,
// added and deselecting in one "Paste" step.
Result<LayerId> paste_square(EditSession& s) {
    Layer layer = solid_layer(s.document, "Layer 1", Rgba{0.f, 1.f, 0.f, 1.f}, {45, 25, 10, 10});
    // The id is read here because the layer is moved into the AddLayer step two lines below.
    const LayerId id = layer.id;
    std::vector<UndoCommandPtr> steps;
    steps.push_back(std::make_unique<AddLayer>("Add Layer 1", LayerPlace{std::nullopt, 1}, std::move(layer)));
    // The paste drops the selection itself, although the mask still has to come from the selection
    // that was there before.
    steps.push_back(std::make_unique<SetSelection>("Deselect", std::nullopt));
    ORVANE_TRY(s.execute(std::make_unique<CompoundStep>("Paste", std::move(steps))));
    return id;
}

EditSession picture() {
    Document doc = canvas(100, 60);
    doc.layers.push_back(solid_layer(doc, "Background", Rgba{1.f, 0.f, 0.f, 1.f}, {0, 0, 100, 60}));
    return EditSession(std::move(doc));
}

TEST(PasteInto, ThePasteIsCentredOnTheSelectionAndMaskedByItAsOneEntry) {
    for (const bool outside : {false, true}) {
        EditSession s = picture();
        s.document.selection = mask_from_rect({0, 0, 5, 20});  // centre (2, 10)
        Result<LayerId> id = paste_into(s, outside, paste_square);
        ASSERT_TRUE(id) << id.error().text();
        EXPECT_EQ(undo_names(s), Names{outside ? "Paste Outside" : "Paste Into"});
        EXPECT_EQ(s.active_layer, *id);
        const Layer& layer = *s.document.find_layer(*id);
        // The paste sits at (45, 25) with its centre at (50, 30). Moving that to (2, 10) shifts it
        // by (-48, -20), giving (-3, 5), partly off the canvas.
        EXPECT_EQ(layer.tiles()->alpha_bounds(), (Rect{-3, 5, 10, 10}));
        ASSERT_TRUE(layer.mask);
        EXPECT_FALSE(layer.mask->linked);
        EXPECT_EQ(layer.mask->sample(2, 10), outside ? 0.f : 1.f);
        EXPECT_EQ(layer.mask->sample(50, 30), outside ? 1.f : 0.f);
        // x = 200 lies beyond the 100-pixel canvas, so the mask has to carry its outside value
        // there too.
        EXPECT_EQ(layer.mask->sample(200, 30), outside ? 1.f : 0.f);
        EXPECT_FALSE(s.document.selection);
        ASSERT_TRUE(*s.undo());
        EXPECT_EQ(s.document.layers.size(), 1u);
        ASSERT_TRUE(s.document.selection);
        EXPECT_EQ(s.document.selection->read_value(2, 10), 1.f);
    }
}

TEST(PasteInto, ASelectionWithTheSameCentreNeedsNoMove) {
    EditSession s = picture();
    s.document.selection = mask_from_rect({40, 20, 20, 20});
    Result<LayerId> id = paste_into(s, false, paste_square);
    ASSERT_TRUE(id);
    // This selection's centre is 40 + 10, 20 + 10 = (50, 30), the paste's own centre, so the
    // bounds stay as pasted.
    EXPECT_EQ(s.document.find_layer(*id)->tiles()->alpha_bounds(), (Rect{45, 25, 10, 10}));
    EXPECT_EQ(undo_names(s), Names{"Paste Into"});
}

TEST(PasteInto, RefusalsRecordNothing) {
    EditSession s = picture();
    EXPECT_EQ(paste_into(s, false, paste_square).error().text(), "nothing selected");
    MaskTiles zeros;
    // Writing a zero gives a selection that exists but selects nothing, which is reported
    // differently from having no selection.
    zeros.write_value(3, 3, 0.f);
    s.document.selection = zeros;
    EXPECT_EQ(paste_into(s, false, paste_square).error().text(), "selection is empty");
    s.document.selection = mask_from_rect({0, 0, 5, 5});
    const auto empty_clipboard = [](EditSession&) -> Result<LayerId> { return CoreError::message("clipboard is empty"); };
    // The callable's own error has to come through unchanged, with the selection still in place
    // afterwards.
    EXPECT_EQ(paste_into(s, false, empty_clipboard).error().text(), "clipboard is empty");
    EXPECT_TRUE(undo_names(s).empty());
    EXPECT_TRUE(s.document.selection);
}

}  // namespace
}  // namespace orvane
