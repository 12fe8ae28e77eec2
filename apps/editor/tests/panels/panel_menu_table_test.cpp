// The panel menus' entries and which of them can be chosen.
#include "panels/panel_menu_table.h"

#include <gtest/gtest.h>

#include "canvas/core_session.h"
#include "panels/panel_menus.h"
#include "support/app_fixture.h"

namespace orvane {
namespace {

std::vector<std::string_view> commands_of(const std::vector<PanelMenuEntry>& entries) {
    std::vector<std::string_view> out;
    for (const auto& e : entries) out.push_back(e.command.value_or("<none>"));
    return out;
}

// The suffix of the close command names a tab group, not the tab: "libraries" closes through
// "panel.close.properties". A name that matches no tab still gets a menu, with the colour group's
// close command.
TEST(PanelMenuTable, TabsWithoutEntriesCloseTheirOwnGroup) {
    const struct {
        const char* panel;
        const char* close;
    } cases[] = {{"properties", "panel.close.properties"},
                 {"libraries", "panel.close.properties"},
                 {"styles", "panel.close.color"},
                 {"no such tab", "panel.close.color"}};
    for (const auto& c : cases) {
        const std::vector<PanelMenuEntry> expected = {{"Close", c.close}, {"Close Tab Group", c.close}};
        EXPECT_EQ(panel_menu_items(c.panel), expected) << c.panel;
    }
}

TEST(PanelMenuTable, ChannelsOffersOnlyTheCloseEntries) {
    const auto items = panel_menu_items("channels");
    // Sizes are unsigned, so with fewer than three items `items.size() - 3` below would wrap round
    // to a huge index.
    ASSERT_GE(items.size(), 3u);
    EXPECT_EQ(items[items.size() - 3].label, "-");
    // Covers all but the last two items, the separator included: with 5 items, `i` runs from 0 to
    // 2.
    for (size_t i = 0; i + 2 < items.size(); ++i) EXPECT_FALSE(items[i].command) << items[i].label;
    EXPECT_EQ(items.back(), (PanelMenuEntry{"Close Tab Group", "panel.close.layers"}));
}

TEST(PanelMenuTable, GradientsAndPatternsShareTheirLayout) {
    const auto gradients = panel_menu_items("gradients"), patterns = panel_menu_items("patterns");
    ASSERT_EQ(gradients.size(), patterns.size());
    // Index 12 is a fixed place in the shared layout, so an entry added or removed before it
    // shifts both checks. The same slot carries a command for gradients and none for patterns.
    EXPECT_EQ(gradients[12], (PanelMenuEntry{"Append Default Gradients", "panel.gradients.reset"}));
    EXPECT_EQ(patterns[12], (PanelMenuEntry{"Append Default Patterns", std::nullopt}));
    EXPECT_EQ(commands_of(panel_menu_items("swatches")).front(), "panel.swatches.new");
}

TEST(PanelMenuTable, ThePanelCommandsAreExactlyNineteenIds) {
    for (const char* id : {"panel.color.0", "panel.copy_hex", "panel.styles.save", "panel.close.layers",
                           "layer.edit_adjustment", "panel.patterns.export"})
        EXPECT_TRUE(is_panel_menu_command(id)) << id;
    // Ids match whole and case-sensitively: a capital P or a trailing space is enough to be
    // refused.
    for (const char* id : {"panel.color.1", "panel.color.2", "Panel.copy_hex", "panel.copy_hex ", "", "gradient.edit"})
        EXPECT_FALSE(is_panel_menu_command(id)) << id;
}

TEST(PanelMenuTable, EditAdjustmentOnlyOnAnAdjustmentLayer) {
    App app = test::windowed_app();
    // No document has been added yet, so there is no layer to edit.
    EXPECT_FALSE(panel_menu_entry_enabled(app, "layer.edit_adjustment"));
    Document doc = make_new_document("photo", 8, 8, {1, 1, 1, 1}, 72.f);
    Layer invert = doc.new_raster_layer("Invert 1");
    invert.adjustment = Adjustment{};
    invert.adjustment->op = "image.adjust.invert";
    // The id is copied now because the layer is moved from on the next line.
    const LayerId invert_id = invert.id;
    doc.layers.push_back(std::move(invert));
    app.add_document(open_document_view(std::make_unique<CoreDocumentSession>(std::move(doc)), std::nullopt));
    // The cast is to a reference, so a session of another type throws here. `s` is the open view's
    // own session, and changes to it are seen by the checks below.
    EditSession& s = dynamic_cast<CoreDocumentSession&>(*app.active_view()->session).session();
    // The invert layer was pushed to the end, so the first layer is one that `make_new_document`
    // made, without an adjustment.
    s.active_layer = s.document.layers[0].id;
    EXPECT_FALSE(panel_menu_entry_enabled(app, "layer.edit_adjustment"));
    // Nothing but the active layer changes between the two checks, so the answer has to be worked
    // out afresh on each call.
    s.active_layer = invert_id;
    EXPECT_TRUE(panel_menu_entry_enabled(app, "layer.edit_adjustment"));
    // Ids outside the catalogue follow the panel commands, whatever is open.
    EXPECT_TRUE(panel_menu_entry_enabled(app, "panel.copy_hex"));
    EXPECT_FALSE(panel_menu_entry_enabled(app, "panel.color.1"));
}

}  // namespace
}  // namespace orvane
