// The Layers tab through whole windowless frames: clicks on the rows' eye and body,
// the inline rename, a row dragged to a new place, the tabs of the layers group.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <span>
#include <string_view>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "app/app.h"
#include "canvas/core_session.h"
#include "io/flat/png_file.h"
#include "model/smart_object.h"
#include "model/text_meta.h"
#include "ops/layer_style/style_effect_list.h"
#include "panels/layer_rows.h"
#include "panels/panel_tab_strip.h"
#include "support/frames.h"
#include "support/layers_tab.h"

namespace orvane {
namespace {

using Steps = std::vector<std::pair<std::string, std::string>>;

using Tab = test::LayersTab;

Tab three_layers() { return test::layers_tab_with_three_layers(); }

using test::give_middle_three_drop_shadows;
using test::make_middle_smart;

using test::at;
using test::row_of;

// The document tab bar's middle: under the 20-px menu bar and the 32-px options bar.
constexpr float kTabBarY = 62.f;

std::vector<std::string> undo_names(const EditSession& s) { return test::undo_step_names(s); }

TEST(LayersTabFrames, RowsListEveryLayerTopFirst) {
    Tab t = three_layers();
    ASSERT_EQ(t.app().layers_panel.row_rects.size(), 3u);
    const auto& rows = t.app().layers_panel.row_rects;
    EXPECT_LT(row_of(t.app(), "Top", t.session()).y0, row_of(t.app(), "Middle", t.session()).y0);
    EXPECT_LT(row_of(t.app(), "Middle", t.session()).y0, row_of(t.app(), "Background", t.session()).y0);
    EXPECT_FLOAT_EQ(rows[0].y1 - rows[0].y0, 40.f);
    // Every layer got its picture.
    EXPECT_EQ(t.app().active_view()->layer_thumbnails.size(), 3u);
}

// How many pixels of the frame in [x0, x1) × [y0, y1) are light (text or icon).
size_t light_pixels(App& app, float x0, float y0, float x1, float y1) {
    const auto image = test::scratch_folder("fx-badge") / "s.png";
    EXPECT_FALSE(run_windowless(app, {640.f, 480.f}, {}, image));
    const std::string bytes = test::read_text(image);
    std::filesystem::remove_all(image.parent_path());
    auto png = decode_png(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    EXPECT_TRUE(png.ok());
    if (!png.ok()) return 0;
    size_t n = 0;
    for (int y = int(y0); y < int(y1); ++y)
        for (int x = int(x0); x < int(x1); ++x) {
            const uint8_t* p = &png->u8[(size_t(y) * png->width + size_t(x)) * 4];
            if (p[0] > 0x80 && p[1] > 0x80 && p[2] > 0x80) ++n;
        }
    return n;
}

TEST(LayersTabFrames, AStyledRowShowsTheFxBadgeAtItsRightEnd) {
    Tab t = three_layers();
    give_middle_three_drop_shadows(t);
    const RowRect top = row_of(t.app(), "Top", t.session());
    const RowRect styled = row_of(t.app(), "Middle", t.session());
    const float cy = (styled.y0 + styled.y1) / 2.f;
    // The badge lies left of R - 10 on the styled row only.
    EXPECT_GT(light_pixels(t.app(), styled.x1 - 24.f, cy - 6.f, styled.x1 - 10.f, cy + 6.f), 4u);
    const float top_cy = (top.y0 + top.y1) / 2.f;
    EXPECT_EQ(light_pixels(t.app(), top.x1 - 24.f, top_cy - 6.f, top.x1 - 10.f, top_cy + 6.f), 0u);
}

TEST(LayersTabFrames, EffectRowsFollowTheStyledRowAndTheirEyesSwitchEffects) {
    Tab t = three_layers();
    give_middle_three_drop_shadows(t);
    const RowRect styled = row_of(t.app(), "Middle", t.session());
    // "Effects" and three "Drop Shadow" rows, 20 px each, before the next layer row.
    EXPECT_FLOAT_EQ(row_of(t.app(), "Background", t.session()).y0, styled.y1 + 4.f * 20.f);
    test::play_frames(t.app(), {{"click", at(styled.x0 + 62.f, styled.y1 + 50.f)}});
    const LayerStyle& style = *t.session().document.find_layer(styled.id)->style;
    ASSERT_EQ(style.off.size(), 1u);
    EXPECT_EQ(style.off[0], std::string(list_style_effects(style)[1].instance_id));
    EXPECT_FALSE(style.hidden);
    test::play_frames(t.app(), {{"click", at(styled.x0 + 50.f, styled.y1 + 10.f)}});
    EXPECT_TRUE(t.session().document.find_layer(styled.id)->style->hidden);
    EXPECT_EQ(undo_names(t.session()), (std::vector<std::string>{"Hide Effects", "Hide Effects"}));
    // A click beside the eye switches nothing.
    test::play_frames(t.app(), {{"click", at(styled.x0 + 150.f, styled.y1 + 30.f)}});
    EXPECT_EQ(undo_names(t.session()).size(), 2u);
}

TEST(LayersTabFrames, SmartFilterRowsListTheLastFilterFirstAndTheirEyesToggle) {
    Tab t = three_layers();
    make_middle_smart(t, {"filter.blur.gaussian", "filter.noise.add"});
    const RowRect smart = row_of(t.app(), "Middle", t.session());
    // "Smart Filters" and two filter rows, 20 px each, before the next layer row.
    EXPECT_FLOAT_EQ(row_of(t.app(), "Background", t.session()).y0, smart.y1 + 3.f * 20.f);
    // The first filter row is the last filter applied; its eye switches it off and makes
    // the smart object the active layer.
    test::play_frames(t.app(), {{"click", at(smart.x0 + 62.f, smart.y1 + 30.f)}});
    const SmartObject& so = *t.session().document.find_layer(smart.id)->smart;
    EXPECT_TRUE(so.filters[0].enabled);
    EXPECT_FALSE(so.filters[1].enabled);
    EXPECT_EQ(t.session().active_layer, smart.id);
    EXPECT_EQ(undo_names(t.session()).size(), 1u);
    // The header's eye switches every filter off.
    test::play_frames(t.app(), {{"click", at(smart.x0 + 50.f, smart.y1 + 10.f)}});
    EXPECT_FALSE(t.session().document.find_layer(smart.id)->smart->filters_enabled);
    EXPECT_EQ(undo_names(t.session()).size(), 2u);
}

TEST(LayersTabFrames, AFilterRowsMenuEntryActivatesTheLayerAndRunsItsCommand) {
    Tab t = three_layers();
    make_middle_smart(t, {"filter.blur.gaussian"});
    const RowRect smart = row_of(t.app(), "Middle", t.session());
    // A right click on the filter's row opens its menu at the pointer; its first entry
    // ("Disable Smart Filter") lies just under it.
    const float x = smart.x0 + 120.f, y = smart.y1 + 30.f;
    test::play_frames(t.app(), {{"right-click", at(x, y)}, {"click", at(x + 30.f, y + 12.f)}});
    EXPECT_FALSE(t.session().document.find_layer(smart.id)->smart->filters[0].enabled);
    EXPECT_EQ(t.session().active_layer, smart.id);
}

TEST(LayersTabFrames, EyeHidesWithoutChangingTheChoiceAndAClickChooses) {
    Tab t = three_layers();
    const LayerId top = *t.session().active_layer;
    const RowRect middle = row_of(t.app(), "Middle", t.session());
    const float cy = (middle.y0 + middle.y1) / 2.f;
    test::play_frames(t.app(), {{"click", at(middle.x0 + 14.f, cy)}});
    EXPECT_FALSE(t.session().document.find_layer(middle.id)->props.visible);
    EXPECT_EQ(t.session().active_layer, top);
    EXPECT_EQ(undo_names(t.session()), std::vector<std::string>{"Layer Visibility"});

    test::play_frames(t.app(), {{"click", at(middle.x0 + 150.f, cy)}});
    EXPECT_EQ(t.session().active_layer, middle.id);
    const RowRect top_row = row_of(t.app(), "Top", t.session());
    test::play_frames(t.app(), {{"click", at(top_row.x0 + 150.f, (top_row.y0 + top_row.y1) / 2.f) + ",c"}});
    EXPECT_EQ(t.session().target_layer_ids(), (std::vector<LayerId>{middle.id, top}));
    EXPECT_EQ(undo_names(t.session()).size(), 1u);  // choosing layers records nothing
}

TEST(LayersTabFrames, DoubleClickOpensTheRenameFieldWithTheName) {
    Tab t = three_layers();
    const RowRect middle = row_of(t.app(), "Middle", t.session());
    test::play_frames(t.app(), {{"double-click", at(middle.x0 + 150.f, (middle.y0 + middle.y1) / 2.f)}});
    ASSERT_TRUE(t.app().layers_panel.rename_buffer);
    EXPECT_EQ(*t.app().layers_panel.rename_buffer, "Middle");
}

TEST(LayersTabFrames, DoubleClickRenamesEnterCommitsTrimmedEscapeAbandons) {
    Tab t = three_layers();
    const RowRect middle = row_of(t.app(), "Middle", t.session());
    const std::string name_at = at(middle.x0 + 150.f, (middle.y0 + middle.y1) / 2.f);
    // One run: the field keeps its focus from frame to frame.
    test::play_frames(t.app(), {{"double-click", name_at}, {"type", " X "}, {"key", "Enter"}});
    EXPECT_FALSE(t.app().layers_panel.rename_buffer);
    EXPECT_EQ(t.session().document.find_layer(middle.id)->props.name, "X");
    EXPECT_EQ(undo_names(t.session()).back(), "Rename Layer");

    const size_t steps = t.session().history.undo_count();
    test::play_frames(t.app(), {{"double-click", name_at}, {"type", "Y"}, {"key", "Escape"}});
    EXPECT_FALSE(t.app().layers_panel.rename_buffer);
    EXPECT_EQ(t.session().document.find_layer(middle.id)->props.name, "X");
    EXPECT_EQ(t.session().history.undo_count(), steps);
}

TEST(LayersTabFrames, DraggingARowBelowAnotherMovesIt) {
    Tab t = three_layers();
    const RowRect top = row_of(t.app(), "Top", t.session());
    const RowRect middle = row_of(t.app(), "Middle", t.session());
    test::play_frames(t.app(), {{"drag", at(top.x0 + 150.f, (top.y0 + top.y1) / 2.f) + "," +
                                             at(middle.x0 + 150.f, middle.y1 - 5.f)}});
    const LayerChildren& layers = t.session().document.layers;
    ASSERT_EQ(layers.size(), 3u);
    EXPECT_EQ(layers[1].props.name, "Top");
    EXPECT_EQ(layers[2].props.name, "Middle");
    EXPECT_EQ(undo_names(t.session()), std::vector<std::string>{"Move Layer"});
    EXPECT_FALSE(t.app().layers_panel.layer_drag);
}

TEST(LayersTabFrames, TheDropMarkersLieOnWholePixels) {
    // Top dragged and held over the middle row's upper or lower half, or over a group.
    struct Case {
        const char* over;
        float from_top;  // where in that row the pointer rests
        int first, last;  // the marker's rows of #D6D6D6, from the row's top (negative: from its bottom)
    };
    const Case cases[] = {
        {"Middle", 5.f, 0, 1},    // Above: the 2-px line from top + 1, rows top and top + 1
        {"Middle", 35.f, -2, -1}, // Below: from bottom − 1, rows bottom − 2 and bottom − 1
        {"G", 20.f, 1, 2},        // Into: the row shrunk by 1 px, outlined 2 px inside it
    };
    for (const Case& c : cases) {
        Tab t = three_layers();
        if (std::string_view(c.over) == "G") {
            Document& d = t.session().document;
            d.layers.insert(d.layers.begin() + 1, d.new_group_layer("G"));
            t.app().active_view()->mark_changed();
            test::play_frames(t.app(), {});
        }
        const RowRect top = row_of(t.app(), "Top", t.session());
        const RowRect over = row_of(t.app(), c.over, t.session());
        const test::FramePixels p = test::frame_after_steps(
            t.app(), {640.f, 480.f},
            {{"drag-open", at(top.x0 + 150.f, (top.y0 + top.y1) / 2.f) + "," + at(over.x0 + 150.f, over.y0 + c.from_top)}});
        ASSERT_GT(p.width, 0u);
        const auto row_y = [&](int k) { return uint32_t(k >= 0 ? int(over.y0) + k : int(over.y1) + k); };
        // A stretch of the marker's rows in the middle of the row, clear of its contents' edges.
        const uint32_t x0 = uint32_t(over.x0) + 100, x1 = uint32_t(over.x1) - 20;
        for (int k = c.first; k <= c.last; ++k)
            EXPECT_EQ(p.count(0xD6D6D6u, x0, row_y(k), x1, row_y(k) + 1), size_t(x1 - x0)) << c.over << " row " << k;
        // The rows beside it show none of the marker's colour, blended or not.
        for (int k : {c.first - 1, c.last + 1})
            EXPECT_EQ(p.count_brighter(0x60, x0, row_y(k), x1, row_y(k) + 1), 0u) << c.over << " row " << k;
        if (std::string_view(c.over) == "G") {
            // Into: the outline's sides are the row's columns left + 1 and left + 2.
            const uint32_t yc = uint32_t((over.y0 + over.y1) / 2.f);
            EXPECT_EQ(p.at(uint32_t(over.x0) + 1, yc), 0xD6D6D6u);
            EXPECT_EQ(p.at(uint32_t(over.x0) + 2, yc), 0xD6D6D6u);
            EXPECT_EQ(p.at(uint32_t(over.x1) - 2, yc), 0xD6D6D6u);
            EXPECT_EQ(p.at(uint32_t(over.x1) - 3, yc), 0xD6D6D6u);
        }
    }
}

// A second document "u" beside the first; the first active again. A point 15 px into u's
// tab, as the tab bar drew it (past the tab's left edge, away from its close mark).
float add_second_document_and_find_its_tab(Tab& t) {
    auto made = new_document_view("u", 64, 48, {1.f, 1.f, 1.f, 1.f}, 72.f);
    EXPECT_TRUE(std::holds_alternative<DocView>(made));
    t.app().add_document(std::get<DocView>(std::move(made)));
    t.app().docs.active_document = 0;
    test::play_frames(t.app(), {});
    const auto& tabs = t.app().docs.document_tab_rects;
    if (tabs.size() != 2 || tabs[1].index != 1) return -1.f;
    EXPECT_LT(tabs[1].rect[1], kTabBarY);
    EXPECT_GT(tabs[1].rect[3], kTabBarY);
    return tabs[1].rect[0] + 15.f;
}

TEST(LayersTabFrames, ARowDroppedOnAnotherDocumentsTabIsCopiedThereAndThatDocumentShown) {
    Tab t = three_layers();
    const float tab_x = add_second_document_and_find_its_tab(t);
    ASSERT_GT(tab_x, 0.f);
    const RowRect middle = row_of(t.app(), "Middle", t.session());
    test::play_frames(t.app(), {{"drag", at(middle.x0 + 150.f, (middle.y0 + middle.y1) / 2.f) + "," + at(tab_x, kTabBarY)}});
    EXPECT_EQ(t.app().docs.active_document, 1u);
    const auto& other = dynamic_cast<CoreDocumentSession&>(*t.app().docs.documents[1].session).session();
    ASSERT_EQ(other.document.layers.size(), 2u);
    EXPECT_EQ(other.document.layers[1].props.name, "Middle");
    EXPECT_EQ(undo_names(other), std::vector<std::string>{"Duplicate Layer"});
    EXPECT_EQ(t.session().document.layers.size(), 3u);  // the source keeps its layer
    EXPECT_TRUE(undo_names(t.session()).empty());
    EXPECT_FALSE(t.app().layers_panel.layer_drag);

    // Released over its own document's tab, or over the canvas: nothing but the drag's end.
    t.app().docs.active_document = 0;
    test::play_frames(t.app(), {});
    const RowRect top = row_of(t.app(), "Top", t.session());
    test::play_frames(t.app(), {{"drag", at(top.x0 + 150.f, (top.y0 + top.y1) / 2.f) + "," + at(300.f, 300.f)}});
    EXPECT_EQ(t.app().docs.active_document, 0u);
    EXPECT_EQ(other.document.layers.size(), 2u);
    EXPECT_EQ(t.session().document.layers.size(), 3u);
    EXPECT_FALSE(t.app().layers_panel.layer_drag);
}

TEST(LayersTabFrames, TheKindFilterListsOneKindFlatAndDropsNothing) {
    Tab t = three_layers();
    Document& d = t.session().document;
    Layer group = d.new_group_layer("G");
    Layer typed = d.new_raster_layer("Words");
    typed.text = TextMeta{};
    const LayerId words = typed.id;
    group.children()->push_back(std::move(typed));
    d.layers.push_back(std::move(group));
    t.app().layout.layer_filter = kTypeRow;
    t.app().active_view()->mark_changed();
    test::play_frames(t.app(), {});
    ASSERT_EQ(t.app().layers_panel.row_rects.size(), 1u);
    EXPECT_EQ(t.app().layers_panel.row_rects[0].id, words);

    // A row dragged over the filtered list is not dropped there.
    const RowRect row = t.app().layers_panel.row_rects[0];
    test::play_frames(t.app(), {{"drag", at(row.x0 + 150.f, row.y0 + 20.f) + "," + at(row.x0 + 150.f, row.y1 + 60.f)}});
    EXPECT_EQ(t.session().history.undo_count(), 0u);
    EXPECT_FALSE(t.app().layers_panel.layer_drag);
}

TEST(LayersTabFrames, AnOpacityDragIsOneStep) {
    Tab t = three_layers();
    const RowRect top = row_of(t.app(), "Top", t.session());
    // The opacity field: right of the 130-px blend box, on the controls' second line,
    // whose centre lies 44 px above the first row.
    const float y = top.y0 - 44.f, x = top.x0 + 236.f;
    test::play_frames(t.app(), {{"drag", at(x, y) + "," + at(x - 60.f, y)}});
    const float opacity = t.session().document.find_layer(top.id)->props.opacity;
    EXPECT_NEAR(opacity, 0.4f, 0.011f);
    EXPECT_EQ(undo_names(t.session()), std::vector<std::string>{"Layer Properties"});
}

TEST(PanelTabStrip, EachSeparatorIsOneColumnOfTheStripsWholeHeight) {
    // The layers group alone: "Layers", "Channels", "Paths" with 12-px side margins.
    Tab t = three_layers();
    const test::FramePixels p = test::frame_after_steps(t.app(), {640.f, 480.f}, {});
    ASSERT_GT(p.width, 0u);
    // The strip: 28 rows of #0B0B0B at its right end (the dock keeps 14 px for its scroll
    // bar beside it), right of the menu button's lines.
    const uint32_t probe = p.width - 16;
    uint32_t top = 0;
    while (top < p.height && !(p.at(probe, top) == 0x0B0B0Bu && p.at(probe, top + 27) == 0x0B0B0Bu)) ++top;
    ASSERT_LT(top, p.height);
    const uint32_t left = p.width - 270;
    std::vector<uint32_t> separators;
    for (uint32_t x = left; x < p.width - 14; ++x) {
        size_t rows = 0;
        for (uint32_t y = top; y < top + 28; ++y) rows += p.at(x, y) == 0x282828u;
        if (rows == 28) separators.push_back(x);
        // Outside the labels (the top and bottom rows) nothing but the fills and whole separators.
        for (uint32_t y : {top, top + 27}) {
            const uint32_t c = p.at(x, y);
            EXPECT_TRUE(c == 0x0B0B0Bu || c == 0x161616u || c == 0x282828u) << std::hex << c << " at " << std::dec << x;
        }
    }
    EXPECT_EQ(separators.size(), 3u);
}

TEST(PanelTabStrip, SideMarginsShareTheRoomBetweenFiveAndTwelve) {
    struct Case {
        float width;
        std::vector<float> labels;
        float margin;
    };
    const Case cases[] = {
        {270.f, {40.f, 40.f, 40.f}, 12.f},  // (270 − 30 − 120) / 6 = 20, at most 12
        {200.f, {40.f, 40.f, 40.f}, 8.33333f},
        {100.f, {40.f, 40.f, 40.f}, 5.f},  // too narrow: at least 5
    };
    for (const Case& c : cases) EXPECT_NEAR(tab_side_margin(c.width, c.labels), c.margin, 1e-4f) << c.width;
}

}  // namespace
}  // namespace orvane
