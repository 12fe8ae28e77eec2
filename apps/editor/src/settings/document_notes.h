#pragma once
// The notes the note tool pins onto documents, kept in the settings by document path.
#include <string>
#include <vector>

#include "settings/settings.h"

namespace orvane {

// The key of a document path: its text with any invalid character replaced.
std::string document_notes_key(const std::string& path);

// The notes stored for the path (none for a path never given notes).
std::vector<Note> stored_document_notes(const Settings& settings, const std::string& path);

// Stores a view's whole list under its path; an empty list removes the member.
void store_document_notes(Settings& settings, const std::string& path, std::vector<Note> notes);

}  // namespace orvane
