// The smart-filter sub-rows' context menu: its entries for a filter's row and for the
// header, with and without a filter mask.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/text/text_lookup.h"
#include "panels/smart_filter_menus.h"

namespace orvane {
namespace {

// Compares whole menus as lists of "label = command" strings, so a wrong label, a wrong command, a
// missing entry or a changed order each fails the same check. The test walks a table of states,
// builds the menu for each and flattens it here before comparing.
std::vector<std::string> commands(const std::vector<SmartFilterMenuEntry>& entries) {
    std::vector<std::string> out;
    for (const auto& [label, command] : entries) out.push_back(label + " = " + command);
    return out;
}

TEST(SmartFilterMenus, RowMenuEntriesFollowTheRowAndItsState) {
    // The expected labels are English, so the language is set for the loop and put back at the
    // end.
    const UiLanguage before = ui_language();
    set_ui_language(UiLanguage::English);
    struct Case {
        // Index of the filter whose row was clicked, and the suffix of its commands: 1 gives
        // "toggle.1". Without a value the menu is the header's.
        std::optional<size_t> filter;
        bool filter_enabled;
        // In the header, 1 offers "Disable Filter Mask", 0 "Enable Filter Mask" and 2 no mask
        // entries; the filter rows show none for 2 or 1.
        uint8_t mask;
        // Changes only the header's label: the command stays "layer.smart_filter.disable" both
        // ways.
        bool filters_enabled;
        std::vector<std::string> entries;
    };
    const std::vector<Case> cases = {
        {1, true, 2, true,
         {"Disable Smart Filter = layer.smart_filter.toggle.1", "Delete Smart Filter = layer.smart_filter.delete.1",
          "Edit Smart Filter Blending Options… = layer.smart_filter.blending.1",
          "Edit Smart Filter… = layer.smart_filter.edit.1"}},
        {0, false, 1, false,
         {"Enable Smart Filter = layer.smart_filter.toggle.0", "Delete Smart Filter = layer.smart_filter.delete.0",
          "Edit Smart Filter Blending Options… = layer.smart_filter.blending.0",
          "Edit Smart Filter… = layer.smart_filter.edit.0"}},
        // The header of a smart object without a filter mask: exactly two entries.
        {std::nullopt, false, 2, true,
         {"Disable Smart Filters = layer.smart_filter.disable", "Clear Smart Filters = layer.smart_filter.clear"}},
        {std::nullopt, false, 1, false,
         {"Disable Filter Mask = layer.smart_filter.disable_mask", "Delete Filter Mask = layer.smart_filter.delete_mask",
          "Enable Smart Filters = layer.smart_filter.disable", "Clear Smart Filters = layer.smart_filter.clear"}},
        {std::nullopt, false, 0, true,
         {"Enable Filter Mask = layer.smart_filter.disable_mask", "Delete Filter Mask = layer.smart_filter.delete_mask",
          "Disable Smart Filters = layer.smart_filter.disable", "Clear Smart Filters = layer.smart_filter.clear"}},
    };
    // EXPECT_EQ does not leave the test, so a mismatch still reaches the language reset below.
    for (const Case& c : cases)
        EXPECT_EQ(commands(smart_filter_row_menu_entries(c.filter, c.filter_enabled, c.mask, c.filters_enabled)),
                  c.entries);
    set_ui_language(before);
}

}  // namespace
}  // namespace orvane
