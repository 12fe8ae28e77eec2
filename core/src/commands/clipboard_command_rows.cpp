// The rows of the clipboard commands and of Layer Via Copy and Cut.
#include "commands/clipboard_commands.h"
#include "commands/document_command_rows.h"
#include "commands/document_commands.h"
#include "layers/paste_into.h"

namespace orvane {
namespace {

// Drops the value, here the new layer's id, and keeps the error, since a command row answers with
// a Status alone.
template <class T>
Status status_of(Result<T> result) {
    if (!result) return std::move(result).error();
    return {};
}

// Adapts a command without parameters to the runner's signature; the ParamMap it is called with is
// ignored.
void add(const char* id, std::function<Status(EditSession&)> run) {
    register_document_command(id, {[run = std::move(run)](EditSession& s, const ParamMap&) { return run(s); }, {}});
}

}  // namespace

void register_clipboard_commands() {
    add("edit.copy", [](EditSession& s) { return copy_to_clipboard(s, false); });
    add("edit.copy_merged", [](EditSession& s) { return copy_to_clipboard(s, true); });
    add("edit.cut", cut_to_clipboard);
    add("edit.paste", [](EditSession& s) { return status_of(paste_clipboard_as_layer(s, false)); });
    add("edit.paste_in_place", [](EditSession& s) { return status_of(paste_clipboard_as_layer(s, true)); });
    // The flag is captured by value below, because the registered function is called long after
    // this loop variable is gone.
    for (const bool outside : {false, true})
        add(outside ? "edit.paste_outside" : "edit.paste_into", [outside](EditSession& s) {
            // The ordinary centred paste goes in as a callback, so both variants share the layer
            // insertion of edit.paste.
            return status_of(paste_into(s, outside, [](EditSession& t) { return paste_clipboard_as_layer(t, false); }));
        });
    add("layer.new.via_copy", [](EditSession& s) { return status_of(new_layer_via_copy_or_cut(s, false)); });
    add("layer.new.via_cut", [](EditSession& s) { return status_of(new_layer_via_copy_or_cut(s, true)); });
}

}  // namespace orvane
