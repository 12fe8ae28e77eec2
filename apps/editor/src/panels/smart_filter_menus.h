#pragma once
// The menu of a smart object's row button and the context menu of its filter sub-rows. Choosing an entry makes the row's
// layer active and queues the entry's command; nothing else changes.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace orvane {

class App;
class EditSession;
struct LayerRow;

// (translated label, command id).
using SmartFilterMenuEntry = std::pair<std::string, std::string>;

// On a filter's row (`filter` its index): enable or disable it, delete it, its blending
// options, its dialog. On the header (no index): the filter mask's pair when there is one
// (`mask_state` 0 off, 1 on, 2 none), then all filters on or off and clear.
std::vector<SmartFilterMenuEntry> smart_filter_row_menu_entries(std::optional<size_t> filter, bool filter_enabled,
                                                                uint8_t mask_state, bool filters_enabled);

// The open popup `popup_id` listing `entries`; a chosen entry activates `row`'s layer and
// queues its command.
void draw_smart_filter_row_menu(App& app, EditSession& session, const LayerRow& row, const char* popup_id,
                                const std::vector<SmartFilterMenuEntry>& entries);

// The open popup `popup_id` of the row's smart button: with filters, a "Smart Filters"
// heading, a check box per filter (shown order), the Edit and Delete submenus, the
// all-filters switch and a separator; then always the five contents entries. A chosen
// entry activates `row`'s layer and queues its command.
void draw_smart_object_menu(App& app, EditSession& session, const LayerRow& row, const char* popup_id);

}  // namespace orvane
