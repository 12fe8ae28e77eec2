#pragma once
// Duplicate Layer's "Destination" group: the document the copy goes into (an open one by
// its place in the list, or "New" past the last), the never-enabled "Artboard:" box, and
// the new document's name, editable only while "New" is chosen.
#include <string>
#include <vector>

namespace orvane {

void duplicate_destination_group(const std::vector<std::string>& document_names, size_t& destination,
                                 std::string& new_document_name);

}  // namespace orvane
