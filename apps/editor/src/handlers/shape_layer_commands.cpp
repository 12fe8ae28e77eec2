/*
 * Turns a numbered shape command into a new pixel layer. Both command families are registered by
 * id prefix, and their handlers get the whole id, read the number after the prefix and look up a
 * name and polygons, ending silently when either fails. Both then meet in add_custom_shape_layer,
 * which rasterizes the polygons into a square buffer and adds it through the active view's edit
 * session.
 */
#include "handlers/shape_layer_commands.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "base/text/text_lookup.h"
#include "commands/clipboard_commands.h"
#include "handlers/command_registry.h"
#include "settings/custom_shapes.h"
#include "tools/tool_session.h"

namespace orvane {

namespace {

constexpr std::string_view kAddShapePrefix = "window.shapes.add.";
constexpr std::string_view kAddPresetPrefix = "window.shapes.preset.";
constexpr uint32_t kSmallestSide = 8;

// The rest of the id as a shape number: decimal digits after an optional "+".
std::optional<uint32_t> shape_number(std::string_view rest) {
    // std::from_chars takes no plus sign, so one is dropped here; "++3" still fails.
    if (rest.starts_with('+')) rest.remove_prefix(1);
    if (rest.empty()) return std::nullopt;
    uint32_t n = 0;
    const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), n);
    // Parsing stops at the first non-digit without an error, so only the end check refuses "3x"; a
    // number too large for 32 bits sets ec.
    if (ec != std::errc() || end != rest.data() + rest.size()) return std::nullopt;
    return n;
}

}  // namespace

void add_custom_shape_layer(App& app, const std::string& name, const ui::ShapePolygons& polygons) {
    DocView* view = app.active_view();
    EditSession* session = view ? edit_session_of(*view) : nullptr;
    if (!session) return;
    const uint32_t width = view->doc_width(), height = view->doc_height();
    const uint32_t side = std::min(width, height);
    if (side <= kSmallestSide) return;
    const uint32_t size = side / 3;
    const std::vector<uint8_t> rgba = ui::rasterize_shape(polygons, size, app.tools.foreground);
    // size is at most a third of either side, so the unsigned subtractions cannot wrap: 900 x 600
    // gives size 200 at (350, 200).
    auto added = add_layer_from_rgba8(*session, name, int32_t((width - size) / 2), int32_t((height - size) / 2), size,
                                      size, rgba);
    if (!added) {
        app.queue_message(added.error().user_message());
        return;
    }
    view->mark_changed();
}

void run_add_shape_command(App& app, const std::string& id) {
    // Without this check, substr would throw on an id shorter than the prefix.
    if (!id.starts_with(kAddShapePrefix)) return;
    const auto n = shape_number(std::string_view(id).substr(kAddShapePrefix.size()));
    if (!n || *n >= ui::kBuiltinShapeCount) return;
    add_custom_shape_layer(app, translate(ui::builtin_shape_name(*n)), ui::builtin_shape_polygon(*n));
}

void run_add_shape_preset_command(App& app, const std::string& id) {
    if (!id.starts_with(kAddPresetPrefix)) return;
    const auto i = shape_number(std::string_view(id).substr(kAddPresetPrefix.size()));
    if (!i) return;
    if (auto preset = ui::preset_polygons(all_shape_presets(), *i)) add_custom_shape_layer(app, preset->first, preset->second);
}

void add_shape_layer_commands(CommandTable& table) {
    table.add_prefix(std::string(kAddShapePrefix),
                     served_entry([](App& app, platform::ShellHost*, const std::string& id) { run_add_shape_command(app, id); },
                                  true));
    table.add_prefix(std::string(kAddPresetPrefix),
                     served_entry([](App& app, platform::ShellHost*, const std::string& id) {
                         run_add_shape_preset_command(app, id);
                     },
                                  true));
}

}  // namespace orvane
