// Layer › Copy CSS and Copy SVG: the active layer as text on the system clipboard; the
// document is not touched.
#include <optional>
#include <string>

#include "app/app.h"
#include "base/text/text_lookup.h"
#include "canvas/core_session.h"
#include "files/layer_web_copy.h"
#include "handlers/command_registry.h"

namespace orvane {

namespace {

// Yields null when there is no active view, when the view has no session, or when the session is
// not a CoreDocumentSession. Both copy commands then return without touching the clipboard text or
// the status line.
const EditSession* active_session(const App& app) {
    const DocView* view = app.active_view();
    const auto* core = view && view->session ? dynamic_cast<const CoreDocumentSession*>(view->session.get()) : nullptr;
    return core ? &core->session() : nullptr;
}

void copy_layer_as_css(App& app, platform::ShellHost*, const std::string&) {
    const EditSession* session = active_session(app);
    if (!session) return;
    std::optional<std::string> css = layer_css_rule(*session);
    if (!css) return;
    app.clipboard_text = std::move(*css);
    app.messages.status = translate("CSS copied");
}

void copy_layer_as_svg(App& app, platform::ShellHost*, const std::string&) {
    const EditSession* session = active_session(app);
    if (!session) return;
    LayerSvg svg = layer_svg_document(*session);
    // The error is tested before the empty text, so a failure reaches the message queue while an
    // empty result ends silently. Either way clipboard_text and the status keep their earlier
    // contents, because both are set only after these two exits.
    if (svg.error) {
        app.queue_message(std::move(*svg.error));
        return;
    }
    if (svg.svg.empty()) return;
    app.clipboard_text = std::move(svg.svg);
    app.messages.status = translate("SVG copied");
}

}  // namespace

void add_web_copy_commands(CommandTable& table) {
    table.add("layer.copy_css", served_entry(copy_layer_as_css));
    table.add("layer.copy_svg", served_entry(copy_layer_as_svg));
}

}  // namespace orvane
