// Dropping dragged rows: where a height lands among the rows, and the moves and copies
// as one history step with the placed layers selected.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/layer_drops.h"
#include "model/document.h"

namespace orvane {
namespace {

// Background, A, group G (holding C), top first: G, C, A, Background; rows 40 px from y 0.
struct Stack {
    EditSession session{Document{}};
    LayerId background, a, g, c;
    std::vector<RowRect> rows;
};

Stack make_stack(const char* bottom_name = "Background") {
    Document d;
    d.width = d.height = 8;
    Layer bottom = d.new_raster_layer(bottom_name);
    Layer a = d.new_raster_layer("A");
    Layer g = d.new_group_layer("G");
    Layer c = d.new_raster_layer("C");
    Stack s;
    s.background = bottom.id, s.a = a.id, s.g = g.id, s.c = c.id;
    g.children()->push_back(std::move(c));
    d.layers.push_back(std::move(bottom));
    d.layers.push_back(std::move(a));
    d.layers.push_back(std::move(g));
    s.session = EditSession(std::move(d));
    float y = 0.f;
    for (LayerId id : {s.g, s.c, s.a, s.background}) {
        s.rows.push_back({0.f, y, 200.f, y + 40.f, id});
        y += 40.f;
    }
    return s;
}

std::vector<std::string> names_top_down(const LayerChildren& list) {
    std::vector<std::string> out;
    for (size_t i = list.size(); i-- > 0;) {
        out.push_back(list[i].props.name);
        if (const LayerChildren* kids = list[i].children())
            for (const std::string& n : names_top_down(*kids)) out.push_back("  " + n);
    }
    return out;
}

std::string newest(const EditSession& s) { return s.history.undo_list().back().step->name(); }

TEST(LayerDropTarget, HalvesThirdsAndTheBackgroundRules) {
    Stack s = make_stack();
    const Document& d = s.session.document;
    struct Case {
        float y;
        std::optional<std::pair<DropPosition, LayerId>> want;
    };
    const Case cases[] = {
        {-5.f, std::pair{DropPosition::Above, s.g}},   // above every row: the first row
        {10.f, std::pair{DropPosition::Above, s.g}},   // a group's top third
        {20.f, std::pair{DropPosition::Into, s.g}},    // the rest of a group's row
        {85.f, std::pair{DropPosition::Above, s.a}},   // a pixel row's upper half
        {115.f, std::pair{DropPosition::Below, s.a}},  // its lower half
        {150.f, std::pair{DropPosition::Above, s.background}},  // Below "Background" turns Above
        {400.f, std::pair{DropPosition::Above, s.background}},  // past the last row
    };
    for (const Case& c : cases) EXPECT_EQ(layer_drop_target(d, s.rows, c.y, {s.c}), c.want) << c.y;
    // Over a dragged layer, or with the background among the dragged ones: no target.
    EXPECT_EQ(layer_drop_target(d, s.rows, 100.f, {s.a}), std::nullopt);
    EXPECT_EQ(layer_drop_target(d, s.rows, 10.f, {s.background}), std::nullopt);
    // Not named "Background": an ordinary row.
    Stack other = make_stack("Paper");
    EXPECT_EQ(layer_drop_target(other.session.document, other.rows, 400.f, {other.c}),
              (std::pair{DropPosition::Below, other.background}));
}

TEST(DropLayers, ThreeSelectedMoveAsOneStepInRowOrder) {
    Stack s = make_stack();
    EditSession& es = s.session;
    es.active_layer = s.a;
    std::vector<LayerId> row_ids = {s.g, s.c, s.a, s.background};
    // A selected group carries its selected children along: only G and A move.
    es.selected_layers = {s.g, s.c, s.a};
    const std::vector<LayerId> dragged = dragged_layer_ids(es, row_ids, s.a);
    EXPECT_EQ(dragged, (std::vector<LayerId>{s.g, s.a}));
    ASSERT_TRUE(drop_layers(es, dragged, DropPosition::Above, s.background, false).ok());
    EXPECT_EQ(names_top_down(es.document.layers), (std::vector<std::string>{"G", "  C", "A", "Background"}));
    ASSERT_EQ(es.history.undo_count(), 1u);
    EXPECT_EQ(newest(es), "Move Layers");
    EXPECT_EQ(es.active_layer, s.g);
    EXPECT_EQ(es.selected_layers, dragged);
}

TEST(DropLayers, IntoAGroupAndCopiesWithAlt) {
    Stack s = make_stack();
    EditSession& es = s.session;
    es.active_layer = s.a;
    ASSERT_TRUE(drop_layers(es, {s.a}, DropPosition::Into, s.g, false).ok());
    EXPECT_EQ(names_top_down(es.document.layers), (std::vector<std::string>{"G", "  A", "  C", "Background"}));
    EXPECT_EQ(newest(es), "Move Layer");

    Stack t = make_stack();
    ASSERT_TRUE(drop_layers(t.session, {t.c}, DropPosition::Above, t.a, true).ok());
    EXPECT_EQ(names_top_down(t.session.document.layers).size(), 5u);
    EXPECT_EQ(newest(t.session), "Duplicate Layer");
    EXPECT_EQ(t.session.history.undo_count(), 1u);
    EXPECT_NE(t.session.document.find_layer(t.c), nullptr);  // the dragged layer stays
}

}  // namespace
}  // namespace orvane
