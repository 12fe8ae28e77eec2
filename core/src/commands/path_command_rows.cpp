// The rows of the vector-mask commands (the Paths panel calls selection/path_commands
// itself).
#include "commands/document_command_rows.h"
#include "commands/document_commands.h"
#include "selection/path_commands.h"

namespace orvane {
namespace {

void add(const char* id, std::function<Status(EditSession&)> run) {
    register_document_command(id, {[run = std::move(run)](EditSession& s, const ParamMap&) { return run(s); }, {}});
}

}  // namespace

void register_path_commands() {
    // Current Path masks with the first path of the list.
    for (const char* keyword : {"reveal_all", "hide_all", "current_path"})
        add((std::string("layer.vector_mask.") + keyword).c_str(),
            [keyword](EditSession& s) { return add_vector_mask(s, keyword, 0); });
    add("layer.vector_mask.delete", delete_vector_mask);
    add("layer.rasterize.vector_mask", rasterize_vector_mask);
    add("layer.rasterize.shape", rasterize_vector_mask);
}

}  // namespace orvane
