#pragma once
// A flyout's grey note: the English text translated, 10.5 px, wrapped at the area's right
// edge, with room kept for it in the layout; noted under `name` when one is given.
namespace orvane {

void draw_panel_note(const char* english, const char* name = nullptr);

}  // namespace orvane
