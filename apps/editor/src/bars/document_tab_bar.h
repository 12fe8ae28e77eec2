#pragma once
// The document tab bar over the document area: a framed tab per open document ("name* @
// zoom" and its close mark), the rectangles the Layers tab drops layers on, the outline
// of a tab a layer from another document hovers, and the pointing hand over the tabs.
namespace orvane {

class App;

namespace ui {

// Draws the bar at the cursor across the available width and leaves the cursor under
// it; a click on a label activates that document, one on "×" activates and closes it
// (a running transform of the document left is committed first).
void draw_document_tab_bar(App& app);

}  // namespace ui
}  // namespace orvane
