/*
 * Underscores patch what sanitizing can leave behind: a sanitized ".a" ends as "_a.psb".
 */
#include "handlers/smart_object_file_name.h"

#include "ui/text_utilities.h"

namespace orvane {

std::string proposed_smart_object_file_name(std::string_view layer_name) {
    std::string name = ui::sanitize_file_name(layer_name);
    for (char& c : name)
        if (c == '\0') c = '_';
    if (name.empty()) name = "_";
    // front() needs the non-empty name ensured just above.
    if (name.front() == '.') name.front() = '_';
    return name + ".psb";
}

}  // namespace orvane
