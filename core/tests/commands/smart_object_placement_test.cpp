// Placing documents and files as smart-object layers: where they land and at what size,
// the one step they make, the link of a linked file and the layer's rendered pixels.
#include "commands/smart_object_placement.h"

#include <gtest/gtest.h>

#include <vector>

#include "commands/clipboard_commands.h"
#include "commands/core_startup.h"
#include "io/raster_export.h"
#include "model/smart_object.h"
#include "support/layer_commands_fixture.h"
#include "support/temp_folder.h"

namespace orvane {
namespace {

using test::canvas;
using test::solid_layer;
using test::undo_names;

const Rgba kRed{1.f, 0.f, 0.f, 1.f};
const Rgba kBlue{0.f, 0.f, 1.f, 1.f};

// The fill reaches all four edges, so the bounds of the rendered pixels later show the placed size
// directly.
Document contents(uint32_t w, uint32_t h, Rgba colour) {
    Document doc = canvas(w, h);
    doc.layers.push_back(solid_layer(doc, "Inside", colour, {0, 0, int32_t(w), int32_t(h)}));
    return doc;
}

// A 20 × 10 canvas with a blue "Background", active.
EditSession host() {
    Document doc = canvas(20, 10);
    doc.layers.push_back(solid_layer(doc, "Background", kBlue, {0, 0, 20, 10}));
    EditSession s(std::move(doc));
    // Placing inserts above the active layer, so it is set explicitly to make the expected index
    // certain.
    s.active_layer = s.document.layers[0].id;
    return s;
}

// An empty centre stands for the middle of the canvas. The expected corners are compared in order,
// so a turned or mirrored quad fails too.
struct QuadCase {
    const char* what;
    float w, h;
    std::optional<std::array<float, 2>> centre;
    Quad expected;
};

// Corners run from top left to top right, bottom right and bottom left, with y growing downwards.
Quad rect_quad(float x, float y, float w, float h) {
    return Quad{Point2f{x, y}, Point2f{x + w, y}, Point2f{x + w, y + h}, Point2f{x, y + h}};
}

TEST(SmartObjectPlacement, FitsIntoTheCanvasWithoutEnlargingAndRoundsOnlyAtFullSize) {
    // The scale is the smallest of 1 and the two side ratios. For 40 × 5 on 20 × 10 the ratios are
    // 0.5 and 2, giving 20 × 2.5 with its top at (10 − 2.5) / 2 = 3.75; that stays unrounded
    // because the picture is scaled. For the given centre, 1 − 4 / 2 = −1, so a placement may
    // reach outside the canvas.
    const QuadCase cases[] = {
        // (20 − 5) / 2 = 7.5 rounds away from zero to 8; (10 − 3) / 2 = 3.5 to 4.
        {"small, odd sizes: whole pixels", 5, 3, std::nullopt, rect_quad(8, 4, 5, 3)},
        {"exactly the canvas", 20, 10, std::nullopt, rect_quad(0, 0, 20, 10)},
        // The height limits: 10 / 40 = 0.25 → 20 × 10 at the centre.
        {"too tall: scaled by the smaller ratio", 80, 40, std::nullopt, rect_quad(0, 0, 20, 10)},
        {"too wide: 0.5, corners kept exact", 40, 5, std::nullopt, rect_quad(0, 3.75f, 20, 2.5f)},
        {"a given centre", 4, 4, std::array<float, 2>{1.f, 1.f}, rect_quad(-1, -1, 4, 4)},
    };
    for (const QuadCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Plain geometry from canvas size, contents size and centre, which is why this test needs
        // neither a session nor the core started.
        const Quad q = smart_object_placement_quad(20.f, 10.f, c.w, c.h, c.centre);
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_FLOAT_EQ(q[i].x, c.expected[i].x) << i;
            EXPECT_FLOAT_EQ(q[i].y, c.expected[i].y) << i;
        }
    }
}

class PlacedSmartObjects : public ::testing::Test {
protected:
    // The tests below place and render real layers, so the core is started before each of them.
    void SetUp() override { start_core(CoreServices{}); }
};

TEST_F(PlacedSmartObjects, ADocumentBecomesOneActiveLayerAboveTheActiveOneInOneStep) {
    EditSession s = host();
    Result<LayerId> id = place_document_as_smart_object(s, "Photo", contents(4, 2, kRed), std::nullopt, std::nullopt);
    ASSERT_TRUE(id) << id.error().fmt();
    ASSERT_EQ(s.document.layers.size(), 2u);
    // Layers are stored from bottom to top, so index 1 is directly above the Background.
    const Layer& placed = s.document.layers[1];
    EXPECT_EQ(placed.id, *id);
    EXPECT_EQ(s.active_layer, *id);
    EXPECT_EQ(placed.props.name, "Photo");
    ASSERT_TRUE(placed.smart);
    EXPECT_FALSE(placed.smart->link_path);
    EXPECT_EQ(placed.smart->document.width, 4u);
    // (20 − 4) / 2 = 8, (10 − 2) / 2 = 4: rendered there at full size.
    EXPECT_EQ(placed.tiles()->alpha_bounds(), (Rect{8, 4, 4, 2}));
    // At full size and on whole pixels nothing is resampled, so the colour can be compared
    // exactly.
    EXPECT_EQ(placed.tiles()->read_pixel(8, 4), kRed);
    EXPECT_EQ(undo_names(s), std::vector<std::string>{"Add Photo"});
    // A single undo must remove the layer, which shows that inserting and rendering were recorded
    // as one step.
    ASSERT_TRUE(s.undo().ok());
    EXPECT_EQ(s.document.layers.size(), 1u);
}

TEST_F(PlacedSmartObjects, AnEmptyDocumentIsRefusedBeforeAnythingChanges) {
    EditSession s = host();
    // A 0 × 0 document has nothing to scale or render. It is refused before the insert, leaving
    // one layer and an empty history.
    Result<LayerId> id = place_document_as_smart_object(s, "None", canvas(0, 0), std::nullopt, std::nullopt);
    ASSERT_FALSE(id);
    EXPECT_EQ(s.document.layers.size(), 1u);
    EXPECT_TRUE(s.history.undo_list().empty());
}

TEST_F(PlacedSmartObjects, FilesAreNamedAfterTheirStemAndALinkedOneKeepsItsPath) {
    test::TempDir dir("orvane-place");
    ASSERT_TRUE(dir.ok());
    // The name holds two dots on purpose: only the last extension is cut, so the layer is called
    // "red.square" and not "red".
    const auto png = dir.path() / "red.square.png";
    ASSERT_TRUE(export_document_default(contents(40, 40, kRed), png).ok());

    EditSession s = host();
    Result<LayerId> embedded = place_file_embedded(s, png, std::nullopt);
    ASSERT_TRUE(embedded) << embedded.error().fmt();
    // The embedded layer became active when it was placed, so this one lands above it, at index 2.
    // Its centre is the canvas corner, which puts half of it outside.
    Result<LayerId> linked = place_file_linked(s, png, std::array<float, 2>{0.f, 0.f});
    ASSERT_TRUE(linked) << linked.error().fmt();
    ASSERT_EQ(s.document.layers.size(), 3u);
    // Taken after both placements, since a further insert into the layer list could leave these
    // references dangling.
    const Layer& first = s.document.layers[1];
    const Layer& second = s.document.layers[2];
    EXPECT_EQ(first.props.name, "red.square");
    ASSERT_TRUE(first.smart && second.smart);
    EXPECT_FALSE(first.smart->link_path);
    EXPECT_EQ(second.smart->link_path, png.string());
    // 40 × 40 into 20 × 10: a quarter, 10 × 10, centred on the canvas or on the point.
    EXPECT_FLOAT_EQ(first.smart->quad[0].x, 5.f);
    // The scale is min(20 / 40, 10 / 40) = 0.25. Centred at x = 10, the 10-pixel width runs from 5
    // to 15; centred at 0, it starts at −5.
    EXPECT_FLOAT_EQ(first.smart->quad[2].x, 15.f);
    EXPECT_FLOAT_EQ(second.smart->quad[0].x, -5.f);
    EXPECT_EQ(first.tiles()->alpha_bounds(), (Rect{5, 0, 10, 10}));
    // Scaled down, an opaque picture stays opaque inside (its edge pixels are filtered).
    for (const auto& [x, y] : {std::pair{8, 3}, std::pair{10, 5}, std::pair{12, 7}}) {
        // The sampled points lie some pixels inside the 10 × 10 area, away from the filtered
        // edges, and a small tolerance allows for resampling.
        const Rgba p = first.tiles()->read_pixel(x, y);
        EXPECT_NEAR(p.a, 1.f, 1e-3f) << x << "," << y;
        EXPECT_NEAR(p.r, 1.f, 1e-3f) << x << "," << y;
    }
    // Both steps are named after the file; linking does not change the name of the step.
    EXPECT_EQ(undo_names(s), (std::vector<std::string>{"Add red.square", "Add red.square"}));
}

}  // namespace
}  // namespace orvane
