// The type commands the shell serves before the type engine: the font preview size of
// the Type menu (saved even in windowless runs, unlike every other setting) and Match
// Font's check for a selection to read.
#include <array>
#include <string>

#include "app/app.h"
#include "base/text/text_lookup.h"
#include "canvas/core_session.h"
#include "selection/mask_reads.h"
#include "settings/settings.h"
#include "shell/command_registry.h"

namespace orvane {

namespace {

constexpr std::array<const char*, 6> kPreviewSizes = {"none", "small", "medium", "large", "extra_large", "huge"};

// Whether the active document's selection covers any pixel.
bool selection_covers_pixels(const App& app) {
    const DocView* view = app.active_view();
    const auto* core = view && view->session ? dynamic_cast<const CoreDocumentSession*>(view->session.get()) : nullptr;
    if (!core) return false;
    const Document& d = core->session().document;
    if (!d.selection) return false;
    const std::optional<Rect> bounds = mask_nonzero_bounds(*d.selection, Rect{0, 0, int32_t(d.width), int32_t(d.height)});
    return bounds && !bounds->empty();
}

}  // namespace

void add_type_commands(CommandTable& table) {
    for (uint8_t size = 0; size < kPreviewSizes.size(); ++size) {
        CommandEntry e;
        e.run = [size](App& app, platform::ShellHost*, const std::string&) {
            app.run.settings.font_preview = size;
            save_settings(app.run.settings);  // writes nothing in a test run
        };
        e.keeps_home = true;
        e.recorded = false;
        table.add(std::string("type.preview.") + kPreviewSizes[size], std::move(e));
    }
    // "type.preview." alone and unknown sizes do nothing.
    CommandEntry other_size;
    other_size.run = [](App&, platform::ShellHost*, const std::string&) {};
    other_size.keeps_home = true;
    other_size.recorded = false;
    table.add_prefix("type.preview.", std::move(other_size));

    CommandEntry match_font;
    match_font.run = [](App& app, platform::ShellHost*, const std::string&) {
        if (!selection_covers_pixels(app)) {
            app.messages.status = translate("Select an area around some text first");
            return;
        }
        // Reading the text needs the type engine, not built yet.
        app.messages.status = translate(kNotAvailableText);
    };
    table.add("type.match_font", std::move(match_font));
}

}  // namespace orvane
