#pragma once
// Edit › Find and Replace Text over the type layers of the active document.
#include <string>
#include <string_view>

namespace orvane {

class App;

// Every match of `find` in `text`, compared lower-cased, replaced by `replacement` as
// typed; the unmatched characters keep their case.
std::string replace_ignoring_case(std::string_view text, std::string_view find, std::string_view replacement);

// Each type layer whose text holds `find` gets the replaced text without its styled
// ranges, drawn anew: one step "Edit Type", or one "Find and Replace Text" for several
// layers. The status line counts the layers changed, or says that nothing was found.
void find_and_replace_in_type_layers(App& app, const std::string& find, const std::string& replacement);

}  // namespace orvane
