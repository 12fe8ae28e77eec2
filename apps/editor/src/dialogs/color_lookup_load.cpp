/*
 * Turns a picked file into a choice of the open dialog. The file is loaded first, and only a
 * successful load yields the index that is then selected.
 */
#include "dialogs/color_lookup_load.h"

#include "app/app.h"
#include "io/cube_look_file.h"
#include "io/displacement_map_file.h"
#include "ops/op_registry.h"

namespace orvane {

Result<size_t> load_choice_file(std::string_view key, const std::filesystem::path& path) {
    return key == "map" ? load_displacement_map_file(path) : load_cube_look_file(path);
}

void select_loaded_choice(OpDialog& dialog, std::string_view key, size_t index) {
    // The dialog holds its own copies of the specs, so the matching one is replaced. If the lookup
    // finds nothing, they stay, but the value is still set.
    if (const std::optional<OpSpec> spec = find_op_spec(dialog.op_id))
        if (const ParamSpec* fresh = spec->find_param(key))
            for (ParamSpec& p : dialog.specs)
                if (p.key == key) p = *fresh;
    dialog.values[std::string(key)] = float(index);
    dialog.changed = true;
}

void load_look_into_dialog(App& app, OpDialog& dialog, const std::filesystem::path& path) {
    const Result<size_t> look = load_choice_file("look", path);
    if (!look) return app.queue_message(look.error().user_message());
    select_loaded_choice(dialog, "look", *look);
}

}  // namespace orvane
