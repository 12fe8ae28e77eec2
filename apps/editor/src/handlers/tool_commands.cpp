// Tool commands that change the App's tool state, not the document: resetting the
// shared tool options, the measuring tools of the Analysis menu, the quick selection
// mode, the transform guides, clearing a view's colour samplers, count marks and ruler
// line, Straighten Layer by that line and recording it in the Measurement Log.
#include <array>
#include <string>

#include "app/app.h"
#include "base/text/text_lookup.h"
#include "handlers/command_registry.h"
#include "panels/measurement_log.h"
#include "tools/straighten_layer.h"

namespace orvane {

namespace {

// Every tool setting goes back to the built-in value at once, and so do the Brush
// Settings panel's dynamics and the clone tools' Aligned; the active tool, the tool each
// group shows and the colours stay.
void reset_tool_options(App& app, platform::ShellHost*, const std::string&) {
    app.tool_options = default_tool_options();
    const ToolState defaults;
    ToolState& t = app.tools;
    t.dynamics = defaults.dynamics;
    t.brush_spacing = defaults.brush_spacing;
    t.brush_smoothing = defaults.brush_smoothing;
    t.aligned = defaults.aligned;
}

}  // namespace

void add_tool_commands(CommandTable& table) {
    for (const char* id : {"tool.reset", "tool.reset_all"}) table.add(id, served_entry(reset_tool_options, false));
    table.add("image.analysis.ruler", served_entry([](App& app, platform::ShellHost*, const std::string&) {
        app.set_active_tool("ruler");
    }, false));
    table.add("image.analysis.count", served_entry([](App& app, platform::ShellHost*, const std::string&) {
        app.set_active_tool("count");
    }, false));
    table.add("edit.transform.toggle_guides", served_entry([](App& app, platform::ShellHost*, const std::string&) {
        app.tools.transform_guides = !app.tools.transform_guides;
        app.messages.status = translate(app.tools.transform_guides
                                            ? "Transform guides on: a grid of thirds in the transform box"
                                            : "Transform guides off");
    }, false));
    const std::array<const char*, 3> modes = {"quick_select.mode.new", "quick_select.mode.add",
                                              "quick_select.mode.subtract"};
    for (uint32_t m = 0; m < modes.size(); ++m)
        table.add(modes[m], served_entry([m](App& app, platform::ShellHost*, const std::string&) {
            app.tool_options.quick_select_mode = m;
        }, true));
    table.add("sampler.clear", served_entry([](App& app, platform::ShellHost*, const std::string&) {
        if (DocView* v = app.active_view()) v->samplers.clear();
    }, false));
    table.add("count.clear", served_entry([](App& app, platform::ShellHost*, const std::string&) {
        if (DocView* v = app.active_view()) v->count.clear();
    }, false));
    table.add("ruler.clear", served_entry([](App& app, platform::ShellHost*, const std::string&) {
        if (DocView* v = app.active_view()) v->measure.reset();
    }, true));
    table.add("ruler.straighten", served_entry([](App& app, platform::ShellHost*, const std::string&) {
        straighten_layer_by_ruler(app);
    }, true));
    table.add("ruler.record", served_entry([](App& app, platform::ShellHost*, const std::string&) {
        record_measurement(app);
    }, true));
}

}  // namespace orvane
