#include "dialogs/color_lookup_load.h"

#include "app/app.h"
#include "io/cube_look_file.h"
#include "ops/op_registry.h"

namespace orvane {

void load_look_into_dialog(App& app, OpDialog& dialog, const std::filesystem::path& path) {
    const Result<size_t> look = load_cube_look_file(path);
    if (!look) return app.queue_message(look.error().user_message());
    if (const std::optional<OpSpec> spec = find_op_spec(dialog.op_id))
        if (const ParamSpec* fresh = spec->find_param("look"))
            for (ParamSpec& p : dialog.specs)
                if (p.key == "look") p = *fresh;
    dialog.values["look"] = float(*look);
    dialog.changed = true;
}

}  // namespace orvane
