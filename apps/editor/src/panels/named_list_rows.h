#pragma once
// The pieces the Layer Comps and Tool Presets flyouts share: the hint shown while their
// list is empty, and the row under the list with the 150-px name field, "+" and "Delete".
#include <string>

namespace orvane {

// The hint in 10.5-px dimmed text on its own line.
void draw_named_list_hint(const std::string& text);

struct NamedListButtons {
    bool plus = false, remove = false;
};

// The name field editing `name`, then "+" and "Delete" (enabled with `can_delete`), each
// with its tooltip; `id` keeps the toolkit ids of two panels apart.
NamedListButtons draw_named_list_row(const char* id, std::string& name, const std::string& plus_tooltip,
                                     bool can_delete, const std::string& delete_tooltip);

}  // namespace orvane
